// What both history screens compute from one history row (a map of the record's roles):
// the status shown and its colour, the amount and fee lines, the row's action and the
// details rows. Texts a user reads go through qsTr.
.pragma library
.import "FailureWords.js" as FailureWords

// The status text: the row's status while the node accepted or still processes it, or
// while it has no verdict yet (an operation of the transaction queue), "Declined" otherwise.
function statusText(row) {
    return hasNoRefusal(row) ? String(row.status) : "Declined"
}
function hasNoRefusal(row) {
    return row.tx_status === "ACCEPTED" || row.tx_status === "PROCESSING" || !row.tx_status
}

// The theme colour's name for a status text, and the colour itself from the theme object
// (a colour the theme lacks falls back to this table).
var fallbackColours = {
    orange: "#ff9f4a", darkYellow: "#d8b341", red: "#ff5f5f", lightGreen: "#7fe08a",
    textColorLightBlue: "#7ecbff", statusExchange: "#b48cff", statusOrderCreate: "#63d4c8",
    statusOrderCancel: "#ff8fa3", yellowHistoryStatus: "#ffd966", crayola: "#f3a6ff",
    mainButtonColorNormal0: "#5e6b9e", neon: "#79ffda", white: "#ffffff", gray: "#9aa3c0"
}
function statusColourName(status) {
    switch (status) {
    case "Sent": return "orange"
    case "Pending": return "darkYellow"
    case "Error": case "Declined": return "red"
    case "Received": return "lightGreen"
    case "Queued": return "textColorLightBlue"
    case "Exchange": return "statusExchange"
    case "Order create": return "statusOrderCreate"
    case "Order cancel": return "statusOrderCancel"
    case "Poll Create": case "Poll Vote": return "yellowHistoryStatus"
    case "Vote": return "crayola"
    case "Unknown": return "mainButtonColorNormal0"
    }
    return "white"
}
function colour(theme, name) {
    var c = theme ? theme[name] : undefined
    return c !== undefined && c !== null ? c : fallbackColours[name]
}

// The status as the user reads it: the known texts translated.
function statusLabel(row) {
    var s = statusText(row)
    var known = {
        "Sent": qsTr("Sent"), "Received": qsTr("Received"), "Pending": qsTr("Pending"), "Queued": qsTr("Queued"),
        "Error": qsTr("Error"), "Declined": qsTr("Declined"), "Exchange": qsTr("Exchange"),
        "Order create": qsTr("Order create"), "Order cancel": qsTr("Order cancel"), "Poll Create": qsTr("Poll Create"),
        "Poll Vote": qsTr("Poll Vote"), "Vote": qsTr("Vote"), "Unknown": qsTr("Unknown")
    }
    return known[s] !== undefined ? known[s] : s
}

function amountText(direction, value, token) {
    return (direction === "to" ? "- " : "+ ") + value + " " + token
}

// What tells one entry from the next for a screen reader: the network, the status, the
// amount, when it was made and its hash (the queue's, while it is queued), as plain text.
function accessibleEntry(row) {
    // The note beside the status ("Not confirmed: the node does not answer") is heard with it,
    // and so is why a failed one failed.
    var reason = isFailed(row) ? FailureWords.failureText(row.failure) : ""
    var parts = [row.network, statusLabel(row), reason, noteText(row), amountText(row.direction, row.value, row.token), row.time]
    var hash = row.tx_hash !== "" && row.tx_hash !== undefined ? row.tx_hash : row.queue_hash
    // A transfer that never went out has no hash ("UNKNOWN" stands in for it): nothing to hear.
    if (hash !== "" && hash !== undefined && hash !== "UNKNOWN")
        parts.push(hash)
    return parts.filter(function (p) { return p !== "" && p !== undefined }).join(", ")
}

// The list's fee line: the fee in the fee token, and a service fee in another token after " + ".
function serviceFeeToken(row) {
    return row.service_fee_token !== "" && row.service_fee_token !== undefined ? row.service_fee_token : row.fee_token
}
function serviceFeeApart(row) {
    return row.service_fee !== "0.0" && row.service_fee !== "" && row.service_fee !== undefined
            && serviceFeeToken(row) !== row.fee_token
}
function feeLine(row) {
    if (neverSent(row))
        return qsTr("no fee: nothing was sent")
    // Refused or forgotten by the node after it took it: the transfer is in no ledger, so no
    // fee was paid, whatever the transfer would have paid.
    if (isFailed(row))
        return qsTr("no fee was charged")
    var text = qsTr("fee: ") + (row.fee !== "" && row.fee !== undefined ? row.fee : "0.0") + " " + row.fee_token
    if (serviceFeeApart(row))
        text += " + " + row.service_fee + " " + serviceFeeToken(row)
    return text
}

