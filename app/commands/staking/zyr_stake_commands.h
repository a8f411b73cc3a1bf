// Validator staking and poll commands, read on a worker thread; each sends one node line
// and hands the reply to its reader (zyr_stake_readers.h):
//
// - ZyrGetListKeysCommand: "srv_stake list keys" → the delegated keys and the staking totals.
// - ZyrGetRewardCommand: "srv_stake reward … -brief" → a validator's rewards and totals.
// - ZyrGetSrvStakeCheck: "srv_stake check" → the node's check of a validator order.
// - ZyrCreateStakeOrder: "srv_stake order create" → whether the order was made, its hash.
//   An empty network, fee or certificate name is refused before anything is sent.
// - ZyrSrvStakeRemove: does nothing and answers {}.
// - ZyrVoitingListCommand / ZyrVoitingDumpCommand: "poll list" / "poll dump".
//
// The parameters reach the request unchanged: the operation's node address wins, the
// caller's "nodeUrl" is used only when the operation has none.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#define ZYR_STAKE_COMMAND(Name)                                        \
    class Name : public ZyrAbstractCommand {                           \
    public:                                                            \
        using ZyrAbstractCommand::ZyrAbstractCommand;                  \
        ZyrJsonValue executeCommand(const ZyrJsonObject& params) override; \
    };

ZYR_STAKE_COMMAND(ZyrGetListKeysCommand)
ZYR_STAKE_COMMAND(ZyrGetRewardCommand)
ZYR_STAKE_COMMAND(ZyrGetSrvStakeCheck)
ZYR_STAKE_COMMAND(ZyrCreateStakeOrder)
ZYR_STAKE_COMMAND(ZyrSrvStakeRemove)
ZYR_STAKE_COMMAND(ZyrVoitingListCommand)
ZYR_STAKE_COMMAND(ZyrVoitingDumpCommand)

#undef ZYR_STAKE_COMMAND
