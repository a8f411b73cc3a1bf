// The product name with a line below it, shared by both layouts.
import QtQuick

Column {
    property alias subtitle: sub.text
    spacing: 8 * pt

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Vorteline-Wallet"
        color: "#ffffff"
        font.pixelSize: 32 * pt
        font.bold: true
    }
    Text {
        id: sub
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#9aa3c0"
        font.pixelSize: 16 * pt
    }
}
