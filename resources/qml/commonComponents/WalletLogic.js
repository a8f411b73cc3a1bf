// What the wallet screens of both layouts compute: the hint of the disabled "Get started",
// the signature names, the creation form's checks, the creation reply and explorer links.
.pragma library

// The hint shown while "Get started" is disabled, by node mode (0 local, 1 remote, 2 light).
function startHint(nodeMode, nodeUrl) {
    if (nodeMode === 1 && (!nodeUrl || nodeUrl === ""))
        return qsTr("To get started, enter the node address in Settings → General → Remote node address")
    if (nodeMode === 0)
        return qsTr("Waiting for local node connection...")
    return qsTr("Waiting for node connection...")
}

var signatureNames = {
    "sig_dil": "Crystal-Dilithium", "sig_bliss": "Bliss", "sig_picnic": "Picnic", "sig_tesla": "Tesla",
    "sig_falcon": "Falcon", "sig_sphincs": "Sphincs", "sig_multi_chained": "Multi-signature"
}

function signatureName(signature) {
    var s = String(signature || "")
    if (s.indexOf(",") >= 0 || s.indexOf("sig_multi_chained") >= 0)
        return qsTr("Multi-signature")
    return signatureNames[s] !== undefined ? signatureNames[s] : s
}

// The signature types the creation form offers: the first three in creation, all in restore.
function signatureTypes(restore) {
    var all = [
        { name: "Dilithium", sign: "sig_dil", label: qsTr("Recommended") },
        { name: "Falcon", sign: "sig_falcon", label: "" },
        { name: "Sphincs+", sign: "sig_sphincs", label: "" },
        { name: "Bliss", sign: "sig_bliss", label: qsTr("Deprecated") },
        { name: "Picnic", sign: "sig_picnic", label: qsTr("Deprecated") }
    ]
    return restore ? all : all.slice(0, 3)
}

// The longest wallet name a wallet file takes, in bytes of UTF-8.
var walletNameMax = 64
function utf8Length(text) {
    var n = 0
    var s = String(text)
    for (var i = 0; i < s.length; ++i) {
        var c = s.charCodeAt(i)
        if (c < 0x80) n += 1
        else if (c < 0x800) n += 2
        else if (c >= 0xD800 && c <= 0xDBFF) { n += 4; ++i }
        else n += 3
    }
    return n
}

// What is wrong with a wallet name as typed (not counting an empty one), or "".
function walletNameError(name) {
    var trimmed = String(name).trim()
    var bytes = utf8Length(trimmed)
    // The field takes at most walletNameMax characters; a letter outside A–Z takes two or more
    // of the file's places.
    if (bytes > walletNameMax)
        return qsTr("The wallet name is too long: it takes %1 of the %2 places a wallet name has (a letter outside A–Z takes two or more). Shorten it.")
            .arg(bytes).arg(walletNameMax)
    if (trimmed.indexOf("/") >= 0 || trimmed === "." || trimmed === "..")
        return qsTr("A wallet name cannot hold \"/\" or be \".\" or \"..\".")
    return ""
}

// The creation form's checks, in order; "" when all pass. `form`: name, existing (bool),
// protected (bool), password, confirmation, multi (bool), chosen (list of signature types,
// "" for a combo box without a choice).
function checkCreateForm(form) {
    if (String(form.name).trim() === "")
        return qsTr("Fill in the name of wallet")
    var nameError = walletNameError(form.name)
    if (nameError !== "")
        return nameError
    if (form.existing)
        return qsTr("A wallet with that name already exists.")
    if (form.protected && String(form.password).length < 4)
        return qsTr("Wallet password must contain at least 4 characters")
    if (form.protected && form.password !== form.confirmation)
        return qsTr("You entered two different passwords. Please try again.")
    if (form.multi && form.chosen.length < 2)
        return qsTr("Please add at least 2 signature algorithms for multi-signature wallet")
    for (var i = 0; i < form.chosen.length; ++i)
        if (form.chosen[i] === "")
            return qsTr("Please select signature algorithms for all visible comboboxes")
    return ""
}

// The signature type sent to the command: the chosen type, or "sig_multi_chained" and each
// chosen type, separated by single blanks.
function signatureType(multi, chosen) {
    if (!multi)
        return chosen.length > 0 ? chosen[0] : ""
    return ["sig_multi_chained"].concat(chosen).join(" ")
}

// The creation reply (a map: {"result": ...} or {"error": ...}) as {success, message}.
function createResult(reply) {
    if (reply === null || typeof reply !== "object")
        return { success: false, message: qsTr("Unexpected server response") }
    if (reply.error !== undefined)
        return { success: false, message: String(reply.error) }
    if (reply.result === undefined || reply.result === null)
        return { success: false, message: qsTr("Unexpected server response") }
    return { success: !!reply.result.success, message: String(reply.result.message || "") }
}

// The block explorer's datum page of a transaction, or "" when the hash is no hex text: the
// node supplies hash and network, so only a hash of hex digits is opened and the network
// name is percent-encoded.
function explorerUrl(base, hash, network) {
    var h = String(hash || "")
    if (!/^(0x)?[0-9A-Fa-f]+$/.test(h) || !base)
        return ""
    return base + "datum-details/" + h + "?net=" + encodeURIComponent(String(network || ""))
}

// The notice of a wallet removal reply (a map): {text, success}.
function removeResult(reply) {
    var r = reply !== null && typeof reply === "object" ? reply.result : undefined
    if (r === null || typeof r !== "object") {
        var why = reply !== null && typeof reply === "object" && reply.error !== undefined ? String(reply.error) : ""
        return { text: why !== "" ? why : qsTr("Remove error"), success: false }
    }
    return { text: qsTr("Removed ") + String(r.message || ""), success: !!r.success }
}

// The total supply of a token in coins, "Unlimited" for zero.
function supplyText(supply) {
    var s = String(supply === undefined ? "" : supply)
    if (s === "" || /^0*(\.0*)?$/.test(s))
        return qsTr("Unlimited")
    return s
}
