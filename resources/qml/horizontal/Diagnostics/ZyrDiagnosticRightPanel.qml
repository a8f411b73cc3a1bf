// The Diagnostics page's right panel: the tracked nodes above the available ones.
import QtQuick
import QtQuick.Layouts

Rectangle {
    objectName: "diagRightPanel"
    color: currTheme.panel
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        TrackedNodesBlock { Layout.fillWidth: true; Layout.fillHeight: true }
        AllNodesBlock { Layout.fillWidth: true; Layout.fillHeight: true }
    }
}