// A queued operation that left the queue undone: shown with its reason until dismissed.
function isFailed(row) {
    return row.status === "Error" && row.failure !== undefined && String(row.failure) !== ""
}
// A failed operation that never reached the node (it has no hash): nothing went out, no fee
// was paid.
function neverSent(row) {
    return isFailed(row) && (!row.tx_hash || row.tx_hash === "UNKNOWN")
}
// What stands in the way of a pending row's verdict, in the user's words; "" when nothing.
// The queue's note is its silent-node text, or its node-error mark followed by the node's own
// words (already one line through the display function).
var nodeErrorNote = "Not confirmed: the node answers with an error: "
function noteText(row) {
    if (row.note === undefined || row.note === null || String(row.note) === "")
        return ""
    var note = String(row.note)
    if (note === "Not confirmed: the node does not answer")
        return qsTr("Not confirmed: the node does not answer")
    if (note.indexOf(nodeErrorNote) === 0)
        return qsTr("Not confirmed: the node answers with an error (\"%1\")").arg(note.substring(nodeErrorNote.length))
    return note
}
function isQueued(row) {
    return row.status === "Queued"
}
// The map the queue removal takes.
function removalArgs(row) {
    return { network: row.network, wallet_address: row.wallet_addr, queueHash: row.queue_hash }
}
// Explorer: not for declined or unfinished transactions, nor (on the desktop) the private network.
function explorerEnabled(row, desktop) {
    // A transfer that never got a hash (it failed before the node took it) has no page.
    if (!row.tx_hash || row.tx_hash === "UNKNOWN")
        return false
    // Nor one that failed after it got one: the node holds it nowhere.
    if (isFailed(row))
        return false
    if (row.tx_status === "DECLINED" || row.tx_status === "PROCESSING")
        return false
    return !(desktop && row.network === "private")
}

function isExchange(row) {
    return row.address === "DEX" || row.status === "Exchange" || row.status === "Order create"
            || row.status === "Order cancel"
}
function zeroOr(text) {
    return text === "" || text === undefined ? "0.0" : text
}

// The details rows, in order: { key, title, value, colourName, copy, copyNotice }. The key
// names the row for tests; titles and notices are translated here. mobile leaves out "Token" and
// "Deposited"/"Burning" and titles the hash and state rows its own way.
function detailRows(row, mobile) {
    var out = []
    function add(key, title, value, extra) {
        var r = { key: key, title: title, value: String(value), colourName: "", copy: false, copyNotice: "" }
        for (var k in extra)
            r[k] = extra[k]
        out.push(r)
    }
    add("network", qsTr("Network"), row.network)
    add("hash", mobile ? qsTr("Hash") : qsTr("TX hash"), row.tx_hash, { copy: true, copyNotice: qsTr("Hash copied") })
    var state = row.tx_status === "DECLINED" ? "red"
            : (mobile && row.tx_status === "PROCESSING" ? "neon" : "lightGreen")
    add("state", mobile ? qsTr("State") : qsTr("TX status"), row.tx_status, { colourName: state })
    add("date", qsTr("Date"), row.date)
    add("time", qsTr("Time"), row.time)
    add("status", qsTr("Status"), row.status, { colourName: statusColourName(statusText(row)) })
    var outgoing = row.status === "Sent" || row.status === "Queued"
    var from = outgoing ? row.wallet_name : row.address
    var to = outgoing ? row.address : row.wallet_name
    add("from", qsTr("From"), from, { copy: String(from).length === 104, copyNotice: qsTr("Address copied") })
    add("to", qsTr("To"), to, { copy: String(to).length === 104, copyNotice: qsTr("Address copied") })
    if (!mobile)
        add("token", qsTr("Token"), row.token)
    if (isExchange(row)) {
        if ((row.x_direction === "to" || row.x_direction === "from") && row.x_value !== "")
            add("exchange", row.x_direction === "to" ? qsTr("Sent to exchange") : qsTr("Received from exchange"),
                amountText(row.x_direction, row.x_value, row.x_token))
        else if ((row.direction === "to" || row.direction === "from") && row.value !== "" && row.value !== "0.0")
            add("exchange", row.direction === "to" ? qsTr("Sent to exchange") : qsTr("Received from exchange"),
                amountText(row.direction, row.value, row.token))
    } else {
        add("value", qsTr("Value"), row.value + " " + row.token)
    }
    if (!mobile && row.m_value !== "" && row.m_value !== "0.0" && row.m_value !== undefined) {
        var deposit = row.m_direction === "from"
        add("deposit", deposit ? qsTr("Deposited") : qsTr("Burning"), (deposit ? "+" : "-") + row.m_value + " " + row.m_token)
    }
    if (neverSent(row)) {
        add("totalFee", qsTr("Total fee"), qsTr("none: nothing was sent"))
        return out
    }
    if (isFailed(row)) {
        add("totalFee", qsTr("Total fee"), qsTr("none: no fee was charged"))
        return out
    }
    add("validatorFee", qsTr("Validator fee"), zeroOr(row.fee_validator) + " " + row.fee_token)
    add("networkFee", qsTr("Network fee"), zeroOr(row.fee_net) + " " + row.fee_token)
    if (row.service_fee !== "" && row.service_fee !== "0.0" && row.service_fee !== undefined)
        add("serviceFee", qsTr("Service fee"), row.service_fee + " " + serviceFeeToken(row))
    var total = zeroOr(row.fee) + " " + row.fee_token
    if (serviceFeeApart(row))
        total += " + " + row.service_fee + " " + serviceFeeToken(row)
    add("totalFee", qsTr("Total fee"), total)
    if (row.atom !== "" && row.atom !== undefined)
        add("atom", qsTr("Atom"), row.atom, { copy: true, copyNotice: qsTr("Atom copied") })
    return out
}

