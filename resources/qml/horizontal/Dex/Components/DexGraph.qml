// The price-chart panel: the ten timeframes, the candle/line switch, a screenshot and a
// full-screen button, the open/high/low/close of the hovered candle, and the chart host. Here
// the chart asks the module for a timeframe's history and for older history.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"

Rectangle {
    id: graph
    objectName: "dexGraph"
    property var module: typeof srvDexModule !== "undefined" ? srvDexModule : null
    property var engine: typeof srvDexCandleEngine !== "undefined" ? srvDexCandleEngine : null
    property string selectedTimeframe: "1H"
    readonly property var timeframes: ["1m", "5m", "15m", "30m", "1H", "4H", "1D", "1W", "1M", "1Y"]
    property bool showCandles: true
    property var candlesModel: typeof srvDexCandlesModel !== "undefined" ? srvDexCandlesModel : null
    property var pricesModel: typeof srvDexPricesModel !== "undefined" ? srvDexPricesModel : null
    property bool isLoadingMore: false
    readonly property real u: typeof pt !== "undefined" ? pt : 1
    signal timeframeChanged(string timeframe)
    color: "#2a2e3f"
    radius: 12 * u

    function applyTimeframe(tf) {
        selectedTimeframe = tf
        if (module)
            module.requestChartHistory(tf)
        timeframeChanged(tf)
    }

    function tryLoadMore() {
        if (isLoadingMore || !module || !engine)
            return
        if (!engine.hasOlderHistory || engine.loadMoreInFlight)
            return
        if (!(chart.width > 0) || !candlesModel || candlesModel.count === 0)
            return
        isLoadingMore = true
        module.requestMoreChartHistory(0)
    }

    Connections {
        target: graph.engine
        ignoreUnknownSignals: true
        function onCandlesUpdated() { graph.isLoadingMore = false; graph.tryLoadMore() }
    }

    // The chart's buttons; they wrap onto more lines when the panel is narrow, and the
    // buttons an instance declares follow the chart's own.
    component ToolBar: Flow {
        spacing: 4 * graph.u
        Repeater {
            model: graph.timeframes
            delegate: Button {
                objectName: "dexTimeframe_" + modelData
                text: modelData
                flat: true
                highlighted: graph.selectedTimeframe === modelData
                font.pixelSize: 12 * graph.u
                // At least 36 units, wider where the program's font needs it ("30m").
                implicitWidth: Math.max(36 * graph.u, implicitContentWidth + leftPadding + rightPadding)
                onClicked: graph.applyTimeframe(modelData)
            }
        }
        Button {
            objectName: "dexChartCandles"
            text: qsTr("Candles")
            checkable: true
            checked: graph.showCandles
            onClicked: graph.showCandles = true
        }
        Button {
            objectName: "dexChartLine"
            text: qsTr("Line")
            checkable: true
            checked: !graph.showCandles
            onClicked: graph.showCandles = false
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12 * graph.u
        spacing: 8 * graph.u

        ToolBar {
            objectName: "dexChartToolBar"
            width: parent.width
            Button {
                objectName: "dexChartScreenshot"
                text: qsTr("Screenshot")
                onClicked: saveDialog.open()
            }
            Button {
                objectName: "dexChartFullScreen"
                text: qsTr("Full screen")
                onClicked: fullScreen.open()
            }
        }

        Row {
            objectName: "dexOhlcRow"
            spacing: 12 * graph.u
            Repeater {
                model: [[qsTr("Open"), "hoveredOpen"], [qsTr("High"), "hoveredHigh"], [qsTr("Low"), "hoveredLow"],
                        [qsTr("Close"), "hoveredClose"]]
                delegate: Row {
                    spacing: 4 * graph.u
                    Text { text: modelData[0]; color: "#9aa3c0"; font.pixelSize: 12 * graph.u }
                    Text {
                        text: chart.hasHoveredData ? chart.formatPrice(chart[modelData[1]]) : "---"
                        color: !chart.hasHoveredData ? "#C4C4C4" : (chart.hoveredIsGreen ? "#0f9960" : "#ff5f5f")
                        font.pixelSize: 12 * graph.u
                    }
                }
            }
        }

        DexLightweightChart {
            id: chart
            width: parent.width
            height: parent.height - y
            showCandles: graph.showCandles
            selectedTimeframe: graph.selectedTimeframe
            candlesModel: graph.candlesModel
            chartWorker: graph.module ? graph.module.chartWorker : null
            chartBridge: typeof dexChartBridge !== "undefined" ? dexChartBridge : null
            onRequestMoreHistory: graph.tryLoadMore()
            onWidthChanged: graph.tryLoadMore()
        }
    }

    // The wallet's own save dialog: a file in the folder it shows, asked before it replaces one.
    ZyrSaveFileDialog {
        id: saveDialog
        objectName: "dexChartSaveDialog"
        title: qsTr("Save Chart Screenshot")
        nameFilters: [qsTr("PNG Images (*.png)")]
        defaultSuffix: "png"
        onPathChosen: function (path) {
            chart.grabToImage(function (result) {
                // Written whole by the checked write: a full disk keeps a file already there.
                var ok = typeof dexChartBridge !== "undefined" && dexChartBridge
                         ? dexChartBridge.saveImage(result.image, path) : false
                notice.text = ok ? qsTr("Screenshot saved") : qsTr("Failed to save screenshot")
                notice.visible = true
                noticeTimer.restart()
            })
        }
    }
    Text {
        id: notice
        objectName: "dexChartNotice"
        visible: false
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12 * graph.u
        color: "#79ffda"
        Timer { id: noticeTimer; interval: 3000; onTriggered: notice.visible = false }
    }

    Popup {
        id: fullScreen
        objectName: "dexChartFullScreenPopup"
        parent: Overlay.overlay
        modal: true
        focus: true
        x: 0
        y: 0
        width: parent ? parent.width : 800
        height: parent ? parent.height : 600
        closePolicy: Popup.CloseOnEscape
        background: Rectangle { color: "#1f2230" }
        Column {
            anchors.fill: parent
            spacing: 8 * graph.u
            ToolBar {
                width: parent.width
                Button { text: "\u00d7"; onClicked: fullScreen.close() }
            }
            Loader {
                id: fullHost
                width: parent.width
                height: parent.height - y
                active: fullScreen.visible
                sourceComponent: DexLightweightChart {
                    showCandles: graph.showCandles
                    selectedTimeframe: graph.selectedTimeframe
                    candlesModel: graph.candlesModel
                    chartWorker: graph.module ? graph.module.chartWorker : null
                    chartBridge: typeof dexChartBridge !== "undefined" ? dexChartBridge : null
                    onRequestMoreHistory: graph.tryLoadMore()
                }
                onLoaded: item.refreshFromData()
            }
        }
    }
}
