// One figure: a caption and its value, the value optionally coloured; a value the tool did not
// send reads "—".
import QtQuick
import QtQuick.Controls
import "DiagFormat.js" as DiagFormat

Row {
    id: element
    property string caption
    property string value
    property color valueColor: currTheme.text
    spacing: 4
    Label { text: element.caption; color: currTheme.textSecondary }
    Label { objectName: element.objectName + "_value"; text: DiagFormat.orDash(element.value); color: element.valueColor }
}
