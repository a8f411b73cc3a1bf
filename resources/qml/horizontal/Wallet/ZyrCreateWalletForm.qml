// The creation form of the wallet creation and restore flow (right-hand panel).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/commonComponents/WalletLogic.js" as WalletLogic

Rectangle {
    id: form
    objectName: "createWalletForm"
    property var tab
    property int multiCount: 2
    // The last refusal of Next, drawn under the field it is about (`messageAt`; null: the
    // form, drawn beside Next), where the keyboard goes: a refusal beside Next was scrolled out
    // of sight as the form went up to the name.
    property string message: ""
    property Item messageAt: null
    // While Next checks, the lines under the fields leave their live hints, so a refusal in the
    // same words as a hint is shown anew and told again.
    property bool checking: false
    readonly property bool restore: tab.logicWallet.restoreWalletMode
    readonly property var types: WalletLogic.signatureTypes(restore)
    // Where the keyboard starts when the form opens.
    readonly property Item firstField: nameField
    color: "#2a2e3f"

    function chosen() {
        if (tab.logicWallet.signatureAmount !== "Multi")
            return [types[singleCombo.currentIndex] ? types[singleCombo.currentIndex].sign : ""]
        var out = []
        for (var i = 0; i < multiCount; ++i) {
            var combo = multiRepeater.itemAt(i)
            out.push(combo && combo.currentIndex >= 0 ? types[combo.currentIndex].sign : "")
        }
        return out
    }
    // A refusal of a field goes once the field is changed (the refusal of a password with
    // either of the two).
    function changed(field) {
        var passwords = [passwordField, confirmField]
        if (message !== "" && (messageAt === field || (passwords.indexOf(field) >= 0 && passwords.indexOf(messageAt) >= 0)))
            message = ""
    }
    function next() {
        var isProtected = tab.logicWallet.walletType === "Protected"
        var picked = chosen()
        checking = true
        message = ""  // the same refusal again is told again
        messageAt = null
        var existing = walletModule.isConteinListWallets(nameField.text.trim())
        var refused = WalletLogic.checkCreateForm({
            name: nameField.text, existing: existing,
            protected: isProtected, password: passwordField.text, confirmation: confirmField.text,
            multi: tab.logicWallet.signatureAmount === "Multi", chosen: picked })
        if (refused !== "") {
            // The field the refusal is about has it as its description and the keyboard.
            var nameRefused = nameField.text.trim() === "" || existing || WalletLogic.walletNameError(nameField.text) !== ""
            var passwordRefused = isProtected && (passwordField.text.length < 4 || passwordField.text !== confirmField.text)
            messageAt = nameRefused ? nameField : (passwordRefused ? (passwordField.text.length < 4 ? passwordField : confirmField) : null)
            message = refused
            checking = false
            if (messageAt)
                messageAt.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        checking = false
        tab.walletInfo.name = nameField.text.trim()
        tab.walletInfo.password = isProtected ? passwordField.text : ""
        tab.walletInfo.signature_type = WalletLogic.signatureType(tab.logicWallet.signatureAmount === "Multi", picked)
        tab.recoveryWalletFunc()
    }

    Component.onCompleted: {
        tab.logicWallet.walletRecoveryType = "Words"
        tab.logicWallet.walletStorageLocation = "Wallet"
        tab.logicWallet.walletType = "Standart"
        tab.logicWallet.signatureAmount = "Single"
        tab.logicWallet.is12Words = false
        walletHashManager.walletVersion = 2
    }

    Flickable {
        id: formFlick
        objectName: "createWalletFlick"
        anchors.fill: parent
        anchors.margins: 16 * pt
        contentHeight: column.implicitHeight
        clip: true
        // The form is taller than the panel at 1280 x 720: its end is reached by scrolling.
        ScrollBar.vertical: ScrollBar {
            objectName: "createWalletScrollBar"
            policy: formFlick.contentHeight > formFlick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }
        ZyrFocusInView { flickable: formFlick; margin: 12 * pt }
        ColumnLayout {
            id: column
            width: parent.width - 12 * pt  // room for the scroll bar
            spacing: 8 * pt
            RowLayout {
                Text {
                    objectName: "createWalletHeader"
                    Layout.fillWidth: true
                    text: form.restore ? qsTr("Restore wallet") : qsTr("Create new wallet")
                    color: "#ffffff"; font.pixelSize: 17 * pt; font.bold: true
                }
                ToolButton { objectName: "createWalletClose"; text: "✕"; Accessible.name: qsTr("Close"); onClicked: form.tab.popPage() }
            }
            Text { text: qsTr("Name of wallet"); color: "#9aa3c0" }
            // The field takes no more than a wallet file holds, so a long name typed or pasted
            // is cut at the limit, which the line under it names. Return moves on: to the
            // password of a Protected wallet, else as Next does.
            TextField { id: nameField; objectName: "createWalletName"; Layout.fillWidth: true
                        Accessible.name: qsTr("Name of wallet")
                        placeholderText: qsTr("Input name of wallet")
                        maximumLength: WalletLogic.walletNameMax
                        onTextChanged: form.changed(nameField)
                        onAccepted: {
                            if (form.tab.logicWallet.walletType === "Protected")
                                passwordField.forceActiveFocus()
                            else if (nextButton.enabled)
                                form.next()
                        } }
            Text {
                objectName: "createWalletNameLimit"
                Layout.fillWidth: true
                visible: !nameError.visible
                wrapMode: Text.Wrap
                color: "#9aa3c0"
                font.pixelSize: 12 * pt
                text: nameField.length >= WalletLogic.walletNameMax
                      ? qsTr("The name has reached %1 characters, the most a wallet name holds.").arg(WalletLogic.walletNameMax)
                      : qsTr("At most %1 characters.").arg(WalletLogic.walletNameMax)
            }
            // The name is checked as it is typed, not only at the last step; Next's refusal of
            // the name shows here too.
            ZyrRefusalText {
                id: nameError
                objectName: "createWalletNameError"
                Layout.fillWidth: true
                readonly property string error: WalletLogic.walletNameError(nameField.text)
                text: form.messageAt === nameField && form.message !== "" ? form.message : (form.checking ? "" : error)
                field: nameField
            }

            Text { text: qsTr("Amount of signatures"); color: "#9aa3c0" }
            Flow {  // the choices wrap in a narrow panel or a longer language
                Layout.fillWidth: true
                spacing: 4 * pt
                RadioButton { objectName: "createWalletSingle"; text: qsTr("Single signature"); checked: true
                              onToggled: if (checked) form.tab.logicWallet.signatureAmount = "Single" }
                RadioButton { objectName: "createWalletMulti"; text: qsTr("Multi signature")
                              onToggled: if (checked) form.tab.logicWallet.signatureAmount = "Multi" }
            }
            ComboBox {
                id: singleCombo
                objectName: "createWalletSignature"
                Accessible.name: qsTr("Signature type")  // named by what it chooses, not its value
                Accessible.description: displayText
                visible: form.tab.logicWallet.signatureAmount !== "Multi"
                Layout.fillWidth: true
                displayText: currentIndex >= 0 ? currentText : qsTr("Choose signature type")
                model: form.types.map(function (t) { return t.label !== "" ? t.name + " (" + t.label + ")" : t.name })
            }
            Repeater {
                id: multiRepeater
                model: form.tab.logicWallet.signatureAmount === "Multi" ? form.multiCount : 0
                delegate: ComboBox {
                    objectName: "createWalletMultiSignature_" + index
                    Accessible.name: qsTr("Signature type") + " " + (index + 1)
                    Accessible.description: displayText
                    Layout.fillWidth: true
                    currentIndex: -1
                    displayText: currentIndex >= 0 ? currentText : qsTr("Choose signature type")
                    model: form.types.map(function (t) { return t.name })
                }
            }
            RowLayout {
                visible: form.tab.logicWallet.signatureAmount === "Multi"
                Button { objectName: "createWalletAddSignature"; text: qsTr("Add signature"); visible: form.multiCount < 4
                         onClicked: form.multiCount += 1 }
                Button { objectName: "createWalletRemoveSignature"; text: qsTr("Remove signature"); enabled: form.multiCount > 2
                         onClicked: form.multiCount -= 1 }
            }
            Text {
                visible: form.tab.logicWallet.signatureAmount === "Multi"
                Layout.fillWidth: true; wrapMode: Text.Wrap; color: "#ffcb5f"
                text: qsTr("Remember the order") + "\n"
                      + qsTr("The order of signatures is crucial. Ensure you remember and record this sequence accurately.")
            }

            Text { text: qsTr("Type of wallet"); color: "#9aa3c0" }
            Flow {  // the choices wrap in a narrow panel or a longer language
                Layout.fillWidth: true
                spacing: 4 * pt
                RadioButton { objectName: "createWalletStandard"; text: qsTr("Standard"); checked: true
                              onToggled: if (checked) { form.tab.logicWallet.walletType = "Standart"; passwordField.text = ""; confirmField.text = "" } }
                RadioButton { objectName: "createWalletProtected"; text: qsTr("Protected")
                              onToggled: if (checked) form.tab.logicWallet.walletType = "Protected" }
            }
            ColumnLayout {
                visible: form.tab.logicWallet.walletType === "Protected"
                Layout.fillWidth: true
                Text { text: qsTr("Wallet password"); color: "#9aa3c0" }
                TextField { id: passwordField; objectName: "createWalletPassword"; Layout.fillWidth: true
                            Accessible.name: placeholderText
                            echoMode: TextInput.Password; placeholderText: qsTr("Password")
                            onTextChanged: form.changed(passwordField)
                            onAccepted: confirmField.forceActiveFocus() }
                TextField { id: confirmField; objectName: "createWalletConfirmation"; Layout.fillWidth: true
                            Accessible.name: placeholderText
                            echoMode: TextInput.Password; placeholderText: qsTr("Password (Confirmation)")
                            onTextChanged: form.changed(confirmField)
                            onAccepted: if (nextButton.enabled) form.next() }
                // What is wrong with the password: Next's refusal of it, else the keyboard layout
                // a letter outside English was typed in.
                ZyrRefusalText {
                    objectName: "createWalletPasswordError"
                    Layout.fillWidth: true
                    readonly property bool refused: form.message !== "" && (form.messageAt === passwordField || form.messageAt === confirmField)
                    readonly property bool outside: /[^\x00-\x7F]/.test(passwordField.text + confirmField.text)
                    text: refused ? form.message : (outside && !form.checking ? qsTr("Please switch to English keyboard layout") : "")
                    field: refused ? form.messageAt
                                   : (/[^\x00-\x7F]/.test(confirmField.text) && !/[^\x00-\x7F]/.test(passwordField.text) ? confirmField : passwordField)
                }
            }

            Text { text: qsTr("Recovery method"); color: "#9aa3c0" }
            Flow {  // the choices wrap in a narrow panel or a longer language
                Layout.fillWidth: true
                spacing: 4 * pt
                RadioButton { objectName: "createWallet24Words"; text: qsTr("24 words"); checked: true
                              onToggled: if (checked) { form.tab.logicWallet.walletRecoveryType = "Words"; form.tab.logicWallet.is12Words = false } }
                RadioButton { objectName: "createWallet12Words"; text: qsTr("12 words")
                              onToggled: if (checked) { form.tab.logicWallet.walletRecoveryType = "Words"; form.tab.logicWallet.is12Words = true } }
                RadioButton { objectName: "createWalletFile"; text: form.restore ? qsTr("Import from file") : qsTr("Export to file")
                              onToggled: if (checked) form.tab.logicWallet.walletRecoveryType = "File" }
            }
            Text { text: qsTr("Wallet Version"); color: "#9aa3c0" }
            Flow {  // the choices wrap in a narrow panel or a longer language
                Layout.fillWidth: true
                spacing: 4 * pt
                RadioButton { objectName: "createWalletVersion1"; text: qsTr("Version 1 (Legacy)")
                              onToggled: if (checked) walletHashManager.walletVersion = 1 }
                RadioButton { objectName: "createWalletVersion2"; text: qsTr("Version 2 (Enhanced Security)"); checked: true
                              onToggled: if (checked) walletHashManager.walletVersion = 2 }
            }
            ColumnLayout {
                objectName: "createWalletStorage"
                Layout.fillWidth: true
                visible: app.nodeMode !== 2
                Text { text: qsTr("Wallet storage location"); color: "#9aa3c0" }
                Flow {  // the choices wrap in a narrow panel or a longer language
                    Layout.fillWidth: true
                    spacing: 4 * pt
                    RadioButton { objectName: "createWalletStorageWallet"; text: qsTr("Wallet"); checked: true
                                  onToggled: if (checked) form.tab.logicWallet.walletStorageLocation = "Wallet" }
                    RadioButton { objectName: "createWalletStorageNode"; text: qsTr("Node")
                                  onToggled: if (checked) form.tab.logicWallet.walletStorageLocation = "Node" }
                }
            }
            // The reminder is about the password: a Standard wallet has none, so nothing to tick.
            Text { text: qsTr("Reminder"); color: "#9aa3c0"; visible: reminder.visible }
            ZyrWrappingCheckBox {
                id: reminder
                objectName: "createWalletReminder"
                readonly property bool needed: form.tab.logicWallet.walletType === "Protected"
                readonly property bool satisfied: !needed || checked
                visible: needed
                Layout.fillWidth: true
                text: form.restore ? qsTr("I understand that if I enter my\npassword incorrectly, I will not be\nable to restore my wallet")
                                   : qsTr("I understand that if I lose my\npassword, I will not be able to restore \nmy wallet")
            }
            // A refusal about no one field (the signature types), beside Next, which keeps the
            // keyboard.
            ZyrRefusalText {
                objectName: "createWalletMessage"
                Layout.fillWidth: true
                text: form.messageAt === null ? form.message : ""
            }
            Button {
                id: nextButton
                objectName: "createWalletNext"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Next")
                enabled: reminder.satisfied
                opacity: enabled ? 1 : 0.45
                onClicked: form.next()
            }
            Text {
                objectName: "createWalletWaitingFor"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: !reminder.satisfied
                color: "#9aa3c0"
                font.pixelSize: 12 * pt
                text: qsTr("Tick the reminder above to go on.")
            }
        }
    }
}
