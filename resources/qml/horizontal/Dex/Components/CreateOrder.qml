// The order form: "Market" (an automatic purchase after a dry run), "Limit" (a new order at a
// chosen price) and "By hash" (buying from one order). Amounts are decimal texts computed with
// the coin calculator while the user types; the submit checks balances and fees and hands the
// trade to a confirmation popup.
import QtQuick
import QtQuick.Controls
import ZyrCoinCalculator 1.0
import "qrc:/commonComponents"
import "../DexLogic.js" as Logic

Rectangle {
    id: form
    objectName: "dexCreateOrder"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    property var wallets: typeof walletModule !== "undefined" ? walletModule : null
    property var page: null  // the screen, for readiness flags and popups
    readonly property real u: typeof pt !== "undefined" ? pt : 1

    property int orderType: 0
    property bool isSwapped: false
    property string payToken: ""
    property string receiveToken: ""
    property string payAmount: ""
    property string receiveAmount: ""
    property string priceValue: ""
    property string orderHash: ""
    property var loadedOrder: null
    property string loadedOrderRate: ""
    property string loadedOrderAmount: ""
    property string loadedOrderPayAmount: ""
    property string loadedOrderFilled: ""
    property string loadedOrderPayToken: ""
    property string loadedOrderReceiveToken: ""
    property string loadedOrderSide: ""
    property string loadedOrderMinFillPolicy: "any"
    property string loadedOrderMinFillValue: ""
    property string fillPolicyError: ""
    readonly property bool hasValidationError: fillPolicyError !== ""
    property string selectedFee: "0.05"
    property string fillPolicy: "any"
    property string minFillValue: ""
    property bool leftoverEnabled: false
    property string leftoverRate: ""
    property bool rateCapEnabled: false
    property string rateCapValue: ""
    // The cap set by the form reaches its field; one typed there is already its value as read.
    onRateCapValueChanged: if (rateCapField.value !== rateCapValue) rateCapField.text = rateCapValue
    property bool maxActive: false
    property bool isLoading: false
    property bool waitingMarketDryRun: false
    property var pendingMarketConfirmData: null
    property bool isReceiveEstimateWarning: false
    property bool isPayEstimateWarning: false
    property string notice: ""
    property bool selecting: false
    readonly property string baseToken: module ? module.baseToken : ""
    readonly property string quoteToken: module ? module.quoteToken : ""
    readonly property string currentNetwork: module ? (module.networkFilter !== "" ? module.networkFilter : module.network) : ""
    readonly property string originalRate: module && module.currentPrice !== "" ? module.currentPrice
                                          : (module && module.chartWorker ? module.chartWorker.currentPrice : "")
    readonly property string walletName: wallets ? wallets.currentWalletName : ""
    property var feeMap: ({})
    readonly property string feeTicker: feeWidget.ticker
    readonly property string networkFee: feeMap.network_fee || "0.0"
    readonly property string validatorFee: selectedFee !== "" ? selectedFee : (feeMap.validator_fee || "0.05")
    readonly property var pairsWorker: module ? module.pairsWorker : null
    readonly property string serviceFee: orderType === 1 || !pairsWorker ? "" : pairsWorker.feeAmount
    readonly property string serviceFeeType: pairsWorker ? pairsWorker.feeType : ""
    readonly property string serviceFeeTicker: pairsWorker && pairsWorker.feeTicker !== "" ? pairsWorker.feeTicker : effectivePayToken
    readonly property string effectivePayToken: orderType === 2 ? loadedOrderPayToken : payToken
    // The service fee of this payment ({amount, token}; empty in limit mode) and what the payment
    // costs in all: the same figures go to the confirmation and, from there, to the approval.
    readonly property var service: Logic.serviceFeeOf(calc, payAmount, effectivePayToken, serviceFee,
                                                      pairsWorker ? pairsWorker.feeTicker : "", serviceFeeType, divideBy100)
    readonly property var total: Logic.totalParts(calc, payAmount, effectivePayToken,
                                                  [[networkFee, feeTicker], [validatorFee, feeTicker], [service.amount, service.token]])
    readonly property bool totalShown: payAmount !== "" && (orderType !== 2 || loadedOrder !== null)
    property bool totalExpanded: false
    readonly property string payBalance: balanceOf(effectivePayToken)
    readonly property string receiveBalance: balanceOf(orderType === 2 ? loadedOrderReceiveToken : receiveToken)
    readonly property string marketRate: orderType === 1 && priceValue !== "" ? priceValue : originalRate
    readonly property string mathRate: Logic.mathRate(calc, marketRate, isSwapped)
    // By hash: the loaded order's own rate, per unit of the token received.
    readonly property string loadedRateText: !loadedOrder || loadedOrderRate === "" ? "-"
        : "1 " + loadedOrderReceiveToken + " = "
          + String(loadedOrderReceiveToken === (loadedOrder.baseToken || baseToken) ? loadedOrderRate
                   : Logic.mathRate(calc, loadedOrderRate, true)).substring(0, 25) + " " + loadedOrderPayToken

    color: "#2a2e3f"
    radius: 12 * u

    ZyrCoinCalculator { id: calc }

    function balanceOf(token) {
        if (!wallets || token === "" || currentNetwork === "")
            return "0.0"
        var b = wallets.getTokenBalance(currentNetwork, token, walletName)
        return b === "" ? "0.0" : b
    }
    function positive(v) { return v !== "" && calc.isValid(Logic.normalizeValue(v)) && calc.isGreater(Logic.normalizeValue(v), "0.0") }
    function divideBy100(v) { return module ? module.stringDivideBy100(v) : v }

    function readFee() {
        if (!wallets || currentNetwork === "")
            return
        var m = wallets.getFee(currentNetwork) || {}
        feeMap = m
        feeWidget.applyFeeMap(m)
    }
    function maxPay() {
        return Logic.maxPayAmount(calc, payBalance, effectivePayToken, feeTicker, networkFee, validatorFee,
                                  orderType === 1, serviceFee, serviceFeeTicker, serviceFeeType, divideBy100)
    }

    function recomputeFromPay() {
        if (Logic.isZeroText(payAmount) || payAmount === "0.") {
            receiveAmount = ""
            isReceiveEstimateWarning = false
            isPayEstimateWarning = false
            return
        }
        if (orderType === 2) {
            receiveAmount = Logic.calculate(calc, payAmount, loadedOrderRate, Logic.isAsk(loadedOrderSide) ? false : true)
            validateFillPolicy()
            return
        }
        receiveAmount = Logic.calculate(calc, payAmount, mathRate, false)
        isReceiveEstimateWarning = orderType === 0 && receiveAmount !== ""
        isPayEstimateWarning = false
    }
    function recomputeFromReceive() {
        if (Logic.isZeroText(receiveAmount)) {
            payAmount = ""
            isReceiveEstimateWarning = false
            isPayEstimateWarning = false
            return
        }
        if (orderType === 2) {
            payAmount = Logic.calculate(calc, receiveAmount, loadedOrderRate, Logic.isAsk(loadedOrderSide))
            validateFillPolicy()
            return
        }
        payAmount = Logic.calculate(calc, receiveAmount, mathRate, true)
        isPayEstimateWarning = orderType === 0 && payAmount !== ""
        isReceiveEstimateWarning = false
    }
    function setPay(v) { payAmount = v; payField.text = v; maxActive = false; recomputeFromPay(); receiveField.text = receiveAmount }
    function setReceive(v) { receiveAmount = v; receiveField.text = v; maxActive = false; recomputeFromReceive(); payField.text = payAmount }
    function applyMax() {
        var max = maxPay()
        if (orderType === 2) {
            // The whole order, or as much of it as the balance pays for.
            setReceive(loadedOrderAmount)
            if (calc.isGreater(Logic.normalizeValue(payAmount), Logic.normalizeValue(max)))
                setPay(max)
        } else {
            setPay(max)
        }
        maxActive = true
    }
    // By hash, for the two percentage policies: the order's minimum fill.
    function applyMin() {
        if (orderType === 2 && loadedOrderMinFillValue !== "")
            setReceive(loadedOrderMinFillValue)
    }
    readonly property bool minAvailable: orderType === 2 && loadedOrder !== null
                                         && (loadedOrderMinFillPolicy === "min_percent" || loadedOrderMinFillPolicy === "min_from_origin")

    function clearAmounts() {
        payAmount = ""; receiveAmount = ""; payField.text = ""; receiveField.text = ""
        isReceiveEstimateWarning = false; isPayEstimateWarning = false; maxActive = false
    }
    function clearForm(keepPrice) {
        clearAmounts()
        if (!keepPrice) { priceValue = ""; priceField.text = "" }
        fillPolicyError = ""
    }
    function clearLoadedOrder() {
        loadedOrder = null
        loadedOrderRate = ""; loadedOrderAmount = ""; loadedOrderPayAmount = ""; loadedOrderFilled = ""
        loadedOrderPayToken = ""; loadedOrderReceiveToken = ""; loadedOrderSide = ""
        loadedOrderMinFillPolicy = "any"; loadedOrderMinFillValue = ""; fillPolicyError = ""
    }
    function setOrderType(t) {
        if (orderType === 2 && t !== 2) { orderHash = ""; hashField.text = ""; clearLoadedOrder() }
        clearAmounts()
        orderType = t
        fillPolicy = "any"; minFillValue = ""; leftoverEnabled = false; leftoverRate = ""
        rateCapEnabled = false; rateCapValue = ""
    }
    function swapTokens() {
        var t = payToken
        payToken = receiveToken
        receiveToken = t
        isSwapped = payToken !== "" && payToken === baseToken
        clearAmounts()
    }

    function loadOrder(order) {
        if (!order || !order.hash)
            return false
        loadedOrder = order
        loadedOrderRate = order.price || ""
        loadedOrderSide = String(order.side || "").toLowerCase()
        loadedOrderFilled = order.filled || "0"
        loadedOrderMinFillPolicy = order.minFillPolicy || "any"
        loadedOrderMinFillValue = order.minFillValue || ""
        var value = Logic.normalizeValue(order.valueSell || "")
        if (Logic.isAsk(loadedOrderSide)) {
            loadedOrderReceiveToken = order.baseToken || baseToken
            loadedOrderPayToken = order.quoteToken || quoteToken
            loadedOrderAmount = value
            loadedOrderPayAmount = calc.multiply(value, Logic.normalizeValue(loadedOrderRate))
        } else {
            loadedOrderReceiveToken = order.quoteToken || quoteToken
            loadedOrderPayToken = order.baseToken || baseToken
            loadedOrderAmount = value
            loadedOrderPayAmount = Logic.normalizeValue(order.amount || "")
        }
        orderHash = order.hash
        hashField.text = order.hash
        if (loadedOrderMinFillPolicy === "aon" && !leftoverEnabled) {
            receiveAmount = loadedOrderAmount; payAmount = loadedOrderPayAmount
            receiveField.text = receiveAmount; payField.text = payAmount
        } else {
            clearAmounts()
        }
        orderDataLoaded()
        return true
    }
    function loadOrderByHash(hash) {
        if (!module || !module.ordersWorker)
            return false
        var found = module.ordersWorker.getOrder(hash)
        if (!found || !found.hash) {
            clearLoadedOrder()
            notice = qsTr("Order not found")
            return false
        }
        notice = qsTr("Order loaded")
        return loadOrder(found)
    }
    function setOrderForPurchase(orderData) {
        setOrderType(2)
        loadOrder(orderData)
    }
    function validateFillPolicy() {
        fillPolicyError = ""
        if (orderType !== 2 || !loadedOrder)
            return true
        var receive = Logic.normalizeValue(receiveAmount)
        if (!leftoverEnabled && calc.isGreater(receive, loadedOrderAmount))
            fillPolicyError = qsTr("Maximum available: ") + loadedOrderAmount + " " + loadedOrderReceiveToken
        else if (loadedOrderMinFillPolicy === "aon" && calc.isLess(receive, loadedOrderAmount))
            fillPolicyError = qsTr("AoN policy: You must buy the entire order (") + loadedOrderAmount + " " + loadedOrderReceiveToken + ")"
        else if ((loadedOrderMinFillPolicy === "min_percent" || loadedOrderMinFillPolicy === "min_from_origin")
                 && loadedOrderMinFillValue !== "" && calc.isLess(receive, Logic.normalizeValue(loadedOrderMinFillValue)))
            fillPolicyError = qsTr("Minimum required: ") + loadedOrderMinFillValue + " " + loadedOrderReceiveToken
        return fillPolicyError === ""
    }
    signal orderDataLoaded()

    // The first failing check of a submit, or "".
    function submitCheck() {
        var p = page
        if (walletName === "") return qsTr("No wallet selected")
        if (effectivePayToken === "" || (orderType !== 2 ? receiveToken === "" : loadedOrderReceiveToken === "")) return qsTr("Select token pair")
        if (p && p.isLocalNodeMode && !p.isNodeInstalled) return qsTr("Node is not installed")
        if (p && p.isLocalNodeMode && !p.isNodeServiceLoaded) return qsTr("Node services are disabled")
        if (p && !p.isNodeConnected) return qsTr("Node is not connected")
        if (p && !p.isNetworkDexReady) return p.isNetworkOffline ? qsTr("Network is offline") : qsTr("Network is syncing")
        // An amount worked out from the other one by a product past the largest amount is empty.
        var rate = orderType === 2 ? loadedOrderRate : mathRate
        var payFromReceive = orderType !== 2 || Logic.isAsk(loadedOrderSide)
        if (payAmount === "" && payFromReceive && Logic.productOverflows(calc, receiveAmount, rate))
            return qsTr("The amount is too large")
        if (receiveAmount === "" && orderType === 2 && !payFromReceive && Logic.productOverflows(calc, payAmount, rate))
            return qsTr("The amount is too large")
        if (!positive(payAmount)) return qsTr("Enter pay amount")
        if (!positive(receiveAmount)) return qsTr("Enter receive amount")
        // The payment with its fees in the pay token (partA) against the pay balance; fees in the
        // fee token and a fixed service fee in a third token against their own balances.
        // A sum past the largest amount comes back empty, which would read as zero.
        if (total.overflow || service.overflow)
            return qsTr("The amount is too large")
        if (calc.isGreater(Logic.normalizeValue(total.partA), Logic.normalizeValue(payBalance)))
            return qsTr("Insufficient balance")
        if (effectivePayToken !== feeTicker) {
            var commission = calc.add(Logic.normalizeValue(networkFee), Logic.normalizeValue(validatorFee))
            if (commission !== "" && service.token === feeTicker)
                commission = calc.add(commission, Logic.normalizeValue(service.amount))
            if (commission === "")
                return qsTr("The amount is too large")
            if (calc.isGreater(commission, Logic.normalizeValue(balanceOf(feeTicker))))
                return qsTr("Insufficient %1 balance to pay commission").arg(feeTicker)
        }
        if (service.token !== "" && service.token !== effectivePayToken && service.token !== feeTicker
                && calc.isGreater(Logic.normalizeValue(service.amount), Logic.normalizeValue(balanceOf(service.token))))
            return qsTr("Insufficient %1 balance to pay service fee").arg(service.token)
        if (orderType === 2) {
            if (orderHash === "") return qsTr("Enter order hash")
            if (!loadedOrder) return qsTr("Load order first")
            if (!leftoverEnabled && calc.isGreater(Logic.normalizeValue(receiveAmount), loadedOrderAmount))
                return qsTr("Amount exceeds available in order")
        }
        if (orderType === 1 && fillPolicy === "min" && minFillValue !== ""
                && calc.isGreater(Logic.normalizeValue(minFillValue), Logic.normalizeValue(receiveAmount)))
            return qsTr("Min fill value cannot exceed receive amount")
        if (orderType === 1 && (fillPolicy === "min_percent" || fillPolicy === "min_from_origin")
                && (Number(minFillValue) < 0 || Number(minFillValue) > 100))
            return qsTr("Percentage must be between 0 and 100")
        return ""
    }

    function confirmData() {
        return { tokenSell: effectivePayToken, tokenBuy: orderType === 2 ? loadedOrderReceiveToken : receiveToken,
                 amountSell: payAmount, amountBuy: receiveAmount,
                 rate: orderType === 2 ? loadedOrderRate : (orderType === 1 && priceValue !== "" ? priceValue : originalRate),
                 networkFee: networkFee, networkFeeToken: feeTicker, validatorFee: validatorFee,
                 validatorFeeToken: feeTicker, serviceFee: service.amount, serviceFeeToken: service.token,
                 baseToken: baseToken, quoteToken: quoteToken }
    }
    function submit() {
        notice = submitCheck()
        if (notice !== "")
            return
        var data = confirmData()
        if (orderType === 0) {
            data.requestAmountSell = payAmount
            data.leftoverEnabled = leftoverEnabled
            data.leftoverRate = leftoverRate
            data.rateCapEnabled = rateCapEnabled
            data.rateCap = rateCapEnabled && rateCapValue !== "" ? rateCapValue : originalRate
            pendingMarketConfirmData = data
            waitingMarketDryRun = true
            isLoading = true
            module.requestPurchaseAutoDryRun(walletName, data.tokenSell, data.tokenBuy, payAmount, validatorFee, "sell",
                                             rateCapEnabled ? rateCapValue : "", leftoverEnabled, leftoverRate)
        } else if (orderType === 1) {
            data.fillPolicy = fillPolicy
            data.minFillValue = minFillValue
            page.limitPopup.show(data)
        } else {
            data.orderHash = orderHash
            data.leftoverEnabled = leftoverEnabled
            data.leftoverRate = leftoverRate
            data.network = currentNetwork
            page.byHashPopup.show(data)
        }
    }

    onOriginalRateChanged: {
        if (orderType === 2)
            return
        if (orderType === 1 && priceValue !== "")
            return
        if (receiveField.activeFocus && receiveAmount !== "") { recomputeFromReceive(); payField.text = payAmount }
        else if (payAmount !== "" && payAmount !== "0" && payAmount !== "0.") { recomputeFromPay(); receiveField.text = receiveAmount }
        if (leftoverEnabled && leftoverAuto.checked && originalRate !== "") leftoverRate = originalRate
        if (rateCapEnabled && rateCapValue === "" && originalRate !== "") rateCapValue = originalRate
    }
    onCurrentNetworkChanged: {
        if (currentNetwork !== "" && wallets) {
            wallets.updateFee(currentNetwork)
            readFee()
        }
        clearForm(true)
        clearLoadedOrder()
    }
    Component.onCompleted: { fillTokensFromPair(); readFee() }
    function fillTokensFromPair() {
        if (payToken === "" && receiveToken === "" && baseToken !== "") {
            payToken = quoteToken
            receiveToken = baseToken
            isSwapped = false
        }
    }

    Connections {
        target: form.module
        ignoreUnknownSignals: true
        function onCurrentPairChanged() { if (!form.selecting) form.fillTokensFromPair() }
        function onNetworkFilterChanged() {
            form.payToken = ""; form.receiveToken = ""; form.clearAmounts()
        }
        function onPurchaseAutoDryRunCalculated(result) {
            if (!form.waitingMarketDryRun)
                return
            form.waitingMarketDryRun = false
            form.isLoading = false
            if (!result || !result.actualBuy) {
                form.notice = result && result.error ? result.error : qsTr("Failed to get preliminary market execution data")
                return
            }
            var data = form.pendingMarketConfirmData
            data.dryRunUsed = true
            data.dryRunRaw = result
            form.page.marketPopup.show(data)
        }
        function onOrderCreated(result) { form.clearForm(true) }
        function onPurchaseCompleted(result) { if (form.orderType === 2) form.clearAmounts(); else form.clearForm(false) }
        function onOrderRemoved(result) { form.notice = qsTr("Order removed") }
        function onOrderUpdated(result) { form.notice = qsTr("Order updated") }
        function onCancelAllCompleted(result) { form.notice = qsTr("All orders cancelled") }
    }
    Connections {
        target: form.wallets
        ignoreUnknownSignals: true
        function onSigFeeUpdated() { form.readFee() }
    }

    component TokenField: Rectangle {
        id: field
        property string label
        property string token
        property alias input: input
        property bool estimate: false
        property bool maxButton: false
        property bool minButton: false
        signal tokenClicked()
        signal edited(string text)
        width: parent.width
        // Taller while the amount field says under it why its text is refused.
        height: Math.max(64 * form.u, input.y + input.height + 6 * form.u)
        radius: 8 * form.u
        color: "#1f2230"
        Text { x: 10 * form.u; y: 6 * form.u; text: field.label; color: "#9aa3c0"; font.pixelSize: 11 * form.u }
        // Passes on the amount as read ("" while the text is refused, which the field says).
        ZyrAmountField {
            id: input
            x: 6 * form.u
            y: 24 * form.u
            width: parent.width * 0.55
            placeholderText: "0.00"
            color: field.estimate ? "#ffcb5f" : "#ffffff"
            fontScale: form.u
            enabled: form.orderType !== 2 || (form.loadedOrder !== null && (form.loadedOrderMinFillPolicy !== "aon" || form.leftoverEnabled))
            onTextEdited: field.edited(value)
            ToolTip.visible: field.estimate && input.input.hovered
            ToolTip.text: qsTr("This is a preliminary estimate based on the last market trade. Click \"%1\" below to get detailed execution data.").arg(qsTr("Buy"))
        }
        Button {
            visible: field.minButton
            anchors.right: maxButtonItem.visible ? maxButtonItem.left : tokenButton.left
            y: input.y + (input.input.height - height) / 2
            text: qsTr("MIN")
            flat: true
            objectName: "dexMinButton"
            onClicked: form.applyMin()
        }
        Button {
            id: maxButtonItem
            visible: field.maxButton
            anchors.right: tokenButton.left
            y: input.y + (input.input.height - height) / 2
            text: qsTr("MAX")
            flat: true
            objectName: "dexMaxButton"
            enabled: !Logic.isZeroText(form.payBalance)
            onClicked: form.applyMax()
        }
        Button {
            id: tokenButton
            anchors.right: parent.right
            anchors.rightMargin: 6 * form.u
            y: input.y + (input.input.height - height) / 2
            text: field.token !== "" ? field.token : "---"
            onClicked: field.tokenClicked()
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 14 * form.u
        spacing: 8 * form.u

        TabBar {
            id: typeBar
            objectName: "dexOrderTypeBar"
            width: parent.width
            currentIndex: form.orderType
            onCurrentIndexChanged: if (currentIndex !== form.orderType) form.setOrderType(currentIndex)
            TabButton { objectName: "dexTabMarket"; text: qsTr("Market") }
            TabButton { objectName: "dexTabLimit"; text: qsTr("Limit") }
            TabButton { objectName: "dexTabByHash"; text: qsTr("By hash") }
        }

        Row {
            visible: form.orderType === 2
            width: parent.width
            spacing: 6 * form.u
            TextField {
                Accessible.name: placeholderText
                id: hashField
                objectName: "dexHashField"
                width: parent.width - findButton.width - 6 * form.u
                placeholderText: qsTr("Type or paste order hash")
                validator: RegularExpressionValidator { regularExpression: /^[0-9A-Za-zx]*$/ }
                onTextEdited: { form.orderHash = text; if (text === "") form.clearLoadedOrder() }
            }
            Button {
                id: findButton
                objectName: "dexFindOrder"
                text: qsTr("Find order")
                onClicked: {
                    if (form.orderHash === "") { form.notice = qsTr("Enter order hash"); return }
                    form.loadOrderByHash(form.orderHash)
                }
            }
        }
        Column {
            visible: form.orderType === 2
            width: parent.width
            Text { objectName: "dexAvailableToBuy"; color: "#ffffff"; font.pixelSize: 12 * form.u
                   text: qsTr("Available to buy") + ": " + (form.loadedOrder ? form.loadedOrderAmount + " " + form.loadedOrderReceiveToken : "-") }
            Text { objectName: "dexLoadedFillPolicy"; color: "#ffffff"; font.pixelSize: 12 * form.u
                   text: qsTr("Fill policy") + ": " + (!form.loadedOrder ? "-" : form.loadedOrderMinFillPolicy === "aon" ? "AON"
                         : form.loadedOrderMinFillPolicy === "min" ? qsTr("Min") + " " + form.loadedOrderMinFillValue + " " + form.loadedOrderReceiveToken
                         : form.loadedOrderMinFillPolicy === "min_percent" ? qsTr("Min") + " " + (form.loadedOrder.minFillPct || 0) + "%"
                         : form.loadedOrderMinFillPolicy === "min_from_origin" ? qsTr("Min") + " " + (form.loadedOrder.minFillPct || 0) + "% " + qsTr("from origin")
                         : qsTr("Any")) }
        }

        TokenField {
            id: payFieldBox
            objectName: "dexPayField"
            label: qsTr("Sell") + "   " + qsTr("Balance: ") + (form.orderType === 2 && !form.loadedOrder ? "-" : form.payBalance)
            token: form.orderType === 2 ? (form.loadedOrder ? form.loadedOrderPayToken : "---") : form.payToken
            estimate: form.isPayEstimateWarning
            maxButton: form.orderType !== 2 || form.loadedOrderMinFillPolicy !== "aon"
            minButton: form.minAvailable
            onEdited: function (text) { form.payAmount = text; form.maxActive = false; form.recomputeFromPay(); receiveField.text = form.receiveAmount }
            onTokenClicked: if (form.orderType !== 2) form.page.openTokenSelector(true)
        }

        Button {
            objectName: "dexSwapButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\u21c5"
            enabled: form.orderType !== 2
            onClicked: form.swapTokens()
        }

        TokenField {
            id: receiveFieldBox
            objectName: "dexReceiveField"
            label: qsTr("Buy") + "   " + qsTr("Balance: ") + (form.orderType === 2 && !form.loadedOrder ? "-" : form.receiveBalance)
            token: form.orderType === 2 ? (form.loadedOrder ? form.loadedOrderReceiveToken : "---") : form.receiveToken
            estimate: form.isReceiveEstimateWarning
            onEdited: function (text) { form.receiveAmount = text; form.maxActive = false; form.recomputeFromReceive(); payField.text = form.payAmount }
            onTokenClicked: if (form.orderType !== 2) form.page.openTokenSelector(false)
        }

        Text {
            objectName: "dexRateLine"
            color: "#9aa3c0"
            font.pixelSize: 12 * form.u
            text: qsTr("Rate") + ": " + (form.orderType === 2 ? form.loadedRateText
                  : form.marketRate === "" ? "--"
                  : "1 " + form.receiveToken + " = " + String(form.isSwapped ? Logic.mathRate(calc, form.marketRate, true) : form.marketRate).substring(0, 25) + " " + form.payToken)
        }

        Column {
            visible: form.orderType === 1
            width: parent.width
            spacing: 4 * form.u
            Text { text: qsTr("Price per %1").arg(form.receiveToken); color: "#9aa3c0"; font.pixelSize: 11 * form.u }
            Row {
                spacing: 4 * form.u
                Button {
                    objectName: "dexPriceMinus"
                    text: "\u2212"
                    onClicked: { form.priceValue = Logic.stepPrice(calc, form.priceValue !== "" ? form.priceValue : form.originalRate, false, form.originalRate); priceField.text = form.priceValue; form.recomputeFromPay(); receiveField.text = form.receiveAmount }
                }
                ZyrAmountField {
                    id: priceField
                    objectName: "dexPriceField"
                    width: 150 * form.u
                    placeholderText: form.originalRate
                    fontScale: form.u
                    onTextEdited: { form.priceValue = value; form.recomputeFromPay(); receiveField.text = form.receiveAmount }
                }
                Button {
                    objectName: "dexPricePlus"
                    text: "+"
                    onClicked: { form.priceValue = Logic.stepPrice(calc, form.priceValue !== "" ? form.priceValue : form.originalRate, true, form.originalRate); priceField.text = form.priceValue; form.recomputeFromPay(); receiveField.text = form.receiveAmount }
                }
                Button {
                    objectName: "dexSetToMarket"
                    text: qsTr("Set to market")
                    onClicked: { form.priceValue = ""; priceField.text = ""; form.recomputeFromPay(); receiveField.text = form.receiveAmount }
                }
            }
        }

        ExpandableFeeWidget {
            id: feeWidget
            width: parent.width
            placeholder: form.orderType === 2 && !form.loadedOrder
            // A MAX amount is recomputed once the new fee is in place.
            onValueChanged: {
                form.selectedFee = value
                if (form.maxActive)
                    form.applyMax()
            }
        }

        Column {
            objectName: "dexAdvanced"
            width: parent.width
            spacing: 4 * form.u
            Text { text: qsTr("Advanced"); color: "#9aa3c0" }
            Row {
                visible: form.orderType === 1
                spacing: 6 * form.u
                ComboBox {
                    objectName: "dexFillPolicy"
                    width: 180 * form.u
                    textRole: "text"
                    valueRole: "value"
                    model: [{ text: qsTr("Any"), value: "any" }, { text: qsTr("AON (All or Nothing)"), value: "aon" },
                            { text: qsTr("Min Amount"), value: "min" }, { text: qsTr("Min Percent"), value: "min_percent" },
                            { text: qsTr("Min % from Origin"), value: "min_from_origin" }]
                    onActivated: { form.fillPolicy = currentValue; form.minFillValue = ""; minValueField.text = "" }
                }
                TextField {
                    Accessible.name: placeholderText
                    id: minValueField
                    visible: form.fillPolicy !== "any" && form.fillPolicy !== "aon"
                    width: 100 * form.u
                    placeholderText: form.fillPolicy === "min" ? qsTr("Min Value") : qsTr("Min %")
                    onTextEdited: form.minFillValue = text
                }
            }
            Row {
                visible: form.orderType !== 1
                spacing: 6 * form.u
                CheckBox {
                    objectName: "dexLeftover"
                    text: qsTr("Leftover")
                    checked: form.leftoverEnabled
                    onToggled: {
                        form.leftoverEnabled = checked
                        if (checked && leftoverAuto.checked) form.leftoverRate = form.originalRate
                        if (!checked && form.orderType === 2 && form.loadedOrderMinFillPolicy === "aon" && form.loadedOrder)
                            form.loadOrder(form.loadedOrder)
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Creates an order for the remaining amount if there are no suitable orders in the book during execution")
                }
                CheckBox { id: leftoverAuto; visible: form.leftoverEnabled; text: qsTr("Auto"); checked: true }
                TextField { visible: form.leftoverEnabled; enabled: !leftoverAuto.checked; width: 90 * form.u
                            Accessible.name: placeholderText
                            text: form.leftoverRate; placeholderText: qsTr("Rate"); onTextEdited: form.leftoverRate = text }
            }
            // Orders live until they are cancelled: the one expiration there is.
            Row {
                visible: form.orderType === 1 || form.leftoverEnabled
                spacing: 6 * form.u
                Text { text: qsTr("Expiration"); color: "#9aa3c0"; font.pixelSize: 12 * form.u
                       anchors.verticalCenter: parent.verticalCenter }
                ComboBox {
                    objectName: "dexExpiration"
                    width: 180 * form.u
                    model: [qsTr("GTC (Good Till Cancel)")]
                }
            }
            Row {
                visible: form.orderType === 0
                spacing: 6 * form.u
                CheckBox {
                    objectName: "dexRateCap"
                    text: qsTr("Rate cap")
                    checked: form.rateCapEnabled
                    onToggled: { form.rateCapEnabled = checked; if (checked && form.rateCapValue === "") form.rateCapValue = form.originalRate }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Limits order selection by rate, excluding any orders that exceed the specified value.")
                }
                ZyrAmountField { id: rateCapField; objectName: "dexRateCapField"; visible: form.rateCapEnabled
                                 width: 90 * form.u; fontScale: form.u; placeholderText: qsTr("Max rate")
                                 onTextEdited: form.rateCapValue = value
                                 Component.onCompleted: text = form.rateCapValue }
            }
        }

        Column {
            objectName: "dexTotalBox"
            width: parent.width
            spacing: 2 * form.u
            Text {
                objectName: "dexTotal"
                width: parent.width
                color: "#ffffff"
                font.pixelSize: 13 * form.u
                text: qsTr("Total") + " " + (!form.totalShown ? "-"
                      : form.total.partA + " " + form.effectivePayToken
                        + (form.total.partB !== "" ? " + " + form.total.partB + " " + form.total.tokenB : ""))
                MouseArea {
                    objectName: "dexTotalToggle"
                    anchors.fill: parent
                    enabled: form.totalShown
                    onClicked: form.totalExpanded = !form.totalExpanded
                }
            }
            Repeater {
                model: form.totalShown && form.totalExpanded ? [
                    { name: "dexTotalTokens", label: qsTr("Tokens amount"),
                      value: Logic.normalizeNumber(Logic.normalizeValue(form.payAmount)) + " " + form.effectivePayToken },
                    { name: "dexTotalNetworkFee", label: qsTr("Network Fee"), value: form.networkFee + " " + form.feeTicker },
                    { name: "dexTotalServiceFee", label: qsTr("Service Fee"),
                      value: form.service.amount === "" ? "" : "\u2264 " + form.service.amount + " " + form.service.token },
                    { name: "dexTotalValidatorFee", label: qsTr("Validator Fee"), value: form.validatorFee + " " + form.feeTicker }
                ].filter(function (r) { return r.value !== "" }) : []
                delegate: Row {
                    required property var modelData
                    objectName: modelData.name
                    property string value: modelData.value
                    width: parent ? parent.width : 0
                    Text { width: parent.width / 2; text: modelData.label; color: "#9aa3c0"; font.pixelSize: 12 * form.u }
                    Text { width: parent.width / 2; horizontalAlignment: Text.AlignRight; text: modelData.value
                           textFormat: Text.PlainText; color: "#ffffff"; font.pixelSize: 12 * form.u }
                }
            }
        }

        ZyrRefusalText {
            objectName: "dexFillPolicyError"
            visible: form.fillPolicyError !== ""
            text: form.fillPolicyError
            color: "#ff5f5f"
            width: parent.width
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "dexFormNotice"
            visible: form.notice !== ""
            text: form.notice
            color: "#ffcb5f"
            width: parent.width
            wrapMode: Text.WordWrap
        }

        Button {
            objectName: "dexSubmit"
            width: parent.width
            text: form.orderType === 1 ? qsTr("Create order")
                  : qsTr("Buy %1").arg(form.orderType === 2 ? form.loadedOrderReceiveToken : form.receiveToken)
            enabled: !form.isLoading && form.positive(form.payAmount) && form.positive(form.receiveAmount)
                     && (form.orderType !== 2 || (form.loadedOrder !== null && !form.hasValidationError))
            onClicked: form.submit()
            BusyIndicator { anchors.right: parent.right; running: form.isLoading; visible: running; height: parent.height }
        }
    }
    readonly property var receiveField: receiveFieldBox.input
    readonly property var payField: payFieldBox.input
}
