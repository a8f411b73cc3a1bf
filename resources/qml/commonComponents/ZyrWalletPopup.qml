// The frame of the wallet popups: a centred modal card with a title, the content and a row
// of two buttons (the second may be hidden).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Popup {
    id: popup
    property string title
    property string acceptText: qsTr("Ok")
    property string rejectText: qsTr("Cancel")
    property bool acceptEnabled: true
    property alias acceptButton: acceptButton
    property alias rejectButton: rejectButton
    // The control the keyboard starts on; null for the card's first control.
    property Item firstField: null
    default property alias content: body.data
    signal accepted()
    signal rejected()

    // Enter in a field of the card presses the accept button, when it can be pressed.
    function submit() {
        if (acceptButton.visible && acceptButton.enabled)
            accepted()
    }
    // The keyboard starts on the card's own first field, else its first control, never on
    // the page behind it.
    onOpened: {
        var first = popup.firstField && ZyrFocus.shown(popup.firstField) ? popup.firstField : ZyrFocus.first(contentItem)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        else
            popup.forceActiveFocus()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(440 * pt, parent ? parent.width - 20 : 440 * pt)
    padding: 18 * pt
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
    // The screen behind is dimmed plainly: the card has the colour of the screen's own cards,
    // and under the style's faint shade their texts beside the card read as part of it.
    Overlay.modal: Rectangle { color: "#b0101219" }

    contentItem: ColumnLayout {
        spacing: 12 * pt
        Keys.onReturnPressed: popup.submit()
        Keys.onEnterPressed: popup.submit()
        Text {
            objectName: popup.objectName + "Title"
            Layout.fillWidth: true
            visible: popup.title !== ""  // a screen with its own heading leaves no empty band
            text: popup.title
            color: "#ffffff"
            font.pixelSize: 18 * pt
            font.bold: true
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 10 * pt
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10 * pt
            Button {
                id: rejectButton
                objectName: popup.objectName + "Reject"
                visible: popup.rejectText !== ""
                text: popup.rejectText
                Accessible.description: popup.title  // the dialog's, not a page button of that name
                onClicked: { popup.rejected(); popup.close() }
            }
            Button {
                id: acceptButton
                objectName: popup.objectName + "Accept"
                text: popup.acceptText
                Accessible.description: popup.title
                enabled: popup.acceptEnabled
                onClicked: popup.accepted()
            }
        }
    }
}
