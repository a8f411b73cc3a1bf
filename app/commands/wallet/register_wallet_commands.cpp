// Registration of the wallet commands; see register_wallet_commands.h.
#include "app/commands/wallet/register_wallet_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/zyr_mempool_check_command.h"
#include "app/commands/wallet/zyr_transaction_list_commands.h"
#include "app/commands/wallet/zyr_tx_lookup_commands.h"
#include "app/commands/wallet/zyr_wallet_address_command.h"
#include "app/commands/wallet/zyr_wallet_create_commands.h"
#include "app/commands/wallet/zyr_wallet_file_commands.h"
#include "app/commands/wallet/zyr_wallet_history_command.h"
#include "app/commands/wallet/zyr_wallet_info_command.h"
#include "app/commands/wallet/zyr_wallet_list_commands.h"
#include "app/commands/wallet/zyr_wallet_manager_commands.h"
#include "app/commands/wallet/zyr_wallet_outputs_command.h"
#include "app/commands/wallet/zyr_wallet_shared_commands.h"

void registerWalletCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetListWalletsAppCommand>("ZyrGetListWalletsAppCommand");
    factory.registerCommandClass<ZyrGetListWalletsNodeCommand>("ZyrGetListWalletsNodeCommand");
    factory.registerCommandClass<ZyrGetWalletInfoCommand>("ZyrGetWalletInfoCommand");
    factory.registerCommandClass<ZyrGetWalletInfoQueueCommand>("ZyrGetWalletInfoQueueCommand");
    factory.registerCommandClass<ZyrGetListWalletManager>("ZyrGetListWalletManager");
    factory.registerCommandClass<ZyrGetWalletInfoManager>("ZyrGetWalletInfoManager");
    factory.registerCommandClass<ZyrWalletActivateOrDeactivateCommand>("ZyrWalletActivateOrDeactivateCommand");
    factory.registerCommandClass<ZyrCreatePassForWallet>("ZyrCreatePassForWallet");
    factory.registerCommandClass<ZyrCreateWalletCommand>("ZyrCreateWalletCommand");
    factory.registerCommandClass<ZyrCreateWalletNodeCommand>("ZyrCreateWalletNodeCommand");
    factory.registerCommandClass<MempoolCheckCommand>("MempoolCheckCommand");
    factory.registerCommandClass<ZyrTransactionListCommand>("ZyrTransactionListCommand");
    factory.registerCommandClass<ZyrMempoolListCommand>("ZyrMempoolListCommand");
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
