// The order book of the pair: the side filter and the grouping precision, the buy/sell bar,
// asks above and bids below with the current price between them.
//
// The asks model runs from the highest ask down to the lowest, the bids model from the highest
// bid down: the asks show the last rows of their model and the bids the first, so the rows
// beside the price are the best of each side however deep the book is. Rows are read from the
// worker by index and read again on every orderBookUpdated.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: book
    objectName: "dexOrderBook"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    readonly property var worker: module ? module.orderBookWorker : null
    readonly property var chart: module ? module.chartWorker : null
    readonly property var asks: typeof srvDexAsksModel !== "undefined" ? srvDexAsksModel : null
    readonly property var bids: typeof srvDexBidsModel !== "undefined" ? srvDexBidsModel : null
    readonly property real u: typeof pt !== "undefined" ? pt : 1

    // 0 both sides, 1 bids only, 2 asks only.
    property int sideFilter: 0
    readonly property int rowsPerSide: sideFilter === 0 ? 9 : 18
    readonly property int rowHeight: 24 * u
    readonly property int asksCount: asks ? asks.count : 0
    readonly property int bidsCount: bids ? bids.count : 0
    readonly property int asksShown: sideFilter === 1 ? 0 : Math.min(asksCount, rowsPerSide)
    readonly property int bidsShown: sideFilter === 2 ? 0 : Math.min(bidsCount, rowsPerSide)
    // Bumped whenever the worker regrouped, so that rows read their level again.
    property int revision: 0

    readonly property string baseToken: module && module.baseToken ? module.baseToken : "ZORB"
    readonly property string quoteToken: module && module.quoteToken ? module.quoteToken : "USDT"
    readonly property string priceText: {
        const current = chart ? Number(chart.currentPrice) : 0
        if (current > 0)
            return current.toFixed(4)
        if (worker && worker.midPrice !== "")
            return worker.midPrice
        return "\u2014"
    }
    readonly property bool priceUp: chart ? chart.isPriceUp : true

    color: "#2a2e3f"
    radius: 12 * u

    Connections {
        target: book.worker
        function onOrderBookUpdated() { book.revision++ }
        function onCurrentPrecisionChanged() { precision.currentIndex = book.worker.currentPrecisionIndex }
        function onPrecisionStepsChanged() { Qt.callLater(book.followPrecision) }
    }
    Connections {
        target: book.module
        function onCurrentPairChanged() { book.module.requestOrderBook() }
    }
    function followPrecision() {
        if (worker)
            precision.currentIndex = worker.currentPrecisionIndex
    }

    component Level: Item {
        id: row
        property var level: ({})
        property color barColour
        property color priceColour
        property real barOpacity
        width: parent ? parent.width : 0
        height: book.rowHeight
        Rectangle {
            anchors.right: parent.right
            height: parent.height - 2
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * Math.max(0, Math.min(1, Number(row.level.depth) || 0))
            color: row.barColour
            opacity: row.barOpacity
        }
        Text {
            objectName: "dexLevelPrice"
            x: 8 * book.u; width: parent.width / 3 - 8 * book.u
            anchors.verticalCenter: parent.verticalCenter
            text: row.level.price || ""; textFormat: Text.PlainText; elide: Text.ElideRight
            color: row.priceColour; font.pixelSize: 12 * book.u
        }
        Text {
            objectName: "dexLevelAmount"
            x: parent.width / 3; width: parent.width / 3
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.level.amount || ""; textFormat: Text.PlainText; elide: Text.ElideRight
            color: "#ffffff"; font.pixelSize: 12 * book.u
        }
        Text {
            objectName: "dexLevelTotal"
            anchors.right: parent.right; anchors.rightMargin: 8 * book.u; width: parent.width / 3 - 8 * book.u
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.level.total || ""; textFormat: Text.PlainText; elide: Text.ElideRight
            color: "#ffffff"; font.pixelSize: 12 * book.u
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12 * book.u
        spacing: 4 * book.u

        Text {
            text: qsTr("Order book"); color: "#ffffff"; font.pixelSize: 16 * book.u; font.bold: true
        }
        Item {
            width: parent.width
            height: 26 * book.u
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4 * book.u
                Repeater {
                    model: [
                        { name: "dexBookShowBoth", label: qsTr("All") },
                        { name: "dexBookShowBids", label: qsTr("Bids") },
                        { name: "dexBookShowAsks", label: qsTr("Asks") }
                    ]
                    delegate: Button {
                        required property var modelData
                        required property int index
                        objectName: modelData.name
                        text: modelData.label
                        checkable: true
                        checked: book.sideFilter === index
                        height: 26 * book.u
                        width: 56 * book.u
                        font.pixelSize: 11 * book.u
                        onClicked: book.sideFilter = index
                    }
                }
            }
            ComboBox {
                id: precision
                anchors.right: parent.right
                objectName: "dexBookPrecision"
                width: 110 * book.u
                height: 26 * book.u
                font.pixelSize: 11 * book.u
                model: book.worker ? book.worker.precisionSteps : []
                Component.onCompleted: book.followPrecision()
                onActivated: if (book.worker) book.worker.setCurrentPrecision(currentText)
            }
        }

        Item {
            objectName: "dexBookRatioBar"
            width: parent.width
            height: 18 * book.u
            readonly property real buy: book.worker ? book.worker.buyRatio : 0.5
            readonly property real sell: book.worker ? book.worker.sellRatio : 0.5
            Rectangle {
                objectName: "dexBookBuyBar"
                anchors.left: parent.left
                width: parent.width * parent.buy; height: parent.height
                color: "#0f9960"; radius: 3 * book.u
            }
            Rectangle {
                objectName: "dexBookSellBar"
                anchors.right: parent.right
                width: parent.width * parent.sell; height: parent.height
                color: "#d94848"; radius: 3 * book.u
            }
            Text {
                objectName: "dexBookBuyText"
                x: 6 * book.u; anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Buy %1%").arg((parent.buy * 100).toFixed(2))
                color: "#ffffff"; font.pixelSize: 11 * book.u
            }
            Text {
                objectName: "dexBookSellText"
                anchors.right: parent.right; anchors.rightMargin: 6 * book.u; anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Sell %1%").arg((parent.sell * 100).toFixed(2))
                color: "#ffffff"; font.pixelSize: 11 * book.u
            }
        }

        Row {
            width: parent.width
            Text { objectName: "dexBookPriceHeader"; width: parent.width / 3; leftPadding: 8 * book.u
                   text: qsTr("Price(%1)").arg(book.quoteToken); textFormat: Text.PlainText
                   color: "#9aa3c0"; font.pixelSize: 11 * book.u }
            Text { objectName: "dexBookAmountHeader"; width: parent.width / 3; horizontalAlignment: Text.AlignRight
                   text: qsTr("Amount(%1)").arg(book.baseToken); textFormat: Text.PlainText
                   color: "#9aa3c0"; font.pixelSize: 11 * book.u }
            Text { objectName: "dexBookTotalHeader"; width: parent.width / 3; horizontalAlignment: Text.AlignRight
                   rightPadding: 8 * book.u; text: qsTr("Total(%1)").arg(book.quoteToken); textFormat: Text.PlainText
                   color: "#9aa3c0"; font.pixelSize: 11 * book.u }
        }

        Column {
            objectName: "dexAsksList"
            width: parent.width
            visible: book.sideFilter !== 1
            // The rows sit against the price below them.
            height: book.rowsPerSide * book.rowHeight
            Item { width: 1; height: (book.rowsPerSide - book.asksShown) * book.rowHeight }
            Repeater {
                objectName: "dexAsksRows"
                model: book.asksShown
                delegate: Level {
                    required property int index
                    objectName: "dexAskRow"
                    barColour: "#ff5f5f"; barOpacity: 0.24; priceColour: "#ff5f5f"
                    level: (book.revision, book.worker ? book.worker.getAsk(book.asksCount - book.asksShown + index) : ({}))
                }
            }
        }

        Item {
            objectName: "dexBookCurrentPrice"
            width: parent.width
            height: 26 * book.u
            Row {
                anchors.left: parent.left; anchors.leftMargin: 8 * book.u
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6 * book.u
                Text {
                    objectName: "dexBookPriceText"
                    text: book.priceText; textFormat: Text.PlainText
                    color: book.priceUp ? "#0f9960" : "#ff5f5f"
                    font.pixelSize: 16 * book.u; font.bold: true
                }
                Canvas {
                    objectName: "dexBookPriceArrow"
                    width: 10 * book.u; height: 10 * book.u
                    anchors.verticalCenter: parent.verticalCenter
                    rotation: book.priceUp ? 0 : 180
                    property color fill: book.priceUp ? "#0f9960" : "#ff5f5f"
                    onFillChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.fillStyle = fill
                        ctx.beginPath()
                        ctx.moveTo(width / 2, 0)
                        ctx.lineTo(width, height)
                        ctx.lineTo(0, height)
                        ctx.closePath()
                        ctx.fill()
                    }
                }
            }
        }

        Column {
            objectName: "dexBidsList"
            width: parent.width
            visible: book.sideFilter !== 2
            height: book.rowsPerSide * book.rowHeight
            Repeater {
                objectName: "dexBidsRows"
                model: book.bidsShown
                delegate: Level {
                    required property int index
                    objectName: "dexBidRow"
                    barColour: "#0f9960"; barOpacity: 0.12; priceColour: "#0f9960"
                    level: (book.revision, book.worker ? book.worker.getBid(index) : ({}))
                }
            }
        }
    }

    Text {
        objectName: "dexBookEmpty"
        anchors.centerIn: parent
        visible: book.asksCount === 0 && book.bidsCount === 0
        text: qsTr("No orders available")
        color: "#9aa3c0"
        font.pixelSize: 13 * book.u
    }
}
