// The Orders page of the desktop layout: the header with "New Order", the order list by tab
// and the right panel (details, creation form, creation outcome). Opening the page starts the
// module's polling, closing it stops it.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/Orders"

Item {
    id: tab
    objectName: "ordersTab"

    LogicOrders { id: logic }
    property alias logic: logic
    property string rightPanel: ""

    Component.onCompleted: {
        ordersModule.statusProcessing = true
        if (typeof tokensModule !== "undefined" && typeof tokensModule.updateListTokens === "function")
            tokensModule.updateListTokens()
    }
    Component.onDestruction: ordersModule.statusProcessing = false

    function clearRightPanel() {
        rightStack.clear()
        rightPanel = ""
        screen.clearSelection()
    }
    function openCreate() {
        screen.clearSelection()
        rightStack.clear()
        rightStack.push(createComponent)
        rightPanel = "create"
    }
    function showDetails(record) {
        logic.initDetailsModel(record)
        rightStack.clear()
        rightStack.push(infoComponent, { kind: logic.currentTabTechName, record: record })
        rightPanel = "info"
    }
    function showDone(result) {
        logic.storeResult(result)
        rightStack.push(doneComponent, { success: logic.commandResult.success, message: logic.commandResult.message })
        rightPanel = "done"
    }

    Button {
        id: newOrder
        objectName: "ordersNewOrderButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: 24 * pt
        text: qsTr("New Order")
        onClicked: tab.openCreate()
    }

    ZyrOrdersScreen {
        id: screen
        anchors.top: newOrder.bottom
        anchors.topMargin: 12 * pt
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.right: rightFrame.visible ? rightFrame.left : parent.right
        anchors.rightMargin: 24 * pt
        logic: logic
        onCardSelected: function (record) { tab.showDetails(record) }
        onSelectionCleared: tab.clearRightPanel()
    }

    Rectangle {
        id: rightFrame
        objectName: "ordersRightPanel"
        visible: tab.rightPanel !== ""
        anchors.top: newOrder.bottom
        anchors.topMargin: 12 * pt
        anchors.right: parent.right
        anchors.rightMargin: 24 * pt
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 * pt
        width: 340 * pt
        radius: 12 * pt
        color: currTheme.panel
        StackView {
            id: rightStack
            anchors.fill: parent
            anchors.margins: 16 * pt
            clip: true
        }
    }

    Component {
        id: createComponent
        ZyrOrderCreate {
            onCreated: function (result) { tab.showDone(result) }
            onCloseRequested: tab.clearRightPanel()
        }
    }
    Component {
        id: infoComponent
        ZyrOrderInfo { onCloseRequested: tab.clearRightPanel() }
    }
    Component {
        id: doneComponent
        ZyrOrderCreateDone { onFinished: tab.clearRightPanel() }
    }
}
