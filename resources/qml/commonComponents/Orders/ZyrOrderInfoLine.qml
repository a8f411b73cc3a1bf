// One line of an order card: a label on the left, the value on the right.
import QtQuick

Item {
    id: line
    property string label
    property string value
    implicitHeight: 20 * pt
    Text {
        objectName: line.objectName + "_label"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: line.label
        color: currTheme.textSecondary
        font.pixelSize: 12 * pt
    }
    Text {
        objectName: line.objectName + "_value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width * 0.6
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideMiddle
        text: line.value
        color: currTheme.text
        font.pixelSize: 12 * pt
    }
}
