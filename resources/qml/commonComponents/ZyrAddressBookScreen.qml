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
    function save() {
        var address = addressField.text.trim()
        if (nameField.text.trim() === "") { error = qsTr("Enter a name"); return }
        if (!addressBook.isAddressValid(address)) { error = qsTr("Invalid address"); return }
        if (addressBook.isAddressDuplicate(address, editId)) { error = qsTr("This address is already in the address book"); return }
        var ok = editId === "" ? addressBook.addContact(nameField.text, address, networkField.text, notesField.text)
                               : addressBook.updateContact(editId, nameField.text, address, networkField.text, notesField.text)
        if (!ok) { error = qsTr("The contact could not be saved"); return }
        edit(null)
    }

    Connections { target: addressBook; function onContactsChanged() { screen.reload() } }

    Text { text: qsTr("Address book"); color: "#ffffff"; font.bold: true; font.pixelSize: 17 * pt }
    Text {
        objectName: "addressBookLoadError"
        Layout.fillWidth: true
        visible: addressBook.loadError !== ""
        wrapMode: Text.Wrap
        color: "#ff5f5f"
        text: qsTr("The stored address book could not be read; it was kept aside.")
    }
    Text {
        objectName: "addressBookEmpty"
        visible: screen.contacts.length === 0
        color: "#9aa3c0"
        text: qsTr("No contacts yet")
    }
    Repeater {
        model: screen.contacts
        delegate: RowLayout {
            objectName: "addressBookRow_" + index
            Layout.fillWidth: true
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
    Text { text: screen.editId === "" ? qsTr("New contact") : qsTr("Edit contact"); color: "#ffffff"; font.bold: true }
    TextField { id: nameField; objectName: "addressBookNameField"; Layout.fillWidth: true; placeholderText: qsTr("Name"); Accessible.name: placeholderText }
    TextField { id: addressField; objectName: "addressBookAddressField"; Layout.fillWidth: true; placeholderText: qsTr("Address"); Accessible.name: placeholderText }
    TextField { id: networkField; objectName: "addressBookNetworkField"; Layout.fillWidth: true; placeholderText: qsTr("Network (optional)"); Accessible.name: placeholderText }
    TextField { id: notesField; objectName: "addressBookNotesField"; Layout.fillWidth: true; placeholderText: qsTr("Notes"); Accessible.name: placeholderText }
    Text { objectName: "addressBookError"; visible: screen.error !== ""; color: "#ff5f5f"; text: screen.error }
    RowLayout {
        Button { objectName: "addressBookSave"; text: screen.editId === "" ? qsTr("Add contact") : qsTr("Save"); onClicked: screen.save() }
        Button { visible: screen.editId !== ""; text: qsTr("Cancel"); onClicked: screen.edit(null) }
    }
}
