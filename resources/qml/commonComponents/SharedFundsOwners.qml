// The sign-type choice and the owners of the selected fund, each shown by its address, by an
// address derived for the chosen sign type, or by its hash.
import QtQuick
import QtQuick.Controls
import "SharedFundsLogic.js" as Logic

Column {
    id: owners
    property real ui: 1
    property var fund: ({})
    property bool numbered: true
    signal copied(string notice)
    readonly property var hashes: fund && fund.ownerHashes ? fund.ownerHashes : []
    spacing: 4 * ui

    ComboBox {
        id: signType
        objectName: "sharedFundsSignType"
        model: ["sig_dil", "sig_falcon", "sig_sphincs", "sig_bliss", "sig_picnic"]
        currentIndex: 0
    }
    Repeater {
        model: owners.hashes.length
        delegate: Text {
            objectName: "sharedFundsOwner_" + index
            width: owners.width
            elide: Text.ElideMiddle
            readonly property string shown: Logic.ownerText(owners.hashes, owners.fund.ownerAddrs || [], index,
                                                            signType.currentText, owners.fund.network || "",
                                                            function (h, s, n) { return walletModule.getAddressFromHash(h, s, n) })
            text: (owners.numbered ? (index + 1) + ". " : "") + shown
            color: "#ffffff"
            font.pixelSize: 12 * owners.ui
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (typeof app !== "undefined" && app && app.setClipboardText)
                        app.setClipboardText(parent.shown)
                    owners.copied(qsTr("Address copied"))
                }
            }
        }
    }
}
