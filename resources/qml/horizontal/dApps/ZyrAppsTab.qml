// The dApps page of the desktop layout: the search field of its header, the dApps screen and
// the download panel on the right. Processing of "dAppsModule" is on while the page exists;
// the native list follows the main window's list of registry entries.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "qrc:/commonComponents/AppsLogic.js" as Logic

Item {
    id: tab
    objectName: "dappsTab"

    readonly property var pluginRows: typeof mainWindow !== "undefined" && mainWindow ? mainWindow.pluginList : []

    Component.onCompleted: dAppsModule.statusProcessing = true
    Component.onDestruction: dAppsModule.statusProcessing = false

    TextField {
        id: searchField
        objectName: "dappsHeaderSearch"
        anchors.top: parent.top
        anchors.right: downloadPanel.visible ? downloadPanel.left : parent.right
        anchors.rightMargin: 24 * pt
        width: 240 * pt
        visible: dAppsModule.dataIsLoad
        placeholderText: qsTr("Search")
        Accessible.name: qsTr("Search dApps")
        onTextChanged: searchTimer.restart()
        Timer { id: searchTimer; interval: 100; onTriggered: screen.search(searchField.text) }
    }

    ZyrAppsScreen {
        id: screen
        compact: false
        pluginRows: tab.pluginRows
        anchors.top: searchField.bottom
        anchors.topMargin: 12 * pt
        anchors.left: parent.left
        anchors.right: downloadPanel.visible ? downloadPanel.left : parent.right
        anchors.rightMargin: downloadPanel.visible ? 16 * pt : 0
        anchors.bottom: parent.bottom
        onOpenNativeApp: function (name, path) {
            if (typeof mainWindow !== "undefined" && mainWindow && mainWindow.openNativeApp)
                mainWindow.openNativeApp(name, path)
        }
        onPluginDeleted: function (name) {
            if (typeof mainWindow !== "undefined" && mainWindow && mainWindow.removePluginTab)
                mainWindow.removePluginTab(name)
        }
    }

    ZyrAppsDownloadRightPanel {
        id: downloadPanel
        width: 300 * pt
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: 24 * pt
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 * pt
        onReloadClicked: { dAppsModule.reloadDownload(); Logic.clearData(downloadPanel) }
        onCancelClicked: { dAppsModule.cancelDownload(); Logic.clearData(downloadPanel) }
        onCloseClicked: { dAppsModule.cancelDownload(); Logic.clearData(downloadPanel) }
    }

    Connections {
        target: dAppsModule
        function onRcvProgressDownload(isCompleted, error, progressPercent, fileName, downloaded, total, timeRemain, speed) {
            Logic.rcvProgressDownload(downloadPanel, isCompleted, error, progressPercent, fileName, downloaded, total,
                                      timeRemain, speed)
        }
        function onRcvAbort() { Logic.rcvAbort(downloadPanel) }
    }
}
