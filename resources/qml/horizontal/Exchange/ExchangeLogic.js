// Pure helpers of the exchange-service screen: number texts of the forms, the order book's
// row counts and rounding choices, the chart's price and time grids and the change text of
// a candle, and the swap form's warning line.
.pragma library

// A whole number or a decimal text, the whole text ("10", "0.5", ".5"); nothing else
// ("1e3", "-1", "2x", "10 ", "") is ever passed on as an amount or a price.
function isNumberText(text) {
    return /^(?:[0-9]+|[0-9]*\.[0-9]+)$/.test(String(text))
}

// A number text above zero.
function isPositive(text) {
    return isNumberText(text) && /[1-9]/.test(String(text))
}

// Made of zeros and points alone (or empty): no recalculation from it.
function isZeroish(text) {
    return /^[0.]*$/.test(String(text))
}

// A typed rate completed into a coin text: "" and "." give "0.0", ".5" gives "0.5",
// "5" and "5." give "5.0".
function completeRate(text) {
    var t = String(text)
    if (t === "" || t === ".")
        return "0.0"
    if (t.charAt(0) === ".")
        t = "0" + t
    if (t.indexOf(".") < 0)
        return t + ".0"
    if (t.charAt(t.length - 1) === ".")
        return t + "0"
    return t
}

// Rows of the order book per side in the home page's right panel of height h.
function bookVisibleCount(h) {
    return Math.floor((h - 42) / 32 / 2 - 1)
}

// The order book's chosen rounding entry, kept for the whole application run.
var s_bookRoundIndex = 0
function bookRoundIndex() { return s_bookRoundIndex }
function setBookRoundIndex(i) { s_bookRoundIndex = i }

// Rows per side of the order book panel of height h with a header row of height r.
function bookRowCount(h, r) {
    return Math.floor((h - r - 72) / 64 - 1)
}

// The rounding choices from a minimum power p: 10^-p … 10^-(p-5), as decimal texts.
function roundingChoices(p) {
    var out = []
    for (var q = p; q > p - 6; --q) {
        if (q >= 0)
            out.push(q === 0 ? "1" : "0." + "0".repeat(q - 1) + "1")
        else
            out.push("1" + "0".repeat(-q))
    }
    return out
}

// The drawn price range and its grid: a flat range is widened by 0.01 % on both sides; the
// step is 2, 5 or 10 times the largest power of ten below an eighth of the range.
function priceGrid(minPrice, maxPrice) {
    var min = minPrice, max = maxPrice, widened = false
    if (min > max * 0.99999999999) {
        min *= 0.9999
        max *= 1.0001
        widened = true
    }
    var raw = (max - min) / 8
    var digit = 1e-20, times = 0
    while (digit * 10 < raw) {
        digit *= 10
        ++times
    }
    var step = 2 * digit > raw ? 2 * digit : (5 * digit > raw ? 5 * digit : 10 * digit)
    // The steps are one significant digit; drop the trace of the repeated multiplications.
    step = Number(step.toPrecision(1))
    return { min: min, max: max, step: step, decimals: Math.max(0, 21 - times), widened: widened,
             top: Math.floor(max / step + 1e-9) * step }
}

var kTimeSteps = [1000, 2000, 5000, 10000, 20000,
                  60000, 120000, 300000, 600000, 1200000, 1800000,
                  3600000, 7200000, 14400000, 21600000, 43200000,
                  86400000, 2 * 86400000, 5 * 86400000, 7 * 86400000, 10 * 86400000, 15 * 86400000,
                  30 * 86400000, 45 * 86400000, 60 * 86400000, 90 * 86400000, 150 * 86400000,
                  200 * 86400000, 300 * 86400000]

// The time grid of a visible window: the step, its label mask and the right-most grid time.
function timeGrid(minTime, maxTime) {
    var raw = (maxTime - minTime) / 8
    var pos = kTimeSteps.length - 1
    for (var i = 0; i < kTimeSteps.length; ++i) {
        if (kTimeSteps[i] >= raw) {
            pos = i
            break
        }
    }
    var step = kTimeSteps[pos]
    var mask = pos <= 4 ? "hh:mm:ss" : pos <= 11 ? "hh:mm" : pos <= 14 ? "MM/dd hh:mm" : pos <= 21 ? "MM/dd" : "yy/MM/dd"
    var right = maxTime - (maxTime % step)
    if (pos > 10) {
        var base = right - 3 * 3600000
        var k = Math.ceil((right - base) / step)
        right = base + k * step
    }
    return { step: step, mask: mask, right: right, position: pos }
}

// The change of a candle in percent, with as many decimals as its size needs.
function changeText(open, close) {
    if (!(open > 1e-19))
        return "0%"
    var c = close / open * 100 - 100
    var a = Math.abs(c)
    if (a <= 0.000001)
        return "0%"
    if (a <= 0.00001)
        return c.toFixed(8) + "%"
    if (a <= 0.001)
        return c.toFixed(6) + "%"
    if (a <= 0.1)
        return c.toFixed(4) + "%"
    return c.toFixed(2) + "%"
}

// The number after a sign, or "" when the deviation is not above 20 percent.
function deltaNumber(delta) {
    var d = String(delta)
    if (d.length < 2 || (d.charAt(0) !== "-" && d.charAt(0) !== "+"))
        return ""
    var n = d.substring(1)
    if (!/^[0-9]+$/.test(n) || Number(n) <= 20)
        return ""
    return n
}

// A text broken after every 40 characters.
function breakLines(text) {
    var t = String(text), out = []
    for (var i = 0; i < t.length; i += 40)
        out.push(t.substring(i, i + 40))
    return out.join("\n")
}
