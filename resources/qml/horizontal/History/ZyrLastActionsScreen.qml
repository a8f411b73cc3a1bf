// The dashboard's last actions (desktop right-hand panel): "modelHistory" in its last-actions
// view, in sections by date. Each entry shows its network, status, time and amounts, a
// "Details" tooltip with its fees, and "Remove" for a queued operation or "Explorer" for the
// rest. Opening it with an unlocked wallet resets the history's filters and asks for the
// history when none is loaded yet; a locked wallet leaves the model alone.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
import "qrc:/commonComponents/FailureWords.js" as FailureWords

Item {
    id: screen
    objectName: "lastActionsScreen"
    property var theme: typeof currTheme !== "undefined" ? currTheme : null
    readonly property real ui: typeof pt !== "undefined" ? pt : 1
    readonly property bool offline: typeof modulesController !== "undefined" && modulesController
                                    ? !modulesController.nodeIsConnected : false

    function locked() {
        var i = walletModule.currentWalletIndex
        return i >= 0 && i < walletModelList.count && walletModelList.get(i).statusProtected === "non-Active"
    }
    function sectionLabel(date) {
        return typeof dateWorker !== "undefined" && dateWorker ? dateWorker.getDateString(date) : date
    }
    function openExplorer(row) {
        var url = txExplorerModule.explorerUrl(row.tx_hash, row.network)
        if (url !== "")
            Qt.openUrlExternally(url)
    }

    Component.onCompleted: {
        if (locked())
            return
        modelHistory.setFilterString("")
        modelHistory.setCurrentStatus("All statuses")
        modelHistory.setCurrentPeriod(["All time", false])
        modelHistory.setNetworkFilter("All")
        modelHistory.setLastActions(true)
        if (!txExplorerModule.dataIsLoad)
            txExplorerModule.updateHistory()
    }

    Text {
        objectName: "lastActionsLoading"
        anchors.centerIn: parent
        visible: !txExplorerModule.dataIsLoad
        text: qsTr("Last Actions data loading...")
        color: "#9aa3c0"
    }

    ColumnLayout {
        anchors.fill: parent
        visible: txExplorerModule.dataIsLoad
        spacing: 6 * screen.ui
        RowLayout {
            Layout.fillWidth: true
            // Without a node the entries are the last known ones, kept and marked so.
            Text {
                id: offlineMark
                objectName: "lastActionsOffline"
                // Only over entries: a start that was never online has none to mark.
                visible: screen.offline && list.count > 0
                text: qsTr("Offline: the last known entries")
                Accessible.role: Accessible.StaticText
                color: "#ff9f4a"
                font.pixelSize: 11 * screen.ui
                // It takes the room the buttons leave and wraps there: in Russian it and
                // "Dismiss all failed" were wider than the panel, and pushed the buttons, and
                // every entry with them, past its edge.
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredWidth: 1
                wrapMode: Text.WordWrap
            }
            Item { Layout.fillWidth: !offlineMark.visible }
            // Many failed entries go at once, not one by one.
            Button {
                objectName: "lastActionsDismissAllFailed"
                visible: txExplorerModule.failedCount > 1
                text: qsTr("Dismiss all failed")
                Accessible.name: text
                onClicked: txExplorerModule.dismissAllFailures()
            }
            ToolButton {
                objectName: "lastActionsRefresh"
                text: "⟳"
                Accessible.name: qsTr("Refresh the last actions")
                enabled: !txExplorerModule.isUpdating
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Refresh")
                onClicked: txExplorerModule.updateHistory()
            }
        }
        Text {
            objectName: "lastActionsEmpty"
            Layout.alignment: Qt.AlignHCenter
            visible: list.count === 0
            text: qsTr("There are no transactions yet")
            color: "#9aa3c0"
            Accessible.role: Accessible.StaticText
        }
        ListView {
            id: list
            objectName: "lastActionsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: modelHistory
            spacing: 6 * screen.ui
            section.property: "date"
            section.delegate: Text {
                objectName: "lastActionsSection"
                width: list.width
                text: screen.sectionLabel(section)
                Accessible.role: Accessible.StaticText
                color: "#9aa3c0"
                font.bold: true
                topPadding: 6 * screen.ui
                bottomPadding: 2 * screen.ui
            }
            delegate: Rectangle {
                id: entry
                objectName: "lastAction_" + index
                readonly property var row: Texts.rowFromModel(model)
                readonly property var details: Texts.lastActionDetails(row)
                readonly property string described: Texts.accessibleEntry(row)
                // "Remove" goes by the status text the entry shows.
                readonly property bool queued: Texts.statusText(row) === "Queued"
                readonly property bool failed: Texts.isFailed(row)
                width: list.width
                height: entryColumn.implicitHeight + 12 * screen.ui
                radius: 6 * screen.ui
                color: "#323749"
                ColumnLayout {
                    id: entryColumn
                    anchors.fill: parent
                    anchors.margins: 6 * screen.ui
                    spacing: 2 * screen.ui
                    RowLayout {
                        Layout.fillWidth: true
                        Text { objectName: "lastActionNetwork"; text: entry.row.network; color: "#ffffff"; font.bold: true
                               Accessible.role: Accessible.StaticText }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "lastActionStatus"
                            text: Texts.statusLabel(entry.row)
                            Accessible.role: Accessible.StaticText
                            color: Texts.colour(screen.theme, Texts.statusColourName(Texts.statusText(entry.row)))
                        }
                    }
                    Text {
                        objectName: "lastActionTime"
                        text: qsTr("Timestamp:") + " " + entry.row.time
                        Accessible.role: Accessible.StaticText
                        color: "#9aa3c0"
                        font.pixelSize: 11 * screen.ui
                    }
                    Text {
                        objectName: "lastActionFailure"
                        Layout.fillWidth: true
                        visible: entry.failed
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: FailureWords.failureText(entry.row.failure)
                        Accessible.role: Accessible.StaticText
                        color: "#ff5f5f"
                        font.pixelSize: 11 * screen.ui
                    }
                    Text {
                        objectName: "lastActionNote"
                        Layout.fillWidth: true
                        visible: text !== ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        text: Texts.noteText(entry.row)
                        Accessible.role: Accessible.StaticText
                        color: "#d8b341"
                        font.pixelSize: 11 * screen.ui
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            objectName: "lastActionAmount"
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            text: Texts.amountText(entry.row.direction, entry.row.value, entry.row.token)
                            Accessible.role: Accessible.StaticText
                            color: "#ffffff"
                        }
                        ZyrCopyButton { textToCopy: entry.row.value; notificationText: qsTr("Value copied"); scale_: screen.ui
                                        Accessible.name: qsTr("Copy the amount"); Accessible.description: entry.described }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: entry.row.x_value !== "" && entry.row.x_value !== undefined
                        Text {
                            objectName: "lastActionExchangeAmount"
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            text: Texts.amountText(entry.row.x_direction, entry.row.x_value, entry.row.x_token)
                            Accessible.role: Accessible.StaticText
                            color: "#ffffff"
                        }
                        ZyrCopyButton { textToCopy: entry.row.x_value; notificationText: qsTr("Value copied"); scale_: screen.ui
                                        Accessible.name: qsTr("Copy the exchanged amount"); Accessible.description: entry.described }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        ToolButton {
                            id: detailsButton
                            objectName: "lastActionDetails"
                            visible: entry.details.length > 0
                            text: qsTr("Details")
                            Accessible.description: entry.described
                            readonly property string tip: entry.details.join("\n")
                            ToolTip.visible: hovered
                            ToolTip.text: tip
                        }
                        Item { Layout.fillWidth: true }
                        Button {
                            objectName: "lastActionRemove"
                            visible: entry.queued
                            text: qsTr("Remove")
                            Accessible.name: qsTr("Remove from the queue")
                            Accessible.description: entry.described
                            onClicked: txExplorerModule.tryRemoveTransactions(Texts.removalArgs(entry.row))
                        }
                        Button {
                            objectName: "lastActionDismiss"
                            visible: entry.failed
                            text: qsTr("Dismiss")
                            Accessible.description: entry.described
                            onClicked: txExplorerModule.dismissFailure(entry.row)
                        }
                        Button {
                            objectName: "lastActionExplorer"
                            visible: !entry.queued && !entry.failed
                            text: qsTr("Explorer")
                            Accessible.name: qsTr("Open in the explorer")
                            Accessible.description: entry.described
                            enabled: Texts.explorerEnabled(entry.row, true)
                            opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                            onClicked: screen.openExplorer(entry.row)
                        }
                    }
                }
            }
        }
    }
}
