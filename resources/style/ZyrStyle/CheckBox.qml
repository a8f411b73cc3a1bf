// The program's check boxes: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.CheckBox {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.visualFocus }
}
