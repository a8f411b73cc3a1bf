// "Refill shared funds": the refill form in a popup; its outcome shows in a done popup.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Popup {
    id: popup
    objectName: "popupRefillSharedFunds"
    property real ui: 1
    signal result(var answer)
    modal: true
    focus: true
    width: 460 * ui
    height: 560 * ui
    anchors.centerIn: Overlay.overlay
    background: Rectangle { color: "#2a2e3f"; radius: 12 }
    Column {
        anchors.fill: parent
        spacing: 8 * popup.ui
        Text { text: qsTr("Refill shared funds"); color: "#ffffff"; font.pixelSize: 18 * popup.ui; font.bold: true }
        Loader {
            width: parent.width
            active: popup.opened
            sourceComponent: SharedFundsRefillForm {
                ui: popup.ui
                onResult: function (answer) { popup.close(); popup.result(answer) }
            }
        }
    }
}
