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
        // The chain comes back to the container itself when nothing in it can be shown yet:
        // that is no control.
        if (item !== container && shown(item))
            return item
        item = item.nextItemInFocusChain(true)
        if (item === start)
            return null
    }
    return null
}

// The first field a form inside `container` names (the container itself, or a form it
// holds a few levels down), or null.
function namedField(container, depth) {
    if (!container)
        return null
    if (container.firstField !== undefined)
        return container.firstField && shown(container.firstField) ? container.firstField : null
    if ((depth || 0) >= 4)
        return null
    var kids = container.children || []
    for (var i = 0; i < kids.length; ++i) {
        var found = namedField(kids[i], (depth || 0) + 1)
        if (found)
            return found
    }
    return null
}

// Gives the keyboard to `container`'s first field; true when something took it.
function enter(container) {
    if (!container)
        return false
    var target = namedField(container, 0) || first(container)
    if (!target)
        return false
    target.forceActiveFocus(Qt.TabFocusReason)
    return true
}

// Gives the keyboard to the first field a form in `container` names, and to nothing else
// (a sheet that asks for a decision keeps the focus on itself); true when one took it.
function enterNamed(container) {
    var target = namedField(container, 0)
    if (!target)
        return false
    target.forceActiveFocus(Qt.TabFocusReason)
    return true
}
