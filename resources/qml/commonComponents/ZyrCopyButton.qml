// A small button that copies a text to the clipboard and shows a short notice.
import QtQuick
import QtQuick.Controls

ToolButton {
    id: button
    property string textToCopy: ""
    property string notificationText: qsTr("Copied")
    property real scale_: 1
    signal copied(string text)

    text: "⧉"
    font.pixelSize: 12 * scale_
    implicitWidth: 24 * scale_
    implicitHeight: 24 * scale_
    onClicked: {
        if (typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(textToCopy)
        var w = button.Window.window
        if (w && typeof w.showInfoNotification === "function")
            w.showInfoNotification(notificationText, "check_icon.png")
        copied(textToCopy)
    }
}
