// The VPN client page. The main window's menu has no entry for it and declares no VPN orders
// controller: it is carried, not reached. Everything but the orders panel is sample content.
import QtQuick
import QtQuick.Controls

Item {
    id: tab
    objectName: "vpnClientTab"
    property var ordersController: null
    ZyrVpnClientTopPanel {
        id: top
        anchors { top: parent.top; left: parent.left; right: right.left }
    }
    ZyrVpnClientScreen {
        anchors { top: top.bottom; left: parent.left; right: right.left; bottom: parent.bottom; margins: 16 }
        onOpenPanel: function (name) { right.show(name) }
    }
    RightStackView {
        id: right
        width: 340
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom }
        ordersController: tab.ordersController
    }
}
