// An address on one line. Cut for width, it loses its middle ("…") and keeps its start and
// its end, which a user compares with the address they were given; the shown text is the
// cut one, a screen reader reads the whole address. Placed in a layout it takes the width
// left beside its neighbours and asks for the whole address's width.
import QtQuick
import QtQuick.Layouts

Text {
    id: root
    property string address: ""

    textFormat: Text.PlainText
    text: metrics.elidedText
    Layout.fillWidth: true
    Layout.minimumWidth: 0
    Layout.preferredWidth: Math.ceil(metrics.advanceWidth) + 1
    Accessible.role: Accessible.StaticText
    Accessible.name: address

    TextMetrics {
        id: metrics
        font: root.font
        text: root.address
        elide: Text.ElideMiddle
        elideWidth: Math.max(0, root.width)
    }
}
