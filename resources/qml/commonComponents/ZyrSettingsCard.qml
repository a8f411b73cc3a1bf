// One titled card of the settings screens; its children stack in a column.
import QtQuick
import QtQuick.Layouts

Rectangle {
    id: card
    property string title
    property string iconName: ""
    default property alias content: column.data

    color: currTheme.panel
    radius: 12 * pt
    border.color: currTheme.border
    implicitHeight: column.implicitHeight + 32 * pt

    ColumnLayout {
        id: column
        x: 16 * pt
        y: 16 * pt
        width: card.width - 32 * pt
        spacing: 10 * pt
        RowLayout {
            spacing: 8 * pt
            Image {
                visible: card.iconName !== ""
                source: card.iconName !== "" ? "qrc:/icons/accent/" + card.iconName + ".svg" : ""
                sourceSize: Qt.size(18 * pt, 18 * pt)
            }
            Text {
                text: card.title
                color: currTheme.text
                font.pixelSize: 16 * pt
                font.bold: true
            }
        }
    }
}
