// The compact layout's dApp panel: pairing by a WalletConnect link, the live sessions (one
// card open at a time, ending one is asked first) and the known sites.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "Web3Sessions.js" as Sessions
import "qrc:/widgets/ShellLogic.js" as Logic

ColumnLayout {
    id: panel
    objectName: "web3SessionsPanel"
    property var web3: typeof web3Module !== "undefined" ? web3Module : null
    readonly property var sessions: web3 ? web3.activeSessions : []
    readonly property bool relayConnected: web3 && web3.protocolsStatus["walletconnect"]
                                           ? web3.protocolsStatus["walletconnect"].connected === true : false
    readonly property var sites: web3 ? web3.siteManager : null
    property bool busy: false
    property string errorText: ""
    property int expandedIndex: -1
    spacing: 10

    // The link field takes the keyboard when the panel's drawer opens.
    function focusLink() { uriField.forceActiveFocus(Qt.PopupFocusReason) }
    function pair(uri) {
        var text = uri ? String(uri).trim() : ""
        if (text.indexOf("wc:") !== 0 || !web3)
            return false
        if (web3.initiatePairing("walletconnect", text)) {
            busy = true
            errorText = ""
            return true
        }
        panel.showError("")
        return false
    }

    function showError(detail) {
        errorText = !relayConnected ? qsTr("The WalletConnect relay cannot be reached now. Check the Internet connection and try again.")
                  : detail !== "" ? qsTr("The pairing did not succeed: %1").arg(detail)
                  : qsTr("The pairing did not succeed. Copy a new link from the dApp and try again.")
        errorTimer.restart()
    }
    Timer { id: errorTimer; interval: 5000; onTriggered: panel.errorText = "" }
    Connections {
        target: panel.web3
        ignoreUnknownSignals: true
        function onProposalReceived(info) { panel.busy = false }
        function onSessionEstablished(info) { panel.busy = false }
        // The relay's own reconnects are not shown: an error is told, in words, only as the
        // answer to what the user did (a pairing under way).
        function onErrorOccurred(error) {
            var acting = panel.busy
            panel.busy = false
            if (acting)
                panel.showError(error)
        }
        function onProtocolsStatusChanged() { if (!panel.relayConnected) panel.busy = false }
    }

    RowLayout {
        Text { text: qsTr("Connected dApps"); color: "white"; font.pixelSize: 18 * (typeof pt !== "undefined" ? pt : 1); font.bold: true; Layout.fillWidth: true }
        Rectangle {
            objectName: "web3PanelDot"; width: 10; height: 10; radius: 5
            color: !panel.relayConnected ? "#ef4444" : (panel.sessions.length > 0 ? "#22c55e" : "#f59e0b")
            ToolTip.visible: panelDotArea.containsMouse
            ToolTip.text: panel.sessions.length > 0 ? qsTr("Web3: %n active session(s)", "", panel.sessions.length)
                                                    : (panel.relayConnected ? qsTr("Web3: Ready") : qsTr("Web3: Disconnected"))
            MouseArea { id: panelDotArea; anchors.fill: parent; hoverEnabled: true }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        TextField {
            // Named by what it asks for: its placeholder is an example of a link.
            Accessible.name: qsTr("WalletConnect link")
            id: uriField; objectName: "web3PanelUri"; placeholderText: "wc:..."; Layout.fillWidth: true
            // A pasted link connects with Enter as with the button.
            onAccepted: if (panelConnect.enabled) panelConnect.clicked()
        }
        Button {
            id: panelConnect
            objectName: "web3PanelConnect"
            text: qsTr("Connect")
            enabled: !panel.busy && uriField.text.trim().indexOf("wc:") === 0
            onClicked: if (panel.pair(uriField.text)) uriField.text = ""
        }
    }
    Text { objectName: "web3PanelBusy"; visible: panel.busy; color: "#d1d5db"
           text: qsTr("Connecting...") + "\n" + qsTr("Waiting for dApp response") }
    ZyrRefusalText { objectName: "web3PanelError"; visible: panel.errorText !== ""; text: panel.errorText; color: "#ef4444"; textFormat: Text.PlainText; field: uriField
           wrapMode: Text.Wrap; Layout.fillWidth: true }

    Text { objectName: "web3PanelNoSessions"; visible: panel.sessions.length === 0; text: qsTr("No active sessions"); color: "#9ca3af" }
    // The sessions' cards stand in a column, not in the panel's layout: they are made anew as
    // its list changes, and a layout whose width follows its holder's, resized after a row went and
    // before its next polish, still placed the row already destroyed (Qt 6.4).
    Column {
        id: sessionRows
        objectName: "web3PanelSessionRows"
        visible: panel.sessions.length > 0
        Layout.fillWidth: true
        spacing: panel.spacing
        Repeater {
            model: panel.sessions
            delegate: ZyrWeb3SessionDelegate {
                required property var modelData
                required property int index
                width: sessionRows.width
                sessionData: modelData
                isExpanded: panel.expandedIndex === index
                onToggleExpand: panel.expandedIndex = isExpanded ? index : -1
                onDisconnectSession: {
                    confirmDisconnect.sessionId = modelData.sessionId || ""
                    confirmDisconnect.peerName = Sessions.displayName(modelData, panel.web3)
                    confirmDisconnect.who = Sessions.whoText(modelData, panel.web3)
                    confirmDisconnect.open()
                }
            }
        }
    }

    Text { text: qsTr("Web3 Links"); color: "white"; font.bold: true }
    Text { objectName: "web3PanelNoSites"; visible: !panel.sites || panel.sites.count === 0
           text: qsTr("No connected sites yet"); color: "#9ca3af" }
    // The sites' rows stand in a column, not in the panel's layout: they are made anew as
    // its list changes, and a layout whose width follows its holder's, resized after a row went and
    // before its next polish, still placed the row already destroyed (Qt 6.4).
    Column {
        id: siteRows
        objectName: "web3PanelSiteRows"
        visible: !!panel.sites && panel.sites.count > 0
        Layout.fillWidth: true
        spacing: panel.spacing
        Repeater {
            model: panel.sites
            delegate: RowLayout {
                required property int index
                required property var model
                width: siteRows.width
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text { objectName: "web3PanelSite"; text: Logic.siteText(model.site, panel.web3); color: "white"; textFormat: Text.PlainText; elide: Text.ElideMiddle; Layout.fillWidth: true }
                    // A site is its origin; its name is the dApp's own label.
                    Text { objectName: "web3PanelSiteDetail"; text: Logic.siteDetail(model.site, model.origin, model.sharesName, panel.web3)
                           visible: text !== ""; color: model.sharesName === true ? "#f59e0b" : "#9ca3af"; textFormat: Text.PlainText
                           elide: Text.ElideMiddle; Layout.fillWidth: true; font.pixelSize: 11 * (typeof pt !== "undefined" ? pt : 1) }
                }
                Text { objectName: "web3PanelSiteOlder"; visible: model.olderEntry === true && model.enabled === false
                       text: qsTr("older entry: name only"); color: "#9ca3af"; font.pixelSize: 11 * (typeof pt !== "undefined" ? pt : 1) }
                Switch { objectName: "web3PanelSiteSwitch"; checked: model.enabled; onToggled: panel.sites.setSiteEnabled(index, checked)
                         Accessible.name: qsTr("Allow %1").arg(Logic.siteText(model.site, panel.web3)) }
                ToolButton { objectName: "web3PanelSiteRemove"; text: "✕"; ToolTip.visible: hovered; ToolTip.text: qsTr("Remove site")
                             Accessible.name: qsTr("Remove the site %1").arg(Logic.siteText(model.site, panel.web3))
                             onClicked: panel.sites.removeSite(index) }
            }
        }
    }

    Dialog {
        id: confirmDisconnect
        objectName: "web3DisconnectConfirm"
        property string sessionId: ""
        property string peerName: ""
        // Who asks, as the sessions list shows it.
        property string who: ""
        modal: true
        focus: true
        anchors.centerIn: Overlay.overlay
        title: qsTr("Disconnect Session?")
        Text {
            objectName: "web3DisconnectText"
            textFormat: Text.PlainText
            text: qsTr("Disconnect from") + "\n" + (confirmDisconnect.peerName !== "" ? confirmDisconnect.peerName : qsTr("this dApp"))
                  + "?" + (confirmDisconnect.who !== "" ? "\n" + confirmDisconnect.who : "")
        }
        footer: DialogButtonBox {
            Button { objectName: "web3DisconnectCancel"; text: qsTr("Cancel"); DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { objectName: "web3DisconnectOk"; text: qsTr("Disconnect"); DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
        onAccepted: if (panel.web3 && sessionId !== "") panel.web3.disconnectSession(sessionId)
    }
}
