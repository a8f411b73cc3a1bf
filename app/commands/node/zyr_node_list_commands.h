// The other nodes a network knows, read on a worker thread:
//
// - ZyrNodeListCommand: the rows of the node's "node list" table as records
//   ({"result": [{"node address", "ipv4", "port", "date"}]}), or {"error": the node's text}
//   when it holds no row.
// - ZyrGetNodeIPCommand: the IPv4 address and port of the node address "addr", or of each
//   address of "jsonArray" (an array or its JSON text), looked up in that table; the later of
//   two rows of one address wins. An address that is not there answers "unknown ip".
// - ZyrNodeDumpCommand: the node's "node dump" text ({"result": text} when it names
//   "node_addr", else {"error": text}); a stop request made before it starts answers the
//   abort text and sends nothing.
//
// ZyrNodeListCommand asks the operation's node, else the caller's "nodeUrl"; the other two ask
// the operation's node only. When no table text came back (a refused request, a node error,
// no reply), "error" carries that reason rather than an empty text.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrNodeListCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetNodeIPCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrNodeDumpCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;
};
