#include "app/commands/staking/register_staking_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/staking/zyr_queue_commands.h"
#include "app/commands/staking/zyr_stake_commands.h"
#include "app/commands/staking/zyr_validator_order_command.h"

void registerStakingQueryCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetListKeysCommand>("ZyrGetListKeysCommand");
    factory.registerCommandClass<ZyrGetRewardCommand>("ZyrGetRewardCommand");
    factory.registerCommandClass<ZyrGetSrvStakeCheck>("ZyrGetSrvStakeCheck");
    factory.registerCommandClass<ZyrCreateStakeOrder>("ZyrCreateStakeOrder");
    factory.registerCommandClass<ZyrSrvStakeRemove>("ZyrSrvStakeRemove");
    factory.registerCommandClass<ZyrVoitingListCommand>("ZyrVoitingListCommand");
    factory.registerCommandClass<ZyrVoitingDumpCommand>("ZyrVoitingDumpCommand");
    factory.registerCommandClass<ZyrGetQueueListCommand>("ZyrGetQueueListCommand");
    factory.registerCommandClass<ZyrCheckQueueTransactionCommand>("ZyrCheckQueueTransactionCommand");
    factory.registerCommandClass<ZyrTransactionsInfoQueueCommand>("ZyrTransactionsInfoQueueCommand");
    factory.registerCommandClass<ZyrRemoveTransactionsQueueCommand>("ZyrRemoveTransactionsQueueCommand");
    factory.registerCommandClass<ZyrCreateOrderValidatorCommand>("ZyrCreateOrderValidatorCommand");
}
