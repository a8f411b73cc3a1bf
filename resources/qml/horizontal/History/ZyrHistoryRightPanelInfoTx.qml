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
        Repeater {
            model: panel.logic && panel.logic.selectTxIndex >= 0 ? Texts.detailRows(panel.logic.selectedRow, false) : []
            delegate: TextDetailsTx {
                objectName: "historyDetail_" + modelData.key
                Layout.fillWidth: true
                title: modelData.title
                value: modelData.value
                valueColour: modelData.colourName !== "" ? Texts.colour(panel.theme, modelData.colourName) : palette.text
                copyButton: modelData.copy
                copyNotice: modelData.copyNotice
            }
        }
        Item { Layout.fillHeight: true }
    }
}
