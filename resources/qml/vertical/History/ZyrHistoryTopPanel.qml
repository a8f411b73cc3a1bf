// The status selector of the compact history page: "Error or declined" shown, "Declined" passed. The
// choices wrap onto a second line where the language's words do not fit one (a row that
// scrolled sideways hid "Erro" or "Ошибка" past the window's edge).
import QtQuick
import QtQuick.Controls

Flow {
    id: bar
    objectName: "historyStatusBar"
    spacing: 4 * (typeof pt !== "undefined" ? pt : 1)
    readonly property var statuses: [
        { tag: "All statuses", name: qsTr("All statuses") },
        { tag: "Pending", name: qsTr("Pending") },
        { tag: "Sent", name: qsTr("Sent") },
        { tag: "Received", name: qsTr("Received") },
        { tag: "Declined", name: qsTr("Error or declined") }
    ]
    ButtonGroup { id: group }
    Repeater {
        model: bar.statuses
        delegate: TabButton {
            objectName: "historyStatus_" + modelData.tag
            text: modelData.name
            checkable: true
            checked: index === 0
            ButtonGroup.group: group
            width: Math.min(implicitWidth, bar.width)
            // A filter: one of a group, not a page.
            readonly property int zyrAccessibleRole: Accessible.RadioButton
            Accessible.description: qsTr("Status filter")
            onClicked: modelHistory.setCurrentStatus(modelData.tag)
        }
    }
}
