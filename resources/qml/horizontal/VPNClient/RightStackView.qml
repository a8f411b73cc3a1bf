// The VPN client's right panels: receipts (sample), top-up and refund (sample) and the VPN
// orders list, the only part that calls application code.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: stack
    property var ordersController: null
    property string current: "orders"
    function show(name) { current = name }
    color: "#2a2e3f"
    Loader {
        anchors.fill: parent
        anchors.margins: 16
        sourceComponent: stack.current === "orders" ? orders : sample
    }
    Component { id: orders; VPNOrders { controller: stack.ordersController } }
    Component {
        id: sample
        Column {
            spacing: 8
            Text {
                text: stack.current === "topUp" ? qsTr("Top up") : stack.current === "refund" ? qsTr("Refund") : qsTr("Receipts")
                color: "#ffffff"; font.pixelSize: 16 * pt; font.bold: true
            }
            Text { text: "12.11.26  2.5 ZORB"; color: "#9aa3c0" }
        }
    }
}
