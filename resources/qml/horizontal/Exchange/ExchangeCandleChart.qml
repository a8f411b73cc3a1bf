// The exchange chart drawn on a 2D canvas from the candle chart worker's snapshot: grid,
// three averaged lines, candles, the lowest and highest visible prices, the scales, and a
// crosshair. Wheel zooms, dragging shifts the window, a click keeps a candle selected for
// five seconds. Painting holds the worker's painting status so no snapshot lands mid-draw.
import QtQuick
import "ExchangeLogic.js" as Logic

Canvas {
    id: chart
    objectName: "exchangeCandleChart"

    readonly property real unit: typeof guiApp !== "undefined" && guiApp ? guiApp.scaleFactor : 1.0
    readonly property real priceScaleWidth: 65 * unit
    readonly property real timeScaleHeight: 20 * unit
    readonly property real textBand: 20 * unit
    readonly property real border: 10 * unit
    readonly property real plotWidth: width - priceScaleWidth
    readonly property real candleAreaHeight: height - timeScaleHeight - textBand - 2 * border
    readonly property real candleAreaTop: textBand + border
    property color backgroundColor: currTheme.panel
    property color redColor: currTheme.red
    property color greenColor: "#84BE00"
    readonly property var averageColors: ["#00ffff", "#2090cf", "#4040af"]
    property int roundPower: candleChartWorker.commonRoundPower

    // Analysis results.
    property real drawnMin: 0
    property real drawnMax: 0
    property bool widened: false
    property real coefficientTime: 0
    property real coefficientPrice: 0
    property var priceGrid: ({ step: 1, decimals: 0, top: 0 })
    property var timeGrid: ({ step: 60000, mask: "hh:mm", right: 0 })
    property real analysedWidth: 0
    property real analysedHeight: 0

    // Selection and mouse.
    property int selectedCandle: -1
    property int candleUnderMouse: -1
    property bool selectionLocked: false
    property real mouseX: 0
    property real mouseY: 0
    property bool mouseInside: false
    property bool dragging: false
    property real dragShift: 0
    property real lastDragX: 0
    signal candleReported(var candle)

    // The grid of a price range, as the analysis uses it (for tests and the panel).
    function gridFor(minPrice, maxPrice) { return Logic.priceGrid(minPrice, maxPrice) }

    function analyse() {
        candleChartWorker.dataAnalysis()
        var g = Logic.priceGrid(candleChartWorker.minPrice, candleChartWorker.maxPrice)
        drawnMin = g.min
        drawnMax = g.max
        widened = g.widened
        priceGrid = g
        coefficientPrice = drawnMax > drawnMin ? candleAreaHeight / (drawnMax - drawnMin) : 0
        if (candleChartWorker.visibleTime > 0)
            coefficientTime = plotWidth / candleChartWorker.visibleTime
        timeGrid = Logic.timeGrid(candleChartWorker.minTime, candleChartWorker.maxTime)
        analysedWidth = width
        analysedHeight = height
    }
    function updateChart() {
        if (!candleChartWorker.setPaintingStatus(true))
            return
        analyse()
        candleChartWorker.setPaintingStatus(false)
        requestPaint()
    }
    function xOf(t) { return (t - candleChartWorker.rightTime + candleChartWorker.visibleTime) * coefficientTime }
    function yOf(p) { return (drawnMax - p) * coefficientPrice + candleAreaTop }
    function fmt(value, decimals) { return Number(value).toFixed(Math.max(0, Math.min(20, decimals))) }

    onPaint: {
        if (!candleChartWorker.setPaintingStatus(true))
            return
        if (width !== analysedWidth || height !== analysedHeight)
            analyse()
        var ctx = getContext("2d")
        ctx.reset()
        var fontPx = Math.round(11 * unit)
        ctx.font = fontPx + "px Quicksand"
        if (!mouseInside)
            selectedCandle = candleChartWorker.lastCandleNumber
        var previousSelection = selectedCandle

        ctx.fillStyle = backgroundColor
        ctx.fillRect(0, 0, width, height)
        // Grid.
        ctx.strokeStyle = "#a0a0a0"
        ctx.lineWidth = 0.2
        ctx.beginPath()
        for (var t = timeGrid.right; t > candleChartWorker.minTime && timeGrid.step > 0; t -= timeGrid.step) {
            ctx.moveTo(xOf(t), 0)
            ctx.lineTo(xOf(t), height - timeScaleHeight)
        }
        for (var p = priceGrid.top; p > drawnMin && priceGrid.step > 0; p -= priceGrid.step) {
            ctx.moveTo(0, yOf(p))
            ctx.lineTo(plotWidth, yOf(p))
        }
        ctx.stroke()
        // Averaged series.
        ctx.lineWidth = 1
        for (var c = 0; c < 3; ++c) {
            ctx.strokeStyle = averageColors[c]
            ctx.beginPath()
            for (var i = candleChartWorker.getFirstVisibleAverage(c); i < candleChartWorker.getLastVisibleAverage(c) - 1; ++i) {
                var a = candleChartWorker.getAveragedInfo(c, i), b = candleChartWorker.getAveragedInfo(c, i + 1)
                if (a.time === undefined || b.time === undefined)
                    continue
                ctx.moveTo(xOf(a.time), yOf(a.price))
                ctx.lineTo(xOf(b.time), yOf(b.price))
            }
            ctx.stroke()
        }
        // Candles.
        var bodyWidth = Math.max(1, candleChartWorker.candleWidth * 0.98 * coefficientTime - 1)
        var last = null
        for (var n = candleChartWorker.firstVisibleCandle; n <= candleChartWorker.lastVisibleCandle; ++n) {
            var k = candleChartWorker.getCandleInfo(n)
            if (!k || k.time === undefined)
                continue
            var x = xOf(k.time)
            if (mouseInside) {
                if (Math.abs(x - mouseX) <= candleChartWorker.candleWidth * coefficientTime / 2) {
                    candleUnderMouse = n
                    if (!selectionLocked)
                        selectedCandle = n
                } else if (n === candleChartWorker.firstVisibleCandle && mouseX < x && !selectionLocked) {
                    selectedCandle = n
                }
                if (mouseX > plotWidth && !selectionLocked)
                    selectedCandle = candleChartWorker.lastCandleNumber
            }
            var rising = k.open < k.close
            var colour = n === selectedCandle ? (rising ? "#B1FF00" : "#FF3232") : (rising ? greenColor : redColor)
            ctx.strokeStyle = colour
            ctx.fillStyle = colour
            ctx.lineWidth = 2 * unit
            ctx.beginPath()
            ctx.moveTo(x, yOf(k.maximum))
            ctx.lineTo(x, yOf(k.minimum))
            ctx.stroke()
            var top = yOf(Math.max(k.open, k.close)), bottom = yOf(Math.min(k.open, k.close))
            var h = Math.max(1, bottom - top)
            var r = Math.max(0.5, Math.min(0.2 * bodyWidth, h / 2))
            ctx.beginPath()
            ctx.roundedRect(x - bodyWidth / 2, top, bodyWidth, h, r, r)
            ctx.fill()
            last = k
            if (n === selectedCandle)
                chart.reportedCandle = k
        }
        if (selectedCandle !== previousSelection || selectedCandle === candleChartWorker.lastCandleNumber)
            if (chart.reportedCandle)
                candleReported(chart.reportedCandle)
        // Lowest and highest visible prices.
        ctx.fillStyle = "#ffffff"
        var middle = candleAreaTop + candleAreaHeight / 2
        var markers = [[candleChartWorker.minPriceTime, candleChartWorker.minPrice, widened ? middle : candleAreaTop + candleAreaHeight],
                       [candleChartWorker.maxPriceTime, candleChartWorker.maxPrice, widened ? middle : candleAreaTop]]
        for (var m = 0; m < markers.length && drawnMax > drawnMin; ++m) {
            var mx = xOf(markers[m][0]), my = markers[m][2]
            var dir = mx > plotWidth / 2 ? -1 : 1
            ctx.strokeStyle = "#40ffffff"
            ctx.beginPath()
            ctx.moveTo(mx, my)
            ctx.lineTo(mx + dir * 30, my)
            ctx.stroke()
            var label = fmt(markers[m][1], roundPower)
            var lw = ctx.measureText(label).width + 6
            ctx.fillStyle = "#40303030"
            ctx.fillRect(dir > 0 ? mx + 30 : mx - 30 - lw, my - fontPx / 2 - 2, lw, fontPx + 4)
            ctx.fillStyle = "#ffffff"
            ctx.fillText(label, (dir > 0 ? mx + 30 : mx - 30 - lw) + 3, my + fontPx / 2 - 1)
        }
        // Scales.
        ctx.fillStyle = backgroundColor
        ctx.fillRect(plotWidth, 0, priceScaleWidth, height)
        ctx.fillRect(0, height - timeScaleHeight, width, timeScaleHeight)
        ctx.fillStyle = "#a0a0a0"
        for (var tt = timeGrid.right; tt > candleChartWorker.minTime && timeGrid.step > 0; tt -= timeGrid.step)
            ctx.fillText(Qt.formatDateTime(new Date(tt), timeGrid.mask), xOf(tt) + 3 * unit, height - 5 * unit)
        for (var pp = priceGrid.top; pp > drawnMin && priceGrid.step > 0; pp -= priceGrid.step) {
            var text = fmt(pp, priceGrid.decimals)
            if (text.length > 8)
                text = text.substring(0, 8) + "..."
            ctx.fillText(text, plotWidth + 3 * unit, yOf(pp) + fontPx / 2)
        }
        if (last) {
            var ly = yOf(last.close)
            if (ly >= 0 && ly <= height - timeScaleHeight) {
                ctx.fillStyle = "#303030"
                ctx.fillRect(plotWidth, ly - fontPx / 2 - 2, priceScaleWidth, fontPx + 4)
                ctx.fillStyle = last.close >= last.open ? greenColor : redColor
                ctx.fillText(fmt(last.close, roundPower), plotWidth + 3 * unit, ly + fontPx / 2 - 1)
            }
        }
        if (mouseInside && mouseX < plotWidth) {
            ctx.fillStyle = "#303030"
            ctx.fillRect(mouseX - 40, height - timeScaleHeight, 80, timeScaleHeight)
            ctx.fillRect(plotWidth, mouseY - fontPx / 2 - 2, priceScaleWidth, fontPx + 4)
            ctx.fillStyle = "#ffffff"
            var mouseTime = candleChartWorker.rightTime - candleChartWorker.visibleTime + (coefficientTime > 0 ? mouseX / coefficientTime : 0)
            ctx.fillText(Qt.formatDateTime(new Date(mouseTime), "MM/dd hh:mm"), mouseX - 36, height - 5 * unit)
            var mousePrice = coefficientPrice > 0 ? drawnMax - (mouseY - candleAreaTop) / coefficientPrice : 0
            ctx.fillText(fmt(mousePrice, roundPower), plotWidth + 3 * unit, mouseY + fontPx / 2 - 1)
            // Crosshair.
            ctx.strokeStyle = "#60ffffff"
            ctx.lineWidth = 2
            if (ctx.setLineDash)
                ctx.setLineDash([4, 2])
            ctx.beginPath()
            ctx.moveTo(mouseX, 0)
            ctx.lineTo(mouseX, height - timeScaleHeight)
            ctx.moveTo(0, mouseY)
            ctx.lineTo(plotWidth, mouseY)
            ctx.stroke()
        }
        candleChartWorker.setPaintingStatus(false)
    }
    property var reportedCandle: null

    Timer {
        id: updateTimer
        interval: 30
        repeat: true
        running: chart.visible
        onTriggered: {
            if (chart.dragging && chart.dragShift !== 0 && chart.coefficientTime > 0) {
                candleChartWorker.shiftTime(chart.dragShift / chart.coefficientTime)
                chart.dragShift = 0
                chart.updateChart()
            }
        }
    }
    Timer {
        id: lockTimer
        interval: 5000
        onTriggered: chart.selectionLocked = false
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: { chart.mouseX = mouseX; chart.mouseY = mouseY; chart.mouseInside = true; chart.requestPaint() }
        onExited: { chart.mouseInside = false; chart.requestPaint() }
        onPressed: function (mouse) { chart.dragging = true; chart.lastDragX = mouse.x }
        onPositionChanged: function (mouse) {
            chart.mouseX = mouse.x
            chart.mouseY = mouse.y
            if (chart.dragging) {
                chart.dragShift += mouse.x - chart.lastDragX
                chart.lastDragX = mouse.x
            }
            chart.requestPaint()
        }
        onReleased: { chart.dragging = false; chart.updateChart() }
        onClicked: {
            chart.selectionLocked = true
            chart.selectedCandle = chart.candleUnderMouse
            lockTimer.restart()
            chart.requestPaint()
        }
        onWheel: function (wheel) {
            if (candleChartWorker.zoomTime(wheel.angleDelta.y))
                chart.updateChart()
        }
    }
    Connections {
        target: candleChartWorker
        // Releasing the painting status may apply a waiting snapshot, which announces itself
        // while the canvas still paints: the update comes after.
        function onChartInfoChanged() { Qt.callLater(chart.updateChart) }
    }
}
