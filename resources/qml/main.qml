// The wallet's main window. For now a plain window; the screens and layouts come later.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: mainWindow
    visible: true
    title: qsTr("Vorteline-Wallet")
    width: DEFAULT_WIDTH * pt
    height: DEFAULT_HEIGHT * pt
    minimumWidth: MIN_WIDTH * pt
    minimumHeight: MIN_HEIGHT * pt
    color: "#1f2230"

    Loader {
        id: content
        anchors.fill: parent
        active: true
        source: guiApp.guiMode === "vertical" ? "qrc:/vertical/Placeholder.qml"
                                               : "qrc:/horizontal/Placeholder.qml"
    }

    // The application is about to quit: unload the interface once.
    Connections {
        target: guiApp
        function onCloseApp() { content.active = false }
    }
}
