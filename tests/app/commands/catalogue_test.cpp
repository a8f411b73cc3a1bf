// The built-in command catalogue and its one-time registration.
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace CommandExecution;

namespace {

struct Expect {
    const char* name;
    CommandType type;
    const char* category;
    bool queue;
    bool skip;
    bool changesState;
};

void expectDescriptor(const Expect& e)
{
    const ICommandDescriptor* d = CommandRegistry::instance().findCommand(e.name);
    ASSERT_NE(d, nullptr) << e.name;
    EXPECT_EQ(d->commandName(), e.name);
    EXPECT_EQ(d->type(), e.type) << e.name;
    EXPECT_EQ(d->category(), e.category) << e.name;
    EXPECT_EQ(d->approvalRequirement(),
              e.type == CommandType::Read                         ? ApprovalRequirement::None
              : e.name == std::string("ZyrCreateOrderValidatorCommand") ? ApprovalRequirement::Always
                                                                        : ApprovalRequirement::Default)
        << e.name;
    EXPECT_EQ(d->usesTransactionQueue(), e.queue) << e.name;
    EXPECT_EQ(d->requiresEnrichment(), e.type == CommandType::Write) << e.name;
    EXPECT_EQ(d->skipResourceExistsCheck(), e.skip) << e.name;
    EXPECT_EQ(d->changesState(), e.changesState) << e.name;
    EXPECT_TRUE(d->aliases().empty());
    EXPECT_TRUE(d->description().empty());
    EXPECT_EQ(d->workerClassName(), e.name);
}

}  // namespace

TEST(CommandCatalogue, RegistersOnceWithCategoriesAndRules)
{
    if (!ZyrCommandRegistrar::registered()) {  // another test of this process may have registered first
        LogCapture log;
        ZyrCommandRegistrar::registerAllCommands();
        EXPECT_TRUE(ZyrCommandRegistrar::registered());
        EXPECT_EQ(log.count("[ZyrCommandRegistrar] Registering all commands..."), 1);
        EXPECT_EQ(log.count("[ZyrCommandRegistrar] All commands registered successfully"), 1);
        EXPECT_EQ(log.count("[CommandRegistry] Registering command:"),
                  static_cast<int>(ZyrCommandRegistrar::catalogueCommands().size()));
        EXPECT_EQ(log.count("[CommandRegistry] Registering command: ZyrTxCreate type: Write category: transaction"), 1);
    }
    {
        LogCapture log;
        ZyrCommandRegistrar::registerAllCommands();
        EXPECT_TRUE(log.lines().empty());
    }

    const Expect table[] = {
        {"ZyrTxCreate", CommandType::Write, "transaction", true, false, false},
        {"ZyrTxSrvDexMigrate", CommandType::Write, "exchange", true, false, false},
        {"ZyrXchangeOrderRemoveTempCommand", CommandType::Write, "exchange", true, false, false},
        {"ZyrGetFeeCommand", CommandType::Read, "network", false, false, false},
        {"ZyrCreateWalletNodeCommand", CommandType::Write, "wallet", false, true, false},
        {"ZyrCreateWalletCommand", CommandType::Write, "wallet", false, true, false},
        {"ZyrMigrateWalletsCommand", CommandType::Write, "wallet", false, false, false},
        {"ZyrCreateOrderValidatorCommand", CommandType::Write, "general", false, false, false},
        {"ZyrRemoveChainsOrGdbCommand", CommandType::Write, "general", false, false, false},
        {"ZyrGetXchangeTokenPriceHistory", CommandType::Read, "history", false, false, false},
        {"ZyrGetListNetworkManager", CommandType::Read, "web3", false, false, false},
        {"ZyrTransactionsInfoQueueCommand", CommandType::Read, "transaction", false, false, false},
        {"ZyrRemoveTransactionsQueueCommand", CommandType::Write, "transaction", false, false, false},
        {"MempoolCheckCommand", CommandType::Read, "mempool", false, false, false},
        {"ZyrGetVpnServerListCommand", CommandType::Read, "vpn", false, false, false},
        {"ZyrCreateVPNOrder", CommandType::Write, "vpn", false, false, false},
        // The five reads that change node or file state.
        {"ZyrRunCmdCommand", CommandType::Read, "general", false, false, true},
        {"ZyrExportLogCommand", CommandType::Read, "general", false, false, true},
        {"ZyrAddNodeCommand", CommandType::Read, "node", false, false, true},
        {"ZyrNetworkGoToCommand", CommandType::Read, "network", false, false, true},
        {"ZyrSaveHistoryExecutedCmdCommand", CommandType::Read, "history", false, false, true},
    };
    for (const Expect& e : table)
        expectDescriptor(e);

    // Every catalogue name is registered once, under its own name; only the five reads above
    // change state.
    const std::vector<std::string> names = ZyrCommandRegistrar::catalogueCommands();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& name : names) {
        const ICommandDescriptor* d = CommandRegistry::instance().findCommand(name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->commandName(), name);
        if (d->changesState()) {
            EXPECT_EQ(d->type(), CommandType::Read) << name;
        }
    }

    EXPECT_EQ(CommandRegistry::instance().findCommand("zyrtxcreate"), nullptr);
    EXPECT_EQ(CommandRegistry::instance().findCommand("ZyrTxCreate "), nullptr);
}

