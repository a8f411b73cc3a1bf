// Registration of the wallet commands; see zyr_wallet_commands.h.
#include "app/commands/wallet/zyr_wallet_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/zyr_mempool_check_command.h"
#include "app/commands/wallet/zyr_transaction_list_commands.h"
#include "app/commands/wallet/zyr_wallet_create_commands.h"
#include "app/commands/wallet/zyr_wallet_info_command.h"
#include "app/commands/wallet/zyr_wallet_list_commands.h"
#include "app/commands/wallet/zyr_wallet_manager_commands.h"

namespace ZyrWalletCommands {

void registerWorkers(ZyrWorkerFactory& factory)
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
}

}  // namespace ZyrWalletCommands
