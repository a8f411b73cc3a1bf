// A small button that copies a text to the clipboard and shows a short notice.
import QtQuick
import QtQuick.Controls

ToolButton {
    id: button
    property string textToCopy: ""
    property string notificationText: qsTr("Copied")
    property real scale_: 1
    signal copied(string text)

    // Two overlapping sheets drawn here: the fonts the program runs with need not have a
    // copy sign (a blank box showed in its place).
    text: qsTr("Copy")
    display: AbstractButton.IconOnly
    font.pixelSize: 12 * scale_
    implicitWidth: 24 * scale_
    implicitHeight: 24 * scale_
    contentItem: Item {
        objectName: "copyButtonSign"
        readonly property color ink: button.palette.buttonText
        Rectangle {
            x: (parent.width - width) / 2 - 2 * button.scale_
            y: (parent.height - height) / 2 - 2 * button.scale_
            width: 9 * button.scale_; height: 11 * button.scale_
            color: "transparent"; border.color: parent.ink; border.width: 1; radius: 1
        }
        Rectangle {
            x: (parent.width - width) / 2 + 2 * button.scale_
            y: (parent.height - height) / 2 + 2 * button.scale_
            width: 9 * button.scale_; height: 11 * button.scale_
            color: "transparent"; border.color: parent.ink; border.width: 1; radius: 1
        }
    }
    onClicked: {
        if (typeof app !== "undefined" && app && app.setClipboardText)
            app.setClipboardText(textToCopy)
        var w = button.Window.window
        if (w && typeof w.showInfoNotification === "function")
            w.showInfoNotification(notificationText, "check_icon.png")
        copied(textToCopy)
    }
}
