// A network's state in words for a person, for both layouts' network rows: the node's own
// names (NET_STATE_ONLINE, "LINKS CONNECTING") never reach the screen; a state the wallet does
// not know is named as the node gave it, after the words that say so.
.pragma library

// The state the node reports for a network, as a person reads it. `shown`: the node's own
// display text, used only to name a state this table does not know.
function stateText(state, shown) {
    switch (String(state || "")) {
    case "NET_STATE_ONLINE": return qsTr("Online")
    case "NET_STATE_OFFLINE": return qsTr("Offline — not connected to the network")
    case "NET_STATE_LOADING": return qsTr("Starting")
    case "NET_STATE_LINKS_PREPARE": return qsTr("Preparing to connect")
    case "NET_STATE_LINKS_CONNECTING": return qsTr("Connecting to other nodes")
    case "NET_STATE_LINKS_ESTABLISHED": return qsTr("Connected to other nodes")
    case "NET_STATE_ADDR_REQUEST": return qsTr("Asking for a network address")
    case "NET_STATE_SYNC_CHAINS":
    case "NET_STATE_RESYNC_CHAINS":
    case "NET_STATE_SYNC_GDB": return qsTr("Catching up with the network")
    case "":
    case "UNDEFINED":
    case "ERROR": return qsTr("Not known: the node did not say")
    }
    var name = String(shown || state)
    return qsTr("Not known (the node says \"%1\")").arg(name)
}

// The state the network was asked to reach, in short words.
function targetText(state, shown) {
    if (state === "NET_STATE_OFFLINE")
        return qsTr("Offline")
    return stateText(state, shown)
}

// The label of the button that takes a network online or offline.
function switchText(state, target) {
    return target !== "NET_STATE_ONLINE" && state !== "NET_STATE_ONLINE" ? qsTr("Go online") : qsTr("Go offline")
}
