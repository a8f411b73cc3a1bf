// The confirmation popup: operations awaiting the user's approval and connection
// requests, as a title, labelled rows (some with a copy button) and accept/reject buttons.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Popup {
    id: popup
    property string title
    property var rows: []          // [{label, value, copy}]
    property string acceptText: qsTr("Confirm")
    property string rejectText: qsTr("Cancel")
    property var payload: ({})
    signal accepted()
    signal rejected()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    z: 200
    width: Math.min(480 * pt, parent ? parent.width - 20 : 480 * pt)
    padding: 16 * pt
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }

    contentItem: ColumnLayout {
        spacing: 10 * pt
        Text {
            objectName: "popupTitle"
            Layout.fillWidth: true
            text: popup.title
            color: "#ffffff"
            font.pixelSize: 18 * pt
            font.bold: true
        }
        // Rows change while the popup is closed (no window, so no polish): a Column lets go of
        // a removed row at once, where a layout would go on measuring it until its next polish.
        Column {
            Layout.fillWidth: true
            spacing: 10 * pt
            Repeater {
                model: popup.rows
                RowLayout {
                    width: parent ? parent.width : 0
                    Text { text: modelData.label; color: "#9aa3c0"; font.pixelSize: 13 * pt }
                    Text {
                        objectName: "confirmRow_" + modelData.label
                        Layout.fillWidth: true
                        text: modelData.value
                        color: "#ffffff"
                        font.pixelSize: 13 * pt
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    }
                    Button {
                        visible: modelData.copy === true
                        text: qsTr("Copy")
                        onClicked: app.setClipboardText(modelData.value)
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "confirmReject"
                text: popup.rejectText
                onClicked: { popup.close(); popup.rejected() }
            }
            Button {
                objectName: "confirmAccept"
                text: popup.acceptText
                onClicked: { popup.close(); popup.accepted() }
            }
        }
    }
}
