// Requests a withdrawal from the selected fund ("sharedTake") to one or more recipients of
// the fund's network: "Total amount" divides the sum, "Equal split" gives each the amount,
// "Custom amounts" takes each recipient's own. A recipient that is a shared fund itself asks
// for confirmation first.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZyrCoinCalculator 1.0
import "SharedFundsLogic.js" as Logic

ColumnLayout {
    id: form
    property real ui: 1
    property bool compact: false
    property string warning: ""
    property bool busy: false
    property var recipients: []
    property var customAmounts: []
    readonly property Item firstField: toField
    property bool showAll: false
    property string mode: "total"
    signal result(var answer)
    signal notice(string text, bool ok)
    spacing: 8 * ui

    ZyrCoinCalculator { id: calc }
    SharedFundsSelection { id: sel }
    readonly property string network: sel.field("network")
    readonly property string fundToken: sel.field("token")
    readonly property string fundBalance: sel.field("balance") !== "" ? sel.field("balance") : "0.0"
    readonly property string holdAddress: sel.field("addr") !== "" ? sel.field("addr") : sel.field("txHash")
    readonly property var split: Logic.distribute(calc, recipients.length > 1 ? mode : "total", amount.value,
                                                  recipients.length, customAmounts)

    function addRecipient(address) {
        var a = String(address || "").trim()
        if (!sharedFundsController.isRecipientAddress(a, network)) {
            notice(qsTr("Invalid wallet address"), false)
            return false
        }
        if (recipients.indexOf(a) >= 0)
            return false
        var l = recipients.slice()
        l.push(a)
        recipients = l
        var c = customAmounts.slice()
        c.push("")
        customAmounts = c
        if (typeof addressBook !== "undefined" && addressBook && addressBook.findContactName(a) === "")
            addressBook.keepRecipient(a, network)
        return true
    }
    function setCustom(i, value) {
        var c = customAmounts.slice()
        c[i] = value
        customAmounts = c
        amount.text = split.total
        // Amounts that add up past the largest amount leave no total (and no Send): say why.
        if (split.total === "")
            warning = qsTr("The amount is too large")
    }
    // What the amount fields in use refuse, or "": such a text goes nowhere.
    function amountError() {
        if (mode === "custom" && recipients.length > 1) {
            for (var i = 0; i < recipientRows.count; ++i) {
                var row = recipientRows.itemAt(i)
                if (row && row.amountError !== "")
                    return row.amountError
            }
            return ""
        }
        return amount.error
    }
    function check() {
        warning = amountError()
        if (warning !== "")
            return null
        var w = walletModule.getCurrentWalletName()
        var f = { network: network, txHash: sel.field("txHash"), wallet: w,
                  walletKnown: w !== "" && walletModule.isConteinListWallets(w), walletStatus: walletModule.getWalletStatus(w),
                  address: network !== "" && w !== "" ? walletModule.getAddressWallet(network, w) : "",
                  recipients: recipients, values: split.values, total: split.total,
                  fundBalance: fundBalance, token: fundToken }
        warning = Logic.withdrawalCheck(calc, f, function (a) { return sharedFundsController.isRecipientAddress(a, network) })
        if (warning !== "")
            return null
        var fee = walletModule.getFee(network)
        var validatorFee = Logic.normalize(calc, fee && fee.validator_fee ? fee.validator_fee : "0.0")
        var answer = walletModule.approveTx({ network: network, amount: "0.0", send_ticker: fee ? fee.fee_ticker : "",
                                              wallet_name: w, validator_fee: validatorFee })
        warning = Logic.withdrawalApproveText(answer, walletModule.getTokenBalance(network, fee ? fee.fee_ticker : "", w),
                                              calc.add(validatorFee, Logic.normalize(calc, fee && fee.network_fee ? fee.network_fee : "0.0")))
        if (warning !== "")
            return null
        f.fee = validatorFee
        return f
    }
    function submit() {
        var f = check()
        if (!f)
            return false
        for (var i = 0; i < recipients.length; ++i)
            if (walletModule.getAddressVersion(recipients[i]) >= 2) {
                confirm.pending = f
                confirm.open()
                return false
            }
        send(f)
        return true
    }
    function send(f) {
        var to = [], values = []
        for (var i = 0; i < f.recipients.length; ++i)
            if (f.recipients[i] && f.values[i]) {
                to.push(f.recipients[i])
                values.push(Logic.normalize(calc, f.values[i]))
            }
        if (to.length === 0) {
            warning = qsTr("No valid recipients found")
            return
        }
        busy = true
        sharedFundsController.sharedTake({ network: network, wallet_address: f.address, wallet_name: f.wallet,
                                           transaction_hash: f.txHash, hold_address: holdAddress,
                                           to_addr: to.join(","), value: values.join(","), token: fundToken, fee: f.fee })
    }
    Connections {
        target: sharedFundsController
        function onSigSharedTake(answer) { form.busy = false; form.result(answer) }
    }

    Dialog {
        id: confirm
        objectName: "sharedFundsWithdrawalWarning"
        property var pending: null
        title: qsTr("Warning")
        modal: true
        focus: true
        standardButtons: Dialog.Yes | Dialog.No
        Label {
            width: 320
            wrapMode: Text.Wrap
            text: qsTr("One or more recipient addresses belong to a shared fund. Sending tokens to a shared fund address may result in loss of funds. Do you want to continue?")
        }
        onAccepted: if (pending) form.send(pending)
    }

    Text { objectName: "sharedFundsWithdrawalNetwork"; text: form.network; color: "#79ffda"; font.pixelSize: 14 * form.ui }
    Text { text: qsTr("From"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    RowLayout {
        Layout.fillWidth: true
        Text { Layout.fillWidth: true; elide: Text.ElideMiddle; text: form.holdAddress; color: "#ffffff"; font.pixelSize: 12 * form.ui }
        ZyrCopyButton { textToCopy: form.holdAddress; notificationText: qsTr("Address copied")
                        Accessible.name: qsTr("Copy the shared fund's address") }
    }
    Text { text: qsTr("To"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    RowLayout {
        Layout.fillWidth: true
        TextField {
            id: toField
            objectName: "sharedFundsWithdrawalTo"
            Accessible.name: qsTr("Recipient address")
            Layout.fillWidth: true
            validator: RegularExpressionValidator { regularExpression: /^null$|^[0-9A-Za-z]{0,104}$/ }
            onAccepted: if (form.addRecipient(text)) text = ""
        }
        Button {
            objectName: "sharedFundsWithdrawalAdd"
            text: "+"
            Accessible.name: qsTr("Add recipient")
            onClicked: if (form.addRecipient(toField.text)) toField.text = ""
        }
    }
    RowLayout {
        Button {
            objectName: "sharedFundsAddressBook"
            text: qsTr("Select from address book")
            visible: typeof addressBook !== "undefined"
        }
        Button {
            objectName: "sharedFundsScanQr"
            text: typeof qrScannerModule !== "undefined" && qrScannerModule.cameraAvailable ? qsTr("Scan QR code with camera")
                                                                                           : qsTr("Scan QR from file")
            visible: typeof qrScannerModule !== "undefined"
            onClicked: qrDialog.open()
        }
    }
    // The picked image is read and decoded off the window's thread (a large picture, or no
    // file at all, never holds it); fileDecoded answers, with the refusal in words.
    property string pendingQrFile: ""
    ZyrQrImageDialog {
        id: qrDialog
        objectName: "sharedFundsQrDialog"
        onAccepted: {
            form.pendingQrFile = String(selectedFile)
            qrScannerModule.decodeFileAsync(form.pendingQrFile)
        }
    }
    Connections {
        target: typeof qrScannerModule !== "undefined" ? qrScannerModule : null
        ignoreUnknownSignals: true
        function onFileDecoded(fileUrl, text, refusal) {
            if (fileUrl !== form.pendingQrFile)
                return  // an earlier pick, or another screen's
            form.pendingQrFile = ""
            if (refusal !== "")
                form.notice(refusal, false)
            else if (text !== "" && qrScannerModule.isValidWalletAddress(text))
                form.addRecipient(text)
            else
                form.notice(qsTr("Invalid wallet address"), false)
        }
    }
    Text { text: qsTr("Recipient address list"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui; visible: form.recipients.length > 0 }
    // The recipients' rows stand in a column, not in the form's layout: they are made anew as
    // one is added or removed, and a layout whose width follows the popup's, resized after a
    // row went and before its next polish, still placed the row already destroyed (Qt 6.4).
    Column {
        id: recipientColumn
        objectName: "sharedFundsRecipientRows"
        visible: form.recipients.length > 0
        Layout.fillWidth: true
        spacing: form.spacing
        Repeater {
            id: recipientRows
            model: form.recipients
            delegate: RowLayout {
                width: recipientColumn.width
                visible: form.showAll || index < 3
                readonly property string amountError: rowAmount.error
                Text {
                    objectName: "sharedFundsRecipient_" + index
                    Layout.fillWidth: true
                    elide: Text.ElideMiddle
                    text: modelData
                    color: "#ffffff"
                    font.pixelSize: 12 * form.ui
                }
                ZyrAmountField {
                    id: rowAmount
                    objectName: "sharedFundsRecipientAmount_" + index
                    visible: form.mode === "custom" && form.recipients.length > 1
                    Layout.preferredWidth: 100 * form.ui
                    Layout.alignment: Qt.AlignTop
                    fontScale: form.ui
                    onTextEdited: form.setCustom(index, value)
                }
                ZyrCopyButton { textToCopy: modelData; notificationText: qsTr("Address copied") }
                ToolButton {
                    text: "✕"
                    onClicked: {
                        var l = form.recipients.slice(); l.splice(index, 1); form.recipients = l
                        var c = form.customAmounts.slice(); c.splice(index, 1); form.customAmounts = c
                    }
                }
            }
        }
    }
    Button {
        visible: form.recipients.length > 3
        text: form.showAll ? qsTr("Hide addresses") : qsTr("Show more addresses")
        onClicked: form.showAll = !form.showAll
    }
    RowLayout {
        visible: form.recipients.length > 1
        Repeater {
            model: [
                { key: "total", text: form.compact ? qsTr("Total") : qsTr("Total amount") },
                { key: "equal", text: form.compact ? qsTr("Equal") : qsTr("Equal split") },
                { key: "custom", text: form.compact ? qsTr("Custom") : qsTr("Custom amounts") }
            ]
            delegate: RadioButton {
                objectName: "sharedFundsMode_" + modelData.key
                text: modelData.text
                checked: form.mode === modelData.key
                onClicked: form.mode = modelData.key
            }
        }
    }
    Text { text: qsTr("Amount"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
    RowLayout {
        Layout.fillWidth: true
        ZyrAmountField {
            id: amount
            objectName: "sharedFundsWithdrawalAmount"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            readOnly: form.mode === "custom" && form.recipients.length > 1
            placeholderText: "0.0"
            fontScale: form.ui
        }
        Button {
            objectName: "sharedFundsWithdrawalMax"
            text: qsTr("MAX")
            onClicked: amount.text = form.mode === "equal" && form.recipients.length > 1
                       ? calc.divide(Logic.normalize(calc, form.fundBalance), form.recipients.length + ".0")
                       : form.fundBalance
        }
    }
    Text {
        objectName: "sharedFundsWithdrawalSummary"
        visible: form.recipients.length > 1
        text: (form.mode === "total" ? (form.compact ? qsTr("Each gets: ") : qsTr("Each address will receive: "))
                                     : qsTr("Total amount: "))
              + (form.mode === "total" ? (form.split.values[0] || "0.0") : form.split.total) + " " + form.fundToken
        color: "#9aa3c0"
        font.pixelSize: 12 * form.ui
    }
    Text {
        text: qsTr("Balance: ") + form.fundBalance + " " + form.fundToken
        color: "#9aa3c0"
        font.pixelSize: 12 * form.ui
    }
    ZyrRefusalText {
        objectName: "sharedFundsWithdrawalWarning"
        Layout.fillWidth: true
        visible: form.warning !== ""
        text: form.warning
        color: "#ff5f5f"
        wrapMode: Text.Wrap
        font.pixelSize: 12 * form.ui
    }
    Button {
        objectName: "sharedFundsWithdrawalSubmit"
        Layout.fillWidth: true
        enabled: form.recipients.length > 0 && amount.text !== "" && !form.busy
        text: qsTr("Send") + " " + form.split.total + " " + form.fundToken
        onClicked: form.submit()
    }
}
