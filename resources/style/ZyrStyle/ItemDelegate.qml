// The program's list rows: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.ItemDelegate {
    id: zyrControl
    // Rows of a clipping list: the ring stands inside the row.
    ZyrFocusRing { shown: zyrControl.visualFocus; inside: true }
}
