// "Web3 Connect": pairing with a dApp by its WalletConnect link (typed or read from a QR
// image) and the list of live dApp sessions.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Dialogs
import "qrc:/commonComponents"

Popup {
    id: popup
    objectName: "web3ConnectPopup"
    property var web3: typeof web3Module !== "undefined" ? web3Module : null
    property var qrModule: typeof qrScannerModule !== "undefined" ? qrScannerModule : null
    readonly property var sessions: web3 ? web3.activeSessions : []
    readonly property bool relayConnected: web3 && web3.protocolsStatus["walletconnect"]
                                           ? web3.protocolsStatus["walletconnect"].connected === true : false
    property bool pairing: false
    property string errorText: ""

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(520, parent ? parent.width - 40 : 520)
    height: Math.min(640, parent ? parent.height - 40 : 640)
    padding: 16
    background: Rectangle { radius: 12; color: "#23263a" }

    function showError(text) {
        errorText = text
        errorTimer.restart()
    }
    function connectUri() {
        var uri = uriField.text.trim()
        if (uri.indexOf("wc:") !== 0 || !web3)
            return
        if (web3.initiatePairing("walletconnect", uri)) {
            pairing = true
            uriField.text = ""
        }
    }

    onAboutToShow: {
        pairing = false
        uriField.text = ""
        errorText = ""
        pendingQrFile = ""  // a pick made before it closed answers no one
    }
    onClosed: pendingQrFile = ""
    // The link is what the user comes to paste.
    onOpened: uriField.forceActiveFocus(Qt.PopupFocusReason)

    Timer { id: errorTimer; interval: 5000; onTriggered: popup.errorText = "" }

    Connections {
        target: popup.web3
        ignoreUnknownSignals: true
        function onProposalReceived(info) { popup.pairing = false }
        function onSessionEstablished(info) { popup.pairing = false }
        function onErrorOccurred(error) {
            popup.pairing = false
            popup.showError(error)
        }
    }

    ZyrQrImageDialog {
        id: qrDialog
        objectName: "web3QrDialog"
        withGif: false
        // Read and decoded off the window's thread; fileDecoded answers.
        onAccepted: {
            if (!popup.qrModule)
                return
            popup.pendingQrFile = String(selectedFile)
            popup.qrModule.decodeFileAsync(popup.pendingQrFile)
        }
    }
    property string pendingQrFile: ""
    Connections {
        target: popup.qrModule
        ignoreUnknownSignals: true
        function onFileDecoded(fileUrl, text, refusal) {
            if (fileUrl !== popup.pendingQrFile)
                return
            popup.pendingQrFile = ""
            if (refusal !== "")
                popup.showError(refusal)
            else if (text && String(text).indexOf("wc:") === 0)
                uriField.text = text
            else
                popup.showError(qsTr("Could not read WalletConnect QR code"))
        }
    }

    contentItem: Item {
    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        RowLayout {
            Text { text: qsTr("Web3 Connect"); color: "white"; font.pixelSize: 18 * (typeof pt !== "undefined" ? pt : 1); font.bold: true }
            Rectangle {
                objectName: "web3ConnectDot"
                visible: popup.web3 !== null
                width: 10; height: 10; radius: 5
                color: !popup.relayConnected ? "#ef4444" : (popup.sessions.length > 0 ? "#22c55e" : "#f59e0b")
                ToolTip.visible: dotArea.containsMouse
                ToolTip.text: !popup.relayConnected ? qsTr("Relay disconnected")
                              : (popup.sessions.length > 0 ? qsTr("Connected (%n sessions)", "", popup.sessions.length)
                                                           : qsTr("Connected, no sessions"))
                MouseArea { id: dotArea; anchors.fill: parent; hoverEnabled: true }
            }
            Item { Layout.fillWidth: true }
            ToolButton { text: "✕"; Accessible.name: qsTr("Close"); onClicked: popup.close() }
        }
        Rectangle {
            objectName: "web3RelayWarning"
            visible: !popup.relayConnected
            Layout.fillWidth: true
            implicitHeight: warn.implicitHeight + 12
            radius: 6; color: "#7f1d1d"
            Text { id: warn; anchors.centerIn: parent; color: "white"
                   text: qsTr("Relay not connected. Check internet connection.") }
        }
        Text { text: qsTr("Connect to dApp"); color: "white"; font.bold: true }
        Text { text: qsTr("Enter WalletConnect URI or scan QR code"); color: "#9ca3af" }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                // Named by what it asks for: its placeholder is an example of a link.
                Accessible.name: qsTr("WalletConnect link")
                id: uriField
                objectName: "web3UriField"
                Layout.fillWidth: true
                placeholderText: "wc:..."
                // A pasted link connects with Enter as with the button.
                onAccepted: if (connectButton.enabled) popup.connectUri()
            }
            ToolButton {
                objectName: "web3QrButton"
                icon.source: "qrc:/icons/light/qr-code-scan.svg"
                ToolTip.visible: hovered; ToolTip.text: qsTr("Scan QR from file")
                Accessible.name: ToolTip.text  // a sign of its own, no words on it
                onClicked: qrDialog.open()
            }
        }
        ZyrRefusalText {
            objectName: "web3ConnectError"
            field: uriField
            textFormat: Text.PlainText
            visible: popup.errorText !== ""
            text: popup.errorText
            color: "#ef4444"; wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        Button {
            id: connectButton
            objectName: "web3ConnectButton"
            text: popup.pairing ? qsTr("Connecting...") : qsTr("Connect")
            enabled: !popup.pairing && uriField.text.indexOf("wc:") === 0
            onClicked: popup.connectUri()
        }
        RowLayout {
            Text { text: qsTr("Active Sessions"); color: "white"; font.bold: true }
            Text { objectName: "web3SessionCount"; visible: popup.sessions.length > 0
                   text: popup.sessions.length; color: "#22c55e" }
        }
        Text {
            objectName: "web3ConnectNoSessions"
            visible: popup.sessions.length === 0
            text: qsTr("No active sessions"); color: "#9ca3af"
        }
        ListView {
            objectName: "web3SessionList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: popup.sessions
            delegate: ZyrWeb3SessionDelegate {
                required property var modelData
                width: ListView.view.width
                sessionData: modelData
                onDisconnectSession: if (popup.web3 && modelData.sessionId) popup.web3.disconnectSession(modelData.sessionId)
            }
        }
    }

    Rectangle {
        objectName: "web3PairingOverlay"
        visible: popup.pairing
        anchors.fill: parent
        color: "#cc000000"
        radius: 12
        Column {
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator { running: popup.pairing; anchors.horizontalCenter: parent.horizontalCenter }
            Text { text: qsTr("Connecting..."); color: "white"; anchors.horizontalCenter: parent.horizontalCenter }
            Text { text: qsTr("Waiting for dApp response"); color: "#9ca3af"; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
    }
}
