// The recipient drop-down of the send screens: the address book's contacts of one network.
// Picking a row hands its address on and closes the list; a row's name can be edited in
// place, a row deleted; the list closes by itself once the network has no contact left.
// The list takes the keyboard when it opens (its first contact): Up and Down go from contact
// to contact, Tab walks each row's contact, edit and delete buttons, Return or Space picks,
// Escape closes the list alone, and the keyboard comes back to the button. The list stays
// inside `bounds` (the card the button stands on; the window when none is given) and the
// window: below the button when it fits there, else on the side with more room, scrolling
// what does not fit. With no contact the button is dimmed and Tab passes it by.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ToolButton {
    id: dropDown
    property string network: ""
    property var contacts: []
    // The area the list must not leave (the card); null for the window.
    property Item bounds: null
    signal picked(string address)

    function reload() { contacts = addressBook.getContactsByNetwork(network) }

    objectName: "recipientDropDownButton"
    text: "▾"
    // Light glyphs: the button and the list's row buttons sit on dark backgrounds. Disabled
    // (no contact on this network), the glyph is dimmed: a light one read as a button to press.
    palette.buttonText: enabled ? "#c8cde0" : "#5f6579"
    enabled: contacts.length > 0
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Address book")
    Accessible.name: qsTr("Choose from the address book")
    onNetworkChanged: reload()
    Component.onCompleted: reload()
    // Opened from the keyboard, the list gives the keyboard back with the button's ring shown.
    property bool openedByKeys: false
    onClicked: { openedByKeys = visualFocus; reload(); list.open() }
    // The keyboard back from the list: on the button, ringed when the list was opened from
    // the keyboard; on the field before it when the button has nothing left to open (a
    // disabled button cannot hold the keyboard, which would be nowhere to be seen).
    function keyboardBack() {
        var target = dropDown.enabled ? dropDown : dropDown.nextItemInFocusChain(false)
        if (!target || target === dropDown && !dropDown.enabled)
            return
        var reason = dropDown.openedByKeys || !dropDown.enabled ? Qt.TabFocusReason : Qt.OtherFocusReason
        if (reason === Qt.TabFocusReason && target.activeFocus)
            target.focus = false  // taken again below, now with its ring
        target.forceActiveFocus(reason)
    }

    Connections {
        target: addressBook
        function onContactsChanged() {
            var at = view.currentIndex
            dropDown.reload()
            if (dropDown.contacts.length === 0)
                list.close()
            else if (list.opened)  // the rows are made anew: the keyboard stays at the same place
                Qt.callLater(function () { if (list.opened) view.focusRow(Math.min(Math.max(at, 0), view.count - 1)) })
        }
    }

    Popup {
        id: list
        objectName: "recipientDropDownList"
        focus: true
        onOpened: {
            view.currentIndex = 0
            view.positionViewAtBeginning()
            Qt.callLater(function () { if (list.opened) view.focusRow(0) })
        }
        onClosed: dropDown.keyboardBack()
        // Where the list stands, in the button's coordinates: inside the bounds and the
        // window, right-aligned to the button as far as the room allows, below it when the
        // contacts fit there, else on the side with more room, as high as that room.
        function place() {
            var win = dropDown.Window.contentItem
            var areas = [dropDown.bounds, win]
            var edge = 6 * pt
            var left = -Infinity, right = Infinity, top = -Infinity, bottom = Infinity
            for (var i = 0; i < areas.length; ++i) {
                if (!areas[i])
                    continue
                var r = areas[i].mapToItem(dropDown, 0, 0, areas[i].width, areas[i].height)
                left = Math.max(left, r.x + edge)
                right = Math.min(right, r.x + r.width - edge)
                top = Math.max(top, r.y + edge)
                bottom = Math.min(bottom, r.y + r.height - edge)
            }
            if (left === -Infinity)
                return
            width = Math.max(0, Math.min(380 * pt, right - left))
            x = Math.max(left, Math.min(dropDown.width - width, right - width))
            var wanted = Math.min(view.contentHeight, 260 * pt) + topPadding + bottomPadding
            var below = bottom - dropDown.height
            var above = -top
            var down = wanted <= below || below >= above
            height = Math.max(0, Math.min(wanted, down ? below : above))
            y = down ? dropDown.height : -height
        }
        onAboutToShow: place()
        Connections {
            target: view
            function onContentHeightChanged() { if (list.visible) list.place() }
        }
        padding: 8 * pt
        background: Rectangle { color: "#252838"; radius: 8 * pt; border.color: "#3a3f55" }
        contentItem: ListView {
            id: view
            objectName: "recipientDropDownView"
            implicitHeight: Math.min(contentHeight, 260 * pt)
            clip: true
            focus: true
            keyNavigationEnabled: false  // the rows move the keyboard themselves (below)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: view.contentHeight > view.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            model: dropDown.contacts
            // Gives the keyboard to row i's contact (made first if it is out of sight).
            function focusRow(i) {
                if (i < 0 || i >= count)
                    return
                currentIndex = i
                positionViewAtIndex(i, ListView.Contain)
                if (!currentItem)
                    return
                // Opened again, the list gives the keyboard back to the contact that had it, with
                // no ring: taken again below, now with its ring.
                if (currentItem.pick.activeFocus && !currentItem.pick.visualFocus)
                    currentItem.pick.focus = false
                currentItem.pick.forceActiveFocus(Qt.TabFocusReason)
            }
            delegate: RowLayout {
                id: row
                property bool editing: false
                property alias pick: pickArea
                objectName: "recipientRow_" + index
                width: ListView.view.width
                spacing: 6 * pt
                // The whole contact (both lines and the gap between them) picks it.
                ItemDelegate {
                    id: pickArea
                    objectName: "recipientPick_" + index
                    Layout.fillWidth: true
                    focusPolicy: Qt.StrongFocus
                    enabled: !row.editing
                    padding: 4 * pt
                    highlighted: activeFocus
                    Accessible.name: qsTr("Send to %1").arg(modelData.name)
                    Accessible.description: modelData.address
                    onActiveFocusChanged: if (activeFocus) row.ListView.view.currentIndex = index
                    onClicked: { dropDown.picked(modelData.address); list.close() }
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onDownPressed: row.ListView.view.focusRow(index + 1)
                    Keys.onUpPressed: row.ListView.view.focusRow(index - 1)
                    background: Rectangle {
                        color: pickArea.activeFocus ? "#3a3f55" : pickArea.hovered ? "#2f3346" : "transparent"
                        radius: 4 * pt
                    }
                    contentItem: ColumnLayout {
                        id: lines
                        spacing: 2 * pt
                        Text {
                            objectName: "recipientName_" + index
                            visible: !row.editing
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            color: "#ffffff"
                            font.pixelSize: 13 * pt
                        }
                        TextField {
                            id: nameEdit
                            objectName: "recipientNameEdit_" + index
                            Accessible.name: qsTr("Contact name")
                            visible: row.editing
                            Layout.fillWidth: true
                            text: modelData.name
                            Keys.onReturnPressed: editButton.clicked()
                            Keys.onEnterPressed: editButton.clicked()
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.address
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: "#9aa3c0"
                            font.pixelSize: 11 * pt
                        }
                    }
                }
                ToolButton {
                    id: editButton
                    objectName: "recipientEdit_" + index
                    focusPolicy: Qt.StrongFocus
                    palette.buttonText: "#c8cde0"
                    text: row.editing ? "✓" : "✎"
                    ToolTip.visible: hovered
                    ToolTip.text: row.editing ? qsTr("Save name") : qsTr("Edit name")
                    Accessible.name: (row.editing ? qsTr("Save the name of %1") : qsTr("Edit the name of %1")).arg(modelData.name)
                    onClicked: {
                        if (row.editing)
                            addressBook.updateContact(modelData.id, nameEdit.text, modelData.address, modelData.network)
                        row.editing = !row.editing
                        if (row.editing)
                            nameEdit.forceActiveFocus(Qt.TabFocusReason)
                        else
                            pickArea.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                ToolButton {
                    objectName: "recipientDelete_" + index
                    focusPolicy: Qt.StrongFocus
                    palette.buttonText: "#c8cde0"
                    text: "✕"
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Delete contact")
                    Accessible.name: qsTr("Delete the contact %1").arg(modelData.name)
                    onClicked: addressBook.removeContact(modelData.id)
                }
            }
        }
    }
}
