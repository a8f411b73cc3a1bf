// Pure helpers of the DEX screen: number texts, the order form's arithmetic over a coin
// calculator (decimal texts, never floating point), hashes and labels. `calc` is a
// ZyrCoinCalculator; every text handed to it carries a point (plain digits would be read as
// the smallest unit).
.pragma library

var MAX_DIGITS = 78

// ".0" appended to a text without a point; "0.0" for an empty one.
function normalizeValue(v) {
    if (v === undefined || v === null || v === "")
        return "0.0"
    v = String(v)
    return v.indexOf(".") < 0 ? v + ".0" : v
}

// Trailing zeros after the point go, one digit stays: "50.79745110" -> "50.7974511".
function normalizeNumber(v) {
    v = String(v)
    if (v.indexOf(".") < 0)
        return v
    while (v.length > 0 && v.charAt(v.length - 1) === "0" && v.substr(v.length - 2) !== ".0")
        v = v.substring(0, v.length - 1)
    return v
}

function digitCount(v) {
    return String(v).replace(/[^0-9]/g, "").length
}

function isZeroText(v) {
    return v === "" || v === "0" || v === "0." || v === "0.0"
}

// The step of the limit price buttons: 0.0042 -> "0.001", 12.5 -> "1.0", 0.00 -> "0.1".
function rateStep(v) {
    v = String(v || "")
    var point = v.indexOf(".")
    if (v === "" || point < 0)
        return "1.0"
    var integer = v.substring(0, point)
    if (parseInt(integer === "" ? "0" : integer, 10) > 0)
        return "1.0"
    var fraction = v.substring(point + 1)
    var zeros = 0
    while (zeros < fraction.length && fraction.charAt(zeros) === "0")
        ++zeros
    if (zeros === fraction.length)
        return "0.1"
    return "0." + "0".repeat(zeros) + "1"
}

// value * rate (multiply) or value / rate; empty when it cannot be computed.
function calculate(calc, value, rate, multiply) {
    if (!value || !rate)
        return ""
    value = normalizeNumber(normalizeValue(value))
    rate = normalizeNumber(normalizeValue(rate))
    if (rate === "0" || rate === "0.0")
        return ""
    if (digitCount(value) > MAX_DIGITS || digitCount(rate) > MAX_DIGITS)
        return ""
    if (!calc.isValid(value) || !calc.isValid(rate))
        return ""
    return multiply ? calc.multiply(value, rate) : calc.divide(value, rate)
}

// Whether calculate()'s product of value and rate is empty because it passes the largest
// amount (both read as amounts).
function productOverflows(calc, value, rate) {
    if (!value || !rate)
        return false
    value = normalizeNumber(normalizeValue(value))
    rate = normalizeNumber(normalizeValue(rate))
    if (!calc.isValid(value) || !calc.isValid(rate))
        return false
    return calc.multiply(value, rate) === ""
}

// The rate the amounts use: inverted while the pay token is the pair's base token.
function mathRate(calc, rate, swapped) {
    if (!rate)
        return swapped ? "0.0" : ""
    var r = normalizeValue(rate)
    if (!swapped)
        return r
    if (!calc.isGreater(r, "0.0"))
        return "0.0"
    return calc.divide("1.0", r)
}

// price +/- the step of `scale` (the market rate, else the price), not below "0.0".
function stepPrice(calc, price, up, scale) {
    var p = normalizeValue(price)
    var step = rateStep(scale ? scale : price)
    if (up)
        return calc.add(p, step)
    return calc.isGreater(step, p) ? "0.0" : calc.subtract(p, step)
}

// The most the user can pay in `token`: the balance less the fees paid in that token, and,
// outside limit mode, divided by 1 + percent / 100 for a percentage service fee.
function maxPayAmount(calc, balance, token, feeTicker, networkFee, validatorFee, limitMode, serviceFee,
                      serviceFeeTicker, serviceFeeType, divideBy100) {
    var amount = normalizeValue(balance)
    var spend = "0.0"
    if (token === feeTicker) {
        spend = calc.add(normalizeValue(networkFee), normalizeValue(validatorFee))
        if (!limitMode && serviceFeeType === "native" && serviceFeeTicker === feeTicker)
            spend = calc.add(spend, normalizeValue(serviceFee))
    }
    if (calc.isGreater(spend, amount))
        return "0.0"
    amount = calc.subtract(amount, spend)
    if (!limitMode && serviceFeeType === "input_pct" && serviceFee && !isZeroText(serviceFee)) {
        var factor = calc.add("1.0", normalizeValue(divideBy100(serviceFee)))
        amount = calc.divide(amount, factor)
    }
    return amount
}

// The pair's service fee on paying `amount` of `token`: a percentage ("input_pct") of the
// amount in that token, otherwise the fixed amount in its ticker (`token` without one).
// { amount: "", token: "" } when there is no fee (empty or zero) or no amount.
function serviceFeeOf(calc, amount, token, fee, ticker, type, divideBy100) {
    if (!fee || isZeroText(fee) || !amount || isZeroText(amount))
        return { amount: "", token: "" }
    if (type === "input_pct") {
        var product = calc.multiply(normalizeValue(amount), normalizeValue(fee))
        // Past the largest amount: an empty product, which must not read as a zero fee.
        if (product === "")
            return { amount: "", token: token, overflow: true }
        return { amount: normalizeNumber(normalizeValue(divideBy100(product))), token: token }
    }
    return { amount: normalizeNumber(normalizeValue(fee)), token: ticker ? ticker : token }
}

