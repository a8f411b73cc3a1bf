// Keeps the control that has the keyboard inside the visible part of a Flickable: a field
// reached by Tab below the fold scrolls up into view, so nothing is ticked or typed blind.
// With `everyView` it keeps it in sight in every view around it, innermost first (the window
// has one: a list's row reached by Tab below the list scrolls in, in any screen).
import QtQuick

Item {
    id: keeper
    property Flickable flickable: null
    property bool everyView: false
    property real margin: 12
    visible: false
    width: 0
    height: 0
    readonly property Item focused: everyView ? Window.activeFocusItem : (flickable ? flickable.Window.activeFocusItem : null)
    onFocusedChanged: Qt.callLater(reveal)

    // Scrolls `f` so that `item`, inside its content, is shown whole where it can.
    function revealIn(f, item) {
        var top = item.mapToItem(f.contentItem, 0, 0).y - margin
        var bottom = top + item.height + 2 * margin
        var minY = f.originY
        var maxY = Math.max(minY, f.originY + f.contentHeight - f.height)
        if (top < f.contentY)
            f.contentY = Math.max(minY, top)
        else if (bottom > f.contentY + f.height)
            f.contentY = Math.min(maxY, Math.max(top, bottom - f.height))
    }
    function reveal() {
        var item = keeper.focused
        if (!item)
            return
        // Only where the keyboard went: a control given the focus by a click is where the
        // pointer is, and a view moved under it would take the next click on another row.
        var reason = item.focusReason
        if (keeper.everyView && reason !== undefined && reason !== Qt.TabFocusReason && reason !== Qt.BacktabFocusReason)
            return
        for (var p = item.parent; p; p = p.parent) {
            // A view is the Flickable whose content holds the item (a list's or a page's). Only
            // a Flickable is asked for its content: a control's content item may not be made yet,
            // and asking makes it.
            var f = p.parent
            if (!f || !(f instanceof Flickable) || f.contentItem !== p)
                continue
            if (keeper.everyView) {
                revealIn(f, item)
            } else if (f === keeper.flickable) {
                revealIn(f, item)
                return
            }
        }
    }
}
