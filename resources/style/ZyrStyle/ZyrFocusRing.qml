// The keyboard's ring of every control of the style: a light line of two pixels, a pixel
// outside the control's edge, so that what lies on both sides of it is the surface the control
// stands on (every surface of the program's theme is dark, and the ring keeps at least 3:1
// against each). Fusion's own sign of the focus, its highlight's dark teal on a dark frame, was
// hardly told from the frame. Where the outside is cut (a clipping view, the window's edge),
// and for a control that asks (`inside`), it is drawn inside the control's edge.
import QtQuick

Rectangle {
    id: ring
    objectName: "zyrFocusRing"
    property bool shown: false
    property bool inside: false
    // Whether the ring outside would be cut, looked at as it shows and while it shows (a view
    // scrolls the control into sight after the keyboard came to it).
    property bool cut: false
    readonly property real outer: border.width + 1
    readonly property real offset: inside || cut ? -1 : outer
    function outsideCut() {
        var control = ring.parent
        if (!control)
            return false
        for (var above = control.parent; above; above = above.parent) {
            if (!above.clip && above.parent)
                continue
            var r = control.mapToItem(above, -outer, -outer, control.width + 2 * outer, control.height + 2 * outer)
            if (r.x < 0 || r.y < 0 || r.x + r.width > above.width || r.y + r.height > above.height)
                return true
        }
        return false
    }
    function place() { cut = shown && outsideCut() }
    onShownChanged: place()
    Timer {
        interval: 100
        repeat: true
        running: ring.shown
        onTriggered: ring.place()
    }
    // While it shows, the control and the row holding it stand above their neighbours: one
    // drawn after them, a pixel or two away (the next row of a card at a small scale), covered
    // the ring's line.
    Binding {
        target: ring.parent
        property: "z"
        value: 2
        when: ring.shown
        restoreMode: Binding.RestoreBindingOrValue
    }
    // The row: the control's parent, unless that is a view or a view's content (a list keeps
    // its own stacking, and a view raised would stand over what is drawn above it).
    readonly property Item row: {
        var p = ring.parent ? ring.parent.parent : null
        if (!p || p.contentY !== undefined || (p.parent && p.parent.contentItem === p))
            return null
        return p
    }
    Binding {
        target: ring.row
        property: "z"
        value: 2
        when: ring.shown
        restoreMode: Binding.RestoreBindingOrValue
    }
    visible: shown
    x: -offset
    y: -offset
    width: parent ? parent.width + 2 * offset : 0
    height: parent ? parent.height + 2 * offset : 0
    z: 100
    radius: 4
    color: "transparent"
    border.width: 2
    border.color: "#8ff5dc"
}
