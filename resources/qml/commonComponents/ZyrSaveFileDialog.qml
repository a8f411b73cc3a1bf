// A save dialog of our own, in both layouts: the folder shown with its folders and files, a
// name field that starts empty at every opening, and "Save". The file is always written in
// the folder shown (a typed name holds no folder), a folder is never taken for the file, and
// an existing file is replaced only after the question. Open it with open(); pathChosen(path)
// follows once the user has chosen a file (and agreed to replace it, when it exists).
//
// The question is asked over the dialog: No (or Escape) closes only the question and leaves
// the dialog as it was, typed name included. The folder list is made again whenever the
// folder's content changes (a file written there, even by this dialog a moment before), so a
// click is taken by the list, not by a row: a row replaced between the press and the release
// still opens what lies under the pointer. Each row draws its own mark of the current row
// (a row's background would hide a highlight drawn beneath it).
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Quorvex 1.0

Item {
    id: root
    property alias title: fileDialog.title
    property alias nameFilters: fileDialog.nameFilters
    property alias defaultSuffix: fileDialog.defaultSuffix
    property alias currentFolder: fileDialog.currentFolder
    // The index of the name filter chosen (0 when there is one).
    readonly property int selectedFilterIndex: fileDialog.filterIndex
    // The dialogs themselves, for tests that answer them as a user would.
    property alias fileDialog: fileDialog
    property alias overwriteDialog: overwriteDialog
    property string pendingPath: ""
    signal pathChosen(string path)

    visible: false
    width: 0
    height: 0

    function open() { fileDialog.open() }

    // The dialog's answer: a file in the folder shown; anything else (a folder, a file
    // elsewhere) is not written.
    function take(selected, folder) {
        var path = ZyrFiles.localPath(selected, folder)
        if (path === "")
            return
        // A folder is never the file (nor "<folder>.<suffix>" beside it).
        if (!ZyrFiles.isInFolder(path, folder)) {
            console.warn("[SaveFileDialog] Not written: not a file in the folder shown:", path)
            return
        }
        if (root.defaultSuffix !== "" && ZyrFiles.fileName(path).indexOf(".") < 0)
            path += "." + root.defaultSuffix
        if (ZyrFiles.fileExists(path)) {
            root.ask(path)
            return
        }
        root.pathChosen(path)
    }

    // The question before `path` is replaced; the dialog stays open beneath it.
    function ask(path) {
        root.pendingPath = path
        overwriteDialog.open()
    }

    Popup {
        id: fileDialog
        objectName: root.objectName + "Files"
        property string title: ""
        property var nameFilters: []
        property string defaultSuffix: ""
        property int filterIndex: 0
        property url currentFolder: ZyrFiles.startFolder()
        property url selectedFile
        property string error: ""
        signal accepted()
        signal rejected()

        // The globs of a filter such as "PNG Image (*.png)"; every file for "(*)" or none.
        function globs(filter) {
            var m = /\(([^)]*)\)/.exec(String(filter || ""))
            var list = m ? m[1].split(/\s+/).filter(function (g) { return g !== "" }) : []
            return list.length === 0 || list.indexOf("*") >= 0 ? [] : list
        }
        // What stops the save, said as the user can mend it.
        function problemText(problem, name) {
            switch (problem) {
            case "empty": return qsTr("Type a file name.")
            case "folder": return qsTr("\"%1\" holds a folder. Type the file name only: the file is saved in the folder shown.").arg(name)
            case "dots": return qsTr("\"%1\" is not a file name.").arg(name)
            case "missing": return qsTr("The folder shown no longer exists. Choose another folder.")
            case "readonly": return qsTr("The folder shown cannot be written to. Choose another folder.")
            }
            return qsTr("The file cannot be saved here.")
        }
        function save() {
            var path = ZyrFiles.savePath(currentFolder, nameField.text, defaultSuffix)
            if (path === "") {
                error = problemText(ZyrFiles.saveProblem(currentFolder, nameField.text), nameField.text.trim())
                return
            }
            if (ZyrFiles.fileExists(path)) {
                root.ask(path)  // answered by finish() or by closing the question
                return
            }
            selectedFile = ZyrFiles.fileUrl(path)
            close()
            accepted()
        }
        // The question answered Yes while the dialog is open: the dialog closes with `path`.
        function finish(path) {
            selectedFile = ZyrFiles.fileUrl(path)
            close()
            root.pathChosen(path)
        }
        // A row of the list: a folder opens, a file gives its name to the field.
        function openEntry(url, isDir, name) {
            if (isDir) {
                currentFolder = url
            } else {
                nameField.text = name
                error = ""
            }
        }

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        // Escape while the question is asked is the question's.
        closePolicy: overwriteDialog.visible ? Popup.NoAutoClose : Popup.CloseOnEscape
        width: Math.min(560 * pt, (parent ? parent.width : 560 * pt) - 20 * pt)
        height: Math.min(480 * pt, (parent ? parent.height : 480 * pt) - 20 * pt)
        padding: 16 * pt
        background: Rectangle { color: "#2a2e3f"; radius: 12 * pt; border.color: "#3a3f55" }
        Overlay.modal: Rectangle { color: "#b0101219" }
        onOpened: {
            nameField.text = ""  // a clean name at every opening
            error = ""
            nameField.forceActiveFocus()
        }
        onClosed: if (!selectedFile || String(selectedFile) === "") rejected()
        onAboutToShow: {
            selectedFile = ""
            // A folder that is not there would list another one (the program's own folder).
            currentFolder = ZyrFiles.existingFolder(currentFolder)
        }

        contentItem: ColumnLayout {
            spacing: 8 * pt
            // Backspace goes up from wherever the keyboard is in the picker (the file name
            // field keeps its own Backspace).
            Keys.onPressed: function (event) {
                if (event.key === Qt.Key_Backspace) {
                    fileDialog.currentFolder = ZyrFiles.parentFolder(fileDialog.currentFolder)
                    event.accepted = true
                }
            }
            Text {
                objectName: root.objectName + "Title"
                Layout.fillWidth: true
                visible: fileDialog.title !== ""
                text: fileDialog.title
                color: "#ffffff"
                font.pixelSize: 17 * pt
                font.bold: true
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                ToolButton {
                    objectName: root.objectName + "Up"
                    icon.source: "qrc:/icons/light/arrow-90deg-up.svg"
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Folder above")
                    Accessible.name: qsTr("Folder above")
                    onClicked: fileDialog.currentFolder = ZyrFiles.parentFolder(fileDialog.currentFolder)
                }
                Text {
                    objectName: root.objectName + "Folder"
                    Layout.fillWidth: true
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                    color: "#9aa3c0"
                    text: ZyrFiles.localPath(fileDialog.currentFolder)
                }
            }
            ListView {
                id: entries
                objectName: root.objectName + "Entries"
                // The rows' list, as a screen reader walks it.
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Files")
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                currentIndex: -1  // nothing is chosen until the user picks it
                // One stop for the whole list: the arrows move through its rows, Enter or
                // Space opens the folder or takes the file's name.
                activeFocusOnTab: true
                keyNavigationEnabled: true
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                // The row `i` as the model holds it now.
                function openAt(i) {
                    if (i < 0 || i >= count)
                        return
                    fileDialog.openEntry(model.get(i, "fileUrl"), model.get(i, "fileIsDir"), model.get(i, "fileName"))
                }
                function activate() { openAt(currentIndex) }
                Keys.onReturnPressed: activate()
                Keys.onEnterPressed: activate()
                Keys.onSpacePressed: activate()
                onCountChanged: {
                    if (currentIndex >= count)
                        currentIndex = count - 1
                    else if (activeFocus && currentIndex < 0 && count > 0)
                        currentIndex = 0
                }
                Connections {
                    target: fileDialog
                    // Another folder: its first row for the keyboard, none for the mouse.
                    function onCurrentFolderChanged() { entries.currentIndex = entries.activeFocus && entries.count > 0 ? 0 : -1 }
                }
                // The list's, not a row's: rows come and go as the folder is read again, the
                // list stays, so a press and its release are never parted.
                TapHandler {
                    id: entriesTap
                    onTapped: function (eventPoint) {
                        var at = entriesTap.target.mapToItem(entries.contentItem, eventPoint.position.x, eventPoint.position.y)
                        var i = entries.indexAt(at.x, at.y)
                        if (i < 0)
                            return
                        entries.currentIndex = i  // a folder's opening starts its own list
                        entries.openAt(i)
                    }
                }
                ScrollBar.vertical: ScrollBar {}
                // An empty folder says so rather than showing a blank area.
                Text {
                    objectName: root.objectName + "EmptyFolder"
                    visible: entries.count === 0 && entries.model.status === FolderListModel.Ready
                    x: (entries.width - width) / 2
                    y: 16 * pt
                    text: qsTr("This folder is empty")
                    color: "#9aa3c0"
                }
                model: FolderListModel {
                    folder: fileDialog.currentFolder
                    nameFilters: fileDialog.globs(fileDialog.nameFilters[fileDialog.filterIndex])
                    showDirsFirst: true
                    showDotAndDotDot: false
                    sortCaseSensitive: false
                }
                delegate: Rectangle {
                    id: row
                    // Kept by the row itself, so that a row the list is replacing still
                    // names what it showed.
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    // The current row, marked while the list has the focus.
                    readonly property bool marked: ListView.isCurrentItem && entries.activeFocus
                    // What a press of the row does (keyboard and accessibility; the mouse goes
                    // through the list).
                    signal clicked()
                    onClicked: fileDialog.openEntry(fileUrl, fileIsDir, fileName)

                    // Named by the dialog, so no two dialogs' rows share a name.
                    objectName: root.objectName + "Entry_" + fileName
                    width: ListView.view ? ListView.view.width : 0
                    height: Math.max(36 * pt, rowText.implicitHeight + 16 * pt)
                    radius: 4 * pt
                    color: ListView.isCurrentItem ? "#3a4260" : rowHover.hovered ? "#323750" : "transparent"
                    border.width: marked ? Math.max(2, 2 * pt) : 0
                    border.color: "#79FFFA"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: fileName
                    Accessible.onPressAction: row.clicked()
                    HoverHandler { id: rowHover }
                    Image {
                        id: rowIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 10 * pt
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16 * pt
                        height: 16 * pt
                        sourceSize: Qt.size(width, height)
                        source: row.fileIsDir ? "qrc:/icons/light/folder.svg" : "qrc:/icons/light/file-earmark.svg"
                    }
                    Text {
                        id: rowText
                        anchors.left: rowIcon.right
                        anchors.leftMargin: 8 * pt
                        anchors.right: parent.right
                        anchors.rightMargin: 10 * pt
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideMiddle
                        textFormat: Text.PlainText  // a file's name
                        color: "#ffffff"
                        font.pixelSize: 14 * pt
                        text: row.fileName
                    }
                }
            }
            ComboBox {
                objectName: root.objectName + "Filter"
                Accessible.name: qsTr("File type")
                Accessible.description: displayText
                Layout.fillWidth: true
                visible: fileDialog.nameFilters.length > 1
                model: fileDialog.nameFilters
                currentIndex: fileDialog.filterIndex
                onActivated: function (index) { fileDialog.filterIndex = index }
            }
            TextField {
                Accessible.name: placeholderText
                id: nameField
                objectName: root.objectName + "Name"
                Layout.fillWidth: true
                placeholderText: qsTr("File name")
                onTextEdited: fileDialog.error = ""
                onAccepted: fileDialog.save()
            }
            ZyrRefusalText {
                objectName: root.objectName + "Error"
                field: nameField
                Layout.fillWidth: true
                visible: fileDialog.error !== ""
                wrapMode: Text.Wrap
                color: "#ff5f5f"
                textFormat: Text.PlainText  // may name the typed file
                text: fileDialog.error
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10 * pt
                Button {
                    objectName: root.objectName + "Cancel"
                    text: qsTr("Cancel")
                    onClicked: fileDialog.close()
                }
                Button {
                    objectName: root.objectName + "Save"
                    text: qsTr("Save")
                    enabled: nameField.text.trim() !== ""
                    onClicked: fileDialog.save()
                }
            }
        }
        onAccepted: root.take(selectedFile, currentFolder)
    }

    MessageDialog {
        id: overwriteDialog
        objectName: root.objectName + "Overwrite"
        title: qsTr("Replace file?")
        text: qsTr("A file named \"%1\" already exists. Do you want to replace it?").arg(ZyrFiles.fileName(root.pendingPath))
        buttons: MessageDialog.Yes | MessageDialog.No
        onAccepted: {
            var path = root.pendingPath
            root.pendingPath = ""
            if (fileDialog.opened)
                fileDialog.finish(path)
            else
                root.pathChosen(path)
        }
        // No or Escape: back to the dialog as it was, when it is open.
        onRejected: {
            root.pendingPath = ""
            if (fileDialog.opened)
                nameField.forceActiveFocus()
        }
    }
}
