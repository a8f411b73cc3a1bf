// The main window's wallet popups, in both layouts: activation (the one unlock popup every
// screen opens), deactivation, the password offer and the password, and the transfer popup.
// Each has a show operation; the screens reach them through the main window's walletPopups.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: popups
    property alias activate: activatePopup
    property alias deactivate: deactivatePopup
    property alias tryCreatePassword: tryPasswordPopup
    property alias createPassword: passwordPopup
    property alias transfer: transferPopup
    property alias addressBookScreen: addressBookPopup
    signal notice(string text, bool success)

    ZyrWalletPopup {
        id: activatePopup
        objectName: "activateWalletPopup"
        property string walletName
        property bool expired: false
        // Why the unlock was asked for ("" when the user asked for it), and what follows it.
        property string reason: ""
        property var afterUnlock: null
        // An unlock sent and not answered yet; the popup closes only on success.
        property bool busy: false
        property string error: ""
        function show(name, isExpired) { open_(name, isExpired, "", null) }
        // The unlock another action needs: `why` is said above the text, `then` runs once
        // the wallet is unlocked.
        function showBecause(name, why, then) { open_(name, false, why, then) }
        function open_(name, isExpired, why, then) {
            walletName = name
            expired = !!isExpired
            reason = why ? String(why) : ""
            afterUnlock = typeof then === "function" ? then : null
            activatePassword.text = ""
            busy = false
            error = ""
            open()
        }
        // The answer of the unlock: the popup closes on success and says why otherwise.
        function answered(reply) {
            if (!busy)
                return
            busy = false
            var r = reply !== null && typeof reply === "object" ? reply : {}
            var result = r.result || {}
            if (result.success === true) {
                activatePassword.text = ""
                walletModule.updateWalletList()
                walletModule.updateWalletInfo()
                var then = afterUnlock
                afterUnlock = null
                close()
                if (then)
                    then()
                return
            }
            var message = String(result.message || r.error || "")
            error = message === "" || /password/i.test(message)
                    ? qsTr("Wrong password. Check it and try again.")
                    : qsTr("The wallet could not be unlocked: %1").arg(message)
            activatePassword.selectAll()
            activatePassword.forceActiveFocus()
        }
        onClosed: afterUnlock = null  // a cancelled unlock leads nowhere
        title: qsTr("Unlock wallet")
        acceptText: busy ? qsTr("Unlocking...") : qsTr("Unlock")
        acceptEnabled: activatePassword.text.length > 0 && !busy
        Text {
            objectName: "activateWalletReason"
            Layout.fillWidth: true
            visible: activatePopup.reason !== ""
            wrapMode: Text.Wrap
            color: "#ffcb5f"
            text: activatePopup.reason
        }
        Text {
            objectName: "activateWalletText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#9aa3c0"
            text: (activatePopup.expired ? qsTr("The wallet's activation has expired. ") : "")
                  + qsTr("Enter the password of the wallet %1").arg(activatePopup.walletName)
        }
        TextField {
            Accessible.name: placeholderText
            id: activatePassword
            objectName: "activateWalletPassword"
            readonly property string zyrAccessibleDescription: activatePopup.error
            Accessible.description: zyrAccessibleDescription
            Layout.fillWidth: true
            echoMode: TextInput.Password
            placeholderText: qsTr("Password")
            onTextEdited: activatePopup.error = ""
        }
        ComboBox {
            id: activateLifetime
            objectName: "activateWalletLifetime"
            Accessible.name: qsTr("Unlock for")
            Accessible.description: displayText
            Layout.fillWidth: true
            textRole: "text"
            valueRole: "minutes"
            model: [{ text: qsTr("1 hour"), minutes: "60" }, { text: qsTr("8 hours"), minutes: "480" },
                    { text: qsTr("24 hours"), minutes: "1440" }]
        }
        Text {
            objectName: "activateWalletError"
            readonly property int zyrAccessibleRole: Accessible.AlertMessage
            Accessible.name: text  // in the tree from the start: its showing is told
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: "#ff5f5f"
            visible: activatePopup.error !== ""
            text: activatePopup.error
        }
        Connections {
            target: walletModule
            function onRcvActivateOrDeactivateReply(reply) { activatePopup.answered(reply) }
        }
        onAccepted: {
            busy = true
            error = ""
            walletModule.activateOrDeactivateWallet(walletName, "activate", activatePassword.text,
                                                    activateLifetime.currentValue)
        }
    }

    ZyrWalletPopup {
        id: deactivatePopup
        objectName: "deactivateWalletPopup"
        property string walletName
        function show(name) { walletName = name; open() }
        title: qsTr("Deactivate wallet")
        acceptText: qsTr("Deactivate")
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#9aa3c0"
            text: qsTr("Lock the wallet %1? Its password will be needed to use it again.").arg(walletModule.displayName(deactivatePopup.walletName))
        }
        onAccepted: {
            walletModule.activateOrDeactivateWallet(walletName, "deactivate")
            walletModule.updateWalletList()
            close()
        }
    }

    ZyrWalletPopup {
        id: tryPasswordPopup
        objectName: "tryCreatePasswordPopup"
        property string walletName
        property var nextWindow: null
        function show(name, next, isExpired) { walletName = name; nextWindow = next; open() }
        title: qsTr("Create password for this wallet")
        acceptText: qsTr("Create password")
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#9aa3c0"
            text: qsTr("The wallet %1 has no password. Protect it with one?").arg(walletModule.displayName(tryPasswordPopup.walletName))
        }
        onAccepted: {
            close()
            if (nextWindow)
                nextWindow.show(walletName)
        }
    }

    ZyrWalletPopup {
        id: passwordPopup
        objectName: "createPasswordPopup"
        property string walletName
        property string error: ""
        function show(name) {
            walletName = name
            newPassword.text = ""
            newConfirmation.text = ""
            error = ""
            open()
        }
        title: qsTr("Create password")
        acceptText: qsTr("Create")
        TextField { id: newPassword; objectName: "createPasswordField"; Layout.fillWidth: true
                    Accessible.name: placeholderText
                    readonly property string zyrAccessibleDescription: passwordPopup.error
                    Accessible.description: zyrAccessibleDescription
                    echoMode: TextInput.Password; placeholderText: qsTr("Password") }
        TextField { id: newConfirmation; objectName: "createPasswordConfirmation"; Layout.fillWidth: true
                    Accessible.name: placeholderText
                    echoMode: TextInput.Password; placeholderText: qsTr("Password (Confirmation)") }
        Text { objectName: "createPasswordError"; Layout.fillWidth: true; color: "#ff5f5f"
               readonly property int zyrAccessibleRole: Accessible.AlertMessage
               Accessible.name: text  // in the tree from the start: its showing is told
               visible: passwordPopup.error !== ""; text: passwordPopup.error; wrapMode: Text.Wrap }
        // The command answers "Success" or why not; the wallet list then shows the new status.
        Connections {
            target: walletModule
            function onPasswordCreated(message) {
                var ok = String(message) === "Success"
                popups.notice(ok ? qsTr("Password created") : qsTr("The password could not be created."), ok)
                walletModule.updateWalletList()
            }
        }
        onAccepted: {
            if (newPassword.text.length < 4)
                error = qsTr("Wallet password must contain at least 4 characters")
            else if (newPassword.text !== newConfirmation.text)
                error = qsTr("You entered two different passwords. Please try again.")
            else {
                walletModule.createPassword([walletName, newPassword.text])
                newPassword.text = ""
                newConfirmation.text = ""
                close()
            }
        }
    }

    ZyrWalletPopup {
        id: addressBookPopup
        objectName: "addressBookPopup"
        function show() { open() }
        title: ""
        acceptText: qsTr("Close")
        rejectText: ""
        onAccepted: close()
        ZyrAddressBookScreen { Layout.fillWidth: true }
    }

    PopupBatchTransaction {
        id: transferPopup
        onNotice: function (text, success) { popups.notice(text, success) }
    }
}
