// The native dApp overlay of the compact layout: a header with a close button, the dApp's
// mark and name, and the dApp's main QML file loaded asynchronously below it. The back key
// closes it.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: overlay
    objectName: "nativeAppOverlay"
    visible: false
    color: currTheme.background
    focus: visible

    property string appName: ""
    property string appPath: ""

    function openApp(name, qmlPath) {
        appName = name
        appPath = qmlPath
        visible = true
        loader.source = qmlPath
        forceActiveFocus()
    }
    function closeApp() {
        visible = false
        loader.source = ""
        appPath = ""
    }

    Keys.onBackPressed: closeApp()

    Rectangle {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 52 * pt
        color: currTheme.panel
        ToolButton {
            id: closeButton
            objectName: "nativeAppClose"
            anchors.left: parent.left
            anchors.leftMargin: 6 * pt
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * pt
            height: 44 * pt
            text: "×"
            font.pixelSize: 20 * pt
            onClicked: overlay.closeApp()
        }
        Rectangle {
            id: mark
            anchors.left: closeButton.right
            anchors.verticalCenter: parent.verticalCenter
            width: 30 * pt
            height: 30 * pt
            radius: 15 * pt
            color: currTheme.menu
            Text {
                anchors.centerIn: parent
                text: overlay.appName !== "" ? overlay.appName.charAt(0).toUpperCase() : "D"
                color: currTheme.highlight
                font.bold: true
                font.pixelSize: 14 * pt
            }
        }
        Text {
            objectName: "nativeAppName"
            anchors.left: mark.right
            anchors.leftMargin: 10 * pt
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: overlay.appName !== "" ? overlay.appName : qsTr("Native dApp")
            color: currTheme.text
            font.pixelSize: 16 * pt
            elide: Text.ElideRight
        }
    }

    Loader {
        id: loader
        objectName: "nativeAppLoader"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        asynchronous: true
    }

    Text {
        objectName: "nativeAppLoading"
        anchors.centerIn: loader
        visible: loader.status === Loader.Loading
        text: qsTr("Loading %1...").arg(overlay.appName)
        color: currTheme.textSecondary
        font.pixelSize: 14 * pt
    }

    Column {
        objectName: "nativeAppError"
        anchors.centerIn: loader
        width: loader.width - 48 * pt
        spacing: 10 * pt
        visible: loader.status === Loader.Error
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "!"; color: currTheme.red; font.pixelSize: 36 * pt; font.bold: true }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Failed to load dApp"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("The dApp could not be loaded. It may be corrupted or incompatible.")
            color: currTheme.textSecondary
            font.pixelSize: 13 * pt
        }
        Button { objectName: "nativeAppErrorClose"; anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Close"); onClicked: overlay.closeApp() }
    }
}
