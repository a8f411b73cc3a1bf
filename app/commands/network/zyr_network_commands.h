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

class ZyrGetListNetworksCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetNetworksStateCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetNetworkStatusCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;
};

class ZyrGetFeeCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
