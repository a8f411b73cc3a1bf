// The log screen: a tab per log kind, the update indicator and the rows of the current
// model in sections by day. A selected row pauses the rereads until it is cleared.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Item {
    id: screen
    objectName: "logsScreen"
    signal notice(string text)
    property int selectedRow: -1
    readonly property bool localMode: app.nodeMode === 0

    function levelColor(tag) {
        if (tag === "WRN") return "#b59b00"
        if (tag === "ERR") return currTheme.red
        if (tag === "DBG") return "#8a8a8a"
        if (tag === "INF" || tag === "*") return currTheme.highlight
        return "#ffffff"
    }
    function clearSelection() {
        selectedRow = -1
        logsModule.flagLogUpdate = true
    }
    function chooseTab(index) {
        var kind = kindTabs.itemAt(index) ? kindTabs.itemAt(index).kind : "GUI"
        logsModule.selectLog(kind)
        clearSelection()
    }
    function clickRow(row) {
        if (selectedRow === row) {
            clearSelection()
        } else {
            selectedRow = row
            logsModule.flagLogUpdate = false
        }
    }

    Component.onCompleted: {
        clearSelection()
        var index = (localMode && logsModule.currentType === 0) ? 1 : 0
        tabBar.currentIndex = index
        chooseTab(index)
    }

    // Made only while loading: a busy sign merely hidden would keep its fade running, and the
    // window drawing, as long as the page is open.
    Loader {
        anchors.centerIn: parent
        active: !logsModule.dataIsLoad
        sourceComponent: Column {
            objectName: "logsLoading"
            spacing: 8
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: true }
            Label { text: qsTr("Logs data loading..."); color: currTheme.text }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: logsModule.dataIsLoad
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            TabBar {
                id: tabBar
                objectName: "logsKindTabs"
                Repeater {
                    id: kindTabs
                    model: screen.localMode ? [{ text: qsTr("Wallet logs"), kind: "GUI" },
                                               { text: qsTr("Vorteline node logs"), kind: "Node" }]
                                            : [{ text: qsTr("Wallet logs"), kind: "GUI" }]
                    TabButton {
                        required property var modelData
                        readonly property string kind: modelData.kind
                        objectName: "logsKindTab_" + modelData.kind
                        text: modelData.text
                        width: implicitWidth
                        onClicked: screen.chooseTab(TabBar.index)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                id: indicator
                objectName: "logsUpdateIndicator"
                readonly property bool updating: logsModule.flagLogUpdate
                // What a click would do while hovered, the state otherwise.
                text: (hovered ? !updating : updating) ? "⟳" : "⏸"
                ToolTip.visible: hovered
                ToolTip.text: updating ? qsTr("Pause updates") : qsTr("Resume updates")
                // The sign says the page follows the log; it does not spin, so an idle page
                // draws nothing.
                Accessible.name: updating ? qsTr("Pause updates") : qsTr("Resume updates")
                onClicked: logsModule.flagLogUpdate = !logsModule.flagLogUpdate
            }
        }

        ListView {
            id: list
            objectName: "logsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: logsModule.currentLogModel
            section.property: "date"
            section.criteria: ViewSection.FullString
            section.delegate: Label {
                required property string section
                objectName: "logsSection_" + section
                text: dateWorker.getDateString(section)
                color: currTheme.textSecondary
                font.bold: true
                topPadding: 8
            }
            delegate: Rectangle {
                id: row
                required property int index
                required property string type
                required property string info
                required property string file
                required property string time
                objectName: "logsRow_" + index
                width: list.width
                height: Math.max(28, message.implicitHeight + 8)
                color: screen.selectedRow === index ? currTheme.border : "transparent"
                MouseArea { anchors.fill: parent; onClicked: screen.clickRow(row.index) }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    spacing: 10
                    Label { text: row.type; color: screen.levelColor(row.type); font.bold: true; Layout.preferredWidth: 36 }
                    Label {
                        id: message
                        text: row.info
                        color: currTheme.text
                        wrapMode: Text.WrapAnywhere
                        Layout.fillWidth: true
                    }
                    Label { text: row.file; color: currTheme.textSecondary }
                    Label { text: row.time; color: currTheme.textSecondary }
                    ZyrCopyButton {
                        objectName: "logsCopyButton"
                        Accessible.name: qsTr("Copy the line")
                        visible: screen.selectedRow === row.index
                        palette.buttonText: currTheme.text
                        // Read only for the selected row: the other rows' buttons are hidden.
                        textToCopy: visible ? logsModule.getLineText(row.index) : ""
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Copy")
                        onCopied: screen.notice(qsTr("Copied to clipboard"))
                    }
                }
            }
        }
    }
}
