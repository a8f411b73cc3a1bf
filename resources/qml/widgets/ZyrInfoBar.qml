// A short message at the bottom of the window that hides itself after a few seconds. It never
// lies over a button: shown where a button is (a panel's "Retry" and "Cancel" at the bottom),
// it rises above it, and if no place above is free it stands at the top.
import QtQuick

Rectangle {
    id: bar
    property string text
    property string icon
    // How far above its usual place the notice stands, chosen at each show.
    property real lift: 0
    readonly property real baseMargin: 60 * pt
    function show(message, iconName) {
        // The same notice again is told again: a screen reader hears it as an alert each time
        // its words are put (the words go and come back in one turn, told once).
        text = ""
        text = message
        icon = iconName || ""
        visible = true
        place()
        hideTimer.restart()
    }

    // The buttons under `root` that are on screen, as rectangles in the bar's parent.
    function buttonRects(root, out) {
        if (!root || !root.visible || root === bar)
            return out
        // A control that is clicked (every button of the toolkit has these three).
        if (root.clicked !== undefined && root.pressed !== undefined && root.checkable !== undefined
                && root.width > 0 && root.height > 0) {
            var p = root.mapToItem(bar.parent, 0, 0)
            out.push(Qt.rect(p.x, p.y, root.width, root.height))
            return out
        }
        var kids = root.children
        for (var i = 0; i < kids.length; ++i)
            buttonRects(kids[i], out)
        return out
    }
    function overlaps(a, x, y, w, h) {
        return a.x < x + w && x < a.x + a.width && a.y < y + h && y < a.y + a.height
    }
    // From the usual place upwards: past every button the notice would cover.
    function place() {
        lift = 0
        if (!parent)
            return
        var rects = buttonRects(parent, [])
        var gap = 8 * pt
        var x = (parent.width - width) / 2
        var usual = parent.height - baseMargin - height
        var y = usual
        for (var moved = true; moved && y >= 0;) {
            moved = false
            for (var i = 0; i < rects.length; ++i) {
                if (overlaps(rects[i], x - gap, y - gap, width + 2 * gap, height + 2 * gap)) {
                    y = rects[i].y - gap - height
                    moved = true
                }
            }
        }
        if (y < 0) {
            // No free place above: the top of the window, clear of the bottom's controls.
            y = gap
        }
        lift = usual - y
    }

    visible: false
    z: 150
    // Within the window and at most a readable line's width: a long notice (a path, a reason)
    // wraps onto more lines instead of running across the whole window and its panels.
    readonly property real maxWidth: Math.min(520 * pt, parent ? parent.width - 20 * pt : 520 * pt)
    width: Math.min(label.implicitWidth + 40 * pt, maxWidth)
    height: Math.max(40 * pt, label.height + 16 * pt)
    radius: 8 * pt
    color: "#2a2e3f"
    border.color: "#3a3f55"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: baseMargin + lift
    Text {
        id: label
        objectName: "infoBarText"
        readonly property int zyrAccessibleRole: Accessible.AlertMessage
        Accessible.name: text
        anchors.centerIn: parent
        width: Math.min(implicitWidth, bar.width - 40 * pt)
        // Between words; only a word longer than the whole line (a path) is broken.
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: bar.text
        color: "#ffffff"
        font.pixelSize: 14 * pt
    }
    Timer { id: hideTimer; interval: 3000; onTriggered: bar.visible = false }
}
