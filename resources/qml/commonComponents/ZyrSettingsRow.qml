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
        text: row.label
        color: currTheme.textSecondary
        font.pixelSize: 13 * pt
        Layout.fillWidth: row.stacked
        Layout.preferredWidth: row.stacked ? -1 : (rootWindow.isVertical ? 96 : 150) * pt  // the compact layout is narrow
        wrapMode: Text.Wrap
    }
    RowLayout {
        id: holder
        Layout.fillWidth: true
        spacing: 8 * pt
    }
}
