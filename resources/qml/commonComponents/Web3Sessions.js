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

// Who asks for a session, as every view shows it (ShellLogic.whoAsks).
function who(session, texts) {
    return Logic.whoAsks(Logic.sessionSource(session), texts)
}

// Whether the session is drawn as a local connection: only a local one (never a
// WalletConnect claim), by the host of the origin it connected from.
function isLocal(session) {
    return who(session, null).local
}

function displayName(session, texts) {
    var fallback = isLocal(session) ? qsTr("Local Application") : qsTr("Connected dApp")
    return Logic.dappName(session ? session.peerName : "", texts, fallback)
}

// The line under a session's name: who asks.
function whoText(session, texts) {
    return who(session, texts).text
}

// The address opened in the browser for a session: only a web origin the wallet saw, or a
// dApp's own address (WalletConnect's, an earlier version's session) with an http(s)
// scheme; "" otherwise, and always for a program on this computer, whose Origin is made up.
function openableUrl(session) {
    var source = Logic.sessionSource(session)
    if (source.localProgram)
        return ""
    var url = source.site !== "" ? source.site : source.url
    return /^https?:\/\//i.test(url) ? url : ""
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
    var rows = [Logic.whoRow(Logic.sessionSource({ protocolId: info.sessionProtocol, peerUrl: info.sessionUrl,
                                                   localProgram: info.sessionLocalProgram === true,
                                                   askerUnknown: info.sessionAskerUnknown === true }), texts),
                { label: qsTr("dApp:"), value: Logic.dappName(info.sessionName, texts), copy: false, clamp: true }]
    rows.push({ label: qsTr("Method:"), value: info.method ? t.text(info.method, Logic.NAME_CHARS) : "", copy: false })
    return rows
}
