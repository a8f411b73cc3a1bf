// The program's combo boxes: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml). An
// arrow key on a closed combo box opens its list instead of choosing the next value: a
// keyboard or screen reader user who arrows to hear the values changes nothing until Return
// (a layout or a network chosen by the first arrow rebuilt the window under them).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.ComboBox {
    id: zyrControl
    ZyrFocusRing { shown: zyrControl.visualFocus || zyrControl.editable && !!zyrControl.contentItem && zyrControl.contentItem.activeFocus }
    function zyrOpenOnArrow(event) {
        if (zyrControl.editable || zyrControl.popup.visible || event.modifiers !== Qt.NoModifier) {
            event.accepted = false
            return
        }
        zyrControl.popup.open()
        event.accepted = true
    }
    Keys.onUpPressed: function (event) { zyrOpenOnArrow(event) }
    Keys.onDownPressed: function (event) { zyrOpenOnArrow(event) }
}
