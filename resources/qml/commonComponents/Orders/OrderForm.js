// The order creation form's checks and the texts of an order card: plain functions over plain
// values, shared by both layouts.
.pragma library

// Whole number or decimal text with at most 18 decimals.
var kPrice = /^[0-9]+(\.[0-9]{1,18})?$/
var kUnits = /^[0-9]{1,40}$/
var kNodeAddress = /^[0-9A-Za-z]{1,4}(::[0-9A-Za-z]{1,4}){3}$/
var kRegion = /^[A-Za-z]{1,100}$/

// Whether the text is a positive amount in the form above.
function isPositiveAmount(text) {
    return kPrice.test(text) && /[1-9]/.test(text)
}

// The first failing message of a VPN order form, or "" when it may be sent.
// f: {network, price, units, nodeAddress, certificate, region, continent}
function vpnError(f) {
    if (!f.network)
        return qsTr("Please select network.")
    if (!isPositiveAmount(f.price))
        return qsTr("Please input price.")
    if (!kUnits.test(f.units) || !/[1-9]/.test(f.units))
        return qsTr("Please input amount units.")
    if (!kNodeAddress.test(f.nodeAddress))
        return qsTr("Please input node address in selected network: ") + f.network
    if (!f.certificate)
        return qsTr("Please select certifiacte.")
    if (!kRegion.test(f.region))
        return qsTr("Please input region.")
    if (!f.continent || f.continent === "None")
        return qsTr("Please select continent.")
    return ""
}

// The first failing message of a validator-fee order form, or "".
// f: {network, fee, certificate}
function stakeError(f) {
    if (!f.network)
        return qsTr("Please select network.")
    if (!isPositiveAmount(f.fee))
        return qsTr("Please input fee value.")
    if (!f.certificate)
        return qsTr("Please select certifiacte.")
    return ""
}

// The 11 texts of ordersModule.createVPNOrder.
function vpnArgs(f) {
    return [f.network, "sell", "1", f.price, f.unit, f.priceToken, f.units, f.nodeAddress, f.certificate, f.region,
            f.continent]
}

// The lines of a card: [{label, value, name}] by tab kind.
function cardLines(kind, o) {
    if (kind === "VPN") {
        var rows = [{ label: qsTr("Network"), value: o.network, name: "network" },
                    { label: qsTr("Direction"), value: o.direction, name: "direction" },
                    { label: qsTr("Price"), value: o.price, name: "price" }]
        if (o.node_location !== "None-None")
            rows.push({ label: qsTr("Location"), value: o.node_location, name: "location" })
        rows.push({ label: qsTr("Node address"), value: o.node_addr, name: "nodeAddress" })
        return rows
    }
    if (kind === "DEX") {
        var dex = [{ label: qsTr("Network"), value: o.network, name: "network" },
                   { label: qsTr("Pair"), value: o.buyToken + "/" + o.sellToken, name: "pair" }]
        if (o.status === "OPENED")
            dex.push({ label: qsTr("Amount"), value: o.amount, name: "amount" })
        else
            dex.push({ label: qsTr("Status"), value: o.status, name: "status" })
        dex.push({ label: qsTr("Filled"), value: o.filled, name: "filled" })
        dex.push({ label: qsTr("Rate"), value: o.rate, name: "rate" })
        return dex
    }
    if (kind === "Stake")
        return [{ label: qsTr("Network"), value: o.network, name: "network" },
                { label: qsTr("Created"), value: o.created, name: "created" },
                { label: qsTr("Price"), value: o.price, name: "price" },
                { label: qsTr("Node address"), value: o.node_addr, name: "nodeAddress" }]
    return []
}

// The rows of the details panel: [{label, value, copy (notice text or "")}].
function detailRows(kind, o) {
    var keys = kind === "DEX"
        ? [[qsTr("Order Type"), o.srv_uid, ""], [qsTr("Created"), o.created, qsTr("Date copied")],
           [qsTr("Hash"), o.hash, qsTr("Hash copied")], [qsTr("Network"), o.network, ""],
           [qsTr("Status"), o.status, ""], [qsTr("Amount"), o.amount, qsTr("Amount copied")],
           [qsTr("Buy Token"), o.buyToken, ""], [qsTr("Sell Token"), o.sellToken, ""],
           [qsTr("Filled"), o.filled, ""], [qsTr("Rate"), o.rate, qsTr("Rate copied")]]
        : [[qsTr("Order Type"), o.srv_uid, ""], [qsTr("Created"), o.created, qsTr("Date copied")],
           [qsTr("Hash"), o.hash, qsTr("Hash copied")], [qsTr("Network"), o.network, ""],
           [qsTr("Version"), o.version, ""], [qsTr("Direction"), o.direction, ""], [qsTr("Units"), o.units, ""],
           [qsTr("Price"), o.price, qsTr("Price copied")], [qsTr("Price Token"), o.price_token, ""],
           [qsTr("Price Unit"), o.price_unit, ""], [qsTr("Node Location"), o.node_location, qsTr("Location copied")],
           [qsTr("Node Address"), o.node_addr, qsTr("Address copied")]]
    return keys.map(function (k) { return { label: k[0], value: k[1] === undefined ? "" : String(k[1]), copy: k[2] } })
}
