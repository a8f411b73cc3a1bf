// The outcome of a fund request: placed in the queue, done, or failed, with a text to copy.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: content
    property real ui: 1
    property string title: ""
    property string detail: ""
    property string copyNotice: ""
    signal finished()
    signal copied(string notice)
    spacing: 12 * ui
    Text {
        objectName: "sharedFundsDoneTitle"
        Layout.fillWidth: true
        text: content.title
        color: "#ffffff"
        font.pixelSize: 18 * content.ui
        horizontalAlignment: Text.AlignHCenter
    }
    Text {
        objectName: "sharedFundsDoneDetail"
        Layout.fillWidth: true
        text: content.detail
        color: "#9aa3c0"
        wrapMode: Text.WrapAnywhere
        font.pixelSize: 13 * content.ui
        horizontalAlignment: Text.AlignHCenter
        MouseArea {
            anchors.fill: parent
            enabled: content.copyNotice !== ""
            onClicked: {
                var lines = content.detail.split("\n")
                if (typeof app !== "undefined" && app && app.setClipboardText)
                    app.setClipboardText(lines[lines.length - 1])
                content.copied(content.copyNotice)
            }
        }
    }
    Button {
        objectName: "sharedFundsDoneButton"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Done")
        onClicked: content.finished()
    }
    Item { Layout.fillHeight: true }
}
