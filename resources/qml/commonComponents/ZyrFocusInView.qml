// Keeps the control that has the keyboard inside the visible part of a Flickable: a field
// reached by Tab below the fold scrolls up into view, so nothing is ticked or typed blind.
import QtQuick

Item {
    id: keeper
    property Flickable flickable: null
    property real margin: 12
    visible: false
    width: 0
    height: 0
    readonly property Item focused: flickable ? flickable.Window.activeFocusItem : null
    onFocusedChanged: Qt.callLater(reveal)

    function reveal() {
        var f = keeper.flickable
        var item = keeper.focused
        if (!f || !item)
            return
        var inside = false
        for (var p = item; p; p = p.parent)
            if (p === f.contentItem) {
                inside = true
                break
            }
        if (!inside)
            return
        var top = item.mapToItem(f.contentItem, 0, 0).y - margin
        var bottom = top + item.height + 2 * margin
        var maxY = Math.max(0, f.contentHeight - f.height)
        if (top < f.contentY)
            f.contentY = Math.max(0, top)
        else if (bottom > f.contentY + f.height)
            f.contentY = Math.min(maxY, bottom - f.height)
    }
}
