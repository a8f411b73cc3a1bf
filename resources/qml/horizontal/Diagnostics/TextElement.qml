// One figure: a caption and its value, the value optionally coloured.
import QtQuick
import QtQuick.Controls

Row {
    id: element
    property string caption
    property string value
    property color valueColor: currTheme.text
    spacing: 4
    Label { text: element.caption; color: currTheme.textSecondary }
    Label { objectName: element.objectName + "_value"; text: element.value; color: element.valueColor }
}
