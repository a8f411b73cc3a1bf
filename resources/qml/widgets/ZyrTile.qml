// A pressable area made of its own children (a menu entry, a tab, a list row): the mouse, Tab
// with Enter or Space, and a ring while it has the keyboard focus. `activated` is its click.
// A click gives the tile the focus, as a button's does, so the ring leaves the tile the
// keyboard was on; the ring is drawn for the keyboard's focus only, as a button's frame is.
import QtQuick

Item {
    id: tile
    signal activated()
    property alias hovered: mouse.containsMouse
    // The ring may be drawn inside, where the tile fills a clipping list.
    property real ringInset: 1
    // The focus came with a click (until it leaves the tile).
    property bool focusByMouse: false
    onActiveFocusChanged: if (!activeFocus) focusByMouse = false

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
        onClicked: {
            if (!tile.activeFocus) {
                tile.forceActiveFocus(Qt.MouseFocusReason)
                tile.focusByMouse = true
            }
            tile.activated()
        }
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: tile.ringInset
        visible: tile.activeFocus && !tile.focusByMouse
        color: "transparent"
        border.color: "#8ff5dc"  // the style's ring colour (ZyrStyle/ZyrFocusRing.qml)
        border.width: 2
        radius: 4
        z: 100
    }
}
