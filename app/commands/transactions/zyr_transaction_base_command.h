// ZyrTransactionBaseCommand: the base of every transaction command, below the pipeline. It
// normalises the caller's parameters before a transaction is built (network named, node URL
// from the operation, token and receiver synonyms mapped onto the keys the commands read,
// fee data completed by the command base), adds the operation's queue hash and wallet
// address to every result so the caller can match the answer to its queued operation, and
// answers a stop request (the pipeline does not read the flag: a transaction that has
// started runs to its end or its first failure).
//
// One object per execution on a worker thread, like every command.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

class ZyrTransactionBaseCommand : public ZyrAbstractCommand {
public:
    explicit ZyrTransactionBaseCommand(const std::string& name);
    ~ZyrTransactionBaseCommand() override;

    // Normalises `params` in place. Empty when the command may go on, else the reason.
    std::string checkParams(ZyrJsonObject& params);
    // Sets "queueHash" and "wallet_address" in `result` from the context, else from the
    // parameters; a key whose text is empty is not set.
    void resultObjectUpdate(ZyrJsonObject& result, const ZyrJsonObject& params) const;
    static void resultObjectUpdate(ZyrJsonObject& result, const CommandExecution::OperationContext& context,
                                   const ZyrJsonObject& params);

    void forceStopAllOperations() override;
};
