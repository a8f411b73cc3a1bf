// The advanced panel's order form: buy or sell token1 of the current pair as a limit or a
// market order. The amount and price are checked as number texts, then against the balance
// and the fees (isCreateOrder), and only then sent (tryCreateOrder).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "ExchangeLogic.js" as Logic

ColumnLayout {
    id: form
    objectName: "exchangeCreateOrder"
    spacing: 8 * pt

    property QtObject screenState
    property bool isSell: false
    property string orderType: "LIMIT"
    signal closed()

    readonly property string balanceToken: isSell ? dexModule.token1 : dexModule.token2

    function refreshBalance() {
        balanceText.text = dexModule.getBalance(balanceToken)
        if (screenState) {
            screenState.currantBalance = balanceText.text
            screenState.currantToken = balanceToken
        }
    }
    function setSide(sell) {
        isSell = sell
        refreshBalance()
        orderFields.reset()
    }
    function setType(type) {
        orderType = type
        orderFields.type = type
        orderFields.reset()
    }
    function confirm() {
        // A text the fields refuse is said under it and again here, and goes nowhere.
        if (orderFields.amountsError !== "") {
            orderFields.message = orderFields.amountsError
            return
        }
        var amount = isSell ? orderFields.amount : orderFields.total
        var price = orderFields.type === "MARKET" ? String(candleChartWorker.currentTokenPrice) : orderFields.price
        if (!Logic.isNumberText(amount) || !Logic.isNumberText(price)) {
            orderFields.message = qsTr("Error. Enter the amount and the price as numbers")
            return
        }
        var token = isSell ? dexModule.token1 : dexModule.token2
        var check = dexModule.isCreateOrder(dexModule.networkPair, amount, token)
        if (check.code !== 0) {
            orderFields.message = check.message
            return
        }
        dexModule.tryCreateOrder(isSell, price, amount, walletModule.getFee(dexModule.networkPair).validator_fee)
    }

    Component.onCompleted: { refreshBalance(); orderFields.reset() }
    Connections {
        target: dexModule
        function onCurrentTokenPairChanged() { form.setSide(false) }
        function onCurrentBalanceChanged() { form.refreshBalance() }
    }

    RowLayout {
        Layout.fillWidth: true
        Text { text: qsTr("Create order"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
        Item { Layout.fillWidth: true }
        Button { objectName: "exchangeCreateClose"; text: "✕"; flat: true; onClicked: form.closed() }
    }
    RowLayout {
        Text { text: qsTr("Balance:"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
        Text { id: balanceText; objectName: "exchangeCreateBalance"; color: currTheme.text; font.pixelSize: 12 * pt }
        Text { text: form.balanceToken; color: currTheme.text; font.pixelSize: 12 * pt }
        BusyIndicator { visible: !dexModule.walletInfoIsLoad; running: visible; Layout.preferredHeight: 16 * pt; Layout.preferredWidth: 16 * pt }
    }
    RowLayout {
        spacing: 0
        Button {
            objectName: "exchangeSideBuy"
            text: qsTr("Buy")
            checkable: true
            checked: !form.isSell
            palette.button: checked ? "#2f9c4f" : "#353a50"
            onClicked: form.setSide(false)
        }
        Button {
            objectName: "exchangeSideSell"
            text: qsTr("Sell")
            checkable: true
            checked: form.isSell
            palette.button: checked ? "#b84040" : "#353a50"
            onClicked: form.setSide(true)
        }
    }
    Text {
        objectName: "exchangeCreateTitle"
        text: (form.isSell ? qsTr("Sell ") : qsTr("Buy ")) + dexModule.token1
        color: currTheme.text
        font.pixelSize: 14 * pt
    }
    RowLayout {
        Button { objectName: "exchangeTypeLimit"; text: qsTr("Limit"); checkable: true; checked: form.orderType === "LIMIT"; onClicked: form.setType("LIMIT") }
        Button { objectName: "exchangeTypeMarket"; text: qsTr("Market"); checkable: true; checked: form.orderType === "MARKET"; onClicked: form.setType("MARKET") }
        Button { text: qsTr("Stop limit"); enabled: false }
    }
    ExchangeOrderFields {
        id: orderFields
        Layout.fillWidth: true
        mode: "CREATE_ORDER"
        type: form.orderType
        isSell: form.isSell
        onConfirmed: form.confirm()
    }
    Item { Layout.fillHeight: true }
}
