// The command families' tables and their registration in the registry and the factory.
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace CommandExecution;

namespace {

// Checks that a table of command rows ends up as descriptors in the registry and as creators in a
// worker factory. The same five probe rows feed the first two tests: one compares each resulting
// descriptor with an expected record, the other registers the rows into two factories in turn. The
// last test registers a single command through a creator function and reads it back from the
// shared factory. The registry is one instance for the whole process, so descriptors outlive each
// test, while the factories of the table tests are local.
struct Probe : ZyrAbstractCommand {
    using ZyrAbstractCommand::ZyrAbstractCommand;
};

// clang-format off
const CommandRow kProbeRows[] = {
    {"ZyrProbeRead", makeCommand<Probe>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
    {"ZyrProbeChangingRead", makeCommand<Probe>, CommandKind::Read, "node", ApprovalRequirement::None, kChangesState},
    {"ZyrProbeQueued", makeCommand<Probe>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
    {"ZyrProbeDirect", makeCommand<Probe>, CommandKind::DirectWrite, "wallet", ApprovalRequirement::Default, kSkipResourceCheck},
    {"ZyrProbeAlwaysAsk", makeCommand<Probe>, CommandKind::DirectWrite, "general", ApprovalRequirement::Always, kNoFlags},
};
// clang-format on

struct Expect {
    const char* name;
    // The rows' three kinds fold into two types: QueuedWrite and DirectWrite both become Write.
    CommandType type;
    const char* category;
    ApprovalRequirement approval;
    // Keeps the difference that the type loses: ZyrProbeQueued expects true, ZyrProbeDirect
    // expects false, though both are Write.
    bool queue;
    bool skip;
    // Follows the row's flag and not its type: ZyrProbeChangingRead is a Read with true, and the
    // three writes have false.
    bool changesState;
};

}  // namespace

// One table fills the registry and the factory together: each row's fields become its
// descriptor, and its class is made fresh under the row's name.
TEST(CommandCatalogue, ATableFillsTheRegistryAndTheFactoryInOneStep)
{
    ZyrWorkerFactory factory;
    // The registry may already hold the rows when tests are shuffled or repeated in one process.
    // Registering again logs nothing, so the log counts below hold for a first registration only.
    const bool fresh = CommandRegistry::instance().findCommand("ZyrProbeRead") == nullptr;
    if (fresh) {
        LogCapture log;
        ZyrCommandRegistrar::registerTable(factory, kProbeRows);
        EXPECT_EQ(log.count("[CommandRegistry] Registering command:"), 5);
        EXPECT_EQ(log.count("[CommandRegistry] Registering command: ZyrProbeQueued type: Write category: transaction"),
                  1);
    } else {
        ZyrCommandRegistrar::registerTable(factory, kProbeRows);
    }
    const Expect expected[] = {
        {"ZyrProbeRead", CommandType::Read, "general", ApprovalRequirement::None, false, false, false},
        {"ZyrProbeChangingRead", CommandType::Read, "node", ApprovalRequirement::None, false, false, true},
        {"ZyrProbeQueued", CommandType::Write, "transaction", ApprovalRequirement::Default, true, false, false},
        {"ZyrProbeDirect", CommandType::Write, "wallet", ApprovalRequirement::Default, false, true, false},
        {"ZyrProbeAlwaysAsk", CommandType::Write, "general", ApprovalRequirement::Always, false, false, false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        const ICommandDescriptor* d = CommandRegistry::instance().findCommand(e.name);
        // Stops the test here on a missing descriptor, since the checks below dereference it.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->commandName(), e.name);
        EXPECT_EQ(d->workerClassName(), e.name);
        EXPECT_EQ(d->type(), e.type);
        EXPECT_EQ(d->category(), e.category);
        EXPECT_EQ(d->approvalRequirement(), e.approval);
        EXPECT_EQ(d->usesTransactionQueue(), e.queue);
        // Enrichment has no column of its own in the table; it comes from the kind, so the three
        // writes need it and the two reads do not.
        EXPECT_EQ(d->requiresEnrichment(), e.type == CommandType::Write);
        EXPECT_EQ(d->skipResourceExistsCheck(), e.skip);
        EXPECT_EQ(d->changesState(), e.changesState);
        EXPECT_TRUE(d->aliases().empty());
        EXPECT_TRUE(d->description().empty());
        // The caller owns what createWorker returns. Both objects stay alive together, so
        // different addresses prove two separate objects and not reused memory.
        std::unique_ptr<ZyrAbstractCommand> a(factory.createWorker(e.name));
        std::unique_ptr<ZyrAbstractCommand> b(factory.createWorker(e.name));
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(a->commandName(), e.name);
    }
    const std::vector<std::string> names = ZyrCommandRegistrar::catalogueCommands();
    for (const CommandRow& row : kProbeRows)
        EXPECT_EQ(std::count(names.begin(), names.end(), row.name), 1) << row.name;
    // Lookup is exact: neither another letter case nor a trailing space finds the command.
    EXPECT_EQ(CommandRegistry::instance().findCommand("zyrproberead"), nullptr);
    EXPECT_EQ(CommandRegistry::instance().findCommand("ZyrProbeRead "), nullptr);
}

// A family registered twice (tests, a second wiring) keeps one descriptor and one catalogue
// entry per name, logs nothing, and gives the second factory the classes too.
TEST(CommandCatalogue, HandingATableInAgainOnlyRenewsTheCreators)
{
    ZyrWorkerFactory first;
    ZyrCommandRegistrar::registerTable(first, kProbeRows);
    // Taken after the first registration, so the probe names are already counted whichever test
    // ran first.
    const std::size_t before = ZyrCommandRegistrar::catalogueCommands().size();
    ZyrWorkerFactory second;
    {
        LogCapture log;
        ZyrCommandRegistrar::registerTable(second, kProbeRows);
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(ZyrCommandRegistrar::catalogueCommands().size(), before);
    for (const CommandRow& row : kProbeRows)
        EXPECT_TRUE(second.hasWorker(row.name)) << row.name;
}

TEST(CommandCatalogue, CreatorRegistrationMakesFreshNamedObjects)
{
    // This name is in no probe row, so the entry leaves the table tests' first-registration check
    // untouched.
    registerCommandEntry(
        "ZyrProbeCommand", [](const std::string& n) -> ZyrAbstractCommand* { return new Probe(n); }, CommandType::Read,
        "general", ApprovalRequirement::None, "", true, false);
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
