// The networks bar along the bottom of the desktop window: one row per network of
// "networkModel" with its name, state icon and sync progress; a click opens the network's
// info popup with its state, links and address and, outside the light mode, the buttons that
// synchronise it and take it online or offline.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/commonComponents"
import "qrc:/widgets"
import "qrc:/commonComponents/NetworkWords.js" as NetworkWords

Rectangle {
    id: panel
    objectName: "networksPanel"
    property int visibleCount: 4
    readonly property int itemWidth: 295 * pt
    property bool lastMoveRight: true
    property var openPopup: null
    height: 42 * pt
    color: currTheme.panel

    function closePopups() {
        if (openPopup)
            openPopup.close()
        openPopup = null
    }
    // The ratio of the progress bar: local mode reads the percent (0 to 150, else 0).
    function progressRatio(text) {
        if (app.nodeMode !== 0)
            return 1
        var n = Number(text)
        if (text === "" || isNaN(n) || n < 0 || n > 150) {
            console.warn("Percent of processed is wrong:", text)
            return 0
        }
        return n / 100
    }
    function stateIcon(state, display) {
        if (state === "NET_STATE_OFFLINE")
            return "wifi-off"
        if (display === "ERROR" || state === "ERROR")
            return "exclamation-triangle"
        return "wifi"
    }
    function moveRight() {
        var last = list.count - 1
        if (list.currentIndex === 0) {
            list.currentIndex = Math.min(visibleCount - 1, last)
        } else if (list.currentIndex < last) {
            var i = list.currentIndex + (lastMoveRight ? 0 : visibleCount - 1)
            for (var step = visibleCount - 1; step >= 1; --step)
                if (i + step <= last) { i += step; break }
            list.currentIndex = Math.min(i, last)
        }
        lastMoveRight = true
        closePopups()
    }
    function moveLeft() {
        var last = list.count - 1
        if (list.currentIndex === last) {
            list.currentIndex = Math.max(0, last - (visibleCount - 1))
        } else if (list.currentIndex > 0) {
            var i = list.currentIndex - (lastMoveRight ? visibleCount - 1 : 0)
            for (var step = visibleCount - 1; step >= 1; --step)
                if (i - step >= 0) { i -= step; break }
            list.currentIndex = Math.max(i, 0)
        }
        lastMoveRight = false
        closePopups()
    }
    onWidthChanged: { list.currentIndex = 0; closePopups() }

    Rectangle {
        objectName: "statusOnlineDot"
        x: 10 * pt
        anchors.verticalCenter: parent.verticalCenter
        width: 8 * pt; height: 8 * pt; radius: 4 * pt
        color: (app.nodeMode === 0 ? zyrNotifyController.isConnected : modulesController.nodeIsConnected)
               ? currTheme.highlight : currTheme.red
    }
    Text {
        objectName: "nodeStateText"
        anchors.verticalCenter: parent.verticalCenter
        x: 24 * pt
        visible: list.count === 0
        color: currTheme.textSecondary
        font.pixelSize: 12 * pt
        text: (app.nodeMode === 0 ? qsTr("Local node") : app.nodeMode === 1 ? qsTr("Remote node") : qsTr("Light mode"))
              + (!modulesController.isNodeWorking && modulesController.nodeLoadProgress > 0
                 ? "  " + modulesController.nodeLoadProgress + " %" : "")
    }
    ToolButton {
        id: leftButton
        objectName: "networksLeft"
        anchors.left: parent.left
        anchors.leftMargin: 20 * pt
        anchors.verticalCenter: parent.verticalCenter
        width: 40 * pt
        visible: list.count > panel.visibleCount && list.currentIndex !== 0
        text: "‹"
        Accessible.name: qsTr("Earlier networks")
        onClicked: panel.moveLeft()
    }
    ListView {
        id: list
        objectName: "networksList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 60 * pt
        anchors.rightMargin: 50 * pt
        height: parent.height
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        model: networkModel
        highlightMoveDuration: 200 * pt
        onWidthChanged: panel.visibleCount = Math.max(1, Math.floor(width / panel.itemWidth))
        delegate: ZyrTile {
            id: row
            objectName: "networkRow_" + model.networkName
            Accessible.name: networkName
            Keys.onEscapePressed: function (event) {
                event.accepted = info.opened
                if (info.opened)
                    info.close()
            }
            onActivated: {
                if (info.opened) { info.close(); return }
                panel.closePopups()
                info.open()
                panel.openPopup = info
            }
            property string networkName: model.networkName
            property string networkState: model.networkState
            property string targetState: model.targetState
            property string displayState: model.displayNetworkState
            property bool loading: networkState !== "NET_STATE_OFFLINE" && networkState !== "NET_STATE_ONLINE"
            width: list.count >= panel.visibleCount ? list.width / panel.visibleCount : list.width / Math.max(1, list.count)
            height: 40 * pt
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(panel.itemWidth, parent.width)
                height: parent.height
                color: row.hovered ? "#3a3f55" : "transparent"
            }
            Row {
                anchors.centerIn: parent
                spacing: 6 * pt
                Text {
                    objectName: "networkName_" + row.networkName
                    text: row.networkName
                    color: currTheme.text
                    font.pixelSize: 12 * pt
                    elide: Text.ElideMiddle
                }
                Image {
                    objectName: "networkStateIcon_" + row.networkName
                    property string iconName: panel.stateIcon(row.networkState, row.displayState)
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/icons/light/" + iconName + ".svg"
                    sourceSize: Qt.size(10 * pt, 10 * pt)
                }
            }
            Rectangle {
                visible: row.loading
                anchors.bottom: parent.bottom
                height: 2 * pt
                width: parent.width * Math.min(1, panel.progressRatio(model.syncPercent))
                color: currTheme.highlight
            }
            Popup {
                id: info
                objectName: "networkInfo_" + row.networkName
                property bool syncProcessing: false
                property bool onOffProcessing: false
                width: panel.itemWidth
                // Taller when a state's words take two lines.
                height: Math.max((app.nodeMode === 2 ? 158 : 190) * pt, implicitHeight)
                x: (row.width - width) / 2
                y: -height - 4 * pt
                // Escape and a press anywhere but on the popup or its own row close it (a press
                // on the row toggles it through the row itself). It takes the keyboard while
                // open, so Escape reaches it however it was opened; Enter or Space on it closes
                // it as on its row, and the keyboard goes back to the row.
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside | Popup.CloseOnPressOutsideParent
                focus: true
                property bool backToRow: false
                onAboutToHide: backToRow = infoContent.activeFocus
                padding: 10 * pt
                background: Rectangle { color: currTheme.panel; radius: 8 * pt; border.color: currTheme.border
                                        MouseArea { anchors.fill: parent; onClicked: info.close() } }
                onClosed: {
                    syncProcessing = false
                    onOffProcessing = false
                    if (panel.openPopup === info)
                        panel.openPopup = null
                    if (backToRow && row.visible)
                        row.forceActiveFocus()
                }
                contentItem: ColumnLayout {
                    id: infoContent
                    focus: true
                    Keys.onSpacePressed: info.close()
                    Keys.onReturnPressed: info.close()
                    Keys.onEnterPressed: info.close()
                    spacing: 4 * pt
                    Text {
                        objectName: "networkInfoState_" + row.networkName
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: info.availableWidth
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: currTheme.text
                        textFormat: Text.PlainText  // the node's words
                        text: qsTr("State: ") + NetworkWords.stateText(row.networkState, model.displayNetworkState)
                              + (row.loading ? " " + Math.round(panel.progressRatio(model.syncPercent) * 100) + "%" : "")
                        onTextChanged: if (app.nodeMode === 0) processingEnd.restart()
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        visible: model.errorMessage !== "" && model.errorMessage !== " "
                        color: "#FF0000"
                        textFormat: Text.PlainText  // the node's words
                        text: model.errorMessage
                    }
                    Text {
                        objectName: "networkInfoTarget_" + row.networkName
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: info.availableWidth
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: currTheme.text
                        textFormat: Text.PlainText  // the node's words
                        text: qsTr("Target state: ") + NetworkWords.targetText(row.targetState, model.displayTargetState)
                        onTextChanged: if (app.nodeMode === 0) processingEnd.restart()
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        color: currTheme.text
                        text: qsTr("Active links: ") + model.activeLinksCount + qsTr(" of ") + model.linksCount
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        Text {
                            Layout.maximumWidth: 220 * pt
                            elide: Text.ElideMiddle
                            color: currTheme.text
                            text: qsTr("Address: ") + model.address
                        }
                        ZyrCopyButton { textToCopy: model.address; notificationText: qsTr("Address copied"); scale_: pt
                                        Accessible.name: qsTr("Copy the %1 address").arg(model.networkName) }
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        visible: app.nodeMode !== 2
                        Button {
                            objectName: "networkSync_" + row.networkName
                            enabled: info.opened && row.networkState !== "NET_STATE_LOADING"
                            text: info.syncProcessing ? qsTr("Processing...") : qsTr("Sync network")
                            onClicked: {
                                if (info.syncProcessing)
                                    return
                                info.syncProcessing = true
                                networksModule.goSync(row.networkName)
                                syncEnd.restart()
                            }
                        }
                        Button {
                            objectName: "networkOnOff_" + row.networkName
                            enabled: info.opened && row.networkState !== "NET_STATE_LOADING"
                            text: info.onOffProcessing ? qsTr("Processing...")
                                  : NetworkWords.switchText(row.networkState, row.targetState)
                            onClicked: {
                                if (info.onOffProcessing)
                                    return
                                info.onOffProcessing = true
                                if (row.targetState !== "NET_STATE_ONLINE" && row.networkState !== "NET_STATE_ONLINE")
                                    networksModule.goOnline(row.networkName)
                                else
                                    networksModule.goOffline(row.networkName)
                            }
                        }
                    }
                }
                Timer { id: syncEnd; interval: 800; onTriggered: info.syncProcessing = false }
                Timer { id: processingEnd; interval: 300; onTriggered: info.onOffProcessing = false }
                // In the remote modes the state arrives with the next poll of the network's
                // status, changed or not: that ends the processing state.
                Connections {
                    target: networksModule
                    enabled: app.nodeMode !== 0
                    function onNetworkInfoUpdated(name) { if (name === row.networkName) info.onOffProcessing = false }
                }
            }
        }
    }
    ToolButton {
        objectName: "networksRight"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40 * pt
        visible: list.count > panel.visibleCount && list.currentIndex !== list.count - 1
        text: "›"
        Accessible.name: qsTr("Later networks")
        onClicked: panel.moveRight()
    }
}
