// The program's text fields: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.TextField {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.activeFocus }
}
