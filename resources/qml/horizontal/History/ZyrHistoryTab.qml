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
        if (!locked && !txExplorerModule.statusProcessing) {
            modelHistory.setFilterString()
            modelHistory.setCurrentStatus(currentStatus)
            modelHistory.setLastActions(false)
            txExplorerModule.statusProcessing = true
        } else if (locked && txExplorerModule.statusProcessing) {
            txExplorerModule.statusProcessing = false
        }
    }

    Connections {
        target: typeof walletModule !== "undefined" ? walletModule : null
        ignoreUnknownSignals: true
        function onCurrentWalletChanged() { tab.updateLock() }
        function onWalletsModelChanged() { tab.updateLock() }
    }
    Component.onCompleted: updateLock()
    Component.onDestruction: txExplorerModule.statusProcessing = false

    Timer {
        id: searchDelay
        interval: 100
        onTriggered: modelHistory.setFilterString(tab.searchText)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        TextField {
            id: search
            objectName: "historySearchField"
            Layout.preferredWidth: 320
            placeholderText: qsTr("Search")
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
