// The confirmation of one order operation, by `kind`: "limit", "market", "byHash", "cancel",
// "cancelLegacy", "cancelAll" or "migrate". Confirm checks the commission against the wallet's
// balance, calls the module and waits; the popup reacts to the module's answers only while it
// is open and waiting, so results of operations started elsewhere leave it alone. A declined
// approval ends the wait and leaves the popup ready to confirm again.
import QtQuick
import QtQuick.Controls
import ZyrCoinCalculator 1.0
import "../DexLogic.js" as Logic

Popup {
    id: popup
    property string kind: "limit"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    property var wallets: typeof walletModule !== "undefined" ? walletModule : null
    property var d: ({})
    property bool isLoading: false
    property string notice: ""
    // Cancel-all bookkeeping: answers still expected per side, orders counted, outcome.
    property var cancelSides: ({})
    property int cancelledCount: 0
    property bool cancelSucceeded: false
    property var cancelLastResult: ({})
    property string cancelLastError: ""
    // Smart migration: "find", "cancel", "buy" or "simple".
    property string migrationStep: ""
    readonly property int cancelAllBatch: 100
    signal done(var data)

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 400
    padding: 20
    closePolicy: isLoading ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "#2a2e3f"; radius: 12; border.color: "#3a3f55" }

    ZyrCoinCalculator { id: calc }

    function val(key, fallback) {
        var v = d[key]
        return v === undefined || v === null || v === "" ? (fallback === undefined ? "" : fallback) : v
    }
    function show(data) {
        d = data || {}
        isLoading = false
        notice = ""
        migrationStep = ""
        open()
    }
    function hide() {
        isLoading = false
        feeExpanded = false
        d = ({})
        close()
    }
    // The whole hash on the clipboard; the explorer's page of it on the popup's network.
    function copyHash() {
        if (typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(val("orderHash"))
        notice = qsTr("Hash copied")
    }
    function explorerUrl() {
        if (val("orderHash") === "" || networkName === "" || typeof txExplorerModule === "undefined" || !txExplorerModule)
            return ""
        return txExplorerModule.explorerUrl(val("orderHash"), networkName)
    }
    readonly property string networkName: {
        var own = val("network")
        var moduleNet = module ? (module.networkFilter !== "" ? module.networkFilter : module.network) : ""
        if (kind === "cancelAll")
            return module ? module.network : ""
        if (kind === "cancel" || kind === "cancelLegacy" || kind === "migrate")
            return own !== "" ? own : (module ? module.network : "")
        if (kind === "byHash")
            return own !== "" ? own : moduleNet
        return moduleNet
    }
    readonly property string walletName: wallets ? wallets.currentWalletName : ""
    readonly property string feeTicker: val("validatorFeeToken", val("networkFeeToken"))
    readonly property string totalFee: calc.add(Logic.normalizeValue(val("networkFee", "0.0")),
                                                Logic.normalizeValue(val("validatorFee", "0.0")))
    // The total-fee row: the service fee is counted in when it is paid in the network-fee token,
    // and follows as "+ ≤ fee token" when it is paid in another one.
    readonly property string networkFeeToken: val("networkFeeToken", feeTicker)
    readonly property string serviceFee: val("serviceFee", "0")
    readonly property string serviceFeeToken: val("serviceFeeToken", networkFeeToken)
    readonly property bool hasServiceFee: !Logic.isZeroText(serviceFee)
    readonly property bool serviceInTotal: hasServiceFee && (serviceFeeToken === networkFeeToken || serviceFeeToken === "")
    readonly property string totalFeeText: Logic.normalizeNumber(serviceInTotal
        ? calc.add(totalFee, Logic.normalizeValue(serviceFee)) : totalFee) + " " + networkFeeToken
        + (hasServiceFee && !serviceInTotal ? " + \u2264 " + serviceFee + " " + serviceFeeToken : "")
    property bool feeExpanded: false
    onVisibleChanged: if (!visible) feeExpanded = false
    readonly property string sideForTokens: val("tokenSell") === val("baseToken") ? "ask" : "bid"

    // False, with the notice, when the fees exceed the wallet's balance of the fee token.
    function checkFeeBalance() {
        if (feeTicker === "" || networkName === "" || !wallets)
            return true
        var balance = Logic.normalizeValue(wallets.getTokenBalance(networkName, feeTicker, walletName))
        if (calc.isGreater(totalFee, balance)) {
            notice = qsTr("Insufficient %1 balance to pay commission").arg(feeTicker)
            return false
        }
        return true
    }
    function walletAddress() {
        return wallets ? wallets.getAddressWallet(networkName, walletName) : ""
    }
    function amount(key) { return Logic.normalizeValue(val(key)) }

    function confirm() {
        notice = ""
        if (walletName === "" && kind !== "cancel" && kind !== "cancelLegacy")
            return
        if (!checkFeeBalance())
            return
        isLoading = true
        var m = module
        switch (kind) {
        case "limit":
            m.createOrder(walletName, val("tokenSell"), val("tokenBuy"), amount("amountSell"), amount("rate"),
                          amount("validatorFee"), sideForTokens, val("fillPolicy", "any"), val("minFillValue"))
            break
        case "market":
            m.purchaseAuto(walletName, val("tokenSell"), val("tokenBuy"),
                           Logic.normalizeValue(val("requestAmountSell", val("amountSell"))), amount("validatorFee"),
                           sideForTokens, val("rate") !== "" ? amount("rate") : "", "sell",
                           d.rateCapEnabled && val("rateCap") !== "" ? amount("rateCap") : "", !!d.leftoverEnabled,
                           val("leftoverRate"), val("serviceFee"), val("serviceFeeToken"))
            break
        case "byHash":
            m.purchaseOrder(walletName, val("orderHash"), amount("amountBuy"), amount("validatorFee"), val("tokenSell"),
                            val("tokenBuy"), amount("rate"), sideForTokens, "buy", !!d.leftoverEnabled,
                            val("leftoverRate"), val("serviceFee"), val("serviceFeeToken"))
            break
        case "cancel": {
            var address = walletAddress()
            if (address === "") { isLoading = false; return }
            var ask = Logic.isAsk(val("orderSide"))
            m.removeOrder(address, val("orderHash"), totalFee, ask ? val("baseToken") : val("quoteToken"),
                          ask ? val("quoteToken") : val("baseToken"), val("orderPrice"), String(val("orderSide")).toLowerCase())
            break
        }
        case "cancelLegacy": {
            var addr = walletAddress()
            if (addr === "") { isLoading = false; return }
            m.cancelXchangeOrder(addr, val("orderHash"), totalFee, val("tokenSell"), val("tokenBuy"), val("rate"),
                                 sideForTokens)
            break
        }
        case "cancelAll":
            cancelSides = { ask: 1, bid: 0 }
            cancelledCount = 0
            cancelSucceeded = false
            cancelLastResult = ({})
            cancelLastError = ""
            m.cancelAllBySeller(walletName, walletAddress(), val("pairName"), val("validatorFee"), "ask", cancelAllBatch)
            break
        case "migrate": {
            var owner = walletAddress()
            if (owner === "") {
                migrationStep = "simple"
                m.migrateOrder(walletName, val("orderHash"), val("rate"), val("validatorFee"), val("tokenSell"),
                               val("tokenBuy"), val("side", "ask"))
            } else {
                migrationStep = "find"
                m.findMatches(val("orderHash"), owner)
            }
            break
        }
        }
    }

    function finish(ok, result, errorText, extra) {
        var data = { status: ok, operationType: extra.operationType, scenario: extra.scenario || "",
                     txHash: Logic.resultHash(result), isQueue: !!(result && result.toQueue),
                     errorMessage: errorText || "" }
        if (ok && data.isQueue && extra.queuedMessage)
            data.mainMessage = extra.queuedMessage
        else if (ok && extra.doneMessage)
            data.mainMessage = extra.doneMessage
        hide()
        done(data)
    }

    // One side of cancel-all answered: a full batch means more orders may remain on that side,
    // so the same side is asked again; otherwise the next side follows one second later.
    function cancelAnswer(side, ok, result, errorText) {
        if (ok) {
            cancelSucceeded = true
            cancelLastResult = result
            var count = result && result.count !== undefined ? Number(result.count) : 0
            cancelledCount += count
            if (count >= cancelAllBatch && !result.toQueue) {
                module.cancelAllBySeller(walletName, walletAddress(), val("pairName"), val("validatorFee"), side,
                                         cancelAllBatch)
                return
            }
        } else {
            cancelLastError = errorText
        }
        if (side === "ask") {
            cancelSides = { ask: 0, bid: 1 }
            bidTimer.start()
            return
        }
        cancelSides = { ask: 0, bid: 0 }
        if (cancelSucceeded) {
            var r = cancelLastResult
            r.count = cancelledCount
            finish(true, r, "", { operationType: "cancelAll", queuedMessage: qsTr("Cancel All\nQueued!") })
            var seller = walletAddress()
            if (seller !== "")
                module.requestMyOrders(seller)
        } else {
            finish(false, null, cancelLastError, { operationType: "cancelAll" })
        }
    }
    function currentCancelSide() { return cancelSides.bid ? "bid" : "ask" }

    Timer {
        id: bidTimer
        interval: 1000
        onTriggered: popup.module.cancelAllBySeller(popup.walletName, popup.walletAddress(), popup.val("pairName"),
                                                    popup.val("validatorFee"), "bid", popup.cancelAllBatch)
    }

    Connections {
        target: popup.visible && popup.isLoading ? popup.module : null
        ignoreUnknownSignals: true
        function onOrderCreated(result) {
            if (popup.kind === "limit")
                popup.finish(true, result, "", { operationType: "limit", scenario: "orderCreated" })
        }
        function onPurchaseCompleted(result) {
            if (popup.kind === "market" || popup.kind === "byHash")
                popup.finish(true, result, "", { operationType: popup.kind, scenario: "tradeExecuted" })
            else if (popup.kind === "migrate" && popup.migrationStep === "buy")
                popup.finish(true, result, "", { operationType: "migrate", queuedMessage: qsTr("Migration\nQueued!"),
                                                 doneMessage: qsTr("Migration\nCompleted!") })
        }
        function onOrderRemoved(result) {
            if (popup.kind === "cancel")
                popup.finish(true, result, "", { operationType: "cancel", queuedMessage: qsTr("Cancel\nQueued!") })
        }
        function onCancelAllCompleted(result) {
            if (popup.kind === "cancelAll")
                popup.cancelAnswer(popup.currentCancelSide(), true, result, "")
        }
        function onCancelXchangeOrderCompleted(result) {
            if (popup.kind === "cancelLegacy") {
                popup.finish(true, result, "", { operationType: "cancelLegacy", queuedMessage: qsTr("Cancel\nQueued!") })
            } else if (popup.kind === "migrate" && popup.migrationStep === "cancel") {
                popup.migrationStep = "buy"
                popup.module.purchaseAuto(popup.walletName, popup.val("tokenSell"), popup.val("tokenBuy"),
                                          popup.val("amountLocked", popup.val("amount")), popup.val("validatorFee"),
                                          popup.val("side", "ask"), popup.val("rate"), "sell", "", true, popup.val("rate"))
            }
        }
        function onCancelXchangeOrderError(error) {
            if (popup.kind === "cancelLegacy" || (popup.kind === "migrate" && popup.migrationStep === "cancel"))
                popup.finish(false, null, error, { operationType: popup.kind })
        }
        function onMigrateOrderCompleted(result) {
            if (popup.kind === "migrate" && popup.migrationStep === "simple")
                popup.finish(true, result, "", { operationType: "migrate", queuedMessage: qsTr("Migration\nQueued!") })
        }
        function onMigrateOrderError(error) {
            if (popup.kind === "migrate" && popup.migrationStep === "simple")
                popup.finish(false, null, error, { operationType: "migrate" })
        }
        function onFindMatchesCompleted(hash, matches) {
            if (popup.kind !== "migrate" || popup.migrationStep !== "find" || hash !== popup.val("orderHash"))
                return
            if (!matches || matches.length === 0) {
                popup.migrationStep = "simple"
                popup.module.migrateOrder(popup.walletName, popup.val("orderHash"), popup.val("rate"),
                                          popup.val("validatorFee"), popup.val("tokenSell"), popup.val("tokenBuy"),
                                          popup.val("side", "ask"))
            } else {
                popup.migrationStep = "cancel"
                popup.module.cancelXchangeOrder(popup.walletAddress(), popup.val("orderHash"), popup.val("validatorFee"),
                                                popup.val("tokenSell"), popup.val("tokenBuy"), popup.val("rate"),
                                                popup.val("side", "ask"))
            }
        }
        function onTransactionError(operation, error) {
            var mine = { limit: ["createOrder"], market: ["purchaseAuto"], byHash: ["purchaseOrder", "purchase"],
                         cancel: ["removeOrder"], cancelAll: ["cancelAll", "cancelAllBySeller"],
                         migrate: popup.migrationStep === "buy" ? ["purchaseAuto"] : [] }[popup.kind] || []
            if (mine.indexOf(operation) < 0)
                return
            if (popup.kind === "cancelAll")
                popup.cancelAnswer(popup.currentCancelSide(), false, null, error)
            else
                popup.finish(false, null, error, { operationType: popup.kind })
        }
    }
    Connections {
        target: typeof modulesController !== "undefined" && popup.visible ? modulesController : null
        ignoreUnknownSignals: true
        function onOperationApproved(isApprove) { if (!isApprove) popup.isLoading = false }
    }

    readonly property var titles: ({ limit: qsTr("Limit order"), market: qsTr("Order confirm"), byHash: qsTr("Buy by hash"),
                                     cancel: qsTr("Cancel order"), cancelLegacy: qsTr("Cancel legacy order"),
                                     cancelAll: qsTr("Cancel All Orders"), migrate: qsTr("Migration") })
    readonly property string heading: {
        switch (kind) {
        case "limit": return qsTr("Limit Order")
        case "market": return qsTr("Market") + " " + (val("tokenBuy") === val("baseToken") ? qsTr("Buy") : qsTr("Sell")) + " " + qsTr("Order")
        case "byHash": return qsTr("By Hash")
        case "cancelAll": return qsTr("Orders to Cancel")
        case "migrate": return qsTr("Migration Order")
        }
        return qsTr("Order to Cancel")
    }
    readonly property var rows: {
        var r = []
        var rateLabel = qsTr("Rate per %1").arg(val("baseToken"))
        switch (kind) {
        case "limit":
        case "market":
        case "byHash":
            var dry = d.dryRunRaw || null
            r.push([qsTr("Pay"), (dry && dry.actualSell ? dry.actualSell : val("amountSell")) + " " + val("tokenSell")])
            r.push([qsTr("Receive"), (dry && dry.actualBuy ? dry.actualBuy : val("amountBuy")) + " " + val("tokenBuy")])
            r.push([rateLabel, (val("rate") === "" || val("rate") === "0" ? "0" : val("rate")) + " " + val("quoteToken")])
            if (kind === "market" && dry) {
                r.push([qsTr("Dry-run precheck"), qsTr("Orders: %1").arg(dry.ordersClosed || 0)])
                r.push([qsTr("Rate range"), (dry.minRate || "-") + " - " + (dry.maxRate || "-")])
            }
            if (kind === "byHash")
                r.push([qsTr("Hash"), Logic.shortHash(val("orderHash"), 8, 8, 20), "hash"])
            if (kind === "limit" && val("fillPolicy", "any") !== "any") {
                var p = val("fillPolicy")
                r.push([qsTr("Fill Policy"), p === "aon" ? qsTr("All or Nothing")
                        : p === "min" ? qsTr("Min Amount: %1").arg(val("minFillValue"))
                        : p === "min_percent" ? qsTr("Min Percent: %1%").arg(val("minFillValue"))
                        : qsTr("Min from Origin: %1%").arg(val("minFillValue"))])
            }
            if ((kind === "market" || kind === "byHash") && d.leftoverEnabled)
                r.push([qsTr("Leftover"), val("leftoverRate")])
            if (kind === "market" && d.rateCapEnabled)
                r.push([qsTr("Max execution rate"), val("rateCap")])
            break
        case "cancel": {
            var ask = String(val("orderSide")).toLowerCase() === "ask"
            r.push([ask ? qsTr("Sell") : qsTr("Buy"), val("orderAmount") + " " + (ask ? val("baseToken") : val("quoteToken"))])
            r.push([qsTr("Hash"), Logic.shortHash(val("orderHash"), 8, 6, 17), "hash"])
            r.push([rateLabel, val("orderPrice") + " " + val("quoteToken")])
            break
        }
        case "cancelLegacy":
            r.push([qsTr("Hash"), Logic.shortHash(val("orderHash"), 8, 6, 17), "hash"])
            r.push([rateLabel, val("rate")])
            r.push([qsTr("Availability"), val("amount") + " " + val("tokenSell")])
            break
        case "cancelAll":
            r.push([qsTr("Number of orders"), qsTr("%n orders", "", parseInt(val("ordersCount", "0"), 10) || 0)])
            r.push([qsTr("Pair"), val("pairName")])
            break
        case "migrate":
            r.push([qsTr("Receive"), val("amountReceive") + " " + val("tokenBuy")])
            r.push([qsTr("New Rate"), val("rate")])
            r.push([qsTr("Hash"), Logic.shortHash(val("orderHash"), 8, 8, 20), "hash"])
            break
        }
        return r
    }
    readonly property string warning: kind === "cancel" ? qsTr("This action cannot be undone. The order will be permanently removed from the order book.")
        : kind === "cancelLegacy" ? qsTr("This action cannot be undone. The legacy order will be permanently cancelled and your tokens will be returned.")
        : kind === "cancelAll" ? qsTr("This action cannot be undone. All orders will be permanently removed from the order book.")
        : kind === "migrate" ? qsTr("If matches exist your order will be instantly executed.\nYour order will be migrated to the new DEX system. The order parameters will be preserved.")
        : kind === "market" && d.dryRunRaw ? qsTr("Real execution values are calculated using current matching orders from dry-run")
        : ""
    readonly property var notes: {
        var n = []
        if ((kind === "market" || kind === "byHash") && d.leftoverEnabled)
            n.push(qsTr("If there are no matching orders on the market, a new order will be created at the specified rate"))
        if (kind === "market" && d.rateCapEnabled)
            n.push(qsTr("Only orders with rate greater than or equal to this value will be used during execution"))
        return n
    }

    Column {
        width: parent.width
        spacing: 10
        Text { objectName: popup.objectName + "Title"; text: popup.titles[popup.kind] || ""; color: "#9aa3c0"; font.pixelSize: 13 * pt }
        Text { objectName: popup.objectName + "Heading"; text: popup.heading; color: "#ffffff"; font.pixelSize: 18 * pt; font.bold: true }
        Repeater {
            model: popup.rows
            delegate: Row {
                id: infoRow
                readonly property bool isHash: modelData.length > 2 && modelData[2] === "hash"
                width: parent ? parent.width : 0
                Text { width: parent.width * 0.45; text: modelData[0]; color: "#9aa3c0"; font.pixelSize: 13 * pt }
                Text {
                    objectName: popup.objectName + "Row" + index
                    width: parent.width * 0.55 - (infoRow.isHash ? copyButton.width : 0)
                    horizontalAlignment: Text.AlignRight
                    text: modelData[1]; textFormat: Text.PlainText
                    color: infoRow.isHash && popup.explorerUrl() !== "" ? "#5fb8ff" : "#ffffff"
                    font.pixelSize: 13 * pt; elide: Text.ElideMiddle
                    MouseArea {
                        objectName: popup.objectName + "HashLink"
                        anchors.fill: parent
                        enabled: infoRow.isHash && popup.explorerUrl() !== ""
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: Qt.openUrlExternally(popup.explorerUrl())
                    }
                }
                Button {
                    id: copyButton
                    objectName: popup.objectName + "CopyHash"
                    visible: infoRow.isHash
                    width: visible ? implicitWidth : 0
                    height: 22
                    flat: true
                    font.pixelSize: 11 * pt
                    text: qsTr("Copy")
                    onClicked: popup.copyHash()
                }
            }
        }
        Column {
            width: parent.width
            spacing: 2
            Row {
                width: parent.width
                Text { width: parent.width * 0.45; text: qsTr("Total fee"); color: "#9aa3c0"; font.pixelSize: 13 * pt }
                Text {
                    objectName: popup.objectName + "TotalFee"
                    width: parent.width * 0.55; horizontalAlignment: Text.AlignRight
                    text: popup.totalFeeText; color: "#ffffff"; font.pixelSize: 13 * pt; elide: Text.ElideMiddle
                }
                MouseArea {
                    objectName: popup.objectName + "TotalFeeToggle"
                    width: parent.width; height: parent.height
                    onClicked: popup.feeExpanded = !popup.feeExpanded
                }
            }
            Repeater {
                model: !popup.feeExpanded ? [] : [
                    [popup.objectName + "NetworkFee", qsTr("Network Fee"), val("networkFee", "0.0") + " " + popup.networkFeeToken],
                    [popup.objectName + "ServiceFee", qsTr("Service Fee"),
                     popup.hasServiceFee ? "\u2264 " + popup.serviceFee + " " + popup.serviceFeeToken : ""],
                    [popup.objectName + "ValidatorFee", qsTr("Validator Fee"), val("validatorFee", "0.0") + " " + popup.feeTicker]
                ].filter(function (r) { return r[2] !== "" })
                delegate: Row {
                    objectName: modelData[0]
                    property string value: modelData[2]
                    width: parent ? parent.width : 0
                    Text { width: parent.width * 0.45; leftPadding: 10; text: modelData[1]; color: "#9aa3c0"; font.pixelSize: 12 * pt }
                    Text { width: parent.width * 0.55; horizontalAlignment: Text.AlignRight; text: modelData[2]
                           textFormat: Text.PlainText; color: "#ffffff"; font.pixelSize: 12 * pt }
                }
            }
        }
        Repeater {
            model: popup.notes
            delegate: Text { objectName: popup.objectName + "Note" + index; width: parent ? parent.width : 0
                             text: modelData; textFormat: Text.PlainText; color: "#9aa3c0"; wrapMode: Text.WordWrap; font.pixelSize: 12 * pt }
        }
        Text { visible: popup.warning !== ""; width: parent.width; text: popup.warning; color: "#ffcb5f"; wrapMode: Text.WordWrap; font.pixelSize: 12 * pt }
        Text { objectName: popup.objectName + "Notice"; visible: popup.notice !== ""; width: parent.width; text: popup.notice; color: "#ff5f5f"; wrapMode: Text.WordWrap }
        Row {
            spacing: 8
            anchors.right: parent.right
            Button {
                objectName: popup.objectName + "Back"
                text: popup.kind === "market" || popup.kind === "migrate" ? qsTr("Cancel") : qsTr("Back")
                enabled: !popup.isLoading
                onClicked: popup.hide()
            }
            Button {
                objectName: popup.objectName + "Confirm"
                text: popup.kind === "cancel" || popup.kind === "cancelLegacy" ? qsTr("Cancel Order")
                      : popup.kind === "cancelAll" ? qsTr("Cancel All") : popup.kind === "migrate" ? qsTr("Migrate") : qsTr("Confirm")
                enabled: !popup.isLoading
                onClicked: popup.confirm()
            }
            BusyIndicator { running: popup.isLoading; visible: running; width: 28; height: 28 }
        }
    }
}
