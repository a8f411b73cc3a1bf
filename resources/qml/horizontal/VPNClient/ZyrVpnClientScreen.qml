// The VPN client's main area with sample figures: time connected, the connection checks,
// the traffic statistics and the escrow usage.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: screen
    signal openPanel(string name)
    spacing: 12
    Text { text: qsTr("Time connected:") + " 01:24:10"; color: "#ffffff"; font.pixelSize: 14 * pt }
    Column {
        objectName: "vpnCheckersPanel"
        spacing: 4
        Repeater {
            model: [qsTr("Connection established"), qsTr("IP requested"), qsTr("Virtual network interface")]
            delegate: Text { text: "✓ " + modelData; color: "#79ffda"; font.pixelSize: 13 * pt }
        }
    }
    GridLayout {
        objectName: "vpnStatisticsPanel"
        columns: 2
        Repeater {
            model: [[qsTr("Download speed"), "12.4 Mb/s"], [qsTr("Upload speed"), "3.1 Mb/s"], [qsTr("Download"), "1.2 GB"],
                    [qsTr("Upload"), "240 MB"], [qsTr("Packets received"), "1 204 311"], [qsTr("Packets sent"), "402 118"]]
            delegate: Text { text: modelData[0] + ": " + modelData[1]; color: "#9aa3c0"; font.pixelSize: 13 * pt }
        }
    }
    Column {
        objectName: "vpnCurrentUsagePanel"
        spacing: 4
        Text { text: qsTr("Current usage"); color: "#ffffff"; font.pixelSize: 15 * pt; font.bold: true }
        ComboBox { model: typeof vpnClientTokenModel !== "undefined" ? vpnClientTokenModel : ["ZORB"] }
        Repeater {
            model: [[qsTr("Escrow payment"), "10.0"], [qsTr("Escrow spent"), "2.5"], [qsTr("Escrow left"), "7.5"],
                    [qsTr("Summary spent"), "12.0"], [qsTr("Summary left"), "7.5"]]
            delegate: Text { text: modelData[0] + ": " + modelData[1]; color: "#9aa3c0"; font.pixelSize: 13 * pt }
        }
        Row {
            spacing: 8
            Button { text: qsTr("Top up"); onClicked: screen.openPanel("topUp") }
            Button { text: qsTr("Refund"); onClicked: screen.openPanel("refund") }
            Button { text: qsTr("VPN orders"); onClicked: screen.openPanel("orders") }
        }
    }
    Item { Layout.fillHeight: true }
}
