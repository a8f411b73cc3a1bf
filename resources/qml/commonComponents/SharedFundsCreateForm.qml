// The form that creates a shared fund ("sharedHold"): tag, network, wallet, amount and
// token, the verificator list and the signature threshold, checked in a fixed order; the
// first failure shows under the form and nothing is sent.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZyrCoinCalculator 1.0
import "SharedFundsLogic.js" as Logic

Flickable {
    id: form
    property real ui: 1
    property bool compact: false
    property var verificatorList: []
    property string warning: ""
    property bool busy: false
    readonly property Item firstField: tag
    ZyrFocusInView { flickable: form; margin: 12 * form.ui }
    signal result(var answer)
    signal notice(string text, bool ok)
    contentHeight: column.implicitHeight
    clip: true

    ZyrCoinCalculator { id: calc }

    function walletStatus(name) {
        if (!name || !walletModule.isConteinListWallets(name))
            return undefined
        return walletModule.getWalletStatus(name)
    }
    function ownAddress() { return network.currentText ? walletModule.getAddressWallet(network.currentText, wallet.currentText) : "" }
    function addAddress(address) {
        var r = Logic.addVerificator(verificatorList, address, address ? walletModule.getPkeyHashFromAddress(String(address).trim()) : "")
        if (r.error !== "")
            notice(r.error, false)
        verificatorList = r.list
    }
    function submit() {
        // The amount as read; a text the field refuses is said again here and goes nowhere.
        if (amount.error !== "") {
            warning = amount.error
            return false
        }
        var fields = { tag: tag.text, network: network.currentText, wallet: wallet.currentText,
                       walletStatus: walletStatus(wallet.currentText), address: ownAddress(),
                       amount: amount.value, token: token.currentText, verificators: verificatorList,
                       threshold: threshold.text }
        warning = Logic.createCheck(calc, fields)
        if (warning !== "")
            return false
        var fee = walletModule.getFee(fields.network)
        var validatorFee = fee && fee.validator_fee ? fee.validator_fee : "0.0"
        var value = Logic.normalize(calc, amount.value)
        var answer = walletModule.approveTx({ network: fields.network, amount: value, send_ticker: fields.token,
                                              wallet_name: fields.wallet, validator_fee: validatorFee })
        warning = Logic.createApproveText(answer, walletModule.getTokenBalance(fields.network, fields.token, fields.wallet),
                                          calc.add(Logic.normalize(calc, validatorFee), Logic.normalize(calc, fee && fee.network_fee ? fee.network_fee : "0.0")))
        if (warning !== "")
            return false
        busy = true
        sharedFundsController.sharedHold({ network: fields.network, wallet_address: fields.address, wallet_name: fields.wallet,
                                           token: fields.token, amount: value, fee: validatorFee,
                                           signs_minimum: threshold.text.trim(),
                                           verificator_addresses: verificatorList.join(","), tag: fields.tag })
        return true
    }
    Connections {
        target: sharedFundsController
        function onSigSharedHold(answer) { form.busy = false; form.result(answer) }
    }

    ColumnLayout {
        id: column
        // In the compact sheet the fields keep a margin from the card's edges.
        x: form.compact ? 16 * form.ui : 0
        width: form.width - 2 * x
        spacing: 8 * form.ui

        Text { text: form.compact ? qsTr("Tag") : qsTr("Tag"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
        TextField {
            Accessible.name: placeholderText
            id: tag
            objectName: "sharedFundsCreateTag"
            Layout.fillWidth: true
            placeholderText: qsTr("Input the shared fund tag")
            validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-z_-]{0,256}/ }
        }
        Text { text: qsTr("Network"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
        ComboBox {
            id: network
            objectName: "sharedFundsCreateNetwork"
            Layout.fillWidth: true
            model: typeof walletModelInfo !== "undefined" ? walletModelInfo : []
            textRole: "networkName"
            onCurrentTextChanged: if (currentText) walletModule.setWalletTokenModel(currentText)
        }
        Text { text: qsTr("Wallet"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
        ComboBox {
            id: wallet
            objectName: "sharedFundsCreateWallet"
            Layout.fillWidth: true
            model: typeof walletModelList !== "undefined" ? walletModelList : []
            textRole: "walletName"
            enabled: form.verificatorList.indexOf(form.ownAddress()) < 0
            Component.onCompleted: currentIndex = walletModule.currentWalletIndex
            onActivated: {
                form.verificatorList = []
                amount.text = ""
                form.warning = ""
                if (walletModule.setCurrentWallet)
                    walletModule.setCurrentWallet(currentText)
            }
        }
        Text { text: qsTr("Add funds"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
        RowLayout {
            Layout.fillWidth: true
            ZyrAmountField {
                id: amount
                objectName: "sharedFundsCreateAmount"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                placeholderText: "0.0"
                fontScale: form.ui
            }
            ComboBox {
                id: token
                objectName: "sharedFundsCreateToken"
                model: typeof walletTokensModel !== "undefined" ? walletTokensModel : []
                textRole: "tokenName"
            }
        }
        Text {
            visible: form.walletStatus(wallet.currentText) !== "non-Active" && token.currentText !== ""
            text: qsTr("Balance: ") + walletModule.getTokenBalance(network.currentText, token.currentText, wallet.currentText)
            color: "#9aa3c0"
            font.pixelSize: 12 * form.ui
        }
        Text { text: qsTr("Verificators"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
        // The verificators' rows stand in a column, not in the form's layout: they are made
        // anew as one is added or removed, and a layout whose width follows the form's,
        // resized after a row went and before its next polish, still placed the row already
        // destroyed (Qt 6.4), and the window crashed. A column places its rows afresh each time.
        Column {
            id: verificatorRows
            objectName: "sharedFundsVerificatorRows"
            visible: form.verificatorList.length > 0
            Layout.fillWidth: true
            spacing: column.spacing
            Repeater {
                model: form.verificatorList
                delegate: RowLayout {
                    width: verificatorRows.width
                    Text {
                        objectName: "sharedFundsVerificator_" + index
                        Layout.fillWidth: true
                        elide: Text.ElideMiddle
                        text: (index + 1) + ". " + modelData
                        color: "#ffffff"
                        font.pixelSize: 12 * form.ui
                    }
                    ZyrCopyButton { textToCopy: modelData; notificationText: qsTr("Address copied")
                                    Accessible.name: qsTr("Copy the address of verificator %1").arg(index + 1) }
                    ToolButton {
                        text: "✕"
                        Accessible.name: qsTr("Remove verificator %1").arg(index + 1)
                        onClicked: {
                            var l = form.verificatorList.slice()
                            l.splice(index, 1)
                            form.verificatorList = l
                        }
                    }
                }
            }
        }
        Button {
            objectName: "sharedFundsAddMe"
            text: qsTr("Add me as verificator")
            enabled: form.ownAddress() !== "" && form.verificatorList.indexOf(form.ownAddress()) < 0
            onClicked: form.addAddress(form.ownAddress())
        }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                Accessible.name: placeholderText
                id: another
                objectName: "sharedFundsAnotherAddress"
                Layout.fillWidth: true
                placeholderText: qsTr("Add wallet address")
            }
            Button {
                objectName: "sharedFundsAddAnother"
                text: qsTr("Add another address")
                onClicked: { form.addAddress(another.text); another.text = "" }
            }
        }
        Text { text: qsTr("Signature threshold"); color: "#9aa3c0"; font.pixelSize: 12 * form.ui }
        TextField {
            Accessible.name: placeholderText
            id: threshold
            objectName: "sharedFundsCreateThreshold"
            Layout.fillWidth: true
            placeholderText: qsTr("Minimum required signatures")
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        }
        ZyrRefusalText {
            objectName: "sharedFundsCreateWarning"
            Layout.fillWidth: true
            visible: form.warning !== ""
            text: form.warning
            color: "#ff5f5f"
            wrapMode: Text.Wrap
            font.pixelSize: 12 * form.ui
        }
        Button {
            objectName: "sharedFundsCreateSubmit"
            Layout.fillWidth: true
            text: qsTr("Create shared fund")
            enabled: !form.busy
            onClicked: form.submit()
        }
    }
}
