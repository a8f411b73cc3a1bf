// Every push button of the program: the Fusion button with room on both sides of its label
// (ZyrLabelPadding.js). Fusion's own 4 pixels let long labels ("Разблокировать", "Zkontrolovat
// aktualizace", "Check for updates") fill their buttons edge to edge. A button that sets its
// own horizontal padding keeps it.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import "ZyrLabelPadding.js" as ZyrLabelPadding

Fusion.Button {
    id: zyrButton
    horizontalPadding: ZyrLabelPadding.of(zyrLabelMetrics.height)

    FontMetrics {
        id: zyrLabelMetrics
        font: zyrButton.font
    }
}
