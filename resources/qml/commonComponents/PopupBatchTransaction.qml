// The transfer popup (and, full width, the compact layout's transfer screen): one or several
// recipients of one token of the current wallet on one network. Each recipient's address can
// come from the address book; the amounts are checked against what the wallet can send
// (approveTx) before sendTx runs the transfer, which the user then approves. After a transfer
// the node took each new recipient is kept in the address book as the wallet's own
// ("Recipient N (kept by the wallet)"), under its address's network.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrAmount.js" as ZyrAmount
import "qrc:/commonComponents/FailureWords.js" as FailureWords
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

ZyrWalletPopup {
    id: popup
    objectName: "batchTransactionPopup"
    property string network: ""
    property string ticker: ""
    property string error: ""
    // The field `error` is about ("address_0", "amount_1"; "" for the whole form): its
    // description to a screen reader, where the keyboard goes.
    property string errorAt: ""
    onErrorChanged: if (error === "") errorAt = ""
    property var sentRecipients: []
    signal notice(string text, bool success)

    function networks() {
        var out = []
        for (var i = 0; i < walletModelInfo.count; ++i)
            out.push(walletModelInfo.get(i).networkName)
        return out
    }
    function tokens(net) {
        var model = walletModelInfo.getModel(net)
        var out = []
        for (var i = 0; model && i < model.count; ++i)
            out.push(model.get(i).tiker)
        return out
    }
    // The wallet's networks and the chosen network's tokens follow the wallet's model: a new
    // wallet's rows and balances arrive after the popup may already be open. Each token model
    // is looked up again whenever the network rows change, and its changes count up a revision
    // that the lists and the balance read.
    readonly property var tokenModel: { walletModelInfo.count; return walletModelInfo.getModel(network) }
    property int tokenRevision: 0
    readonly property var networkList: { walletModelInfo.count; tokenRevision; return networks() }
    readonly property var tokenList: { tokenRevision; return tokenModel ? tokens(network) : [] }
    Connections {
        target: popup.tokenModel
        function onSizeChanged() { popup.tokenRevision++ }
        function onDataChanged() { popup.tokenRevision++ }
        function onModelReset() { popup.tokenRevision++ }
        function onLayoutChanged() { popup.tokenRevision++ }
        function onRowsMoved() { popup.tokenRevision++ }
    }
    // A network or token that is not (yet) the wallet's gives way to the first one there is,
    // once there is one; a chosen one that is listed stays.
    onNetworkListChanged: {
        if (networkList.length && networkList.indexOf(network) < 0)
            network = networkList.indexOf(walletModule.currentNetworkName) >= 0 ? walletModule.currentNetworkName : networkList[0]
    }
    onTokenListChanged: {
        if (tokenList.length && tokenList.indexOf(ticker) < 0)
            ticker = tokenList[0]
    }
    function show(net, token) {
        var nets = networks()
        network = net ? net : (walletModule.currentNetworkName !== "" ? walletModule.currentNetworkName : (nets.length ? nets[0] : ""))
        var list = tokens(network)
        ticker = token ? token : (list.length ? list[0] : "")
        tokenRevision++
        feeRevision++
        recipients.clear()
        recipients.append({ address: "", amount: "" })
        error = ""
        open()
    }
    // The fees as the wallet last heard them: read again whenever new fees arrive and at each
    // opening (the popup is made before the first fees come in).
    property int feeRevision: 0
    readonly property var fees: { feeRevision; return walletModule.getFee(network) }
    Connections {
        target: walletModule
        function onSigFeeUpdated() { popup.feeRevision++ }
    }
    function fee() { return fees }

    // What is short, with the amounts the wallet named: the token, what the transfer (and its
    // fee, when paid in the same token) or the fee needs, and the balance it has.
    function shortfallText(check) {
        if (check.needed === undefined)
            return check.error === 2 ? qsTr("The amounts add up to more than any balance can hold.")
                                     : qsTr("Not enough funds to pay the fee")
        if (check.error === 3)
            return qsTr("Not enough %1 to pay the fee: the fee is %2 %1, the balance is %3 %1.")
                .arg(check.ticker).arg(check.needed).arg(check.available)
        if (check.withFee)
            return qsTr("Not enough %1: the transfer and its fee need %2 %1, the balance is %3 %1.")
                .arg(check.ticker).arg(check.needed).arg(check.available)
        return qsTr("Not enough %1: the transfer needs %2 %1, the balance is %3 %1.")
            .arg(check.ticker).arg(check.needed).arg(check.available)
    }

    // The keyboard goes, ringed, to the field the check found wrong (it stayed on Send).
    function fixField(row, which) {
        var item = recipientRows.itemAt(row)
        var field = item ? item[which] : null
        if (!popup.opened || !field || !field.visible)
            return
        errorAt = which + "_" + row
        field.focus = false
        ZyrFocus.enter(field) || field.forceActiveFocus(Qt.TabFocusReason)
    }
    // Checks every recipient; the recipients as {address, amount}, or null with `error` set.
    function collect() {
        var addresses = [], list = []
        for (var i = 0; i < recipients.count; ++i) {
            var r = recipients.get(i)
            var address = String(r.address).trim()
            if (!addressBook.isAddressValid(address)) {
                error = qsTr("Invalid recipient address")
                Qt.callLater(popup.fixField, i, "address")
                return null
            }
            // An address of another network would send the tokens nowhere: said at once.
            var otherNetwork = addressBook.otherNetworkOf(address, network)
            if (otherNetwork !== "") {
                error = qsTr("This address is of %1, not %2").arg(otherNetwork).arg(network)
                Qt.callLater(popup.fixField, i, "address")
                return null
            }
            // The amount as read (the canonical "1.5"), never the text typed: the wallet reads
            // it as a plain number.
            var reading = ZyrAmount.read(r.amount, recipientRows.itemAt(i).amount.locale.decimalPoint,
                                         recipientRows.itemAt(i).amount.locale.groupSeparator)
            if (reading.error !== "") {
                error = reading.error
                Qt.callLater(popup.fixField, i, "amount")
                return null
            }
            if (!(Number(reading.value) > 0)) {
                error = qsTr("Enter an amount greater than zero")
                Qt.callLater(popup.fixField, i, "amount")
                return null
            }
            addresses.push(address)
            list.push({ address: address, amount: reading.value })
        }
        // The wallet reads and sums the amounts exactly (a float sum would round and wrap).
        var check = walletModule.approveTx({ network: network, send_ticker: ticker, wallet_name: walletModule.currentWalletName,
                                             recipients: list })
        if (check.error === 5) { error = check.message; return null }
        if (check.error === 2 || check.error === 3) { error = shortfallText(check); return null }
        if (check.error === 1) { error = qsTr("Fee not found"); return null }
        if (check.error === 4) { error = qsTr("No funds of this token"); return null }
        return { recipients: list, list: addresses }
    }

    title: qsTr("Send")
    acceptText: qsTr("Send")
    // A network where the wallet holds no token has nothing to send ("transferNoTokens").
    acceptEnabled: network !== "" && ticker !== "" && tokenList.length > 0 && !walletModule.isCachedData

    ListModel { id: recipients }

    RowLayout {
        Layout.fillWidth: true
        ComboBox {
            objectName: "transferNetworkCombo"
            Accessible.name: qsTr("Network")
            Accessible.description: currentText
            Layout.fillWidth: true
            model: popup.networkList
            currentIndex: Math.max(0, model.indexOf(popup.network))
            onActivated: { popup.network = currentText; var t = popup.tokens(popup.network); popup.ticker = t.length ? t[0] : "" }
        }
        ComboBox {
            objectName: "transferTokenCombo"
            Accessible.name: qsTr("Token")
            Accessible.description: currentText
            Layout.fillWidth: true
            model: popup.tokenList
            currentIndex: Math.max(0, model.indexOf(popup.ticker))
            onActivated: popup.ticker = currentText
        }
    }
    // The texts fill the card's width and wrap: a text sized to its own length would set the
    // width of the whole column and push the controls past the card's edge.
    Text {
        objectName: "transferBalance"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: "#9aa3c0"
        visible: popup.tokenList.length > 0
        textFormat: Text.PlainText  // the ticker is the node's text
        text: { popup.tokenRevision; return qsTr("Balance: %1 %2").arg(walletModule.getTokenBalance(popup.network, popup.ticker)).arg(popup.ticker) }
    }
    // A network where the wallet holds no token has nothing to send: said, and Send waits.
    Text {
        objectName: "transferNoTokens"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        visible: popup.network !== "" && popup.tokenList.length === 0
        color: "#ffcb5f"
        textFormat: Text.PlainText  // the network's name is the node's text
        text: qsTr("The wallet holds no tokens on %1: choose another network, or receive tokens on this one first.").arg(popup.network)
    }
    // The recipient rows are made again on every opening, while the popup is still closed:
    // they sit in a Column, which lets go of a removed row at once, not in the popup's layout,
    // which would keep measuring it until it is next polished.
    Column {
        Layout.fillWidth: true
        spacing: 10 * pt
        Repeater {
            id: recipientRows
            model: recipients
            delegate: ColumnLayout {
                readonly property Item address: addressField
                readonly property Item amount: amountField
                width: parent ? parent.width : 0
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    TextField {
                        id: addressField
                        objectName: "transferAddress_" + index
                        Layout.fillWidth: true
                        placeholderText: qsTr("Recipient address")
                        Accessible.name: qsTr("Recipient address")
                        readonly property string zyrAccessibleDescription: popup.errorAt === "address_" + index ? popup.error : ""
                        Accessible.description: zyrAccessibleDescription !== "" ? zyrAccessibleDescription : qsTr("Recipient %1").arg(index + 1)
                        text: model.address
                        onTextChanged: {
                            recipients.setProperty(index, "address", text)
                            popup.error = ""  // what the last check said is about another address
                        }
                    }
                    ZyrRecipientDropDown {
                        objectName: "transferAddressBook_" + index
                        Accessible.description: qsTr("Recipient %1").arg(index + 1)
                        network: popup.network
                        bounds: popup.background  // the list stays on the card
                        onPicked: function (address) { addressField.text = address }
                    }
                    ZyrAmountField {
                        id: amountField
                        objectName: "transferAmount_" + index
                        Layout.preferredWidth: 110 * pt
                        Layout.alignment: Qt.AlignTop
                        placeholderText: qsTr("Amount")
                        text: model.amount
                        showError: false  // said under the whole row, which has the room
                        accessibleDescription: popup.errorAt === "amount_" + index ? popup.error : ""
                        onTextChanged: {
                            recipients.setProperty(index, "amount", text)
                            popup.error = ""  // the row says what is wrong with its amount as typed
                        }
                    }
                    ToolButton {
                        objectName: "transferRemove_" + index
                        visible: recipients.count > 1
                        palette.buttonText: "#c8cde0"
                        text: "✕"
                        Accessible.name: qsTr("Remove recipient %1").arg(index + 1)
                        onClicked: recipients.remove(index)
                    }
                }
                ZyrRefusalText {
                    objectName: "transferAmountError_" + index
                    Layout.fillWidth: true
                    text: amountField.error
                }
            }
        }
    }
    Button {
        objectName: "transferAddRecipient"
        text: qsTr("Add recipient")
        // The keyboard goes on to the new row's address, which is what the user fills next.
        onClicked: {
            recipients.append({ address: "", amount: "" })
            var row = recipientRows.itemAt(recipients.count - 1)
            if (row)
                row.address.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    Text {
        objectName: "transferFee"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: "#9aa3c0"
        // Each fee keeps to one line (no break between its words); the line breaks between
        // the two fees, not inside "Комиссия валидатора".
        function whole(part) { return part.replace(/ /g, "\u00a0") }
        text: whole(qsTr("Network fee: ") + popup.fee().network_fee + " " + popup.fee().fee_ticker)
              + "   " + whole(qsTr("Validator fee: ") + popup.fee().validator_fee + " " + popup.fee().fee_ticker)
    }
    Text {
        objectName: "transferError"
        readonly property int zyrAccessibleRole: Accessible.AlertMessage
        Accessible.name: text  // in the tree from the start: its showing is told
        Layout.fillWidth: true
        visible: popup.error !== ""
        color: "#ff5f5f"
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: popup.error
    }

    onAccepted: {
        error = ""
        var c = collect()
        if (!c)
            return
        sentRecipients = c.list
        walletModule.sendTx({ network: network, send_ticker: ticker, wallet_from: walletModule.currentWalletName,
                              recipients: c.recipients, validator_fee: fee().validator_fee })
        close()
    }

    Connections {
        target: walletModule
        function onSigTxCreate(result) {
            if (result.error !== undefined && result.error !== 0) {
                // This transfer's recipients are done with: a later transfer's success must
                // not add them.
                popup.sentRecipients = []
                // In a person's words: what happened and what to do (the node's own words,
                // without their code, stay in the detail).
                popup.notice(FailureWords.failureText(result.message ? String(result.message) : ""), false)
                return
            }
            popup.notice(result.toQueue ? qsTr("Transfer queued") : qsTr("Transfer sent"), true)
            // The wallet keeps the recipients of a transfer the node took; a queued one may
            // still be refused, and a refused recipient never joins the book.
            for (var i = 0; !result.toQueue && i < popup.sentRecipients.length; ++i) {
                var address = String(popup.sentRecipients[i]).trim()
                if (address !== "")
                    addressBook.keepRecipient(address, popup.network)
            }
            popup.sentRecipients = []
        }
    }
}
