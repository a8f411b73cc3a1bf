// The order tabs under the chart: all open orders of the pair, the wallet's orders (active,
// history, migration) and its trades, with a side filter, pending states, row actions and a
// settings menu per row (details, fill policy, the hash in the block explorer). `compact` lays a
// row out on two lines for the narrow layout; the wide layout keeps one line of six columns.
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
    property int walletStatusRevision: 0
    readonly property bool walletIsActive: walletStatusRevision >= 0 && walletName !== ""
                                           && (!wallets || wallets.getWalletStatus(walletName) !== "non-Active")
    // Read again whenever the wallet module reports a wallet change, even to the same name.
    readonly property string walletAddress: walletStatusRevision >= 0 && wallets && module
                                            ? wallets.getAddressWallet(module.network, wallets.currentWalletName) : ""
    property bool pendingWalletDataReload: false
    property bool compact: false
    property string notice: ""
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
        case "min": return qsTr("Min") + " " + (row.minFillValue || "0") + " " + (Logic.isAsk(row.side) ? row.baseToken : row.quoteToken)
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
    // The tab a row belongs to: "all", "active", "history", "migration" or "trades".
    readonly property string tabKind: currentTab === 0 ? "all" : currentTab === 2 ? "trades"
        : subTab === 0 ? "active" : subTab === 1 ? "history" : "migration"
    function rowHash(row, kind) {
        if (!row)
            return ""
        return String((kind === "history" ? row.lastTxHash : kind === "trades" ? row.txHash : row.hash) || "")
    }
    // A pending row keeps its target tab in `network`: the module's network is the row's then.
    function rowNetwork(row) {
        if (row && !row.isPending && row.network)
            return row.network
        return module ? (module.networkFilter !== "" ? module.networkFilter : module.network) : ""
    }
    function explorerLink(row, kind) {
        var hash = rowHash(row, kind)
        if (hash === "" || typeof txExplorerModule === "undefined" || !txExplorerModule)
            return ""
        return txExplorerModule.explorerUrl(hash, rowNetwork(row))
    }
    function copyHash(hash) {
        if (typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(hash)
        notice = qsTr("Hash copied")
        noticeTimer.restart()
    }
    // The settings menu of the row at `index`, under `anchor` (the row's settings button).
    function openRowMenu(index, anchor) {
        if (!currentModel)
            return
        rowMenu.row = currentModel.getObject(index)
        rowMenu.kind = tabKind
        var p = anchor.mapToItem(tabs, anchor.width, anchor.height)
        rowMenu.x = Math.max(0, Math.min(p.x - rowMenu.width, tabs.width - rowMenu.width))
        rowMenu.y = Math.min(p.y, tabs.height - rowMenu.implicitHeight)
        rowMenu.open()
    }
    // "Migrate" or "Cancel" for an order of the older service that can move to this one.
    function openMigrationMenu(index, anchor) {
        if (!currentModel)
            return
        migrationMenu.row = currentModel.getObject(index)
        var p = anchor.mapToItem(tabs, 0, anchor.height)
        migrationMenu.x = Math.max(0, Math.min(p.x, tabs.width - migrationMenu.width))
        migrationMenu.y = p.y
        migrationMenu.open()
    }
    function openDetails(row, kind) {
        if (page && page.detailsPopup)
            page.detailsPopup.show(row, kind)
    }
    function historyStatus(status) {
        var s = String(status || "").toLowerCase()
        if (s === "completed" || s === "fully filled") return qsTr("Completed")
        if (s === "cancelled") return qsTr("Cancelled")
        if (s === "partial" || s === "partially filled") return qsTr("Partial")
        if (s === "active" || s === "open") return qsTr("Active")
        return String(status || "")
    }
    function fees() {
        var m = wallets && module ? wallets.getFee(module.network) || {} : {}
        return { networkFee: m.network_fee || "0.0", networkFeeToken: m.fee_ticker || "", validatorFee: m.validator_fee || "0.0",
                 validatorFeeToken: m.fee_ticker || "" }
    }
    function openCancel(row) {
        var d = fees()
        // What the order still locks, in the token it sells (the row's `amount` is what it
        // would receive, in the other token).
        d.orderHash = row.hash; d.orderPrice = row.price; d.orderAmount = row.valueSell || row.amount; d.orderSide = row.side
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
        // The wallet's address becomes known with its tokens.
        function onTokenModelChanged() {
            if (!tabs.pendingWalletDataReload)
                return
            ++tabs.walletStatusRevision
            tabs.loadAllData()
        }
        // A wallet activated or deactivated: its status is read again; a deactivated wallet
        // loads only all orders.
        function onRcvActivateOrDeactivateReply(reply) {
            if (!Logic.replySucceeded(reply))
                return
            if (tabs.module)
                tabs.module.resetWalletData()
            ++tabs.walletStatusRevision
            tabs.loadAllData()
        }
    }
    Component.onCompleted: { setSide("Both"); loadAllData() }
    onCurrentTabChanged: requestTabData()
    onSubTabChanged: requestTabData()

    Timer { id: noticeTimer; interval: 2000; onTriggered: tabs.notice = "" }

    Column {
        id: body
        anchors.fill: parent
        anchors.margins: 12 * tabs.u
        spacing: 6 * tabs.u
        // One line of six columns and the settings button in the wide layout.
        readonly property real settingsWidth: 30 * tabs.u
        readonly property real cell: (width - settingsWidth) / 6
        // Tabs, side filter and "Cancel all orders" wrap onto more lines when the page is narrow.
        Flow {
            objectName: "dexOrdersHeader"
            width: parent.width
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
            Item { width: tabs.compact ? 0 : 20 * tabs.u; height: 1 }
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
        Flow {
            visible: tabs.currentTab === 1
            width: parent.width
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
            objectName: "dexOrdersColumns"
            visible: !tabs.compact
            width: parent.width
            Repeater {
                model: [qsTr("Pair"), tabs.currentTab === 2 ? qsTr("Pay") : tabs.tabKind === "history" ? "" : qsTr("Available"),
                        qsTr("Receive"), qsTr("Rate"), tabs.tabKind === "migration" ? "" : qsTr("Date"),
                        tabs.currentTab === 2 ? "" : tabs.tabKind === "history" ? qsTr("Status") : qsTr("Action")]
                delegate: Text { width: body.cell; text: modelData; color: "#9aa3c0"; font.pixelSize: 11 * tabs.u; elide: Text.ElideRight }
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
                objectName: "dexOrderRow_" + (model.hash || model.txHash || model.orderRoot || index)
                width: list.width
                height: (tabs.compact ? 58 : 36) * tabs.u
                readonly property bool pending: model.isPending === true
                readonly property bool queued: pending && String(model.pendingStatus || "").endsWith("_queued")
                readonly property bool fromMempool: model.isFromMempool === true
                readonly property bool ask: Logic.isAsk(model.side)
                readonly property bool mine: tabs.currentTab === 0 && model.seller !== undefined && model.seller !== "" && model.seller === tabs.walletAddress
                readonly property string base: model.baseToken || ""
                readonly property string quote: model.quoteToken || ""
                readonly property bool history: tabs.tabKind === "history"
                // Geometry: the wide layout's six cells, or two lines in the compact one.
                readonly property real line: width - body.settingsWidth
                readonly property real firstY: tabs.compact ? 4 * tabs.u : 0
                readonly property real secondY: tabs.compact ? 32 * tabs.u : 0
                readonly property real textHeight: tabs.compact ? 22 * tabs.u : height
                readonly property string pairText: fromMempool ? ""
                    : (tabs.tabKind === "migration" ? qsTr("Migration") + " " : (ask ? qsTr("Sell") : qsTr("Buy")) + " ") + base + "/" + quote
                readonly property string payText: fromMempool || history ? ""
                    : "-" + tabs.fitValue(tabs.currentTab === 2 ? (model.base || "") : (model.valueSell || model.amount || ""), ask ? base : quote, 15)
                      + " " + (ask ? base : quote)
                readonly property string receiveText: fromMempool ? ""
                    : "+" + (pending && !model.amount ? "~" : tabs.fitValue(history ? (model.filledAmount || "") : (model.amount || ""), ask ? quote : base, 15))
                      + " " + (ask ? quote : base)
                readonly property string rateText: fromMempool ? "" : tabs.fitValue(model.price || "", quote, 14) + " " + quote
                readonly property string dateText: pending ? tabs.statusWord(model.pendingStatus) + " " + (queued ? qsTr("in queue") : qsTr("in mempool"))
                    : tabs.tabKind === "migration" ? "" : (history ? (model.lastEventDate || "") : (model.date || ""))

                Text {
                    objectName: "dexOrderPair"
                    x: 0; y: row.firstY
                    width: tabs.compact ? row.line * 0.45 : body.cell
                    height: row.textHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#ffffff"; font.pixelSize: 12 * tabs.u
                    text: row.pairText
                }
                Text {
                    objectName: "dexOrderPay"
                    x: tabs.compact ? 0 : body.cell; y: row.secondY
                    width: tabs.compact ? row.line / 3 : body.cell
                    height: row.textHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#ff5f5f"; font.pixelSize: 12 * tabs.u
                    text: row.payText
                }
                Text {
                    objectName: "dexOrderReceive"
                    x: tabs.compact ? row.line / 3 : 2 * body.cell; y: row.secondY
                    width: tabs.compact ? row.line / 3 : body.cell
                    height: row.textHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#0f9960"; font.pixelSize: 12 * tabs.u
                    text: row.receiveText
                }
                Text {
                    objectName: "dexOrderRate"
                    x: tabs.compact ? 2 * row.line / 3 : 3 * body.cell; y: row.secondY
                    width: tabs.compact ? row.line / 3 : body.cell
                    height: row.textHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#ffffff"; font.pixelSize: 12 * tabs.u
                    text: row.rateText
                }
                Text {
                    objectName: "dexOrderDate"
                    x: tabs.compact ? row.line * 0.45 : 4 * body.cell; y: row.firstY
                    width: tabs.compact ? row.line * 0.3 : body.cell
                    height: row.textHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#9aa3c0"; font.pixelSize: 11 * tabs.u
                    text: row.dateText
                }
                Item {
                    objectName: "dexOrderActionCell"
                    x: tabs.compact ? row.line * 0.75 : 5 * body.cell
                    y: row.firstY
                    width: tabs.compact ? row.line * 0.25 : body.cell
                    height: tabs.compact ? 24 * tabs.u : row.height
                    Text {
                        objectName: "dexOrderPendingAction"
                        visible: row.pending
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.queued ? qsTr("Queued") : qsTr("Mempool")
                        color: "#ffcb5f"
                    }
                    Text {
                        objectName: "dexOrderStatus"
                        visible: !row.pending && row.history
                        anchors.verticalCenter: parent.verticalCenter
                        text: tabs.historyStatus(model.status)
                        color: "#ffffff"
                        font.pixelSize: 12 * tabs.u
                    }
                    Button {
                        id: actionButton
                        objectName: "dexOrderAction"
                        visible: !row.pending && tabs.currentTab !== 2 && !row.history
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width)
                        height: (tabs.compact ? 24 : 28) * tabs.u
                        opacity: row.mine ? 0.4 : 1
                        text: tabs.currentTab === 0 ? qsTr("Purchase")
                              : tabs.subTab === 2 && model.status === "migrate" ? qsTr("Action") : qsTr("Cancel")
                        ToolTip.visible: row.mine && hovered
                        ToolTip.text: qsTr("This is my order")
                        onClicked: {
                            if (tabs.currentTab === 0) tabs.purchase(model)
                            else if (tabs.subTab === 2 && model.status === "migrate") tabs.openMigrationMenu(index, actionButton)
                            else if (tabs.subTab === 2) tabs.openLegacy(model, false)
                            else if (tabs.subTab === 0) tabs.openCancel(model)
                        }
                    }
                }
                Button {
                    id: settingsButton
                    objectName: "dexOrderSettings"
                    x: row.width - body.settingsWidth
                    y: tabs.compact ? row.firstY : (row.height - height) / 2
                    width: body.settingsWidth
                    height: 24 * tabs.u
                    flat: true
                    text: "\u22ee"
                    enabled: !row.queued
                    onClicked: tabs.openRowMenu(index, settingsButton)
                }
                Text {
                    objectName: "dexOrderMempoolNote"
                    visible: row.fromMempool
                    x: tabs.compact ? 0 : body.cell
                    y: row.secondY
                    width: tabs.compact ? row.line : 3 * body.cell
                    height: row.textHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: qsTr("Operation performed on another device. Insufficient data.")
                    color: "#9aa3c0"
                    font.pixelSize: 10 * tabs.u
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#33384c" }
            }
        }
    }

    // Over the tabs' top right corner, so the list does not move while it shows.
    Text {
        objectName: "dexOrdersNotice"
        visible: tabs.notice !== ""
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 4 * tabs.u
        text: tabs.notice
        color: "#79ffda"
        font.pixelSize: 12 * tabs.u
    }

    Menu {
        id: migrationMenu
        objectName: "dexMigrationMenu"
        property var row: ({})
        MenuItem {
            objectName: "dexMigrationMenuMigrate"
            text: qsTr("Migrate")
            onTriggered: tabs.openLegacy(migrationMenu.row, true)
        }
        MenuItem {
            objectName: "dexMigrationMenuCancel"
            text: qsTr("Cancel")
            onTriggered: tabs.openLegacy(migrationMenu.row, false)
        }
    }

    // The settings menu of one row, filled from the row's map when it opens.
    Popup {
        id: rowMenu
        objectName: "dexRowMenu"
        property var row: ({})
        property string kind: ""
        readonly property string hash: tabs.rowHash(row, kind)
        readonly property bool hasDetails: kind === "all" || kind === "active" || kind === "history"
        readonly property bool hasFillPolicy: kind !== "trades" && kind !== "migration"
        width: 250 * tabs.u
        padding: 10 * tabs.u
        focus: true
        background: Rectangle { color: "#1f2230"; radius: 8 * tabs.u; border.color: "#3a3f55" }
        Column {
            width: parent.width
            spacing: 4 * tabs.u
            Text { visible: rowMenu.hasDetails; text: qsTr("Details"); color: "#9aa3c0"; font.pixelSize: 11 * tabs.u }
            Button {
                objectName: "dexRowMenuOpen"
                visible: rowMenu.hasDetails
                width: parent.width
                flat: true
                text: qsTr("Open")
                onClicked: { rowMenu.close(); tabs.openDetails(rowMenu.row, rowMenu.kind) }
            }
            Text { visible: rowMenu.hasFillPolicy; text: qsTr("Fill policy"); color: "#9aa3c0"; font.pixelSize: 11 * tabs.u }
            Text {
                objectName: "dexRowMenuFillPolicy"
                visible: rowMenu.hasFillPolicy
                text: tabs.fillPolicyLabel(rowMenu.row)
                color: "#ffffff"
                font.pixelSize: 13 * tabs.u
            }
            Text { text: qsTr("VLScan"); color: "#9aa3c0"; font.pixelSize: 11 * tabs.u }
            Row {
                spacing: 6 * tabs.u
                Text {
                    objectName: "dexRowMenuHash"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Logic.shortHash(rowMenu.hash, 6, 4, 13)
                    color: "#ffffff"
                    font.pixelSize: 13 * tabs.u
                }
                Button {
                    objectName: "dexRowMenuCopy"
                    flat: true
                    text: qsTr("Copy")
                    enabled: rowMenu.hash !== ""
                    onClicked: { tabs.copyHash(rowMenu.hash); rowMenu.close() }
                }
                Button {
                    objectName: "dexRowMenuExplorer"
                    flat: true
                    text: "\u2197"
                    enabled: tabs.explorerLink(rowMenu.row, rowMenu.kind) !== ""
                    onClicked: { Qt.openUrlExternally(tabs.explorerLink(rowMenu.row, rowMenu.kind)); rowMenu.close() }
                }
            }
        }
    }
}
