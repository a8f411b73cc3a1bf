// The order tabs under the chart: all open orders of the pair, the wallet's orders (active,
// history, migration) and its trades, with a side filter, pending states and row actions.
import QtQuick
import QtQuick.Controls
import "../DexLogic.js" as Logic

Rectangle {
    id: tabs
    objectName: "dexOrdersTabs"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    property var wallets: typeof walletModule !== "undefined" ? walletModule : null
    property var page: null
    readonly property var worker: module ? module.ordersWorker : null
    readonly property real u: typeof pt !== "undefined" ? pt : 1
    property int currentTab: 0
    property int subTab: 0
    property string sideFilter: "Both"
    readonly property string walletName: wallets ? wallets.currentWalletName : ""
    readonly property bool walletIsActive: walletName !== "" && (!wallets || wallets.getWalletStatus(walletName) !== "non-Active")
    // Read again whenever the wallet module reports a wallet change, even to the same name.
    readonly property string walletAddress: wallets && module ? wallets.getAddressWallet(module.network, wallets.currentWalletName) : ""
    property bool pendingWalletDataReload: false
    signal purchaseRequested(var orderData)
    color: "#2a2e3f"
    radius: 12 * u

    readonly property var currentModel: currentTab === 0 ? (typeof srvDexAllOrdersModel !== "undefined" ? srvDexAllOrdersModel : null)
        : currentTab === 2 ? (typeof srvDexTradeHistoryModel !== "undefined" ? srvDexTradeHistoryModel : null)
        : subTab === 0 ? (typeof srvDexMyOrdersModel !== "undefined" ? srvDexMyOrdersModel : null)
        : subTab === 1 ? (typeof srvDexOrderHistoryModel !== "undefined" ? srvDexOrderHistoryModel : null)
        : (typeof srvXchangeMigrationOrdersModel !== "undefined" ? srvXchangeMigrationOrdersModel : null)
    readonly property string emptyText: currentTab === 0 ? qsTr("No orders") : currentTab === 2 ? qsTr("No trades")
        : subTab === 0 ? qsTr("No active orders") : subTab === 1 ? qsTr("No order history") : qsTr("No migration orders")

    function loadAllData() {
        if (!module)
            return
        module.requestAllOrders()
        if (!walletIsActive)
            return
        if (walletAddress === "") {
            pendingWalletDataReload = true
            return
        }
        pendingWalletDataReload = false
        module.requestMyOrders(walletAddress)
        module.requestOrderHistory(walletAddress)
        module.requestMigrationOrders(walletAddress)
    }
    function requestTabData() {
        if (!module)
            return
        if (currentTab === 0) { module.requestAllOrders(); return }
        if (!walletIsActive || walletAddress === "")
            return
        if (currentTab === 1)
            subTab === 2 ? module.requestMigrationOrders(walletAddress) : module.requestMyOrders(walletAddress)
        else
            module.requestOrderHistory(walletAddress)
    }
    function fitValue(value, token, length) {
        var v = String(value || "")
        if (v === "")
            return "0.00"
        var room = Math.max(4, length - 1 - String(token || "").length)
        var point = v.indexOf(".")
        var integer = point < 0 ? v : v.substring(0, point)
        if (integer.length > length - 3)
            return v.substring(0, length - 3) + "..."
        return v.length > room ? v.substring(0, Math.max(room, integer.length)) : v
    }
    function fillPolicyLabel(row) {
        switch (row.minFillPolicy) {
        case "aon": return "AON"
        case "min_percent": return qsTr("Min ") + row.minFillPct + "%"
        case "min_from_origin": return qsTr("Min ") + row.minFillPct + qsTr("% from origin")
        case "min": return qsTr("Min") + " " + row.minFillValue
        }
        return qsTr("Any")
    }
    function statusWord(status) {
        var s = String(status || "").replace("_queued", "").replace("_done", "")
        return s === "creating" ? qsTr("Creating") : s === "removing" ? qsTr("Removing")
             : s === "migrating" ? qsTr("Migrating") : qsTr("Pending")
    }
    function setSide(side) {
        sideFilter = side
        if (worker)
            worker.sideFilter = side === "Buy" ? "buy" : side === "Sell" ? "sell" : "both"
        list.positionViewAtBeginning()
    }
    function purchase(row) {
        if (row.seller !== undefined && row.seller !== "" && row.seller === walletAddress)
            return
        purchaseRequested({ hash: row.hash, price: row.price, amount: row.amount, valueSell: row.valueSell,
                            filled: row.filled || "0", side: row.side, baseToken: row.baseToken, quoteToken: row.quoteToken,
                            minFillPolicy: row.minFillPolicy || "any", minFillValue: row.minFillValue || "" })
    }
    function fees() {
        var m = wallets && module ? wallets.getFee(module.network) || {} : {}
        return { networkFee: m.network_fee || "0.0", networkFeeToken: m.fee_ticker || "", validatorFee: m.validator_fee || "0.0",
                 validatorFeeToken: m.fee_ticker || "" }
    }
    function openCancel(row) {
        var d = fees()
        d.orderHash = row.hash; d.orderPrice = row.price; d.orderAmount = row.amount; d.orderSide = row.side
        d.baseToken = row.baseToken; d.quoteToken = row.quoteToken; d.network = module ? module.network : ""
        page.cancelPopup.show(d)
    }
    function openCancelAll() {
        var d = fees()
        d.ordersCount = worker ? worker.myOrdersCount : 0
        d.pairName = module ? module.baseToken + "/" + module.quoteToken : ""
        page.cancelAllPopup.show(d)
    }
    function openLegacy(row, migrate) {
        var d = fees()
        var ask = Logic.isAsk(row.side || "ask")
        d.orderHash = row.hash; d.pair = row.baseToken + "/" + row.quoteToken
        d.tokenSell = migrate ? (ask ? row.baseToken : row.quoteToken) : row.baseToken
        d.tokenBuy = migrate ? (ask ? row.quoteToken : row.baseToken) : row.quoteToken
        d.baseToken = row.baseToken; d.quoteToken = row.quoteToken
        d.rate = row.price !== "" ? row.price : row.rate; d.amount = row.amount
        d.amountLocked = row.valueSell || row.amount; d.network = module ? module.network : ""; d.side = row.side || "ask"
        if (migrate) page.migratePopup.show(d); else page.legacyCancelPopup.show(d)
    }

    Connections {
        target: tabs.module
        ignoreUnknownSignals: true
        function onCurrentPairChanged() { tabs.module.resetWalletData(); tabs.loadAllData() }
    }
    Connections {
        target: tabs.wallets
        ignoreUnknownSignals: true
        function onCurrentWalletChanged() { if (tabs.module) tabs.module.resetWalletData(); tabs.loadAllData() }
    }
    Component.onCompleted: { setSide("Both"); loadAllData() }
    onCurrentTabChanged: requestTabData()
    onSubTabChanged: requestTabData()

    Column {
        anchors.fill: parent
        anchors.margins: 12 * tabs.u
        spacing: 6 * tabs.u
        Row {
            spacing: 6 * tabs.u
            Repeater {
                model: [qsTr("All orders") + " (" + (tabs.worker ? tabs.worker.allOrdersCount : 0) + ")",
                        qsTr("My orders") + " (" + (tabs.worker ? tabs.worker.myOrdersCount : 0) + ")",
                        qsTr("Trade history") + " (" + (tabs.worker ? tabs.worker.tradeHistoryCount : 0) + ")"]
                delegate: Button {
                    objectName: "dexOrdersTab" + index
                    text: modelData
                    flat: true
                    highlighted: tabs.currentTab === index
                    onClicked: tabs.currentTab = index
                }
            }
            Item { width: 20 * tabs.u; height: 1 }
            Repeater {
                model: [["Buy", qsTr("Buy")], ["Sell", qsTr("Sell")], ["Both", qsTr("Both")]]
                delegate: Button {
                    objectName: "dexSide" + modelData[0]
                    text: modelData[1]
                    flat: true
                    highlighted: tabs.sideFilter === modelData[0]
                    onClicked: tabs.setSide(modelData[0])
                }
            }
            Button {
                objectName: "dexCancelAllButton"
                visible: tabs.currentTab === 1 && tabs.subTab === 0 && tabs.worker !== null && tabs.worker.myOrdersCount > 0
                text: qsTr("Cancel all orders")
                onClicked: tabs.openCancelAll()
            }
        }
        Row {
            visible: tabs.currentTab === 1
            spacing: 6 * tabs.u
            Repeater {
                model: [qsTr("Active") + " (" + (tabs.worker ? tabs.worker.myOrdersCount : 0) + ")",
                        qsTr("History") + " (" + (tabs.worker ? tabs.worker.orderHistoryCount : 0) + ")",
                        qsTr("Migration") + " (" + (tabs.worker ? tabs.worker.migrationOrdersCount : 0) + ")"]
                delegate: Button {
                    objectName: "dexOrdersSubTab" + index
                    text: modelData
                    flat: true
                    highlighted: tabs.subTab === index
                    onClicked: tabs.subTab = index
                }
            }
        }
        Row {
            width: parent.width
            Repeater {
                model: [qsTr("Pair"), tabs.currentTab === 2 ? qsTr("Pay") : qsTr("Available"), qsTr("Receive"), qsTr("Rate"),
                        qsTr("Date"), tabs.currentTab === 2 ? "" : qsTr("Action")]
                delegate: Text { width: parent.width / 6; text: modelData; color: "#9aa3c0"; font.pixelSize: 11 * tabs.u }
            }
        }
        ListView {
            id: list
            objectName: "dexOrdersList"
            width: parent.width
            height: parent.height - y
            clip: true
            model: tabs.currentModel
            Text {
                objectName: "dexOrdersEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: tabs.emptyText
                color: "#9aa3c0"
            }
            delegate: Item {
                id: row
                objectName: "dexOrderRow_" + (model.hash || model.txHash || index)
                width: list.width
                height: 36 * tabs.u
                readonly property bool pending: model.isPending === true
                readonly property bool queued: pending && String(model.pendingStatus || "").endsWith("_queued")
                readonly property bool fromMempool: model.isFromMempool === true
                readonly property bool ask: Logic.isAsk(model.side)
                readonly property bool mine: tabs.currentTab === 0 && model.seller !== undefined && model.seller !== "" && model.seller === tabs.walletAddress
                readonly property string base: model.baseToken || ""
                readonly property string quote: model.quoteToken || ""
                Row {
                    anchors.fill: parent
                    Text { width: parent.width / 6; color: "#ffffff"; font.pixelSize: 12 * tabs.u
                           text: (tabs.currentTab === 1 && tabs.subTab === 2 ? qsTr("Migration") + " " : (row.ask ? qsTr("Sell") : qsTr("Buy")) + " ") + row.base + "/" + row.quote }
                    Text { width: parent.width / 6; color: "#ff5f5f"; font.pixelSize: 12 * tabs.u
                           text: row.fromMempool ? "" : "-" + tabs.fitValue(tabs.currentTab === 2 ? (model.base || "") : (model.valueSell || model.amount || ""), row.ask ? row.base : row.quote, 15)
                                 + " " + (row.ask ? row.base : row.quote) }
                    Text { width: parent.width / 6; color: "#0f9960"; font.pixelSize: 12 * tabs.u
                           text: row.fromMempool ? "" : "+" + (row.pending && !model.amount ? "~" : tabs.fitValue(model.amount || model.filledAmount || "", row.ask ? row.quote : row.base, 15))
                                 + " " + (row.ask ? row.quote : row.base) }
                    Text { width: parent.width / 6; color: "#ffffff"; font.pixelSize: 12 * tabs.u
                           text: tabs.fitValue(model.price || "", row.quote, 14) + " " + row.quote }
                    Text { objectName: "dexOrderDate"; width: parent.width / 6; color: "#9aa3c0"; font.pixelSize: 11 * tabs.u
                           text: row.pending ? tabs.statusWord(model.pendingStatus) + " " + (row.queued ? qsTr("in queue") : qsTr("in mempool"))
                                 : (model.date || model.lastEventDate || "") }
                    Item {
                        width: parent.width / 6
                        height: parent.height
                        Text {
                            objectName: "dexOrderPendingAction"
                            visible: row.pending
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.queued ? qsTr("Queued") : qsTr("Mempool")
                            color: "#ffcb5f"
                        }
                        Button {
                            objectName: "dexOrderAction"
                            visible: !row.pending && tabs.currentTab !== 2
                            anchors.verticalCenter: parent.verticalCenter
                            height: 28 * tabs.u
                            opacity: row.mine ? 0.4 : 1
                            text: tabs.currentTab === 0 ? qsTr("Purchase")
                                  : tabs.subTab === 2 && model.status === "migrate" ? qsTr("Migrate") : qsTr("Cancel")
                            ToolTip.visible: row.mine && hovered
                            ToolTip.text: qsTr("This is my order")
                            onClicked: {
                                if (tabs.currentTab === 0) tabs.purchase(model)
                                else if (tabs.subTab === 2) tabs.openLegacy(model, model.status === "migrate")
                                else if (tabs.subTab === 0) tabs.openCancel(model)
                            }
                        }
                    }
                }
                Text {
                    objectName: "dexOrderMempoolNote"
                    visible: row.fromMempool
                    anchors.bottom: parent.bottom
                    text: qsTr("Operation performed on another device. Insufficient data.")
                    color: "#9aa3c0"
                    font.pixelSize: 10 * tabs.u
                }
            }
        }
    }
}
