// The actions panel: the general imports and, for a master node, the validator actions (last
// actions, orders, removal). The module offers no import of wallets or certificates into the
// node: the import buttons report "Not a success" through the module's signals' texts.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"

Rectangle {
    id: panel
    objectName: "masterNodeActionsPanel"
    color: currTheme.panel
    radius: 8 * pt
    // All of its content (the compact page gives it this much).
    implicitHeight: column.implicitHeight + 2 * column.anchors.margins

    property bool isMaster: nodeMasterModule.isMasterNode
    signal lastActionsClicked()
    signal ordersClicked()
    signal deleteClicked()
    signal notice(string text, bool ok)

    function reread() { isMaster = nodeMasterModule.isMasterNode }
    Connections {
        target: nodeMasterModule
        function onMasterNodeModelDataChanged() { panel.reread() }
        function onCurrentNetworkChanged() { panel.reread() }
        function onMasterNodeDataChanged() { panel.reread() }
        function onCurrentIndexModelChanged() { panel.reread() }
        function onRegistrationNodeChanged() { panel.reread() }
        function onMasterNodeChanged() { panel.reread() }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 10 * pt

        Text {
            text: qsTr("Actions")
            color: currTheme.text
            font.pixelSize: 16 * pt
            font.bold: true
        }
        // The wallet does not copy wallets or certificates into the node's folders yet: the two
        // imports are shown disabled with the reason, not answered with a failure.
        ZyrWrappingButton {  // "Импортировать существующий кошелёк" takes two lines in the panel
            objectName: "masterNodeImportWallet"
            text: qsTr("Import an existing wallet")
            Layout.fillWidth: true
            enabled: false
            opacity: enabled ? 1 : 0.45  // plainly not pressable, not a look-alike of the others
        }
        ZyrWrappingButton {
            objectName: "masterNodeImportCertificate"
            text: qsTr("Import certificate")
            Layout.fillWidth: true
            enabled: false
            opacity: enabled ? 1 : 0.45  // plainly not pressable, not a look-alike of the others
        }
        Text {
            objectName: "masterNodeImportUnavailable"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: currTheme.textSecondary
            font.pixelSize: 12 * pt
            text: qsTr("Importing a wallet or a certificate into the node is not available yet.")
        }
        Button {
            text: qsTr("Add service")
            visible: false
        }

        Text {
            visible: panel.isMaster
            Layout.topMargin: 8 * pt
            text: qsTr("Validator Actions")
            color: currTheme.text
            font.pixelSize: 16 * pt
            font.bold: true
        }
        Button {
            objectName: "masterNodeLastActions"
            visible: panel.isMaster
            text: qsTr("Last Actions")
            Layout.fillWidth: true
            onClicked: panel.lastActionsClicked()
        }
        Button {
            objectName: "masterNodeOrders"
            visible: panel.isMaster
            text: qsTr("Orders")
            Layout.fillWidth: true
            onClicked: panel.ordersClicked()
        }
        Button {
            objectName: "masterNodeDelete"
            visible: panel.isMaster
            text: qsTr("Delete Master node")
            Layout.fillWidth: true
            palette.buttonText: currTheme.red
            onClicked: panel.deleteClicked()
        }
        Item { Layout.fillHeight: true }
    }

    // No wallet or certificate is copied into the node from here.
}
