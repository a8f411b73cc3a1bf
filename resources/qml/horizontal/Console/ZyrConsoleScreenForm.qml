// The transcript of this visit over "modelConsoleCommand" and the input line with its
// suggestions. Up and Down browse the recent commands (row 0 the newest) while no suggestion
// is shown; a veil covers the transcript while a command runs.
import QtQuick
import QtQuick.Controls

Item {
    id: form
    objectName: "consoleScreenForm"
    property real ui: 1
    property bool isProcessing: false
    property string sendedCommand: ""
    property alias currentCommand: input.text
    property int consoleHistoryIndex: -1
    readonly property bool suggestionsShown: suggestions.visible

    // The keyboard goes to the input line (the page calls it once it is shown).
    function takeFocus() { input.forceActiveFocus() }

    function showHistory(index) {
        var count = typeof consoleHistoryModel !== "undefined" && consoleHistoryModel ? consoleHistoryModel.count : 0
        if (index < 0) {
            consoleHistoryIndex = -1
            input.text = ""
            return
        }
        if (index >= count)
            index = count - 1
        consoleHistoryIndex = index
        if (index >= 0)
            input.text = consoleHistoryModel.getObject(index).query
    }
    function historyUp() {
        var count = typeof consoleHistoryModel !== "undefined" && consoleHistoryModel ? consoleHistoryModel.count : 0
        if (consoleHistoryIndex < count - 1)
            showHistory(consoleHistoryIndex + 1)
    }
    function historyDown() {
        if (consoleHistoryIndex > -1)
            showHistory(consoleHistoryIndex - 1)
    }
    // The word at the cursor and the rest of the line give way to the suggestion and a blank.
    function applySuggestion(text) {
        var before = input.text.substring(0, input.cursorPosition)
        var start = before.lastIndexOf(" ") + 1
        input.text = input.text.substring(0, start) + text + " "
        input.cursorPosition = input.text.length
        suggestions.model = []
    }

    Component.onCompleted: {
        consoleHistoryIndex = -1
        input.text = consoleModule.currentInputCommand
        input.forceActiveFocus()
        transcript.positionViewAtEnd()
    }
    Component.onDestruction: {
        consoleModule.currentInputCommand = input.text
        consoleModule.clearModel()
    }

    ListView {
        id: transcript
        objectName: "consoleTranscript"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: inputRow.top; margins: 8 * form.ui }
        clip: true
        spacing: 6 * form.ui
        model: typeof modelConsoleCommand !== "undefined" ? modelConsoleCommand : []
        onModelChanged: Qt.callLater(positionViewAtEnd)
        onCountChanged: Qt.callLater(positionViewAtEnd)
        delegate: Column {
            width: transcript.width
            spacing: 2 * form.ui
            Rectangle {
                width: parent.width
                height: queryText.implicitHeight + 8 * form.ui
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#1F87DCE7" }
                    GradientStop { position: 1; color: "#0087DCE7" }
                }
                Text {
                    id: arrow
                    x: 6 * form.ui
                    anchors.verticalCenter: parent.verticalCenter
                    text: "➜"
                    color: "#9580FF"
                    font.pixelSize: 13 * form.ui
                }
                TextEdit {
                    id: queryText
                    objectName: "consoleQueryText"
                    anchors { left: arrow.right; right: parent.right; leftMargin: 6 * form.ui; verticalCenter: parent.verticalCenter }
                    text: modelData.query
                    color: "#87DCE7"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: "Quicksand"
                    font.pixelSize: 13 * form.ui
                }
            }
            Rectangle {
                width: parent.width
                height: responseText.implicitHeight + 8 * form.ui
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#1FAABCDE" }
                    GradientStop { position: 1; color: "#00AABCDE" }
                }
                TextEdit {
                    id: responseText
                    objectName: "consoleResponseText"
                    anchors { left: parent.left; right: parent.right; leftMargin: 6 * form.ui; verticalCenter: parent.verticalCenter }
                    text: modelData.response
                    color: "#AABCDE"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: "Quicksand"
                    font.pixelSize: 13 * form.ui
                }
            }
        }
    }

    Rectangle {
        objectName: "consoleProcessingOverlay"
        anchors.fill: transcript
        visible: form.isProcessing
        color: "#66000000"
        MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }
        Text {
            objectName: "consoleProcessingText"
            anchors.centerIn: parent
            text: qsTr("Processing command...")
            color: "#ffffff"
            font.pixelSize: 16 * form.ui
        }
    }

    SuggestionBox {
        id: suggestions
        objectName: "consoleSuggestionBox"
        ui: form.ui
        x: inputRow.x + 20 * form.ui
        anchors.bottom: inputRow.top
        anchors.bottomMargin: 4 * form.ui
        onChosen: function (text) { form.applySuggestion(text) }
    }

    Connections {
        target: typeof commandHelperController !== "undefined" ? commandHelperController : null
        ignoreUnknownSignals: true
        function onHelpListGeted(list) { suggestions.setList(list) }
    }

    Row {
        id: inputRow
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 * form.ui }
        height: 36 * form.ui
        spacing: 6 * form.ui
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ">"
            color: "#ffffff"
            font.pixelSize: 14 * form.ui
        }
        LineEdit {
            id: input
            objectName: "consoleInput"
            width: inputRow.width - 20 * form.ui
            height: parent.height
            enabled: !form.isProcessing
            placeholderText: qsTr("Type here...")
            onTextChanged: {
                if (typeof commandHelperController !== "undefined" && commandHelperController)
                    commandHelperController.tryListGetting(text, cursorPosition)
            }
            Keys.onReturnPressed: form.enterPressed()
            Keys.onEnterPressed: form.enterPressed()
            Keys.onUpPressed: suggestions.visible ? suggestions.moveUp() : form.historyUp()
            Keys.onDownPressed: suggestions.visible ? suggestions.moveDown() : form.historyDown()
            Keys.onEscapePressed: suggestions.model = []
            // Tab completes (the suggestion shown, else nothing) and keeps the focus here: a
            // Tab that left would send the next Enter to the menu. Shift+Tab still leaves.
            Keys.onTabPressed: function (event) {
                if (suggestions.visible) {
                    var chosen = suggestions.currentText()
                    suggestions.selectedIndex = 0
                    form.applySuggestion(chosen)
                }
                event.accepted = true
            }
        }
    }

    function enterPressed() {
        if (suggestions.visible) {
            var chosen = suggestions.currentText()
            suggestions.selectedIndex = 0
            applySuggestion(chosen)
            return
        }
        var trimmed = input.text.trim()
        input.text = ""
        if (trimmed !== "")
            sendedCommand = trimmed
    }
}
