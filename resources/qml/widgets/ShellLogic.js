// Pure helpers of the main windows: tab visibility by node mode, tab states, connection
// request rows, token lists.
.pragma library

var DEX_TAGS = ["DEX", "DEX-2"]
var NOT_REMOTE = ["Orders", "Master Node", "Diagnostics"]

// The show flag of a menu tab in a node mode (0 local, 1 remote, 2 superLight); `stored`
// is the user's own flag for the tab (undefined when the user cannot hide it).
function tabShown(tag, mode, stored) {
    if (DEX_TAGS.indexOf(tag) >= 0)
        return false
    if (mode === 1 || mode === 2) {
        if (NOT_REMOTE.indexOf(tag) >= 0)
            return false
        if (mode === 2 && tag === "Console")
            return false
        return true
    }
    return stored === undefined ? true : stored
}

// The tabs a node mode hides that other modes show, in menu order (the DEX tabs are
// hidden in every mode and so are not named).
function tabsHiddenByMode(mode) {
    var order = ["Orders", "Console", "Master Node", "Diagnostics"]
    return order.filter(function (tag) { return !tabShown(tag, mode, true) })
}

// A persisted state text as rows; an unreadable text gives no rows.
function parseStates(text) {
    if (!text)
        return []
    try {
        var rows = JSON.parse(text)
        return Array.isArray(rows) ? rows : []
    } catch (e) {
        return []
    }
}

// A peer name as it is shown: "+" read as a blank, percent-escapes decoded, "Unknown"
// when absent.
function peerName(name) {
    if (name === undefined || name === null || name === "" || name === "undefined" || name === "null")
        return qsTr("Unknown")
    var text = String(name).replace(/\+/g, " ")
    try {
        return decodeURIComponent(text)
    } catch (e) {
        return text
    }
}

// A text shown where styled text is read, taken literally.
function literal(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
}

function present(v) {
    return v !== undefined && v !== null && v !== "" && !(Array.isArray(v) && v.length === 0)
}

// A list from C++ (a string list reaches JavaScript as a list-like object, not an Array) or
// from JavaScript as a plain Array; a single text is a list of one.
function listOf(v) {
    if (v === undefined || v === null || v === "")
        return []
    if (typeof v === "string")
        return [v]
    return typeof v.length === "number" ? Array.prototype.slice.call(v) : []
}

// How texts from outside are shown: `texts` (the Web3 module) writes invisible characters
// and (in a single-line text) line breaks visibly, cuts a text at its bound, collapses the
// blank runs of a description and gives an internationalised host in both forms; without
// it texts are cut and a single-line text has its breaks written as "\u21b5".
function textsOf(texts) {
    if (texts && typeof texts.displayLine === "function")
        return { text: function (v, n) { return texts.displayLine(String(v), n) },
                 url: function (v, n) { return texts.displayUrl(String(v), n) },
                 description: function (v, n) { return texts.displayDescription(String(v), n) } }
    var cut = function (v, n) { var t = String(v); return t.length > n ? t.substring(0, n - 1) + "\u2026" : t }
    var line = function (v, n) {
        return cut(v, n).replace(/\r\n|[\r\n\u000b\u000c\u0085\u2028\u2029]/g, "\u21b5").replace(/[ \u00a0\u3000]{2,}/g, " ")
    }
    var description = function (v, n) {
        return cut(v, n).replace(/\r\n|[\r\u000b\u000c\u0085\u2028\u2029]/g, "\n").replace(/\n\s*\n[\s\n]*/g, "\n\n").trim()
    }
    return { text: line, url: line, description: description }
}

var NAME_CHARS = 256
var URL_CHARS = 256
var DESCRIPTION_CHARS = 1024
// A claimed address in the row of who asks: its mark must stay in sight (the whole address
// has a row of its own).
var CLAIM_CHARS = 128

function known(v) {
    return present(v) && String(v) !== "undefined" && String(v) !== "null"
}

