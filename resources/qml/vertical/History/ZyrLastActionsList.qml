// The compact wallet page's last actions: the rows of "modelHistory" (the page sets its
// last-actions view and network filter), each with its status, time, amounts, the fee line
// where an outgoing entry or a shared-fund take carries one, and "Explorer". The list sits
// inside the page's own scrolling, so it is as tall as its rows.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
import "qrc:/commonComponents/FailureWords.js" as FailureWords

Column {
    id: list
    objectName: "lastActionsListCompact"
    readonly property real ui: typeof pt !== "undefined" ? pt : 1
    property var theme: typeof currTheme !== "undefined" ? currTheme : null
    width: parent ? parent.width : 300
    spacing: 6 * ui
    // Counts the rows made and let go, so each entry looks again at the one above it.
    property int revision: 0
    function dateLabel(date) {
        return typeof dateWorker !== "undefined" && dateWorker ? dateWorker.getDateString(date) : date
    }

    // Without a node the entries are the last known ones, kept and marked so.
    Text {
        objectName: "lastActionsOffline"
        // Only over entries: a start that was never online has none to mark.
        visible: rows.count > 0 && (typeof modulesController !== "undefined" && modulesController ? !modulesController.nodeIsConnected : false)
        text: qsTr("Offline: the last known entries")
        color: "#ff9f4a"
        font.pixelSize: 11 * list.ui
    }
    // Many failed entries go at once, not one by one.
    Button {
        objectName: "lastActionsDismissAllFailed"
        visible: txExplorerModule.failedCount > 1
        text: qsTr("Dismiss all failed")
        Accessible.name: text
        onClicked: txExplorerModule.dismissAllFailures()
    }
    Text {
        objectName: "lastActionsEmpty"
        visible: rows.count === 0 && txExplorerModule.dataIsLoad
        text: qsTr("There are no transactions yet")
        color: "#9aa3c0"
    }

    Repeater {
        id: rows
        model: modelHistory
        onItemAdded: list.revision++
        onItemRemoved: list.revision++
        delegate: Rectangle {
            id: entry
            objectName: "lastAction_" + index
            readonly property var row: Texts.rowFromModel(model)
            // The first entry of each day carries the day, as the desktop's sections do.
            readonly property bool firstOfDay: {
                var seen = list.revision
                var above = index > 0 ? rows.itemAt(index - 1) : null
                return !above || !above.row || above.row.date !== row.date
            }
            width: list.width
            height: entryColumn.implicitHeight + 12 * list.ui
            radius: 6 * list.ui
            color: "#2a2e3f"
            RowLayout {
                id: entryColumn
                anchors.fill: parent
                anchors.margins: 6 * list.ui
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2 * list.ui
                    Text {
                        objectName: "lastActionDate"
                        visible: entry.firstOfDay && String(entry.row.date || "") !== ""
                        text: list.dateLabel(entry.row.date)
                        color: "#ffffff"
                        font.bold: true
                        font.pixelSize: 12 * list.ui
                    }
                    Text {
                        objectName: "lastActionStatus"
                        text: Texts.statusLabel(entry.row)
                        color: Texts.colour(list.theme, Texts.statusColourName(Texts.statusText(entry.row)))
                    }
                    Text {
                        objectName: "lastActionTime"
                        text: qsTr("Timestamp: ") + entry.row.time
                        color: "#9aa3c0"
                        font.pixelSize: 11 * list.ui
                    }
                    Text {
                        objectName: "lastActionFailure"
                        Layout.fillWidth: true
                        visible: Texts.isFailed(entry.row)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: FailureWords.failureText(entry.row.failure)
                        color: "#ff5f5f"
                        font.pixelSize: 11 * list.ui
                    }
                    Text {
                        objectName: "lastActionNote"
                        Layout.fillWidth: true
                        visible: text !== ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        text: Texts.noteText(entry.row)
                        color: "#d8b341"
                        font.pixelSize: 11 * list.ui
                    }
                }
                ColumnLayout {
                    spacing: 2 * list.ui
                    Text {
                        objectName: "lastActionAmount"
                        Layout.alignment: Qt.AlignRight
                        text: Texts.amountText(entry.row.direction, entry.row.value, entry.row.token)
                        color: "#ffffff"
                    }
                    Text {
                        objectName: "lastActionExchangeAmount"
                        Layout.alignment: Qt.AlignRight
                        visible: entry.row.x_value !== "" && entry.row.x_value !== undefined
                        text: Texts.amountText(entry.row.x_direction, entry.row.x_value, entry.row.x_token)
                        color: "#ffffff"
                    }
                    Text {
                        objectName: "lastActionFee"
                        Layout.alignment: Qt.AlignRight
                        visible: Texts.compactFeeShown(entry.row)
                        text: qsTr("fee: ") + entry.row.fee + " " + entry.row.fee_token
                        color: "#9aa3c0"
                        font.pixelSize: 11 * list.ui
                    }
                    Button {
                        objectName: "lastActionDismiss"
                        Layout.alignment: Qt.AlignRight
                        visible: Texts.isFailed(entry.row)
                        text: qsTr("Dismiss")
                        Accessible.description: Texts.accessibleEntry(entry.row)
                        onClicked: txExplorerModule.dismissFailure(entry.row)
                    }
                    Button {
                        objectName: "lastActionExplorer"
                        Layout.alignment: Qt.AlignRight
                        visible: !Texts.isFailed(entry.row)
                        text: qsTr("Explorer")
                        Accessible.name: qsTr("Open in the explorer")
                        Accessible.description: Texts.accessibleEntry(entry.row)
                        enabled: Texts.explorerEnabled(entry.row, false)
                        opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                        onClicked: {
                            var url = txExplorerModule.explorerUrl(entry.row.tx_hash, entry.row.network)
                            if (url !== "")
                                Qt.openUrlExternally(url)
                        }
                    }
                }
            }
        }
    }
}
