// "VPN orders": the orders the VPN orders controller fetched, with a retry after an error.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: panel
    objectName: "vpnOrdersPanel"
    property var controller: null
    property var orders: []
    property string state_: "list"
    function take(doc) {
        try {
            var parsed = JSON.parse(doc)
            orders = Array.isArray(parsed) ? parsed : []
            state_ = "list"
        } catch (e) {
            orders = []
        }
    }
    Component.onCompleted: if (controller && !controller.getIsError()) take(controller.getOrdersModel().toString())
    Connections {
        target: panel.controller
        ignoreUnknownSignals: true
        function onVpnOrdersReceived(doc) { panel.take(doc.toString()) }
        function onConnectionError() { panel.state_ = "error" }
    }
    RowLayout {
        Text { text: qsTr("VPN orders"); color: "#ffffff"; font.pixelSize: 16 * pt; font.bold: true; Layout.fillWidth: true }
        ComboBox { model: [qsTr("Sort by region"), qsTr("Sort by date")] }
    }
    ListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: panel.state_ === "list"
        model: panel.orders
        delegate: Text {
            text: modelData.Name + "  " + modelData.Price + " " + modelData.PriceToken + " / " + modelData.PriceUnits
            color: "#ffffff"
        }
    }
    Text { visible: panel.state_ === "error"; text: qsTr("Connection error"); color: "#ff5f5f" }
    Text { visible: panel.state_ === "connecting"; text: qsTr("Connecting..."); color: "#9aa3c0" }
    Button {
        visible: panel.state_ === "error"
        text: qsTr("Retry")
        onClicked: { panel.state_ = "connecting"; if (panel.controller) panel.controller.retryConnection() }
    }
}
