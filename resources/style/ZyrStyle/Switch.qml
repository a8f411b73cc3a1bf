// The program's switches: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.Switch {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.visualFocus }
}
