// The compact layout's wallet bottom screen: create a wallet, restore one from its words or
// backup file, or import a wallet file. The creation and restore steps are the desktop flow's
// own panels (form, seed words or backup file, result), driven by this sheet as the desktop
// dashboard drives them: it offers the same navigator (logicWallet, walletInfo, commandResult,
// creating, popPage, recoveryWalletFunc, doneWalletFunc).
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quorvex 1.0
import "qrc:/commonComponents"
import "qrc:/horizontal/Wallet"
import "qrc:/commonComponents/ZyrFocus.js" as ZyrFocus

Popup {
    id: sheet
    objectName: "walletStartSheet"
    parent: Overlay.overlay
    width: parent ? parent.width : 375
    height: parent ? parent.height : 812
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "#2a2e3f" }

    // The navigator the shared panels expect.
    property QtObject logicWallet: QtObject {
        property bool restoreWalletMode: false
        property string walletType: "Standart"
        property string walletRecoveryType: "Words"
        property string walletStorageLocation: "Wallet"
        property bool is12Words: false
        property string signatureAmount: "Single"
    }
    property var walletInfo: ({ name: "", signature_type: "", password: "", recovery_hash: "", network: "", chain: "" })
    property var commandResult: ({ success: false, message: "" })
    property bool creating: false
    property string notice: ""

    function reset() {
        logicWallet.restoreWalletMode = false
        logicWallet.walletType = "Standart"
        logicWallet.walletRecoveryType = "Words"
        logicWallet.walletStorageLocation = "Wallet"
        logicWallet.is12Words = false
        logicWallet.signatureAmount = "Single"
        walletInfo = { name: "", signature_type: "", password: "", recovery_hash: "", network: "", chain: "" }
        commandResult = { success: false, message: "" }
        creating = false
        notice = ""
    }
    function show() {
        reset()
        steps.clear()
        steps.push(choiceComponent)
        open()
    }
    // Each step takes the keyboard when it opens: its first field is one key away.
    function showStep(component) {
        var step = steps.push(component)
        Qt.callLater(function () { if (sheet.opened && steps.currentItem === step) ZyrFocus.enter(step) })
    }
    onOpened: ZyrFocus.enter(steps.currentItem)
    function createWallet() { logicWallet.restoreWalletMode = false; showStep(formComponent) }
    function restoreWalletFunc() { logicWallet.restoreWalletMode = true; showStep(formComponent) }
    function recoveryWalletFunc() { showStep(recoveryComponent) }
    function doneWalletFunc() { creating = false; showStep(resultComponent) }
    // Back to the choice from any step; the result's "Done" closes the sheet.
    function popPage() {
        if (steps.currentItem && steps.currentItem.objectName === "createResultPanel") {
            close()
            return
        }
        // Back down to the choice the sheet opened on, which has the keyboard before the steps
        // above it are gone (made anew, it came once the old step had dropped the keyboard on
        // an empty stack, a nameless pane to a screen reader).
        if (steps.depth > 1) {
            steps.pop(null)
            var choice = steps.currentItem
            ZyrFocus.enter(choice)
            Qt.callLater(function () { if (sheet.opened && steps.currentItem === choice) ZyrFocus.enter(choice) })
        }
        reset()
    }

    StackView {
        id: steps
        objectName: "walletStartSteps"
        anchors.fill: parent
    }

    Component {
        id: choiceComponent
        Rectangle {
            objectName: "walletStartChoice"
            color: "#2a2e3f"
            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 40 * pt
                spacing: 14 * pt
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: "#ffffff"
                    font.pixelSize: 17 * pt
                    font.bold: true
                    text: qsTr("Add a wallet")
                }
                Button {
                    objectName: "walletStartCreate"
                    Layout.fillWidth: true
                    enabled: modulesController.nodeIsConnected
                    opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                    text: qsTr("Create a new wallet")
                    onClicked: sheet.createWallet()
                }
                Button {
                    objectName: "walletStartRestore"
                    Layout.fillWidth: true
                    enabled: modulesController.nodeIsConnected
                    opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                    text: qsTr("Restore a wallet")
                    onClicked: sheet.restoreWalletFunc()
                }
                Button {
                    objectName: "walletStartImport"
                    Layout.fillWidth: true
                    text: qsTr("Import a wallet file")
                    onClicked: importDialog.open()
                }
                ZyrRefusalText {
                    objectName: "walletStartNotice"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    visible: sheet.notice !== ""
                    color: "#ff5f5f"
                    text: sheet.notice
                }
                Button {
                    objectName: "walletStartClose"
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    text: qsTr("Cancel")
                    onClicked: sheet.close()
                }
            }
        }
    }
    Component { id: formComponent; ZyrCreateWalletForm { tab: sheet } }
    Component { id: recoveryComponent; ZyrRecoveryPanel { tab: sheet } }
    Component { id: resultComponent; ZyrCreateResultPanel { tab: sheet } }

    // The compact layout's own picker: the toolkit's file dialog draws each row's size over
    // its date in a narrow window. It starts in the documents (or home) folder.
    ZyrOpenFilePicker {
        id: importDialog
        objectName: "walletStartImportDialog"
        title: qsTr("Import Wallet")
        nameFilters: [qsTr("Wallet files (*.vwallet)")]
        onFileChosen: function (file) { sheet.importFile(file, importDialog.currentFolder) }
    }
    // The import straight from the wallet page, which works without a node.
    function openImport() { show(); importDialog.open() }
    // Imports the chosen file; the sheet closes on success and says why otherwise.
    function importFile(url, folder) {
        var r = walletModule.importWallet(ZyrFiles.localPath(url, folder))
        if (r.success === false || r.error) {
            notice = String(r.message || r.error || qsTr("Import error"))
            return false
        }
        close()
        return true
    }
}
