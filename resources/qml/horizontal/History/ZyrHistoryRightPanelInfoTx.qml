// The details panel of the selected transaction; closing it brings the filter panel back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts

Rectangle {
    id: panel
    objectName: "historyDetailsPanel"
    property var logic
    property var theme: typeof currTheme !== "undefined" ? currTheme : null
    color: palette.alternateBase
    radius: 8

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6
        RowLayout {
            Label {
                text: qsTr("Transaction details")
                font.bold: true
                font.pixelSize: 16 * (typeof pt !== "undefined" ? pt : 1)
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "historyDetailsClose"
                text: "✕"
                Accessible.name: qsTr("Close the transaction details")
                onClicked: panel.logic.clear()
            }
        }
        // The rows are made anew for each transaction chosen: they stand in a column, not in
        // the panel's layout. A layout whose width follows the panel's, resized after the last
        // transaction's rows went and before its next polish, still placed the rows already
        // destroyed (Qt 6.4), and the window crashed. A column places its rows afresh each time.
        Column {
            id: detailRows
            objectName: "historyDetailRows"
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: panel.logic && panel.logic.selectTxIndex >= 0 ? Texts.detailRows(panel.logic.selectedRow, false) : []
                delegate: TextDetailsTx {
                    objectName: "historyDetail_" + modelData.key
                    width: detailRows.width
                    title: modelData.title
                    value: modelData.value
                    valueColour: modelData.colourName !== "" ? Texts.colour(panel.theme, modelData.colourName) : palette.text
                    copyButton: modelData.copy
                    copyNotice: modelData.copyNotice
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
