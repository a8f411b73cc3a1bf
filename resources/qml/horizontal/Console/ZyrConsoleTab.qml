// The console page: the header with the mode choice, the transcript with the input line and
// the recent-commands panel. A running command blocks the input, the panel and the
// transcript; a quick answer keeps that state half a second more so it does not flicker.
import QtQuick
import QtQuick.Controls

Item {
    id: tab
    objectName: "consoleTab"

    property bool isProcessing: false
    property real processingStartTs: 0
    readonly property real ui: typeof pt !== "undefined" ? pt : 1

    // The page gives the keyboard to the input line once it is shown.
    function takeFocus() { screen.takeFocus() }

    function runCommand(command) {
        isProcessing = true
        processingStartTs = Date.now()
        consoleModule.runCommand(command)
    }

    Timer {
        id: processingHold
        objectName: "consoleProcessingHold"
        interval: 500
        repeat: false
        onTriggered: tab.isProcessing = false
    }

    Connections {
        target: consoleModule
        function onSigCommandSent(cmd) { screen.sendCommand = cmd }
        function onSigCommandCompleted() {
            if (Date.now() - tab.processingStartTs < 1000)
                processingHold.restart()
            else
                tab.isProcessing = false
        }
    }

    ZyrConsoleTopPanel {
        id: topPanel
        anchors { top: parent.top; left: parent.left; right: rightPanel.left; rightMargin: 16 * tab.ui }
        ui: tab.ui
    }
    ZyrConsoleScreen {
        id: screen
        anchors { top: topPanel.bottom; left: parent.left; right: rightPanel.left; rightMargin: 16 * tab.ui; bottom: parent.bottom }
        ui: tab.ui
        isProcessing: tab.isProcessing
        historyCommand: rightPanel.historyQuery
        onRunRequested: function (command) { tab.runCommand(command) }
    }
    ZyrConsoleRightPanel {
        id: rightPanel
        width: 300 * tab.ui
        // Off the window's edge and the networks bar, as the other tabs' panels.
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom; rightMargin: 16 * tab.ui; bottomMargin: 16 * tab.ui }
        ui: tab.ui
        isProcessing: tab.isProcessing
    }
}
