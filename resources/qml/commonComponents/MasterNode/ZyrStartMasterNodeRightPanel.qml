// The registration form: the signing certificate (new, uploaded or existing), the wallet,
// the validator fee, the node's address and the stake. Its own checks come first (path,
// minimum stake, balance); only then is the module asked, and its refusal codes are shown in
// the error line.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZyrCoinCalculator 1.0
import "qrc:/horizontal/controls"
import "qrc:/commonComponents"
import "MasterNodeTexts.js" as Texts

Rectangle {
    id: form
    objectName: "masterNodeStartPanel"
    color: currTheme.panel
    radius: 8 * pt
    signal closeClicked()

    ZyrCoinCalculator { id: coinMath }

    readonly property var ways: [
        { key: "newCertificate", title: qsTr("Create new certificate") },
        { key: "uploadCertificate", title: qsTr("Upload certificate") },
        { key: "existingCertificate", title: qsTr("Select existing certificate") }
    ]
    property string certLogic: ways[wayCombo.currentIndex].key
    property bool uploaded: false
    property string errorText: ""
    readonly property string network: nodeMasterModule.currentNetwork

    function feeMedian() {
        var fee = walletModule.getFee(network)
        var median = fee && fee.validator_fee !== undefined ? String(fee.validator_fee) : ""
        return median === "" || median === "0.0" ? "0.05" : median
    }
    function stakeBalance() {
        return walletModule.getTokenBalance(network, nodeMasterModule.stakeTokenName, walletModule.currentWalletName)
    }
    // The balance as the form shows it: with its ticker, as the stake field beside it.
    function stakeBalanceText() {
        return stakeBalance() + " " + nodeMasterModule.stakeTokenName
    }
    function chosenCertificate() {
        var row = existingCombo.currentIndex
        return row >= 0 && row < certificatesModel.count ? certificatesModel.get(row) : null
    }
    // The fee within its bounds.
    function committedFee() {
        var fee = Texts.boundedFee(coinMath, feeField.value)
        feeField.text = fee
        return fee
    }

    function buildForm() {
        var existing = chosenCertificate()
        return {
            certLogic: certLogic,
            certPath: certLogic === "existingCertificate" && existing ? String(existing.filePath) : "",
            isUploadCert: certLogic !== "newCertificate",
            certName: certLogic === "newCertificate" ? nameField.text.trim()
                      : certLogic === "uploadCertificate" ? nodeMasterModule.certName
                      : (existing ? String(existing.completeBaseName) : ""),
            sign: certLogic === "newCertificate" ? signatureCombo.selectedSignature
                  : certLogic === "uploadCertificate" ? nodeMasterModule.signature : "",
            walletName: walletModule.currentWalletName,
            walletAddress: walletModule.getAddressWallet(network, walletModule.currentWalletName),
            network: network,
            fee: committedFee(),
            feeToken: nodeMasterModule.mainTokenName,
            nodeIP: ipField.text,
            port: portField.text,
            stakeValue: Texts.coinText(stakeField.value),
            stakeToken: nodeMasterModule.stakeTokenName,
            stakeFee: String(walletModule.getFee(network).validator_fee || "")
        }
    }

    function start() {
        // A fee or stake the fields refuse is said again here and goes nowhere.
        errorText = feeField.error !== "" ? feeField.error : stakeField.error
        if (errorText !== "")
            return
        var values = buildForm()
        errorText = Texts.formError(coinMath, values, stakeBalance())
        if (errorText !== "")
            return
        var code = nodeMasterModule.startMasterNode(values)
        if (code > 0)
            errorText = Texts.refusalText(code)
    }

    Component.onCompleted: certificatesModule.statusProcessing = true
    Component.onDestruction: {
        certificatesModule.statusProcessing = false
        nodeMasterModule.clearCertificate()
    }

    Connections {
        target: walletModule
        function onCurrentWalletChanged() { balanceText.text = form.stakeBalanceText() }
    }

    ZyrOpenFilePicker {
        id: uploadDialog
        objectName: "masterNodeUploadDialog"
        nameFilters: [qsTr("Certificates (%1)").arg(form.network.toLowerCase() + ".*.vcert")]
        onAccepted: form.uploaded = nodeMasterModule.tryGetInfoCertificate(String(selectedFile))
    }

    Flickable {
        id: formView
        objectName: "masterNodeStartView"
        anchors.fill: parent
        anchors.margins: 16 * pt
        contentHeight: column.implicitHeight
        clip: true
        // In the compact layout the form is taller than its panel: a field or the start
        // button reached by Tab scrolls into sight.
        ZyrFocusInView { flickable: formView; margin: 12 * pt }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 8 * pt

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTr("Start master node")
                    color: currTheme.text
                    font.pixelSize: 16 * pt
                    font.bold: true
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "masterNodeStartClose"
                    icon.source: "qrc:/icons/light/x-lg.svg"
                    onClicked: form.closeClicked()
                }
            }

            Text { text: qsTr("Certificate"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            ComboBox {
                id: wayCombo
                objectName: "masterNodeCertWay"
                Accessible.name: qsTr("Certificate")
                Accessible.description: displayText
                Layout.fillWidth: true
                model: form.ways.map(function (w) { return w.title })
                currentIndex: 0
            }
            Text {
                objectName: "masterNodeCertWayTitle"
                text: form.ways[wayCombo.currentIndex].title
                color: currTheme.text
                font.pixelSize: 14 * pt
                font.bold: true
            }

            // New certificate
            TextField {
                Accessible.name: placeholderText
                id: nameField
                objectName: "masterNodeCertNameField"
                visible: form.certLogic === "newCertificate"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter certificate name")
                text: form.network.toLowerCase() + "."
                validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-z_:()?@.\-]*/ }
            }
            ZyrCertificatesComboBox {
                id: signatureCombo
                objectName: "masterNodeSignatureCombo"
                visible: form.certLogic === "newCertificate"
                Layout.fillWidth: true
            }

            // Uploaded certificate
            GridLayout {
                visible: form.certLogic === "uploadCertificate"
                columns: 2
                Text { text: qsTr("Certificate"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
                Text { objectName: "masterNodeUploadName"; text: nodeMasterModule.certName; color: currTheme.text; font.pixelSize: 13 * pt }
                Text { text: qsTr("Signature"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
                Text { objectName: "masterNodeUploadSignature"; text: nodeMasterModule.signature; color: currTheme.text; font.pixelSize: 13 * pt }
            }
            Button {
                objectName: "masterNodeUploadButton"
                visible: form.certLogic === "uploadCertificate"
                text: form.uploaded ? qsTr("Unpin certificate") : qsTr("Upload certificate")
                onClicked: {
                    if (form.uploaded) {
                        nodeMasterModule.clearCertificate()
                        form.uploaded = false
                    } else {
                        uploadDialog.open()
                    }
                }
            }

            // Existing certificate
            ComboBox {
                id: existingCombo
                objectName: "masterNodeExistingCombo"
                Accessible.name: qsTr("Existing certificate")
                Accessible.description: displayText
                visible: form.certLogic === "existingCertificate"
                Layout.fillWidth: true
                model: certificatesModel
                textRole: "completeBaseName"
                currentIndex: -1
                displayText: currentIndex >= 0 ? currentText : qsTr("Certificates")
            }

            Text { text: qsTr("Wallet"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            ComboBox {
                id: walletCombo
                objectName: "masterNodeWalletCombo"
                Accessible.name: qsTr("Wallet")
                Accessible.description: displayText
                Layout.fillWidth: true
                model: walletModelList
                textRole: "walletName"
                displayText: walletModule.currentWalletName !== "" ? walletModule.displayName(walletModule.currentWalletName) : qsTr("Wallets")
                onActivated: function (index) { walletModule.setCurrentWallet(index) }
            }

            Text { text: qsTr("Fee value"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            RowLayout {
                Layout.fillWidth: true
                ZyrAmountField {
                    id: feeField
                    objectName: "masterNodeFeeField"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: form.feeMedian()
                    fontScale: pt
                }
                Text { text: nodeMasterModule.mainTokenName; color: currTheme.text; font.pixelSize: 13 * pt }
            }

            TextField {
                id: ipField
                objectName: "masterNodeIpField"
                visible: false
                text: "127.0.0.1"
                validator: RegularExpressionValidator { regularExpression: /^((25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\.){3}(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])$/ }
            }
            TextField {
                id: portField
                objectName: "masterNodePortField"
                visible: false
                text: "8079"
                validator: RegularExpressionValidator { regularExpression: /^[0-9]{1,5}$/ }
            }

            Text { text: qsTr("Stake value"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
            RowLayout {
                Text { text: qsTr("Balance:"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
                Text { id: balanceText; objectName: "masterNodeStakeBalance"; text: form.stakeBalanceText(); color: currTheme.text; font.pixelSize: 13 * pt }
            }
            RowLayout {
                Layout.fillWidth: true
                ZyrAmountField {
                    id: stakeField
                    objectName: "masterNodeStakeField"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: "10.0"
                    fontScale: pt
                }
                Text { text: nodeMasterModule.stakeTokenName; color: currTheme.text; font.pixelSize: 13 * pt }
            }

            ZyrRefusalText {
                objectName: "masterNodeStartError"
                visible: form.errorText !== ""
                text: form.errorText
                color: currTheme.red
                font.pixelSize: 13 * pt
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            Button {
                objectName: "masterNodeStartConfirm"
                text: qsTr("Start Master Node")
                enabled: !nodeMasterModule.isRegistrationNode
                Layout.fillWidth: true
                onClicked: form.start()
            }
        }
    }
}
