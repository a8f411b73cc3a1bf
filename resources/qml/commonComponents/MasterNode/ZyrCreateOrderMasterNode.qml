// A new validator fee order of the current network's master node: the fee and the
// certificate the node signs with. The outcome is announced by the page ("Order created" or
// "Not created").
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZyrCoinCalculator 1.0
import "qrc:/commonComponents"
import "MasterNodeTexts.js" as Texts

Rectangle {
    id: panel
    objectName: "masterNodeCreateOrderPanel"
    color: currTheme.panel
    radius: 8 * pt
    signal backClicked()

    ZyrCoinCalculator { id: coinMath }

    function feeMedian() {
        var fee = walletModule.getFee(nodeMasterModule.currentNetwork)
        var median = fee && fee.validator_fee !== undefined ? String(fee.validator_fee) : ""
        return median === "" || median === "0.0" ? "0.05" : median
    }
    function committedFee() {
        var fee = Texts.boundedFee(coinMath, feeField.value)
        feeField.text = fee
        return fee
    }

    Component.onCompleted: certificatesModule.statusProcessing = true
    Component.onDestruction: certificatesModule.statusProcessing = false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 8 * pt
        RowLayout {
            ToolButton {
                objectName: "masterNodeCreateOrderBack"
                text: "‹"
                onClicked: panel.backClicked()
            }
            Text { text: qsTr("Create order"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
        }
        Text { text: qsTr("Value fee"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        RowLayout {
            Layout.fillWidth: true
            ZyrAmountField {
                id: feeField
                objectName: "masterNodeOrderFeeField"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: panel.feeMedian()
                fontScale: pt
            }
            Text { text: nodeMasterModule.mainTokenName; color: currTheme.text; font.pixelSize: 13 * pt }
        }
        Text { text: qsTr("Select certificate"); color: currTheme.textSecondary; font.pixelSize: 13 * pt }
        Text {
            text: qsTr("You must select the certificate that you created when you launched the master node.")
            color: currTheme.textSecondary
            font.pixelSize: 12 * pt
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        ComboBox {
            id: certCombo
            objectName: "masterNodeOrderCertCombo"
            Layout.fillWidth: true
            model: certificatesModel
            textRole: "completeBaseName"
            currentIndex: -1
            displayText: currentIndex >= 0 ? currentText : qsTr("Certificates")
        }
        Item { Layout.fillHeight: true }
        Button {
            objectName: "masterNodeCreateOrderConfirm"
            text: qsTr("Create order")
            enabled: certCombo.currentIndex >= 0 && feeField.error === ""  // a refused fee is said under it
            Layout.fillWidth: true
            onClicked: {
                nodeMasterModule.createStakeOrderForMasterNode(panel.committedFee(), certCombo.currentText)
                panel.backClicked()
            }
        }
    }
}
