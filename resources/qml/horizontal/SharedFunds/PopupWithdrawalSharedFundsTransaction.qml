// "Request withdrawal": the withdrawal form in a popup.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Popup {
    id: popup
    objectName: "popupWithdrawalSharedFunds"
    property real ui: 1
    signal result(var answer)
    signal notice(string text, bool ok)
    modal: true
    focus: true
    width: 520 * ui
    height: 640 * ui
    anchors.centerIn: Overlay.overlay
    background: Rectangle { color: "#2a2e3f"; radius: 12 }
    Column {
        anchors.fill: parent
        spacing: 8 * popup.ui
        Text { text: qsTr("Request withdrawal"); color: "#ffffff"; font.pixelSize: 18 * popup.ui; font.bold: true }
        Loader {
            width: parent.width
            active: popup.opened
            sourceComponent: SharedFundsWithdrawalForm {
                ui: popup.ui
                onResult: function (answer) { popup.close(); popup.result(answer) }
                onNotice: function (text, ok) { popup.notice(text, ok) }
            }
        }
    }
}
