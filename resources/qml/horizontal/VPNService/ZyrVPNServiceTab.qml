// The VPN service page: the orders this node offers as cards, and the create panel. Not in
// the main window's menu; nothing fills its list.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: tab
    objectName: "vpnServiceTab"
    property var ordersModel: typeof vpnOrdersServiceModel !== "undefined" ? vpnOrdersServiceModel : null
    property bool creating: false
    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: tab.creating ? 360 : 0
        visible: !tab.ordersModel || tab.ordersModel.count === 0
        Item { Layout.fillHeight: true }
        Text { Layout.alignment: Qt.AlignHCenter; text: qsTr("Create your first VPN order"); color: "#ffffff"; font.pixelSize: 18 * pt }
        Button { Layout.alignment: Qt.AlignHCenter; text: qsTr("New VPN order"); onClicked: tab.creating = true }
        Item { Layout.fillHeight: true }
    }
    GridView {
        objectName: "vpnOrdersGrid"
        anchors.fill: parent
        anchors.rightMargin: tab.creating ? 360 : 0
        visible: tab.ordersModel && tab.ordersModel.count > 0
        cellWidth: 240; cellHeight: 140
        model: tab.ordersModel
        delegate: Column {
            Text { visible: model.location !== "None-None"; text: qsTr("Location ") + model.location; color: "#ffffff" }
            Text { text: qsTr("Network") + " " + model.network; color: "#9aa3c0" }
            Text { visible: model.node_addr !== ""; text: qsTr("Node Addr") + " " + model.node_addr; color: "#9aa3c0" }
            Text { text: qsTr("Price") + " " + model.price; color: "#9aa3c0" }
        }
    }
    CreateOrder {
        visible: tab.creating
        width: 340
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom }
        onClosed: tab.creating = false
    }
}
