// Completion suggestions above the input line: as wide as the widest one (at most 500), up to
// ten rows before it scrolls; Up and Down wrap around; Enter or a click chooses one.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: box
    property real ui: 1
    property var model: []
    property int selectedIndex: 0
    signal chosen(string text)

    function setList(list) {
        model = list
        selectedIndex = 0
        view.positionViewAtBeginning()
    }
    function currentText() { return model.length > 0 ? model[Math.max(0, Math.min(selectedIndex, model.length - 1))] : "" }
    function moveUp() { selectedIndex = selectedIndex <= 0 ? model.length - 1 : selectedIndex - 1 }
    function moveDown() { selectedIndex = selectedIndex >= model.length - 1 ? 0 : selectedIndex + 1 }

    visible: model && model.length > 0
    color: "#2d3037"
    radius: 5
    width: Math.min(metrics.widest, 500 * ui) + 20 * ui
    height: Math.min(model.length * 24 * ui, 240 * ui) + 12 * ui

    TextMetrics { id: measure; font.pixelSize: 13 * box.ui }
    QtObject {
        id: metrics
        property real widest: {
            var w = 0
            for (var i = 0; i < box.model.length; ++i) {
                measure.text = box.model[i]
                w = Math.max(w, measure.advanceWidth)
            }
            return w + 20 * box.ui
        }
    }

    ListView {
        id: view
        objectName: "consoleSuggestionList"
        anchors { fill: parent; topMargin: 6 * box.ui; bottomMargin: 6 * box.ui }
        clip: true
        model: box.model
        currentIndex: box.selectedIndex
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        delegate: Rectangle {
            width: view.width
            height: 24 * box.ui
            color: index === box.selectedIndex ? "#CAFC33" : "transparent"
            Text {
                x: 10 * box.ui
                anchors.verticalCenter: parent.verticalCenter
                text: modelData
                color: index === box.selectedIndex ? "#1f2230" : "#ffffff"
                font.pixelSize: 13 * box.ui
            }
            MouseArea { anchors.fill: parent; onClicked: box.chosen(modelData) }
        }
    }
    Text {
        objectName: "consoleSuggestionClose"
        anchors { top: parent.top; right: parent.right; margins: 2 * box.ui }
        text: "×"
        color: "#ffffff"
        MouseArea { anchors.fill: parent; onClicked: box.model = [] }
    }
}
