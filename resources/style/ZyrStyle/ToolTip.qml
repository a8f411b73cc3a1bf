// The program's tooltips: Fusion's, standing where they cover none of the controls around
// their own (ZyrTipPlace.js): a tooltip above a button must not lie over the button above it
// in a column, nor one below a header button over the row under it. A tooltip closes once the
// keyboard goes somewhere outside its control: a click that opened a popup or another page
// leaves the pointer, and so the hover, where it was, and the tooltip stayed over what came.
// After the keyboard moved, a control's hover tooltip waits for the pointer to move
// (ZyrTipPointer): a control that came under a pointer at rest (a page scrolled to the control
// Tab reached, a popup closed over its opener) is hovered anew by the toolkit, and its tooltip
// showed over the page, away from the control the keyboard is on. The pointer moved while the
// control is still hovered, the tooltip shows.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import ZyrTipPointer 1.0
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

    // A control's hover tooltip (ToolTip.visible bound to its hover), not one shown otherwise.
    function zyrHovered() { return !!parent && parent.hovered === true }
    // A hover tooltip held back while the pointer rests.
    property bool zyrWaiting: false
    onOpened: {
        zyrWaiting = false
        if (ZyrTipPointer.resting && zyrHovered()) {
            zyrWaiting = true
            close()
        }
    }
    Connections {
        target: ZyrTipPointer
        function onRestingChanged() {
            if (ZyrTipPointer.resting || !zyrToolTip.zyrWaiting)
                return
            zyrToolTip.zyrWaiting = false
            if (zyrToolTip.zyrHovered() && zyrToolTip.parent.visible && zyrToolTip.text !== "")
                zyrToolTip.open()
        }
    }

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
