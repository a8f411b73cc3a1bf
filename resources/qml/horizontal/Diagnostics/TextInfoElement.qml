// A figure in percent with its bar.
import QtQuick
import QtQuick.Controls

Column {
    id: element
    property string caption
    property int percent: 0
    spacing: 2
    TextElement { objectName: element.objectName + "_text"; caption: element.caption; value: element.percent + " %" }
    ProgressBarDiagnostic { objectName: element.objectName + "_bar"; value: element.percent; width: 180 }
}
