// The pending withdrawals of the chosen fund as the right panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

ColumnLayout {
    id: panel
    objectName: "pendingWithdrawalsSharedFundsPanel"
    property real ui: 1
    signal closed()
    signal notice(string text, bool ok)
    RowLayout {
        Layout.fillWidth: true
        Text { Layout.fillWidth: true; text: qsTr("Pending withdrawals"); color: "#ffffff"; font.pixelSize: 18 * panel.ui; font.bold: true }
        ToolButton { text: "✕"; Accessible.name: qsTr("Close"); onClicked: panel.closed() }
    }
    SharedFundsPendingContent {
        Layout.fillWidth: true
        Layout.fillHeight: true
        ui: panel.ui
        onNotice: function (text, ok) { panel.notice(text, ok) }
    }
}
