// Registration of the staking, poll and shared-funds commands; see
// zyr_staking_transaction_commands.h.
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"

using namespace CommandExecution;

// Binds each command name to a makeCommand instantiation for its class and hands all the rows to
// ZyrCommandRegistrar::registerTable in one call, together with the factory. The rows share one
// policy: queued write, the "transaction" group text, default approval and no flags, so a row that
// differs should do so on purpose. The table is static const, so it is built on the first call and
// its rows stay in place until the program ends. No row count is passed by hand. The name and the
// class of a row must belong together, because the compiler accepts a mismatched pair and the name
// would then make another command.
void registerStakingTransactionCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kTxStakeLock, makeCommand<ZyrTxStakeLock>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxStakeTake, makeCommand<ZyrTxStakeTake>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxStakeDelegate, makeCommand<ZyrTxStakeDelegate>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxStakeInvalidate, makeCommand<ZyrTxStakeInvalidate>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxOrderStaker, makeCommand<ZyrTxOrderStaker>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxVoting, makeCommand<ZyrTxVoting>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxVote, makeCommand<ZyrTxVote>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSharedHold, makeCommand<ZyrTxSharedHold>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSharedRefill, makeCommand<ZyrTxSharedRefill>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSharedTake, makeCommand<ZyrTxSharedTake>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxSharedSign, makeCommand<ZyrTxSharedSign>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
