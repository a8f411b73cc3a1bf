// The VPN service commands, each run once on a worker thread of the command pool:
//
// - ZyrCreateVPNOrder: asks the node to create a VPN service order ("net_srv -net N order
//   create ..."). {"result": {"success": true, "message": "VPN order successfully created",
//   "hash": h}} when the node answers with a line "Created order 0x<hex>"; otherwise
//   {"error": text, "result": {"success": false, "message": text}} with the node's answer as
//   one line. The node asked is always the operation's, never a caller's "nodeUrl". The price
//   is "amount" (else "value"), the conditional transaction "tx_hash" (else "hash").
// - ZyrGetVpnServerListCommand: the VPN servers of "network": the node's service-1 orders
//   grouped by serving node, each node with its address and port from the node list, in
//   ascending node-address order; or {"error": ...} when no server is usable.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"


class ZyrCreateVPNOrder : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetVpnServerListCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
