// A check box whose text wraps onto as many lines as it needs, so a long statement is read
// whole beside its box.
import QtQuick
import QtQuick.Controls

CheckBox {
    id: box
    property color textColor: "#ffffff"
    contentItem: Text {
        text: box.text
        font: box.font
        color: box.textColor
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        leftPadding: box.indicator.width + box.spacing
    }
}
