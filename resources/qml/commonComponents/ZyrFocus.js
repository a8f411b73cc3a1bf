// Where the keyboard goes when a form, a step or a sheet opens: its own first field when it
// names one (`firstField`), else the first control Tab would reach inside it. A control that
// is hidden or disabled is never chosen, so Enter never presses something the user cannot see.
.pragma library

function holds(container, item) {
    for (var p = item; p; p = p.parent)
        if (p === container)
            return true
    return false
}

function shown(item) {
    return item && item.visible && item.enabled && item.width > 0 && item.height > 0
}

// The first control of `container` in Tab's order, or null.
function first(container) {
    if (!container || !container.visible)
        return null
    var start = container.nextItemInFocusChain(true)
    var item = start
    for (var guard = 0; item && guard < 500; ++guard) {
        if (!holds(container, item))
            return null
        if (shown(item))
            return item
        item = item.nextItemInFocusChain(true)
        if (item === start)
            return null
    }
    return null
}

// Gives the keyboard to `container`'s first field; true when something took it.
function enter(container) {
    if (!container)
        return false
    var target = container.firstField && shown(container.firstField) ? container.firstField : first(container)
    if (!target)
        return false
    target.forceActiveFocus(Qt.TabFocusReason)
    return true
}