// Every catalogued name either reaches a worker (the factory makes a command of that name)
// or, through the dispatcher, answers "not available yet"; here, with one probe class
// registered the way a command family registers its classes, both paths are taken.
TEST(CommandCatalogue, EveryCatalogueNameReachesAWorkerOrAnswersNotAvailableYet)
{
    struct Probe : ZyrAbstractCommand {
        using ZyrAbstractCommand::ZyrAbstractCommand;
    };
    ZyrCommandRegistrar::registerAllCommands();
    ZyrWorkerFactory::instance().registerCommandClass<Probe>("ZyrGetListWalletManager");
    int workers = 0, unavailable = 0;
    for (const std::string& name : ZyrCommandRegistrar::catalogueCommands()) {
        if (ZyrWorkerFactory::instance().hasWorker(name)) {
            std::unique_ptr<ZyrAbstractCommand> made(ZyrWorkerFactory::instance().createWorker(name));
            ASSERT_NE(made, nullptr) << name;
            EXPECT_EQ(made->commandName(), name);
            ++workers;
            continue;
        }
        int code = 0, answers = 0;
        QString message;
        AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI(
            QString::fromStdString(name), {}, [&](const ZyrJsonValue&) { ++answers; },
            [&](int c, const QString& m) {
                ++answers;
                code = c;
                message = m;
            }));
        EXPECT_EQ(answers, 1) << name;
        EXPECT_EQ(code, -32601) << name;
        EXPECT_EQ(message, QStringLiteral("Command '%1' is not available yet").arg(QString::fromStdString(name)));
        EXPECT_EQ(ZyrWorkerFactory::instance().createWorker(name), nullptr);
        ++unavailable;
    }
    EXPECT_GT(workers, 0);
    EXPECT_GT(unavailable, 0);
    const std::vector<std::string> missing = ZyrCommandRegistrar::unavailableCommands();
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "ZyrGetListWalletManager"), missing.end());
}

TEST(CommandCatalogue, CreatorRegistrationMakesFreshNamedObjects)
{
    struct Probe : ZyrAbstractCommand {
        using ZyrAbstractCommand::ZyrAbstractCommand;
    };
    registerCommandEntry(
        "ZyrProbeCommand", [](const std::string& n) -> ZyrAbstractCommand* { return new Probe(n); },
        CommandType::Read, "general", ApprovalRequirement::None, "", true, false);
    std::unique_ptr<ZyrAbstractCommand> a(ZyrWorkerFactory::instance().createWorker("ZyrProbeCommand"));
    std::unique_ptr<ZyrAbstractCommand> b(ZyrWorkerFactory::instance().createWorker("ZyrProbeCommand"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->commandName(), "ZyrProbeCommand");
    const ICommandDescriptor* d = CommandRegistry::instance().findCommand("ZyrProbeCommand");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->usesTransactionQueue());
    EXPECT_FALSE(d->requiresEnrichment());
}
