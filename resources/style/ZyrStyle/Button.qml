// Every push button of the program: the Fusion button with room on both sides of its label
// (ZyrLabelPadding.js). Fusion's own 4 pixels let long labels ("Разблокировать", "Zkontrolovat
// aktualizace", "Check for updates") fill their buttons edge to edge. A button that sets its
// own horizontal padding keeps it.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import "ZyrLabelPadding.js" as ZyrLabelPadding

Fusion.Button {
    id: zyrButton
    // Whole pixels: a layout gives an item a whole number of pixels, and a button that asked
    // for 83.4 and got 83 had its label cut short ("Check for updat...").
    implicitWidth: Math.ceil(Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                      implicitContentWidth + leftPadding + rightPadding))
    horizontalPadding: ZyrLabelPadding.of(zyrLabelMetrics.height)
    // Fusion draws a disabled button with the colours of an enabled one under the program's
    // palette: a disabled one is dimmed (a button that sets its own opacity keeps it).
    opacity: enabled ? 1 : 0.45

    FontMetrics {
        id: zyrLabelMetrics
        font: zyrButton.font
    }

    ZyrFocusRing { shown: zyrButton.visualFocus }
}
