// The filter chips of the native dApps list: "Verified", "Unverified", "Both".
import QtQuick
import QtQuick.Controls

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
        Rectangle {
            objectName: "dappsFilter_" + modelData.key
            property string text: chipText.text
            property bool selected: row.currentKey === modelData.key
            width: chipText.implicitWidth + 24 * pt
            height: 28 * pt
            radius: height / 2
            color: selected ? currTheme.highlight : "transparent"
            border.color: selected ? currTheme.highlight : currTheme.border
            opacity: row.enabled ? 1 : 0.5
            Text {
                id: chipText
                anchors.centerIn: parent
                text: modelData.label
                color: parent.selected ? currTheme.background : currTheme.text
                font.pixelSize: 12 * pt
            }
            MouseArea {
                anchors.fill: parent
                enabled: row.enabled
                onClicked: {
                    row.currentKey = modelData.key
                    row.filterSelected(modelData.key)
                }
            }
        }
    }
}
