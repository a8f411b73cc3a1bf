// The desktop layout's address QR: a centred popup over the window.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Popup {
    id: popup
    objectName: "addressQrPopup"
    property alias walletName: content.walletName
    property alias address: content.address
    property real scaleFactor: 1

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24 * scaleFactor
    width: 420 * scaleFactor
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "#2a2e3f"; radius: 12 * popup.scaleFactor; border.color: "#3a3f55" }

    contentItem: Column {
        spacing: 12 * popup.scaleFactor
        Item {
            width: parent.width
            height: title.implicitHeight
            Label {
                id: title
                anchors.left: parent.left
                color: "white"
                font.bold: true
                font.pixelSize: 18 * popup.scaleFactor
                text: qsTr("Receive")
            }
            ToolButton {
                objectName: "addressQrCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                Accessible.name: qsTr("Close")
                onClicked: popup.close()
            }
        }
        ZyrAddressQrContent {
            id: content
            width: parent.width
            scaleFactor: popup.scaleFactor
        }
    }
}
