// The right panel when no fund is chosen: the way to create one.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: panel
    objectName: "defaultSharedFundsPanel"
    property real ui: 1
    property bool canCreate: false
    signal createClicked()
    Text { text: qsTr("Actions"); color: "#ffffff"; font.pixelSize: 18 * panel.ui; font.bold: true }
    Button {
        objectName: "sharedFundsCreatePanelButton"
        Layout.fillWidth: true
        text: qsTr("Create shared fund")
        enabled: panel.canCreate
        onClicked: panel.createClicked()
    }
    Item { Layout.fillHeight: true }
}
