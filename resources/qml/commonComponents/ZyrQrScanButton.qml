// The small QR icon beside address and link inputs. Screens open a file dialog on `clicked`
// (no camera in this build) or, with a camera, the scanner popup.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: button
    objectName: "qrScanButton"
    property real scaleFactor: 1
    property int iconSize: 18 * scaleFactor
    property string iconSource: "qrc:/icons/web3/icon_qr_code.svg"
    property string tooltipText: ""
    readonly property bool hovered: mouse.containsMouse
    signal clicked()

    function themeColor(name, fallback) {
        return (typeof currTheme !== "undefined" && currTheme && currTheme[name] !== undefined) ? currTheme[name] : fallback
    }

    implicitWidth: 32 * scaleFactor
    implicitHeight: 32 * scaleFactor
    radius: 8 * scaleFactor
    color: hovered ? themeColor("rowHover", "#343950") : themeColor("secondaryBackground", "#2a2e3f")

    Image {
        anchors.centerIn: parent
        width: button.iconSize
        height: button.iconSize
        sourceSize.width: button.iconSize
        sourceSize.height: button.iconSize
        source: button.iconSource
        opacity: button.hovered ? 1.0 : 0.6
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    ToolTip.visible: hovered && tooltipText !== ""
    ToolTip.text: tooltipText
}
