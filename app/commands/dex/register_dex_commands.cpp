/*
 * Makes the exchange commands known to the worker factory from one constant table. Each row ties a
 * command name to the function that creates its class and states its kind, group, approval
 * requirement and flags; registerDexCommands then passes the whole table to the registrar in one
 * call. All rows are reads that need no approval and carry no flags, so a command that changes
 * something must not simply copy a row.
 */
#include "app/commands/dex/register_dex_commands.h"

#include "app/commands/dex/zyr_srv_dex_commands.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"

using namespace CommandExecution;

// The table is static, so it is built on the first call only and its rows stay valid until the
// program ends. makeCommand<...> is named without being called: the row holds the function, and no
// command object is created while the table is built. A new command needs its own row with a
// matching name and class.
void registerDexCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetSrvDexPairs, makeCommand<ZyrGetSrvDexPairsCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexOrders, makeCommand<ZyrGetSrvDexOrdersCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexOrderBook, makeCommand<ZyrGetSrvDexOrderBookCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexStatus, makeCommand<ZyrGetSrvDexStatusCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexMarketRate, makeCommand<ZyrGetSrvDexMarketRateCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexMarketStats, makeCommand<ZyrGetSrvDexMarketStatsCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexTvl, makeCommand<ZyrGetSrvDexTvlCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexSpread, makeCommand<ZyrGetSrvDexSpreadCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexVolume, makeCommand<ZyrGetSrvDexVolumeCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexSlippage, makeCommand<ZyrGetSrvDexSlippageCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexHistory, makeCommand<ZyrGetSrvDexHistoryCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexPurchaseAutoDryRun, makeCommand<ZyrGetSrvDexPurchaseAutoDryRunCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetSrvDexFindMatches, makeCommand<ZyrGetSrvDexFindMatchesCommand>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
