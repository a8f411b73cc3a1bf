// The Logs page: the header with the export button, the log screen, the command history
// panel and the export popup. Processing of "logsModule" is on while the page exists.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: tab
    objectName: "logsTab"

    function notify(text, ok) {
        if (typeof infoBar !== "undefined" && infoBar)
            infoBar.show(text, ok ? "check_icon.png" : "no_icon.png")
    }

    Component.onCompleted: {
        console.log("Log tab open")
        logsModule.statusProcessing = true
    }
    Component.onDestruction: {
        console.log("Log tab closed")
        logsModule.statusProcessing = false
    }

    ZyrLogsTopPanel {
        id: topPanel
        anchors { top: parent.top; left: parent.left; right: rightPanel.left; rightMargin: 16 }
        onOpenExport: exportPopup.openExport()
    }
    ZyrLogsScreen {
        id: logScreen
        anchors { top: topPanel.bottom; left: parent.left; right: rightPanel.left; rightMargin: 16; bottom: parent.bottom; topMargin: 8 }
        onNotice: function (text) { tab.notify(text, true) }
    }
    ZyrLogsRightPanel {
        id: rightPanel
        width: 320
        // Off the window's edge and the networks bar, as the other tabs' panels.
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom; rightMargin: 16; bottomMargin: 16 }
    }
    ZyrExportPopup {
        id: exportPopup
        onNotice: function (text, ok) { tab.notify(text, ok) }
    }
}
