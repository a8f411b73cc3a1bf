// The recipient drop-down of the send screens: the address book's contacts of one network.
// Picking a row hands its address on and closes the list; a row's name can be edited in
// place, a row deleted; the list closes by itself once the network has no contact left.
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
    onClicked: { reload(); list.open() }

    Connections {
        target: addressBook
        function onContactsChanged() {
            dropDown.reload()
            if (dropDown.contacts.length === 0)
                list.close()
        }
    }

    Popup {
        id: list
        objectName: "recipientDropDownList"
        y: dropDown.height
        x: dropDown.width - width
        width: 380 * pt
        padding: 8 * pt
        background: Rectangle { color: "#252838"; radius: 8 * pt; border.color: "#3a3f55" }
        contentItem: ListView {
            implicitHeight: Math.min(contentHeight, 260 * pt)
            clip: true
            model: dropDown.contacts
            delegate: RowLayout {
                id: row
                property bool editing: false
                objectName: "recipientRow_" + index
                width: ListView.view.width
                spacing: 6 * pt
                // The whole contact (both lines and the gap between them) picks it.
                Item {
                    objectName: "recipientPick_" + index
                    Layout.fillWidth: true
                    implicitHeight: lines.implicitHeight
                    ColumnLayout {
                        id: lines
                        anchors.fill: parent
                        spacing: 2 * pt
                        Text {
                            objectName: "recipientName_" + index
                            visible: !row.editing
                            text: modelData.name
                            textFormat: Text.PlainText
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
                    MouseArea {
                        anchors.fill: parent
                        enabled: !row.editing
                        cursorShape: Qt.PointingHandCursor
                        onClicked: { dropDown.picked(modelData.address); list.close() }
                    }
                }
                ToolButton {
                    objectName: "recipientEdit_" + index
                    palette.buttonText: "#c8cde0"
                    text: row.editing ? "✓" : "✎"
                    ToolTip.visible: hovered
                    ToolTip.text: row.editing ? qsTr("Save name") : qsTr("Edit name")
                    Accessible.name: (row.editing ? qsTr("Save the name of %1") : qsTr("Edit the name of %1")).arg(modelData.name)
                    onClicked: {
                        if (row.editing)
                            addressBook.updateContact(modelData.id, nameEdit.text, modelData.address, modelData.network)
                        row.editing = !row.editing
                    }
                }
                ToolButton {
                    objectName: "recipientDelete_" + index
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
