// Network list, state, status and fee commands; see zyr_network_commands.h.
#include "app/commands/network/zyr_network_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/fee_response.h"
#include "app/requests/zyr_network_responses.h"

#include <cstdlib>
#include <map>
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
    ZyrJsonObject copy = params;
    copy.insert("nodeUrl", nodeUrl);
    return Zyr::jsonObjectToParamMap(copy);
}

const std::map<std::string, std::string>& stateStrings()
{
    static const std::map<std::string, std::string> table = {
        {"NET_STATE_OFFLINE", "OFFLINE"},
        {"NET_STATE_ONLINE", "ONLINE"},
        {"NET_STATE_LINKS_PREPARE", "LINKS PREPARE"},
        {"NET_STATE_LINKS_ESTABLISHED", "LINKS ESTABLISHED"},
        {"NET_STATE_LINKS_CONNECTING", "LINKS CONNECTING"},
        {"NET_STATE_SYNC_CHAINS", "SYNC CHAINS"},
        {"NET_STATE_SYNC_GDB", "SYNC GDB"},
        {"NET_STATE_ADDR_REQUEST", "ADDR REQUEST"},
        {"UNDEFINED", "ERROR"},
    };
    return table;
}

// The percentage bar of the networks screen spans 45 units; the factor is the single-precision
// 0.45 the screens have always been fed, kept so that stored figures compare equal.
constexpr double kSyncFactor = 0.44999998807907104;

}  // namespace

ZyrJsonValue ZyrGetListNetworksCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrListNetworksRequest request(operationContext());
    const auto [data, error] =
        ZyrRequestBase::getJsonResultDoc(request.requestToNode(nodeParams(params, operationContext().nodeUrl)),
                                         "net list");
    if (!error.empty())
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetListNetworksCommand") << "Get net list. Error:" << error;
    const ZyrJsonArray list = data.toArray();
    if (!data.isArray() || list.isEmpty() || !list.at(0).isObject())
        return ZyrJsonValue();
    return single("result", list.at(0).toObject().value("networks").toArray());
}

std::string ZyrGetNetworksStateCommand::convertState(const std::string& state)
{
    const auto found = stateStrings().find(state);
    if (found != stateStrings().end())
        return found->second;
    static const std::string kPrefix = "NET_STATE_";
    if (state.compare(0, kPrefix.size(), kPrefix) == 0)
        return state.substr(kPrefix.size());
    return state;
}

ZyrJsonObject ZyrGetNetworksStateCommand::stateRecord(const NetworkSpace::NetworkStatus& status,
                                                      const std::string& asked, const std::string& error)
{
    ZyrJsonObject record;
    record.insert("name", status.networkName.empty() ? asked : status.networkName);
    record.insert("networkState", status.currentState);
    record.insert("targetState", status.targetState);
    record.insert("nodeAddress", status.nodeAddress);
    record.insert("errorMessage", error);
    record.insert("linksCount", status.requiredLinks.empty() ? std::string("0") : status.requiredLinks);
    record.insert("activeLinksCount", status.activeLinks.empty() ? std::string("0") : status.activeLinks);
    record.insert("displayNetworkState", convertState(status.currentState));
    record.insert("displayTargetState", convertState(status.targetState));
    const double percent = status.syncPercent.empty() ? 0.0 : std::strtod(status.syncPercent.c_str(), nullptr);
    record.insert("syncPercent", percent * kSyncFactor);
    record.insert("syncPercentRaw", status.syncPercent);
    return record;
}

