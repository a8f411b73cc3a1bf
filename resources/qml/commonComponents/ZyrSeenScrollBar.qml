// The vertical bar of a ScrollView whose content may be longer than it (the approval's rows
// and its technical view): placed as the style places a view's bar, but kept in sight while
// `overflows` holds and drawn in a light grey that stands out from the dark card (over 3:1;
// the style's own mid grey hardly showed), so that a user sees there is more below.
import QtQuick
import QtQuick.Controls

ScrollBar {
    id: bar
    property Item view: parent
    property bool overflows: false
    // Kept this far inside the view's right edge (a margin the view keeps for its ring).
    property real inset: 0
    readonly property real scaleFactor: (typeof guiApp !== "undefined" && guiApp) ? guiApp.scaleFactor : 1
    x: view ? (view.mirrored ? inset : view.width - width - inset) : 0
    y: view ? view.topPadding : 0
    height: view ? view.availableHeight : 0
    policy: overflows ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    padding: 2
    contentItem: Rectangle {
        objectName: "seenScrollBarHandle"
        implicitWidth: 6 * bar.scaleFactor
        implicitHeight: 6 * bar.scaleFactor
        radius: width / 2
        color: bar.pressed ? "#c3c9dc" : "#9aa3c0"
        visible: bar.size < 1.0 && (bar.policy === ScrollBar.AlwaysOn || bar.active)
    }
}
