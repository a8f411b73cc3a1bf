// The status selector of the compact history page: "Error" shown, "Declined" passed.
import QtQuick
import QtQuick.Controls

TabBar {
    id: bar
    objectName: "historyStatusBar"
    readonly property var statuses: [
        { tag: "All statuses", name: qsTr("All statuses") },
        { tag: "Pending", name: qsTr("Pending") },
        { tag: "Sent", name: qsTr("Sent") },
        { tag: "Received", name: qsTr("Received") },
        { tag: "Declined", name: qsTr("Error") }
    ]
    Repeater {
        model: bar.statuses
        delegate: TabButton {
            objectName: "historyStatus_" + modelData.tag
            text: modelData.name
            width: implicitWidth
            onClicked: modelHistory.setCurrentStatus(modelData.tag)
        }
    }
}
