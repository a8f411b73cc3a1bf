// The desktop history list: "modelHistory" in sections by date, each row with its network,
// time, status, amounts, fee, why a failed one failed, and its action (Remove for a queued operation, Explorer for
// the rest); the footer asks for older pages; a loading view before the first data and a
// lock overlay over a locked wallet.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/widgets"
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
import "qrc:/commonComponents/FailureWords.js" as FailureWords

Item {
    id: screen
    objectName: "historyScreen"
    property var logic
    property bool locked: false
    property string walletName: ""
    property var theme: typeof currTheme !== "undefined" ? currTheme : null
    readonly property bool nodeConnected: typeof modulesController !== "undefined" && modulesController
                                          ? modulesController.nodeIsConnected : true
    property bool positioned: false
    // "Go to the oldest" went to the end: the first rows' late start at the top must not undo it.
    property bool wentToEnd: false

    function sectionLabel(date) {
        return typeof dateWorker !== "undefined" && dateWorker ? dateWorker.getDateString(date) : date
    }
    function askForMore() {
        if (list.atYEnd && list.count > 0 && list.contentHeight > list.height && !txExplorerModule.isUpdating
                && !txExplorerModule.isLoadingMore && txExplorerModule.hasMoreData)
            txExplorerModule.moreUpdate()
    }
    function openExplorer(row) {
        var url = txExplorerModule.explorerUrl(row.tx_hash, row.network)
        if (url !== "")
            Qt.openUrlExternally(url)
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors.fill: parent
        clip: true
        visible: txExplorerModule.statusInit
        model: modelHistory
        spacing: 4
        section.property: "date"
        section.delegate: Label {
            objectName: "historySection"
            width: list.width
            text: screen.sectionLabel(section)
            font.bold: true
            topPadding: 8
            bottomPadding: 4
        }
        onAtYEndChanged: if (atYEnd && moving) screen.askForMore()
        onMovementEnded: screen.askForMore()
        onCountChanged: {
            // The first rows: start at the top, on the next turn of the event loop.
            if (count > 0 && !screen.positioned) {
                screen.positioned = true
                list.opacity = 0
                Qt.callLater(function () { if (!screen.wentToEnd) list.positionViewAtBeginning(); list.opacity = 1 })
            }
        }

        delegate: Rectangle {
            id: rowItem
            objectName: "historyRow"
            readonly property var row: Texts.rowFromModel(model)
            readonly property string shownStatus: Texts.statusText(row)
            readonly property string described: Texts.accessibleEntry(row)
            width: list.width
            height: rowLayout.implicitHeight + 16
            radius: 6
            color: screen.logic && screen.logic.selectTxIndex === index ? palette.highlight : palette.alternateBase

            // The row is a stop of its own, named by what it says (status and why a failed or
            // declined one failed among it): a row whose buttons are off is reached too. Enter
            // or Space shows its details, as a click does.
            ZyrTile {
                objectName: "historyRowTile"
                anchors.fill: parent
                Accessible.name: rowItem.described
                Accessible.description: qsTr("Shows the transaction's details")
                onActivated: screen.logic.select(index, rowItem.row)
            }
            RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.margins: 8
                spacing: 12
                ColumnLayout {
                    Layout.preferredWidth: 180
                    Label { objectName: "historyNetwork"; text: rowItem.row.network; font.bold: true }
                    Label { objectName: "historyTime"; text: qsTr("Timestamp:") + " " + rowItem.row.time; color: palette.placeholderText }
                    Label { objectName: "historyNote"; visible: text !== ""; textFormat: Text.PlainText; text: Texts.noteText(rowItem.row)
                            Layout.preferredWidth: 180; wrapMode: Text.Wrap; color: "#d8b341" }
                }
                Label {
                    objectName: "historyStatus"
                    text: Texts.statusLabel(rowItem.row)
                    color: Texts.colour(screen.theme, Texts.statusColourName(rowItem.shownStatus))
                    Layout.preferredWidth: 110
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    RowLayout {
                        Label {
                            objectName: "historyAmount"
                            text: Texts.amountText(rowItem.row.direction, rowItem.row.value, rowItem.row.token)
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        ZyrCopyButton { textToCopy: rowItem.row.value; notificationText: qsTr("Value copied")
                                        Accessible.name: qsTr("Copy the amount"); Accessible.description: rowItem.described }
                    }
                    RowLayout {
                        visible: rowItem.row.x_value !== ""
                        Label {
                            objectName: "historyExchangeAmount"
                            text: Texts.amountText(rowItem.row.x_direction, rowItem.row.x_value, rowItem.row.x_token)
                            Layout.fillWidth: true
                        }
                        ZyrCopyButton { textToCopy: rowItem.row.x_value; notificationText: qsTr("Value copied")
                                        Accessible.name: qsTr("Copy the exchanged amount"); Accessible.description: rowItem.described }
                    }
                    Label {
                        objectName: "historyFee"
                        text: Texts.feeLine(rowItem.row)
                        color: palette.placeholderText
                    }
                    // Why a failed one failed, in the words Last actions uses.
                    Label {
                        objectName: "historyFailure"
                        Layout.fillWidth: true
                        visible: Texts.isFailed(rowItem.row)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: visible ? FailureWords.failureText(rowItem.row.failure) : ""
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: "#ff5f5f"
                    }
                }
                Button {
                    objectName: "historyRemoveButton"
                    visible: Texts.isQueued(rowItem.row)
                    text: qsTr("Remove")
                    Accessible.name: qsTr("Remove from the queue")
                    Accessible.description: rowItem.described
                    onClicked: txExplorerModule.tryRemoveTransactions(Texts.removalArgs(rowItem.row))
                }
                // A failed operation, as Last actions offers it: the node holds it nowhere, so there
                // is no page to look up; the user takes it off the lists.
                Button {
                    objectName: "historyDismissButton"
                    visible: Texts.isFailed(rowItem.row)
                    text: qsTr("Dismiss")
                    Accessible.description: rowItem.described
                    onClicked: txExplorerModule.dismissFailure(rowItem.row)
                }
                Button {
                    objectName: "historyExplorerButton"
                    visible: !Texts.isQueued(rowItem.row) && !Texts.isFailed(rowItem.row)
                    text: qsTr("Explorer")
                    Accessible.name: qsTr("Open in the explorer")
                    Accessible.description: rowItem.described
                    enabled: Texts.explorerEnabled(rowItem.row, true)
                    opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                    onClicked: screen.openExplorer(rowItem.row)
                }
            }
        }

        // Below the rows: the hint for more, and room for the floating "Go to the oldest",
        // which covered the last row's buttons.
        footer: Item {
            objectName: "historyFooter"
            width: list.width
            height: (txExplorerModule.hasMoreData ? 40 : 0) + (toOldest.visible ? toOldest.height + 2 * toOldest.anchors.margins : 0)
            visible: height > 0
            BusyIndicator {
                objectName: "historyMoreIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 4
                height: 32
                running: txExplorerModule.isLoadingMore
                visible: running
            }
            Label {
                objectName: "historyMoreHint"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 10
                visible: txExplorerModule.hasMoreData && !txExplorerModule.isLoadingMore
                text: qsTr("Scroll down to load more...")
                color: palette.placeholderText
            }
        }
    }

    // The oldest entry in one step: the older pages load one after another, then the list
    // goes to its end.
    Button {
        id: toOldest
        objectName: "historyToOldest"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8 * (typeof pt !== "undefined" ? pt : 1)
        visible: list.visible && list.count > 0
        enabled: !txExplorerModule.goingToOldest
        text: txExplorerModule.goingToOldest ? qsTr("Loading the oldest entries...") : qsTr("Go to the oldest")
        Accessible.name: qsTr("Go to the oldest")
        onClicked: {
            if (txExplorerModule.hasMoreData)
                txExplorerModule.goToOldest()
            else {
                screen.wentToEnd = true
                list.positionViewAtEnd()
            }
        }
    }
    Connections {
        target: txExplorerModule
        function onOldestReached(complete) { if (complete) { screen.wentToEnd = true; list.positionViewAtEnd() } }
    }

    Column {
        objectName: "historyLoading"
        anchors.centerIn: parent
        spacing: 8
        visible: !txExplorerModule.statusInit && !screen.nodeConnected
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
        Label { text: qsTr("History data loading...") }
    }

    // An empty list says so (and why, under a filter), as the compact page does.
    Label {
        objectName: "historyEmpty"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        visible: !screen.locked && list.count === 0 && txExplorerModule.dataIsLoad && !txExplorerModule.isUpdating
        // Rows there are, none through the filters: said as such, not as an empty history.
        text: modelHistory.sourceRows > 0 ? qsTr("No transactions match the filter") : qsTr("There are no transactions yet")
        color: palette.placeholderText
    }

    Rectangle {
        objectName: "historyLockOverlay"
        anchors.fill: parent
        visible: screen.locked
        color: palette.window
        Column {
            anchors.centerIn: parent
            spacing: 12
            Image { objectName: "historyLockIcon"; anchors.horizontalCenter: parent.horizontalCenter
                    source: "qrc:/icons/light/lock.svg"; sourceSize: Qt.size(48, 48) }
            Button {
                objectName: "historyUnlockButton"
                text: qsTr("Unlock wallet")
                onClicked: {
                    // The main window's one unlock popup (a screen shown on its own may name another).
                    var popup = typeof walletActivatePopup !== "undefined" ? walletActivatePopup
                              : typeof mainWindow !== "undefined" && mainWindow.walletPopups ? mainWindow.walletPopups.activate : null
                    if (popup)
                        popup.show(screen.walletName, false)
                }
            }
        }
    }

    // While the queue drains, how many operations still wait to go out: drawn over the list's
    // bottom corner, so its coming and going never moves the list or its end.
    Rectangle {
        objectName: "historyQueuedCountBox"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 8 * (typeof pt !== "undefined" ? pt : 1)
        visible: txExplorerModule.queuedCount > 0
        width: Math.min(queuedLabel.implicitWidth + 16, parent.width * 0.6)
        height: queuedLabel.implicitHeight + 8
        radius: 6
        color: "#e0252838"
        Label {
            id: queuedLabel
            objectName: "historyQueuedCount"
            anchors.centerIn: parent
            width: parent.width - 16
            elide: Text.ElideRight
            text: qsTr("%n operation(s) waiting in the queue to go out", "", txExplorerModule.queuedCount)
            color: "#ffcb5f"
        }
    }
}
