// A label and its value (or control) on one line of a settings card; `stacked` puts the label
// above a control that needs the whole width (a text field in the narrow compact layout).
import QtQuick
import QtQuick.Layouts

GridLayout {
    id: row
    property string label
    property bool stacked: false
    default property alias content: holder.data
    Layout.fillWidth: true
    columns: stacked ? 1 : 2
    columnSpacing: 8 * pt
    rowSpacing: 4 * pt
    Text {
        id: labelText
        text: row.label
        color: currTheme.textSecondary
        font.pixelSize: 13 * pt
        Layout.fillWidth: row.stacked
        // The compact layout is narrow; the column is never narrower than the label's longest
        // word, which wraps at word boundaries only ("Подключение" stays whole).
        Layout.preferredWidth: row.stacked ? -1 : Math.max((rootWindow.isVertical ? 96 : 150) * pt, longestWord.width + 2)
        wrapMode: Text.WordWrap
        TextMetrics {
            id: longestWord
            font: labelText.font
            text: row.label.split(/\s+/).reduce(function (a, b) { return b.length > a.length ? b : a }, "")
        }
    }
    RowLayout {
        id: holder
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: row.stacked ? -1 : 0  // beside the label: what it leaves, not what the controls would like
        spacing: 8 * pt
    }
}
