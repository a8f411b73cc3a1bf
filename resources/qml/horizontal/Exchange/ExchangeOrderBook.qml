// The advanced panel's order book: sells above and buys below the current rate, a depth bar
// behind every level, both sides or one, and the price rounding chosen from six choices
// that follow the order book worker's finest rounding. The chosen index survives the page.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "ExchangeLogic.js" as Logic

Item {
    id: book
    objectName: "exchangeOrderBook"

    readonly property color sellBarColor: "#1aff6060"
    readonly property color buyBarColor: "#1300ff00"
    readonly property int headerHeight: 42 * pt
    property int rowsPerSide: Logic.bookRowCount(height, headerHeight)
    property bool showSell: true
    property bool showBuy: true
    property string activeToggle: "both"
    property var roundingList: ["0.00001", "0.0001", "0.001", "0.01", "0.1", "1.0"]

    // The remembered rounding index lives in the shared script, so it survives this page.
    function rememberedIndex() { return Logic.bookRoundIndex() }
    function remember(i) { Logic.setBookRoundIndex(i) }
    function rebuildRounding(power) {
        roundingList = Logic.roundingChoices(power)
        roundCombo.currentIndex = Math.min(rememberedIndex(), roundingList.length - 1)
        orderBookWorker.setBookRoundPower(roundCombo.currentText)
    }
    function choose(toggle) {
        activeToggle = toggle
        showSell = toggle !== "buy"
        showBuy = toggle !== "sell"
    }

    Component.onCompleted: rebuildRounding(orderBookWorker.bookRoundPowerMinimum)
    Connections {
        target: orderBookWorker
        function onSetNewBookRoundPowerMinimum(power) { book.rebuildRounding(power) }
    }
    // The old pair's levels go until the next order list is built.
    Connections {
        target: dexModule
        function onCurrentTokenPairChanged() { orderBookWorker.resetBookModel() }
    }

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: book.headerHeight
        Text { text: qsTr("Orders"); color: currTheme.text; font.pixelSize: 16 * pt; font.bold: true }
        Repeater {
            model: [["both", "⇵"], ["buy", "▼"], ["sell", "▲"]]
            Button {
                objectName: "exchangeBookToggle_" + modelData[0]
                text: modelData[1]
                flat: true
                // A sign: not the style's 80 px button, but its room around the label.
                implicitWidth: Math.max(32 * pt, implicitContentWidth + leftPadding + rightPadding)
                opacity: book.activeToggle === modelData[0] || hovered ? 1.0 : 0.6
                onClicked: book.choose(modelData[0])
            }
        }
        Item { Layout.fillWidth: true }
        ComboBox {
            id: roundCombo
            objectName: "exchangeBookRounding"
            Layout.preferredWidth: 150 * pt
            Layout.minimumWidth: 90 * pt
            Layout.fillWidth: true
            Layout.maximumWidth: 150 * pt
            model: book.roundingList
            onCurrentIndexChanged: if (currentIndex >= 0) orderBookWorker.setBookRoundPower(book.roundingList[currentIndex])
            onActivated: function (index) { book.remember(index) }
        }
    }

    RowLayout {
        id: columns
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 30 * pt
        Text { Layout.fillWidth: true; text: qsTr("Price") + " (" + dexModule.token2 + ")"; color: currTheme.textSecondary; font.pixelSize: 11 * pt }
        Text { Layout.fillWidth: true; text: qsTr("Amount") + " (" + dexModule.token1 + ")"; color: currTheme.textSecondary; font.pixelSize: 11 * pt }
        Text { Layout.fillWidth: true; text: qsTr("Total"); color: currTheme.textSecondary; font.pixelSize: 11 * pt; horizontalAlignment: Text.AlignRight }
    }

    component BookRow: Item {
            id: row
            property bool isSell: false
            property var level: ({})
            property bool last: false
            property int rowIndex: 0
            property bool shown: true
            property color barColor: "transparent"
            height: visible ? 32 * pt : 0
            visible: shown
            Rectangle {
                anchors.right: parent.right
                height: parent.height
                width: parent.width * orderBookWorker.getfilledForPrice(row.isSell, String(row.level.price))
                color: row.barColor
            }
            RowLayout {
                anchors.fill: parent
                Text { Layout.fillWidth: true; text: String(row.level.price); color: row.isSell ? currTheme.red : "#84BE00"; font.pixelSize: 12 * pt }
                Text { Layout.fillWidth: true; text: String(row.level.amount); color: currTheme.text; font.pixelSize: 12 * pt }
                Text { Layout.fillWidth: true; text: String(row.level.total); color: currTheme.text; font.pixelSize: 12 * pt; horizontalAlignment: Text.AlignRight }
            }
            Rectangle { visible: !row.last; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: currTheme.border }
    }

    Item {
        id: body
        anchors.top: columns.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ListView {
            id: sellList
            objectName: "exchangeBookSellList"
            visible: book.showSell
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: book.showBuy ? (parent.height - middle.height) / 2 : parent.height - middle.height
            verticalLayoutDirection: ListView.BottomToTop
            interactive: !book.showBuy
            clip: true
            model: typeof sellModel !== "undefined" ? sellModel : []
            delegate: BookRow {
                width: ListView.view.width
                isSell: true
                barColor: book.sellBarColor
                shown: !(book.showSell && book.showBuy) || index <= book.rowsPerSide
                level: modelData
                rowIndex: index
                last: index === 0
            }
        }
        Rectangle {
            id: middle
            anchors.top: book.showSell ? sellList.bottom : parent.top
            width: parent.width
            height: 32 * pt
            color: "transparent"
            Text {
                objectName: "exchangeBookRate"
                anchors.centerIn: parent
                text: dexModule.currentRate
                color: candleChartWorker.currentTokenPrice < candleChartWorker.previousTokenPrice ? currTheme.red : "#84BE00"
                font.pixelSize: 15 * pt
                font.bold: true
            }
        }
        ListView {
            id: buyList
            objectName: "exchangeBookBuyList"
            visible: book.showBuy
            anchors.top: middle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            interactive: !book.showSell
            clip: true
            model: typeof buyModel !== "undefined" ? buyModel : []
            delegate: BookRow {
                width: ListView.view.width
                isSell: false
                barColor: book.buyBarColor
                shown: !(book.showSell && book.showBuy) || index <= book.rowsPerSide
                level: modelData
                rowIndex: index
                last: index === ListView.view.count - 1
            }
        }
        Rectangle {
            objectName: "exchangeBookLoading"
            anchors.fill: parent
            visible: !dexModule.orderBookIsLoad
            color: currTheme.panel
            opacity: 0.85
            BusyIndicator { anchors.centerIn: parent; running: parent.visible }
        }
    }
}
