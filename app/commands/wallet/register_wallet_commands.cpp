// Registration of the wallet commands; see register_wallet_commands.h.
#include "app/commands/wallet/register_wallet_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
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

using namespace CommandExecution;

void registerWalletCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetListWalletsApp, makeCommand<ZyrGetListWalletsAppCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetListWalletsNode, makeCommand<ZyrGetListWalletsNodeCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetWalletInfo, makeCommand<ZyrGetWalletInfoCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetWalletInfoQueue, makeCommand<ZyrGetWalletInfoQueueCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetListWalletManager, makeCommand<ZyrGetListWalletManager>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetWalletInfoManager, makeCommand<ZyrGetWalletInfoManager>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kWalletActivateOrDeactivate, makeCommand<ZyrWalletActivateOrDeactivateCommand>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kCreatePassForWallet, makeCommand<ZyrCreatePassForWallet>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kCreateWallet, makeCommand<ZyrCreateWalletCommand>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kSkipResourceCheck},
        {ZyrCommandName::kCreateWalletNode, makeCommand<ZyrCreateWalletNodeCommand>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kSkipResourceCheck},
        {ZyrCommandName::kMempoolCheck, makeCommand<MempoolCheckCommand>, CommandKind::Read, "mempool", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kTransactionList, makeCommand<ZyrTransactionListCommand>, CommandKind::Read, "history", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kMempoolList, makeCommand<ZyrMempoolListCommand>, CommandKind::Read, "mempool", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetWalletHistory, makeCommand<ZyrGetWalletHistoryCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kLedgerTxHash, makeCommand<ZyrLedgerTxHashCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetTxHistoryByTx, makeCommand<ZyrGetTxHistoryByTx>, CommandKind::Read, "history", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetWalletAddress, makeCommand<ZyrGetWalletAddressCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kRemoveWallet, makeCommand<ZyrRemoveWalletCommand>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kMoveWallet, makeCommand<ZyrMoveWalletCommand>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kMigrateWallets, makeCommand<ZyrMigrateWalletsCommand>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kGetWalletOutputs, makeCommand<ZyrGetWalletOutputsCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kWalletSharedList, makeCommand<ZyrWalletSharedListCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kWalletSharedInfo, makeCommand<ZyrWalletSharedInfoCommand>, CommandKind::Read, "wallet", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
