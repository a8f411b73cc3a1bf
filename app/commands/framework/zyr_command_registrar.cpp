#include "app/commands/framework/zyr_command_registrar.h"

#include "app/commands/framework/command_registry.h"
#include "app/core/zyr_log_message.h"

#include <memory>

using namespace CommandExecution;

namespace {

const char kTag[] = "ZyrCommandRegistrar";
bool g_registered = false;

// Reads: no approval, registered with the queue flag (descriptors report it only for
// writes). Queued writes go through the per-wallet transaction queue; direct writes do not.
enum class Group { Read, QueuedWrite, DirectWrite };
enum : unsigned { kSkipCheck = 1, kChangesState = 2 };

using Create = ZyrAbstractCommand* (*)(const std::string& name);

struct Entry {
    const char* name;
    Group group;
    const char* category;
    unsigned flags;
    Create create;  // null while the command's class is not built
};

// clang-format off
const Entry kCatalogue[] = {
    // Reads (74).
    {"ZyrBlockCountCommand", Group::Read, "general", 0, nullptr},
    {"ZyrBlockListSignedCommand", Group::Read, "general", 0, nullptr},
    {"ZyrCheckUrlWithHttpClient", Group::Read, "general", 0, nullptr},
    {"ZyrExportLogCommand", Group::Read, "general", kChangesState, nullptr},
    {"ZyrGetListTokensCommand", Group::Read, "general", 0, nullptr},
    {"ZyrHelpDictionaryCommand", Group::Read, "general", 0, nullptr},
    {"ZyrLedgerTxHashCommand", Group::Read, "general", 0, nullptr},
    {"ZyrRunCmdCommand", Group::Read, "general", kChangesState, nullptr},
    {"ZyrUpdateLogsCommand", Group::Read, "general", 0, nullptr},  // built with (name, "")
    {"ZyrGetHistoryExecutedCmdCommand", Group::Read, "history", 0, nullptr},
    {"ZyrSaveHistoryExecutedCmdCommand", Group::Read, "history", kChangesState, nullptr},
    {"ZyrGetTxHistoryByTx", Group::Read, "history", 0, nullptr},
    {"ZyrTransactionListCommand", Group::Read, "history", 0, nullptr},
    {"ZyrGetXchangeTokenPriceHistory", Group::Read, "history", 0, nullptr},
    {"ZyrPkeyShowDirectCommand", Group::Read, "certificate", 0, nullptr},
    {"DumpCertificateCommand", Group::Read, "certificate", 0, nullptr},
    {"GetCertificateListCommand", Group::Read, "certificate", 0, nullptr},
    {"PkeyShowCommand", Group::Read, "certificate", 0, nullptr},
    {"ZyrGetWalletHistoryCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetListWalletsAppCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetListWalletsNodeCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetWalletAddressCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetWalletInfoCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetWalletInfoQueueCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrWalletSharedInfoCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrWalletSharedListCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetListWalletManager", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetWalletInfoManager", Group::Read, "wallet", 0, nullptr},
    {"ZyrGetWalletOutputsCommand", Group::Read, "wallet", 0, nullptr},
    {"ZyrMempoolListCommand", Group::Read, "mempool", 0, nullptr},
    {"MempoolCheckCommand", Group::Read, "mempool", 0, nullptr},
    {"ZyrGetFeeCommand", Group::Read, "network", 0, nullptr},
    {"ZyrGetListNetworksCommand", Group::Read, "network", 0, nullptr},
    {"ZyrGetNetworkStatusCommand", Group::Read, "network", 0, nullptr},
    {"ZyrGetNetworksStateCommand", Group::Read, "network", 0, nullptr},
    {"ZyrNetIdCommand", Group::Read, "network", 0, nullptr},
    {"ZyrNetworkGoToCommand", Group::Read, "network", kChangesState, nullptr},
    {"ZyrGetListOrdersCommand", Group::Read, "network", 0, nullptr},
    {"ZyrGetServiceLimitsCommand", Group::Read, "network", 0, nullptr},
    {"ZyrAddNodeCommand", Group::Read, "node", kChangesState, nullptr},
    {"ZyrGetNodeIPCommand", Group::Read, "node", 0, nullptr},
    {"ZyrGetNodeVersionCommand", Group::Read, "node", 0, nullptr},
    {"ZyrNodeDumpCommand", Group::Read, "node", 0, nullptr},
    {"ZyrNodeListCommand", Group::Read, "node", 0, nullptr},
    {"ZyrVoitingDumpCommand", Group::Read, "voting", 0, nullptr},
    {"ZyrVoitingListCommand", Group::Read, "voting", 0, nullptr},
    {"ZyrCheckQueueTransactionCommand", Group::Read, "queue", 0, nullptr},
    {"ZyrGetQueueListCommand", Group::Read, "queue", 0, nullptr},
    {"ZyrTransactionsInfoQueueCommand", Group::Read, "transaction", 0, nullptr},
    {"ZyrGetListKeysCommand", Group::Read, "staking", 0, nullptr},
    {"ZyrGetRewardCommand", Group::Read, "staking", 0, nullptr},
    {"ZyrGetSrvStakeCheck", Group::Read, "staking", 0, nullptr},
    {"ZyrGetSrvDexPairsCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexOrdersCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexOrderBookCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexStatusCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexMarketRateCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexMarketStatsCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexTvlCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexSpreadCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexVolumeCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexSlippageCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexHistoryCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexPurchaseAutoDryRunCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetSrvDexFindMatchesCommand", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetXchangeOrdersList", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetXchangeTokenPair", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetXchangeTokenPriceAverage", Group::Read, "exchange", 0, nullptr},
    {"ZyrGetXchangeTxList", Group::Read, "exchange", 0, nullptr},
    {"ZyrTxCondHistoryCommand", Group::Read, "conditional", 0, nullptr},
    {"ZyrTxCondInfoCommand", Group::Read, "conditional", 0, nullptr},
    {"ZyrTxCondListCommand", Group::Read, "conditional", 0, nullptr},
    {"ZyrGetVpnServerListCommand", Group::Read, "vpn", 0, nullptr},
    {"ZyrGetListNetworkManager", Group::Read, "web3", 0, nullptr},

    // Queued writes (28).
    {"ZyrTxCond", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxCondRefill", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxCondRemove", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxCreate", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxDexOrderCreate", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxDexOrderRemove", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxDexPurchase", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxJson", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxOrderStaker", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxStakeDelegate", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxStakeInvalidate", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxStakeLock", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxStakeTake", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxVote", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxVoting", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxSharedHold", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxSharedRefill", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxSharedSign", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrTxSharedTake", Group::QueuedWrite, "transaction", 0, nullptr},
    {"ZyrXchangeOrderRemoveTempCommand", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexOrderCreate", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexOrderRemove", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexOrderUpdate", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexPurchase", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexPurchaseMulti", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexPurchaseAuto", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexCancelAll", Group::QueuedWrite, "exchange", 0, nullptr},
    {"ZyrTxSrvDexMigrate", Group::QueuedWrite, "exchange", 0, nullptr},

    // Writes outside the transaction queue (23).
    {"AddSignatureToCertificateCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"CopyCertificateCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"CreateCertificateCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"CreateCertificateDirectCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"DeleteCertificateCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"ExportPublicCertificateToFileCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"ExportPublicCertificateToFileDirectCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"ExportPublicCertificateToMempoolCommand", Group::DirectWrite, "certificate", 0, nullptr},
    {"ZyrCreateOrderValidatorCommand", Group::DirectWrite, "general", 0, nullptr},
    {"ZyrRemoveChainsOrGdbCommand", Group::DirectWrite, "general", 0, nullptr},
    {"ZyrCreateVPNOrder", Group::DirectWrite, "vpn", 0, nullptr},
    {"ZyrNodeDel", Group::DirectWrite, "node", 0, nullptr},
    {"ZyrNodeRestart", Group::DirectWrite, "node", 0, nullptr},
    {"ZyrRemoveTransactionsQueueCommand", Group::DirectWrite, "transaction", 0, nullptr},
    {"ZyrCreateStakeOrder", Group::DirectWrite, "staking", 0, nullptr},
    {"ZyrSrvStakeRemove", Group::DirectWrite, "staking", 0, nullptr},
    {"ZyrCreatePassForWallet", Group::DirectWrite, "wallet", 0, nullptr},
    {"ZyrCreateWalletCommand", Group::DirectWrite, "wallet", kSkipCheck, nullptr},
    {"ZyrCreateWalletNodeCommand", Group::DirectWrite, "wallet", kSkipCheck, nullptr},
    {"ZyrMigrateWalletsCommand", Group::DirectWrite, "wallet", 0, nullptr},
    {"ZyrMoveWalletCommand", Group::DirectWrite, "wallet", 0, nullptr},
    {"ZyrRemoveWalletCommand", Group::DirectWrite, "wallet", 0, nullptr},
    {"ZyrWalletActivateOrDeactivateCommand", Group::DirectWrite, "wallet", 0, nullptr},
};
// clang-format on

}  // namespace

namespace CommandExecution {

void registerCommandEntry(const std::string& name, ZyrWorkerFactory::Creator creator, CommandType type,
                          const std::string& category, ApprovalRequirement approval, const std::string& description,
                          bool usesTransactionQueue, bool skipResourceExistsCheck, bool changesState)
{
    if (creator)
        ZyrWorkerFactory::instance().registerWorker(name, std::move(creator));
    CommandRegistry::instance().registerCommand(std::make_unique<CommandDescriptor>(
        name, type, category, approval, description, std::vector<std::string>(), usesTransactionQueue, true,
        skipResourceExistsCheck, changesState));
}

}  // namespace CommandExecution

void ZyrCommandRegistrar::registerAllCommands()
{
    if (g_registered)
        return;
    g_registered = true;
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << "[ZyrCommandRegistrar] Registering all commands...";
    for (const Entry& e : kCatalogue) {
        const bool isRead = e.group == Group::Read;
        ZyrWorkerFactory::Creator creator;
        if (e.create)
            creator = e.create;
        registerCommandEntry(e.name, std::move(creator), isRead ? CommandType::Read : CommandType::Write, e.category,
                             isRead ? ApprovalRequirement::None : ApprovalRequirement::Default, std::string(),
                             e.group != Group::DirectWrite, (e.flags & kSkipCheck) != 0, (e.flags & kChangesState) != 0);
    }
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << "[ZyrCommandRegistrar] All commands registered successfully";
}

bool ZyrCommandRegistrar::registered()
{
    return g_registered;
}

std::vector<std::string> ZyrCommandRegistrar::catalogueCommands()
{
    std::vector<std::string> names;
    for (const Entry& e : kCatalogue)
        names.emplace_back(e.name);
    return names;
}

std::vector<std::string> ZyrCommandRegistrar::unavailableCommands()
{
    // The command sets of the other folders register their classes in the worker factory
    // after the catalogue; the factory is what the dispatcher asks, so it is asked here too.
    std::vector<std::string> names;
    for (const Entry& e : kCatalogue)
        if (!ZyrWorkerFactory::instance().hasWorker(e.name))
            names.emplace_back(e.name);
    return names;
}
