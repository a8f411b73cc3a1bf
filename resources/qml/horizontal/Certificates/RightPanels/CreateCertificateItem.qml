// The create and recover form: signature type, title, storage, seed use and the optional
// metadata fields; the checks run in form order before anything is sent.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/horizontal/controls"
import "../parts/Utils.js" as Utils

Rectangle {
    id: form
    objectName: "certCreateForm"
    property var page
    property bool recoverMode: false
    // Where the keyboard goes when the form opens: the title to type.
    readonly property Item firstField: titleField
    color: currTheme.panel
    radius: 12 * pt

    readonly property bool storageShown: app.nodeMode === 0 && modulesController.isNodeInstalled
    readonly property bool withSeed: recoverMode || seedUsage.currentIndex === 1
    readonly property var optionalFields: [
        { key: "a2_domain", placeholder: qsTr("Domain") },
        { key: "a1_expiration_date", placeholder: qsTr("Expiration date (DD.MM.YYYY)") },
        { key: "a3_organization", placeholder: qsTr("Organization") },
        { key: "a4_fullname", placeholder: qsTr("Full name") },
        { key: "a5_email", placeholder: qsTr("Email") }
    ]

    function fieldText(key) {
        for (var i = 0; i < optionalRepeater.count; ++i)
            if (optionalRepeater.itemAt(i).fieldKey === key)
                return optionalRepeater.itemAt(i).text.trim()
        return ""
    }

    function submit() {
        var checks = [
            ["a2_domain", Utils.domainValid],
            ["a1_expiration_date", function (t) { return Utils.expiryValid(t, new Date(certificatesModule.nowMs())) }],
            ["a5_email", Utils.emailValid]
        ]
        for (var f = 0; f < optionalFields.length; ++f) {
            for (var c = 0; c < checks.length; ++c) {
                if (checks[c][0] === optionalFields[f].key && !checks[c][1](fieldText(optionalFields[f].key))) {
                    page.showCheckFailure(optionalFields[f].placeholder)
                    return
                }
            }
        }
        var meta = { "a0_creation_date": Utils.today(new Date(certificatesModule.nowMs())) }
        for (var i = 0; i < optionalFields.length; ++i) {
            var value = fieldText(optionalFields[i].key)
            if (value !== "")
                meta[optionalFields[i].key] = value
        }
        var request = {
            certName: titleField.text,
            signCert: signatureCombo.selectedSignature,
            storage: storageShown && storageCombo.currentIndex === 1 ? "Node" : "Wallet",
            metaData: meta
        }
        if (!certificatesModule.dataCheck(request))
            return
        if (withSeed) {
            request.wordsCount = wordsCombo.currentIndex === 1 ? 12 : 24
            request.isRecovery = recoverMode
            page.openSeedStep(request)
        } else {
            certificatesModule.createCertificate(request)
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 16 * pt
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 8 * pt
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Text {
                    objectName: "certCreateTitle"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: form.recoverMode ? qsTr("Recovery certificate") : qsTr("Create certificate")
                    color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true
                }
                ToolButton { objectName: "certCreateClose"; icon.source: "qrc:/icons/light/x-lg.svg"; onClicked: page.backToActions()
                             Accessible.name: qsTr("Close"); ToolTip.visible: hovered; ToolTip.text: Accessible.name }
            }
            Text { text: qsTr("Required"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            ZyrCertificatesComboBox { id: signatureCombo; objectName: "certSignatureCombo"; Layout.fillWidth: true }
            TextField {
                Accessible.name: placeholderText
                id: titleField
                objectName: "certTitleField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                placeholderText: qsTr("Title")
                validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-z_:()?@.\-]*/ }
                onEditingFinished: text = text.trim()
            }
            Text {
                visible: form.storageShown
                text: qsTr("Certificate storage location")
                color: currTheme.textSecondary; font.pixelSize: 13 * pt
                ToolTip.visible: storageHover.hovered
                ToolTip.text: qsTr("Wallet - the ownership rights of the created certificate") + "\n"
                              + qsTr("belong to the Vortelne Wallet application.") + "\n\n"
                              + qsTr("Node - the ownership rights of the created certificate") + "\n" + qsTr("belong to node")
                HoverHandler { id: storageHover }
            }
            ComboBox {
                id: storageCombo
                objectName: "certStorageCombo"
                Accessible.name: qsTr("Certificate storage location")
                Accessible.description: displayText
                visible: form.storageShown
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                model: [qsTr("Wallet"), qsTr("Node")]
            }
            Text { visible: !form.recoverMode; text: qsTr("Using the seed phrase"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            ComboBox {
                id: seedUsage
                objectName: "certSeedUsageCombo"
                Accessible.name: qsTr("Using the seed phrase")
                Accessible.description: displayText
                visible: !form.recoverMode
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                model: [qsTr("Generation"), qsTr("Generation with seed")]
            }
            Text { visible: form.withSeed; text: qsTr("Recovery method"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            ComboBox {
                id: wordsCombo
                objectName: "certWordsCountCombo"
                Accessible.name: qsTr("Recovery method")
                Accessible.description: displayText
                visible: form.withSeed
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                model: [qsTr("24 words"), qsTr("12 words")]
            }
            Text { text: qsTr("Optional"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            Repeater {
                id: optionalRepeater
                model: form.optionalFields
                TextField {
                    Accessible.name: placeholderText
                    property string fieldKey: modelData.key
                    readonly property bool isDate: modelData.key === "a1_expiration_date"
                    objectName: "certOptional_" + modelData.key
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    placeholderText: modelData.placeholder
                    maximumLength: isDate ? 10 : 32767
                    validator: RegularExpressionValidator {
                        regularExpression: isDate ? /[0-9.]*/ : /[0-9A-Za-z_:()?@.\-]*/
                    }
                    onTextEdited: {
                        if (!isDate)
                            return
                        var digitsBefore = text.substring(0, cursorPosition).replace(/[^0-9]/g, "").length
                        var masked = Utils.maskDate(text)
                        if (masked !== text) {
                            text = masked
                            var pos = 0, seen = 0
                            while (pos < text.length && seen < digitsBefore) {
                                if (text[pos] !== ".") ++seen
                                ++pos
                            }
                            cursorPosition = pos
                        }
                    }
                    onActiveFocusChanged: if (!activeFocus && isDate && !/[0-9]/.test(text)) text = ""
                    onEditingFinished: text = text.trim()
                }
            }
            Button {
                objectName: "certCreateConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: form.recoverMode ? qsTr("Recovery") : qsTr("Create")
                enabled: signatureCombo.selectedSignature !== "" && Utils.titleValid(titleField.text)
                onClicked: form.submit()
            }
        }
    }
}
