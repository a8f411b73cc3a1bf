// The Logs page's header: the button that opens the export popup.
import QtQuick
import QtQuick.Controls

Item {
    id: panel
    objectName: "logsTopPanel"
    signal openExport()
    implicitHeight: 44

    Button {
        objectName: "logsExportButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Export failure logs")
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Export failure logs to file")
        onClicked: panel.openExport()
    }
}
