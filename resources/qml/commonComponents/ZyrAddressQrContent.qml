// The selected wallet address as a QR code on a white square and as text, with copy and
// "Save QR image" (a 512 × 512 PNG through the save dialog). Shared by the desktop popup and
// the compact receive screen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvex 1.0

ColumnLayout {
    id: content
    property string walletName: ""
    property string address: ""
    property real scaleFactor: 1
    property int codeSide: 220 * scaleFactor
    signal saved(string fileUrl)

    spacing: 12 * scaleFactor

    // Writes the code to fileUrl; true when the file was written.
    function saveTo(fileUrl) {
        if (qrItem.saveToFile(fileUrl, 512, 512)) {
            notice.text = qsTr("QR code saved")
            notice.visible = true
            noticeTimer.restart()
            saved(fileUrl)
            return true
        }
        console.log("[AddressQr] Saving the QR code failed")
        return false
    }

    Label {
        objectName: "addressQrWalletName"
        Layout.alignment: Qt.AlignHCenter
        visible: content.walletName !== ""
        font.bold: true
        color: "white"
        textFormat: Text.PlainText
        text: typeof walletModule !== "undefined" && walletModule ? walletModule.displayName(content.walletName)
                                                                  : content.walletName
    }

    Rectangle {
        objectName: "addressQrSquare"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: content.codeSide
        Layout.preferredHeight: content.codeSide
        color: "white"
        radius: 8 * content.scaleFactor
        QrCodeQuickItem {
            id: qrItem
            objectName: "addressQrCode"
            anchors.fill: parent
            anchors.margins: 6 * content.scaleFactor
            data: content.address
        }
    }

    Label {
        Layout.alignment: Qt.AlignHCenter
        color: "#9aa3c0"
        text: qsTr("Wallet address")
    }
    RowLayout {
        Layout.fillWidth: true
        Label {
            objectName: "addressQrText"
            Layout.fillWidth: true
            wrapMode: Text.WrapAnywhere
            color: "white"
            font.pixelSize: 12 * content.scaleFactor
            text: content.address
        }
        ZyrCopyButton {
            objectName: "addressQrCopyButton"
            textToCopy: content.address
            notificationText: qsTr("Address copied")
            Accessible.name: qsTr("Copy the address")
            scale_: content.scaleFactor
        }
    }

    Button {
        objectName: "addressQrSaveButton"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Save QR image")
        enabled: content.address !== ""
        onClicked: saveDialog.open()
    }
    Label {
        id: notice
        objectName: "addressQrNotice"
        Layout.alignment: Qt.AlignHCenter
        visible: false
        color: "#79ffda"
    }
    Timer { id: noticeTimer; interval: 3000; onTriggered: notice.visible = false }

    ZyrSaveFileDialog {
        id: saveDialog
        objectName: "addressQrSaveDialog"
        title: qsTr("Save QR Code")
        nameFilters: [qsTr("PNG Image (*.png)")]
        defaultSuffix: "png"
        onPathChosen: function (path) { content.saveTo(ZyrFiles.fileUrl(path)) }
    }
}
