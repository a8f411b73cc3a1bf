// The order list: a loading view until both order lists have been read, then the tab bar
// ("VPN", "DEX Legacy", "Validator's fee") over the card grid of "modelOrders".
import QtQuick
import QtQuick.Controls

Item {
    id: screen
    objectName: "ordersScreen"
    property var logic
    signal cardSelected(var record)
    signal selectionCleared()

    function clearSelection() { grid.currentIndex = -1 }

    Component.onCompleted: logic.selectTab(ordersModule.currentTab)

    Column {
        objectName: "ordersLoading"
        anchors.centerIn: parent
        visible: !ordersModule.dataIsLoad
        spacing: 12 * pt
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
        Text {
            objectName: "ordersLoadingText"
            text: qsTr("Orders loading...")
            color: currTheme.text
            font.pixelSize: 14 * pt
        }
    }

    TabBar {
        id: tabBar
        objectName: "ordersTabBar"
        visible: ordersModule.dataIsLoad
        anchors.top: parent.top
        anchors.left: parent.left
        width: Math.min(parent.width, 480 * pt)
        currentIndex: ordersModule.currentTab
        Repeater {
            model: screen.logic.tabs
            TabButton {
                objectName: "ordersTabButton_" + modelData.kind
                text: modelData.name
                onClicked: {
                    if (index === ordersModule.currentTab)
                        return
                    screen.logic.selectTab(index)
                    ordersModule.currentTab = index
                    screen.clearSelection()
                    screen.selectionCleared()
                    grid.positionViewAtBeginning()
                }
            }
        }
    }

    ZyrOrdersGridView {
        id: grid
        visible: ordersModule.dataIsLoad
        anchors.top: tabBar.bottom
        anchors.topMargin: 12 * pt
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        kind: screen.logic.currentTabTechName
        onCardClicked: function (row, record) {
            if (grid.currentIndex === row) {
                screen.clearSelection()
                screen.selectionCleared()
                return
            }
            grid.currentIndex = row
            screen.cardSelected(record)
            scrollTimer.restart()
        }
        Timer {
            id: scrollTimer
            interval: 50
            onTriggered: if (grid.currentIndex >= 0) grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
        }
    }
}
