// The exchange-service page of the desktop layout: the top panel (wallet, token, balance)
// over a stack of main pages (the home page with chart, forms and order book; the orders
// page). Opening the page starts the exchange module's polling, closing it stops it. The
// screen state object is shared by every part of the page.
import QtQuick
import QtQuick.Controls
import "ExchangeLogic.js" as Logic

Item {
    id: tab
    objectName: "exchangeTab"

    QtObject {
        id: sharedState
        objectName: "exchangeScreenState"
        property string selectedTokenNameWallet: ""
        property string selectedTokenBalanceWallet: "0"
        property string unselectedTokenNameWallet: ""
        property string unselectedTokenBalanceWallet: "0"
        property string currantBalance: "0.0"
        property string currantToken: ""
        property var resultCreate: null
        // The order book's rows per side in the right panel of height h.
        function getBookVisibleCount(h) { return Logic.bookVisibleCount(h) }
    }
    property alias screenState: sharedState

    Component.onCompleted: dexModule.statusProcessing = true
    Component.onDestruction: dexModule.statusProcessing = false

    function showHome() {
        topPanel.backVisible = false
        mainStack.clear()
        mainStack.push(homeComponent)
    }
    function showOrders() {
        topPanel.backVisible = true
        mainStack.clear()
        mainStack.push(ordersComponent)
    }

    ExchangeTopPanel {
        id: topPanel
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        screenState: sharedState
        onBackClicked: tab.showHome()
    }

    StackView {
        id: mainStack
        objectName: "exchangeMainStack"
        anchors.top: topPanel.bottom
        anchors.topMargin: 8 * pt
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 24 * pt
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 * pt
        initialItem: homeComponent
        clip: true
    }

    Component {
        id: homeComponent
        ExchangeHome {
            screenState: sharedState
            onOrdersRequested: tab.showOrders()
        }
    }
    Component {
        id: ordersComponent
        ExchangeOrders { screenState: sharedState }
    }
}
