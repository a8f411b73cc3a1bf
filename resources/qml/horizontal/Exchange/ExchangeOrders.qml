// The exchange page's orders area: the open orders of others, the user's own orders and the
// order history (views over "ordersModel", the order history filter) on the left; on the
// right the filter panel, the details of a row, or the buy/sell panel for an order of
// another user. The page and each list count as users of the transaction list, so it is
// polled exactly while the page is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: page
    objectName: "exchangeOrders"

    property QtObject screenState
    readonly property bool regular: dexModule.isRegularTypePanel
    property string currentList: regular ? "My orders" : "Orders"
    property string sideChoice: regular ? "" : "Buy"
    property string periodChoice: "Day"
    property string rightPage: "filter"
    property var selectedRow: null
    property string noticeText: ""
    property bool noticeOk: true

    readonly property string listTitle: currentList === "Orders" ? qsTr("Orders")
                                        : currentList === "My orders" ? qsTr("My orders") : qsTr("Order history")
    readonly property var tabsList: regular ? [["My orders", qsTr("My orders")], ["Order history", qsTr("Order history")]]
                                            : [["Orders", qsTr("Orders")], ["My orders", qsTr("My orders")],
                                               ["Order history", qsTr("Order history")]]

    Component.onCompleted: {
        dexModule.startTxListTimer()
        dexModule.startOrdersHistoryTimer()
        chooseTab(currentList)
    }
    Component.onDestruction: {
        dexModule.stopTxListTimer()
        dexModule.stopOrdersHistoryTimer()
    }

    function chooseTab(name) {
        currentList = name
        if (regular) {
            ordersModel.setOrderFilter("Sell", "My_orders", name === "Order history" ? "CLOSED" : "OPENED")
            if (name === "Order history")
                ordersModel.setPeriodOrderFilter(periodChoice)
            sideChoice = ""
        } else if (name === "Orders") {
            ordersModel.setOrderFilter("Sell", "Other", "OPENED")
            sideChoice = "Buy"
        } else if (name === "My orders") {
            ordersModel.setOrderFilter("Both", "My_orders", "OPENED")
            sideChoice = "Both"
        } else {
            ordersModel.setOrderFilter("Both", "All", "CLOSED")
            ordersModel.setPeriodOrderFilter(periodChoice)
            sideChoice = "Both"
        }
        closeRight()
    }
    function chooseSide(side) {
        sideChoice = side
        if (currentList === "Orders")
            ordersModel.setFilterSide(side === "Buy" ? "Sell" : "Buy")   // to buy, look at the sells
        else
            ordersModel.setFilterSide(side)
    }
    function choosePeriod(period) {
        periodChoice = period
        ordersModel.setPeriodOrderFilter(period)
    }
    function closeRight() {
        rightPage = "filter"
        selectedRow = null
    }
    function openDetails(row) {
        if (selectedRow && rightPage === "details" && selectedRow.hash === row.hash)
            return
        selectedRow = row
        rightPage = "details"
    }
    function openBuySell(row) {
        selectedRow = row
        rightPage = "buysell"
    }
    function cancelOrder(row) {
        var fee = walletModule.getFee(row.network).validator_fee
        var token = row.side === "Buy" ? dexModule.token1 : dexModule.token2
        console.log("An order with a hash is deleted " + row.hash + " in the " + row.network + " network")
        dexModule.requestOrderDelete(row.network, row.hash, fee, token, row.amount)
    }
    function showNotice(text, ok) {
        noticeText = text
        noticeOk = ok
        noticeTimer.restart()
    }

    Connections {
        target: dexModule
        function onRcvXchangeRemove(rcvData) {
            var parsed = rcvData !== null && typeof rcvData === "object" ? rcvData : {}
            var r = parsed.result
            if (r && r.success === true)
                page.showNotice(r.toQueue === true ? qsTr("Placed to queue") : qsTr("Order removed"), true)
            else
                page.showNotice(qsTr("Error order remove"), false)
        }
        function onRcvXchangeOrderPurchase(rcvData) {
            var parsed = rcvData !== null && typeof rcvData === "object" ? rcvData : {}
            if (page.screenState)
                page.screenState.resultCreate = parsed.result !== undefined ? parsed.result : null
            page.rightPage = "done"
        }
    }
    Timer { id: noticeTimer; interval: 4000; onTriggered: page.noticeText = "" }

    // --- the list ---
    Rectangle {
        id: listFrame
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: rightFrame.left
        anchors.rightMargin: 12 * pt
        radius: 8 * pt
        color: currTheme.panel

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12 * pt
            RowLayout {
                Text { objectName: "exchangeOrdersListTitle"; text: page.listTitle; color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
                Item { Layout.fillWidth: true }
                Text {
                    visible: dexModule.ordersLastUpdateTime !== ""
                    text: qsTr("Last update") + " " + dexModule.ordersLastUpdateTime
                    color: currTheme.textSecondary
                    font.pixelSize: 11 * pt
                }
            }
            Loader {
                id: listLoader
                objectName: "exchangeOrdersListLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: listComponent
                // A fresh list per tab: each list counts as a user while it exists.
                property string shownList: page.currentList
                onShownListChanged: { active = false; active = true }
            }
        }
    }

    Component {
        id: listComponent
        ColumnLayout {
            Component.onCompleted: { dexModule.startTxListTimer(); dexModule.startOrdersHistoryTimer() }
            Component.onDestruction: { dexModule.stopTxListTimer(); dexModule.stopOrdersHistoryTimer() }
            readonly property var columnNames: {
                if (page.currentList === "Orders")
                    return [qsTr("Date"), qsTr("Pair"),
                            qsTr("Amount (") + (ordersModel.isSellFilter ? dexModule.token1 : dexModule.token2) + ")",
                            qsTr("Price"), ""]
                if (page.regular)
                    return page.currentList === "My orders"
                            ? [qsTr("You pay"), qsTr("Your receive"), qsTr("Amount"), qsTr("Order rate"), qsTr("Created"), qsTr("Filled"), ""]
                            : [qsTr("You pay"), qsTr("Your receive"), qsTr("Amount"), qsTr("Order rate"), qsTr("Created"), qsTr("Filled")]
                return page.currentList === "My orders"
                        ? [qsTr("Pair"), qsTr("Side"), qsTr("Amount"), qsTr("Price"), qsTr("Filled"), ""]
                        : [qsTr("Pair"), qsTr("network"), qsTr("Side"), qsTr("Amount"), qsTr("Price"), qsTr("Filled")]
            }
            RowLayout {
                objectName: "exchangeOrdersHeader"
                Layout.fillWidth: true
                Repeater {
                    model: columnNames
                    Text { Layout.fillWidth: true; Layout.preferredWidth: 1; text: modelData; textFormat: Text.PlainText; color: currTheme.textSecondary; font.pixelSize: 11 * pt }
                }
            }
            ListView {
                objectName: "exchangeOrdersList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: ordersModel
                delegate: ItemDelegate {
                    id: rowItem
                    objectName: "exchangeOrderRow_" + model.hash
                    width: ListView.view.width
                    background: Rectangle { color: parent.hovered ? currTheme.menu : "transparent" }
                    height: 36 * pt
                    readonly property var row: ({ hash: model.hash, pair: model.pair, date: model.date, unixDate: model.unixDate,
                                                  type: model.type, side: model.side, price: model.price, filled: model.filled,
                                                  amount: model.amount, status: model.status, network: model.network,
                                                  tokenBuy: model.tokenBuy, tokenSell: model.tokenSell,
                                                  tokenBuyOrigin: model.tokenBuyOrigin, tokenSellOrigin: model.tokenSellOrigin })
                    readonly property var cells: {
                        if (page.currentList === "Orders")
                            return [row.date, row.pair, row.amount, row.price]
                        if (page.regular)
                            return [row.tokenSellOrigin, row.tokenBuyOrigin, row.amount, row.price, row.date, row.filled]
                        return page.currentList === "My orders" ? [row.pair, row.side, row.amount, row.price, row.filled]
                                                                : [row.pair, row.network, row.side, row.amount, row.price, row.filled]
                    }
                    onClicked: if (page.currentList !== "Orders") page.openDetails(row)
                    contentItem: RowLayout {
                        Repeater {
                            model: rowItem.cells
                            Text {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                objectName: "exchangeOrderCell"
                                text: String(modelData)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: modelData === "Sell" ? currTheme.red : modelData === "Buy" ? "#84BE00" : currTheme.text
                                font.pixelSize: 12 * pt
                            }
                        }
                        Button {
                            objectName: "exchangeOrderAction"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            visible: page.currentList !== "Order history"
                            text: page.currentList === "Orders"
                                  ? (rowItem.row.side !== "Buy" ? qsTr("Buy ") : qsTr("Sell ")) + dexModule.token1
                                  : qsTr("Cancel")
                            palette.button: page.currentList === "Orders" ? (rowItem.row.side !== "Buy" ? "#2f9c4f" : "#b84040") : "#353a50"
                            onClicked: page.currentList === "Orders" ? page.openBuySell(rowItem.row) : page.cancelOrder(rowItem.row)
                        }
                    }
                }
            }
        }
    }

    // --- the right column ---
    Rectangle {
        id: rightFrame
        objectName: "exchangeOrdersRight"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 330 * pt
        radius: 8 * pt
        color: currTheme.panel

        // Filter panel.
        ColumnLayout {
            objectName: "exchangeOrdersFilter"
            visible: page.rightPage === "filter"
            anchors.fill: parent
            anchors.margins: 12 * pt
            spacing: 8 * pt
            RowLayout {
                Text { text: qsTr("Orders"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
                Text {
                    id: refreshIcon
                    objectName: "exchangeOrdersRefresh"
                    text: "⟳"
                    color: currTheme.highlight
                    font.pixelSize: 16 * pt
                    RotationAnimation on rotation { id: turn; running: false; from: 0; to: 360; duration: 500 }
                    MouseArea { anchors.fill: parent; onClicked: { turn.restart(); dexModule.manualRefreshOrders() } }
                }
                Text {
                    visible: dexModule.ordersLastUpdateTime !== ""
                    text: dexModule.ordersLastUpdateTime
                    color: currTheme.textSecondary
                    font.pixelSize: 11 * pt
                }
            }
            RowLayout {
                spacing: 2 * pt
                Repeater {
                    model: page.tabsList
                    Button {
                        objectName: "exchangeOrdersTab_" + modelData[0]
                        text: modelData[1]
                        checkable: true
                        checked: page.currentList === modelData[0]
                        onClicked: page.chooseTab(modelData[0])
                    }
                }
            }
            Text { visible: page.sideChoice !== ""; text: qsTr("Side"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
            RowLayout {
                visible: page.sideChoice !== ""
                spacing: 2 * pt
                Repeater {
                    model: page.currentList === "Orders" ? [["Buy", qsTr("Buy"), "#84BE00"], ["Sell", qsTr("Sell"), "#FF5F5F"]]
                                                         : [["Buy", qsTr("Buy"), "#84BE00"], ["Sell", qsTr("Sell"), "#FF5F5F"],
                                                            ["Both", qsTr("Both"), "#A361FF"]]
                    Button {
                        objectName: "exchangeOrdersSide_" + modelData[0]
                        text: modelData[1]
                        checkable: true
                        checked: page.sideChoice === modelData[0]
                        palette.button: checked ? modelData[2] : "#353a50"
                        onClicked: page.chooseSide(modelData[0])
                    }
                }
            }
            Text { visible: page.currentList === "Order history"; text: qsTr("Period"); color: currTheme.textSecondary; font.pixelSize: 12 * pt }
            GridLayout {
                visible: page.currentList === "Order history"
                columns: 3
                Repeater {
                    model: [["Day", qsTr("1 Day")], ["Week", qsTr("1 Week")], ["Month", qsTr("1 Month")],
                            ["3 Month", qsTr("3 Month")], ["6 Month", qsTr("6 Month")], ["All", qsTr("All time")]]
                    Button {
                        objectName: "exchangeOrdersPeriod_" + modelData[0]
                        text: modelData[1]
                        checkable: true
                        checked: page.periodChoice === modelData[0]
                        onClicked: page.choosePeriod(modelData[0])
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }

        // Details of a row.
        ColumnLayout {
            objectName: "exchangeOrderDetails"
            visible: page.rightPage === "details" && page.selectedRow !== null
            anchors.fill: parent
            anchors.margins: 12 * pt
            RowLayout {
                Text { text: qsTr("Order details"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
                Item { Layout.fillWidth: true }
                Button { objectName: "exchangeDetailsClose"; text: "✕"; flat: true; onClicked: page.closeRight() }
            }
            Repeater {
                model: {
                    var r = page.selectedRow || {}
                    var rows = [[qsTr("Date"), r.date], [qsTr("Pair"), r.pair], [qsTr("Type"), r.type], [qsTr("Side"), r.side],
                                [qsTr("Price"), r.price], [qsTr("Filled"), r.filled], [qsTr("Amount"), r.amount]]
                    if (page.currentList === "Order history")
                        rows = rows.concat([[qsTr("Network"), r.network], [qsTr("Order Hash"), r.hash],
                                            [qsTr("Sell Token"), r.tokenSell], [qsTr("Buy Token"), r.tokenBuy],
                                            [qsTr("Created Unix Time"), r.unixDate]])
                    return rows
                }
                RowLayout {
                    Layout.fillWidth: true
                    Text { text: modelData[0]; color: currTheme.textSecondary; font.pixelSize: 12 * pt; Layout.preferredWidth: 120 * pt }
                    TextEdit { text: String(modelData[1] === undefined ? "" : modelData[1]); textFormat: TextEdit.PlainText; readOnly: true; selectByMouse: true
                               color: currTheme.text; font.pixelSize: 12 * pt; Layout.fillWidth: true; wrapMode: TextEdit.WrapAnywhere }
                }
            }
            Item { Layout.fillHeight: true }
        }

        // Buy from or sell to an order of another user.
        Loader {
            anchors.fill: parent
            anchors.margins: 12 * pt
            active: page.rightPage === "buysell" && page.selectedRow !== null
            sourceComponent: ExchangeBuySellPanel {
                row: page.selectedRow
                onClosed: page.closeRight()
            }
        }

        Loader {
            anchors.fill: parent
            anchors.margins: 12 * pt
            active: page.rightPage === "done"
            sourceComponent: ExchangeOrderResult {
                result: page.screenState ? page.screenState.resultCreate : null
                onClosed: page.closeRight()
            }
        }
    }

    Rectangle {
        objectName: "exchangeOrdersNotice"
        visible: page.noticeText !== ""
        anchors.horizontalCenter: listFrame.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 * pt
        width: noticeRow.implicitWidth + 32 * pt
        height: 40 * pt
        radius: 8 * pt
        color: currTheme.menu
        Row {
            id: noticeRow
            anchors.centerIn: parent
            spacing: 8 * pt
            Text { text: page.noticeOk ? "✓" : "✕"; color: page.noticeOk ? currTheme.highlight : currTheme.red; font.pixelSize: 16 * pt }
            Text { objectName: "exchangeOrdersNoticeText"; text: page.noticeText; color: currTheme.text; font.pixelSize: 14 * pt }
        }
    }
}
