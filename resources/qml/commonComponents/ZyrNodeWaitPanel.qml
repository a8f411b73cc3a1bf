import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Shown while the node cannot be reached and there is no wallet yet: what to check (the node
// mode, its address, the network), a way to change the mode, and what works without a node
// (importing a wallet file, Settings).
ColumnLayout {
    id: root
    objectName: "walletNodeWait"
    signal importRequested()
    signal settingsRequested()
    signal nodeModeRequested()
    spacing: 8 * pt

    function modeName(mode) {
        return mode === 0 ? qsTr("Local") : mode === 1 ? qsTr("Remote") : qsTr("Light")
    }
    function addressText(mode, url) {
        if (mode === 0)
            return qsTr("the node on this computer")
        if (mode === 2)
            return qsTr("the public nodes")
        return url && url !== "" ? url : qsTr("no address entered")
    }

    Text {
        objectName: "walletNodeWaitChecks"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: "#ffcb5f"
        text: qsTr("Creating and restoring a wallet wait for the node. Check the node mode (%1), the node address (%2) and that the node works on the network you want.")
              .arg(root.modeName(app.nodeMode)).arg(root.addressText(app.nodeMode, app.nodeURL))
    }
    Button {
        objectName: "walletNodeWaitMode"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Change node mode")
        onClicked: root.nodeModeRequested()
    }
    Button {
        objectName: "walletNodeWaitImport"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Import a wallet file")
        onClicked: root.importRequested()
    }
    Button {
        objectName: "walletNodeWaitSettings"
        Layout.alignment: Qt.AlignHCenter
        flat: true
        text: qsTr("Settings")
        onClicked: root.settingsRequested()
    }
}
