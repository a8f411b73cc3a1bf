// One title/value row of the transaction details panel; a value longer than its field is
// cut with an ellipsis and shown whole in a tooltip.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

RowLayout {
    id: row
    property string title
    property string value
    property color valueColour: palette.text
    property bool copyButton: false
    property string copyNotice: ""
    spacing: 8

    Label {
        objectName: "detailTitle"
        text: row.title
        color: palette.placeholderText
        Layout.preferredWidth: 120
    }
    Label {
        id: valueLabel
        objectName: "detailValue"
        text: row.value
        color: row.valueColour
        elide: Text.ElideMiddle
        Layout.fillWidth: true
        ToolTip.visible: truncated && valueArea.containsMouse
        ToolTip.text: row.value
        MouseArea { id: valueArea; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
    }
    ZyrCopyButton {
        visible: row.copyButton
        textToCopy: row.value
        notificationText: row.copyNotice
        Accessible.name: qsTr("Copy %1").arg(row.title)
    }
}
