// Where a tooltip stands: beside its control where it covers no neighbouring control (a button,
// a field) and stays within the window: above, else below, else right, else left of the
// control; where every place covers one, the place that covers fewest.
.pragma library

// The window's root item above `item`.
function topItem(item) {
    var top = item
    while (top.parent)
        top = top.parent
    return top
}

// Whether an item is a control a person works: a button (it has these three) or anything else
// that takes the keyboard by Tab (fields, combo boxes, sliders).
function isControl(item) {
    return (item.clicked !== undefined && item.pressed !== undefined && item.checkable !== undefined)
        || item.activeFocusOnTab === true
}

// The rectangles, in the control's coordinates, of the controls near `control`: those under its
// ancestor `levels` steps up, but not the control and what it holds.
function neighbours(control, levels) {
    var root = control
    for (var i = 0; i < levels && root.parent; ++i)
        root = root.parent
    var out = []
    var budget = 3000  // items looked at, at most
    var stack = [root]
    while (stack.length > 0 && budget-- > 0) {
        var item = stack.pop()
        if (item === control || !item.visible)
            continue
        if (item !== root && isControl(item)) {
            if (item.width > 0 && item.height > 0) {
                var p = item.mapToItem(control, 0, 0)
                out.push(Qt.rect(p.x, p.y, item.width, item.height))
            }
            continue
        }
        var kids = item.children
        for (var k = 0; k < kids.length; ++k)
            stack.push(kids[k])
    }
    return out
}

function overlaps(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
}

// The tooltip's place in the control's coordinates ({x, y}) for a tooltip of w × h, `gap` away
// from the control and `margin` within the window.
function place(control, w, h, gap, margin) {
    if (!control)
        return { x: 0, y: 0 }
    var top = topItem(control)
    var origin = control.mapToItem(top, 0, 0)
    var cw = control.width, ch = control.height
    var tries = [
        { x: (cw - w) / 2, y: -h - gap, vertical: true },
        { x: (cw - w) / 2, y: ch + gap, vertical: true },
        { x: cw + gap, y: (ch - h) / 2, vertical: false },
        { x: -w - gap, y: (ch - h) / 2, vertical: false }
    ]
    var near = neighbours(control, 3)
    var best = null, bestCount = -1
    for (var i = 0; i < tries.length; ++i) {
        var t = tries[i]
        var wx = origin.x + t.x, wy = origin.y + t.y
        // Above or below, it slides along the control's edge to stay within the window.
        if (t.vertical)
            wx = Math.max(margin, Math.min(wx, top.width - w - margin))
        else
            wy = Math.max(margin, Math.min(wy, top.height - h - margin))
        if (wx < margin - 0.5 || wy < margin - 0.5 || wx + w > top.width - margin + 0.5 || wy + h > top.height - margin + 0.5)
            continue
        var r = Qt.rect(wx - origin.x, wy - origin.y, w, h)
        var count = 0
        for (var n = 0; n < near.length; ++n)
            if (overlaps(r, near[n]))
                ++count
        if (count === 0)
            return { x: r.x, y: r.y }
        if (best === null || count < bestCount) {
            best = r
            bestCount = count
        }
    }
    return best !== null ? { x: best.x, y: best.y } : { x: tries[0].x, y: tries[0].y }
}
