// The Diagnostics page (local node mode): the header with the local machine's figures, the
// tracked nodes' cards, the panel of tracked and available nodes, and the local figures popup.
// Processing of "diagnosticsModule" is on while the page exists.
import QtQuick
import QtQuick.Controls

Item {
    id: tab
    objectName: "diagnosticsTab"

    // The local machine's diagnostic object, as the module last reported it.
    property var diagData: ({})

    function readDiag(text) {
        try {
            var parsed = JSON.parse(text)
            if (parsed && typeof parsed === "object")
                diagData = parsed
        } catch (e) {
            console.log("Diagnostic data is not JSON")
        }
    }

    Component.onCompleted: {
        console.log("Diagnostic tab open")
        diagnosticsModule.statusProcessing = true
        readDiag(diagnosticsModule.getDiagData())
    }
    Component.onDestruction: {
        console.log("Diagnostic tab close")
        diagnosticsModule.statusProcessing = false
    }

    Connections {
        target: diagnosticsModule
        function onSignalDiagnosticData(text) { tab.readDiag(text) }
    }

    ZyrDiagnosticTopPanel {
        id: topPanel
        diagData: tab.diagData
        anchors { top: parent.top; left: parent.left; right: rightPanel.left; rightMargin: 16 }
        onMoreToggled: function (on) { on ? infoPopup.open() : infoPopup.close() }
    }
    ZyrDiagnosticScreen {
        id: screen
        anchors { top: topPanel.bottom; left: parent.left; right: rightPanel.left; rightMargin: 16; bottom: parent.bottom; topMargin: 8 }
    }
    ZyrDiagnosticRightPanel {
        id: rightPanel
        width: 320
        visible: diagnosticsModule.dataIsLoad
        // Off the window's edge and the networks bar, as the other tabs' panels.
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom; rightMargin: 16; bottomMargin: 16 }
    }
    PopupInfoPanel {
        id: infoPopup
        diagData: tab.diagData
        onClosed: topPanel.moreOn = false
    }
}
