// The VPN client header: the server it is connected to and a disconnect button (sample).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    height: 56
    color: "transparent"
    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        Text { text: qsTr("Connected to:"); color: "#9aa3c0"; font.pixelSize: 14 * pt }
        Text { text: "Dunmoor-1 (10.20.0.1)"; color: "#ffffff"; font.pixelSize: 14 * pt }
        Item { Layout.fillWidth: true }
        Button { text: qsTr("Disconnect") }
    }
}
