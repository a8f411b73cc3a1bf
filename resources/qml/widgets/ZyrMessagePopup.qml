// A modal message with a title, a text and a row of buttons; reports the button pressed
// and closes. Its buttons are made anew when their labels change (a language switch while it
// is open): the keyboard, which went with the old button to the popup itself where nothing
// shows it, is given to the new button at the same place, ring shown. A button is taken only
// once it is shown (on a loaded machine it has no size yet when it is made): until then the
// keyboard waits for it, and goes to it as it gets its size.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Popup {
    id: popup
    property string title
    property string text
    // Text.PlainText for a text that holds anything from outside (a file name, a path).
    property int textFormat: Text.StyledText
    property color titleColor: "#ffffff"
    property string iconName: "info-circle"  // an icon of ":/icons/light/", "" for none
    property var buttons: [qsTr("Ok")]
    signal buttonClicked(int index, string label)

    // The button the keyboard was last on (-1: none since the popup opened).
    property int keyboardButton: -1
    // The keyboard is to go to a button that is not shown yet.
    property bool keyboardWaits: false
    onAboutToShow: { keyboardButton = -1; keyboardWaits = false }
    onClosed: keyboardWaits = false
    // The button the keyboard goes to: the one it was last on, else the first one shown.
    function buttonForKeyboard() {
        var last = buttonRepeater.itemAt(Math.min(Math.max(popup.keyboardButton, 0), buttonRepeater.count - 1))
        if (popup.keyboardButton >= 0 && ZyrFocus.shown(last))
            return last
        for (var i = 0; i < buttonRepeater.count; ++i)
            if (ZyrFocus.shown(buttonRepeater.itemAt(i)))
                return buttonRepeater.itemAt(i)
        return null
    }
    // Whether the keyboard is on no control of the popup's: on the popup itself, its content's
    // layout, or an item that left the scene.
    function keyboardIdle(item) {
        return !item || item === popup.contentItem.parent || item === popup.contentItem || !item.parent
    }
    function keyboardToButtons() {
        if (!popup.opened)
            return
        var window = popup.contentItem.Window.window
        var item = window ? window.activeFocusItem : null
        // Still on a control of the popup, or taken by another popup or the page: left there.
        if (!keyboardIdle(item))
            return
        var target = buttonForKeyboard()
        popup.keyboardWaits = !target
        if (target)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(420 * pt, parent ? parent.width - 20 : 420 * pt)
    padding: 16 * pt
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }

    contentItem: ColumnLayout {
        spacing: 12 * pt
        RowLayout {
            Layout.fillWidth: true
            spacing: 10 * pt
            Image {
                objectName: "popupIcon"
                visible: popup.iconName !== ""
                source: popup.iconName !== "" ? "qrc:/icons/light/" + popup.iconName + ".svg" : ""
                sourceSize: Qt.size(22 * pt, 22 * pt)
            }
            Text {
                objectName: "popupTitle"
                Layout.fillWidth: true
                text: popup.title
                color: popup.titleColor
                font.pixelSize: 18 * pt
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        Text {
            objectName: "popupText"
            Layout.fillWidth: true
            text: popup.text
            Accessible.role: Accessible.StaticText
            Accessible.name: popup.textFormat === Text.PlainText ? text : Accessible.stripHtml(text)
            color: "#ffffff"
            font.pixelSize: 14 * pt
            wrapMode: Text.Wrap
            textFormat: popup.textFormat
        }
        // A positioner, not a layout: the buttons may change while the popup is closed. They
        // stand at the right while they fit in the popup's width, and wrap onto a further line
        // within it when they do not.
        Flow {
            id: buttonRow
            objectName: "popupButtons"
            // The buttons' width side by side, measured as each is made, removed or resized:
            // a binding over the Repeater's items read none while they were being made, and the
            // row, measured as empty, stood at the card's right edge with its button past it.
            property real naturalWidth: 0
            function measure() {
                var w = 0
                for (var i = 0; i < buttonRepeater.count; ++i) {
                    var b = buttonRepeater.itemAt(i)
                    if (b)
                        w += b.implicitWidth + (i > 0 ? spacing : 0)
                }
                naturalWidth = w
            }
            onSpacingChanged: measure()
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: Math.min(naturalWidth, popup.availableWidth)
            spacing: 8 * pt
            Repeater {
                id: buttonRepeater
                model: popup.buttons
                onItemAdded: { buttonRow.measure(); Qt.callLater(buttonRow.measure); Qt.callLater(popup.keyboardToButtons) }
                onItemRemoved: Qt.callLater(buttonRow.measure)
                Button {
                    objectName: "popupButton_" + modelData
                    text: modelData
                    onActiveFocusChanged: if (activeFocus) { popup.keyboardButton = index; popup.keyboardWaits = false }
                    onImplicitWidthChanged: buttonRow.measure()
                    onWidthChanged: if (popup.keyboardWaits) Qt.callLater(popup.keyboardToButtons)
                    onHeightChanged: if (popup.keyboardWaits) Qt.callLater(popup.keyboardToButtons)
                    onVisibleChanged: if (popup.keyboardWaits) Qt.callLater(popup.keyboardToButtons)
                    // A label longer than the popup is cut rather than pushing out of it.
                    width: Math.min(implicitWidth, popup.availableWidth)
                    onClicked: {
                        popup.close()
                        popup.buttonClicked(index, modelData)
                    }
                }
            }
        }
    }
}
