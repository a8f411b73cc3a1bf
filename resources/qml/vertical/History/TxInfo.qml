// The bottom sheet with the details of the tapped transaction.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts

Popup {
    id: sheet
    objectName: "historyTxInfo"
    property var logic
    property var theme: typeof currTheme !== "undefined" ? currTheme : null
    modal: true
    focus: true
    width: parent ? parent.width : 360
    height: parent ? parent.height * 0.8 : 600
    y: parent ? parent.height - height : 0
    onClosed: if (logic) logic.clear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Label { text: qsTr("Transaction details"); font.bold: true; Layout.fillWidth: true }
            ToolButton { objectName: "historyTxInfoClose"; text: "✕"; Accessible.name: qsTr("Close the transaction details"); onClicked: sheet.close() }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: rows.height
            clip: true
            // A column, not a layout: the rows are made anew for each transaction tapped, and a
            // layout whose width follows the sheet's, resized after the last transaction's rows
            // went and before its next polish, still placed them (Qt 6.4): the window crashed.
            Column {
                id: rows
                objectName: "historyDetailRows"
                width: parent.width
                spacing: 5
                Repeater {
                    model: sheet.logic && sheet.logic.selectTxIndex >= 0 ? Texts.detailRows(sheet.logic.selectedRow, true) : []
                    delegate: TextDetailsTx {
                        objectName: "historyDetail_" + modelData.key
                        width: rows.width
                        title: modelData.title
                        value: modelData.value
                        valueColour: modelData.colourName !== "" ? Texts.colour(sheet.theme, modelData.colourName) : palette.text
                        copyButton: modelData.copy
                        copyNotice: modelData.copyNotice
                    }
                }
            }
        }
    }
}
