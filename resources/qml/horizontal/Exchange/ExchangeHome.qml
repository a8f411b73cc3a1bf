// The exchange page's home: the chart panel on the left with "Create order" and the way to
// the orders page under it, and on the right a stack whose default page is the swap form
// (regular panel) or the order book (advanced panel). Order replies show the result page.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: home
    objectName: "exchangeHome"

    property QtObject screenState
    signal ordersRequested()

    function defaultComponent() {
        return dexModule.typePanel === "regular" ? swapComponent : bookComponent
    }
    // The right page: the top page goes, the new one comes.
    function showRight(component, properties) {
        if (rightStack.depth > 0)
            rightStack.pop(null, StackView.Immediate)
        rightStack.clear(StackView.Immediate)
        rightStack.push(component, properties || {})
    }
    function showDefault() { showRight(defaultComponent()) }
    function showCreate() { showRight(createComponent) }
    function showTokenList() { showRight(tokenListComponent) }
    function showResult(rcvData) {
        var parsed = rcvData !== null && typeof rcvData === "object" ? rcvData : {}
        screenState.resultCreate = parsed.result !== undefined ? parsed.result
                                                               : { success: false, message: String(parsed.error !== undefined ? parsed.error : "") }
        showRight(resultComponent)
    }

    Component.onCompleted: showDefault()

    Connections {
        target: dexModule
        function onTypePanelChanged() { home.showDefault() }
        function onRcvXchangeCreate(rcvData) { home.showResult(rcvData) }
        function onRcvXchangeOrderPurchase(rcvData) { home.showResult(rcvData) }
    }

    Rectangle {
        id: chartFrame
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: rightFrame.left
        anchors.rightMargin: 12 * pt
        anchors.bottom: buttons.top
        anchors.bottomMargin: 10 * pt
        radius: 8 * pt
        color: currTheme.panel
        ExchangeChartPanel {
            id: chartPanel
            anchors.fill: parent
            anchors.margins: 10 * pt
        }
    }

    RowLayout {
        id: buttons
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        spacing: 12 * pt
        Button {
            objectName: "exchangeCreateOrderButton"
            visible: !dexModule.isRegularTypePanel
            enabled: modulesController.isNodeWorking && dexModule.balance !== ""
            text: qsTr("Create order")
            onClicked: home.showCreate()
        }
        Button {
            objectName: "exchangeOrdersButton"
            enabled: modulesController.isNodeWorking
            text: dexModule.isRegularTypePanel ? qsTr("My orders") : qsTr("Orders")
            onClicked: home.ordersRequested()
        }
    }

    Rectangle {
        id: rightFrame
        objectName: "exchangeRightPanel"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: Math.max(350 * pt, home.width * 0.3)
        radius: 8 * pt
        color: currTheme.panel
        clip: true
        StackView {
            id: rightStack
            objectName: "exchangeRightStack"
            anchors.fill: parent
            anchors.margins: 12 * pt
            pushEnter: Transition { NumberAnimation { property: "x"; from: 350; to: 0; duration: 350; easing.type: Easing.Linear } }
            popExit: Transition { NumberAnimation { property: "x"; from: 0; to: 350; duration: 350; easing.type: Easing.Linear } }
        }
    }

    Component {
        id: bookComponent
        ExchangeOrderBook {}
    }
    Component {
        id: swapComponent
        ExchangeSwapForm { onTokenListRequested: home.showTokenList() }
    }
    Component {
        id: tokenListComponent
        ExchangeTokenList { onClosed: home.showDefault() }
    }
    Component {
        id: createComponent
        ExchangeCreateOrder {
            screenState: home.screenState
            onClosed: home.showDefault()
        }
    }
    Component {
        id: resultComponent
        ExchangeOrderResult {
            result: home.screenState.resultCreate
            onClosed: home.showDefault()
        }
    }
}
