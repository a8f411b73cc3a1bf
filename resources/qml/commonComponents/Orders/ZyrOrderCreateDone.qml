// The outcome of an order creation: "Order created successfully" or the error with its text.
import QtQuick
import QtQuick.Controls

Item {
    id: done
    objectName: "orderCreateDonePanel"
    property bool success: false
    property string message: ""
    signal finished()

    Column {
        anchors.centerIn: parent
        width: parent.width - 32 * pt
        spacing: 16 * pt
        Image {
            objectName: "orderDoneImage"
            anchors.horizontalCenter: parent.horizontalCenter
            source: done.success ? "qrc:/icons/accent/check-circle.svg" : "qrc:/icons/light/exclamation-triangle.svg"
            sourceSize: Qt.size(56 * pt, 56 * pt)
        }
        Text {
            objectName: "orderDoneHeader"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: done.success ? qsTr("Order created\nsuccessfully") : qsTr("Creating order error")
            color: done.success ? currTheme.text : currTheme.red
            font.pixelSize: 18 * pt
            font.bold: true
        }
        Text {
            objectName: "orderDoneMessage"
            width: parent.width
            visible: !done.success
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: done.message
            color: currTheme.text
            font.pixelSize: 13 * pt
        }
        Button {
            objectName: "orderDoneButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Done")
            onClicked: done.finished()
        }
    }
}
