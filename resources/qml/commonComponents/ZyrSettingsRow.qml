// A label and its value (or control) on one line of a settings card.
import QtQuick
import QtQuick.Layouts

RowLayout {
    id: row
    property string label
    default property alias content: holder.data
    Layout.fillWidth: true
    spacing: 8 * pt
    Text {
        text: row.label
        color: currTheme.textSecondary
        font.pixelSize: 13 * pt
        Layout.preferredWidth: (rootWindow.isVertical ? 96 : 150) * pt  // the compact layout is narrow
        wrapMode: Text.Wrap
    }
    RowLayout {
        id: holder
        Layout.fillWidth: true
        spacing: 8 * pt
    }
}
