// A short message at the bottom of the window that hides itself after a few seconds.
import QtQuick

Rectangle {
    id: bar
    property string text
    property string icon
    function show(message, iconName) {
        text = message
        icon = iconName || ""
        visible = true
        hideTimer.restart()
    }
    visible: false
    z: 150
    // Within the window: a long notice (a path) wraps instead of running past both edges.
    width: Math.min(label.implicitWidth + 40 * pt, parent ? parent.width - 20 * pt : label.implicitWidth + 40 * pt)
    height: Math.max(40 * pt, label.height + 16 * pt)
    radius: 8 * pt
    color: "#2a2e3f"
    border.color: "#3a3f55"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 60 * pt
    Text {
        id: label
        objectName: "infoBarText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, bar.width - 40 * pt)
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: bar.text
        color: "#ffffff"
        font.pixelSize: 14 * pt
    }
    Timer { id: hideTimer; interval: 3000; onTriggered: bar.visible = false }
}
