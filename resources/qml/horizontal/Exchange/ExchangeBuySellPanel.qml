// Buying from or selling to one open order of another user: the order's price, the amount
// and total fields, checked as number texts and against the balance before the purchase.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "ExchangeLogic.js" as Logic

ColumnLayout {
    id: panel
    objectName: "exchangeBuySellPanel"
    spacing: 8 * pt
    property var row: ({})
    signal closed()

    readonly property bool buying: row.side !== "Buy"

    function confirm() {
        var value = buying ? fields.total : fields.amount
        var ticker = buying ? dexModule.token2 : dexModule.token1
        if (!Logic.isNumberText(value)) {
            fields.message = qsTr("Error. Enter the amount and the price as numbers")
            return
        }
        var check = dexModule.isCreateOrder(dexModule.networkPair, value, ticker)
        if (check.code !== 0) {
            fields.message = check.message
            return
        }
        dexModule.tryExecuteOrder(row.hash, value, walletModule.getFee(dexModule.networkPair).validator_fee, ticker)
    }

    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "exchangeBuySellTitle"
            text: panel.buying ? qsTr("Buy %1").arg(panel.row.tokenSell) : qsTr("Sell %1").arg(panel.row.tokenBuy)
            color: currTheme.text
            font.pixelSize: 16 * pt
            font.bold: true
        }
        Item { Layout.fillWidth: true }
        Button { text: "✕"; flat: true; onClicked: panel.closed() }
    }
    Text {
        text: qsTr("Balance:") + " " + dexModule.getBalance(panel.row.tokenBuy) + " " + panel.row.tokenBuy
        color: currTheme.textSecondary
        font.pixelSize: 12 * pt
    }
    ExchangeOrderFields {
        id: fields
        Layout.fillWidth: true
        mode: "BUY_SELL"
        isSell: !panel.buying
        percentBase: String(panel.row.amount)
        Component.onCompleted: setPrice(String(panel.row.price))
        onConfirmed: panel.confirm()
    }
    Item { Layout.fillHeight: true }
}
