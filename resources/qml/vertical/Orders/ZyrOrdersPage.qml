// The Orders page of the compact layout: the tab bar and one column of order cards; the
// details, the creation form and its outcome open as pages over the list. Opening the page
// starts the module's polling, closing it stops it.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/Orders"

Item {
    id: page
    objectName: "ordersPageCompact"

    LogicOrders { id: logic }
    property alias logic: logic

    Component.onCompleted: {
        logic.selectTab(ordersModule.currentTab)
        ordersModule.statusProcessing = true
        if (typeof tokensModule !== "undefined" && typeof tokensModule.updateListTokens === "function")
            tokensModule.updateListTokens()
    }
    Component.onDestruction: ordersModule.statusProcessing = false

    function backToList() { stack.pop(null) }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: listPage
    }

    Component {
        id: listPage
        Item {
            Column {
                objectName: "ordersLoadingCompact"
                anchors.centerIn: parent
                visible: !ordersModule.dataIsLoad
                spacing: 12 * pt
                BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
                Text {
                    objectName: "ordersLoadingTextCompact"
                    text: qsTr("Orders loading...")
                    color: currTheme.text
                    font.pixelSize: 14 * pt
                }
            }
            TabBar {
                id: tabBar
                objectName: "ordersTabBarCompact"
                visible: ordersModule.dataIsLoad
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12 * pt
                currentIndex: ordersModule.currentTab
                Repeater {
                    model: logic.tabs
                    TabButton {
                        objectName: "ordersTabButtonCompact_" + modelData.kind
                        text: modelData.name
                        onClicked: {
                            if (index === ordersModule.currentTab)
                                return
                            logic.selectTab(index)
                            ordersModule.currentTab = index
                            list.positionViewAtBeginning()
                        }
                    }
                }
            }
            ListView {
                id: list
                objectName: "ordersListCompact"
                visible: ordersModule.dataIsLoad
                anchors.top: tabBar.bottom
                anchors.topMargin: 12 * pt
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: newOrder.top
                anchors.margins: 12 * pt
                clip: true
                spacing: 8 * pt
                model: modelOrders
                delegate: ZyrOrderHeader {
                    objectName: "orderCardCompact_" + index
                    width: ListView.view.width
                    kind: logic.currentTabTechName
                    row: index
                    record: ({
                        hash: model.hash, network: model.network, version: model.version, direction: model.direction,
                        created: model.created, srv_uid: model.srv_uid, price: model.price, price_unit: model.price_unit,
                        price_token: model.price_token, node_addr: model.node_addr, node_location: model.node_location,
                        units: model.units, status: model.status, amount: model.amount, buyToken: model.buyToken,
                        sellToken: model.sellToken, rate: model.rate, filled: model.filled
                    })
                    onClicked: {
                        logic.initDetailsModel(record)
                        stack.push(infoComponent, { kind: logic.currentTabTechName, record: record })
                    }
                }
            }
            Button {
                id: newOrder
                objectName: "ordersNewOrderButtonCompact"
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12 * pt
                text: qsTr("New Order")
                onClicked: stack.push(createComponent)
            }
        }
    }

    Component {
        id: createComponent
        ZyrOrderCreate {
            sideMargin: 16 * pt
            onCreated: function (result) {
                logic.storeResult(result)
                stack.push(doneComponent, { success: logic.commandResult.success, message: logic.commandResult.message })
            }
            onCloseRequested: page.backToList()
        }
    }
    Component {
        id: infoComponent
        ZyrOrderInfo { onCloseRequested: page.backToList() }
    }
    Component {
        id: doneComponent
        ZyrOrderCreateDone { onFinished: page.backToList() }
    }
}
