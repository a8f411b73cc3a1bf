// The price, amount and total fields of an exchange order with the percent buttons and the
// confirm button. Create mode ("CREATE_ORDER", type "LIMIT" or "MARKET") in the advanced
// form, buy/sell mode ("BUY_SELL") in the orders page's buy/sell panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "ExchangeLogic.js" as Logic

ColumnLayout {
    id: fields
    objectName: "exchangeOrderFields"
    spacing: 6 * pt

    property string mode: "CREATE_ORDER"
    property string type: "LIMIT"
    property bool isSell: false
    property string amountToken: dexModule.token1
    property string priceToken: dexModule.token2
    property string message: ""
    property int selectedPercent: -1
    // Buy/sell mode: the percent buttons take their share of this amount (the order's own).
    property string percentBase: ""
    // The fields' amounts as read ("" while a text is refused, which its field says).
    readonly property string price: priceField.value
    readonly property string amount: amountField.value
    readonly property string total: totalField.value
    readonly property string amountsError: priceField.error !== "" ? priceField.error
                                         : amountField.error !== "" ? amountField.error : totalField.error
    signal confirmed()

    readonly property string priceForCheck: type === "MARKET" ? String(candleChartWorker.currentTokenPrice) : price
    // The amount of the total last typed did not fit the largest amount (an empty product).
    property bool amountTooLarge: false
    readonly property bool canConfirm: modulesController.isNodeWorking && priceForCheck !== "" && priceForCheck !== "0.0"
                                       && total !== "" && total !== "0.0" && !amountTooLarge

    function reset() {
        if (mode !== "BUY_SELL") {
            var p = dexModule.currentRate
            if (type === "MARKET")
                p = String(candleChartWorker.currentTokenPrice)
            priceField.setByCode(p)
        }
        amountField.setByCode("")
        totalField.setByCode("")
        selectedPercent = -1
        amountTooLarge = false
        message = ""
    }
    function setPrice(value) { priceField.setByCode(value) }
    function recalcFromAmount() {
        if (Logic.isZeroish(price) || Logic.isZeroish(amount))
            return
        if (dexModule.isValidValue(amount) && dexModule.isValidValue(price))
            totalField.setByCode(dexModule.divCoins(amount, price))
    }
    function recalcFromTotal() {
        amountTooLarge = false
        if (Logic.isZeroish(price) || Logic.isZeroish(total))
            return
        if (dexModule.isValidValue(total) && dexModule.isValidValue(price)) {
            var amount = dexModule.multCoins(total, price)
            amountTooLarge = amount === ""
            amountField.setByCode(amount)
        }
    }
    function percentClicked(index, percent) {
        if (selectedPercent === index) {
            selectedPercent = -1
            amountField.setByCode("")
            totalField.setByCode("")
            return
        }
        selectedPercent = index
        if (mode === "BUY_SELL" && percentBase !== "") {
            var share = dexModule.multCoins(percentBase, percent)
            if (!isSell) {
                amountField.setByCode(share)
                recalcFromAmount()
            } else {
                totalField.setByCode(share)
                recalcFromTotal()
            }
            return
        }
        var value = String(walletModule.calculatePrecentAmount({
            network: dexModule.networkPair, percent: percent,
            send_ticker: isSell ? amountToken : priceToken,
            wallet_name: walletModule.currentWalletName }))
        if (isSell) {
            amountField.setByCode(value)
            recalcFromAmount()
        } else {
            totalField.setByCode(value)
            recalcFromTotal()
        }
    }

    Connections {
        target: dexModule
        function onCurrentRateFirstTime() {
            if (fields.mode !== "BUY_SELL")
                priceField.setByCode(dexModule.currentRate)
        }
    }

    Text { text: qsTr("Price"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
    RowLayout {
        Layout.fillWidth: true
        ExchangeNumberField {
            id: priceField
            objectName: "exchangePriceField"
            Layout.fillWidth: true
            readOnly: fields.type === "MARKET" || fields.mode === "BUY_SELL"
            onEdited: {
                if (Logic.isZeroish(value))
                    return
                dexModule.setCurrentPrice(value)
                if (!Logic.isZeroish(fields.amount))
                    totalField.setByCode(dexModule.divCoins(fields.amount, value))
            }
        }
        Text { text: fields.priceToken; color: currTheme.text; font.pixelSize: 12 * pt }
        ComboBox {
            objectName: "exchangeExpiresCombo"
            visible: fields.type === "LIMIT" && fields.mode !== "BUY_SELL"
            enabled: false
            Layout.preferredWidth: 100 * pt
            model: [qsTr("Not"), qsTr("1 day"), qsTr("2 days"), qsTr("3 days")]
            ToolTip.text: qsTr("Expires in")
        }
    }

    Text {
        objectName: "exchangeAmountLabel"
        text: (fields.isSell ? qsTr("Amount of %1 for sale") : qsTr("Amount of %1 to receive")).arg(fields.amountToken)
        color: currTheme.textSecondary
        font.pixelSize: 12 * pt
    }
    RowLayout {
        Layout.fillWidth: true
        ExchangeNumberField {
            id: amountField
            objectName: "exchangeAmountField"
            Layout.fillWidth: true
            onEdited: { fields.selectedPercent = -1; fields.amountTooLarge = false; fields.recalcFromAmount() }
        }
        Text { text: fields.amountToken; color: currTheme.text; font.pixelSize: 12 * pt }
        Text {
            objectName: "exchangeUnstakeMark"
            visible: fields.amountToken.charAt(0) === "m"
            text: "!"
            color: "orange"
            font.bold: true
            ToolTip.visible: unstakeHover.containsMouse
            ToolTip.text: qsTr("Warning! To unstake you need to have the exact amount of zorb in the wallet you staked.")
            MouseArea { id: unstakeHover; anchors.fill: parent; hoverEnabled: true }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4 * pt
        Repeater {
            model: [["25%", "0.25"], ["50%", "0.5"], ["75%", "0.75"], ["100%", "1.0"]]
            Button {
                objectName: "exchangePercent" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: 0
                text: modelData[0]
                checkable: true
                checked: fields.selectedPercent === index
                onClicked: fields.percentClicked(index, modelData[1])
            }
        }
    }

    Text {
        text: (fields.isSell ? qsTr("Total %1 to receive") : qsTr("Total %1 for sale")).arg(fields.priceToken)
        color: currTheme.textSecondary
        font.pixelSize: 12 * pt
    }
    RowLayout {
        Layout.fillWidth: true
        ExchangeNumberField {
            id: totalField
            objectName: "exchangeTotalField"
            Layout.fillWidth: true
            onEdited: { fields.selectedPercent = -1; fields.recalcFromTotal() }
            onTextChanged: fields.message = ""
        }
        Text { text: fields.priceToken; color: currTheme.text; font.pixelSize: 12 * pt }
    }

    ZyrRefusalText {
        objectName: "exchangeFieldsMessage"
        Layout.fillWidth: true
        visible: text !== ""
        text: fields.amountTooLarge ? qsTr("The amount is too large") : fields.message
        color: currTheme.red
        wrapMode: Text.WordWrap
        font.pixelSize: 12 * pt
    }

    Button {
        objectName: "exchangeFieldsConfirm"
        Layout.fillWidth: true
        enabled: fields.canConfirm
        text: fields.mode === "BUY_SELL" ? (fields.isSell ? qsTr("Sell") : qsTr("Buy")) : qsTr("Create")
        onClicked: fields.confirmed()
    }
}
