// The DEX page: network and wallet on top; the pair's figures, the price chart and the order
// tabs on the left; the order form and the order book on the right. Creating the page
// activates the DEX module and destroying it deactivates it, so the module polls the node only
// while the page exists. `compact` stacks everything in one column (the vertical layout).
import QtQuick
import QtQuick.Controls
import QtQml.Models
import "Components"

Rectangle {
    id: page
    objectName: "dexScreen"
    property bool compact: false
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    property var wallets: typeof walletModule !== "undefined" ? walletModule : null
    readonly property real u: typeof pt !== "undefined" ? pt : 1
    color: "#1f2230"

    readonly property bool isNodeInstalled: typeof vortelineNodeWrapper !== "undefined" ? vortelineNodeWrapper.nodeInstalled : true
    readonly property bool isNodeServiceLoaded: typeof vortelineNodeWrapper !== "undefined" ? vortelineNodeWrapper.nodeServiceLoaded : true
    readonly property bool isNodeConnected: typeof modulesController !== "undefined" ? modulesController.nodeIsConnected : false
    readonly property bool isLocalNodeMode: typeof app !== "undefined" && app.nodeMode === 0
    readonly property string currentNetwork: module ? (module.networkFilter !== "" ? module.networkFilter : module.network) : ""
    property string networkState: ""
    readonly property bool isNetworkOnline: networkState === "NET_STATE_ONLINE"
    readonly property bool isNetworkOffline: networkState === "NET_STATE_OFFLINE"
    readonly property bool isNetworkResyncChains: networkState === "NET_STATE_RESYNC_CHAINS"
    readonly property bool isNetworkSyncing: networkState !== "" && !isNetworkOnline && !isNetworkOffline && !isNetworkResyncChains
    readonly property bool isNetworkDexReady: isNetworkOnline || isNetworkResyncChains
    readonly property bool isDexReady: isNodeConnected && isNetworkOnline && (!isLocalNodeMode || (isNodeInstalled && isNodeServiceLoaded))
    readonly property var networks: typeof networkModel !== "undefined" ? networkModel : null

    property alias limitPopup: limitPopup
    property alias marketPopup: marketPopup
    property alias byHashPopup: byHashPopup
    property alias cancelPopup: cancelPopup
    property alias cancelAllPopup: cancelAllPopup
    property alias legacyCancelPopup: legacyCancelPopup
    property alias migratePopup: migratePopup
    property alias donePopup: donePopup
    property alias detailsPopup: detailsPopup
    property alias orderForm: orderForm
    property alias ordersTabs: ordersTabs
    property bool selectingPay: true

    signal purchaseOrderRequested(var orderData)

    // The rows of "networkModel" by their role names; a row's change recomputes the state.
    Instantiator {
        id: networkRows
        model: page.networks
        delegate: QtObject {
            readonly property string name: model.networkName || ""
            readonly property string state: model.networkState || ""
            onNameChanged: page.recomputeNetworkState()
            onStateChanged: page.recomputeNetworkState()
        }
        onObjectAdded: page.recomputeNetworkState()
        onObjectRemoved: page.recomputeNetworkState()
    }
    function recomputeNetworkState() {
        var state = ""
        for (var i = 0; i < networkRows.count; ++i) {
            var row = networkRows.objectAt(i)
            if (row && row.name === currentNetwork) {
                state = row.state
                break
            }
        }
        networkState = state
    }
    onCurrentNetworkChanged: recomputeNetworkState()

    function openTokenSelector(pay) {
        selectingPay = pay
        tokenSelector.show(orderForm.orderType === 2 ? "" : (pay ? orderForm.receiveToken : orderForm.payToken))
    }
    function tokenChosen(token, cleared) {
        orderForm.selecting = true
        if (module) module.clearAllData()
        orderForm.clearAmounts()
        if (selectingPay) {
            orderForm.payToken = token
            if (cleared) orderForm.receiveToken = ""
        } else {
            orderForm.receiveToken = token
            if (cleared) orderForm.payToken = ""
        }
        if (orderForm.payToken !== "" && orderForm.receiveToken !== "" && module) {
            module.resumeUpdates()
            var net = currentNetwork !== "" ? currentNetwork : (wallets ? wallets.currentNetworkName : "")
            module.setCurrentPair(orderForm.receiveToken, orderForm.payToken, net)
            orderForm.isSwapped = module.baseToken === orderForm.payToken
        } else if (module) {
            module.pauseUpdates()
        }
        orderForm.selecting = false
    }

    onPurchaseOrderRequested: function (orderData) {
        orderForm.setOrderForPurchase(orderData)
        flick.contentY = 0
    }

    Component.onCompleted: {
        if (module) module.setStatusProcessing(true)
        recomputeNetworkState()
    }
    Component.onDestruction: if (module) module.setStatusProcessing(false)

    MouseArea { anchors.fill: parent; onClicked: page.forceActiveFocus() }

    Flickable {
        id: flick
        objectName: "dexScroll"
        anchors.fill: parent
        anchors.margins: 20 * page.u
        contentWidth: width
        contentHeight: content.height
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Column {
            id: content
            width: flick.width - 12 * page.u
            spacing: 12 * page.u

            Row {
                objectName: "dexTopRow"
                height: 48 * page.u
                spacing: 12 * page.u
                ComboBox {
                    id: networkBox
                    objectName: "dexNetworkSelector"
                    width: 180 * page.u
                    model: typeof dexNetworkModel !== "undefined" ? dexNetworkModel : null
                    textRole: "networkName"
                    displayText: currentIndex < 0 ? qsTr("Network") : currentText
                    property bool ready: false
                    onCurrentTextChanged: if (ready && currentText !== "" && page.module) page.module.setNetworkFilter(currentText)
                    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
                    Component.onCompleted: {
                        if (page.module && page.module.networkFilter !== "") {
                            var i = find(page.module.networkFilter)
                            if (i >= 0 && i !== currentIndex) currentIndex = i
                            else if (i < 0 && currentText !== "") page.module.setNetworkFilter(currentText)
                        }
                        if (currentIndex < 0 && count > 0) currentIndex = 0
                        ready = true
                        if (page.module && page.module.networkFilter === "" && currentText !== "")
                            page.module.setNetworkFilter(currentText)
                    }
                }
                Text {
                    objectName: "dexWalletName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.wallets && page.wallets.currentWalletName !== "" ? page.wallets.currentWalletName : qsTr("No wallet selected")
                    color: "#ffffff"
                }
                Button {
                    objectName: "dexSupportButton"
                    text: qsTr("Support")
                    onClicked: Qt.openUrlExternally(typeof dexSupportUrl !== "undefined" ? dexSupportUrl : "https://vorteline.network/support")
                }
            }

            Grid {
                columns: page.compact ? 1 : 2
                spacing: 12 * page.u
                width: parent.width
                readonly property real rightWidth: page.compact ? width : 370 * page.u
                readonly property real leftWidth: page.compact ? width : width - rightWidth - spacing

                Column {
                    width: parent.leftWidth
                    spacing: 12 * page.u
                    StatsRow { width: parent.width }
                    DexGraph { width: parent.width; height: Math.max(420, 440) * page.u }
                    OrdersTabs {
                        id: ordersTabs
                        width: parent.width
                        height: 420 * page.u
                        page: page
                        compact: page.compact
                        onPurchaseRequested: function (orderData) { page.purchaseOrderRequested(orderData) }
                    }
                }
                Column {
                    width: parent.rightWidth
                    spacing: 12 * page.u
                    CreateOrder {
                        id: orderForm
                        width: parent.width
                        height: 720 * page.u
                        page: page
                    }
                    OrderBook { width: parent.width; height: 600 * page.u }
                }
            }
        }
    }

    TokenSelectorPopup {
        id: tokenSelector
        pairsWorker: page.module ? page.module.pairsWorker : null
        balanceOf: function (t) { return orderForm.balanceOf(t) }
        onTokenSelected: function (token, cleared) { page.tokenChosen(token, cleared) }
    }
    DexConfirmPopup { id: limitPopup; objectName: "srvDexLimitConfirmPopup"; kind: "limit"; onDone: function (d) { donePopup.show(d) } }
    DexConfirmPopup { id: marketPopup; objectName: "srvDexMarketConfirmPopup"; kind: "market"; onDone: function (d) { donePopup.show(d) } }
    DexConfirmPopup { id: byHashPopup; objectName: "srvDexByHashConfirmPopup"; kind: "byHash"; onDone: function (d) { donePopup.show(d) } }
    DexConfirmPopup { id: cancelPopup; objectName: "srvDexCancelPopup"; kind: "cancel"; onDone: function (d) { donePopup.show(d) } }
    DexConfirmPopup { id: cancelAllPopup; objectName: "srvDexCancelAllPopup"; kind: "cancelAll"; onDone: function (d) { donePopup.show(d) } }
    DexConfirmPopup { id: legacyCancelPopup; objectName: "srvDexLegacyCancelPopup"; kind: "cancelLegacy"; onDone: function (d) { donePopup.show(d) } }
    DexConfirmPopup { id: migratePopup; objectName: "srvDexMigratePopup"; kind: "migrate"; onDone: function (d) { donePopup.show(d) } }
    OrderDetailsPopup { id: detailsPopup }
    DexDonePopup {
        id: donePopup
        onGoToMyOrders: { ordersTabs.currentTab = 1; ordersTabs.subTab = 0 }
        onGoToTradeHistory: ordersTabs.currentTab = 2
    }
}
