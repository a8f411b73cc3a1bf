// The dApps page of the compact layout ("Web" tab): the dApps screen in one column and the
// download panel over its lower part. An activated native dApp opens in the main window's
// native dApp overlay. Processing of "dAppsModule" is on while the page exists.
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

    ZyrAppsScreen {
        id: screen
        compact: true
        pluginRows: tab.pluginRows
        anchors.fill: parent
        onOpenNativeApp: function (name, path) {
            if (typeof mainWindow !== "undefined" && mainWindow && mainWindow.openNativeApp)
                mainWindow.openNativeApp(name, path)
        }
    }

    ZyrAppsDownloadRightPanel {
        id: downloadPanel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12 * pt
        height: Math.min(parent.height - 24 * pt, 460 * pt)
        border.color: currTheme.border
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
