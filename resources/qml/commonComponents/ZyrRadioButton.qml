// A radio button whose keyboard focus is seen: a light ring around its circle, of at least
// 3:1 against the dark card and the circle's own fill (the style's ring, the highlight's
// dark teal around a dark circle, was hardly told from the circle).
import QtQuick
import QtQuick.Controls

RadioButton {
    id: control
    Rectangle {
        objectName: "radioFocusRing"
        visible: control.visualFocus
        x: control.indicator ? control.indicator.x - 3 : 0
        y: control.indicator ? control.indicator.y - 3 : 0
        width: control.indicator ? control.indicator.width + 6 : 0
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: "#8ff5dc"
    }
}
