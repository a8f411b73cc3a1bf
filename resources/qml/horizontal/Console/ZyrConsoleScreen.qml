// The console's main area: keeps what the module announced and runs a command chosen in the
// recent-commands panel or typed in the form.
import QtQuick

Item {
    id: screen
    objectName: "consoleScreen"
    property real ui: 1
    property bool isProcessing: false
    property string sendCommand: ""
    property string historyCommand: ""
    signal runRequested(string command)
    function takeFocus() { form.takeFocus() }

    onHistoryCommandChanged: {
        if (historyCommand !== "") {
            runRequested(historyCommand)
            form.consoleHistoryIndex = -1
        }
    }

    ZyrConsoleScreenForm {
        id: form
        anchors.fill: parent
        ui: screen.ui
        isProcessing: screen.isProcessing
        onSendedCommandChanged: {
            if (sendedCommand === "")
                return
            consoleHistoryIndex = -1
            var command = sendedCommand
            sendedCommand = ""
            currentCommand = ""
            screen.runRequested(command)
        }
    }
}
