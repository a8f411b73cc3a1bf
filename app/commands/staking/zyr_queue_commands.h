// The transaction-queue commands: they look into the controller's per-wallet queue and its
// removal history, or take operations out, and answer at once without asking the node.
//
// - ZyrGetQueueListCommand ("wallet_address"): {"result": [rows]}, one pending-queue row per
//   queued operation in queue order, with its position, hashes, status and mempool marks.
// - ZyrCheckQueueTransactionCommand ("queueHash", "wallet_address"): {"result": {"state",
//   "txHash", "queueHash", "walletAddr"}}, "state" being "mempool" (position 0), "queue"
//   (later) or "notFound". The master-node stages poll it; it has no failure reply.
// - ZyrTransactionsInfoQueueCommand ("queueHash", "wallet_address"): the operation's place,
//   or its removal record, or "status" "notFound" for a hash seen nowhere.
// - ZyrRemoveTransactionsQueueCommand ("wallet_address", "queueHash", "type", "addParam"):
//   the controller's removal; every removed operation is recorded in the removal history.
//
// Threads: run on workers; every read copies the controller's state under its lock.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#define ZYR_QUEUE_COMMAND(Name)                                            \
    class Name : public ZyrAbstractCommand {                               \
    public:                                                                \
        using ZyrAbstractCommand::ZyrAbstractCommand;                      \
        ZyrJsonValue executeCommand(const ZyrJsonObject& params) override; \
    };

ZYR_QUEUE_COMMAND(ZyrGetQueueListCommand)
ZYR_QUEUE_COMMAND(ZyrCheckQueueTransactionCommand)
ZYR_QUEUE_COMMAND(ZyrTransactionsInfoQueueCommand)
ZYR_QUEUE_COMMAND(ZyrRemoveTransactionsQueueCommand)

#undef ZYR_QUEUE_COMMAND
