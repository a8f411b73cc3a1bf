// The seed-phrase step: new words to copy (create) or words to type or paste (recover).
// Only the digest of the words goes with the request.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: step
    objectName: "certSeedForm"
    property var page
    property var request: ({})
    readonly property bool recoverMode: !!request.isRecovery
    readonly property int fieldsNumber: request.wordsCount ? request.wordsCount : 24
    property bool copied: false
    property bool nextEnabled: false
    color: currTheme.panel
    radius: 12 * pt

    function allFilled() {
        for (var i = 0; i < fieldsNumber; ++i) {
            var item = words.itemAt(i)
            if (!item || item.text.trim() === "")
                return false
        }
        return true
    }
    function updateNext() { nextEnabled = allFilled() && (recoverMode || copied) }
    function statements() {
        return recoverMode
            ? [qsTr("I'm aware that I need to enter the correct seed phrase to recover my certificate"),
               qsTr("I'm aware that an incorrect seed phrase will result in a different certificate")]
            : [qsTr("I'm aware that a certificate seed phrase can't be generated after certificate creation"),
               qsTr("I'm aware that unless I save the seed phrase correctly I will lose access to my certificate after deleting it")]
    }
    function paste() {
        var answer = certSeedManager.pasteWordsFromClipboard()
        nextEnabled = answer && allFilled()
    }

    Component.onCompleted: {
        if (recoverMode) {
            certSeedManager.clearData()
            certSeedManager.maxWordsCount = fieldsNumber
        } else {
            certSeedManager.generateWords(fieldsNumber)
        }
    }

    Connections {
        target: certSeedManager
        function onModelUpdated() {
            var list = certSeedManager.wordsModel
            for (var i = 0; i < step.fieldsNumber; ++i)
                if (words.itemAt(i))
                    words.itemAt(i).text = i < list.length ? list[i] : ""
            step.updateNext()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 8 * pt
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Text {
                objectName: "certSeedTitle"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                wrapMode: Text.Wrap
                text: step.recoverMode ? qsTr("Recovery certificate from seed phrase") : qsTr("Create certificate with seed phrase")
                color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true
            }
            ToolButton { objectName: "certSeedClose"; icon.source: "qrc:/icons/light/x-lg.svg"; onClicked: page.backToActions() }
        }
        Text {
            objectName: "certSeedName"
            text: qsTr("Certificate: %1").arg(step.request.certName)
            color: currTheme.text; font.pixelSize: 13 * pt
        }
        Text {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            wrapMode: Text.Wrap
            text: step.recoverMode
                  ? qsTr("Enter the seed phrase words to recover your certificate. Make sure the words are in the correct order.")
                  : qsTr("Keep these words in a safe place. They will be required to restore your certificate in case of loss of access to it.")
            color: currTheme.textSecondary; font.pixelSize: 12 * pt
        }
        GridLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            columns: 3
            columnSpacing: 6 * pt
            rowSpacing: 6 * pt
            Repeater {
                id: words
                model: step.fieldsNumber
                TextField {
                    Accessible.name: placeholderText
                    objectName: "certSeedWord_" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    readOnly: !step.recoverMode
                    font.pixelSize: 12 * pt
                    placeholderText: String(index + 1)
                    onTextEdited: {
                        certSeedManager.updateWord(text.trim(), index)
                        step.updateNext()
                    }
                    Keys.onPressed: function (event) {
                        if (step.recoverMode && event.matches(StandardKey.Paste)) {
                            step.paste()
                            event.accepted = true
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Button {
                objectName: "certSeedCopy"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: step.recoverMode ? qsTr("Paste") : qsTr("Copy")
                onClicked: {
                    if (step.recoverMode) {
                        step.paste()
                    } else {
                        step.copied = true
                        certSeedManager.copyWordsToClipboard()
                        infoBar.show(qsTr("Words copied"), "check_icon.png")
                        step.updateNext()
                    }
                }
            }
            Button {
                objectName: "certSeedClear"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: step.recoverMode
                text: qsTr("Clear all")
                onClicked: certSeedManager.clearData()
            }
            Button {
                objectName: "certSeedNext"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Next")
                enabled: step.nextEnabled
                onClicked: {
                    var s = step.statements()
                    page.showAware(s[0], s[1], function () {
                        var request = step.request
                        request.seed = certSeedManager.getHash()
                        certificatesModule.createCertificate(request)
                    })
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
