// The chart panel of the exchange home: network, pair and mode selectors with the refresh
// button, the current rate with the 24-hour high and low, the candle widths, and the canvas
// chart with the selected candle's read-out over its corner.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "ExchangeLogic.js" as Logic

Item {
    id: panel
    objectName: "exchangeChartPanel"

    readonly property bool simulation: typeof app !== "undefined" && app && app.simulationMode === true
    readonly property var candleWidths: [simulation ? 15000 : 60000, 120000, 300000, 900000, 1800000, 3600000,
                                         14400000, 43200000, 86400000, 7 * 86400000, 14 * 86400000, 30 * 86400000]
    readonly property var candleNames: ["1m", "2m", "5m", "15m", "30m", "1h", "4h", "12h", "24h", "7D", "14D", "1M"]
    property color rateColor: currTheme.text

    function setRateColor() {
        rateColor = candleChartWorker.currentTokenPrice < candleChartWorker.previousTokenPrice ? currTheme.red : "#84BE00"
    }
    function chooseWidth(index) {
        candleChartWorker.setNewCandleWidth(candleWidths[index])
        dexModule.stepChart = index
        chart.updateChart()
    }
    function showCandle(k) {
        var has = function (v) { return v !== undefined && v !== null }
        info.date = Qt.formatDateTime(new Date(k.time), "yyyy/MM/dd hh:mm")
        info.open = has(k.open) ? String(k.open) : "0.0"
        info.high = has(k.maximum) ? String(k.maximum) : "0.0"
        info.low = has(k.minimum) ? String(k.minimum) : "0.0"
        info.close = has(k.close) ? String(k.close) : "0.0"
        info.change = Logic.changeText(Number(k.open), Number(k.close))
        info.falling = Number(k.open) > Number(k.close)
    }

    Component.onCompleted: {
        candleChartWorker.setNewCandleWidth(candleWidths[Math.max(0, Math.min(11, dexModule.stepChart))])
        setRateColor()
        candleChartWorker.dataAnalysis()
        chart.analyse()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6 * pt

        RowLayout {
            Layout.fillWidth: true
            spacing: 8 * pt
            ComboBox {
                id: networkCombo
                objectName: "exchangeNetworkCombo"
                Layout.preferredWidth: 140 * pt
                model: dexNetModel
                textRole: "name"
                displayText: dexModule.networkPair !== "" ? dexModule.networkPair : dexModule.networkFilter
                onActivated: function (index) { dexModule.setNetworkFilterText(textAt(index)) }
            }
            ExchangePairSelector {
                id: pairSelector
                onPairClicked: function (displayText, token1, token2, network) {
                    if (dexModule.isRegularTypePanel) {
                        if (displayText !== dexModule.displayText)
                            dexModule.swapTokens()
                    } else {
                        dexModule.setCurrentTokenPair(displayText, network)
                    }
                }
            }
            ComboBox {
                objectName: "exchangeModeCombo"
                Layout.preferredWidth: 200 * pt  // room for the longer names of other languages
                model: [qsTr("Regular mode"), qsTr("Advanced mode")]
                currentIndex: dexModule.isRegularTypePanel ? 0 : 1
                onActivated: function (index) { dexModule.typePanel = index === 0 ? "regular" : "advanced" }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "exchangeRefreshButton"
                text: "⟳"
                flat: true
                // A sign: not the style's 80 px button, but its room around the label.
                implicitWidth: Math.max(32 * pt, implicitContentWidth + leftPadding + rightPadding)
                onClicked: dexModule.manualRefreshMain()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 28 * pt
            RowLayout {
                anchors.fill: parent
                spacing: 16 * pt
                Text {
                    objectName: "exchangeRateText"
                    text: dexModule.displayText + ": " + (dexModule.isReadyDataPair ? dexModule.currentRate : qsTr("Preparing data..."))
                    color: panel.rateColor
                    font.pixelSize: 16 * pt
                    font.bold: true
                }
                Text {
                    objectName: "exchangeHigh24"
                    visible: dexModule.isReadyDataPair
                    text: qsTr("24h High") + " " + candleChartWorker.maximum24h
                    color: currTheme.textSecondary
                    font.pixelSize: 12 * pt
                }
                Text {
                    objectName: "exchangeLow24"
                    visible: dexModule.isReadyDataPair
                    text: qsTr("24h Low") + " " + candleChartWorker.minimum24h
                    color: currTheme.textSecondary
                    font.pixelSize: 12 * pt
                }
                Item { Layout.fillWidth: true }
            }
            Rectangle { anchors.fill: parent; visible: !dexModule.dataIsLoad; color: currTheme.panel; opacity: 0.8 }
        }

        RowLayout {
            spacing: 2 * pt
            Repeater {
                model: panel.candleNames
                Button {
                    objectName: "exchangeCandleWidth_" + modelData
                    text: modelData
                    flat: true
                    checkable: true
                    checked: dexModule.stepChart === index
                    implicitWidth: Math.max(40 * pt, implicitContentWidth + leftPadding + rightPadding)
                    onClicked: panel.chooseWidth(index)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ExchangeCandleChart {
                id: chart
                anchors.fill: parent
                onCandleReported: function (candle) { panel.showCandle(candle) }
            }
            Row {
                id: info
                objectName: "exchangeCandleInfo"
                x: 8 * pt
                y: 16 * pt
                spacing: 10 * pt
                property string date: "-"
                property string open: "-"
                property string high: "-"
                property string low: "-"
                property string close: "-"
                property string change: "-"
                property bool falling: false
                readonly property color valueColor: falling ? currTheme.red : "#84BE00"
                Text { text: info.date; color: currTheme.textSecondary; font.pixelSize: 11 * pt }
                Text { text: qsTr("Open: ") + info.open; color: info.valueColor; font.pixelSize: 11 * pt }
                Text { text: qsTr("High: ") + info.high; color: info.valueColor; font.pixelSize: 11 * pt }
                Text { text: qsTr("Low: ") + info.low; color: info.valueColor; font.pixelSize: 11 * pt }
                Text { text: qsTr("Close: ") + info.close; color: info.valueColor; font.pixelSize: 11 * pt }
                Text { objectName: "exchangeCandleChange"; text: qsTr("Change: ") + info.change; color: info.valueColor; font.pixelSize: 11 * pt }
            }
            Rectangle {
                objectName: "exchangeChartLoading"
                anchors.fill: parent
                visible: !dexModule.dataIsLoad
                color: currTheme.panel
                opacity: 0.85
                BusyIndicator { anchors.centerIn: parent; running: parent.visible }
            }
        }
    }
}
