// "Last actions": the recent commands, newest first; a double click runs one again, but not
// while a command is running.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: panel
    objectName: "consoleRightPanel"
    property real ui: 1
    property bool isProcessing: false
    property string historyQuery: ""
    property int historySize: 20
    color: "#2a2e3f"

    Component.onCompleted: consoleModule.getHistoryCommand(historySize)
    onIsProcessingChanged: if (!isProcessing) historyQuery = ""

    function choose(query) {
        if (!isProcessing)
            historyQuery = query
    }

    Text {
        id: title
        x: 16 * panel.ui
        y: 16 * panel.ui
        text: qsTr("Last actions")
        color: "#ffffff"
        font.pixelSize: 16 * panel.ui
        font.bold: true
    }
    ListView {
        id: list
        objectName: "consoleHistoryList"
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 * panel.ui }
        clip: true
        spacing: 8 * panel.ui
        model: typeof consoleHistoryModel !== "undefined" ? consoleHistoryModel : null
        delegate: Column {
            width: list.width
            Text {
                objectName: "consoleHistoryQuery_" + index
                width: parent.width
                text: query
                color: "#ffffff"
                wrapMode: Text.WrapAnywhere
                font.pixelSize: 13 * panel.ui
                MouseArea { anchors.fill: parent; onDoubleClicked: panel.choose(query) }
            }
            Text {
                text: datetime
                color: "#B2B2B2"
                font.pixelSize: 11 * panel.ui
            }
        }
    }
}
