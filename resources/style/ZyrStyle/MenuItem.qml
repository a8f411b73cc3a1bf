// The program's menu entries: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuItem {
    id: zyrControl
    // Rows of a clipping list: the ring stands inside the row.
    ZyrFocusRing { shown: zyrControl.visualFocus; inside: true }
}
