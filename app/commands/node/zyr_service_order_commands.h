// The node's paid-service orders ("net_srv"), read on a worker thread:
//
// - ZyrGetListOrdersCommand: the orders of "network", else of each name of "network_list"
//   (one network after another), filtered by the node with "direction", "srv_uid", "unit",
//   "token_name", "price_min" and "price_max"; {"result": {network: [order records]}}.
//   It never answers "error": a network whose reply is unusable is left out (and logged).
//   Each record holds every member of the node's order as text, "hash" taken from "order",
//   "created" as "YYYY-MM-DD hh:mm:ss" and "srv_uid" as "VPN", "Stake" or "Other".
// - ZyrGetServiceLimitsCommand: the seconds and bytes left between the provider "pr_hash" and
//   the client "cl_hash" of the service "srv_uid" in "network";
//   {"result": {"BYTES", "SEC"}}, or {"error": the whole reply text}.
//
// The node asked is the operation's, else the caller's "nodeUrl".
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrGetListOrdersCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetServiceLimitsCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
