// The download panel of a native dApp, hidden until a download reports progress: the
// dApp's name, a progress ring, the transfer's status and figures, "Reload" and "Cancel".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: panel
    objectName: "dappsDownloadPanel"
    visible: false
    color: currTheme.panel
    radius: 8 * pt

    property string appName: qsTr("dApp")
    property string progressText: " 0%"
    property real progressValue: 0
    property string statusText: ""
    property bool statusOk: true
    property string totalText: "0"
    property string speedText: "0"
    property string downloadedText: "0"
    property string timeText: "0:00:00"

    signal closeClicked()
    signal reloadClicked()
    signal cancelClicked()

    onProgressValueChanged: ring.requestPaint()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * pt
        spacing: 12 * pt

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "dappsDownloadTitle"
                Layout.fillWidth: true
                text: qsTr("Activating dApp")
                color: currTheme.text
                font.pixelSize: 16 * pt
                font.bold: true
            }
            ToolButton {
                objectName: "dappsDownloadClose"
                text: "×"
                font.pixelSize: 18 * pt
                onClicked: panel.closeClicked()
            }
        }
        Text {
            objectName: "dappsDownloadName"
            Layout.fillWidth: true
            text: panel.appName
            color: currTheme.textSecondary
            font.pixelSize: 13 * pt
            elide: Text.ElideMiddle
        }
        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 120 * pt
            Layout.preferredHeight: 120 * pt
            Canvas {
                id: ring
                objectName: "dappsDownloadRing"
                property real value: Math.max(0, Math.min(100, panel.progressValue))
                anchors.fill: parent
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    var r = width / 2 - 6 * pt
                    ctx.lineWidth = 8 * pt
                    ctx.strokeStyle = currTheme.border
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                    ctx.stroke()
                    ctx.strokeStyle = currTheme.highlight
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value / 100)
                    ctx.stroke()
                }
            }
            Text {
                objectName: "dappsDownloadPercent"
                anchors.centerIn: parent
                text: panel.progressText
                color: currTheme.text
                font.pixelSize: 18 * pt
                font.bold: true
            }
        }
        Text {
            objectName: "dappsDownloadStatus"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: panel.statusText
            color: panel.statusOk ? currTheme.highlight : currTheme.red
            font.pixelSize: 13 * pt
            wrapMode: Text.Wrap
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12 * pt
            rowSpacing: 8 * pt
            Repeater {
                model: [
                    { key: "Total", title: qsTr("TOTAL") },
                    { key: "Speed", title: qsTr("SPEED") },
                    { key: "Downloaded", title: qsTr("DOWNLOAD") },
                    { key: "Time", title: qsTr("TIME REMAIN") }
                ]
                Column {
                    Layout.fillWidth: true
                    spacing: 2 * pt
                    Text { text: modelData.title; color: currTheme.textSecondary; font.pixelSize: 11 * pt }
                    Text {
                        objectName: "dappsDownload" + modelData.key
                        text: modelData.key === "Total" ? panel.totalText
                            : modelData.key === "Speed" ? panel.speedText
                            : modelData.key === "Downloaded" ? panel.downloadedText : panel.timeText
                        color: currTheme.text
                        font.pixelSize: 13 * pt
                    }
                }
            }
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8 * pt
            Button {
                objectName: "dappsDownloadReload"
                Layout.fillWidth: true
                text: qsTr("Reload")
                onClicked: panel.reloadClicked()
            }
            Button {
                objectName: "dappsDownloadCancel"
                Layout.fillWidth: true
                text: qsTr("Cancel")
                onClicked: panel.cancelClicked()
            }
        }
    }
}
