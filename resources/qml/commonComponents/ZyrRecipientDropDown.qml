// The recipient drop-down of the send screens: the address book's contacts of one network.
// Picking a row hands its address on and closes the list; a row's name can be edited in
// place, a row deleted; the list closes by itself once the network has no contact left.
// The list takes the keyboard when it opens (its first contact): Up and Down go from contact
// to contact, Tab walks each row's contact, edit and delete buttons, Return or Space picks,
// Escape closes the list alone, and the keyboard comes back to the button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ToolButton {
    id: dropDown
    property string network: ""
    property var contacts: []
    signal picked(string address)

    function reload() { contacts = addressBook.getContactsByNetwork(network) }

    objectName: "recipientDropDownButton"
    text: "▾"
    // Light glyphs: the button and the list's row buttons sit on dark backgrounds.
    palette.buttonText: "#c8cde0"
    enabled: contacts.length > 0
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Address book")
    Accessible.name: qsTr("Choose from the address book")
    onNetworkChanged: reload()
    Component.onCompleted: reload()
    // Opened from the keyboard, the list gives the keyboard back with the button's ring shown.
    property bool openedByKeys: false
    onClicked: { openedByKeys = visualFocus; reload(); list.open() }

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
        onClosed: {
            if (dropDown.openedByKeys && dropDown.activeFocus)
                dropDown.focus = false  // taken again below, now with its ring
            dropDown.forceActiveFocus(dropDown.openedByKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
        y: dropDown.height
        x: dropDown.width - width
        width: 380 * pt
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
                if (currentItem)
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
