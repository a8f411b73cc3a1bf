// A bar from 0 to 100: green below 40, orange below 80, red from 80.
import QtQuick

Rectangle {
    id: bar
    property real value: 0
    readonly property color fillColor: barColor(value)
    function barColor(v) {
        return v < 40 ? "#3ecf6e" : v < 80 ? "#ff9f1c" : "#ff5f5f"
    }
    height: 6
    radius: 3
    color: currTheme.border
    Rectangle {
        objectName: bar.objectName + "_fill"
        height: parent.height
        radius: parent.radius
        width: parent.width * Math.max(0, Math.min(100, bar.value)) / 100
        color: bar.fillColor
    }
}
