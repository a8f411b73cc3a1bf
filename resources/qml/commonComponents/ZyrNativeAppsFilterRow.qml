// The filter chips of the native dApps list: "Verified", "Unverified", "Both". Each is a choice
// Tab reaches and Enter or Space takes, read as a radio button checked as it is drawn.
import QtQuick
import QtQuick.Controls
import "qrc:/widgets"

Row {
    id: row
    objectName: "dappsFilterRow"
    property string currentKey: "Both"
    signal filterSelected(string key)
    spacing: 8 * pt

    Repeater {
        model: [
            { key: "Verified", label: qsTr("Verified") },
            { key: "Unverified", label: qsTr("Unverified") },
            { key: "Both", label: qsTr("Both") }
        ]
        ZyrTile {
            id: chip
            objectName: "dappsFilter_" + modelData.key
            property string text: chipText.text
            property bool selected: row.currentKey === modelData.key
            readonly property bool zyrAccessibleChecked: selected
            width: chipText.implicitWidth + 24 * pt
            height: 28 * pt
            enabled: row.enabled
            // Around the chip: on the chosen one's fill the ring would not stand out.
            ringInset: -3 * pt
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.label
            Accessible.description: qsTr("Native dApps filter")
            onActivated: {
                row.currentKey = modelData.key
                row.filterSelected(modelData.key)
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: chip.selected ? currTheme.highlight : "transparent"
                border.color: chip.selected ? currTheme.highlight : currTheme.border
                opacity: row.enabled ? 1 : 0.5
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: modelData.label
                    color: chip.selected ? currTheme.background : currTheme.text
                    font.pixelSize: 12 * pt
                }
            }
        }
    }
}
