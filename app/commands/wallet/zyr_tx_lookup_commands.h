// Looking one transaction up by its hash and network: ZyrLedgerTxHashCommand answers the
// ledger's record as the node gives it ({"result": record} or {"error": text});
// ZyrGetTxHistoryByTx answers a condensed history record with the signer and conditional
// output details pulled out. Both run once on a worker thread and never throw.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrLedgerTxHashCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    // The node address is always the operation's own; a "nodeUrl" parameter is replaced.
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetTxHistoryByTx : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