// The host of an address ("" when it has none): lower case, without a trailing dot, an
// IPv6 address in its brackets.
function hostOf(url) {
    var m = /^[a-z][a-z0-9+.\-]*:\/\/(?:[^@\/?#]*@)?(\[[^\]]*\]|[^:\/?#]*)/i.exec(String(url).trim())
    return m ? m[1].toLowerCase().replace(/\.$/, "") : ""
}

// Whether an address names this computer by its host: "localhost" (or a name under it), a
// 127.x.x.x address, "[::1]" or "0.0.0.0". The words anywhere else (a path, a longer host
// such as "localhost.evil7.example") do not count.
function isLocalAddress(url) {
    var h = known(url) ? hostOf(url) : ""
    return h === "localhost" || /\.localhost$/.test(h) || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(h) || h === "[::1]"
           || h === "0.0.0.0"
}

// Who asks, decided in one place for every view (the connection request, each request of a
// session, the sessions lists, the Disconnect dialog, the sites):
// - "web": a page whose origin the wallet saw itself (`site`); shown as that origin;
// - "local": the local API saw no origin, or one without any mark of a browser
//   (`localProgram`), so no web page asked: a program on this computer;
// - "claim": WalletConnect (or anything else without a seen origin, such as a local session
//   an earlier version kept without telling a page from a program, `askerUnknown`): only
//   the address the dApp gives for itself (`url`, cut at CLAIM_CHARS), marked as its claim.
// `source`: {protocol, site, url, localProgram, askerUnknown}. Returns {kind, verified, local,
// text}, `text` a single line through the display texts of `texts` (the Web3 module).
function whoAsks(source, texts) {
    var t = textsOf(texts)
    var s = source || {}
    if (s.localProgram === true)
        return { kind: "local", verified: false, local: true, text: qsTr("A program on this computer (no web page)") }
    if (known(s.site) && s.askerUnknown !== true)
        return { kind: "web", verified: true, local: isLocalAddress(s.site), text: t.url(s.site, URL_CHARS) }
    if (s.protocol === "http" && s.askerUnknown !== true)
        return { kind: "local", verified: false, local: true, text: qsTr("A program on this computer (no web page)") }
    return { kind: "claim", verified: false, local: false,
             text: known(s.url) ? qsTr("%1 (as the dApp claims; not verified)").arg(t.url(s.url, CLAIM_CHARS))
                                : qsTr("Unknown (not verified)") }
}

// Who asks for a live session (its map from the Web3 module): a local session's address is
// the origin the wallet saw when it connected, unless a program on this computer connected
// (`localProgram`: the address is only the Origin it named) or an earlier version kept the
// session without telling (`askerUnknown`; without any address it is a program's, as every
// local session without an origin); WalletConnect's is the dApp's claim.
function sessionSource(session) {
    var s = session || {}
    var protocol = s.protocolId !== undefined ? String(s.protocolId) : String(s.protocol || "")
    var url = known(s.peerUrl) ? String(s.peerUrl) : ""
    var local = s.localProgram === true
    var unknown = !local && s.askerUnknown === true && url !== ""
    return { protocol: protocol, site: protocol === "http" && !local && !unknown ? url : "", url: url,
             localProgram: local, askerUnknown: unknown }
}

// A dApp's name as a single line (from "+" and percent escapes unless `raw`), or
// `fallback` when it gave none.
function dappName(name, texts, fallback, raw) {
    if (!known(name))
        return fallback !== undefined ? fallback : qsTr("Unknown")
    return textsOf(texts).text(raw ? String(name) : peerName(name), NAME_CHARS)
}

// A known site (the sites manager's entry: an origin, or a name an older version kept) as a
// single line through the display texts.
function siteText(site, texts) {
    var t = textsOf(texts)
    var s = known(site) ? String(site) : ""
    return s.indexOf("://") > 0 ? t.url(s, URL_CHARS) : t.text(s, NAME_CHARS)
}

// The line under a known site's name in the sites lists: the origin it connected from (when
// its name is not that origin) and, when another site goes by the same name, that it shares
// it; "" when there is nothing to add.
function siteDetail(site, origin, sharesName, texts) {
    var t = textsOf(texts)
    var parts = []
    if (known(origin) && String(origin) !== String(site))
        parts.push(t.url(String(origin), URL_CHARS))
    if (sharesName === true)
        parts.push(qsTr("shares its name with another site"))
    return parts.join(" \u00b7 ")
}

// The first row of every dApp approval: who asks (whoAsks), marked apart from what the dApp
// says of itself.
function whoRow(source, texts) {
    var who = whoAsks(source, texts)
    return { label: qsTr("Requested by:"), value: who.text, copy: false, origin: true, verified: who.verified,
             kind: who.kind }
}

// The rows of the connection-request popup: the site that asks, then what the dApp says of
// itself, the rows that decide (certificate, methods, lifetime) before the description,
// which comes last in a bounded box of its own. The mobile sheet (`raw`) shows the name
// without reading "+" and percent-escapes and always has a "URL:" row, empty when none was
// given.
function proposalRows(info, raw, texts) {
    var t = textsOf(texts)
    var name = raw ? (present(info.peerName) ? String(info.peerName) : qsTr("Unknown")) : peerName(info.peerName)
    var rows = [whoRow({ protocol: info.protocol, site: info.site, url: info.peerUrl, localProgram: info.localProgram === true },
                       texts),
                { label: qsTr("dApp:"), value: t.text(name, NAME_CHARS), copy: false, clamp: true }]
    // The desktop popup reads the texts "undefined" and "null" a page may send as no address.
    var url = present(info.peerUrl) ? String(info.peerUrl) : ""
    if (!raw && (url === "undefined" || url === "null"))
        url = ""
    if (raw || url !== "")
        rows.push({ label: qsTr("URL:"), value: url === "" ? "" : t.url(url, URL_CHARS), copy: true, clamp: true })
    if (present(info.pKeyHashCert))
        rows.push({ label: qsTr("Certificate:"), value: t.text(info.pKeyHashCert, NAME_CHARS), copy: true })
    // A WalletConnect session holds the networks and wallets listed here, and no others.
    if (info.networks !== undefined) {
        var networks = listOf(info.networks).filter(present)
        var wallets = listOf(info.wallets).filter(present)
        rows.push({ label: qsTr("Networks:"), value: t.text(networks.join(", "), DESCRIPTION_CHARS), copy: false })
        rows.push({ label: qsTr("Wallets:"),
                    value: wallets.length > 0 ? t.text(wallets.join(", "), DESCRIPTION_CHARS)
                                              : qsTr("None with an address on these networks"), copy: false })
        rows.push({ label: qsTr("Access:"),
                    value: qsTr("It can read these wallets and networks (addresses, balances, history, orders) and ask you to sign; nothing is signed or sent without your approval."),
                    copy: false })
    }
    var methods = listOf(info.allowedMethods).filter(present)
    if (methods.length > 0)
        rows.push({ label: qsTr("Methods:"), value: t.text(methods.join(", "), DESCRIPTION_CHARS), copy: false })
    if (Number(info.lifetimeDays) > 0)
        rows.push({ label: qsTr("Session lifetime:"), value: qsTr("%n days", "", info.lifetimeDays), copy: false })
    if (present(info.peerDescription))
        rows.push({ label: qsTr("Description:"), value: t.description(info.peerDescription, DESCRIPTION_CHARS),
                    copy: false, bounded: true })
    return rows
}

// The confirmation data of a dApp request for the confirmation popup and sheet: the rows
// (label, value, copy) as the popup's body, `raw` (the request as received) for the
// technical view, answered with "Approve" or "Reject". Lists from C++ become plain Arrays so
// the technical view writes them as JSON arrays.
function requestConfirmation(head, rows, raw) {
    var body = rows.map(function (r) {
        return { name: r.label, info: r.value, copyButton: r.copy === true, origin: r.origin === true,
                 bounded: r.bounded === true, clamp: r.clamp === true }
    })
    var params = {}
    if (raw !== null && raw !== undefined && typeof raw === "object") {
        for (var key in raw) {
            var v = raw[key]
            params[key] = (v !== null && typeof v === "object" && typeof v.length === "number") ? listOf(v) : v
        }
    }
    return { head: head, body: body, rawParams: params, confirmText: qsTr("Approve"), cancelText: qsTr("Reject") }
}

// The token model from a token-list reply (a map), without the tokens named "BUSD" or
// "USDT"; null when nothing changed ("isEqual") or the reply is no map.
function tokenNetworks(reply) {
    if (reply === null || typeof reply !== "object")
        return null
    var all = reply !== null && Array.isArray(reply.result) ? reply.result : []
    // Elements that are no object (network or token) are outside input gone wrong: skipped.
    var isObject = function (v) { return v !== null && typeof v === "object" && !Array.isArray(v) }
    var networks = all.filter(isObject)
    if (networks.length !== all.length)
        console.warn("[Tokens] Skipped malformed network entries:", all.length - networks.length)
    for (var i = 0; i < networks.length; ++i) {
        var tokens = Array.isArray(networks[i].tokens) ? networks[i].tokens.filter(isObject) : []
        networks[i].tokens = tokens.filter(function (t) { return t.name !== "BUSD" && t.name !== "USDT" })
    }
    return networks
}

// The text and icon of a transaction-removed reply (a map).
function removedInfo(reply) {
    var answer = reply !== null && typeof reply === "object" ? reply : {}
    var result = String(answer.result !== undefined ? answer.result : (answer.error !== undefined ? answer.error : ""))
    var removed = answer.result !== undefined && result !== "Nothing has been deleted."
    return { text: result, icon: removed ? "check_icon.png" : "no_icon.png" }
}
