// The wallet's own open-file and choose-folder picker, in both layouts: the folder shown with
// its folders and files, one row each with the name above and the size and date below it on a
// line of their own (a folder has no size: its row shows its date alone), so nothing is drawn
// over anything at any width. It starts in the documents (or home) folder, as every picker
// does, and keeps the folder the user left it in for its next opening.
//
// Open it with open(). Choosing a file sets selectedFile, closes the picker and signals
// fileChosen(url) and accepted(); closing it otherwise signals rejected().
//
// With selectFolder set it chooses a folder and lists folders only. The folder chosen is the
// highlighted row when a row is highlighted, else the folder shown; the line above the buttons
// names it at all times, so what is highlighted and where "Choose" writes never differ. A
// click highlights a folder, a double click (or Return) opens it; opening a folder, or going
// up, leaves no row highlighted, so the folder shown is the one chosen. Choosing sets
// selectedFolder and signals folderChosen(url) and accepted().
//
// The keyboard: Tab walks the "up" button, the list, the file type, Cancel and Open (or
// Choose); in the list the arrows move, Return opens a folder or picks the file (with no row
// highlighted in a folder picker it chooses the folder shown), Backspace goes up, Escape
// closes the picker alone, and the keyboard goes back to what had it before.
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
    property bool selectFolder: false
    property url currentFolder: ZyrFiles.startFolder()
    // Whether the keyboard was on the list when another folder was asked for: its rows may be
    // listed, and the model say so, after the user has tabbed on.
    onCurrentFolderChanged: entries.keyboardAsked = entries.activeFocus
    property url selectedFile
    property url selectedFolder
    // The folder "Choose" takes: the highlighted row's, else the folder shown.
    readonly property url chosenFolder: entries.currentIndex >= 0 && entries.currentIndex < folderModel.count
                                        ? folderModel.get(entries.currentIndex, "fileUrl") : currentFolder
    signal fileChosen(url file)
    signal folderChosen(url folder)
    signal accepted()
    signal rejected()

    // The globs of a filter such as "Zip files (*.zip)"; every file for "(*)" or "(*.*)".
    function globs(filter) {
        var m = /\(([^)]*)\)/.exec(String(filter || ""))
        var list = m ? m[1].split(/\s+/).filter(function (g) { return g !== "" }) : []
        return list.length === 0 || list.indexOf("*") >= 0 || list.indexOf("*.*") >= 0 ? [] : list
    }
    function goUp() { currentFolder = ZyrFiles.parentFolder(currentFolder) }
    function openFolder(url) { currentFolder = url }
    // A row taken by Return, a click of a file picker's row or a double click: a folder opens,
    // a file is chosen.
    function take(index) {
        if (index < 0 || index >= folderModel.count) {
            if (selectFolder)
                choose()
            return
        }
        if (folderModel.get(index, "fileIsDir")) {
            openFolder(folderModel.get(index, "fileUrl"))
            return
        }
        var url = folderModel.get(index, "fileUrl")
        picker.taken = true
        selectedFile = url
        close()
        fileChosen(url)
        accepted()
    }
    // "Open" or "Choose": the highlighted row in a file picker, the chosen folder in a folder
    // picker.
    function choose() {
        if (!selectFolder) {
            // The kept file's row, where the list shows it now; else the row highlighted.
            var at = String(entries.keptRow) !== "" ? folderModel.indexOf(entries.keptRow) : -1
            take(at >= 0 ? at : entries.currentIndex)
            return
        }
        var url = chosenFolder
        picker.taken = true
        selectedFolder = url
        close()
        folderChosen(url)
        accepted()
    }
    property bool taken: false
    // What had the keyboard before the picker opened, and why: it gets it back when the picker
    // closes, its focus frame shown again when the keyboard had brought it there (the toolkit
    // gives the focus back on its own, but as a popup's, which draws no frame).
    property Item returnFocus: null
    property int returnReason: Qt.OtherFocusReason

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
    onAboutToShow: {
        taken = false
        returnFocus = ApplicationWindow.window ? ApplicationWindow.window.activeFocusItem : null
        returnReason = returnFocus && returnFocus.focusReason !== undefined ? returnFocus.focusReason : Qt.OtherFocusReason
        // A folder that is not there would list another one (the program's own folder).
        currentFolder = ZyrFiles.existingFolder(currentFolder)
        entries.highlight(-1)
    }
    onOpened: entries.forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (returnFocus && returnFocus.visible && returnFocus.enabled) {
            returnFocus.forceActiveFocus(returnReason)
            if (returnFocus.focusReason !== undefined)
                returnFocus.focusReason = returnReason
        }
        returnFocus = null
        if (!taken)
            rejected()
    }

    contentItem: ColumnLayout {
        spacing: 8 * pt
        // Backspace goes up from wherever the keyboard is in the picker (a field that edits
        // text keeps its own Backspace).
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Backspace) {
                picker.goUp()
                event.accepted = true
            }
        }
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
                id: upButton
                objectName: picker.objectName + "Up"
                focusPolicy: Qt.StrongFocus
                display: AbstractButton.IconOnly
                text: qsTr("Folder above")
                icon.source: "qrc:/icons/light/arrow-90deg-up.svg"
                icon.color: "#e6e9f5"
                icon.width: 16 * pt
                icon.height: 16 * pt
                ToolTip.visible: hovered
                ToolTip.text: text
                Accessible.name: text
                enabled: ZyrFiles.localPath(ZyrFiles.parentFolder(picker.currentFolder)) !== ZyrFiles.localPath(picker.currentFolder)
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
            currentIndex: -1
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: ZyrFiles.localPath(picker.currentFolder)
            highlight: Rectangle {
                z: 2  // over the rows' backgrounds
                color: "transparent"
                radius: 4 * pt
                border.width: 2 * pt
                // A folder picker's highlight is its choice: drawn with or without the focus.
                border.color: entries.activeFocus ? "#79FFFA" : picker.selectFolder ? "#4a7f8f" : "transparent"
            }
            // A file picker gives the keyboard its first row; a folder picker highlights
            // nothing until asked, so that the folder shown stays the one chosen.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0 && !picker.selectFolder) highlight(0)
            // The highlighted row's file. The model reads the folder again on its own thread
            // (once it has listed it, when a file comes or goes), and the list moves its current
            // row as the model's rows go and come, wherever the keyboard is: only the user's
            // moves (the arrows, a click) and the picker's own set this, and after each reading,
            // and after any move of the row the list makes on its own, the highlight goes back to
            // this file, and Open with it. Another folder starts afresh.
            property url keptRow
            property url keptIn
            // The first row is asked for before the folder's rows are listed: taken once they are.
            property bool firstAsked: false
            property bool keyboardAsked: false
            property bool settingRow: false
            function setRow(index) {
                settingRow = true
                currentIndex = index
                settingRow = false
            }
            function highlight(index) {
                if (index >= 0 && index < folderModel.count) {
                    setRow(index)
                    keptRow = folderModel.get(index, "fileUrl")
                    firstAsked = false
                } else {
                    setRow(-1)
                    keptRow = ""
                    firstAsked = index === 0
                }
            }
            function restoreRow() {
                var at = String(keptRow) !== "" ? folderModel.indexOf(keptRow) : -1
                if (at >= 0)
                    setRow(at)
                else if (picker.selectFolder)
                    setRow(-1)
                else if (count > 0 && String(keptRow) === "" && (firstAsked || currentIndex >= 0 || activeFocus))
                    highlight(Math.max(0, Math.min(currentIndex, count - 1)))
                else if (currentIndex >= count)
                    setRow(count - 1)
                // Else the file is not (or not yet) listed: it is kept until the user moves.
            }
            // The rows are read after the folder is set: the keyboard's first row once they are.
            onCountChanged: restoreRow()
            onCurrentIndexChanged: if (!settingRow) Qt.callLater(restoreRow)
            Keys.onReturnPressed: picker.take(currentIndex)
            Keys.onEnterPressed: picker.take(currentIndex)
            Keys.onPressed: function (event) {
                if (event.key === Qt.Key_Backspace) {
                    picker.goUp()
                    event.accepted = true
                } else if (event.key === Qt.Key_Down && count > 0) {
                    highlight(Math.min(currentIndex + 1, count - 1))
                    event.accepted = true
                } else if (event.key === Qt.Key_Up && count > 0) {
                    highlight(Math.max(currentIndex - 1, 0))
                    event.accepted = true
                }
            }
            ScrollBar.vertical: ScrollBar {}
            // An empty folder says so rather than showing a blank area.
            Text {
                objectName: picker.objectName + "EmptyFolder"
                visible: entries.count === 0 && folderModel.status === FolderListModel.Ready
                x: (entries.width - width) / 2
                y: 16 * pt
                text: qsTr("This folder is empty")
                color: "#9aa3c0"
            }
            model: FolderListModel {
                id: folderModel
                folder: picker.currentFolder
                nameFilters: picker.selectFolder ? [] : picker.globs(picker.nameFilters[picker.filterIndex])
                showFiles: !picker.selectFolder
                showDirsFirst: true
                showDotAndDotDot: false
                sortCaseSensitive: false
                // Said when the folder is set and again once it is listed: only the first starts
                // the highlight afresh. The rows may come before it, and a row highlighted in
                // them meanwhile stays.
                onFolderChanged: {
                    if (String(folder) !== String(entries.keptIn)) {
                        entries.keptIn = folder
                        if (String(entries.keptRow) !== "" && indexOf(entries.keptRow) >= 0)
                            entries.restoreRow()
                        else
                            entries.highlight((entries.activeFocus || entries.keyboardAsked) && !picker.selectFolder ? 0 : -1)
                    } else {
                        entries.restoreRow()
                    }
                }
            }
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                required property var fileSize
                required property var fileModified
                objectName: picker.objectName + "Entry_" + fileName
                width: ListView.view ? ListView.view.width : 0
                focusPolicy: Qt.NoFocus  // the list holds the focus
                highlighted: ListView.isCurrentItem
                Accessible.role: Accessible.ListItem
                Accessible.name: fileName
                Accessible.description: details.text
                // A file picker opens or picks at a click; a folder picker highlights at a
                // click and opens at a double click.
                onClicked: {
                    entries.highlight(index)
                    if (!picker.selectFolder)
                        picker.take(index)
                }
                onDoubleClicked: if (picker.selectFolder) picker.take(index)
                // The picker's own colours, whatever the window's palette.
                background: Rectangle {
                    radius: 4 * pt
                    color: row.highlighted ? "#3a4260" : row.hovered ? "#323750" : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 8 * pt
                    Image {
                        source: row.fileIsDir ? "qrc:/icons/light/folder.svg" : "qrc:/icons/light/file-earmark.svg"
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
                            text: row.fileName
                            color: "#ffffff"
                            font.pixelSize: 14 * pt
                        }
                        // Size and date share one line of their own, elided as a whole, so
                        // neither is ever drawn over the other. A folder has no size.
                        Text {
                            id: details
                            objectName: "pickerEntryDetails"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            text: (row.fileIsDir ? "" : Qt.locale().formattedDataSize(row.fileSize) + "  ·  ")
                                  + Qt.formatDateTime(row.fileModified, Qt.locale().dateTimeFormat(Locale.ShortFormat))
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
            visible: !picker.selectFolder && picker.nameFilters.length > 1
            model: picker.nameFilters
            currentIndex: picker.filterIndex
            onActivated: function (index) { picker.filterIndex = index }
        }
        // Where a folder picker's "Choose" writes, named at all times.
        Text {
            objectName: picker.objectName + "Chosen"
            Layout.fillWidth: true
            visible: picker.selectFolder
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            color: "#ffffff"
            font.pixelSize: 13 * pt
            text: qsTr("Folder chosen: %1").arg(ZyrFiles.localPath(picker.chosenFolder))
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
                text: picker.selectFolder ? qsTr("Choose") : qsTr("Open")
                // On while a file is kept: a reading of the folder drops and adds its rows,
                // and Open stays on through it (Tab from the list always meets it).
                enabled: picker.selectFolder || entries.currentIndex >= 0 || String(entries.keptRow) !== ""
                onClicked: picker.choose()
            }
        }
    }
}
