// A window standing in for the shell's main window around one Orders page: the theme, the
// token list of the networks and the notice call that the page reads from the shell.
import QtQuick
import QtQuick.Controls
import "qrc:/widgets"

ApplicationWindow {
    id: mainWindow
    objectName: "ordersHarness"
    width: 1280
    height: 800
    visible: true
    color: currTheme.background
    property DarkGrayTheme currTheme: DarkGrayTheme {}
    property var tokenNetworks: [{ network: "Dunmoor", tokens: [{ name: "ZORB" }, { name: "QAV" }] },
                                 { network: "Pravon", tokens: [{ name: "PRV" }] }]
    property string page: ""
    property string lastNotice: ""
    function showInfoNotification(text, icon) { lastNotice = text }

    Loader {
        objectName: "harnessLoader"
        anchors.fill: parent
        anchors.margins: 24
        source: mainWindow.page
    }
}
