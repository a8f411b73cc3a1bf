// The program's tool buttons: a tool button with a label of words ("Copy node info",
// "Details") gets the push buttons' room on both sides of it (ZyrLabelPadding.js); one that
// shows an icon or a single sign (✕, ✎, ‹) keeps Fusion's 6 pixels.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion
import "ZyrLabelPadding.js" as ZyrLabelPadding

Fusion.ToolButton {
    id: zyrToolButton
    // Whole pixels: a layout gives an item a whole number of pixels, and a button that asked
    // for 83.4 and got 83 had its label cut short ("Check for updat...").
    implicitWidth: Math.ceil(Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                      implicitContentWidth + leftPadding + rightPadding))
    horizontalPadding: display !== T.AbstractButton.IconOnly && text.length > 1
                       ? ZyrLabelPadding.of(zyrLabelMetrics.height) : 6

    FontMetrics {
        id: zyrLabelMetrics
        font: zyrToolButton.font
    }

    ZyrFocusRing { shown: zyrToolButton.visualFocus }
}
