// The file dialog every QR scan action opens: pick an image that holds a QR code.
import QtQuick
import QtQuick.Dialogs

FileDialog {
    objectName: "qrImageDialog"
    property bool withGif: true
    title: qsTr("Select QR Code Image")
    fileMode: FileDialog.OpenFile
    nameFilters: withGif ? [qsTr("Images (*.png *.jpg *.jpeg *.bmp *.gif)"), qsTr("All files (*)")]
                         : [qsTr("Images (*.png *.jpg *.jpeg *.bmp)"), qsTr("All files (*)")]
}
