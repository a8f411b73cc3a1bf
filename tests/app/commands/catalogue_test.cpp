// The built-in command catalogue and its one-time registration.
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "log_capture.h"

#include <gtest/gtest.h>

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
              e.type == CommandType::Read ? ApprovalRequirement::None : ApprovalRequirement::Default)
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
        EXPECT_EQ(log.count("[CommandRegistry] Registering command:"), 125);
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

    // Every catalogue name is registered, with 74 reads, 28 queued and 23 direct writes.
    const std::vector<std::string> names = ZyrCommandRegistrar::catalogueCommands();
    ASSERT_EQ(names.size(), 125u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 125u);
    int reads = 0, queued = 0, direct = 0, changing = 0;
    std::set<std::string> categories;
    for (const std::string& name : names) {
        const ICommandDescriptor* d = CommandRegistry::instance().findCommand(name);
        ASSERT_NE(d, nullptr) << name;
        categories.insert(d->category());
        changing += d->changesState() ? 1 : 0;
        if (d->type() == CommandType::Read)
            ++reads;
        else if (d->usesTransactionQueue())
            ++queued;
        else
            ++direct;
    }
    EXPECT_EQ(reads, 74);
    EXPECT_EQ(queued, 28);
    EXPECT_EQ(direct, 23);
    EXPECT_EQ(changing, 5);
    EXPECT_EQ(categories.size(), 15u);

    EXPECT_EQ(CommandRegistry::instance().findCommand("zyrtxcreate"), nullptr);
    EXPECT_EQ(CommandRegistry::instance().findCommand("ZyrTxCreate "), nullptr);
}

TEST(CommandCatalogue, CommandsWithoutAClassAnswerNotAvailableYet)
{
    ZyrCommandRegistrar::registerAllCommands();
    for (const char* name : {"ZyrGetFeeCommand", "ZyrTxCreate", "ZyrCreateWalletCommand"}) {
        int code = 0;
        QString message;
        AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI(
            name, {}, [](const QVariant&) { FAIL() << "no result expected"; },
            [&](int c, const QString& m) {
                code = c;
                message = m;
            }));
        EXPECT_EQ(code, -32601) << name;
        EXPECT_EQ(message, QStringLiteral("Command '%1' is not available yet").arg(name));
        EXPECT_EQ(ZyrWorkerFactory::instance().createWorker(name), nullptr);
    }
}

TEST(CommandCatalogue, TemplateRegistrationMakesFreshNamedObjects)
{
    struct Probe : ZyrAbstractCommand {
        using ZyrAbstractCommand::ZyrAbstractCommand;
    };
    UnifiedCommandRegistrar<Probe>("ZyrProbeCommand", CommandType::Read, "general", ApprovalRequirement::None, "", true,
                                   false);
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
