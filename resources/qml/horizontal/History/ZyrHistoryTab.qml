// The desktop transaction history page ("historyTab"): the search header, the history list
// and, beside it, the filter panel or the selected transaction's details. Its list is
// "modelHistory" of "txExplorerModule"; a locked current wallet shows the lock overlay.
// Other screens open it as the component "qrc:/horizontal/History/ZyrHistoryTab.qml".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "logic"

Item {
    id: tab
    objectName: "historyTab"
    property string searchText: ""
    property string currentStatus: "All statuses"
    property bool locked: false
    readonly property string walletName: typeof walletModule !== "undefined" && walletModule
                                         ? walletModule.currentWalletName : ""

    LogicTxExplorer { id: logic }

    function updateLock() {
        locked = typeof walletModule !== "undefined" && walletModule && walletName !== ""
                && walletModule.getWalletStatus(walletName) === "non-Active"
        if (!locked && !txExplorerModule.statusProcessing)
            txExplorerModule.statusProcessing = true
        else if (locked && txExplorerModule.statusProcessing)
            txExplorerModule.statusProcessing = false
    }
    // The shared list starts as the page shows it: no search, the chosen status, all time,
    // every network, the whole history. The page before this one (the wallet's last actions,
    // say) may have left other filters on it, and goes away only after this page is made.
    function applyFilters() {
        modelHistory.setFilterString(searchText)
        modelHistory.setCurrentStatus(currentStatus)
        modelHistory.setCurrentPeriod(["All time", false])
        modelHistory.setNetworkFilter("All")
        modelHistory.setLastActions(false)
    }

    Connections {
        target: typeof walletModule !== "undefined" ? walletModule : null
        ignoreUnknownSignals: true
        function onCurrentWalletChanged() { tab.updateLock() }
        function onWalletsModelChanged() { tab.updateLock() }
    }
    Component.onCompleted: { applyFilters(); updateLock() }
    Component.onDestruction: txExplorerModule.statusProcessing = false

    Timer {
        id: searchDelay
        interval: 100
        onTriggered: modelHistory.setFilterString(tab.searchText)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 16  // the right panels keep off the window's edge
        anchors.bottomMargin: 16
        spacing: 12
        TextField {
            id: search
            objectName: "historySearchField"
            Layout.preferredWidth: 320
            placeholderText: qsTr("Search")
            Accessible.name: qsTr("Search transactions")
            onTextEdited: { tab.searchText = text; searchDelay.restart() }
            onEditingFinished: { tab.searchText = text; modelHistory.setFilterString(text) }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16
            ZyrHistoryScreen {
                Layout.fillWidth: true
                Layout.fillHeight: true
                logic: logic
                locked: tab.locked
                walletName: tab.walletName
            }
            ZyrHistoryRightPanel {
                Layout.preferredWidth: 260
                Layout.fillHeight: true
                visible: logic.selectTxIndex < 0
                currentStatus: tab.currentStatus
                onStatusChosen: function (status) { tab.currentStatus = status }
            }
            ZyrHistoryRightPanelInfoTx {
                Layout.preferredWidth: 360
                Layout.fillHeight: true
                visible: logic.selectTxIndex >= 0
                logic: logic
            }
        }
    }
}
