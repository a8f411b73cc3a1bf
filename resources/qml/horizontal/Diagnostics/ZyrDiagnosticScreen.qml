// The Diagnostics page's main screen: one card per tracked node of "diagnosticNodeModel",
// folded and unfolded by its header; while no local data has arrived, what is being waited for.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "DiagFormat.js" as DiagFormat

Item {
    id: screen
    objectName: "diagScreen"

    Column {
        anchors.centerIn: parent
        spacing: 10
        visible: !diagnosticsModule.dataIsLoad
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
        Label {
            objectName: "diagLoadingText"
            width: Math.min(implicitWidth, screen.width - 40)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: diagnosticsModule.socketConnectStatus ? qsTr("Diagnostic data is loading...")
                                                        : qsTr("The node's diagnostic tool on this computer does not answer. The wallet keeps trying; check that the tool is installed and running.")
            color: currTheme.text
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: diagnosticsModule.dataIsLoad
        spacing: 8
        // Below the page's own title and never larger than it, at every window size.
        Label { objectName: "diagTitle"; text: qsTr("Diagnostics"); color: currTheme.text; font.bold: true; font.pixelSize: 16 * pt }
        ListView {
            id: cards
            objectName: "diagCards"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: diagnosticNodeModel
            delegate: Rectangle {
                id: card
                required property int index
                required property string system_node_name
                required property string system_mac
                required property string system_time_update
                required property string system_uptime
                required property string system_uptime_wallet
                required property int system_CPU_load
                required property int system_memory_load
                required property string system_memory_total
                required property string system_memory_free
                required property string proc_version
                required property string proc_uptime
                required property string proc_status
                required property int proc_memory_use
                required property string proc_log_size
                required property string proc_DB_size
                required property string proc_chain_size
                required property string proc_memory_use_value
                property bool unfolded: true
                objectName: "diagCard_" + index
                width: ListView.view.width
                height: content.implicitHeight + 20
                radius: 8
                color: currTheme.panel
                Column {
                    id: content
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                    spacing: 6
                    Item {
                        width: parent.width
                        height: 26
                        Label {
                            objectName: "diagCardTitle_" + card.index
                            text: card.system_node_name !== "" ? card.system_node_name : card.system_mac
                            color: currTheme.text
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            objectName: "diagCardUpdate_" + card.index
                            text: qsTr("Last update: ") + card.system_time_update
                            color: currTheme.textSecondary
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        }
                        MouseArea {
                            objectName: "diagCardHeader_" + card.index
                            anchors.fill: parent
                            onClicked: card.unfolded = !card.unfolded
                        }
                    }
                    GridLayout {
                        objectName: "diagCardBody_" + card.index
                        visible: card.unfolded
                        columns: 2
                        columnSpacing: 40
                        rowSpacing: 6
                        width: parent.width
                        Column {
                            spacing: 6
                            Layout.alignment: Qt.AlignTop
                            TextElement { caption: qsTr("MAC address: "); value: card.system_mac }
                            TextElement { caption: qsTr("System uptime: "); value: DiagFormat.uptime(card.system_uptime) }
                            TextElement { caption: qsTr("Wallet uptime: "); value: card.system_uptime_wallet }
                            TextInfoElement { objectName: "diagCardCpu_" + card.index; caption: qsTr("CPU load: "); percent: card.system_CPU_load }
                            TextInfoElement { caption: qsTr("Memory usage: "); percent: card.system_memory_load }
                            TextElement { caption: qsTr("Memory: "); value: card.system_memory_total }
                            TextElement { caption: qsTr("Memory free: "); value: card.system_memory_free }
                        }
                        Column {
                            spacing: 6
                            Layout.alignment: Qt.AlignTop
                            TextElement { caption: qsTr("Node version: "); value: card.proc_version }
                            TextElement { caption: qsTr("Node uptime: "); value: DiagFormat.uptime(card.proc_uptime) }
                            TextElement {
                                objectName: "diagCardStatus_" + card.index
                                caption: qsTr("Node status: ")
                                value: card.proc_status
                                // The tool writes the status in either case ("online", "Online").
                                valueColor: String(card.proc_status).toLowerCase() === "online" ? "#3ecf6e" : currTheme.red
                            }
                            // The node's resident memory, once: its size, or its share where the size is missing.
                            TextElement {
                                objectName: "diagCardRss_" + card.index
                                caption: qsTr("Node RSS: ")
                                value: String(card.proc_memory_use_value) !== "" && card.proc_memory_use_value !== "—"
                                       ? card.proc_memory_use_value : card.proc_memory_use + " %"
                            }
                            TextElement { caption: qsTr("Log size: "); value: card.proc_log_size }
                            TextElement { objectName: "diagCardDb_" + card.index; caption: qsTr("DB size: "); value: card.proc_DB_size }
                            TextElement { caption: qsTr("Chain size: "); value: card.proc_chain_size }
                        }
                    }
                }
            }
        }
    }
}
