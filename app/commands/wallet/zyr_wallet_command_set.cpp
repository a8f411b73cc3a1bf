#include "app/commands/wallet/zyr_wallet_command_set.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/zyr_tx_lookup_commands.h"
#include "app/commands/wallet/zyr_wallet_address_command.h"
#include "app/commands/wallet/zyr_wallet_file_commands.h"
#include "app/commands/wallet/zyr_wallet_history_command.h"
#include "app/commands/wallet/zyr_wallet_outputs_command.h"
#include "app/commands/wallet/zyr_wallet_shared_commands.h"

void ZyrWalletHistoryCommandSet::registerWorkers(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetWalletHistoryCommand>("ZyrGetWalletHistoryCommand");
    factory.registerCommandClass<ZyrLedgerTxHashCommand>("ZyrLedgerTxHashCommand");
    factory.registerCommandClass<ZyrGetTxHistoryByTx>("ZyrGetTxHistoryByTx");
    factory.registerCommandClass<ZyrGetWalletAddressCommand>("ZyrGetWalletAddressCommand");
    factory.registerCommandClass<ZyrRemoveWalletCommand>("ZyrRemoveWalletCommand");
    factory.registerCommandClass<ZyrMoveWalletCommand>("ZyrMoveWalletCommand");
    factory.registerCommandClass<ZyrMigrateWalletsCommand>("ZyrMigrateWalletsCommand");
    factory.registerCommandClass<ZyrGetWalletOutputsCommand>("ZyrGetWalletOutputsCommand");
    factory.registerCommandClass<ZyrWalletSharedListCommand>("ZyrWalletSharedListCommand");
    factory.registerCommandClass<ZyrWalletSharedInfoCommand>("ZyrWalletSharedInfoCommand");
}
