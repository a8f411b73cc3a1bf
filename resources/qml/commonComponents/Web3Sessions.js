// How a dApp session is shown: its name, whether it is local, and its expiry line.
.pragma library
.import "qrc:/widgets/ShellLogic.js" as Logic

function blank(text) {
    return text === undefined || text === null || text === "" || text === "undefined" || text === "null"
}

// "+" stands for a blank in names the dApps send; percent escapes are decoded too.
function decodeName(text) {
    var plain = String(text).replace(/\+/g, " ")
    try {
        return decodeURIComponent(plain)
    } catch (e) {
        return plain
    }
}

function isLocal(url) {
    var u = blank(url) ? "" : String(url)
    return u.indexOf("127.0.0.1") >= 0 || u.indexOf("localhost") >= 0 || u.indexOf("0.0.0.0") >= 0
}

function displayName(session) {
    var name = session ? session.peerName : ""
    if (!blank(name))
        return decodeName(name)
    return isLocal(session ? session.peerUrl : "") ? qsTr("Local Application") : qsTr("Connected dApp")
}

function displayUrl(url) {
    return blank(url) ? "" : String(url)
}

// {text, color} of the expiry line for `expiry` seconds since the epoch, `now` likewise.
function expiry(expirySecs, nowSecs) {
    var d = Math.floor(Number(expirySecs) - Number(nowSecs))
    if (d <= 0)
        return { text: qsTr("Expired"), color: "#ef4444" }
    var days = Math.floor(d / 86400)
    var hours = Math.floor((d % 86400) / 3600)
    var minutes = Math.floor((d % 3600) / 60)
    var text
    if (days > 0)
        text = qsTr("Expires in %1d %2h").arg(days).arg(hours)
    else if (hours > 0)
        text = qsTr("Expires in %1h %2m").arg(hours).arg(minutes)
    else
        text = qsTr("Expires in %1m").arg(minutes)
    var color = d < 3600 ? "#ef4444" : (d < 86400 ? "#f59e0b" : "#22c55e")
    return { text: text, color: color }
}

// The rows of a dApp call that waits for the user's approval (the held-call information of
// the Web3 module): the site that asks, the dApp's name, and which method. `texts` as in
// ShellLogic.textsOf (the Web3 module).
function directCallRows(info, texts) {
    var t = Logic.textsOf(texts)
    var rows = [Logic.originRow(info.sessionUrl, texts),
                { label: qsTr("dApp:"), value: blank(info.sessionName) ? qsTr("Unknown")
                                                                     : t.text(decodeName(info.sessionName), Logic.NAME_CHARS),
                  copy: false }]
    rows.push({ label: qsTr("Method:"), value: info.method ? t.text(info.method, Logic.NAME_CHARS) : "", copy: false })
    return rows
}