ZyrJsonValue ZyrGetNetworksStateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string& nodeUrl = operationContext().nodeUrl;
    const std::string network = params.value("network").toString(std::string());
    const ZyrJsonArray listed = params.value("network_list").toArray();

    std::vector<std::string> names;
    if (!network.empty()) {
        names.push_back(network);
    } else if (listed.isEmpty()) {
        names = ZyrListNetworksResponse(operationContext()).getListNetworks(nodeParams(params, nodeUrl));
    } else {
        for (int i = 0; i < listed.size(); ++i)
            names.push_back(listed.at(i).toString(std::string()));
    }

    ZyrJsonArray records;
    for (const std::string& name : names) {
        std::string error;
        const NetworkSpace::NetworkStatus status =
            ZyrNetworkStatusResponse().getNetworkStatus({{"network", name}, {"nodeUrl", nodeUrl}}, &error);
        if (!error.empty())
            ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetNetworksStateCommand")
                << "Error. There are problems in the output." << error;
        records.append(stateRecord(status, name, error));
    }
    return single("result", std::move(records));
}

ZyrJsonObject ZyrGetNetworkStatusCommand::statusRecord(const NetworkSpace::NetworkStatus& status)
{
    ZyrJsonObject record;
    record.insert("name", status.networkName);
    record.insert("state", status.currentState);
    record.insert("targetState", status.targetState);
    record.insert("nodeAddress", status.nodeAddress);
    record.insert("activeLinksCount", status.activeLinks);
    record.insert("linksCount", status.requiredLinks);
    return record;
}

ZyrJsonValue ZyrGetNetworkStatusCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetNetworkStatusCommand")
            << "[" + commandName() + "] Aborting executeCommand - application is shutting down";
        return single("error", "Network status request aborted - application shutting down");
    }
    std::string error;
    const NetworkSpace::NetworkStatus status =
        ZyrNetworkStatusResponse().getNetworkStatus(nodeParams(params, operationContext().nodeUrl), &error);
    return single("result", statusRecord(status));
}

void ZyrGetNetworkStatusCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrGetNetworkStatusCommand")
        << "[" + commandName() + "] forceStopAllOperations() called - stopping network status request";
    ZyrAbstractCommand::forceStopAllOperations();
}

ZyrJsonObject ZyrGetFeeCommand::feeAnswer(const NetworkSpace::FeeInfoStruct& fee, const std::string& network,
                                          const std::string& readError)
{
    ZyrJsonObject validator;
    for (const char* statistic : {"min", "max", "average", "median"}) {
        const auto found = fee.validatorFees.find(statistic);
        if (found == fee.validatorFees.end()) {
            ZyrJsonObject failure = single("result", "Error");
            failure.insert("error", !readError.empty() ? readError
                                                       : "The fee of network " + network +
                                                             " lacks the validator statistic \"" + statistic + "\"");
            return failure;
        }
        std::string coins = found->second.feeCoins;
        std::string mivanto = found->second.feeMivanto;
        // A node without validator fees yet reports "0.0" as its average and median; the
        // wallet then proposes 0.05 so that a transaction can still be made.
        const std::string name(statistic);
        if ((name == "average" || name == "median") && coins == "0.0") {
            coins = "0.05";
            mivanto = "50000000000000000";
        }
        validator.insert(name + "_fee_coins", coins);
        validator.insert(name + "_fee_mivanto", mivanto);
    }
    validator.insert("fee_ticker", fee.validatorFeeToken);

    ZyrJsonObject networkFee;
    networkFee.insert("fee_coins", fee.netFeeCoins);
    networkFee.insert("fee_mivanto", fee.netFeeMivanto);
    networkFee.insert("fee_ticker", fee.netFeeTicker);
    networkFee.insert("fee_addr", fee.netFeeAddr);
    ZyrJsonObject fees;
    fees.insert("network_fee", std::move(networkFee));
    fees.insert("validator_fee", std::move(validator));
    return single("result", single(network.c_str(), std::move(fees)));
}

ZyrJsonValue ZyrGetFeeCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string network = params.value("network").toString(std::string());
    if (network.empty()) {
        ZyrJsonObject failure = single("result", "Error");
        failure.insert("error", "The network name is not specified");
        return failure;
    }
    std::string error;
    const NetworkSpace::FeeInfoStruct fee =
        ZyrFeeResponse().getFee(nodeParams(params, operationContext().nodeUrl), &error);
    return feeAnswer(fee, network, error);
}
