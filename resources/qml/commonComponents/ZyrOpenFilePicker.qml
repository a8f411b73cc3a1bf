// An open-file picker of our own for narrow windows (the compact layout's "Add dApp"): the
// folder shown with its folders and files, one row each with the name above and the size and
// date below it on a line of their own, so nothing is drawn over anything at any width. Open
// it with open(); fileChosen(url) follows when the user picks a file. The keyboard: the list
// is one Tab stop, the arrows move, Enter opens a folder or picks the file, Backspace goes up,
// Escape closes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Quorvex 1.0

Popup {
    id: picker
    property string title: ""
    property var nameFilters: []
    property int filterIndex: 0
    property url currentFolder: ZyrFiles.startFolder()
    signal fileChosen(url file)

    // The globs of a filter such as "Zip files (*.zip)"; every file for "(*)" or "(*.*)".
    function globs(filter) {
        var m = /\(([^)]*)\)/.exec(String(filter || ""))
        var list = m ? m[1].split(/\s+/).filter(function (g) { return g !== "" }) : []
        return list.length === 0 || list.indexOf("*") >= 0 || list.indexOf("*.*") >= 0 ? [] : list
    }
    function goUp() { currentFolder = ZyrFiles.parentFolder(currentFolder) }
    function take(index) {
        if (index < 0 || index >= folderModel.count)
            return
        if (folderModel.get(index, "fileIsDir")) {
            currentFolder = folderModel.get(index, "fileUrl")
            return
        }
        var url = folderModel.get(index, "fileUrl")
        close()
        fileChosen(url)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(560 * pt, (parent ? parent.width : 560 * pt) - 20 * pt)
    height: Math.min(520 * pt, (parent ? parent.height : 520 * pt) - 20 * pt)
    padding: 16 * pt
    background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
    Overlay.modal: Rectangle { color: "#b0101219" }
    onAboutToShow: currentFolder = ZyrFiles.existingFolder(currentFolder)
    onOpened: entries.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 8 * pt
        Text {
            objectName: picker.objectName + "Title"
            Layout.fillWidth: true
            visible: picker.title !== ""
            text: picker.title
            color: "#ffffff"
            font.pixelSize: 17 * pt
            font.bold: true
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: picker.objectName + "Up"
                icon.source: "qrc:/icons/light/arrow-90deg-up.svg"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Folder above")
                Accessible.name: qsTr("Folder above")
                onClicked: picker.goUp()
            }
            Text {
                objectName: picker.objectName + "Folder"
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                color: "#9aa3c0"
                text: ZyrFiles.localPath(picker.currentFolder)
            }
        }
        ListView {
            id: entries
            objectName: picker.objectName + "Entries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            highlight: Rectangle {
                z: 2  // over the rows' backgrounds
                color: "transparent"
                radius: 4 * pt
                border.width: 2 * pt
                border.color: entries.activeFocus ? "#79FFFA" : "transparent"
            }
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Keys.onReturnPressed: picker.take(currentIndex)
            Keys.onEnterPressed: picker.take(currentIndex)
            Keys.onPressed: function (event) {
                if (event.key === Qt.Key_Backspace) {
                    picker.goUp()
                    event.accepted = true
                }
            }
            ScrollBar.vertical: ScrollBar {}
            model: FolderListModel {
                id: folderModel
                folder: picker.currentFolder
                nameFilters: picker.globs(picker.nameFilters[picker.filterIndex])
                showDirsFirst: true
                showDotAndDotDot: false
                sortCaseSensitive: false
                onFolderChanged: entries.currentIndex = entries.activeFocus ? 0 : -1
            }
            delegate: ItemDelegate {
                id: row
                objectName: picker.objectName + "Entry_" + fileName
                width: ListView.view ? ListView.view.width : 0
                focusPolicy: Qt.NoFocus  // the list holds the focus
                onClicked: picker.take(index)
                contentItem: RowLayout {
                    spacing: 8 * pt
                    Image {
                        source: fileIsDir ? "qrc:/icons/light/folder.svg" : "qrc:/icons/light/file-earmark.svg"
                        sourceSize: Qt.size(16 * pt, 16 * pt)
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2 * pt
                        Text {
                            objectName: "pickerEntryName"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            text: fileName
                            color: "#ffffff"
                            font.pixelSize: 14 * pt
                        }
                        // Size and date share one line of their own, elided as a whole, so
                        // neither is ever drawn over the other.
                        Text {
                            objectName: "pickerEntryDetails"
                            Layout.fillWidth: true
                            visible: !fileIsDir
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            text: Qt.locale().formattedDataSize(fileSize) + "  ·  "
                                  + Qt.formatDateTime(fileModified, Qt.locale().dateTimeFormat(Locale.ShortFormat))
                            color: "#9aa3c0"
                            font.pixelSize: 11 * pt
                        }
                    }
                }
            }
        }
        ComboBox {
            objectName: picker.objectName + "Filter"
            Accessible.name: qsTr("File type")
            Accessible.description: displayText
            Layout.fillWidth: true
            visible: picker.nameFilters.length > 1
            model: picker.nameFilters
            currentIndex: picker.filterIndex
            onActivated: function (index) { picker.filterIndex = index }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10 * pt
            Button {
                objectName: picker.objectName + "Cancel"
                text: qsTr("Cancel")
                onClicked: picker.close()
            }
            Button {
                objectName: picker.objectName + "Open"
                text: qsTr("Open")
                enabled: entries.currentIndex >= 0
                onClicked: picker.take(entries.currentIndex)
            }
        }
    }
}
