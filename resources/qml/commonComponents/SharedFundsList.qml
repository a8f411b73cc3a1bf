// The shared funds of the current wallet over "sharedFundsProxyModel", in sections by network.
// A section shows the wallet's address on that network; a row its tag, address, balance,
// verificators and signature threshold. `maxRows` (when >= 0) folds the list to that many.
import QtQuick
import QtQuick.Controls
import "SharedFundsLogic.js" as Logic

ListView {
    id: list
    objectName: "sharedFundsList"
    property real ui: 1
    property int maxRows: -1
    signal fundClicked(string txHash, string network, int row)
    signal copied(string notice)

    clip: true
    spacing: 8 * ui
    model: typeof sharedFundsProxyModel !== "undefined" ? sharedFundsProxyModel : null
    section.property: "network"
    section.delegate: Row {
        width: list.width
        height: 28 * list.ui
        spacing: 8 * list.ui
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: section
            color: "#79ffda"
            font.pixelSize: 14 * list.ui
            font.bold: true
        }
        Text {
            objectName: "sharedFundsSectionAddress"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.7
            elide: Text.ElideMiddle
            text: qsTr("Wallet address: ") + walletModule.getAddressWallet(section)
            color: "#9aa3c0"
            font.pixelSize: 12 * list.ui
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (typeof app !== "undefined" && app && app.setClipboardText)
                        app.setClipboardText(walletModule.getAddressWallet(section))
                    list.copied(qsTr("Address copied"))
                }
            }
        }
    }
    delegate: Rectangle {
        objectName: "sharedFundRow_" + index
        visible: list.maxRows < 0 || index < list.maxRows
        width: list.width
        height: visible ? rowColumn.implicitHeight + 16 * list.ui : 0
        radius: 8 * list.ui
        color: mouse.containsMouse ? "#323750" : "#2a2e3f"
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                list.currentIndex = index
                sharedFundsController.setSelectedSharedFund(txHash, network)
                list.fundClicked(txHash, network, index)
            }
        }
        Column {
            id: rowColumn
            x: 12 * list.ui
            y: 8 * list.ui
            width: parent.width - 24 * list.ui
            spacing: 2 * list.ui
            Text {
                objectName: "sharedFundTag"
                text: qsTr("Tag:") + " " + Logic.tagText(tag)
                color: "#ffffff"
                font.pixelSize: 14 * list.ui
                font.bold: true
            }
            Text {
                width: parent.width
                elide: Text.ElideMiddle
                text: qsTr("Address: ") + addr
                color: "#9aa3c0"
                font.pixelSize: 12 * list.ui
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (typeof app !== "undefined" && app && app.setClipboardText)
                            app.setClipboardText(addr)
                        list.copied(qsTr("Address copied"))
                    }
                }
            }
            Text {
                objectName: "sharedFundBalance"
                text: qsTr("Balance:") + " " + balance + " " + token
                color: "#ffffff"
                font.pixelSize: 12 * list.ui
            }
            Text {
                text: qsTr("Verificators:") + " " + verificators + "   " + qsTr("Signature threshold:") + " " + signatureThreshold
                color: "#9aa3c0"
                font.pixelSize: 12 * list.ui
            }
        }
    }
}
