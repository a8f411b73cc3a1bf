// The compact history list: a period selector, the list in sections by date with
// pull-to-refresh, older pages when the end is reached, the sheet of the tapped
// transaction, and the empty and loading views.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
import "qrc:/commonComponents/FailureWords.js" as FailureWords
import "qrc:/widgets"
import "logic"

Item {
    id: screen
    objectName: "historyScreenVertical"
    property var theme: typeof currTheme !== "undefined" ? currTheme : null
    property bool refreshing: false
    property bool positioned: false
    // "Go to the oldest" went to the end: the first rows' late start at the top must not undo it.
    property bool wentToEnd: false

    LogicTxExplorer { id: logic }

    readonly property var periods: [
        { tag: "All time", name: qsTr("All time") },
        { tag: "Today", name: qsTr("Today") },
        { tag: "Yesterday", name: qsTr("Yesterday") },
        { tag: "Last week", name: qsTr("Last week") }
    ]

    function askForMore() {
        if (list.atYEnd && list.count > 0 && list.contentHeight > list.height && !txExplorerModule.isUpdating
                && !txExplorerModule.isLoadingMore && txExplorerModule.hasMoreData)
            txExplorerModule.moreUpdate()
    }
    function statusColour(row) {
        if (!Texts.hasNoRefusal(row))
            return Texts.colour(theme, "red")
        return Texts.colour(theme, Texts.statusColourName(row.status))
    }

    // The shared list starts as the selectors show it (every status, all time, every network,
    // no search), whatever the last visit or the wallet page left on it.
    // The list takes the model only then: rows that came in around rows already shown kept a
    // stale date heading (the same date twice).
    property bool filtersSet: false
    Component.onCompleted: {
        modelHistory.setLastActions(false)
        modelHistory.setFilterString("")
        modelHistory.setCurrentStatus("All statuses")
        modelHistory.setCurrentPeriod(["All time", false])
        modelHistory.setNetworkFilter("All")
        filtersSet = true
    }
    Connections {
        target: txExplorerModule
        function onIsUpdatingChanged() { if (!txExplorerModule.isUpdating) screen.refreshing = false }
        function onOldestReached(complete) { if (complete) { screen.wentToEnd = true; list.positionViewAtEnd() } }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        ComboBox {
            id: periodBox
            objectName: "historyPeriodBox"
            Accessible.name: qsTr("Period filter")
            Accessible.description: displayText
            Layout.fillWidth: true
            model: screen.periods
            textRole: "name"
            onActivated: function (index) { modelHistory.setCurrentPeriod([screen.periods[index].tag, false]) }
        }
        // The oldest entry in one step: the older pages load one after another, then the
        // list goes to its end.
        Button {
            objectName: "historyToOldest"
            Layout.fillWidth: true
            visible: list.count > 0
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
        ListView {
            id: list
            objectName: "historyListVertical"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: screen.filtersSet ? modelHistory : null
            spacing: 4
            opacity: screen.refreshing ? 0.3 : 1
            section.property: "date"
            section.delegate: Label {
                objectName: "historySection"
                width: list.width
                text: logic.sectionLabel(section)
                font.bold: true
                topPadding: 8
            }
            onAtYEndChanged: if (atYEnd && moving) screen.askForMore()
            onDragEnded: {
                if (contentY < -60 && !screen.refreshing) {
                    screen.refreshing = true
                    txExplorerModule.updateHistory()
                }
            }
            onCountChanged: {
                if (count > 0 && !screen.positioned) {
                    screen.positioned = true
                    list.visible = false
                    firstPosition.start()
                }
            }
            Timer {
                id: firstPosition
                interval: Qt.platform.os === "android" || Qt.platform.os === "ios" ? 150 : 10
                onTriggered: { if (!screen.wentToEnd) list.positionViewAtBeginning(); list.visible = true }
            }

            delegate: Rectangle {
                id: rowItem
                objectName: "historyRow"
                readonly property var row: Texts.rowFromModel(model)
                readonly property string described: Texts.accessibleEntry(row)
                width: list.width
                height: rowLayout.implicitHeight + 12
                radius: 6
                color: palette.alternateBase
                // The row is a stop of its own, named by what it says (status and why a failed
                // or declined one failed among it): a row whose buttons are off is reached too.
                // Enter or Space opens its sheet, as a tap does.
                ZyrTile {
                    objectName: "historyRowTile"
                    anchors.fill: parent
                    Accessible.name: rowItem.described
                    Accessible.description: qsTr("Shows the transaction's details")
                    onActivated: { logic.select(index, rowItem.row); txInfo.open() }
                }
                ColumnLayout {
                    id: rowLayout
                    anchors.fill: parent
                    anchors.margins: 6
                    RowLayout {
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            Label { objectName: "historyNetwork"; text: rowItem.row.network; font.bold: true }
                            Label {
                                objectName: "historyStatus"
                                text: Texts.statusLabel(rowItem.row)
                                color: screen.statusColour(rowItem.row)
                            }
                            Label { objectName: "historyTime"; text: qsTr("Timestamp: ") + rowItem.row.time; color: palette.placeholderText }
                            Label { objectName: "historyNote"; visible: text !== ""; textFormat: Text.PlainText; text: Texts.noteText(rowItem.row)
                                    Layout.fillWidth: true; wrapMode: Text.Wrap; color: "#d8b341" }
                        }
                        ColumnLayout {
                            Label {
                                objectName: "historyAmount"
                                text: Texts.amountText(rowItem.row.direction, rowItem.row.value, rowItem.row.token)
                                Layout.alignment: Qt.AlignRight
                            }
                            Label {
                                objectName: "historyExchangeAmount"
                                visible: rowItem.row.x_value !== ""
                                text: Texts.amountText(rowItem.row.x_direction, rowItem.row.x_value, rowItem.row.x_token)
                                Layout.alignment: Qt.AlignRight
                            }
                            Label { objectName: "historyFee"; text: Texts.feeLine(rowItem.row); color: palette.placeholderText; font.pixelSize: 11 * (typeof pt !== "undefined" ? pt : 1) }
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
                                enabled: Texts.explorerEnabled(rowItem.row, false)
                                opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                                onClicked: {
                                    var url = txExplorerModule.explorerUrl(rowItem.row.tx_hash, rowItem.row.network)
                                    if (url !== "")
                                        Qt.openUrlExternally(url)
                                }
                            }
                        }
                    }
                    // Why a failed one failed, in the words Last actions uses: under the row, its whole
                    // width (beside the amount and the button it stood a word a line).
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
                        font.pixelSize: 11 * (typeof pt !== "undefined" ? pt : 1)
                    }
                }
            }
            footer: Item {
                objectName: "historyFooter"
                width: list.width
                height: 40
                BusyIndicator { anchors.centerIn: parent; height: 32; running: txExplorerModule.isLoadingMore; visible: running }
                Label {
                    objectName: "historyMoreHint"
                    anchors.centerIn: parent
                    visible: txExplorerModule.hasMoreData && !txExplorerModule.isLoadingMore
                    text: qsTr("Scroll down to load more...")
                    color: palette.placeholderText
                }
            }
        }
    }

    Label {
        objectName: "historyEmpty"
        anchors.centerIn: parent
        visible: modelHistory.count === 0 && txExplorerModule.dataIsLoad && !screen.refreshing
        // Rows there are, none through the filters: said as such, not as an empty history.
        text: modelHistory.sourceRows > 0 ? qsTr("No transactions match the filter") : qsTr("There are no transactions yet")
        color: palette.placeholderText
    }
    Column {
        objectName: "historyLoading"
        anchors.centerIn: parent
        visible: !txExplorerModule.dataIsLoad
        spacing: 8
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
        Label { text: qsTr("History loading...") }
    }

    TxInfo {
        id: txInfo
        parent: Overlay.overlay
        logic: logic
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
