// The catalogue the command families' tables build, against the catalogue the wallet has
// always shipped: every name, with its kind, category, approval and flags, as QML and the
// Web3 methods know it. A row added to a family's table, or dropped from one, shows here.
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/shell/zyr_command_wiring.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace CommandExecution;

namespace {

struct Shipped {
    const char* name;
    CommandType type;
    const char* category;
    ApprovalRequirement approval;
    bool queue;  // reported for writes only
    bool skipResourceCheck;
    bool changesState;
};

// clang-format off
const Shipped kShipped[] = {
    {"ZyrBlockCountCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrBlockListSignedCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrCheckUrlWithHttpClient", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrExportLogCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, true},
    {"ZyrGetListTokensCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrHelpDictionaryCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrLedgerTxHashCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrRunCmdCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, true},
    {"ZyrUpdateLogsCommand", CommandType::Read, "general", ApprovalRequirement::None, true, false, false},
    {"ZyrGetHistoryExecutedCmdCommand", CommandType::Read, "history", ApprovalRequirement::None, true, false, false},
    {"ZyrSaveHistoryExecutedCmdCommand", CommandType::Read, "history", ApprovalRequirement::None, true, false, true},
    {"ZyrGetTxHistoryByTx", CommandType::Read, "history", ApprovalRequirement::None, true, false, false},
    {"ZyrTransactionListCommand", CommandType::Read, "history", ApprovalRequirement::None, true, false, false},
    {"ZyrGetXchangeTokenPriceHistory", CommandType::Read, "history", ApprovalRequirement::None, true, false, false},
    {"ZyrPkeyShowDirectCommand", CommandType::Read, "certificate", ApprovalRequirement::None, true, false, false},
    {"DumpCertificateCommand", CommandType::Read, "certificate", ApprovalRequirement::None, true, false, false},
    {"GetCertificateListCommand", CommandType::Read, "certificate", ApprovalRequirement::None, true, false, false},
    {"PkeyShowCommand", CommandType::Read, "certificate", ApprovalRequirement::None, true, false, false},
    {"ZyrGetWalletHistoryCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetListWalletsAppCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetListWalletsNodeCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetWalletAddressCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetWalletInfoCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetWalletInfoQueueCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrWalletSharedInfoCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrWalletSharedListCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetListWalletManager", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetWalletInfoManager", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrGetWalletOutputsCommand", CommandType::Read, "wallet", ApprovalRequirement::None, true, false, false},
    {"ZyrMempoolListCommand", CommandType::Read, "mempool", ApprovalRequirement::None, true, false, false},
    {"MempoolCheckCommand", CommandType::Read, "mempool", ApprovalRequirement::None, true, false, false},
    {"ZyrGetFeeCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrGetListNetworksCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrGetNetworkStatusCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrGetNetworksStateCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrNetIdCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrNetworkGoToCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, true},
    {"ZyrGetListOrdersCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrGetServiceLimitsCommand", CommandType::Read, "network", ApprovalRequirement::None, true, false, false},
    {"ZyrAddNodeCommand", CommandType::Read, "node", ApprovalRequirement::None, true, false, true},
    {"ZyrGetNodeIPCommand", CommandType::Read, "node", ApprovalRequirement::None, true, false, false},
    {"ZyrGetNodeVersionCommand", CommandType::Read, "node", ApprovalRequirement::None, true, false, false},
    {"ZyrNodeDumpCommand", CommandType::Read, "node", ApprovalRequirement::None, true, false, false},
    {"ZyrNodeListCommand", CommandType::Read, "node", ApprovalRequirement::None, true, false, false},
    {"ZyrVoitingDumpCommand", CommandType::Read, "voting", ApprovalRequirement::None, true, false, false},
    {"ZyrVoitingListCommand", CommandType::Read, "voting", ApprovalRequirement::None, true, false, false},
    {"ZyrCheckQueueTransactionCommand", CommandType::Read, "queue", ApprovalRequirement::None, true, false, false},
    {"ZyrGetQueueListCommand", CommandType::Read, "queue", ApprovalRequirement::None, true, false, false},
    {"ZyrTransactionsInfoQueueCommand", CommandType::Read, "transaction", ApprovalRequirement::None, true, false, false},
    {"ZyrGetListKeysCommand", CommandType::Read, "staking", ApprovalRequirement::None, true, false, false},
    {"ZyrGetRewardCommand", CommandType::Read, "staking", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvStakeCheck", CommandType::Read, "staking", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexPairsCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexOrdersCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexOrderBookCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexStatusCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexMarketRateCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexMarketStatsCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexTvlCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexSpreadCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexVolumeCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexSlippageCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexHistoryCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexPurchaseAutoDryRunCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetSrvDexFindMatchesCommand", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetXchangeOrdersList", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetXchangeTokenPair", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetXchangeTokenPriceAverage", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrGetXchangeTxList", CommandType::Read, "exchange", ApprovalRequirement::None, true, false, false},
    {"ZyrTxCondHistoryCommand", CommandType::Read, "conditional", ApprovalRequirement::None, true, false, false},
    {"ZyrTxCondInfoCommand", CommandType::Read, "conditional", ApprovalRequirement::None, true, false, false},
    {"ZyrTxCondListCommand", CommandType::Read, "conditional", ApprovalRequirement::None, true, false, false},
    {"ZyrGetVpnServerListCommand", CommandType::Read, "vpn", ApprovalRequirement::None, true, false, false},
    {"ZyrGetListNetworkManager", CommandType::Read, "web3", ApprovalRequirement::None, true, false, false},
    {"ZyrTxCond", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxCondRefill", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxCondRemove", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxCreate", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxDexOrderCreate", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxDexOrderRemove", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxDexPurchase", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxJson", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxOrderStaker", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxStakeDelegate", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxStakeInvalidate", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxStakeLock", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxStakeTake", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxVote", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxVoting", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSharedHold", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSharedRefill", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSharedSign", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSharedTake", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
    {"ZyrXchangeOrderRemoveTempCommand", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexOrderCreate", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexOrderRemove", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexOrderUpdate", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexPurchase", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexPurchaseMulti", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexPurchaseAuto", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexCancelAll", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"ZyrTxSrvDexMigrate", CommandType::Write, "exchange", ApprovalRequirement::Default, true, false, false},
    {"AddSignatureToCertificateCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"CopyCertificateCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"MoveCertificateCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"CreateCertificateCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"CreateCertificateDirectCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"DeleteCertificateCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"ExportPublicCertificateToFileCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"ExportPublicCertificateToFileDirectCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"ExportPublicCertificateToMempoolCommand", CommandType::Write, "certificate", ApprovalRequirement::Default, false, false, false},
    {"ZyrCreateOrderValidatorCommand", CommandType::Write, "general", ApprovalRequirement::Always, false, false, false},
    {"ZyrRemoveChainsOrGdbCommand", CommandType::Write, "general", ApprovalRequirement::Default, false, false, false},
    {"ZyrCreateVPNOrder", CommandType::Write, "vpn", ApprovalRequirement::Default, false, false, false},
    {"ZyrNodeDel", CommandType::Write, "node", ApprovalRequirement::Default, false, false, false},
    {"ZyrNodeRestart", CommandType::Write, "node", ApprovalRequirement::Default, false, false, false},
    {"ZyrRemoveTransactionsQueueCommand", CommandType::Write, "transaction", ApprovalRequirement::Default, false, false, false},
    {"ZyrCreateStakeOrder", CommandType::Write, "staking", ApprovalRequirement::Default, false, false, false},
    {"ZyrSrvStakeRemove", CommandType::Write, "staking", ApprovalRequirement::Default, false, false, false},
    {"ZyrCreatePassForWallet", CommandType::Write, "wallet", ApprovalRequirement::Default, false, false, false},
    {"ZyrCreateWalletCommand", CommandType::Write, "wallet", ApprovalRequirement::Default, false, true, false},
    {"ZyrCreateWalletNodeCommand", CommandType::Write, "wallet", ApprovalRequirement::Default, false, true, false},
    {"ZyrMigrateWalletsCommand", CommandType::Write, "wallet", ApprovalRequirement::Default, false, false, false},
    {"ZyrMoveWalletCommand", CommandType::Write, "wallet", ApprovalRequirement::Default, false, false, false},
    {"ZyrRemoveWalletCommand", CommandType::Write, "wallet", ApprovalRequirement::Default, false, false, false},
    {"ZyrWalletActivateOrDeactivateCommand", CommandType::Write, "wallet", ApprovalRequirement::Default, false, false, false},
};
// clang-format on

}  // namespace

TEST(ShippedCatalogue, FamiliesBuildTheShippedCatalogueRowForRow)
{
    ZyrCommandWiring::registerAllFamilies();
    const std::vector<std::string> names = ZyrCommandRegistrar::catalogueCommands();
    const std::set<std::string> catalogue(names.begin(), names.end());
    EXPECT_EQ(catalogue.size(), names.size()) << "a name in two tables";

    std::set<std::string> shipped;
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.name);
        shipped.insert(s.name);
        EXPECT_TRUE(catalogue.count(s.name)) << "no family's table has it";
        const ICommandDescriptor* d = CommandRegistry::instance().findCommand(s.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->commandName(), s.name);
        EXPECT_EQ(d->workerClassName(), s.name);
        EXPECT_EQ(d->type(), s.type);
        EXPECT_EQ(d->category(), s.category);
        EXPECT_EQ(d->approvalRequirement(), s.approval);
        EXPECT_EQ(d->usesTransactionQueue(), s.type == CommandType::Write && s.queue);
        EXPECT_EQ(d->requiresEnrichment(), s.type == CommandType::Write);
        EXPECT_EQ(d->skipResourceExistsCheck(), s.skipResourceCheck);
        EXPECT_EQ(d->changesState(), s.changesState);
        EXPECT_TRUE(d->aliases().empty());
        EXPECT_TRUE(d->description().empty());

        // The row's class: a fresh object under the row's name.
        std::unique_ptr<ZyrAbstractCommand> made(ZyrWorkerFactory::instance().createWorker(s.name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->commandName(), s.name);
    }
    for (const std::string& name : names)
        EXPECT_TRUE(shipped.count(name)) << name << ": in a table, not in the shipped catalogue";
}
