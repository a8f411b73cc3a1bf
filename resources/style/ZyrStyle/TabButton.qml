// The program's tab buttons: room on both sides of the label (ZyrLabelPadding.js), where
// Fusion's 2 pixels let a tab sized to its label fill it edge to edge.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import "ZyrLabelPadding.js" as ZyrLabelPadding

Fusion.TabButton {
    id: zyrTabButton
    // Whole pixels: a layout gives an item a whole number of pixels, and a button that asked
    // for 83.4 and got 83 had its label cut short ("Check for updat...").
    implicitWidth: Math.ceil(Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                      implicitContentWidth + leftPadding + rightPadding))
    horizontalPadding: ZyrLabelPadding.of(zyrLabelMetrics.height)

    FontMetrics {
        id: zyrLabelMetrics
        font: zyrTabButton.font
    }

    ZyrFocusRing { shown: zyrTabButton.visualFocus }
}
