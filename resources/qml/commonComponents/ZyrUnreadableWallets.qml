import QtQuick
import QtQuick.Layouts

// The wallet files that are there but cannot be read, each with why: a wallet the program
// cannot open is never shown as no wallet at all (its name is not free for a new one).
ColumnLayout {
    id: root
    objectName: "unreadableWallets"
    property var wallets: walletModule ? walletModule.unreadableWallets : []
    visible: wallets.length > 0
    spacing: 4 * pt

    function reasonText(reason) {
        switch (String(reason)) {
        case "newerFormat": return qsTr("it was written by a newer version")
        case "notAWallet": return qsTr("it is not a wallet file")
        case "damaged": return qsTr("the file is damaged")
        case "cannotOpen": return qsTr("the file cannot be opened")
        case "otherName": return qsTr("its name must end in .vwallet")
        case "sameName": return qsTr("its name is another wallet's name written another way (letter case, composed letters): rename one of them")
        default: return qsTr("the file cannot be read")
        }
    }

    // The wallets' lines stand in a column, not in the layout: they are made anew as
    // its list changes, and a layout whose width follows its holder's, resized after a row went and
    // before its next polish, still placed the row already destroyed (Qt 6.4).
    Column {
        id: walletRows
        objectName: "unreadableWalletRows"
        Layout.fillWidth: true
        spacing: root.spacing
        Repeater {
            model: root.wallets
            Text {
                width: walletRows.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#ff9f6b"
                text: qsTr("Wallet file %1 is there but cannot be read: %2.").arg(String(modelData.shown))
                          .arg(root.reasonText(modelData.reason))
            }
        }
    }
}
