// The settings screens' content, shared by both layouts: the node (online indicator,
// node mode with the remote address, restart and data removal with a confirmation, the
// node-settings panel), the versions with their update checks and prompt switches, and
// the interface layout. `columns` is 2 on the desktop layout and 1 on the compact one.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/widgets"

// The popups stay outside the grid: a layout must only hold the items it places.
Item {
    id: sections
    objectName: "settingsSections"
    property alias columns: grid.columns
    implicitHeight: grid.implicitHeight

    readonly property bool localMode: app.nodeMode === 0
    readonly property bool online: app.nodeMode === 0 ? zyrNotifyController.isConnected : modulesController.nodeIsConnected
    readonly property var modeNames: [qsTr("Local"), qsTr("Remote"), qsTr("Light")]

    // The action the confirmation popup asks about: "restart" or "remove".
    property string pendingAction: ""
    // The node's restart: "" (none), "confirming" (its confirmation open, the user not
    // answered yet), "asked" (confirmed, waiting for the node's answer), "away" (told to
    // restart, the node not seen back yet).
    property string restartState: ""
    readonly property bool restarting: restartState === "asked" || restartState === "away"
    Connections {
        target: settingsModule
        function onNodeRestartAnswered(ok, message) {
            sections.restartState = ok ? "away" : ""
            if (ok && typeof modulesController !== "undefined" && modulesController.isNodeWorking)
                restartSeen.restart()
        }
    }
    Connections {
        target: typeof modulesController !== "undefined" ? modulesController : null
        ignoreUnknownSignals: true
        function onNodeWorkingChanged() {
            if (sections.restartState === "away" && modulesController.isNodeWorking)
                sections.restartState = ""
        }
        // One operation awaits the user's answer at a time: while the restart's confirmation
        // is open, the answer given is the restart's.
        function onOperationApproved(isApprove) {
            if (sections.restartState === "confirming")
                sections.restartState = isApprove ? "asked" : ""
        }
    }
    // A node back before the wallet saw it gone: the restart is over once it has had time to stop.
    Timer { id: restartSeen; interval: 15000; onTriggered: if (sections.restartState === "away") sections.restartState = "" }
    function confirm(action) {
        pendingAction = action
        confirmPopup.title = qsTr("Remove the node's data?")
        confirmPopup.text = qsTr("The node's chains and database are deleted and downloaded again from the network. Wallet files are not touched.")
        confirmPopup.buttons = [qsTr("Cancel"), qsTr("Remove")]
        confirmPopup.open()
    }

    GridLayout {
        id: grid
        width: sections.width
        columns: 2
        columnSpacing: 16 * pt
        rowSpacing: 16 * pt
        flow: GridLayout.LeftToRight

        ZyrSettingsCard {
            objectName: "settingsNodeCard"
            title: qsTr("Node")
            iconName: "hdd-network"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1

            ZyrSettingsRow {
                label: qsTr("Connection")
                Rectangle {
                    width: 10 * pt; height: 10 * pt; radius: 5 * pt
                    color: sections.online ? currTheme.highlight : currTheme.red
                }
                Text {
                    objectName: "settingsOnlineIndicator"
                    property bool online: sections.online
                    text: online ? qsTr("Online") : qsTr("Offline")
                    color: currTheme.text
                    font.pixelSize: 13 * pt
                }
            }
            ZyrSettingsRow {
                label: qsTr("Node mode")
                ComboBox {
                    id: modeBox
                    objectName: "settingsNodeMode"
                    Accessible.name: qsTr("Node mode")
                    Accessible.description: displayText
                    Layout.fillWidth: true
                    model: sections.modeNames
                    currentIndex: app.nodeMode
                    onActivated: function (index) {
                        if (app.nodeMode !== index)
                            app.nodeMode = index
                        remoteAddress.text = index === 1 ? app.getRPCAddress() : ""
                    }
                }
            }
            ZyrSettingsRow {
                label: qsTr("Remote node address")
                visible: app.nodeMode === 1
                stacked: rootWindow.isVertical
                TextField {
                    Accessible.name: placeholderText
                    id: remoteAddress
                    objectName: "settingsRemoteAddress"
                    Layout.fillWidth: true
                    placeholderText: "http://127.0.0.1:8079"
                    Component.onCompleted: text = app.nodeMode === 1 ? app.getRPCAddress() : ""
                }
                Button {
                    objectName: "settingsApplyAddress"
                    text: qsTr("Apply")
                    enabled: remoteAddress.text.trim() !== ""
                    onClicked: remoteRefused.text = app.setRPCAddress(remoteAddress.text.trim()) ? ""
                        : qsTr("This is a public node's address. Remote mode needs a node you trust; choose Light mode to use public nodes.")
                }
            }
            ZyrRefusalText {
                id: remoteRefused
                objectName: "settingsRemoteRefused"
                field: remoteAddress
                visible: app.nodeMode === 1 && text !== ""
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: "#ff6b6b"
                font.pixelSize: 12 * pt
                text: ""
            }
            Text {
                objectName: "settingsNodeHint"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: currTheme.textSecondary
                font.pixelSize: 12 * pt
                text: app.nodeMode === 0 ? qsTr("The node runs on this computer.")
                    : app.nodeMode === 1 ? qsTr("The wallet works with a node you trust at the address above.")
                                         : qsTr("The wallet works with public nodes; the node's own settings are not available.")
            }
            // The two buttons wrap onto a second line where the card is narrow.
            Flow {
                visible: sections.localMode
                Layout.fillWidth: true
                spacing: 8 * pt
                // One question: the restart's own confirmation (what happens to the node and
                // the wallet), then, once confirmed, "Restarting the node..." until the node
                // is back.
                Button {
                    objectName: "settingsRestartNode"
                    text: sections.restarting ? qsTr("Restarting the node...") : qsTr("Restart node")
                    enabled: sections.restartState === ""
                    icon.source: "qrc:/icons/light/arrow-repeat.svg"
                    onClicked: {
                        sections.restartState = "confirming"
                        settingsModule.restartNode()
                    }
                }
                Button {
                    objectName: "settingsRemoveNodeData"
                    text: settingsModule.clearDataProcessing ? qsTr("Removing...") : qsTr("Remove node data")
                    enabled: !settingsModule.clearDataProcessing
                    icon.source: "qrc:/icons/light/trash.svg"
                    onClicked: sections.confirm("remove")
                }
            }
            Button {
                objectName: "settingsOpenNodeConfig"
                visible: sections.localMode
                text: qsTr("Node settings...")
                icon.source: "qrc:/icons/light/gear.svg"
                onClicked: nodeSettingsPanel.open()
            }
        }

        ZyrSettingsCard {
            objectName: "settingsVersionsCard"
            title: qsTr("Versions")
            iconName: "info-circle"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1

            ZyrSettingsRow {
                label: qsTr("Wallet")
                Text {
                    Layout.minimumWidth: implicitWidth  // the version is read whole; the button gives way
                    objectName: "settingsWalletVersion"
                    Layout.fillWidth: true
                    text: settingsModule.walletVersion
                    color: currTheme.text
                    font.pixelSize: 13 * pt
                }
                ZyrWrappingButton {  // gives way to the version by wrapping its label
                    objectName: "settingsCheckWallet"
                    Layout.maximumWidth: implicitWidth
                    Layout.fillWidth: true
                    text: qsTr("Check for updates")
                    enabled: !settingsModule.guiRequest
                    onClicked: settingsModule.checkGuiVersion(true)
                }
            }
            ZyrSettingsRow {
                label: qsTr("Node")
                Text {
                    Layout.minimumWidth: implicitWidth  // the version is read whole; the button gives way
                    objectName: "settingsNodeVersion"
                    Layout.fillWidth: true
                    text: settingsModule.nodeVersion !== "" ? settingsModule.nodeVersion : qsTr("unknown")
                    color: currTheme.text
                    font.pixelSize: 13 * pt
                }
                Button {
                    objectName: "settingsCheckNode"
                    text: qsTr("Check")
                    onClicked: settingsModule.checkNodeVersion(true)
                }
            }
            ZyrSettingsSwitch {
                objectName: "settingsWalletPrompts"
                text: qsTr("Tell me when a new wallet version is out")
                checked: settingsModule.showWalletUpdatePopup
                onToggled: settingsModule.showWalletUpdatePopup = checked
            }
            ZyrSettingsSwitch {
                objectName: "settingsNodePrompts"
                text: qsTr("Tell me when the node needs an update")
                checked: settingsModule.showNodeUpdatePopup
                onToggled: settingsModule.showNodeUpdatePopup = checked
            }
        }

        ZyrSettingsCard {
            objectName: "settingsInterfaceCard"
            title: qsTr("Interface")
            iconName: "grid"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1

            ZyrSettingsRow {
                label: qsTr("Layout")
                ComboBox {
                    objectName: "settingsLayout"
                    Accessible.name: qsTr("Layout")
                    Accessible.description: displayText
                    Layout.fillWidth: true
                    model: [qsTr("Desktop"), qsTr("Compact")]
                    currentIndex: guiApp.guiMode === "vertical" ? 1 : 0
                    onActivated: function (index) { guiApp.guiMode = index === 1 ? "vertical" : "horizontal" }
                }
            }
        }

    }

    ZyrMessagePopup {
        id: confirmPopup
        objectName: "settingsConfirmPopup"
        titleColor: currTheme.yellow
        iconName: "exclamation-triangle"
        onButtonClicked: function (index, label) {
            if (index !== 1)
                return
            if (sections.pendingAction === "remove")
                settingsModule.clearNodeData()
        }
    }

    ZyrNodeSettingsPanel { id: nodeSettingsPanel }
}
