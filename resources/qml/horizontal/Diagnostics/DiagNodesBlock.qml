// A list of MAC addresses with a search field and one button per row; the tracked-nodes and
// available-nodes blocks are this with their own source and action.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: block
    property string title
    property int total: 0
    property string buttonText
    property string prefix            // object names of the block's parts
    property string filter: ""
    property var rows: []
    signal search(string text)        // asks the module to filter
    signal rowAction(string mac)

    // The rows from a JSON text of [{"mac": ...}, ...].
    function load(text) {
        var list = []
        try {
            var parsed = JSON.parse(text)
            if (Array.isArray(parsed))
                for (var i = 0; i < parsed.length; ++i)
                    list.push(parsed[i] && parsed[i].mac !== undefined ? String(parsed[i].mac) : "")
        } catch (e) {
            // An empty text is no list yet.
        }
        rows = list
    }
    // The source changed: reload, and filter again when a filter is set.
    function reload(text) {
        load(text)
        if (filter !== "")
            search(filter)
    }

    spacing: 6
    Label { objectName: block.prefix + "Title"; text: block.title + "(" + block.total + ")"; color: currTheme.text; font.bold: true }
    TextField {
        Accessible.name: placeholderText
        id: field
        objectName: block.prefix + "Search"
        Layout.fillWidth: true
        placeholderText: qsTr("Search node by mac address")
        onTextEdited: searchDelay.restart()
        onEditingFinished: { block.filter = text; block.search(text) }
        Timer {
            id: searchDelay
            interval: 100
            onTriggered: { block.filter = field.text; block.search(field.text) }
        }
    }
    ListView {
        objectName: block.prefix + "List"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 2
        model: block.rows
        delegate: RowLayout {
            required property int index
            required property string modelData
            width: ListView.view.width
            Label { objectName: block.prefix + "Row_" + index; text: modelData; color: currTheme.text; Layout.fillWidth: true; elide: Text.ElideRight }
            ToolButton {
                objectName: block.prefix + "RowButton_" + index
                text: block.buttonText
                onClicked: block.rowAction(modelData)
            }
        }
    }
}
