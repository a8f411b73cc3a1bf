// A modal message with a title, a text and a row of buttons; reports the button pressed
// and closes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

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
            readonly property real naturalWidth: {
                var w = 0
                for (var i = 0; i < buttonRepeater.count; ++i) {
                    var b = buttonRepeater.itemAt(i)
                    if (b)
                        w += b.implicitWidth + (i > 0 ? spacing : 0)
                }
                return w
            }
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: Math.min(naturalWidth, popup.availableWidth)
            spacing: 8 * pt
            Repeater {
                id: buttonRepeater
                model: popup.buttons
                Button {
                    objectName: "popupButton_" + modelData
                    text: modelData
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
