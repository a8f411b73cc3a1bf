// The picker every QR scan action opens: pick an image that holds a QR code.
import QtQuick

ZyrOpenFilePicker {
    objectName: "qrImageDialog"
    property bool withGif: true
    title: qsTr("Select QR Code Image")
    nameFilters: withGif ? [qsTr("Images (*.png *.jpg *.jpeg *.bmp *.gif)"), qsTr("All files (*)")]
                         : [qsTr("Images (*.png *.jpg *.jpeg *.bmp)"), qsTr("All files (*)")]
}
