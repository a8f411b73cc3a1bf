// Helpers of the confirmation components: which keys are sensitive, and the data with them
// left out. The data handed in is never changed; filtered copies are returned.
.pragma library

// password, passphrase, secret, seed, mnemonic, or "private" followed by "key" directly or
// after one underscore, blank or hyphen; case is ignored.
var sensitivePattern = /password|passphrase|secret|seed|mnemonic|private[_\s-]?key/i

function isSensitiveKey(key) {
    return sensitivePattern.test(String(key))
}

// A copy of `value` without the entries whose key is sensitive, at every depth of nested
// objects and inside arrays.
function withoutSensitive(value) {
    if (Array.isArray(value))
        return value.map(withoutSensitive)
    if (value !== null && typeof value === "object") {
        var copy = {}
        for (var key in value) {
            if (!isSensitiveKey(key))
                copy[key] = withoutSensitive(value[key])
        }
        return copy
    }
    return value
}

// The body rows that may be shown: rows with a sensitive name are left out, and so are rows
// without a value when `dropEmpty` is set.
function visibleRows(body, dropEmpty) {
    if (!body || !body.length)
        return []
    var rows = []
    for (var i = 0; i < body.length; ++i) {
        var row = body[i]
        if (!row || isSensitiveKey(row.name || ""))
            continue
        if (dropEmpty && (row.info === undefined || row.info === null || String(row.info) === ""))
            continue
        rows.push(row)
    }
    return rows
}

// The technical view's text: the filtered value as JSON indented by two spaces.
function technicalText(rawParams) {
    if (rawParams === undefined || rawParams === null)
        return ""
    return JSON.stringify(withoutSensitive(rawParams), null, 2)
}
