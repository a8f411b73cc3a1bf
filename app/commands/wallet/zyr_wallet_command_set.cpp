#include "app/commands/wallet/zyr_wallet_command_set.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/zyr_wallet_history_command.h"

void ZyrWalletHistoryCommandSet::registerWorkers(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetWalletHistoryCommand>("ZyrGetWalletHistoryCommand");
}
