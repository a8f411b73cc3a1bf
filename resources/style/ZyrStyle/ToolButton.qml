// The program's tool buttons: a tool button with a label of words ("Copy node info",
// "Details") gets the push buttons' room on both sides of it (ZyrLabelPadding.js); one that
// shows an icon or a single sign (✕, ✎, ‹) keeps Fusion's 6 pixels.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion
import "ZyrLabelPadding.js" as ZyrLabelPadding

Fusion.ToolButton {
    id: zyrToolButton
    horizontalPadding: display !== T.AbstractButton.IconOnly && text.length > 1
                       ? ZyrLabelPadding.of(zyrLabelMetrics.height) : 6

    FontMetrics {
        id: zyrLabelMetrics
        font: zyrToolButton.font
    }
}
