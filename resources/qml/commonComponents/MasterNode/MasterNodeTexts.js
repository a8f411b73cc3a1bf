// Texts and rules of the master-node screens that both layouts share: the stage and error
// texts of a registration, the start form's refusal texts and checks, the balance the
// requirements ask for, and which right panel the page shows.
.pragma library

// Launch stages (the registration's stage numbers).
var CHECK_PUBLIC_KEY = 0
var RESTARTING_NODE = 2
var SENDING_STAKE = 4
var SEND_FORM = 5
var STOP_NODE = 11
var START_NODE = 12

function stageText(stage, uploadCertificate) {
    switch (stage) {
    case 0: return uploadCertificate ? qsTr("Certificate verification") : qsTr("Creating and verification a certificate")
    case 1: return qsTr("Configuring the node")
    case 2: return qsTr("Rebooting the node")
    case 3: return qsTr("Publishing your node")
    case 4: return qsTr("Locking tokens")
    case 5: return qsTr("Requesting to become a master node")
    case 6: return qsTr("Creating an order for the validator fee")
    case 7: return qsTr("Deleting an order")
    case 8: return qsTr("Returning the configuration settings")
    case 9: return qsTr("Return of m-tokens")
    case 10: return qsTr("Deleting a node")
    case 11: return qsTr("Stopping the node")
    case 12: return qsTr("Launching the node")
    }
    return ""
}

// The text of an error code the registration reports; empty for codes without one.
function errorText(code) {
    switch (code) {
    case 0: return qsTr("There is no certificate name or signature.")
    case 1: return qsTr("An empty value was specified for freezing m-tokens.")
    case 2: return qsTr("Other problems. Contact customer support.")
    case 3: return qsTr("No stake delegate hash found in the mempool.")
    case 4: return qsTr("No stake delegate hash found in the queue.")
    case 5: return qsTr("There are node configuration problems.")
    case 6: return qsTr("The transaction may have failed.")
    case 7: return qsTr("The value of the desired commission was not found.")
    case 8: return qsTr("The transaction was not created.")
    case 9: return qsTr("There was a problem with the detention of tokens, we need to make another attempt.")
    case 10: return qsTr("The commission payment order has not been created.")
    case 11: return qsTr("Couldn't create a certificate.")
    case 12: return qsTr("The public key of the certificate was not found.")
    case 13: return qsTr("Couldn't copy the file.")
    case 14: return qsTr("Other problems.")
    case 15: return qsTr("The list of nodes has not been received.")
    case 16: return qsTr("Your node is not in the network's node list yet. Retry in a few minutes, or cancel the registration.")
    case 17: return qsTr("I couldn't add a node.")
    case 19: return qsTr("There was a problem with the return of tokens.")
    case 20: return qsTr("No stake invalidate hash found in the mempool.")
    case 21: return qsTr("Problems with stopping the node.")
    case 22: return qsTr("There is a problem with launching the node. You may not have confirmed the launch.")
    case 23: return qsTr("The wallet could not read the node's state.")
    case 24: return qsTr("The node's configuration could not be written.")
    case 25: return qsTr("The stake amount cannot be read.")
    case 26: return qsTr("The stake to return was not found in the registration.")
    case 27: return qsTr("The stake transaction was not confirmed in time. Retry to keep following it.")
    case 28: return qsTr("The node's configuration can only be changed for the node on this computer, in local node mode.")
    case 29: return qsTr("The node did not answer in time.")
    case 30: return qsTr("The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration.")
    case 31: return qsTr("The node's record could not be removed from the network's node list.")
    case 32: return qsTr("The stake transaction was rejected.")
    }
    return ""
}

// The start form's text for a refusal code of startMasterNode; empty for larger codes.
function refusalText(code) {
    switch (code) {
    case 1: return qsTr("The previous master node has not been registered yet.")
    case 2: return qsTr("The certificate name is not specified correctly")
    case 3: return qsTr("There is no path to the certificate.")
    case 4: return qsTr("The wallet name is not specified.")
    case 5: return qsTr("This wallet name was not found in the list of wallets.")
    case 6: return qsTr("You need to unlock your wallet.")
    case 7: return qsTr("The wallet must belong to the node.")
    }
    return ""
}

// The balance line of the requirements: %1 the native ticker, %2 the stake ticker.
function balanceRequirement(network, nativeTicker, stakeTicker) {
    if (network === "Pravon")
        return qsTr("At least 100000 $%1 ready for staking or at least 100 %2 (received for prior stakes in total of at least 100000 $%1)")
            .arg(nativeTicker).arg(stakeTicker)
    return qsTr("At least 10000 $%1 ready for staking or at least 10 %2 (received for prior stakes in total of at least 10000 $%1)")
        .arg(nativeTicker).arg(stakeTicker)
}

// An amount as the user typed it, as coin text: whole numbers ("100") get ".0", since the
// calculator reads plain digits as the smallest unit.
function coinText(text) {
    var t = String(text || "").trim()
    return /^[0-9]+$/.test(t) ? t + ".0" : t
}

// The validator fee within its bounds, as coin text. math: the coin calculator.
function boundedFee(math, text) {
    var fee = coinText(text)
    if (!math.isValid(fee) || math.isLess(fee, "0.000000000000000001"))
        fee = "0.000000000000000001"
    if (math.isGreater(fee, "100.0"))
        fee = "100.0"
    return fee
}

// The form's own checks before the module is asked, in order; the first failure's text or "".
// math: the coin calculator (isValid, isLess, isGreater).
function formError(math, form, balance) {
    if (form.certLogic === "existingCertificate" && !form.certPath)
        return qsTr("There is no path to the certificate.")
    var stake = coinText(form.stakeValue)
    if (stake === "" || !math.isValid(stake) || !math.isGreater(stake, "0") || math.isLess(stake, "10.0"))
        return qsTr("The specified value is less than the minimum required.")
    if (!math.isValid(coinText(balance)) || math.isLess(coinText(balance || "0"), stake))
        return qsTr("The balance is less than the stake you entered.")
    return ""
}

// Which right panel the page shows: "actions", "done" or "progress".
function panelKind(module) {
    if (module.isMasterNode)
        return "actions"
    var regNetwork = module.getDataRegistration("network")
    var same = regNetwork !== undefined && String(regNetwork) === module.currentNetwork
    if (module.isSandingDataStage && same)
        return "done"
    if (module.creationStage > 0 && same)
        return "progress"
    if (module.isRegistrationNode && same)
        return "progress"
    return "actions"
}
