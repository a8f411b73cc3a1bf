// The program's text areas: Fusion's, with the style's keyboard ring (ZyrFocusRing.qml) inside
// the area's edge, as an area mostly fills a clipping scroll view. An area that scrolls in a
// view (a ScrollView's or a Flickable's content) is as tall as its text: its ring is drawn on
// the view instead, so that all four edges are in sight.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.TextArea {
    id: zyrControl
    readonly property Item zyrScroller: parent && parent.parent && parent.parent.contentItem === parent
                                        && parent.parent.contentY !== undefined ? parent.parent : null
    ZyrFocusRing {
        parent: zyrControl.zyrScroller ? zyrControl.zyrScroller : zyrControl
        shown: zyrControl.activeFocus
        inside: true
    }
}
