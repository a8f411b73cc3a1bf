// The verificators of the chosen fund as the right panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

ColumnLayout {
    id: panel
    objectName: "verificatorsSharedFundsPanel"
    property real ui: 1
    signal closed()
    signal copied(string notice)
    RowLayout {
        Layout.fillWidth: true
        Text { Layout.fillWidth: true; text: qsTr("Verificators"); color: "#ffffff"; font.pixelSize: 18 * panel.ui; font.bold: true }
        ToolButton { text: "✕"; Accessible.name: qsTr("Close"); onClicked: panel.closed() }
    }
    SharedFundsVerificatorsContent {
        Layout.fillWidth: true
        Layout.fillHeight: true
        ui: panel.ui
        onCopied: function (notice) { panel.copied(notice) }
    }
}
