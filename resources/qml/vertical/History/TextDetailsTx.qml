// One title/value row of the transaction sheet, with an optional copy button; a long value
// is cut with an ellipsis and shown whole in a tooltip.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

ColumnLayout {
    id: row
    property string title
    property string value
    property color valueColour: palette.text
    property bool copyButton: false
    property string copyNotice: ""
    spacing: 2

    Label { objectName: "detailTitle"; text: row.title; color: palette.placeholderText; font.pixelSize: 12 * (typeof pt !== "undefined" ? pt : 1) }
    RowLayout {
        Layout.fillWidth: true
        Label {
            objectName: "detailValue"
            text: row.value
            color: row.valueColour
            elide: Text.ElideMiddle
            Layout.fillWidth: true
            ToolTip.visible: truncated && pressed.pressed
            ToolTip.text: row.value
            MouseArea { id: pressed; anchors.fill: parent }
        }
        ZyrCopyButton { visible: row.copyButton; textToCopy: row.value; notificationText: row.copyNotice
                         Accessible.name: qsTr("Copy %1").arg(row.title) }
    }
}
