// The base of a screen that slides up from the bottom of the compact layout: a header line
// with a close control above the screen's own content. `shift` moves the form: 0 leaves it
// just below its place, minus `formHeight` shows it (animated). Escape (and the back key)
// closes it as its close control does, from wherever the keyboard is inside it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: screen
    property string header: ""
    property real shift: -formHeight
    readonly property real formHeight: height
    readonly property real scaleFactor: (typeof guiApp !== "undefined" && guiApp) ? guiApp.scaleFactor : 1
    default property alias content: contentArea.data
    signal closeClicked()

    Keys.onEscapePressed: screen.closeClicked()
    Keys.onBackPressed: screen.closeClicked()

    transform: Translate { y: screen.formHeight + screen.shift }
    // Off while a screen that changes its height keeps its place (no slide for that).
    property bool slides: true
    Behavior on shift { enabled: screen.slides; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        color: "#2a2e3f"
        radius: 12 * screen.scaleFactor
    }
    RowLayout {
        id: headerRow
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12 * screen.scaleFactor
        Text {
            objectName: "bottomScreenHeader"
            Layout.fillWidth: true
            text: screen.header
            Accessible.role: Accessible.StaticText
            color: "#ffffff"
            font.pixelSize: 16 * screen.scaleFactor
            font.bold: true
        }
        ToolButton {
            objectName: "bottomScreenClose"
            text: "✕"
            Accessible.name: qsTr("Close")
            onClicked: screen.closeClicked()
        }
    }
    Item {
        id: contentArea
        anchors.top: headerRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.topMargin: 8 * screen.scaleFactor
    }
}