// What paying `amount` of `token` costs: partA the amount with every fee in that token, partB
// the sum of the fees in other tokens (empty without any) in tokenB, the first such token.
// `fees` lists [amount, token] pairs; empty or zero amounts count for nothing. overflow: a sum
// went past the largest amount (the calculator's empty answer), and the parts mean nothing.
function totalParts(calc, amount, token, fees) {
    var a = normalizeValue(amount)
    var b = ""
    var tokenB = ""
    var overflow = false
    for (var i = 0; i < fees.length && !overflow; ++i) {
        var value = fees[i][0]
        if (!value || isZeroText(value))
            continue
        if (fees[i][1] === token) {
            a = calc.add(a, normalizeValue(value))
            overflow = a === ""
        } else {
            b = b === "" ? normalizeValue(value) : calc.add(b, normalizeValue(value))
            overflow = b === ""
            if (tokenB === "")
                tokenB = fees[i][1]
        }
    }
    if (overflow)
        return { partA: "", partB: "", tokenB: tokenB, overflow: true }
    return { partA: normalizeNumber(a), partB: b === "" ? "" : normalizeNumber(b), tokenB: tokenB, overflow: false }
}

// A hash as its first `head` and last `tail` characters when it has at least `min`.
function shortHash(hash, head, tail, min) {
    hash = String(hash || "")
    return hash.length >= min ? hash.substring(0, head) + "..." + hash.substring(hash.length - tail) : hash
}

// "Sell" or "Buy" by an order side, whatever its case.
function isAsk(side) {
    return String(side || "").toLowerCase() === "ask"
}

// The done popup's scenario by its map.
function doneScenario(data) {
    if (!data.status)
        return "error"
    if (data.scenario)
        return data.scenario
    switch (data.operationType) {
    case "cancel":
    case "cancelLegacy":
        return "cancelled"
    case "cancelAll":
        return "cancelledAll"
    case "migrate":
        return "migrated"
    }
    return "orderCreated"
}

function resultHash(result) {
    if (!result)
        return ""
    return result.tx_hash || result.hash || result.idQueue || ""
}

// The kind of an order event by its type, the first rule that matches deciding: "created",
// "closed", "updated", "market", "partial", else "" (the type is shown as it stands).
function eventKind(type) {
    var t = String(type || "").toLowerCase()
    if (t.indexOf("new order") >= 0 || t === "order")
        return "created"
    if (t.indexOf("cancel") >= 0)
        return "closed"
    if (t.indexOf("update") >= 0)
        return "updated"
    if (t.indexOf("market") >= 0)
        return "market"
    if (t.indexOf("targeted") >= 0)
        return "partial"
    return ""
}

function isCancelEvent(event) {
    return String((event && event.type) || "").toLowerCase().indexOf("cancel") >= 0
}

// The order map of the details popup with what its events say: when the first event creates
// the order, its "amount" is the initial lock, the last event's "amount" the current lock and
// "remaining" what is still to be received, and the difference of the first and last
// "remaining" what was received; a cancellation leaves nothing locked or remaining. A
// cancellation event states zero amounts whatever was filled, so what was received is read
// up to the last event that is not one. The received amount fills an empty or zero filled
// amount. Amounts are the node's decimal texts.
function orderWithEvents(calc, order, events) {
    var out = {}
    for (var key in order)
        out[key] = order[key]
    events = events || []
    out.eventsCount = events.length
    out.cancelled = false
    if (events.length === 0)
        return out
    var first = events[0]
    var last = events[events.length - 1]
    var received = ""
    var firstType = String(first.type || "").toLowerCase()
    if (firstType === "new order" || firstType === "order") {
        out.totalAmount = String(first.amount || "")
        out.lockedCurrent = String(last.amount || "")
        out.remainingAmount = String(last.remaining || "")
        var lastTrade = first
        for (var j = events.length - 1; j > 0; --j) {
            if (!isCancelEvent(events[j])) {
                lastTrade = events[j]
                break
            }
        }
        var a = normalizeValue(first.remaining)
        var b = normalizeValue(lastTrade.remaining)
        if (calc.isValid(a) && calc.isValid(b))
            received = calc.subtract(a, b)
    }
    for (var i = 0; i < events.length; ++i) {
        if (isCancelEvent(events[i])) {
            out.cancelled = true
            out.lockedCurrent = "0"
            out.remainingAmount = "0"
        }
    }
    if (received !== "" && (!out.filledAmount || out.filledAmount === "0"))
        out.filledAmount = received
    return out
}


// Whether a wallet-module reply (a map) has a "result" that says "success" true.
function replySucceeded(reply) {
    return reply !== null && typeof reply === "object" && !!reply.result && reply.result.success === true
}
