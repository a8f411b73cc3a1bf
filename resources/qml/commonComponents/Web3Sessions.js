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
// Who asks for a held call or a rejection offer (the dispatcher's "session*" keys).
function heldSource(info) {
    return Logic.sessionSource({ protocolId: info.sessionProtocol, peerUrl: info.sessionUrl,
                                 localProgram: info.sessionLocalProgram === true,
                                 askerUnknown: info.sessionAskerUnknown === true })
}

function directCallRows(info, texts) {
    var t = Logic.textsOf(texts)
    var rows = [Logic.whoRow(heldSource(info), texts),
                { label: qsTr("dApp:"), value: Logic.dappName(info.sessionName, texts), copy: false, clamp: true }]
    rows.push({ label: qsTr("Method:"), value: info.method ? t.text(info.method, Logic.NAME_CHARS) : "", copy: false })
    return rows
}

// The offer made after the user rejected several requests of one dApp in a row: its text
// (who asks and the dApp's name, as plain text) and buttons. Disconnecting is offered first;
// blocking the site only for a dApp that is a site (never a program on this computer).
// `answer(index)` of the buttons: {disconnect, block}.
function rejectionOffer(info, texts) {
    var who = Logic.whoAsks(heldSource(info), texts)
    var canBlock = who.kind !== "local"
    var buttons = [qsTr("Disconnect")]
    if (canBlock)
        buttons.push(qsTr("Disconnect and block the site"))
    buttons.push(qsTr("Keep connected"))
    return {
        title: qsTr("Keep this dApp connected?"),
        text: qsTr("You rejected %1 requests in a row from %2 (%3). Its further requests wait until you answer here.")
              .arg(Number(info.rejected)).arg(Logic.dappName(info.sessionName, texts)).arg(who.text),
        buttons: buttons,
        answer: function (index) {
            var last = buttons.length - 1
            return { disconnect: index >= 0 && index < last, block: canBlock && index === 1 }
        }
    }
}
