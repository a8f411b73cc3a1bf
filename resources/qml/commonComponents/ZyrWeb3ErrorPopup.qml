// "Web3 Start Failed": the local Web3 server could not listen because its port is taken.
// `detail` is the server's own word on it (which port, and the user of the program holding
// it where the system tells), shown as plain text. "OK" closes it and tells whether the user asked not to see it again in this run.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Popup {
    id: popup
    objectName: "web3ErrorPopup"
    // The desktop layout unticks the box on every opening; the mobile layout keeps it.
    property bool resetOnOpen: true
    property string detail: ""
    signal signalAccept(bool accept)

    modal: true
    focus: true
    // Escape closes it as OK does, leaving "Don't show again" as it was not asked.
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, parent ? parent.width - 32 : 420)
    padding: 20
    background: Rectangle { radius: 12; color: "#2a2d3e"; border.color: "#3a3f55" }

    function smartOpen() {
        if (resetOnOpen)
            dontShow.checked = false
        open()
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "web3ErrorTitle"
            text: qsTr("Web3 Start Failed")
            color: "white"; font.pixelSize: 18 * (typeof pt !== "undefined" ? pt : 1); font.bold: true
        }
        Text {
            objectName: "web3ErrorText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#d1d5db"
            text: qsTr("The port on which the Web3 API server is running is occupied. If you have Vorteline Dashboard running, please turn it off.")
            Accessible.role: Accessible.StaticText
        }
        Text {
            objectName: "web3ErrorDetail"
            Layout.fillWidth: true
            visible: popup.detail.length > 0
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            color: "#d1d5db"
            text: popup.detail
        }
        CheckBox {
            id: dontShow
            objectName: "web3ErrorDontShow"
            text: qsTr("Don't show again")
        }
        Button {
            objectName: "web3ErrorOk"
            text: qsTr("OK")
            Layout.alignment: Qt.AlignRight
            onClicked: {
                popup.close()
                popup.signalAccept(dontShow.checked)
            }
        }
    }
}