// The record's roles, for copying a list row out of its delegate's model object.
var roleNames = ["tx_status", "tx_hash", "atom", "network", "wallet_name", "date", "date_to_secs", "time",
                 "address", "status", "token", "direction", "value", "m_value", "m_token", "m_direction", "fee",
                 "fee_token", "fee_net", "fee_validator", "service_fee", "service_fee_token", "queue_hash",
                 "x_value", "x_token", "x_direction", "wallet_addr", "queue_position", "failure", "note"]
function rowFromModel(m) {
    var r = {}
    for (var i = 0; i < roleNames.length; ++i)
        r[roleNames[i]] = m[roleNames[i]]
    return r
}


// --- The wallet pages' last actions

function hasFee(row) {
    return row.fee !== "" && row.fee !== undefined && row.fee !== "0.0" && row.fee !== "0"
}
// A take from a shared fund, as the history names it.
function isSharedTake(row) {
    return row.status === "Received" && row.direction === "from" && row.address === "account"
}
// The lines of the desktop last-actions "Details" tooltip: the fees of an outgoing (or order,
// exchange, shared-fund take with a fee) entry that is not a reward, then what the entry
// deposited or burned of its m-token.
function lastActionDetails(row) {
    var lines = []
    var outgoing = ["Sent", "Queued", "Order create", "Order cancel", "Exchange"].indexOf(row.status) >= 0
    if ((outgoing || (isSharedTake(row) && hasFee(row))) && row.address !== "Reward") {
        lines.push(qsTr("Network fee: ") + zeroOr(row.fee_net) + " " + row.fee_token)
        lines.push(qsTr("Validator fee: ") + zeroOr(row.fee_validator) + " " + row.fee_token)
        if (row.service_fee !== "" && row.service_fee !== "0.0" && row.service_fee !== undefined)
            lines.push(qsTr("Service fee: ") + row.service_fee + " " + serviceFeeToken(row))
        var total = zeroOr(row.fee) + " " + row.fee_token
        if (serviceFeeApart(row))
            total += " + " + row.service_fee + " " + serviceFeeToken(row)
        lines.push(qsTr("Total fee: ") + total)
    }
    if (row.m_value !== "" && row.m_value !== "0.0" && row.m_value !== undefined) {
        if (row.m_direction === "from")
            lines.push(qsTr("Deposited: ") + "+" + row.m_value + " " + row.m_token)
        else
            lines.push(qsTr("Burning: ") + "-" + row.m_value + " " + row.m_token)
    }
    return lines
}
// Whether the compact last actions show the "fee: " line of an entry.
function compactFeeShown(row) {
    if (row.fee === "" || row.fee === undefined || row.address === "Reward")
        return false
    return (row.direction !== "from" && (row.status === "Sent" || row.status === "Queued")) || isSharedTake(row)
}
