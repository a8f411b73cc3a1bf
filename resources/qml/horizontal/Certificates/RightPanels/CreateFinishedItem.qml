// The result panel of the create form: a header, a message and one button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: done
    objectName: "certDonePanel"
    property var page
    property string header: ""
    property string message: ""
    property bool success: true
    property bool backOnly: false
    property string buttonText: qsTr("Done")
    color: currTheme.panel
    radius: 12 * pt

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 32 * pt
        spacing: 14 * pt
        Image {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/icons/accent/" + (done.success ? "check-circle" : "exclamation-triangle") + ".svg"
            sourceSize: Qt.size(48 * pt, 48 * pt)
        }
        Text {
            objectName: "certDoneHeader"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: done.header
            color: currTheme.text; font.pixelSize: 18 * pt; font.bold: true
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "certDoneMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: done.message
            visible: text !== ""
            color: currTheme.textSecondary; font.pixelSize: 13 * pt
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "certDoneButton"
            Layout.alignment: Qt.AlignHCenter
            text: done.buttonText
            onClicked: done.backOnly ? page.popPanel() : page.backToActions()
        }
    }
}
