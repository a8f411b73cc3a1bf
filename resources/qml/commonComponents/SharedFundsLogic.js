// The checks and the amount arithmetic of the shared-funds forms, shared by both layouts.
// Every check answers the first failure as the text the form shows, or "" when it passes.
// Amounts are decimal coin texts computed with the coin calculator `calc`; a text without a
// point would be read as mivanto, so it is completed with ".0" first.

function tagText(tag) {
    return tag && tag.length > 0 ? tag : qsTr("<tag is empty>")
}

function normalize(calc, value) {
    var v = String(value === undefined || value === null ? "" : value).trim()
    if (v === "")
        return "0.0"
    if (v.indexOf(".") < 0)
        v += ".0"
    if (v.charAt(0) === ".")
        v = "0" + v
    if (v.charAt(v.length - 1) === ".")
        v += "0"
    return calc.add(v, "0.0")
}

function isPositive(calc, value) {
    var v = String(value === undefined || value === null ? "" : value).trim()
    if (!/^[0-9]*\.?[0-9]{0,18}$/.test(v) || v === "" || v === ".")
        return false
    return calc.isGreater(normalize(calc, v), "0.0")
}

function canCreate(walletStatus, nodeConnected, nodeWorking) {
    return !!nodeConnected && !!nodeWorking && walletStatus !== "non-Active"
}

// A verificator list with `address` added: { list, error }.
function addVerificator(list, address, keyHash) {
    var a = String(address || "").trim()
    if (a === "" || list.indexOf(a) >= 0 || !keyHash)
        return { list: list, error: a !== "" && list.indexOf(a) >= 0 ? "" : qsTr("Invalid wallet address") }
    var out = list.slice()
    out.push(a)
    return { list: out, error: "" }
}

// f: tag, network, wallet, walletStatus (undefined when missing), address, amount, token,
// verificators (list), threshold (text).
function createCheck(calc, f) {
    if (!f.tag)
        return qsTr("Tag is required")
    if (!f.network || f.network === "Networks")
        return qsTr("Network must be selected")
    if (!f.wallet || f.wallet === "Wallets")
        return qsTr("Wallet must be selected")
    if (f.walletStatus === undefined || f.walletStatus === "non-Active")
        return qsTr("Selected wallet must be activated")
    if (!f.address)
        return qsTr("Cannot get wallet address for selected network")
    var amount = String(f.amount || "").trim()
    if (["", "0", "0.0", ".0", "0."].indexOf(amount) >= 0 || !isPositive(calc, amount))
        return qsTr("Amount is required")
    if (!f.token || f.token === "Tokens")
        return qsTr("Token is not selected")
    if (!f.verificators || f.verificators.length === 0)
        return qsTr("At least one verificator address is required")
    var t = String(f.threshold || "").trim()
    if (t === "")
        return qsTr("Signature threshold is required")
    if (!/^[0-9]+$/.test(t) || parseInt(t, 10) <= 0)
        return qsTr("Valid positive signature threshold is required")
    if (parseInt(t, 10) > f.verificators.length)
        return qsTr("Signature threshold cannot exceed number of verificators")
    return ""
}

// The text of a fee and balance check's answer code: `texts` by code, `other` for the rest;
// code 0 passes.
function approveText(answer, texts, other) {
    var code = answer ? answer.error : -1
    if (code === 0)
        return ""
    return texts[code] !== undefined ? texts[code] : other
}

function createApproveText(answer, balance, fee) {
    return approveText(answer, {
        1: qsTr("Error processing network information"),
        2: qsTr("Not enough available tokens. Maximum value with fee = %1.").arg(answer ? answer.availBalance : ""),
        3: qsTr("Not enough available tokens for fee. Balance = %1. Current fee value = %2").arg(balance).arg(fee),
        4: qsTr("No tokens for create transaction")
    }, qsTr("Unknown error"))
}

// The wallet part shared by refill and withdrawal: f.network, f.txHash, f.wallet,
// f.walletKnown, f.walletStatus, f.address.
function walletCheck(f) {
    if (!f.network)
        return qsTr("Network is not available")
    if (!f.txHash)
        return qsTr("Transaction hash is not available")
    if (!f.wallet)
        return qsTr("Wallet must be selected")
    if (!f.walletKnown)
        return qsTr("Selected wallet not found")
    if (f.walletStatus === "non-Active")
        return qsTr("Selected wallet must be activated")
    if (!f.address)
        return qsTr("Cannot get wallet address for selected network")
    return ""
}

