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
// kAlwaysAsk: the user approves every call; no session quota stands in for it.
enum : unsigned { kSkipCheck = 1, kChangesState = 2, kAlwaysAsk = 4 };

struct Entry {
    const char* name;
    Group group;
    const char* category;
    unsigned flags;
};

// clang-format off
const Entry kCatalogue[] = {
    // Reads (74).
    {"ZyrBlockCountCommand", Group::Read, "general", 0},
    {"ZyrBlockListSignedCommand", Group::Read, "general", 0},
    {"ZyrCheckUrlWithHttpClient", Group::Read, "general", 0},
    {"ZyrExportLogCommand", Group::Read, "general", kChangesState},
    {"ZyrGetListTokensCommand", Group::Read, "general", 0},
    {"ZyrHelpDictionaryCommand", Group::Read, "general", 0},
    {"ZyrLedgerTxHashCommand", Group::Read, "general", 0},
    {"ZyrRunCmdCommand", Group::Read, "general", kChangesState},
    {"ZyrUpdateLogsCommand", Group::Read, "general", 0},  // built with (name, "")
    {"ZyrGetHistoryExecutedCmdCommand", Group::Read, "history", 0},
    {"ZyrSaveHistoryExecutedCmdCommand", Group::Read, "history", kChangesState},
    {"ZyrGetTxHistoryByTx", Group::Read, "history", 0},
    {"ZyrTransactionListCommand", Group::Read, "history", 0},
    {"ZyrGetXchangeTokenPriceHistory", Group::Read, "history", 0},
    {"ZyrPkeyShowDirectCommand", Group::Read, "certificate", 0},
    {"DumpCertificateCommand", Group::Read, "certificate", 0},
    {"GetCertificateListCommand", Group::Read, "certificate", 0},
    {"PkeyShowCommand", Group::Read, "certificate", 0},
    {"ZyrGetWalletHistoryCommand", Group::Read, "wallet", 0},
    {"ZyrGetListWalletsAppCommand", Group::Read, "wallet", 0},
    {"ZyrGetListWalletsNodeCommand", Group::Read, "wallet", 0},
    {"ZyrGetWalletAddressCommand", Group::Read, "wallet", 0},
    {"ZyrGetWalletInfoCommand", Group::Read, "wallet", 0},
    {"ZyrGetWalletInfoQueueCommand", Group::Read, "wallet", 0},
    {"ZyrWalletSharedInfoCommand", Group::Read, "wallet", 0},
    {"ZyrWalletSharedListCommand", Group::Read, "wallet", 0},
    {"ZyrGetListWalletManager", Group::Read, "wallet", 0},
    {"ZyrGetWalletInfoManager", Group::Read, "wallet", 0},
    {"ZyrGetWalletOutputsCommand", Group::Read, "wallet", 0},
    {"ZyrMempoolListCommand", Group::Read, "mempool", 0},
    {"MempoolCheckCommand", Group::Read, "mempool", 0},
    {"ZyrGetFeeCommand", Group::Read, "network", 0},
    {"ZyrGetListNetworksCommand", Group::Read, "network", 0},
    {"ZyrGetNetworkStatusCommand", Group::Read, "network", 0},
    {"ZyrGetNetworksStateCommand", Group::Read, "network", 0},
    {"ZyrNetIdCommand", Group::Read, "network", 0},
    {"ZyrNetworkGoToCommand", Group::Read, "network", kChangesState},
    {"ZyrGetListOrdersCommand", Group::Read, "network", 0},
    {"ZyrGetServiceLimitsCommand", Group::Read, "network", 0},
    {"ZyrAddNodeCommand", Group::Read, "node", kChangesState},
    {"ZyrGetNodeIPCommand", Group::Read, "node", 0},
    {"ZyrGetNodeVersionCommand", Group::Read, "node", 0},
    {"ZyrNodeDumpCommand", Group::Read, "node", 0},
    {"ZyrNodeListCommand", Group::Read, "node", 0},
    {"ZyrVoitingDumpCommand", Group::Read, "voting", 0},
    {"ZyrVoitingListCommand", Group::Read, "voting", 0},
    {"ZyrCheckQueueTransactionCommand", Group::Read, "queue", 0},
    {"ZyrGetQueueListCommand", Group::Read, "queue", 0},
    {"ZyrTransactionsInfoQueueCommand", Group::Read, "transaction", 0},
    {"ZyrGetListKeysCommand", Group::Read, "staking", 0},
    {"ZyrGetRewardCommand", Group::Read, "staking", 0},
    {"ZyrGetSrvStakeCheck", Group::Read, "staking", 0},
    {"ZyrGetSrvDexPairsCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexOrdersCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexOrderBookCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexStatusCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexMarketRateCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexMarketStatsCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexTvlCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexSpreadCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexVolumeCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexSlippageCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexHistoryCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexPurchaseAutoDryRunCommand", Group::Read, "exchange", 0},
    {"ZyrGetSrvDexFindMatchesCommand", Group::Read, "exchange", 0},
    {"ZyrGetXchangeOrdersList", Group::Read, "exchange", 0},
    {"ZyrGetXchangeTokenPair", Group::Read, "exchange", 0},
    {"ZyrGetXchangeTokenPriceAverage", Group::Read, "exchange", 0},
    {"ZyrGetXchangeTxList", Group::Read, "exchange", 0},
    {"ZyrTxCondHistoryCommand", Group::Read, "conditional", 0},
    {"ZyrTxCondInfoCommand", Group::Read, "conditional", 0},
    {"ZyrTxCondListCommand", Group::Read, "conditional", 0},
    {"ZyrGetVpnServerListCommand", Group::Read, "vpn", 0},
    {"ZyrGetListNetworkManager", Group::Read, "web3", 0},

    // Queued writes (28).
    {"ZyrTxCond", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxCondRefill", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxCondRemove", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxCreate", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxDexOrderCreate", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxDexOrderRemove", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxDexPurchase", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxJson", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxOrderStaker", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxStakeDelegate", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxStakeInvalidate", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxStakeLock", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxStakeTake", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxVote", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxVoting", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxSharedHold", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxSharedRefill", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxSharedSign", Group::QueuedWrite, "transaction", 0},
    {"ZyrTxSharedTake", Group::QueuedWrite, "transaction", 0},
    {"ZyrXchangeOrderRemoveTempCommand", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexOrderCreate", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexOrderRemove", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexOrderUpdate", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexPurchase", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexPurchaseMulti", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexPurchaseAuto", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexCancelAll", Group::QueuedWrite, "exchange", 0},
    {"ZyrTxSrvDexMigrate", Group::QueuedWrite, "exchange", 0},

    // Writes outside the transaction queue (24).
    {"AddSignatureToCertificateCommand", Group::DirectWrite, "certificate", 0},
    {"CopyCertificateCommand", Group::DirectWrite, "certificate", 0},
    {"MoveCertificateCommand", Group::DirectWrite, "certificate", 0},
    {"CreateCertificateCommand", Group::DirectWrite, "certificate", 0},
    {"CreateCertificateDirectCommand", Group::DirectWrite, "certificate", 0},
    {"DeleteCertificateCommand", Group::DirectWrite, "certificate", 0},
    {"ExportPublicCertificateToFileCommand", Group::DirectWrite, "certificate", 0},
    {"ExportPublicCertificateToFileDirectCommand", Group::DirectWrite, "certificate", 0},
    {"ExportPublicCertificateToMempoolCommand", Group::DirectWrite, "certificate", 0},
    {"ZyrCreateOrderValidatorCommand", Group::DirectWrite, "general", kAlwaysAsk},
    {"ZyrRemoveChainsOrGdbCommand", Group::DirectWrite, "general", 0},
    {"ZyrCreateVPNOrder", Group::DirectWrite, "vpn", 0},
    {"ZyrNodeDel", Group::DirectWrite, "node", 0},
    {"ZyrNodeRestart", Group::DirectWrite, "node", 0},
    {"ZyrRemoveTransactionsQueueCommand", Group::DirectWrite, "transaction", 0},
    {"ZyrCreateStakeOrder", Group::DirectWrite, "staking", 0},
    {"ZyrSrvStakeRemove", Group::DirectWrite, "staking", 0},
    {"ZyrCreatePassForWallet", Group::DirectWrite, "wallet", 0},
    {"ZyrCreateWalletCommand", Group::DirectWrite, "wallet", kSkipCheck},
    {"ZyrCreateWalletNodeCommand", Group::DirectWrite, "wallet", kSkipCheck},
    {"ZyrMigrateWalletsCommand", Group::DirectWrite, "wallet", 0},
    {"ZyrMoveWalletCommand", Group::DirectWrite, "wallet", 0},
    {"ZyrRemoveWalletCommand", Group::DirectWrite, "wallet", 0},
    {"ZyrWalletActivateOrDeactivateCommand", Group::DirectWrite, "wallet", 0},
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
        registerCommandEntry(e.name, nullptr, isRead ? CommandType::Read : CommandType::Write, e.category,
                             isRead                        ? ApprovalRequirement::None
                             : (e.flags & kAlwaysAsk) != 0 ? ApprovalRequirement::Always
                                                           : ApprovalRequirement::Default,
                             std::string(),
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
    // The command families register their classes in the worker factory after the
    // catalogue; the factory is what the dispatcher asks, so it is asked here too.
    std::vector<std::string> names;
    for (const Entry& e : kCatalogue)
        if (!ZyrWorkerFactory::instance().hasWorker(e.name))
            names.emplace_back(e.name);
    return names;
}
