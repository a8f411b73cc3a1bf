// Tells the user of each file the wallet found damaged and kept aside ("damagedFileNotices"):
// which file, where the original is, what the wallet did instead; and, once, that changes
// could not be stored, that an earlier version's file was kept, or that a folder cannot keep
// files private (its disk stores no file permissions). One notice at a time, each
// once; the next comes when this one is closed. Paths are shown as plain text.
import QtQuick
import "qrc:/widgets"

ZyrMessagePopup {
    id: notice
    objectName: "popupDamagedFile"
    title: kind === "noSpace" || kind === "readOnly" || kind === "notStored" ? qsTr("Changes not stored")
           : kind === "beforeUpgrade" && keptByNewer ? qsTr("Newer version's file kept")
           : kind === "beforeUpgrade" ? qsTr("Earlier version's file kept")
           : kind === "unsavedKept" ? qsTr("Unfinished save kept")
           : kind === "notPrivate" ? qsTr("Files not private") : qsTr("Damaged file")
    iconName: "exclamation-triangle"
    textFormat: Text.PlainText
    property string kind
    property string keptAs
    // A newer version's file is kept under "<name>.format-<N>".
    readonly property bool keptByNewer: /\.format-[0-9]+$/.test(keptAs)

    function describe(kind, keptAs, kept) {
        if (kind === "settings")
            return kept ? qsTr("The settings file could not be read whole. It was kept as %1 and the wallet started with the settings it could read.").arg(keptAs)
                        : qsTr("The settings file %1 could not be read whole, and no copy of it could be kept. The wallet started with the settings it could read.").arg(keptAs)
        if (kind === "queue")
            return kept ? qsTr("The transaction queue file could not be read. It was kept as %1 and the wallet started with an empty queue: the operations waiting in it will not be sent.").arg(keptAs)
                        : qsTr("The transaction queue file %1 could not be read and could not be moved aside. The wallet started with an empty queue.").arg(keptAs)
        if (kind === "queueHistory")
            return kept ? qsTr("The history of removed queue operations could not be read. It was kept as %1 and the wallet started a new history.").arg(keptAs)
                        : qsTr("The history of removed queue operations (%1) could not be read and could not be moved aside. The wallet started a new history.").arg(keptAs)
        if (kind === "dappsRegistry")
            return kept ? qsTr("The list of installed dApps could not be read whole. It was kept as %1 and the wallet started with the dApps it could read.").arg(keptAs)
                        : qsTr("The list of installed dApps (%1) could not be read whole, and no copy of it could be kept. The wallet started with the dApps it could read.").arg(keptAs)
        if (kind === "noSpace")
            return qsTr("There is not enough space on the disk to store the wallet's changes (%1). Nothing was changed in that file: free some space, or changes made now are lost when the wallet ends. Transfers are not queued while they cannot be stored.").arg(keptAs)
        if (kind === "readOnly")
            return qsTr("The wallet's data folder cannot be written to (%1). Changes cannot be stored and are lost when the wallet ends; transfers are not queued while they cannot be stored.").arg(keptAs)
        if (kind === "notStored")
            return qsTr("The wallet could not write %1. Nothing was changed in that file, and the changes are lost when the wallet ends.").arg(keptAs)
        if (kind === "beforeUpgrade" && /\.format-[0-9]+$/.test(keptAs))
            return qsTr("A file written by a newer version of the wallet was kept as it was found, as %1, before this version wrote over it. What this version does not know of it is in that copy.").arg(keptAs)
        if (kind === "beforeUpgrade")
            return qsTr("A file of an earlier version of the wallet was kept as it was found, as %1. Anything this version could not take over is in that copy only.").arg(keptAs)
        if (kind === "unsavedKept")
            return qsTr("A save that was cut off had already written a whole file (a wallet or a key). It was kept as it was, as %1: if the file it was meant to replace is older, this copy holds the newer one. Nothing was deleted.").arg(keptAs)
        if (kind === "notPrivate")
            return qsTr("The folder %1 is on a disk that cannot keep files private (it does not store file permissions, as on a FAT memory stick). The wallet's files there are stored, but other users of this computer may be able to read them.").arg(keptAs)
        if (kind === "addressBook")
            return qsTr("The address book could not be read. It was kept in the settings file under the name %1 and the wallet started with an empty address book.").arg(keptAs)
        return ""
    }

    function showNext() {
        if (notice.opened || typeof damagedFileNotices === "undefined" || !damagedFileNotices)
            return
        var next, text = ""
        do {
            next = damagedFileNotices.takeNext()
            text = next.kind ? describe(next.kind, next.keptAs, next.kept) : ""
        } while (text === "" && next.kind)
        if (text === "")
            return
        notice.kind = next.kind
        notice.keptAs = next.keptAs
        notice.text = text
        notice.open()
    }

    // Each notice, the next one too, opens with the keyboard on its button, the ring shown (the
    // popup gives it back to the button of the one before with none). A button not shown yet
    // is waited for (the popup gives it the keyboard as it gets its size).
    function focusButton() {
        if (!notice.opened)
            return
        var button = notice.buttonForKeyboard()
        if (!button) {
            notice.keyboardWaits = true
            return
        }
        if (button.visualFocus === true)
            return
        button.focus = false
        button.forceActiveFocus(Qt.TabFocusReason)
    }
    onOpened: Qt.callLater(focusButton)
    // Closed over another popup (the node-mode choice), that popup has the keyboard back on
    // its control with no ring: seen again there.
    function focusBeneath() {
        var window = notice.parent ? notice.parent.Window.window : null
        var item = window ? window.activeFocusItem : null
        if (notice.opened || !item || item.visualFocus !== false || !item.visible || !item.enabled)
            return
        item.focus = false
        item.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: { Qt.callLater(showNext); Qt.callLater(focusBeneath) }
    Component.onCompleted: Qt.callLater(showNext)

    Connections {
        target: typeof damagedFileNotices !== "undefined" ? damagedFileNotices : null
        function onNoticeAdded() { notice.showNext() }
    }
}
