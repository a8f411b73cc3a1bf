// The current network's recent transactions: the transaction history list ("modelHistory")
// filtered to the network in its last-actions mode while the panel is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: panel
    objectName: "masterNodeLastActionsPanel"
    color: currTheme.panel
    radius: 8 * pt
    signal closeClicked()

    readonly property bool hasHistory: typeof modelHistory !== "undefined" && modelHistory !== null
    readonly property bool loading: typeof txExplorerModule !== "undefined" && !txExplorerModule.statusInit

    function filter(on) {
        if (!hasHistory)
            return
        if (modelHistory.setNetworkFilter)
            modelHistory.setNetworkFilter(on ? nodeMasterModule.currentNetwork : "All")
        if (modelHistory.setLastActions)
            modelHistory.setLastActions(on)
    }
    Component.onCompleted: filter(true)
    Component.onDestruction: filter(false)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 8 * pt
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: qsTr("Last actions")
                color: currTheme.text
                font.pixelSize: 16 * pt
                font.bold: true
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "masterNodeLastActionsClose"
                icon.source: "qrc:/icons/light/x-lg.svg"
                onClicked: panel.closeClicked()
            }
        }
        RowLayout {
            visible: panel.loading
            BusyIndicator { running: panel.loading; Layout.preferredWidth: 24 * pt; Layout.preferredHeight: 24 * pt }
            Text { text: qsTr("Last Actions data loading..."); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        }
        ListView {
            objectName: "masterNodeLastActionsList"
            visible: !panel.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: panel.hasHistory ? modelHistory : null
            section.property: "date"
            section.delegate: Text { text: section; color: currTheme.textSecondary; font.pixelSize: 12 * pt }
            delegate: ColumnLayout {
                width: ListView.view.width
                spacing: 2 * pt
                RowLayout {
                    Text { text: model.network || ""; color: currTheme.text; font.pixelSize: 13 * pt; Layout.fillWidth: true }
                    Text {
                        text: (model.tx_status === "ACCEPTED" || model.tx_status === "PROCESSING") ? (model.status || "") : qsTr("Declined")
                        color: currTheme.textSecondary
                        font.pixelSize: 12 * pt
                    }
                }
                Text { text: qsTr("Timestamp:") + " " + (model.time || ""); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
                Text { text: (model.value || "") + " " + (model.token || ""); color: currTheme.text; font.pixelSize: 13 * pt }
            }
        }
    }
}
