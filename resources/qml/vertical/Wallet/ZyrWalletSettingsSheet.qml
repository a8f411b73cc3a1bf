// The compact layout's wallet settings bottom screen: the wallet it is about (any listed one,
// the current one first) and its controls: set a password, unlock or lock, export, delete; the
// wallets list, adding a wallet and the address book. Each control opens the popup the
// desktop dashboard opens for it (the main window's wallet popups and the dashboard's own
// export, removal and list popups), so both layouts run the same flow.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/horizontal/Wallet"

Item {
    id: sheet
    objectName: "walletSettings"
    property var walletPopups: mainWindow.walletPopups
    // The wallet the controls act on.
    property string walletName: ""
    property alias popup: popup
    // Opens "Add a wallet" (the wallet page's start sheet).
    signal addWalletRequested()

    function show() {
        walletModule.updateWalletList()
        walletName = walletModule.currentWalletName
        popup.open()
    }
    function close() { popup.close() }
    function row() {
        var dummy = walletModelList.revision  // re-read on every change of the list
        for (var i = 0; i < walletModelList.count; ++i) {
            var w = walletModelList.get(i)
            if (w.walletName === walletName)
                return { walletName: w.walletName, statusProtected: w.statusProtected,
                         isMigrate: w.isMigrate, isNodeWallet: w.isNodeWallet }
        }
        return null
    }
    readonly property var wallet: row()
    readonly property string status: wallet ? wallet.statusProtected : ""
    readonly property bool connected: modulesController.nodeIsConnected

    Popup {
        id: popup
        objectName: "walletSettingsSheet"
        parent: Overlay.overlay
        width: parent ? parent.width : 375
        // Placed by its implicit height: the controls shown, and so the height, change.
        height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight
        y: parent ? parent.height - height : 0
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 16 * pt
        background: Rectangle { color: "#252838"; radius: 12 * pt }
        // The keyboard starts on the wallet choice (the first control after the ✕).
        onOpened: (walletBox.visible ? walletBox : closeButton).forceActiveFocus(Qt.TabFocusReason)

        // A Column, not a layout: the controls shown change while the popup is closed.
        contentItem: Column {
            spacing: 8 * pt
            RowLayout {
                width: parent.width
                Text {
                    objectName: "walletSettingsTitle"
                    Layout.fillWidth: true
                    text: qsTr("Wallet settings")
                    color: "#ffffff"
                    font.bold: true
                    font.pixelSize: 17 * pt
                    wrapMode: Text.Wrap
                }
                ToolButton { id: closeButton; objectName: "walletSettingsClose"; text: "✕"; Accessible.name: qsTr("Close"); onClicked: sheet.close() }
            }
            ComboBox {
                id: walletBox
                objectName: "walletSettingsWallet"
                Accessible.name: qsTr("Wallet")
                Accessible.description: displayText
                width: parent.width
                visible: walletModelList.count > 0
                model: walletModelList
                textRole: "walletName"
                displayText: sheet.walletName
                onActivated: function (index) { sheet.walletName = walletModelList.get(index).walletName }
            }
            Text {
                objectName: "walletSettingsStatus"
                width: parent.width
                visible: sheet.wallet !== null
                wrapMode: Text.Wrap
                color: "#9aa3c0"
                font.pixelSize: 12 * pt
                text: !sheet.wallet ? ""
                      : sheet.wallet.isNodeWallet ? qsTr("Node wallet cannot be modified")
                      : sheet.status === "" ? qsTr("The wallet has no password.")
                      : sheet.status === "non-Active" ? qsTr("Wallet is locked") : qsTr("Wallet is unlocked")
            }
            Button {
                objectName: "walletSettingsSetPassword"
                width: parent.width
                visible: sheet.wallet !== null && sheet.status === ""
                // The wallet's own file takes the password: no node is needed (a node's wallet
                // is the node's to change).
                enabled: sheet.connected || (sheet.wallet !== null && !sheet.wallet.isNodeWallet)
                text: qsTr("Set password")
                onClicked: { sheet.close(); sheet.walletPopups.createPassword.show(sheet.walletName) }
            }
            Button {
                objectName: "walletSettingsUnlock"
                width: parent.width
                visible: sheet.wallet !== null && sheet.status === "non-Active"
                enabled: sheet.connected
                text: qsTr("Unlock wallet")
                onClicked: { sheet.close(); sheet.walletPopups.activate.show(sheet.walletName, false) }
            }
            Button {
                objectName: "walletSettingsLock"
                width: parent.width
                visible: sheet.wallet !== null && sheet.status !== "" && sheet.status !== "non-Active"
                enabled: sheet.connected
                text: qsTr("Deactivate wallet")
                onClicked: { sheet.close(); sheet.walletPopups.deactivate.show(sheet.walletName) }
            }
            Button {
                objectName: "walletSettingsExport"
                width: parent.width
                visible: sheet.wallet !== null
                enabled: sheet.wallet !== null && !sheet.wallet.isNodeWallet
                text: qsTr("Export wallet")
                onClicked: { sheet.close(); controls.exportWallet(sheet.walletName) }
            }
            Button {
                objectName: "walletSettingsDelete"
                width: parent.width
                visible: sheet.wallet !== null && !sheet.wallet.isNodeWallet
                enabled: sheet.status !== "non-Active"
                text: qsTr("Delete wallet")
                onClicked: { sheet.close(); controls.removePopup.show(sheet.walletName, sheet.wallet.isMigrate) }
            }
            Text {
                objectName: "walletSettingsDeleteHint"
                width: parent.width
                visible: sheet.wallet !== null && !sheet.wallet.isNodeWallet && sheet.status === "non-Active"
                wrapMode: Text.Wrap
                color: "#9aa3c0"
                font.pixelSize: 12 * pt
                text: qsTr("You must unlock the wallet before you can delete it.")
            }
            Rectangle { width: parent.width; height: 1; color: "#3a3f55" }
            Button {
                objectName: "walletSettingsManage"
                width: parent.width
                visible: walletModelList.count > 0
                text: qsTr("Manage wallets")
                onClicked: { sheet.close(); controls.listPopup.show() }
            }
            Button {
                objectName: "walletSettingsAdd"
                width: parent.width
                enabled: sheet.connected
                text: qsTr("Add a wallet")
                onClicked: { sheet.close(); sheet.addWalletRequested() }
            }
            Button {
                objectName: "walletSettingsAddressBook"
                width: parent.width
                text: qsTr("Address book")
                Accessible.description: qsTr("Wallet settings")  // the page has its own "Address book"
                onClicked: { sheet.close(); sheet.walletPopups.addressBookScreen.show() }
            }
        }
    }

    // The dashboard's export, removal and wallets-list popups; their notices go to the main
    // window's notice bar.
    ZyrWalletControlPopups {
        id: controls
        walletPopups: sheet.walletPopups
        onCreateWalletRequested: sheet.addWalletRequested()
        onRestoreWalletRequested: sheet.addWalletRequested()
        onNotice: function (text, success) { sheet.walletPopups.notice(text, success) }
    }
}
