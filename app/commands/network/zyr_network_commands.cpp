// Network list, state, status and fee commands; see zyr_network_commands.h.
#include "app/commands/network/zyr_network_commands.h"

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/network/zyr_network_records.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/fee_response.h"
#include "app/requests/zyr_network_responses.h"

#include <vector>

namespace {

ZyrJsonObject single(const char* key, ZyrJsonValue value)
{
    ZyrJsonObject o;
    o.insert(key, std::move(value));
    return o;
}

// The parameters as the request map, the node address always the operation's own.
ZyrRequestParams nodeParams(const ZyrJsonObject& params, const std::string& nodeUrl)
{
    // The parameters are const and stay as the caller passed them; the replacement is made in a
    // copy.
    ZyrJsonObject copy = params;
    copy.insert("nodeUrl", nodeUrl);
    return Zyr::jsonObjectToParamMap(copy);
}

}  // namespace

// Keeps an empty list apart from a failed read: [{"networks": []}] answers {"result": []}, while
// [{"errors": ["x"]}] answers a bare null without a "result" key.
ZyrJsonValue ZyrGetListNetworksCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrListNetworksRequest request(operationContext());
    const auto [data, error] =
        ZyrRequestBase::getJsonResultDoc(request.requestToNode(nodeParams(params, operationContext().nodeUrl)),
                                         "net list");
    // An error is only logged here; the shape of the data, tested below, decides what is answered.
    if (!error.empty())
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetListNetworksCommand") << "Get net list. Error:" << error;
    const ZyrJsonArray list = data.toArray();
    // These tests guard at(0) below: a reply that is no array, is empty or does not begin with an
    // object ends here.
    if (!data.isArray() || list.isEmpty() || !list.at(0).isObject())
        return ZyrJsonValue();
    const ZyrJsonObject first = list.at(0).toObject();
    // The node's error record is no list: a failure, never "no networks" (which would empty
    // the wallet's list of networks while the node is only failing).
    if (first.contains("errors") && !first.value("networks").isArray())
        return ZyrJsonValue();
    // A first object that carries "errors" beside a real "networks" array still gets here, and its
    // names are answered.
    return single("result", first.value("networks").toArray());
}

// Settles the list of names first, then asks the node for one status after another, so the time
// taken grows with the number of networks. Records come in the order of the names, and a name
// listed twice gives two records.
ZyrJsonValue ZyrGetNetworksStateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string& nodeUrl = operationContext().nodeUrl;
    const std::string network = params.value("network").toString(std::string());
    const ZyrJsonArray listed = params.value("network_list").toArray();

    std::vector<std::string> names;
    // The single name wins: "network" = "alpha" with "network_list" = ["beta"] reads alpha only.
    if (!network.empty()) {
        names.push_back(network);
    } else if (listed.isEmpty()) {
        // An empty "network_list" means every network, not none, and costs one more request to
        // fetch the names.
        names = ZyrListNetworksResponse(operationContext()).getListNetworks(nodeParams(params, nodeUrl));
    } else {
        for (int i = 0; i < listed.size(); ++i)
            names.push_back(listed.at(i).toString(std::string()));
    }

    ZyrJsonArray records;
    for (const std::string& name : names) {
        // A dApp's session names the networks it was given; it reads no other.
        if (m_session && !m_session->canAccessNetwork(name))
            continue;
        // Declared inside the loop so that one network's failure text cannot end up in the next
        // network's record.
        std::string error;
        // Only the name and the address are sent, not the caller's other parameters, since
        // "network" may be absent there and the names come from a list.
        const NetworkSpace::NetworkStatus status =
            ZyrNetworkStatusResponse().getNetworkStatus({{"network", name}, {"nodeUrl", nodeUrl}}, &error);
        if (!error.empty())
            ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetNetworksStateCommand")
                << "Error. There are problems in the output." << error;
        // A failed network is appended as well; the asked name is passed along because the status
        // may come back without one. Only names the session may not access leave no record.
        records.append(ZyrNetworkRecords::stateRecord(status, name, error));
    }
    return single("result", std::move(records));
}

ZyrJsonValue ZyrGetNetworkStatusCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // The stop request is looked at once, before the node is asked, and the answer then has
    // "error" and no "result".
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetNetworkStatusCommand")
            << "[" + commandName() + "] Aborting executeCommand - application is shutting down";
        return single("error", "Network status request aborted - application shutting down");
    }
    std::string error;
    const NetworkSpace::NetworkStatus status =
        ZyrNetworkStatusResponse().getNetworkStatus(nodeParams(params, operationContext().nodeUrl), &error);
    return single("result", ZyrNetworkRecords::statusRecord(status));
}

// Adds a log line only; the stopping itself is left to the base class.
void ZyrGetNetworkStatusCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrGetNetworkStatusCommand")
        << "[" + commandName() + "] forceStopAllOperations() called - stopping network status request";
    ZyrAbstractCommand::forceStopAllOperations();
}

ZyrJsonValue ZyrGetFeeCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string network = params.value("network").toString(std::string());
    // Without a name there is no network to ask for or to key the answer by, so this returns
    // before any request, in the same failure shape that feeAnswer uses.
    if (network.empty()) {
        ZyrJsonObject failure = single("result", "Error");
        failure.insert("error", "The network name is not specified");
        return failure;
    }
    std::string error;
    const NetworkSpace::FeeInfoStruct fee =
        ZyrFeeResponse().getFee(nodeParams(params, operationContext().nodeUrl), &error);
    // The error is handed on untested: feeAnswer judges by the statistics present and uses this
    // text as the reason when one is missing.
    return ZyrNetworkRecords::feeAnswer(fee, network, error);
}
