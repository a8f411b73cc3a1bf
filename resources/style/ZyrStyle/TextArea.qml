// The program's text areas: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml) inside
// the area's edge, as an area mostly fills a clipping scroll view.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.TextArea {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.activeFocus; inside: true }
}
