// The recovery panel of the creation and restore flow: seed words or a recovery file, then
// the wallet's creation; the reply leads to the result panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvex 1.0
import "qrc:/commonComponents"
import "qrc:/commonComponents/WalletLogic.js" as WalletLogic

Rectangle {
    id: panel
    objectName: "recoveryPanel"
    property var tab
    readonly property bool restore: tab.logicWallet.restoreWalletMode
    readonly property bool words: tab.logicWallet.walletRecoveryType === "Words"
    readonly property int wordCount: tab.logicWallet.is12Words ? 12 : 24
    property bool nextEnabled: false
    property bool copied: false
    property string fileText: ""
    property string notice: ""
    // The places (1-based) of typed or pasted words that are not in the word list.
    property var outsidePlaces: []
    // Where the keyboard starts: the first word to type, "Copy" for the words to keep, or
    // the file's button.
    readonly property Item firstField: words ? (restore ? (wordFields.count > 0 ? wordFields.itemAt(0) : null) : copyButton) : fileButton
    color: "#2a2e3f"

    function create() {
        var args = [tab.walletInfo.name, tab.walletInfo.signature_type, tab.walletInfo.recovery_hash,
                    tab.logicWallet.walletStorageLocation]
        if (tab.walletInfo.password !== "")
            args.push(tab.walletInfo.password)
        tab.creating = true
        walletModule.createWallet(args)
    }
    // Every one of the wordCount words is there, typed or pasted.
    function wordsComplete() {
        var list = walletHashManager.getWords() || []
        if (list.length < wordCount)
            return false
        for (var i = 0; i < wordCount; ++i)
            if (String(list[i]).trim() === "")
                return false
        return true
    }
    // What Next waits for, said beside it; empty when it can go on.
    readonly property string waitingFor: nextEnabled ? ""
        : words ? (restore ? qsTr("Type or paste all %n words to go on.", "", wordCount)
                           : qsTr("Copy the words, or tick \"I have written the words down\", to go on."))
                : (restore ? qsTr("Load the backup file to go on.") : qsTr("Save the backup file to go on."))
    function checkWords() {
        outsidePlaces = restore && words ? walletHashManager.wordsOutsideList() : []
    }
    function outsideText(places) {
        return places.length === 1 ? qsTr("Word %1 is not in the word list.").arg(places[0])
                                   : qsTr("Words %1 are not in the word list.").arg(places.join(", "))
    }
    function next() {
        // A word outside the list restores another, empty wallet: asked a second time.
        if (restore && words) {
            checkWords()
            if (outsidePlaces.length > 0) {
                outsideDialog.open()
                return
            }
        }
        restoreOrConfirm()
    }
    // A question of this panel is drawn over every popup shown: in the compact layout the panel
    // lies in a bottom sheet, which may have been raised above the others, and the question
    // opened under it, unseen, with the keyboard left on the words.
    function raiseOverShown(popup) {
        var own = popup.contentItem ? popup.contentItem.parent : null
        var kids = Overlay.overlay ? Overlay.overlay.children : []
        var top = popup.z
        for (var i = 0; i < kids.length; ++i) {
            if (kids[i] !== own && kids[i].visible && kids[i].z >= top)
                top = kids[i].z + 1
        }
        popup.z = top
    }
    function restoreOrConfirm() {
        if (restore) {
            if (words)
                walletHashManager.getHashForWords(tab.walletInfo.password)
            else
                walletHashManager.getHashForFile(tab.walletInfo.password)
            create()
        } else {
            confirmDialog.open()
        }
    }

    Component.onCompleted: {
        walletHashManager.setWordsNumber(wordCount)
        tab.walletInfo.recovery_hash = ""
        if (words && !restore)
            walletHashManager.generateNewWords(tab.walletInfo.password)
        else if (words)
            walletHashManager.clearWords()
        else if (!restore)
            walletHashManager.generateNewFile(tab.walletInfo.password)
    }

    Connections {
        target: walletHashManager
        function onSetHashString(hash) { panel.tab.walletInfo.recovery_hash = hash }
        function onSetFileName(name) {
            panel.fileText = (panel.restore ? qsTr("File loaded") : qsTr("File saved")) + "\n" + name
            panel.nextEnabled = true
        }
        function onFileError() {
            panel.tab.walletInfo.recovery_hash = ""
            walletHashManager.clearData()
            panel.fileText = ""
            panel.nextEnabled = false
            panel.notice = panel.restore ? qsTr("File loading error.") : qsTr("File saving error.")
        }
        function onClipboardError() { panel.notice = qsTr("The clipboard does not\ncontain 24 words") }
    }
    Connections {
        target: walletModule
        function onSigWalletCreate(reply) {
            var r = WalletLogic.createResult(reply)
            panel.tab.commandResult = r
            panel.tab.doneWalletFunc()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 10 * pt
        RowLayout {
            Text {
                objectName: "recoveryHeader"
                Layout.fillWidth: true
                text: panel.restore ? qsTr("Restore wallet") : qsTr("New wallet")
                color: "#ffffff"; font.pixelSize: 17 * pt; font.bold: true
            }
            ToolButton { objectName: "recoveryClose"; text: "✕"; Accessible.name: qsTr("Close"); onClicked: panel.tab.popPage() }
        }
        Text {
            objectName: "recoveryMethod"
            color: "#9aa3c0"
            text: panel.words ? qsTr("Recovery method: %n words", "", panel.wordCount) : qsTr("Recovery method: Backup file")
        }
        Text {
            objectName: "recoveryTopText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "#ffffff"
            text: panel.words
                  ? (panel.restore ? qsTr("Copy the previously saved words to the clipboard and click the 'Paste' button.")
                                   : qsTr("Keep these words in a safe place. They will be required to restore your wallet in case of loss of access to it."))
                  : (panel.restore ? qsTr("Click the 'Load' button and select the previously saved backup file.")
                                   : qsTr("Click the 'Save' button and keep backup file in a safe place. They will be required to restore your wallet in case of loss of access to it."))
        }
        // The word fields stand in a grid, not a grid layout: they are made anew as the number
        // of words changes, and a layout whose width follows the panel's, resized after a field
        // went and before its next polish, still placed the field already destroyed (Qt 6.4).
        Grid {
            id: wordGrid
            objectName: "recoveryWordsGrid"
            visible: panel.words
            columns: 3
            spacing: 5
            Layout.fillWidth: true
            Repeater {
                id: wordFields
                model: panel.words ? panel.wordCount : 0
                delegate: TextField {
                    Accessible.name: qsTr("Word %1").arg(index + 1)
                    objectName: "recoveryWord_" + index
                    width: (wordGrid.width - (wordGrid.columns - 1) * wordGrid.spacing) / wordGrid.columns
                    readOnly: !panel.restore
                    activeFocusOnTab: panel.restore  // words to keep are read, not Tab stops
                    text: (typeof wordsModel !== "undefined" && wordsModel && wordsModel[index]) ? wordsModel[index] : ""
                    placeholderText: String(index + 1)
                    onTextEdited: {
                        walletHashManager.updateWord(text.trim(), index)
                        if (panel.restore)
                            panel.nextEnabled = panel.wordsComplete()
                        panel.checkWords()
                    }
                    readonly property bool outsideList: panel.outsidePlaces.indexOf(index + 1) >= 0
                    Binding on color { when: outsideList; value: "#ff6b6b" }
                    // The mark is heard where the keyboard is, not only seen in red.
                    readonly property string zyrAccessibleDescription: outsideList ? panel.outsideText([index + 1]) : ""
                }
            }
        }
        RowLayout {
            visible: panel.words
            Button {
                id: copyButton
                objectName: "recoveryCopy"
                visible: !panel.restore
                text: qsTr("Copy")
                onClicked: { walletHashManager.copyWordsToClipboard(); panel.notice = qsTr("Words copied"); panel.copied = true; panel.nextEnabled = true }
            }
            CheckBox {
                id: writtenDown
                objectName: "recoveryWrittenDown"
                visible: !panel.restore
                text: qsTr("I have written the words down")
                onToggled: panel.nextEnabled = checked || panel.copied
            }
            Button {
                objectName: "recoveryPaste"
                visible: panel.restore
                text: qsTr("Paste")
                onClicked: {
                    panel.nextEnabled = walletHashManager.pasteClipboardWords() && panel.wordsComplete()
                    panel.checkWords()
                    panel.notice = panel.nextEnabled ? "" : qsTr("The clipboard does not contain %n words", "", panel.wordCount)
                }
            }
            Button {
                objectName: "recoveryClearAll"
                visible: panel.restore
                text: qsTr("clear all")
                onClicked: { walletHashManager.clearWords(); panel.nextEnabled = false; panel.checkWords() }
            }
        }
        RowLayout {
            visible: !panel.words
            Button {
                id: fileButton
                objectName: "recoveryFileButton"
                text: panel.restore ? qsTr("Load") : qsTr("Save")
                onClicked: panel.restore ? fileDialog.open() : recoverySaveDialog.open()
            }
            Text { objectName: "recoveryFileText"; color: "#79ffda"; text: panel.fileText }
        }
        ZyrRefusalText {
            objectName: "recoveryWordCheck"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            visible: panel.outsidePlaces.length > 0
            color: "#ff6b6b"
            text: panel.outsidePlaces.length > 0 ? panel.outsideText(panel.outsidePlaces) : ""
        }
        Text { objectName: "recoveryNotice"; visible: panel.notice !== ""; color: "#79ffda"; text: panel.notice }
        Item { Layout.fillHeight: true }
        Text {
            objectName: "recoveryWaitingFor"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            color: "#9aa3c0"
            font.pixelSize: 12 * pt
            text: panel.waitingFor
        }
        Button {
            objectName: "recoveryNext"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Next")
            enabled: panel.nextEnabled
            opacity: enabled ? 1 : 0.45
            onClicked: panel.next()
        }
    }

    ZyrOpenFilePicker {
        id: fileDialog
        objectName: "recoveryFileDialog"
        title: qsTr("Open wallet recovery file...")
        nameFilters: [qsTr("Wallet recovery files (*.walletbackup)"), qsTr("All files (*)")]
        onAccepted: walletHashManager.openFile(ZyrFiles.localPath(selectedFile, currentFolder), panel.tab.walletInfo.password)
    }
    ZyrSaveFileDialog {
        id: recoverySaveDialog
        objectName: "recoverySaveDialog"
        title: qsTr("Save wallet recovery file...")
        nameFilters: [qsTr("Wallet recovery files (*.walletbackup)"), qsTr("All files (*)")]
        defaultSuffix: "walletbackup"
        onPathChosen: function (path) { walletHashManager.saveFile(path) }
    }

    Popup {
        id: outsideDialog
        objectName: "outsideWordsDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 18 * pt
        width: Math.min(420 * pt, (parent ? parent.width : 420 * pt) - 20 * pt)
        background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
        // The word to mend, given the keyboard once the popup is gone (its closing gives the
        // focus back to where it was).
        property Item mend: null
        onAboutToShow: panel.raiseOverShown(outsideDialog)
        onOpened: { mend = null; checkButton.forceActiveFocus(Qt.TabFocusReason) }
        onClosed: {
            var field = mend
            if (field)
                Qt.callLater(function () { field.forceActiveFocus(Qt.TabFocusReason) })
        }
        contentItem: ColumnLayout {
            spacing: 10 * pt
            Text {
                objectName: "outsideWordsTitle"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTr("Check the words before restoring")
                color: "#ffffff"; font.pixelSize: 17 * pt; font.bold: true
            }
            Text {
                objectName: "outsideWordsText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: "#ffffff"
                text: panel.outsideText(panel.outsidePlaces) + " "
                      + qsTr("Words outside the list make another wallet, not the one written on your paper: it is empty, and what it receives is lost when you later restore from the right words.")
            }
            // The two buttons side by side where they fit, one under the other in a narrow
            // window (the Russian labels are wider than half of a compact screen).
            Flow {
                id: outsideButtons
                Layout.alignment: Qt.AlignRight
                Layout.preferredWidth: Math.min(checkButton.implicitWidth + restoreButton.implicitWidth + spacing,
                                                outsideDialog.availableWidth)
                spacing: 8 * pt
                Button {
                    id: checkButton
                    objectName: "outsideWordsCheck"
                    width: Math.min(implicitWidth, outsideButtons.width)
                    text: qsTr("Check the words")
                    onClicked: {
                        outsideDialog.mend = panel.outsidePlaces.length > 0 ? wordFields.itemAt(panel.outsidePlaces[0] - 1) : null
                        outsideDialog.close()
                    }
                }
                Button {
                    id: restoreButton
                    objectName: "outsideWordsRestore"
                    width: Math.min(implicitWidth, outsideButtons.width)
                    text: qsTr("Restore anyway")
                    onClicked: { outsideDialog.close(); panel.restoreOrConfirm() }
                }
            }
        }
    }

    Popup {
        id: confirmDialog
        objectName: "confirmCreationDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 18 * pt
        // Within the window also in the compact layout.
        width: Math.min(420 * pt, (parent ? parent.width : 420 * pt) - 20 * pt)
        background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
        onAboutToShow: panel.raiseOverShown(confirmDialog)
        onOpened: { aware1.checked = false; aware2.checked = false; aware1.forceActiveFocus(Qt.TabFocusReason) }
        contentItem: ColumnLayout {
            spacing: 10 * pt
            Text { text: qsTr("Confirm Creation"); color: "#ffffff"; font.pixelSize: 17 * pt; font.bold: true }
            ZyrWrappingCheckBox {
                id: aware1
                objectName: "confirmCreationAware1"
                Layout.fillWidth: true
                text: panel.words ? qsTr("I'm aware that a wallet seed phrase can't be generated after wallet creation")
                                  : qsTr("I'm aware that a wallet backup file can't be generated after wallet creation")
            }
            ZyrWrappingCheckBox {
                id: aware2
                objectName: "confirmCreationAware2"
                Layout.fillWidth: true
                text: panel.words ? qsTr("I'm aware that unless I save the seed phrase correctly I will lose access to my wallet after deleting it")
                                  : qsTr("I'm aware that unless I have an undamaged backup file I will lose access to my wallet after deleting it")
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button { objectName: "confirmCreationCancel"; text: qsTr("Cancel"); onClicked: confirmDialog.close() }
                Button {
                    objectName: "confirmCreationContinue"
                    text: qsTr("Continue")
                    enabled: aware1.checked && aware2.checked
                    opacity: enabled ? 1 : 0.45
                    onClicked: { confirmDialog.close(); panel.create() }
                }
            }
        }
    }
}
