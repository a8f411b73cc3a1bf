// The export popup: the kind of log, the (hidden) period and the save dialog; the result of
// the export closes it with a notice.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quorvex 1.0
import "qrc:/commonComponents"

Popup {
    id: popup
    objectName: "logsExportPopup"
    signal notice(string text, bool ok)
    modal: true
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360 * pt
    padding: 16 * pt
    closePolicy: Popup.CloseOnEscape
    // A card of its own over a dimmed page: the log lines never show through its text.
    background: Rectangle { objectName: "exportBackground"; color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
    Overlay.modal: Rectangle { color: "#b0101219" }
    // "Export failure logs" takes the focus, so Enter exports the kind already chosen; Shift+Tab
    // reaches the kinds (Space chooses).
    onOpened: confirmButton.forceActiveFocus()
    property string period: "24h"

    // The path for the export: the URL without its scheme, a final extension of two to four
    // characters replaced by the chosen filter's first one (a dot in a folder is left alone).
    function targetPath(url, filterIndex) {
        var path = ZyrFiles.localPath(url, saveDialog.currentFolder)
        var cut = path.lastIndexOf("/") + 1
        var name = path.slice(cut).replace(/\.[A-Za-z0-9$]{2,4}$/, "")
        return path.slice(0, cut) + name + (filterIndex === 1 ? ".log" : ".txt")
    }
    function kinds() {
        var rows = [{ text: qsTr("Vorteline node logs"), kind: "Node" }, { text: qsTr("Wallet logs"), kind: "GUI" }]
        return app.nodeMode === 0 ? rows : rows.slice(1)
    }
    function openExport() {
        var rows = kinds()
        kindList.model = rows
        var current = logsModule.getCurentTypeString()
        kindList.currentIndex = 0
        for (var i = 0; i < rows.length; ++i)
            if (rows[i].kind === current)
                kindList.currentIndex = i
        open()
    }
    function exportTo(url, filterIndex) {
        var row = kindList.model[kindList.currentIndex]
        logsModule.exportLog(targetPath(url, filterIndex), row ? row.kind : "GUI", period)
    }

    Connections {
        target: logsModule
        function onLogsExported(status) {
            popup.notice(status ? qsTr("Logs exported") : qsTr("Fail exported logs"), status)
            popup.close()
        }
    }

    contentItem: ColumnLayout {
        spacing: 8 * pt
        Label { objectName: "exportTitle"; text: qsTr("Export failure logs"); font.bold: true; color: "#ffffff"; font.pixelSize: 17 * pt }
        Label { text: qsTr("Select type of logs"); color: "#9aa3c0" }
        ListView {
            id: kindList
            objectName: "exportKindList"
            Layout.fillWidth: true
            implicitHeight: contentHeight
            delegate: RadioButton {
                required property var modelData
                required property int index
                objectName: "exportKind_" + modelData.kind
                text: modelData.text
                checked: kindList.currentIndex === index
                onClicked: kindList.currentIndex = index
            }
        }
        ComboBox {
            objectName: "exportPeriod"
            visible: false
            model: ["1h", "12h", "24h", "Week"]
            currentIndex: 2
            onActivated: popup.period = currentText
        }
        Button {
            id: confirmButton
            objectName: "exportConfirm"
            text: qsTr("Export failure logs")
            Layout.alignment: Qt.AlignHCenter
            onClicked: saveDialog.open()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }

    ZyrSaveFileDialog {
        id: saveDialog
        objectName: "logsSaveDialog"
        title: qsTr("Export ") + (kindList.model && kindList.model[kindList.currentIndex] ? kindList.model[kindList.currentIndex].text : "")
        nameFilters: [qsTr("Text files (*.txt)"), qsTr("Log files (*.log)")]
        defaultSuffix: selectedFilterIndex === 1 ? "log" : "txt"
        onPathChosen: function (path) { popup.exportTo(ZyrFiles.fileUrl(path), saveDialog.selectedFilterIndex) }
    }
}
