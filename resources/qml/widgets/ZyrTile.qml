// A pressable area made of its own children (a menu entry, a tab, a list row): the mouse, Tab
// with Enter or Space, and a ring while it has the keyboard focus. `activated` is its click.
import QtQuick

Item {
    id: tile
    signal activated()
    property alias hovered: mouse.containsMouse
    // The ring may be drawn inside, where the tile fills a clipping list.
    property real ringInset: 1

    activeFocusOnTab: visible && enabled
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: tile.activated()
    Keys.onEnterPressed: tile.activated()
    Keys.onSpacePressed: tile.activated()

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: tile.enabled
        onClicked: tile.activated()
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: tile.ringInset
        visible: tile.activeFocus
        color: "transparent"
        border.color: "#7aa2ff"
        border.width: 2
        radius: 4
        z: 100
    }
}
