// Tells once when one of the user's own transfers leaves "Pending" or "Queued" for its verdict
// ("Sent", "Error", "Declined"), with its reason: a screen reader on another control hears
// nothing of a row that changes in a list. `announce` carries the words and whether it went.
import QtQuick
import QtQml.Models
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
import "qrc:/commonComponents/FailureWords.js" as FailureWords

Instantiator {
    id: announcer
    signal announce(string text, bool success)
    // The status last seen of each transfer, by its hash, kept while rows come and go.
    property var lastSeen: ({})

    function words(row, verdict) {
        var amount = row.value + " " + row.token
        if (verdict === "Sent")
            return qsTr("Your transfer of %1 is sent.").arg(amount)
        var reason = verdict === "Error" ? FailureWords.failureText(row.failure) : qsTr("The network declined it.")
        return qsTr("Your transfer of %1 failed: %2").arg(amount).arg(reason)
    }
    function seen(row) {
        var verdict = Texts.statusText(row)
        var keys = [String(row.tx_hash || ""), String(row.queue_hash || "")].filter(function (k) { return k !== "" && k !== "UNKNOWN" })
        var before = ""
        for (var i = 0; i < keys.length && before === ""; ++i)
            before = lastSeen[keys[i]] || ""
        for (var j = 0; j < keys.length; ++j)
            lastSeen[keys[j]] = verdict
        if ((before === "Pending" || before === "Queued") && (verdict === "Sent" || verdict === "Error" || verdict === "Declined"))
            announce(words(row, verdict), verdict === "Sent")
    }

    delegate: QtObject {
        required property var model
        readonly property string watched: [model.status, model.tx_status, model.tx_hash, model.queue_hash, model.failure].join("|")
        onWatchedChanged: announcer.seen(Texts.rowFromModel(model))
        Component.onCompleted: announcer.seen(Texts.rowFromModel(model))
    }
}
