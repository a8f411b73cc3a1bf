// The compact layout's bottom popup: shows one bottom screen at a time on a small stack.
// A tap outside the popup or Escape closes it; listeners of `closed` learn of every close.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Popup {
    id: popup
    property var stack: []
    readonly property var currentItem: stack.length > 0 ? stack[stack.length - 1] : null

    // Puts `item` on top of the stack and opens the popup.
    function show(item) {
        if (!item)
            return
        var items = stack.filter(function (i) { return i !== item })
        items.push(item)
        stack = items
        arrange()
        open()
    }
    // Removes the top item; hides the popup when the stack becomes empty.
    function pop() {
        var items = stack.slice(0, Math.max(0, stack.length - 1))
        stack = items
        arrange()
        if (items.length === 0)
            close()
    }
    function hide() {
        stack = []
        arrange()
        close()
    }
    function arrange() {
        for (var i = 0; i < holder.children.length; ++i)
            holder.children[i].visible = false
        var top = currentItem
        if (top) {
            top.parent = holder
            top.width = Qt.binding(function () { return holder.width })
            top.anchors.bottom = holder.bottom
            top.visible = true
            // A form shown takes the keyboard in its first field.
            Qt.callLater(function () { if (popup.currentItem === top) ZyrFocus.enterNamed(top) })
        }
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 0
    x: 0
    width: parent ? parent.width : 0
    height: currentItem ? currentItem.height : 0
    y: parent ? parent.height - height : 0
    background: Item {}
    contentItem: Item { id: holder; clip: true }
    onClosed: stack = []
}
