// A failure in words for a person: what happened, whether anything was sent, what to do. The
// node's and the composition's own words ("Error code: -7 message: Not enough funds to
// transfer") stay the detail, without their code; a reason the table below knows is told in
// full, any other is named as the node gave it. Shared by both layouts' notices and lists.
.pragma library

// The node's words without the "Error code: N message: " frame (and a leading "Failed: ").
function nodeWords(raw) {
    var text = String(raw === undefined || raw === null ? "" : raw).trim().replace(walletMark, "")
    var framed = /^(?:Failed:\s*)?Error code:\s*-?\d+\s*message:\s*/i
    return text.replace(framed, "").trim()
}

// The mark the wallet puts before a failure of its own (its parameters, the composition, the
// signing): nothing reached the node, so the node refused nothing.
var walletMark = /^(?:Failed:\s*)?Refused by the wallet:\s*/i
function isWalletsOwn(raw) {
    return walletMark.test(String(raw === undefined || raw === null ? "" : raw).trim())
}

// The user's own cancel of an approval (in the words the approval answers with, English or
// translated): no refusal and no fault, told as the user's cancel.
function isCancel(raw) {
    var words = nodeWords(raw)
    if (words === "")
        return false
    var said = ["You cancelled the transaction", "Transaction cancelled",
                qsTranslate("QueuedWriteProcessor", "You cancelled the transaction"),
                qsTranslate("QueuedWriteProcessor", "Transaction cancelled")]
    return said.indexOf(words) >= 0
}

// The composition's words when the node's network fee reply has no usable fee address, and
// when the reply itself cannot be read or is missing.
var feeAddressFailures = ["failed to get addr", "failed to get addr string"]
var feeReplyFailures = ["failed to get fee", "failed to get first result", "failed to get fees",
                        "failed to get balance", "failed to get balance string", "can't get the network fee"]

// The node's words when it has no such command to run.
var lackingCommand = ["no fixture for", "method not found", "unknown command", "command not found"]

// What happened and what to do, for an operation that did not go out.
function failureText(raw) {
    if (isCancel(raw))
        return qsTranslate("QueuedWriteProcessor", "You cancelled the transaction")
    var words = nodeWords(raw)
    var lower = words.toLowerCase()
    // The queue let go of a site's operation that never went out because the site's session
    // ended (closed, or gone over a restart): the node refused nothing, nothing entered is wrong.
    if (lower === "session_closed" || /removed from the queue:\s*session_closed$/.test(lower))
        return qsTr("Nothing was sent: the site's session ended before the transfer went out.")
    if (lower.indexOf("not enough funds") >= 0 || lower.indexOf("insufficient funds") >= 0
            || lower.indexOf("not enough") >= 0 && lower.indexOf("fee") >= 0)
        return qsTr("Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again.")
    if (lower.indexOf("certificate not found") >= 0 || lower.indexOf("certificate is wrong") >= 0)
        return qsTr("Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again.")
    // A transfer the node listed neither in its mempool nor in its ledger (the queue's words).
    if (lower.indexOf("not seen in the mempool nor reported by the ledger") >= 0)
        return qsTr("The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the node, then send it again if it is not in the history.")
    // The wallet could not keep the operation on its own disk (it never went out): the cause
    // and the folder, as the queue gave them.
    var folderAt = words.lastIndexOf(" Folder: ")
    var folder = folderAt >= 0 ? words.substring(folderAt + 9).trim() : ""
    if (lower.indexOf("not enough space on the disk") >= 0)
        return folder !== "" ? qsTr("Nothing was sent: the disk that holds the wallet's data (%1) is full. Free some space on it, then send again.").arg(folder)
                             : qsTr("Nothing was sent: the disk that holds the wallet's data is full. Free some space on it, then send again.")
    if (lower.indexOf("the folder cannot be written to") >= 0)
        return folder !== "" ? qsTr("Nothing was sent: the folder that holds the wallet's data (%1) cannot be written to. Check its permissions or free the disk, then send again.").arg(folder)
                             : qsTr("Nothing was sent: the folder that holds the wallet's data cannot be written to. Check its permissions or free the disk, then send again.")
    // A fault of the node's own (HTTP 5xx): nothing the user entered is wrong.
    var server = /\bHTTP\s*(5\d\d)\b/i.exec(words)
    if (server)
        return qsTr("The node had a fault of its own (HTTP %1) and did not take the operation; nothing you entered is wrong. Try again in a few minutes; if it goes on, the node's operator has to look at it.").arg(server[1])
    if (lower.indexOf("timeout") >= 0 || lower.indexOf("timed out") >= 0 || lower.indexOf("did not answer") >= 0)
        return qsTr("The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again.")
    if (words === "")
        return qsTr("The operation did not go out and nothing was sent. Try again; if it fails again, the log says more.")
    // The node asked another network fee than the approval showed: the wallet signed nothing.
    var feeChange = /^the network fee changed to (.+)$/i.exec(words)
    if (feeChange)
        return qsTr("Nothing was sent: the node's network fee changed to %1 after you approved. Send again to see the new fee and approve it.").arg(feeChange[1])
    // The wallet's own composition stopped on the node's network fee reply: the node answered,
    // refused nothing, and nothing the user entered is at fault.
    if (feeAddressFailures.indexOf(lower) >= 0)
        return qsTr("Nothing was sent: the wallet could not read the node's network fee address. Check that the node's network is set up, then try again.")
    if (feeReplyFailures.indexOf(lower) >= 0)
        return qsTr("Nothing was sent: the wallet could not read the node's network fee. Check that the node's network is set up, then try again.")
    // The node has no such command (JSON-RPC's "method not found", a stand-in without the
    // reply): it refused nothing the user entered.
    if (/Error code:\s*-32601\b/i.test(String(raw)) || lackingCommand.some(function (w) { return lower.indexOf(w) >= 0 }))
        return qsTr("Nothing was sent: the node does not offer this operation (\"%1\"); nothing you entered is wrong. Check that the node is set up for it (its version and networks), then try again.").arg(words)
    if (isWalletsOwn(raw)) {
        if (lower.indexOf("destination address belongs to another network") >= 0)
            return qsTr("Nothing was sent: the recipient's address is of another network than the tokens. Check the address and the network, then try again.")
        if (lower.indexOf("failed to get wallet key") >= 0)
            return qsTr("Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then send again.")
        return qsTr("Nothing was sent: the wallet stopped the operation before it reached the node (\"%1\"). Check what you entered and try again.").arg(words)
    }
    return qsTr("Nothing was sent: the node refused the operation (\"%1\"). Check what you entered and try again.").arg(words)
}
