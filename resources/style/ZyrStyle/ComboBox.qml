// The program's combo boxes: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.ComboBox {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.visualFocus || zyrControl.editable && !!zyrControl.contentItem && zyrControl.contentItem.activeFocus }
}
