// The staking, poll and shared-funds transaction commands. Each composes in-process through
// the chain SDK (reached through ZyrStakingComposeCalls), is registered and requested under
// its class name and supplies only preparationJson, the unsigned transaction.
//
//   ZyrTxStakeLock        coins locked until a date; the delegated "m" token issued for them
//   ZyrTxStakeTake        a lock taken back once its date has passed
//   ZyrTxStakeDelegate    a stake delegated to a validator (key from a certificate)
//   ZyrTxStakeInvalidate  a delegated stake taken back by its transaction hash
//   ZyrTxOrderStaker      a staker's order for validator delegation, with its tax
//   ZyrTxVoting           a poll: question, options, expiry, vote limit and rules
//   ZyrTxVote             the wallet's vote for one option of a poll
//   ZyrTxSharedHold       shared funds created: owners, minimum signatures, optional tag
//   ZyrTxSharedRefill     shared funds refilled (by hold hash or shared-funds address)
//   ZyrTxSharedTake       a take from shared funds to one or several receivers
//   ZyrTxSharedSign       the wallet's signature added to a take waiting in the mempool, once
//                         the wallet is found among the funds' owners
#pragma once

#include "app/commands/transactions/zyr_abstract_transaction_command.h"

class ZyrWorkerFactory;

#define ZYR_STAKING_TRANSACTION_COMMAND(Name)                                                  \
    class Name : public ZyrAbstractTransactionCommand {                                        \
    public:                                                                                    \
        explicit Name(const std::string& name) : ZyrAbstractTransactionCommand(name) {}        \
        std::string preparationJson(const ZyrJsonObject& params, std::string& error) override; \
    }

ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxStakeLock);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxStakeTake);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxStakeDelegate);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxStakeInvalidate);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxOrderStaker);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxVoting);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxVote);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxSharedHold);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxSharedRefill);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxSharedTake);
ZYR_STAKING_TRANSACTION_COMMAND(ZyrTxSharedSign);

#undef ZYR_STAKING_TRANSACTION_COMMAND

// Registers the eleven commands above under their class names. Called once at start-up on
// the main thread, beside registerTransactionCommands.
void registerStakingTransactionCommands(ZyrWorkerFactory& factory);
