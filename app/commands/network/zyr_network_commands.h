// The node's networks and fees, read on a worker thread:
//
// - ZyrGetListNetworksCommand: the names the node serves ({"result": [names]}, null when the
//   reply could not be read).
// - ZyrGetNetworksStateCommand: one state record per network ("network", else
//   "network_list", else every network the node lists), with display texts and a sync
//   percentage; a network whose status failed keeps its record with "errorMessage".
// - ZyrGetNetworkStatusCommand: the plain status record of "network"; the only one here that
//   honours a stop request made before it starts.
// - ZyrGetFeeCommand: the network fee and the validator fee statistics of "network",
//   {"result": {network: {...}}}, or {"result": "Error", "error": reason}.
//
// Every node request goes to the operation's node address; a caller's "nodeUrl" is replaced.
// None of them throws on a bad reply.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

namespace NetworkSpace {
struct NetworkStatus;
struct FeeInfoStruct;
}  // namespace NetworkSpace

class ZyrGetListNetworksCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetNetworksStateCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The display text of a node state name ("NET_STATE_ONLINE" -> "ONLINE", "UNDEFINED" ->
    // "ERROR", an unknown "NET_STATE_X_Y" -> "X_Y", anything else unchanged).
    static std::string convertState(const std::string& state);
    // The state record of one network: `asked` names it when the node gave no name, `error`
    // is this network's failure text (empty on success).
    static ZyrJsonObject stateRecord(const NetworkSpace::NetworkStatus& status, const std::string& asked,
                                     const std::string& error);
};

class ZyrGetNetworkStatusCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;

    // The status record, every text as the node gave it.
    static ZyrJsonObject statusRecord(const NetworkSpace::NetworkStatus& status);
};

class ZyrGetFeeCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The answer made of a fee record read for `network`: the success answer, or the failure
    // answer naming the first validator statistic that is missing. `readError` is the
    // reader's own reason, preferred when there is one.
    static ZyrJsonObject feeAnswer(const NetworkSpace::FeeInfoStruct& fee, const std::string& network,
                                   const std::string& readError);
};
