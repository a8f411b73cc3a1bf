// Classifies what the user types or scans to connect: a WalletConnect pairing link or a
// dApp's web address.
import QtQuick

QtObject {
    objectName: "web3UrlValidator"

    function cleanInput(input) {
        return input ? String(input).trim() : ""
    }
    function isWalletConnectUri(input) {
        return cleanInput(input).indexOf("wc:") === 0
    }
    function isHttpUrl(input) {
        var t = cleanInput(input)
        return t.indexOf("http://") === 0 || t.indexOf("https://") === 0
    }
    function isValid(input) {
        return cleanInput(input) !== "" && (isWalletConnectUri(input) || isHttpUrl(input))
    }
    function getType(input) {
        if (isWalletConnectUri(input))
            return "walletconnect"
        if (isHttpUrl(input))
            return "http"
        return "unknown"
    }
    function getActionLabel(input) {
        return getType(input) === "http" ? qsTr("Open dApp") : qsTr("Connect")
    }
    function getPlaceholder() {
        return "wc:... or https://..."
    }
    function parseWalletConnectUri(uri) {
        if (!uri || String(uri).indexOf("wc:") !== 0)
            return null
        try {
            var pieces = String(uri).substring(3).split("@")
            if (pieces.length < 2)
                return null
            var rest = pieces[1].split("?")
            var params = {}
            if (rest.length > 1) {
                var pairs = rest[1].split("&")
                for (var i = 0; i < pairs.length; ++i) {
                    var kv = pairs[i].split("=")
                    if (kv.length === 2)
                        params[kv[0]] = decodeURIComponent(kv[1])
                }
            }
            return { topic: pieces[0], version: rest[0], params: params }
        } catch (e) {
            console.log("[Web3UrlValidator] Error parsing WC URI:", e)
            return null
        }
    }
    function extractDomain(url) {
        var u = url ? String(url) : ""
        var start = u.indexOf("https://") === 0 ? 8 : (u.indexOf("http://") === 0 ? 7 : -1)
        if (start < 0)
            return ""
        var rest = u.substring(start)
        var slash = rest.indexOf("/")
        return slash < 0 ? rest : rest.substring(0, slash)
    }
}
