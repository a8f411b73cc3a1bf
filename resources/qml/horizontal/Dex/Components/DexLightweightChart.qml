// The chart host: shows the chart page in a web view, pushes the theme and the two series into
// it (80 ms after the last data change), polls the page's event queue every 300 ms and hands
// each batch to the bridge. The series travel as JSON string literals that the page parses,
// never as script text. Without a web engine (webEnabled false) only the cover shows.
import QtQuick

Item {
    id: host
    objectName: "dexLightweightChart"
    property bool showCandles: true
    property string selectedTimeframe: "1D"
    property var candlesModel: null
    property var chartWorker: null
    property var chartBridge: null
    property bool webEnabled: typeof dexChartWebEnabled !== "undefined" ? dexChartWebEnabled : true
    property bool chartPageReady: false
    property bool forceNextFit: true
    property bool themeApplied: false
    property bool webLoadFailed: false
    property string webErrorText: ""
    property real hoveredOpen: 0
    property real hoveredHigh: 0
    property real hoveredLow: 0
    property real hoveredClose: 0
    property real hoveredVolume: 0
    property bool hoveredIsGreen: true
    property bool hasHoveredData: false
    property bool isHoveringCandle: false
    property var theme: ({ bg: "#1f2230", text: "#EFEFEF", grid: "#2a2e3f", up: "#0f9960", down: "#c75450",
                           volUp: "#0f9960", volDown: "#c75450", line: "#0f9960" })
    readonly property var webView: webLoader.item
    signal requestMoreHistory()

    function formatPrice(price, maxLen) {
        var text = String(price)
        if (chartWorker && chartWorker.smartElide)
            return chartWorker.smartElide(text, maxLen === undefined ? 30 : maxLen)
        return text
    }

    function showLastCandle() {
        isHoveringCandle = false
        if (!chartWorker || !candlesModel || candlesModel.count === 0) {
            hasHoveredData = false
            return
        }
        var c = chartWorker.getCandleAt(candlesModel.count - 1)
        if (!c || c.open === undefined) {
            hasHoveredData = false
            return
        }
        hoveredOpen = c.open; hoveredHigh = c.high; hoveredLow = c.low; hoveredClose = c.close
        hoveredVolume = c.volume || 0
        hoveredIsGreen = c.isGreen !== undefined ? c.isGreen : c.close >= c.open
        hasHoveredData = true
    }

    function pushThemeAndSeries() {
        if (!webView || !chartPageReady || !chartBridge)
            return
        var ohlc = chartBridge.ohlcSeriesJson()
        var line = chartBridge.lineSeriesJson()
        var script = "(function(){var D=window.DexChart;if(!D)return;"
        if (!themeApplied)
            script += "try{D.ensureTheme(" + JSON.stringify(theme) + ");}catch(e){console.log('theme',e);}"
        script += "try{D.resize(" + Math.floor(webView.width) + "," + Math.floor(webView.height) + ");}catch(e){console.log('resize',e);}"
        script += "try{D.replaceSeries(" + JSON.stringify(ohlc) + "," + JSON.stringify(line) + "," + (showCandles ? "true" : "false")
                + "," + (forceNextFit ? "true" : "false") + ");}catch(e){console.log('series',e);}})();"
        webView.run(script)
        themeApplied = true
        forceNextFit = false
    }

    function schedulePushSeries() {
        if (!chartPageReady)
            return
        pushTimer.restart()
    }
    function refreshFromData() { schedulePushSeries() }

    onShowCandlesChanged: schedulePushSeries()
    onSelectedTimeframeChanged: { forceNextFit = true; themeApplied = false }
    onWidthChanged: if (webView && chartPageReady) webView.run("window.DexChart && window.DexChart.resize(" + Math.floor(width) + "," + Math.floor(height) + ");")
    onHeightChanged: if (webView && chartPageReady) webView.run("window.DexChart && window.DexChart.resize(" + Math.floor(width) + "," + Math.floor(height) + ");")

    Timer { id: pushTimer; interval: 80; repeat: false; onTriggered: host.pushThemeAndSeries() }
    Timer {
        id: pollTimer
        objectName: "dexChartPollTimer"
        interval: 300
        repeat: true
        running: host.chartPageReady && host.webView !== null && host.visible && host.chartBridge !== null
        onTriggered: host.webView.run("__dexNativePoll()", function (result) {
            if (typeof result === "string" && result.length > 2 && result !== "[]" && host.chartBridge)
                host.chartBridge.processNativeEventBatch(result)
        })
    }

    Connections {
        target: host.chartBridge
        ignoreUnknownSignals: true
        function onChartDataChanged() { host.schedulePushSeries() }
        function onCrosshairOhlc(m) {
            host.hoveredOpen = m.open; host.hoveredHigh = m.high; host.hoveredLow = m.low; host.hoveredClose = m.close
            host.hoveredVolume = m.volume !== undefined ? m.volume : 0
            host.hoveredIsGreen = m.isGreen !== undefined ? m.isGreen : m.close >= m.open
            host.hasHoveredData = true
            host.isHoveringCandle = true
        }
        function onCrosshairCleared() { host.showLastCandle() }
        function onRequestOlderHistory() { if (host.visible) host.requestMoreHistory() }
    }
    Connections {
        target: host.chartWorker
        ignoreUnknownSignals: true
        function onHistoryUpdated() {
            if (host.candlesModel && host.candlesModel.count > 0) host.schedulePushSeries()
            host.showLastCandle()
        }
    }
    Connections {
        target: host.candlesModel
        ignoreUnknownSignals: true
        function onSizeChanged() {
            if (host.candlesModel.count > 0) host.schedulePushSeries()
            host.showLastCandle()
        }
    }

    Loader {
        id: webLoader
        anchors.fill: parent
        active: host.webEnabled
        source: "DexWebView.qml"
        onStatusChanged: if (status === Loader.Error) { host.webLoadFailed = true; host.webErrorText = "Qt WebEngine is not available" }
        onLoaded: {
            item.pageLoaded.connect(function (ok, errorText) {
                host.chartPageReady = ok
                host.webLoadFailed = !ok
                host.webErrorText = ok ? "" : (errorText || "Unknown WebView error")
                if (ok)
                    Qt.callLater(host.pushThemeAndSeries)
            })
            if (host.chartBridge) {
                var html = host.chartBridge.chartHtmlDocument()
                if (html !== "")
                    item.loadPage(html)
            }
        }
    }

    Rectangle {
        objectName: "dexChartCover"
        anchors.fill: parent
        color: "#1f2230"
        visible: !host.chartPageReady || host.webLoadFailed || !host.chartBridge || host.chartBridge.chartState !== 1
        Text {
            objectName: "dexChartCoverText"
            anchors.centerIn: parent
            color: "#9aa3c0"
            font.pixelSize: 14 * pt
            text: host.webLoadFailed ? qsTr("Chart WebView failed to load")
                                     : (host.chartBridge && host.chartBridge.chartState === 2 ? qsTr("No data for view")
                                                                                             : qsTr("Loading..."))
        }
    }

    Component.onCompleted: showLastCandle()
}
