/*
 * Ties the staking, voting and queue command classes to their catalogue names by handing one
 * constant table to the registrar, which enters it into the given worker factory. Each row pairs a
 * name with the function that makes the command, and states whether it reads or writes, its group
 * and the approval it needs. No command runs here. The name constants come from this family's
 * header, except kRemoveTransactionsQueue, which comes from the framework's command names.
 */
#include "app/commands/staking/register_staking_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/staking/zyr_queue_commands.h"
#include "app/commands/staking/zyr_stake_commands.h"
#include "app/commands/staking/zyr_validator_order_command.h"

using namespace CommandExecution;

// A new command needs a name constant and a row here. In this table the Read rows ask for no
// approval and the DirectWrite rows use the default one, except the validator order, which is set
// to Always. The kind and the approval are separate columns, so changing one does not change the
// other.
void registerStakingQueryCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetListKeys, makeCommand<ZyrGetListKeysCommand>, CommandKind::Read, "staking", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetReward, makeCommand<ZyrGetRewardCommand>, CommandKind::Read, "staking", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvStakeCheck, makeCommand<ZyrGetSrvStakeCheck>, CommandKind::Read, "staking", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kCreateStakeOrder, makeCommand<ZyrCreateStakeOrder>, CommandKind::DirectWrite, "staking", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kSrvStakeRemove, makeCommand<ZyrSrvStakeRemove>, CommandKind::DirectWrite, "staking", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kVoitingList, makeCommand<ZyrVoitingListCommand>, CommandKind::Read, "voting", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kVoitingDump, makeCommand<ZyrVoitingDumpCommand>, CommandKind::Read, "voting", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetQueueList, makeCommand<ZyrGetQueueListCommand>, CommandKind::Read, "queue", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kCheckQueueTransaction, makeCommand<ZyrCheckQueueTransactionCommand>, CommandKind::Read, "queue", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kTransactionsInfoQueue, makeCommand<ZyrTransactionsInfoQueueCommand>, CommandKind::Read, "transaction", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kRemoveTransactionsQueue, makeCommand<ZyrRemoveTransactionsQueueCommand>, CommandKind::DirectWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kCreateOrderValidator, makeCommand<ZyrCreateOrderValidatorCommand>, CommandKind::DirectWrite, "general", ApprovalRequirement::Always, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
