// A network's id, and sending a network online, offline or to sync:
//
// - ZyrNetIdCommand: {"result": {"network", "id"}} as the node reports them for "network"
//   (an integer id as its decimal text), or {"error": text}.
// - ZyrNetworkGoToCommand: "net -net <network> go <network_active_type>"; answers
//   {"result": {"name", "state", "targetState"}} from the node's "net", "current" and "to",
//   or {"result": null} when any of them is missing or the request failed.
//
// Both send to the operation's node address; a caller's "nodeUrl" is replaced.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrNetIdCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrNetworkGoToCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
