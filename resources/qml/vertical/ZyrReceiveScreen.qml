// The compact layout's receive screen: the wallet's address as a QR code and as text.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Page {
    id: screen
    objectName: "receiveScreen"
    Accessible.name: qsTr("Receive")
    property alias walletName: content.walletName
    property alias address: content.address
    property real scaleFactor: 1
    signal back()

    background: Rectangle { color: "#1f2230" }
    header: ToolBar {
        implicitHeight: 48 * screen.scaleFactor
        background: Rectangle { color: "#252838" }
        ToolButton {
            objectName: "receiveBackButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "‹"
            Accessible.name: qsTr("Back")
            onClicked: screen.back()
        }
        Label {
            anchors.centerIn: parent
            color: "white"
            font.bold: true
            text: qsTr("Receive")
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32 * screen.scaleFactor
        ZyrAddressQrContent {
            id: content
            x: 16 * screen.scaleFactor
            y: 16 * screen.scaleFactor
            width: parent.width - 32 * screen.scaleFactor
            scaleFactor: screen.scaleFactor
        }
    }
}
