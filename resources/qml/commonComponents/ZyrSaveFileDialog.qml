// A save dialog that hands back a local path, for picked and typed names alike, and asks
// before it replaces an existing file. Open it with open(); pathChosen(path) follows once the
// user has chosen a file (and agreed to replace it, when it exists).
import QtQuick
import QtQuick.Dialogs
import Quorvex 1.0

Item {
    id: root
    property alias title: fileDialog.title
    property alias nameFilters: fileDialog.nameFilters
    property alias defaultSuffix: fileDialog.defaultSuffix
    property alias selectedNameFilter: fileDialog.selectedNameFilter
    property alias currentFolder: fileDialog.currentFolder
    // The dialogs themselves, for tests that answer them as a user would.
    property alias fileDialog: fileDialog
    property alias overwriteDialog: overwriteDialog
    property string pendingPath: ""
    signal pathChosen(string path)

    visible: false
    width: 0
    height: 0

    function open() { fileDialog.open() }

    // The dialog's answer: a "file:" URL for a picked file, a bare path for a typed name.
    function take(selected, folder) {
        var path = ZyrFiles.localPath(selected, folder)
        if (path === "")
            return
        // A typed name gets the suffix the dialog promises.
        if (root.defaultSuffix !== "" && ZyrFiles.fileName(path).indexOf(".") < 0)
            path += "." + root.defaultSuffix
        if (ZyrFiles.fileExists(path)) {
            root.pendingPath = path
            overwriteDialog.open()
            return
        }
        root.pathChosen(path)
    }

    FileDialog {
        id: fileDialog
        objectName: root.objectName + "Files"
        fileMode: FileDialog.SaveFile
        // The question below is ours, for every platform's dialog alike.
        options: FileDialog.DontConfirmOverwrite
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
            root.pathChosen(path)
        }
        onRejected: root.pendingPath = ""
    }
}
