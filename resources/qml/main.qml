// The wallet's root window: one of the two layouts (horizontal desktop, vertical compact)
// behind a splash, swapped when the GUI mode changes, sized by the layout's base size and
// the window scale. Closing the window unloads the interface once; the staged shutdown
// ends the program.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import "qrc:/widgets"
import "qrc:/commonComponents"
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

ApplicationWindow {
    id: rootWindow
    objectName: "rootWindow"
    // Shown once sized and placed (Component.onCompleted): a window shown at once maps at
    // its default size and the resizes that follow each render a frame the first one waits on.
    visible: false
    title: qsTr("Vorteline Wallet")
    color: currTheme.background

    property bool isClosed: false
    property string layoutMode: ""  // set at start and by each layout switch, never bound
    readonly property bool isVertical: layoutMode === "vertical"
    property string pathForms: isVertical ? "qrc:/vertical" : "qrc:/horizontal"
    property string pathResources: pathForms + "/Resources/"
    property bool isBlackTheme: true
    property string pathTheme: isBlackTheme ? "BlackTheme" : "LightTheme"
    property DarkGrayTheme currTheme: DarkGrayTheme {}
    property font mainFont: Qt.font({ family: "Quicksand", pixelSize: 14 * guiApp.scaleFactor })
    font: mainFont
    // The controls' colours follow the dark theme (text on dark fields, light labels).
    palette.window: currTheme.background
    palette.windowText: currTheme.text
    palette.base: "#181b27"
    palette.alternateBase: currTheme.panel
    palette.text: currTheme.text
    palette.button: "#353a50"
    palette.buttonText: currTheme.text
    palette.brightText: currTheme.text
    palette.highlight: "#2f9c82"
    palette.highlightedText: "#ffffff"
    palette.placeholderText: currTheme.textSecondary
    palette.light: "#4a506a"
    palette.midlight: "#3f4560"
    palette.mid: "#30354a"
    palette.dark: "#181b27"
    palette.shadow: "#0d0f16"
    palette.toolTipBase: currTheme.panel
    palette.toolTipText: currTheme.text
    property int baseWidth: DEFAULT_WIDTH
    property int baseHeight: DEFAULT_HEIGHT
    property bool autoResize: true
    property bool splashShown: true
    property bool resizingByCode: false
    // The start-up starts the services after the first frame and sets "interfaceServicesReady"
    // then; the layout, which uses them, waits for it. A host that sets none loads it at once.
    readonly property bool servicesReady: typeof interfaceServicesReady === "undefined" || interfaceServicesReady

    readonly property int horizontalFlags: Qt.Window | Qt.WindowTitleHint | Qt.WindowSystemMenuHint
                                           | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint
                                           | Qt.WindowCloseButtonHint
    readonly property int verticalFlags: Qt.Window | Qt.WindowTitleHint | Qt.WindowSystemMenuHint
                                         | Qt.WindowMinimizeButtonHint | Qt.WindowCloseButtonHint

    flags: isVertical ? verticalFlags : horizontalFlags

    function fitted(base, available) { return Math.min(Math.round(base * guiApp.scaleFactor), available) }
    function applyBaseSize(setSize) {
        resizingByCode = true
        minimumWidth = fitted(baseWidth, Screen.desktopAvailableWidth)
        minimumHeight = fitted(baseHeight, Screen.desktopAvailableHeight)
        if (setSize) {
            width = minimumWidth
            height = minimumHeight
        }
        maximumWidth = isVertical ? minimumWidth : 16777215
        maximumHeight = isVertical ? minimumHeight : 16777215
        resizingByCode = false
    }
    function centre() {
        x = Screen.virtualX + (Screen.desktopAvailableWidth - width) / 2
        y = Screen.virtualY + (Screen.desktopAvailableHeight - height) / 2
    }
    function closeInterface() {
        if (isClosed)
            return
        console.log("App is closing")
        layoutLoader.active = false
        isClosed = true
    }

    Component.onCompleted: {
        layoutMode = guiApp.guiMode === "vertical" ? "vertical" : "horizontal"
        applyBaseSize(true)
        centre()
        visible = true
    }

    onWidthChanged: if (!resizingByCode && Math.abs(width - baseWidth * guiApp.scaleFactor) > 1) autoResize = false
    onHeightChanged: if (!resizingByCode && Math.abs(height - baseHeight * guiApp.scaleFactor) > 1) autoResize = false
    onClosing: closeInterface()

    Loader {
        id: layoutLoader
        objectName: "layoutLoader"
        // A node of its own in the accessibility tree: under an open modal popup it leaves
        // the tree (the program's accessibility factory), so a screen reader walks the popup.
        Accessible.role: Accessible.Pane
        Accessible.name: rootWindow.title
        anchors.fill: parent
        asynchronous: true
        active: rootWindow.layoutMode !== "" && rootWindow.servicesReady
        source: rootWindow.layoutMode === "" ? "" : rootWindow.pathForms + "/ZyrMainApplicationWindow.qml"
        onStatusChanged: if (status === Loader.Ready) splashTimer.restart()
    }

    // A transfer of the user's that gets its verdict is told in the window's notice, an alert.
    ZyrTransferAnnouncer {
        objectName: "transferAnnouncer"
        model: typeof modelHistory !== "undefined" ? modelHistory : null
        onAnnounce: function (text, success) { windowNotice.show(text, success ? "check_icon.png" : "no_icon.png") }
    }

    // The control Tab reaches is scrolled into sight in every view around it.
    ZyrFocusInView { everyView: true; margin: 8 * pt }

    // The keyboard after a popup: back, visibly, on the control that had it when the popup
    // opened (a closing popup leaves it on the window itself, where nothing shows, or its
    // opener takes it back without a ring); with none, on the page's first control.
    property Item pageFocus: null
    property bool focusInPopup: false
    property Item focusPopup: null  // the popup that holds the keyboard
    function inPopup(item) {
        for (var p = item; p; p = p.parent)
            if (p === Overlay.overlay)
                return true
        return false
    }
    // A control of the page: not the window, nor the layout's loader or its root, where a
    // closing popup may leave the keyboard with nothing to show it.
    function onPage(item) {
        return item && item !== contentItem && item !== contentItem.parent && item !== layoutLoader
            && item !== layoutLoader.item && !inPopup(item)
    }
    // The popup's own item of an item in a popup (the overlay's child it stands in).
    function popupOf(item) {
        for (var p = item; p; p = p.parent)
            if (p.parent === Overlay.overlay)
                return p
        return null
    }
    // Whether the overlay draws popup item `a` above `b` (by z, then by the order they opened).
    function drawnAbove(a, b) {
        if (a.z !== b.z)
            return a.z > b.z
        var kids = Overlay.overlay.children
        for (var i = kids.length - 1; i >= 0; --i) {
            if (kids[i] === a)
                return true
            if (kids[i] === b)
                return false
        }
        return false
    }
    // The control that has the keyboard and what holds it, nearest first: a control destroyed
    // under the keyboard (a removed recipient or row, a panel replaced) passes it at once to
    // the first control of the nearest holder still shown, ringed; it was left on the popup or
    // the page itself, where nothing shows and a screen reader hears nothing.
    property Item focusedControl: null
    property var focusedHolders: []
    onFocusedControlChanged: if (!focusedControl) Qt.callLater(rootWindow.focusAfterLoss, focusedHolders)
    function focusAfterLoss(holders) {
        var item = activeFocusItem
        if (focusedControl || (item && item.activeFocusOnTab && ZyrFocus.shown(item)))
            return  // something shown has it again
        for (var i = 0; i < holders.length; ++i) {
            var holder = holders[i]
            var next = holder && holder.visible === true ? ZyrFocus.first(holder) : null
            if (next) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
    onActiveFocusItemChanged: {
        var item = activeFocusItem
        if (item && item.activeFocusOnTab) {
            var holders = []
            for (var up = item.parent; up && up !== contentItem && up !== Overlay.overlay && holders.length < 12; up = up.parent)
                holders.push(up)
            focusedHolders = holders
            focusedControl = item
        }
        if (item && inPopup(item)) {
            var popup = popupOf(item)
            var before = focusPopup
            if (popup !== before && before && before.visible && drawnAbove(before, popup)) {
                // The keyboard went to a popup that opened under the one the user sees (a
                // start's "Web3 Start Failed" under the node-mode choice): it is raised above,
                // so the keyboard is always in the popup on top.
                popup.z = before.z + 1
            }
            // The keyboard came into a popup on a control with no ring: a popup opened again
            // (its control kept the focus inside it, and takes it back with none), or the one
            // beneath, given the keyboard back as the popup on top closed. Shown there.
            if (popup !== before && item !== popup)
                Qt.callLater(rootWindow.focusInPopupShown)
            // A popup that opened with the keyboard on itself, where nothing shows (over the
            // page or over another popup): on its first control instead, with its ring.
            if (popup !== before && item === popup)
                Qt.callLater(rootWindow.focusInPopupOpened)
            focusInPopup = true
            focusPopup = popup
            return
        }
        var fromPopup = focusInPopup
        focusInPopup = false
        focusPopup = null
        if (onPage(item))
            pageFocus = item
        if (fromPopup)
            Qt.callLater(rootWindow.focusAfterPopup)
    }
    function focusInPopupOpened() {
        var item = activeFocusItem
        var popup = item ? popupOf(item) : null
        if (!popup || item !== popup)
            return  // the popup has put the keyboard somewhere itself
        var first = ZyrFocus.first(popup)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    function focusInPopupShown() {
        var item = activeFocusItem
        if (!item || !inPopup(item) || item.visualFocus !== false || !item.visible || !item.enabled)
            return
        item.focus = false
        item.forceActiveFocus(Qt.TabFocusReason)
    }
    // A control of the page that goes away under the keyboard ("Dismiss all failed" once they
    // are gone) while what holds it stays: the keyboard goes on to the next control, ringed,
    // not left on a control nobody sees.
    Connections {
        target: rootWindow.activeFocusItem
        ignoreUnknownSignals: true
        function onVisibleChanged() {
            var item = rootWindow.activeFocusItem
            if (item && !item.visible && rootWindow.onPage(item) && item.parent && item.parent.visible)
                Qt.callLater(rootWindow.focusFromHidden, item)
        }
    }
    function focusFromHidden(hidden) {
        var item = activeFocusItem
        if (!hidden || hidden.visible || (item && item !== hidden && (inPopup(item) || onPage(item))))
            return  // it came back, or the keyboard is somewhere else already
        var next = hidden.parent && hidden.parent.visible ? hidden.nextItemInFocusChain(true) : null
        if (!next || !onPage(next) || !ZyrFocus.shown(next))
            next = layoutLoader.item ? ZyrFocus.first(layoutLoader.item) : null
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }
    function focusAfterPopup() { focusBack(false) }
    function focusAfterPopupLate() { focusBack(true) }
    function focusBack(late) {
        var item = activeFocusItem
        if (item && inPopup(item))
            return  // another popup has it
        // Left on the layout's holder: the page may give it to a control of its own first (a
        // locked wallet's "Unlock wallet"); that one, or else the first control, shows it.
        if (!late && item && (item === layoutLoader || item === layoutLoader.item)) {
            Qt.callLater(rootWindow.focusAfterPopupLate)
            return
        }
        var target = onPage(item) ? item : pageFocus
        if (!target || !target.visible || !target.enabled)
            target = layoutLoader.item ? ZyrFocus.first(layoutLoader.item) : null
        if (!target || target.visualFocus === true)
            return
        if (target === item)
            target.focus = false  // taken again below, now with its ring
        target.forceActiveFocus(Qt.TabFocusReason)
    }

    // The short notice a control of either layout gives through its window (a copy sign's
    // "Copied", a screen's result): above the page and above an open popup alike.
    function showInfoNotification(text, icon) { windowNotice.show(text, icon) }
    ZyrInfoBar {
        id: windowNotice
        objectName: "windowNotice"
        parent: Overlay.overlay
        z: 1000
    }

    // The splash covers the window and takes every mouse input until the layout is there.
    Rectangle {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        visible: rootWindow.splashShown
        // Of the window's own colour, so it only paints when there is a layout to cover: a
        // software renderer compiles each kind of drawing on first use, at the first frame.
        color: layoutLoader.item ? currTheme.background : "transparent"
        z: 1000
        property string source: rootWindow.isVertical ? "qrc:/otherQrc/otherQrc/Splash-screen mob.svg"
                                                       : "qrc:/otherQrc/otherQrc/Splash-screen.svg"
        MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }
        WalletTitle { anchors.centerIn: parent; subtitle: qsTr("Loading...") }
    }

    Timer {
        id: splashTimer
        interval: 300
        onTriggered: {
            rootWindow.splashShown = false
            startFocus.tries = 0
            startFocus.restart()
        }
    }
    // A layout shown with no popup over it (the node mode already chosen, "Don't ask again")
    // has the keyboard on its first control, ringed, as soon as its page has one: a screen
    // reader starts there, not on nothing until the first Tab.
    // The control the start gave the keyboard to; a page that has a control of its own for it
    // (a locked wallet's "Unlock wallet") takes it from there.
    property Item startFocusItem: null
    Timer {
        id: startFocus
        property int tries: 0
        interval: 100
        onTriggered: {
            var item = rootWindow.activeFocusItem
            if (item && (rootWindow.inPopup(item) || (item.activeFocusOnTab && ZyrFocus.shown(item))))
                return  // a popup or a control has it
            var first = layoutLoader.item ? ZyrFocus.first(layoutLoader.item) : null
            if (first) {
                rootWindow.startFocusItem = first
                first.forceActiveFocus(Qt.TabFocusReason)
            } else if (++tries < 30) {
                restart()
            }
        }
    }

    // A layout change: splash, then 300 ms later the other layout at its own size.
    Timer {
        id: switchTimer
        interval: 300
        onTriggered: {
            layoutLoader.active = false
            rootWindow.layoutMode = guiApp.guiMode === "vertical" ? "vertical" : "horizontal"
            rootWindow.baseWidth = DEFAULT_WIDTH
            rootWindow.baseHeight = DEFAULT_HEIGHT
            rootWindow.autoResize = true
            rootWindow.applyBaseSize(true)
            rootWindow.centre()
            if (!rootWindow.isClosed)
                layoutLoader.active = true
        }
    }

    Connections {
        target: guiApp
        function onGuiModeChanged() {
            var next = guiApp.guiMode === "vertical" ? "vertical" : "horizontal"
            if (next === rootWindow.layoutMode || rootWindow.isClosed)
                return
            splashTimer.stop()
            rootWindow.splashShown = true
            switchTimer.restart()
        }
        function onScaleFactorChanged() {
            if (rootWindow.autoResize)
                rootWindow.applyBaseSize(true)
        }
        function onCloseApp() { rootWindow.closeInterface() }
    }
}
