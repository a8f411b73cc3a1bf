// The history filters of the desktop page: status, period and network. The proxy gets the
// fixed texts whatever the language shown. When the panel goes away the shared proxy is put
// back to no filter (the page's search too), so the other screens that show history start unfiltered.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Rectangle {
    id: panel
    objectName: "historyFilterPanel"
    property string currentStatus: "All statuses"
    property string currentPeriod: "All time"
    signal statusChosen(string status)
    color: palette.alternateBase
    radius: 8

    readonly property var statuses: [
        { tag: "All statuses", name: qsTr("All statuses") },
        { tag: "Pending", name: qsTr("Pending") },
        { tag: "Sent", name: qsTr("Sent") },
        { tag: "Received", name: qsTr("Received") },
        { tag: "Declined", name: qsTr("Error or declined") }
    ]
    readonly property var periods: [
        { tag: "All time", name: qsTr("All time") },
        { tag: "Today", name: qsTr("Today") },
        { tag: "Yesterday", name: qsTr("Yesterday") },
        { tag: "Last week", name: qsTr("Last week") }
    ]
    readonly property var networks: typeof netListModel !== "undefined" && netListModel ? netListModel : null

    function chooseStatus(tag) {
        currentStatus = tag
        modelHistory.setCurrentStatus(tag)
        statusChosen(tag)
    }
    function choosePeriod(tag) {
        currentPeriod = tag
        modelHistory.setCurrentPeriod([tag, false])
    }

    // The filters scroll where the panel is shorter than they are (a small window): the
    // network box below the fold comes into sight when Tab reaches it.
    Flickable {
        id: filters
        objectName: "historyFilterView"
        anchors.fill: parent
        anchors.margins: 16
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: filters.contentHeight > filters.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
    ColumnLayout {
        id: column
        width: filters.width
        height: Math.max(implicitHeight, filters.height)
        spacing: 6
        // Two groups, each showing the filter applied: a radio is checked only by the panel's
        // state (not by its own click, not by the other group's radios, which share a parent).
        // Each group's radios stand in a column, not in the panel's layout: a layout whose size
        // follows the panel's, resized after a radio of its own went and before its next polish,
        // still placed the radio already destroyed (Qt 6.4), and the window crashed.
        Label { text: qsTr("Status"); font.bold: true }
        Column {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: panel.statuses
                delegate: RadioButton {
                    objectName: "historyStatus_" + modelData.tag
                    text: modelData.name
                    Accessible.description: qsTr("Status filter")
                    autoExclusive: false
                    checkable: false
                    checked: panel.currentStatus === modelData.tag
                    onClicked: panel.chooseStatus(modelData.tag)
                }
            }
        }
        Label { text: qsTr("Period"); font.bold: true; Layout.topMargin: 8 }
        Column {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: panel.periods
                delegate: RadioButton {
                    objectName: "historyPeriod_" + modelData.tag
                    text: modelData.name
                    Accessible.description: qsTr("Period filter")
                    autoExclusive: false
                    checkable: false
                    checked: panel.currentPeriod === modelData.tag
                    onClicked: panel.choosePeriod(modelData.tag)
                }
            }
        }
        Label { text: qsTr("Network"); font.bold: true; Layout.topMargin: 8 }
        ComboBox {
            id: networkBox
            objectName: "historyNetworkCombo"
            Accessible.name: qsTr("Network filter")
            Accessible.description: displayText
            Layout.fillWidth: true
            model: panel.networks
            textRole: "name"
            // "All" is the filter's key, shown in the user's language; network names as they are.
            function shown(name) { return name === "All" ? qsTr("All") : name }
            displayText: count > 0 ? shown(currentText) : qsTr("Networks")
            delegate: ItemDelegate {
                objectName: "historyNetworkOption_" + index
                width: networkBox.width
                text: networkBox.shown(model.name)
                highlighted: networkBox.highlightedIndex === index
            }
            onActivated: modelHistory.setNetworkFilter(currentText)
        }
        Item { Layout.fillHeight: true }
    }
    }

    Component.onDestruction: {
        modelHistory.setFilterString("")
        modelHistory.setNetworkFilter("All")
        modelHistory.setCurrentPeriod(["All time", false])
        modelHistory.setCurrentStatus("All statuses")
    }
}
