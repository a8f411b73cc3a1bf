// The address book screen of both layouts: every contact with its name, network and address,
// a form that adds or edits one (the book refuses an invalid or repeated address), and
// deletion. The compact layout shows it full width, the desktop layout in a popup.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: screen
    objectName: "addressBookScreen"
    property var contacts: addressBook.getContacts()
    property string editId: ""
    property string error: ""
    // The field `error` is about (null: the whole form), where the keyboard goes.
    property Item errorAt: null
    spacing: 8 * pt

    function reload() { contacts = addressBook.getContacts() }
    function edit(contact) {
        editId = contact ? contact.id : ""
        nameField.text = contact ? contact.name : ""
        addressField.text = contact ? contact.address : ""
        networkField.text = contact ? contact.network : ""
        notesField.text = contact ? contact.notes : ""
        error = ""
    }
    function refuse(text, field) {
        error = ""  // the same refusal again is told again
        errorAt = field
        error = text
        if (field)
            field.forceActiveFocus(Qt.TabFocusReason)
    }
    function save() {
        var address = addressField.text.trim()
        if (nameField.text.trim() === "") { refuse(qsTr("Enter a name"), nameField); return }
        if (!addressBook.isAddressValid(address)) { refuse(qsTr("Invalid address"), addressField); return }
        if (addressBook.isAddressDuplicate(address, editId)) { refuse(qsTr("This address is already in the address book"), addressField); return }
        var ok = editId === "" ? addressBook.addContact(nameField.text, address, networkField.text, notesField.text)
                               : addressBook.updateContact(editId, nameField.text, address, networkField.text, notesField.text)
        if (!ok) { refuse(qsTr("The contact could not be saved"), null); return }
        edit(null)
    }

    Connections { target: addressBook; function onContactsChanged() { screen.reload() } }

    Text { text: qsTr("Address book"); color: "#ffffff"; font.bold: true; font.pixelSize: 17 * pt }
    ZyrRefusalText {
        objectName: "addressBookLoadError"
        Layout.fillWidth: true
        text: addressBook.loadError !== "" ? qsTr("The stored address book could not be read; it was kept aside.") : ""
    }
    Text {
        objectName: "addressBookEmpty"
        visible: screen.contacts.length === 0
        color: "#9aa3c0"
        text: qsTr("No contacts yet")
    }
    // The contacts' rows stand in a column, not in the screen's layout: they are made anew as
    // its list changes, and a layout whose width follows its holder's, resized after a row went and
    // before its next polish, still placed the row already destroyed (Qt 6.4).
    Column {
        id: contactRows
        objectName: "addressBookRows"
        visible: screen.contacts.length > 0
        Layout.fillWidth: true
        spacing: screen.spacing
        Repeater {
            model: screen.contacts
            delegate: RowLayout {
                objectName: "addressBookRow_" + index
                width: contactRows.width
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2 * pt
                    Text { objectName: "addressBookName_" + index; text: modelData.name
                           + (modelData.network !== "" ? "  ·  " + modelData.network : ""); color: "#ffffff" }
                    Text { Layout.fillWidth: true; text: modelData.address; elide: Text.ElideMiddle; color: "#9aa3c0"; font.pixelSize: 11 * pt }
                }
                ToolButton { objectName: "addressBookEdit_" + index; text: "✎"; onClicked: screen.edit(modelData)
                             ToolTip.visible: hovered; ToolTip.text: qsTr("Edit contact")
                             Accessible.name: qsTr("Edit the contact %1").arg(modelData.name) }
                ToolButton { objectName: "addressBookDelete_" + index; text: "✕"; onClicked: addressBook.removeContact(modelData.id)
                             ToolTip.visible: hovered; ToolTip.text: qsTr("Delete contact")
                             Accessible.name: qsTr("Delete the contact %1").arg(modelData.name) }
            }
        }
    }
    Text { text: screen.editId === "" ? qsTr("New contact") : qsTr("Edit contact"); color: "#ffffff"; font.bold: true }
    TextField { id: nameField; objectName: "addressBookNameField"; Layout.fillWidth: true; placeholderText: qsTr("Name"); Accessible.name: placeholderText }
    TextField { id: addressField; objectName: "addressBookAddressField"; Layout.fillWidth: true; placeholderText: qsTr("Address"); Accessible.name: placeholderText }
    TextField { id: networkField; objectName: "addressBookNetworkField"; Layout.fillWidth: true; placeholderText: qsTr("Network (optional)"); Accessible.name: placeholderText }
    TextField { id: notesField; objectName: "addressBookNotesField"; Layout.fillWidth: true; placeholderText: qsTr("Notes"); Accessible.name: placeholderText }
    ZyrRefusalText { objectName: "addressBookError"; Layout.fillWidth: true; text: screen.error; field: screen.errorAt }
    RowLayout {
        Button { objectName: "addressBookSave"; text: screen.editId === "" ? qsTr("Add contact") : qsTr("Save"); onClicked: screen.save() }
        Button { visible: screen.editId !== ""; text: qsTr("Cancel"); onClicked: screen.edit(null) }
    }
}
