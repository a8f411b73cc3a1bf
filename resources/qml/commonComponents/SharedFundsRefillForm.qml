// Refills the selected fund from a wallet of the user ("sharedRefill"), with the validator
// fee and a MAX that leaves room for the fees when they are paid in the fund's token.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZyrCoinCalculator 1.0
import "SharedFundsLogic.js" as Logic

ColumnLayout {
    id: form
    property real ui: 1
    property string warning: ""
    property bool busy: false
    property bool maxActive: false
    readonly property Item firstField: amount.input
    signal result(var answer)
    spacing: 8 * ui

    ZyrCoinCalculator { id: calc }
    SharedFundsSelection { id: sel }
    readonly property string network: sel.field("network")
    readonly property string fundToken: sel.field("token")
    readonly property string holdAddress: sel.field("addr") !== "" ? sel.field("addr") : sel.field("txHash")
    // Read again whenever the wallet hears new fees (the form may be open before they come).
    property int feeRevision: 0
    readonly property var fee: { feeRevision; return network !== "" ? walletModule.getFee(network) : ({}) }
    Connections {
        target: walletModule
        function onSigFeeUpdated() { form.feeRevision++ }
    }
    readonly property string balance: {
        var w = wallet.currentText
        if (!w || !network || !fundToken || walletModule.getWalletStatus(w) === "non-Active")
            return "0.0"
        var b = walletModule.getTokenBalance(network, fundToken, w)
        return b ? b : "0.0"
    }
    function maxValue() {
        var b = Logic.normalize(calc, balance)
        if (fee && fee.fee_ticker === fundToken) {
            b = calc.subtract(b, Logic.normalize(calc, feeField.value))
            b = calc.subtract(b, Logic.normalize(calc, fee.network_fee || "0.0"))
        }
        return calc.isGreater(b, "0.0") ? b : "0.0"
    }
    onBalanceChanged: if (maxActive) amount.text = maxValue()

    function submit() {
        // The amounts as read; a text the fields refuse is said again here and goes nowhere.
        if (amount.error !== "" || feeField.error !== "") {
            warning = amount.error !== "" ? amount.error : feeField.error
            return false
        }
        var w = wallet.currentText
        var f = { network: network, txHash: sel.field("txHash"), wallet: w,
                  walletKnown: w !== "" && walletModule.isConteinListWallets(w), walletStatus: walletModule.getWalletStatus(w),
                  address: network !== "" && w !== "" ? walletModule.getAddressWallet(network, w) : "",
                  amount: amount.value }
        warning = Logic.refillCheck(calc, f)
        if (warning !== "")
            return false
        var value = Logic.normalize(calc, amount.value)
        var validatorFee = Logic.normalize(calc, feeField.value)
        var answer = walletModule.approveTx({ network: network, amount: value, send_ticker: fundToken,
                                              wallet_name: w, validator_fee: validatorFee })
        warning = Logic.refillApproveText(answer, balance, calc.add(value, validatorFee))
        if (warning !== "")
            return false
        busy = true
        sharedFundsController.sharedRefill({ network: network, wallet_address: f.address, wallet_name: w,
                                             transaction_hash: f.txHash, hold_address: holdAddress,
                                             value: value, fee: validatorFee, token: fundToken })
        return true
    }
    Connections {
        target: sharedFundsController
        function onSigSharedRefill(answer) { form.busy = false; form.result(answer) }
    }

    Text { objectName: "sharedFundsRefillNetwork"; text: form.network; color: "#79ffda"; font.pixelSize: 14 * form.ui }
    Text { text: qsTr("From"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    ComboBox {
        id: wallet
        objectName: "sharedFundsRefillWallet"
        Layout.fillWidth: true
        model: typeof walletModelList !== "undefined" ? walletModelList : []
        textRole: "walletName"
        Component.onCompleted: currentIndex = walletModule.currentWalletIndex
    }
    Text { text: qsTr("To"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    RowLayout {
        Layout.fillWidth: true
        Text { Layout.fillWidth: true; elide: Text.ElideMiddle; text: form.holdAddress; color: "#ffffff"; font.pixelSize: 12 * form.ui }
        ZyrCopyButton { textToCopy: form.holdAddress; notificationText: qsTr("Address copied") }
    }
    Text { text: qsTr("Amount"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    RowLayout {
        Layout.fillWidth: true
        ZyrAmountField {
            id: amount
            objectName: "sharedFundsRefillAmount"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            placeholderText: "0.0"
            fontScale: form.ui
            onTextEdited: form.maxActive = false
        }
        Button {
            objectName: "sharedFundsRefillMax"
            text: qsTr("MAX")
            onClicked: { form.maxActive = true; amount.text = form.maxValue() }
        }
    }
    Text {
        objectName: "sharedFundsRefillBalance"
        text: qsTr("Balance: ") + form.balance + " " + form.fundToken
        color: "#9aa3c0"
        font.pixelSize: 12 * form.ui
    }
    Text { text: qsTr("Validator fee"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    ZyrAmountField {
        id: feeField
        objectName: "sharedFundsRefillFee"
        Layout.fillWidth: true
        text: form.fee && form.fee.validator_fee ? form.fee.validator_fee : "0.0"
        fontScale: form.ui
        onTextChanged: if (form.maxActive) amount.text = form.maxValue()
    }
    Text {
        objectName: "sharedFundsRefillFeeWarning"
        readonly property string value: Logic.normalize(calc, feeField.value)
        readonly property string upper: form.fee && form.fee.max_validator_fee ? form.fee.max_validator_fee : ""
        readonly property string lower: form.fee && form.fee.min_validator_fee ? form.fee.min_validator_fee : ""
        visible: text !== ""
        text: upper !== "" && calc.isGreater(value, Logic.normalize(calc, upper)) ? qsTr("Fee cannot be set above maximum: %1").arg(upper)
            : lower !== "" && calc.isLess(value, Logic.normalize(calc, lower)) ? qsTr("Fee cannot be set below minimum: %1").arg(lower) : ""
        color: "#ffcb5f"
        font.pixelSize: 12 * form.ui
    }
    ZyrRefusalText {
        objectName: "sharedFundsRefillWarning"
        Layout.fillWidth: true
        visible: form.warning !== ""
        text: form.warning
        color: "#ff5f5f"
        wrapMode: Text.Wrap
        font.pixelSize: 12 * form.ui
    }
    Button {
        objectName: "sharedFundsRefillSubmit"
        Layout.fillWidth: true
        enabled: !form.busy
        text: qsTr("Refill") + " " + (amount.value !== "" ? amount.value : "0") + " " + form.fundToken
        onClicked: form.submit()
    }
}
