// Commands that act on the node itself or on its entry in a network's node list, run on a
// worker thread against the operation's node:
//
// - ZyrAddNodeCommand: "node add" of "network" (and "port"); {"result": "successfully"} when
//   the node says "Successfully added", else {"error": its text}.
// - ZyrNodeDel: "node del" of "addr" in "network"; {"result": "successfully"} when the node
//   says the address was deleted, else {"error": ...}.
// - ZyrNodeRestart: "exit"; {"result": ""} once sent (the node ends and is not started again),
//   {"error": reason} when nothing could be sent.
// - ZyrGetNodeVersionCommand: {"result": {"lastVersion": word}}, or the error answer with
//   both "error" and "result": {"message"}.
// - ZyrRemoveChainsOrGdbCommand: "flag" "chains" removes chain data (of "network", else of
//   every network), "gdb" the global database, no flag both (database first); any other flag
//   is refused. {"result": the node's replies as compact JSON, joined}.
//
// For the two list commands a refused request or a node error answers its own reason; an
// empty reply answers "Node is offline".
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrAddNodeCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;
};

class ZyrNodeDel : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrNodeRestart : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetNodeVersionCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrRemoveChainsOrGdbCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
