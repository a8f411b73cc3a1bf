// The create form as the right panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

ColumnLayout {
    id: panel
    objectName: "newSharedFundsPanel"
    property real ui: 1
    signal closed()
    signal result(var answer)
    signal notice(string text, bool ok)
    RowLayout {
        Layout.fillWidth: true
        Text { Layout.fillWidth: true; text: qsTr("New shared funds"); color: "#ffffff"; font.pixelSize: 18 * panel.ui; font.bold: true }
        ToolButton { objectName: "newSharedFundsClose"; text: "✕"; Accessible.name: qsTr("Close"); onClicked: panel.closed() }
    }
    SharedFundsCreateForm {
        Layout.fillWidth: true
        Layout.fillHeight: true
        ui: panel.ui
        onResult: function (answer) { panel.result(answer) }
        onNotice: function (text, ok) { panel.notice(text, ok) }
    }
}
