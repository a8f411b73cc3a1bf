// The node-settings panel: the local node's main configuration keys and its networks
// (on or off, role), read and edited through a ConfigWorker made afresh each time the
// panel opens; closing without "Save" discards the edits. "Save" writes every edit; the
// node reads them at its next start. (The worker stays until the next opening, so the
// panel's rows are never torn down while the panel is being laid out.)
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorteline.Node 1.0

Popup {
    id: panel
    objectName: "nodeSettingsPanel"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    z: 40
    width: Math.min(560 * pt, parent ? parent.width - 20 : 560 * pt)
    height: Math.min(implicitHeight, parent ? parent.height - 20 : implicitHeight)
    padding: 18 * pt
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: currTheme.panel; radius: 12 * pt; border.color: currTheme.border }

    property bool edited: false
    readonly property var switchKeys: [
        { group: "general", key: "auto_online", label: qsTr("Go online at start") },
        { group: "general", key: "debug_mode", label: qsTr("Debug mode") },
        { group: "cli-server", key: "debug_more", label: qsTr("Detailed command log") },
        { group: "server", key: "enabled", label: qsTr("RPC server") }
    ]
    readonly property var textKeys: [
        { group: "server", key: "listen_address", label: qsTr("RPC server address") },
        { group: "notify_server", key: "listen_address", label: qsTr("Notification address") }
    ]

    onAboutToShow: {
        edited = false
        workerLoader.active = false
        workerLoader.active = true
    }
    onClosed: if (worker) worker.resetAllChanges()

    Loader {
        id: workerLoader
        active: false
        sourceComponent: Component { ConfigWorker {} }
    }
    readonly property var worker: workerLoader.item
    readonly property var networks: worker ? worker.getNetworkList() : []
    readonly property bool hasConfig: worker ? worker.hasNodeConfig() : false

    contentItem: ColumnLayout {
        spacing: 10 * pt
        Text {
            objectName: "nodeSettingsTitle"
            text: qsTr("Node settings")
            color: currTheme.text
            font.pixelSize: 18 * pt
            font.bold: true
        }
        Text {
            objectName: "nodeSettingsMissing"
            visible: !panel.hasConfig
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: currTheme.textSecondary
            font.pixelSize: 13 * pt
            text: qsTr("No configuration of a local node was found on this computer.")
        }
        ScrollView {
            visible: panel.hasConfig
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: Math.min(body.implicitHeight, 420 * pt)
            clip: true
            ColumnLayout {
                id: body
                width: panel.availableWidth
                spacing: 6 * pt
                Repeater {
                    model: panel.hasConfig ? panel.switchKeys : []
                    Switch {
                        objectName: "nodeSetting_" + modelData.group + "_" + modelData.key
                        text: modelData.label
                        palette.windowText: currTheme.text
                        checked: panel.worker.readNodeValue(modelData.group, modelData.key) === "true"
                        onToggled: {
                            panel.worker.writeNodeValue(modelData.group, modelData.key, checked ? "true" : "false")
                            panel.edited = true
                        }
                    }
                }
                Repeater {
                    model: panel.hasConfig ? panel.textKeys : []
                    ZyrSettingsRow {
                        label: modelData.label
                        TextField {
                            objectName: "nodeSetting_" + modelData.group + "_" + modelData.key
                            Layout.fillWidth: true
                            text: panel.worker.readNodeValue(modelData.group, modelData.key)
                            onEditingFinished: {
                                if (text === panel.worker.readNodeValue(modelData.group, modelData.key))
                                    return
                                panel.worker.writeNodeValue(modelData.group, modelData.key, text)
                                panel.edited = true
                            }
                        }
                    }
                }
                Text {
                    visible: panel.networks.length > 0
                    text: qsTr("Networks")
                    color: currTheme.text
                    font.pixelSize: 15 * pt
                    font.bold: true
                }
                Repeater {
                    model: panel.networks
                    RowLayout {
                        Layout.fillWidth: true
                        Switch {
                            objectName: "nodeNetwork_" + modelData
                            text: modelData
                            palette.windowText: currTheme.text
                            checked: panel.worker.getNetworkStatus(modelData)
                            onToggled: {
                                panel.worker.setNetworkStatus(modelData, checked)
                                panel.edited = true
                            }
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "nodeNetworkRole_" + modelData
                            text: qsTr("Role: %1").arg(panel.worker.readConfigValue(modelData, "general", "node-role") || qsTr("not set"))
                            color: currTheme.textSecondary
                            font.pixelSize: 12 * pt
                        }
                    }
                }
            }
        }
        Text {
            visible: panel.hasConfig
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: currTheme.textSecondary
            font.pixelSize: 12 * pt
            text: qsTr("Saved changes take effect when the node restarts.")
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "nodeSettingsClose"
                text: panel.edited ? qsTr("Discard") : qsTr("Close")
                onClicked: {
                    if (panel.worker)
                        panel.worker.resetAllChanges()
                    panel.close()
                }
            }
            Button {
                objectName: "nodeSettingsSave"
                visible: panel.hasConfig
                enabled: panel.edited
                text: qsTr("Save")
                onClicked: {
                    panel.worker.saveAllChanges()
                    panel.close()
                }
            }
        }
    }
}
