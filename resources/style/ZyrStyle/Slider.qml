// The program's sliders: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.Slider {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.visualFocus }
}
