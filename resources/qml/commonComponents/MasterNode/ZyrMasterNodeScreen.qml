// The master-node main screen: one tab per network of "modelMasterNode", the checker's
// progress, the update button, and below either the requirements of a master node or the
// selected master node's details. Its existence is the module's "screen open" flag.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: screen
    objectName: "masterNodeScreen"

    property bool compact: false
    property var record: ({})
    // All of it shown at once, and the least that keeps its tabs and its start button in sight
    // (the compact page gives it what lies between).
    implicitHeight: modelMasterNode.count > 0 ? column.implicitHeight : 0
    readonly property real minimumHeight: modelMasterNode.count > 0
        ? header.implicitHeight + column.spacing + (content.item && content.item.minimumHeight > 0 ? content.item.minimumHeight : 96 * pt)
        : 0
    signal notFoundClicked(var record)
    signal startClicked()
    signal notice(string text, bool ok)

    function refresh() {
        var row = nodeMasterModule.currentIndexModel
        record = row >= 0 && row < modelMasterNode.count ? modelMasterNode.getObject(row) : ({})
    }

    Component.onCompleted: {
        refresh()
        nodeMasterModule.statusProcessing = true
    }
    Component.onDestruction: nodeMasterModule.statusProcessing = false

    Connections {
        target: nodeMasterModule
        function onCurrentIndexModelChanged() { screen.refresh() }
        function onCurrentNetworkChanged() {
            screen.refresh()
            if (nodeMasterModule.currentWalletName !== "") {
                walletModule.setCurrentWallet(nodeMasterModule.currentWalletName)
                walletModule.updateWalletList()
            }
        }
        function onMasterNodeModelDataChanged() { screen.refresh() }
        function onMasterNodeDataChanged() { screen.refresh() }
        function onRegistrationNodeChanged() { screen.refresh() }
        function onMasterNodeChanged() { screen.refresh() }
    }
    Connections {
        target: modelMasterNode
        function onSizeChanged() { screen.refresh() }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 12 * pt
        visible: modelMasterNode.count > 0

        RowLayout {
            id: header
            Layout.fillWidth: true
            spacing: 8 * pt

            ListView {
                id: tabs
                objectName: "masterNodeTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 36 * pt
                orientation: ListView.Horizontal
                spacing: 6 * pt
                clip: true
                model: modelMasterNode
                currentIndex: nodeMasterModule.currentIndexModel
                delegate: Rectangle {
                    objectName: "masterNodeTab_" + model.network
                    property string network: model.network
                    height: 32 * pt
                    width: tabRow.implicitWidth + 24 * pt
                    radius: 6 * pt
                    color: index === nodeMasterModule.currentIndexModel ? currTheme.panel : "transparent"
                    border.color: currTheme.border
                    Row {
                        id: tabRow
                        anchors.centerIn: parent
                        spacing: 6 * pt
                        Image {
                            objectName: "masterNodeTabIcon_" + model.network
                            // Which icon the tab carries: "master" or "notFound"; empty for none.
                            property string kind: model.isMaster ? (model.nodeNotFound ? "notFound" : "master") : ""
                            visible: kind !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            source: kind === "notFound" ? "qrc:/icons/light/exclamation-triangle.svg"
                                                        : "qrc:/icons/accent/hdd-stack.svg"
                            sourceSize: Qt.size(14 * pt, 14 * pt)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: model.network
                            color: index === nodeMasterModule.currentIndexModel ? currTheme.highlight : currTheme.text
                            font.pixelSize: 13 * pt
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            nodeMasterModule.currentNetwork = model.network
                            nodeMasterModule.currentIndexModel = index
                            screen.refresh()
                        }
                    }
                }
            }

            Text {
                objectName: "masterNodeCheckingText"
                visible: checkInfoNode.isUpdating
                text: qsTr("Checking %1... %2/%3").arg(nodeMasterModule.currentNetwork)
                      .arg(checkInfoNode.currentStage).arg(checkInfoNode.totalStages)
                color: currTheme.textSecondary
                font.pixelSize: 12 * pt
            }

            ToolButton {
                id: updateButton
                objectName: "masterNodeUpdateButton"
                visible: screen.record.isMaster === true || checkInfoNode.isUpdating
                icon.source: "qrc:/icons/light/arrow-repeat.svg"
                icon.color: currTheme.text
                ToolTip.text: qsTr("Update")
                onClicked: nodeMasterModule.updateCurrentNetworkInfo()
                RotationAnimation on rotation {
                    running: checkInfoNode.isUpdating
                    from: 0; to: 360; duration: 1000; loops: Animation.Infinite
                    onStopped: updateButton.rotation = 0
                }
            }
        }

        Loader {
            id: content
            objectName: "masterNodeScreenContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: screen.record.isMaster === true ? detailsComponent : requirementsComponent
        }
    }

    Component {
        id: requirementsComponent
        ZyrMainMasterNodeScreen {
            pinStart: screen.compact
            onStartClicked: screen.startClicked()
        }
    }
    Component {
        id: detailsComponent
        ZyrIsMasterNodeScreen {
            record: screen.record
            onNotFoundClicked: screen.notFoundClicked(screen.record)
            onNotice: function (text, ok) { screen.notice(text, ok) }
        }
    }
}
