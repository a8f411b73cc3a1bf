// The regular panel's swap form: pay token1, receive token2 at a rate (limit) or at the
// market; the rate can be shown in either direction, a rate far from the market is warned
// about, and the order goes out through tryCreateOrderRegular after its checks.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "ExchangeLogic.js" as Logic

ColumnLayout {
    id: form
    objectName: "exchangeSwapForm"
    spacing: 8 * pt

    property string rate: dexModule.currentRate   // pay-per-receive direction
    property bool reversed: false
    property string errorText: ""
    signal tokenListRequested()

    readonly property var fee: walletModule.getFee(dexModule.networkPair)
    readonly property string warning: {
        if (dexModule.token1.charAt(0) === "m")
            return qsTr("Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.")
        if (!Logic.isPositive(form.rate))
            return ""
        var delta = dexModule.getDeltaRatePercent(form.rate)
        var n = Logic.deltaNumber(delta)
        if (n === "")
            return ""
        var higher = delta.charAt(0) === "-"
        // Whole sentences, so each language builds its own.
        return higher ? qsTr("Limit price is %1% higher than the market. You will be selling your %2 exceedingly cheap").arg(n).arg(dexModule.token1)
                      : qsTr("Limit price is %1% lower than the market. You will be selling your %2 exceedingly expensive").arg(n).arg(dexModule.token1)
    }
    readonly property bool canCreate: Logic.isPositive(payField.value) && Logic.isPositive(receiveField.value)
                                      && Logic.isPositive(form.rate) && modulesController.isNodeWorking

    function shownRate() { return reversed ? dexModule.invertValue(rate) : rate }
    function refreshDerived() {
        if (!receiveField.input.activeFocus && Logic.isPositive(payField.value) && Logic.isPositive(rate))
            receiveField.setByCode(dexModule.divCoins(payField.value, rate))
        if (!rateField.input.activeFocus)
            rateField.setByCode(shownRate())
    }
    function setRateFromTyped(text) {
        var typed = Logic.completeRate(text)
        rate = reversed ? dexModule.invertValue(typed) : typed
        refreshDerived()
    }
    function setToMarket() {
        reversed = false
        rate = dexModule.currentRate
        rateField.setByCode(rate)
        refreshDerived()
    }
    function swap() {
        rate = dexModule.invertValue(rate)
        var receive = receiveField.value
        payField.setByCode(receive)
        dexModule.sellValueField = receive
        dexModule.swapTokens()
    }
    function setMax() {
        var balance = walletModule.getTokenBalance(dexModule.networkPair, dexModule.token1, walletModule.currentWalletName)
        var f = walletModule.getFee(dexModule.networkPair)
        var left = dexModule.minusCoins(dexModule.minusCoins(balance, f.validator_fee), f.network_fee)
        payField.setByCode(left)
        dexModule.sellValueField = left
        refreshDerived()
    }
    function insufficient(code, first, second) {
        var a = Logic.breakLines, t
        if (code === 1 || code === 2)
            t = qsTr("There are not enough tokens available. Not enough to pay the network usage fee. \n%1\n%2")
                    .arg(a(qsTr("Fee = %1").arg(second))).arg(a(qsTr("Current value = %1").arg(first)))
        else if (code === 3)
            t = qsTr("There are not enough tokens available. Not enough to pay the fee. \n%1\n%2")
                    .arg(a(qsTr("Fee = %1").arg(second))).arg(a(qsTr("Current value = %1").arg(first)))
        else
            t = qsTr("There are not enough tokens available, taking into account all commissions. \n%1\n%2")
                    .arg(a(qsTr("Necessary = %1").arg(second))).arg(a(qsTr("Available = %1").arg(first)))
        return t
    }
    function create() {
        // A text the fields refuse is said under it and again here, and goes nowhere.
        errorText = payField.error !== "" ? payField.error : receiveField.error !== "" ? receiveField.error : rateField.error
        if (errorText !== "")
            return
        var pay = payField.value
        if (!Logic.isNumberText(pay) || !Logic.isNumberText(rate) || !Logic.isNumberText(receiveField.value)) {
            errorText = qsTr("Error. Enter the amount and the rate as numbers")
            return
        }
        var check = dexModule.isCreateOrder(dexModule.networkPair, pay, dexModule.token1)
        if (check.code !== 0) {
            errorText = insufficient(check.code, check.firstValue, check.secondValue)
            return
        }
        var answer = dexModule.tryCreateOrderRegular(rate, pay, walletModule.getFee(dexModule.networkPair).validator_fee)
        if (answer !== "OK")
            errorText = answer
    }

    Component.onCompleted: { payField.setByCode(dexModule.sellValueField); refreshDerived() }
    Connections {
        target: dexModule
        function onCurrentTokenPairChanged() {
            if (!dexModule.isSwapTokens)
                form.rate = dexModule.currentRate
            else
                dexModule.isSwapTokens = false
            form.reversed = false
            form.refreshDerived()
        }
        function onCurrentRateFirstTime() { form.rate = dexModule.currentRate; form.refreshDerived() }
    }

    TabBar {
        id: tabs
        objectName: "exchangeSwapTabs"
        Layout.fillWidth: true
        currentIndex: dexModule.orderType === "Market" ? 1 : 0
        Repeater {
            model: [[qsTr("Limit"), "Limit"], [qsTr("Market"), "Market"]]
            TabButton {
                objectName: "exchangeSwapTab" + modelData[1]
                text: modelData[0]
                onClicked: {
                    dexModule.orderType = modelData[1]
                    if (typeof ordersModule !== "undefined" && ordersModule)
                        ordersModule.currentTab = index
                    form.rate = dexModule.currentRate
                    form.refreshDerived()
                }
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: payBox.implicitHeight + 16 * pt
        color: currTheme.background
        radius: 8 * pt
        ColumnLayout {
            id: payBox
            anchors.fill: parent
            anchors.margins: 8 * pt
            RowLayout {
                Text { text: qsTr("You pay"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "exchangePayBalance"
                    text: qsTr("Balance:") + " " + walletModule.getTokenBalance(dexModule.networkPair, dexModule.token1, walletModule.currentWalletName)
                    color: currTheme.textSecondary
                    font.pixelSize: 12 * pt
                }
            }
            RowLayout {
                ExchangeNumberField {
                    id: payField
                    objectName: "exchangePayField"
                    Layout.fillWidth: true
                    onTextChanged: if (!settingByCode) { dexModule.sellValueField = value; form.refreshDerived() }
                }
                Button { objectName: "exchangeMaxButton"; text: qsTr("MAX"); flat: true; onClicked: form.setMax() }
                Button {
                    objectName: "exchangePayToken"
                    text: dexModule.token1 + " ▾"
                    onClicked: { dexModule.setTypeListToken("sell"); form.tokenListRequested() }
                }
            }
        }
    }

    Button {
        objectName: "exchangeSwapButton"
        Layout.alignment: Qt.AlignHCenter
        text: "⇅"
        onClicked: form.swap()
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: receiveBox.implicitHeight + 16 * pt
        color: currTheme.background
        radius: 8 * pt
        ColumnLayout {
            id: receiveBox
            anchors.fill: parent
            anchors.margins: 8 * pt
            RowLayout {
                Text { text: qsTr("You receive"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Item { Layout.fillWidth: true }
                Text {
                    text: qsTr("Balance:") + " " + walletModule.getTokenBalance(dexModule.networkPair, dexModule.token2, walletModule.currentWalletName)
                    color: currTheme.textSecondary
                    font.pixelSize: 12 * pt
                }
            }
            RowLayout {
                ExchangeNumberField {
                    id: receiveField
                    objectName: "exchangeReceiveField"
                    Layout.fillWidth: true
                    readOnly: dexModule.isMarketType
                    onEdited: if (Logic.isPositive(value) && Logic.isPositive(payField.value)) {
                        form.rate = dexModule.divCoins(payField.value, value)
                        rateField.setByCode(form.shownRate())
                    }
                }
                Button {
                    objectName: "exchangeReceiveToken"
                    text: dexModule.token2 + " ▾"
                    onClicked: { dexModule.setTypeListToken("buy"); form.tokenListRequested() }
                }
            }
        }
    }

    Rectangle {
        objectName: "exchangeRateBox"
        visible: !dexModule.isMarketType
        Layout.fillWidth: true
        Layout.preferredHeight: rateBox.implicitHeight + 16 * pt
        color: currTheme.background
        radius: 8 * pt
        ColumnLayout {
            id: rateBox
            anchors.fill: parent
            anchors.margins: 8 * pt
            RowLayout {
                Text {
                    objectName: "exchangeRateHeader"
                    text: qsTr("Pay %1 at rate").arg(form.reversed ? dexModule.token2 : dexModule.token1)
                    color: currTheme.textSecondary
                    font.pixelSize: 12 * pt
                }
                Item { Layout.fillWidth: true }
                Button { objectName: "exchangeSetToMarket"; text: qsTr("Set to market"); flat: true; onClicked: form.setToMarket() }
            }
            RowLayout {
                ExchangeNumberField {
                    id: rateField
                    objectName: "exchangeRateField"
                    Layout.fillWidth: true
                    onEdited: form.setRateFromTyped(value)
                }
                Button {
                    objectName: "exchangeRateDirection"
                    text: "⇄"
                    onClicked: { form.reversed = !form.reversed; rateField.setByCode(form.shownRate()) }
                }
            }
        }
    }

    Text {
        objectName: "exchangeSwapSummary"
        text: "1.0 " + dexModule.token1 + " = " + (form.reversed ? form.rate : dexModule.invertValue(form.rate)) + " " + dexModule.token2
        color: currTheme.textSecondary
        font.pixelSize: 12 * pt
    }
    Text {
        objectName: "exchangeSwapWarning"
        Layout.fillWidth: true
        visible: text !== ""
        text: form.warning
        color: "orange"
        wrapMode: Text.WordWrap
        font.pixelSize: 12 * pt
    }
    Text {
        objectName: "exchangeSwapError"
        Layout.fillWidth: true
        visible: text !== ""
        text: form.errorText
        color: currTheme.red
        wrapMode: Text.WordWrap
        font.pixelSize: 12 * pt
    }
    Button {
        objectName: "exchangeSwapCreate"
        Layout.fillWidth: true
        enabled: form.canCreate
        text: qsTr("Create order")
        onClicked: form.create()
    }
    Item { Layout.fillHeight: true }
}
