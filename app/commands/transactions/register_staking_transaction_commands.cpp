// Registration of the staking, poll and shared-funds commands; see
// zyr_staking_transaction_commands.h.
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"

void registerStakingTransactionCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrTxStakeLock>("ZyrTxStakeLock");
    factory.registerCommandClass<ZyrTxStakeTake>("ZyrTxStakeTake");
    factory.registerCommandClass<ZyrTxStakeDelegate>("ZyrTxStakeDelegate");
    factory.registerCommandClass<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate");
    factory.registerCommandClass<ZyrTxOrderStaker>("ZyrTxOrderStaker");
    factory.registerCommandClass<ZyrTxVoting>("ZyrTxVoting");
    factory.registerCommandClass<ZyrTxVote>("ZyrTxVote");
    factory.registerCommandClass<ZyrTxSharedHold>("ZyrTxSharedHold");
    factory.registerCommandClass<ZyrTxSharedRefill>("ZyrTxSharedRefill");
    factory.registerCommandClass<ZyrTxSharedTake>("ZyrTxSharedTake");
    factory.registerCommandClass<ZyrTxSharedSign>("ZyrTxSharedSign");
}
