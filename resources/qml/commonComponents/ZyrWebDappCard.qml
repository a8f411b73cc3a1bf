// One web dApp: its icon (or the first letter of its name), its name and its address. The
// whole card is one button Tab reaches, named by the dApp, its address its description.
import QtQuick
import "qrc:/widgets"

Rectangle {
    id: card
    property var entry: ({})
    signal clicked()
    height: 64 * pt
    radius: 8 * pt
    color: cardArea.containsMouse ? currTheme.border : currTheme.panel

    readonly property string entryName: entry && entry.name ? String(entry.name) : ""
    readonly property string entryIcon: entry && entry.icon ? String(entry.icon) : ""

    Rectangle {
        id: mark
        x: 12 * pt
        anchors.verticalCenter: parent.verticalCenter
        width: 40 * pt
        height: 40 * pt
        radius: 20 * pt
        color: currTheme.menu
        Image {
            anchors.centerIn: parent
            visible: card.entryIcon !== ""
            source: card.entryIcon !== "" ? "qrc:/icons/web3/" + card.entryIcon : ""
            sourceSize: Qt.size(24 * pt, 24 * pt)
        }
        Text {
            anchors.centerIn: parent
            visible: card.entryIcon === ""
            text: card.entryName !== "" ? card.entryName.charAt(0).toUpperCase() : "?"
            color: currTheme.highlight
            font.pixelSize: 18 * pt
            font.bold: true
        }
    }
    Column {
        anchors.left: mark.right
        anchors.leftMargin: 12 * pt
        anchors.right: parent.right
        anchors.rightMargin: 12 * pt
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2 * pt
        Text {
            objectName: "webDappName"
            width: parent.width
            text: card.entryName
            color: currTheme.text
            font.pixelSize: 14 * pt
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "webDappUrl"
            width: parent.width
            text: card.entry && card.entry.url ? String(card.entry.url) : ""
            color: currTheme.textSecondary
            font.pixelSize: 12 * pt
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
    ZyrTile {
        id: cardArea
        anchors.fill: parent
        readonly property bool containsMouse: hovered
        Accessible.name: card.entryName
        Accessible.description: card.entry && card.entry.url ? String(card.entry.url) : ""
        onActivated: card.clicked()
    }
}
