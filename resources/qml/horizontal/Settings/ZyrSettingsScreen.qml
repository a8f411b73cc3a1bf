// The settings screen of the desktop layout: the shared sections in two columns, then the
// dApp connections.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

ScrollView {
    id: screen
    objectName: "settingsScreen"
    clip: true
    contentWidth: availableWidth
    Column {
        width: screen.availableWidth - 24 * pt
        spacing: 16 * pt
        ZyrSettingsSections {
            width: parent.width
            x: 0
            columns: width > 700 * pt ? 2 : 1
        }
        // dApp sessions and known sites.
        Web3ConnectionsBlock {
            width: parent.width
            visible: typeof web3Module !== "undefined" && web3Module !== null
            managerAvailable: typeof walletConnectPopup !== "undefined"
            onOpenManager: walletConnectPopup.open()
        }
    }
}
