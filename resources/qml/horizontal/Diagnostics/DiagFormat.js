// How the Diagnostics page shows the tool's figures: a figure it did not send reads "—", an
// uptime sent as bare seconds reads as the wallet's own ("00:06:00", with days before it).
.pragma library

function orDash(value) {
    var text = value === undefined || value === null ? "" : String(value).trim()
    return text === "" ? "—" : text
}

function uptime(value) {
    var text = value === undefined || value === null ? "" : String(value).trim()
    if (!/^\d+$/.test(text))
        return orDash(text)
    var total = parseInt(text, 10)
    var days = Math.floor(total / 86400)
    var rest = total % 86400
    var pad = function (n) { return (n < 10 ? "0" : "") + n }
    var clock = pad(Math.floor(rest / 3600)) + ":" + pad(Math.floor(rest % 3600 / 60)) + ":" + pad(rest % 60)
    return days > 0 ? qsTr("%1 d %2").arg(days).arg(clock) : clock
}
