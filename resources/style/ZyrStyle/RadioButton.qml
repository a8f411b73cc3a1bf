// The program's radio buttons: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.RadioButton {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.visualFocus }
}
