// An order card: the title (tab kind, " Order " and the row number) over the lines of its kind.
import QtQuick
import "OrderForm.js" as Form

Rectangle {
    id: card
    property string kind: "VPN"
    property int row: 0
    property var record: ({})
    property bool selected: false
    signal clicked()

    radius: 12 * pt
    color: currTheme.panel
    border.color: selected ? currTheme.highlight : currTheme.border
    border.width: selected ? 2 : 1
    implicitHeight: content.implicitHeight + 24 * pt

    Column {
        id: content
        x: 12 * pt
        y: 12 * pt
        width: card.width - 24 * pt
        spacing: 4 * pt
        Text {
            objectName: "orderCardTitle_" + card.row
            text: qsTr("%1 Order %2").arg(card.kind).arg(card.row + 1)
            color: currTheme.text
            font.pixelSize: 14 * pt
            font.bold: true
        }
        Repeater {
            model: Form.cardLines(card.kind, card.record)
            ZyrOrderInfoLine {
                objectName: "orderCard_" + card.row + "_" + modelData.name
                width: content.width
                label: modelData.label
                value: modelData.value === undefined ? "" : modelData.value
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: card.clicked()
    }
}
