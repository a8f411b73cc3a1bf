// The program's tooltips: Fusion's, standing where they cover none of the controls around
// their own (ZyrTipPlace.js): a tooltip above a button must not lie over the button above it
// in a column, nor one below a header button over the row under it. A tooltip closes once the
// keyboard goes somewhere outside its control: a click that opened a popup or another page
// leaves the pointer, and so the hover, where it was, and the tooltip stayed over what came.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import "ZyrTipPlace.js" as ZyrTipPlace

Fusion.ToolTip {
    id: zyrToolTip
    x: 0
    y: 0
    function zyrPlace() {
        if (!parent)
            return
        var at = ZyrTipPlace.place(parent, implicitWidth, implicitHeight, 3, margins)
        x = at.x
        y = at.y
    }
    onAboutToShow: zyrPlace()
    onParentChanged: if (visible) zyrPlace()
    onImplicitWidthChanged: if (visible) zyrPlace()
    onImplicitHeightChanged: if (visible) zyrPlace()

    function zyrHolds(item) {
        for (var p = item; p; p = p.parent)
            if (p === parent)
                return true
        return false
    }
    Connections {
        target: zyrToolTip.visible && zyrToolTip.parent ? zyrToolTip.parent.Window.window : null
        function onActiveFocusItemChanged() {
            var focused = zyrToolTip.parent ? zyrToolTip.parent.Window.activeFocusItem : null
            if (!zyrToolTip.zyrHolds(focused))
                zyrToolTip.close()
        }
    }
}
