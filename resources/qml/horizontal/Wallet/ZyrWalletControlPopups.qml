// The dashboard's own popups: wallet controls, the wallets list, export and removal.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvex 1.0
import "qrc:/commonComponents"
import "qrc:/commonComponents/WalletLogic.js" as WalletLogic

Item {
    id: controls
    property alias controlsPopup: controlsPopup
    property alias listPopup: listPopup
    property alias exportPopup: exportPopup
    property alias removePopup: removePopup
    property var walletPopups: null
    signal createWalletRequested()
    signal restoreWalletRequested()
    signal notice(string text, bool success)

    function walletRows() {
        var rows = []
        var dummy = walletModelList.revision  // re-read on every change of the list
        for (var i = 0; i < walletModelList.count; ++i) {
            var w = walletModelList.get(i)
            rows.push({ walletName: w.walletName, signature: w.signature, statusProtected: w.statusProtected,
                        isMigrate: w.isMigrate, isNodeWallet: w.isNodeWallet, isSignatureOutdated: w.isSignatureOutdated })
        }
        return rows
    }

    ZyrWalletPopup {
        id: controlsPopup
        objectName: "walletControlsPopup"
        title: qsTr("Wallet controls")
        acceptText: qsTr("Close")
        rejectText: ""
        onAccepted: close()
        Text { text: qsTr("Actions"); color: "#9aa3c0"; font.pixelSize: 13 * pt }
        Text {
            objectName: "walletControlsOffline"
            Layout.fillWidth: true
            visible: !modulesController.nodeIsConnected
            wrapMode: Text.Wrap
            color: "#ffcb5f"
            font.pixelSize: 13 * pt
            text: qsTr("The node cannot be reached: creating and restoring a wallet wait for it.")
        }
        Repeater {
            model: [
                { name: "walletControlCreate", text: qsTr("Create new wallet"), tip: qsTr("Create a new wallet"), always: true, node: true },
                { name: "walletControlRestore", text: qsTr("Restore wallet"), tip: qsTr("Restore wallet from seed phrase or backup file"), always: true, node: true },
                { name: "walletControlImport", text: qsTr("Import wallet"), tip: qsTr("Import existing .vwallet file"), always: true },
                { name: "walletControlExport", text: qsTr("Export wallet"), tip: qsTr("Export wallet to .vwallet file"), always: false },
                { name: "walletControlManage", text: qsTr("Manage wallets"), tip: qsTr("Open wallet manager"), always: false },
                { name: "walletControlAddressBook", text: qsTr("Address book"), tip: qsTr("Named recipient addresses"), always: true }
            ]
            delegate: Button {
                objectName: modelData.name
                Layout.fillWidth: true
                visible: modelData.always || walletModelList.count > 0
                enabled: !modelData.node || modulesController.nodeIsConnected
                opacity: enabled ? 1 : 0.45  // the style draws a disabled button as an enabled one
                text: modelData.text
                ToolTip.visible: hovered
                ToolTip.text: modelData.tip
                onClicked: {
                    controlsPopup.close()
                    if (index === 0) controls.createWalletRequested()
                    else if (index === 1) controls.restoreWalletRequested()
                    else if (index === 2) importDialog.open()
                    else if (index === 3) exportPopup.show()
                    else if (index === 4) listPopup.show()
                    else controls.walletPopups.addressBookScreen.show()
                }
            }
        }
    }

    // The wallet's own picker (the toolkit's gave folders a size and its "up" button no glyph);
    // it starts where every picker starts, not in the program's working folder.
    ZyrOpenFilePicker {
        id: importDialog
        objectName: "importWalletDialog"
        title: qsTr("Import Wallet")
        nameFilters: [qsTr("Wallet files (*.vwallet)")]
        onAccepted: controls.importFile(selectedFile)
    }
    function openImport() { importDialog.open() }
    function importFile(url) {
        var r = walletModule.importWallet(ZyrFiles.localPath(url, importDialog.currentFolder))
        if (r.success === false || r.error)
            controls.notice(String(r.message || r.error || qsTr("Import error")), false)
    }

    ZyrWalletPopup {
        id: listPopup
        objectName: "walletsListPopup"
        function show() { walletModule.updateWalletList(); open() }
        // Not a delete button: Enter at the opening only closes the list.
        firstField: acceptButton
        title: qsTr("Wallets list")
        acceptText: qsTr("Close")
        rejectText: ""
        onAccepted: close()
        Text { text: qsTr("Wallets"); color: "#9aa3c0"; font.pixelSize: 13 * pt }
        // Rows made per wallet sit in a Column, never straight in the popup's layout: a layout
        // forgets a removed child only when it is next polished, which never happens while the
        // popup is closed (it has no window then), so a resize of the closed popup (the scale
        // change of a layout switch) would measure rows already destroyed. A Column lets go of
        // a removed child at once.
        Column {
            Layout.fillWidth: true
            spacing: 10 * pt
            Repeater {
                model: controls.walletRows()
                // Two lines, each within the card: the name (elided) with the delete button,
                // then what is known of the wallet and its unlock or lock button, wrapping.
                delegate: Column {
                    objectName: "walletsListRow_" + modelData.walletName
                    width: parent ? parent.width : 0
                    spacing: 4 * pt
                    RowLayout {
                        width: parent.width
                        spacing: 8 * pt
                        Text {
                            objectName: "walletsListName_" + modelData.walletName
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: walletModule.displayName(modelData.walletName)
                            color: modelData.isNodeWallet ? "#9aa3c0" : modelData.isMigrate ? "#79ffda" : "#ffffff"
                            font.pixelSize: 14 * pt
                        }
                        ToolButton {
                            objectName: "walletsListDelete_" + modelData.walletName
                            visible: !modelData.isNodeWallet
                            text: "✕"
                            Accessible.name: qsTr("Delete the wallet %1").arg(modelData.walletName)
                            ToolTip.visible: hovered
                            ToolTip.text: modelData.statusProtected === "non-Active"
                                          ? qsTr("You must unlock the wallet before you can delete it.") : qsTr("Delete wallet")
                            onClicked: if (modelData.statusProtected !== "non-Active") removePopup.show(modelData.walletName, modelData.isMigrate)
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 8 * pt
                        // The warning is a button: it says what to do about the old signature.
                        // Tab reaches it, a screen reader names it by its words, and the row's
                        // lock button carries them too.
                        Button {
                            objectName: "walletsListOutdated_" + modelData.walletName
                            visible: modelData.isSignatureOutdated
                            flat: true
                            padding: 2 * pt
                            text: qsTr("Outdated signature!")
                            Accessible.description: qsTr("Shows how to move the wallet %1 to a current signature").arg(modelData.walletName)
                            palette.buttonText: "#ff5f5f"
                            onClicked: { listPopup.close(); walletOutdatedChecker.reshowPopup() }
                        }
                        Text {
                            objectName: "walletsListSignature_" + modelData.walletName
                            visible: modelData.statusProtected !== "non-Active"
                            text: WalletLogic.signatureName(modelData.signature)
                            color: "#9aa3c0"
                            font.pixelSize: 12 * pt
                        }
                        Text { visible: modelData.isMigrate; text: qsTr("Imported from node"); color: "#9aa3c0"; font.pixelSize: 12 * pt }
                        Text { visible: modelData.isNodeWallet; text: qsTr("Node wallet cannot be modified"); color: "#9aa3c0"; font.pixelSize: 12 * pt }
                        Button {
                            objectName: "walletsListLock_" + modelData.walletName
                            visible: modelData.statusProtected !== ""
                            text: modelData.statusProtected === "non-Active" ? qsTr("Unlock wallet") : qsTr("Deactivate wallet")
                            Accessible.description: modelData.isSignatureOutdated ? qsTr("Outdated signature!") : ""
                            onClicked: modelData.statusProtected === "non-Active"
                                       ? controls.walletPopups.activate.show(modelData.walletName, false)
                                       : controls.walletPopups.deactivate.show(modelData.walletName)
                        }
                    }
                }
            }
        }
        Connections {
            target: walletModule
            function onListWalletChanged() { if (walletModelList.count === 0) listPopup.close() }
            function onSigWalletRemove(reply) {
                var r = WalletLogic.removeResult(reply)
                controls.notice(r.text, r.success)
            }
        }
    }

    ZyrWalletPopup {
        id: exportPopup
        objectName: "exportWalletPopup"
        property string picked: ""
        function show() { walletModule.updateWalletList(); picked = ""; open() }
        title: qsTr("Export Wallet")
        acceptText: qsTr("Close")
        rejectText: ""
        onAccepted: close()
        Text { text: qsTr("Select wallet to export"); color: "#9aa3c0"; font.pixelSize: 13 * pt }
        Column {  // not the layout itself: see the wallets list above
            Layout.fillWidth: true
            spacing: 10 * pt
            Repeater {
                model: controls.walletRows()
                delegate: Button {
                    objectName: "exportWallet_" + modelData.walletName
                    width: parent ? parent.width : 0
                    enabled: !modelData.isNodeWallet
                    text: walletModule.displayName(modelData.walletName) + "  ·  "
                          + (modelData.isNodeWallet ? qsTr("Node wallet") : modelData.isMigrate ? qsTr("Imported wallet") : qsTr("App wallet"))
                          + (modelData.statusProtected === "" ? "" : "  ·  " + (modelData.statusProtected === "non-Active"
                                                                              ? qsTr("Wallet is locked") : qsTr("Wallet is unlocked")))
                          + (modelData.isMigrate ? "  ·  " + qsTr("Imported from node") : "")
                    ToolTip.visible: hovered && modelData.isNodeWallet
                    ToolTip.text: qsTr("Node wallet cannot be exported")
                    onClicked: { exportPopup.picked = modelData.walletName; exportDialog.open() }
                }
            }
        }
    }

    // Export of one named wallet straight to the save dialog (the compact wallet settings).
    function exportWallet(name) { exportPopup.picked = name; exportDialog.open() }

    ZyrSaveFileDialog {
        id: exportDialog
        objectName: "exportWalletDialog"
        title: qsTr("Export Wallet")
        nameFilters: [qsTr("Wallet files (*.vwallet)")]
        defaultSuffix: "vwallet"
        onPathChosen: function (path) {
            var r = walletModule.exportWallet(exportPopup.picked, path)
            exportPopup.close()
            if (r.success === false || r.error)
                controls.notice(String(r.message || r.error || qsTr("Export error")), false)
            else
                controls.notice(qsTr("Wallet exported to %1").arg(path), true)
        }
    }

    ZyrWalletPopup {
        id: removePopup
        objectName: "removeWalletPopup"
        property string walletName
        property bool migrated: false
        function show(name, isMigrate) { walletName = name; migrated = !!isMigrate; removeSure.checked = false; open() }
        title: qsTr("Delete wallet")
        acceptText: qsTr("Delete wallet")
        acceptEnabled: removeSure.checked
        Text { Layout.fillWidth: true; wrapMode: Text.Wrap; color: "#ffffff"
               text: qsTr("Are you sure you would like to delete this wallet?") }
        Text { Layout.fillWidth: true; wrapMode: Text.Wrap; color: "#9aa3c0"; visible: removePopup.migrated
               text: qsTr("When the Wallet is restarted, this wallet will be re-ported from the vorteline node.") }
        CheckBox { id: removeSure; objectName: "removeWalletSure"; text: qsTr("I am sure that I want to delete this wallet") }
        onAccepted: {
            walletModule.removeWallet([walletName])
            walletModule.updateWalletList()
            close()
        }
    }
}