function refillCheck(calc, f) {
    var w = walletCheck(f)
    if (w !== "")
        return w
    var amount = String(f.amount || "").trim()
    if (amount === "" || amount === "0" || amount === "0.0")
        return qsTr("Valid refill amount is required")
    if (!isPositive(calc, amount))
        return qsTr("Invalid refill amount")
    return ""
}

function refillApproveText(answer, balance, required) {
    return approveText(answer, {
        1: qsTr("Error processing network information"),
        3: qsTr("Not enough tokens for refill. Balance = %1. Required = %2").arg(balance).arg(required),
        4: qsTr("No tokens for create transaction")
    }, qsTr("Insufficient funds for transaction"))
}

// Each recipient's value and the total: mode "total" divides the amount equally, "equal"
// gives each the amount, "custom" takes each recipient's own amount. A total past the largest
// amount is the calculator's empty text, kept empty (added to, it would read as zero).
function distribute(calc, mode, amount, count, customAmounts) {
    var values = []
    var total = "0.0"
    if (count <= 0)
        return { values: values, total: total }
    if (mode === "custom") {
        for (var i = 0; i < count; ++i) {
            var v = customAmounts && customAmounts[i] !== undefined ? String(customAmounts[i]) : ""
            values.push(v)
            if (total !== "" && isPositive(calc, v))
                total = calc.add(total, normalize(calc, v))
        }
        return { values: values, total: total }
    }
    var a = isPositive(calc, amount) ? normalize(calc, amount) : "0.0"
    var n = count + ".0"
    var each = mode === "total" && count > 1 ? calc.divide(a, n) : a
    for (var j = 0; j < count; ++j)
        values.push(each)
    total = mode === "equal" && count > 1 ? calc.multiply(a, n) : a
    return { values: values, total: total }
}

// f: the wallet part, recipients (addresses), values (per recipient), total, fundBalance,
// token; isRecipient(address) tells a usable address of the fund's network.
function withdrawalCheck(calc, f, isRecipient) {
    var w = walletCheck(f)
    if (w !== "")
        return w
    if (!f.recipients || f.recipients.length === 0)
        return qsTr("At least one recipient is required")
    for (var i = 0; i < f.recipients.length; ++i) {
        var n = i + 1
        var a = String(f.recipients[i] || "").trim()
        if (a === "")
            return qsTr("Recipient address is required for recipient #") + n
        if (a !== "null" && a.length !== 104)
            return qsTr("Invalid recipient address format for recipient #") + n
        if (!isRecipient(a))
            return qsTr("Invalid wallet address")
        var v = String(f.values[i] === undefined ? "" : f.values[i]).trim()
        if (v === "" || v === "0" || v === "0.0")
            return qsTr("Valid amount is required for recipient #") + n
        if (!isPositive(calc, v))
            return qsTr("Invalid amount for recipient #") + n
    }
    if (f.total === "")
        return qsTr("The amount is too large")
    if (!calc.isGreater(f.total, "0.0"))
        return qsTr("Total amount must be greater than zero")
    if (calc.isGreater(f.total, normalize(calc, f.fundBalance)))
        return qsTr("Insufficient shared funds balance. Available: %1 %2, Requested: %3 %2")
            .arg(f.fundBalance).arg(f.token).arg(f.total)
    return ""
}

function withdrawalApproveText(answer, balance, fee) {
    return approveText(answer, {
        1: qsTr("Error processing network information"),
        3: qsTr("Not enough tokens for fee. Balance = %1. Required fee = %2").arg(balance).arg(fee),
        4: qsTr("No tokens for create transaction")
    }, qsTr("Insufficient funds for transaction fee"))
}

// The text a signature result shows: "Queued", "Signed" or "Sign error".
function signResultText(result) {
    if (!result)
        return qsTr("Sign error")
    if (result.idQueue !== undefined)
        return qsTr("Queued")
    if (result.success === true)
        return qsTr("Signed")
    return qsTr("Sign error")
}

// The shown value of owner i: its address when known, else one derived for the sign type,
// else its hash.
function ownerText(owners, addrs, i, signType, network, deriveFn) {
    var hash = owners[i] || ""
    if (addrs && addrs[i])
        return addrs[i]
    if (signType && network) {
        var derived = deriveFn(hash, signType, network)
        if (derived)
            return derived
    }
    return hash
}
