// The settings screen of the compact layout: the wallets card (the wallet settings and "Add a
// wallet" bottom screens of the wallet page) above the shared sections, in one column.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/vertical/Wallet"

ScrollView {
    id: screen
    objectName: "settingsScreen"
    clip: true
    contentWidth: availableWidth
    contentHeight: column.implicitHeight
    // The control Tab reaches scrolls into sight (in Russian the layout's choice lay under the
    // bottom tabs, focused and unseen).
    ZyrFocusInView { flickable: screen.contentItem; margin: 12 * pt }
    Column {
        id: column
        x: 12 * pt
        width: screen.availableWidth - 24 * pt
        spacing: 16 * pt
        ZyrSettingsCard {
            objectName: "settingsWalletsCard"
            width: parent.width
            title: qsTr("Wallets")
            iconName: "wallet2"
            Button {
                objectName: "settingsWalletSettings"
                Layout.fillWidth: true
                visible: walletModelList.count > 0
                text: qsTr("Wallet settings")
                onClicked: walletSettings.show()
            }
            Button {
                objectName: "settingsAddWallet"
                Layout.fillWidth: true
                enabled: modulesController.nodeIsConnected
                text: qsTr("Add a wallet")
                onClicked: startSheet.show()
            }
        }
        ZyrSettingsSections {
            width: parent.width
            columns: 1
        }
    }
    ZyrWalletStartSheet { id: startSheet }
    ZyrWalletSettingsSheet {
        id: walletSettings
        onAddWalletRequested: startSheet.show()
    }
}
