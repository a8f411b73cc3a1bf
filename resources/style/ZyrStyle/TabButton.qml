// The program's tab buttons: room on both sides of the label (ZyrLabelPadding.js), where
// Fusion's 2 pixels let a tab sized to its label fill it edge to edge.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import "ZyrLabelPadding.js" as ZyrLabelPadding

Fusion.TabButton {
    id: zyrTabButton
    horizontalPadding: ZyrLabelPadding.of(zyrLabelMetrics.height)

    FontMetrics {
        id: zyrLabelMetrics
        font: zyrTabButton.font
    }
}
