// A switch whose label wraps to the room of its card instead of pushing the card wider
// (longer labels of other languages, the compact layout's narrow column).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Switch {
    id: control
    Layout.fillWidth: true
    palette.windowText: currTheme.text
    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.palette.windowText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
