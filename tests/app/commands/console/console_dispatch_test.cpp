// The console and conditional families as the application runs them: registered by their
// registration functions, dispatched by catalogue name, routed by the command router and run
// on the task runner against the fake node.
#include "tests/app/command_answer.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "tests/app/commands/console/console_test_util.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/support/zyr_test_time.h"

#include <QTemporaryDir>

#include <set>

using namespace CommandExecution;
using namespace ConsoleCommandTest;

namespace {

// Drives the commands by name through the process-wide dispatcher and waits for their answers,
// then checks the lines the fake node recorded. One test takes plain requests from start to end;
// another stops at the approval step, inspects what the user would see, approves and pumps the
// event loop until the answer arrives. The worker factory, task runner, operation manager and
// console file places are shared by the whole process, so setup and cleanup around each test
// matter. The catalogue test stays apart from them with a factory of its own.
class ConsoleDispatch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // A runner that was shut down cannot run these commands, so the test is skipped instead of
        // failing. The skip returns from SetUp and the test body does not run.
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        registerConsoleCommands(ZyrWorkerFactory::instance());
        registerConditionalCommands(ZyrWorkerFactory::instance());
        ASSERT_NE(readyDispatchTo(s_node->url()), nullptr);
    }
    // The poster is a process-wide setting, so it is taken back here and does not stay for later
    // tests. This also runs after a skipped SetUp.
    void TearDown() override { ZyrTaskRunner::setMainThreadPoster(nullptr); }
};

}  // namespace

TEST(ConsoleCommandCatalogue, EveryClassIsRegisteredUnderItsCatalogueName)
{
    // A local factory holds just what the two functions below register, which makes the exact list
    // at the end possible.
    ZyrWorkerFactory families;
    registerConsoleCommands(families);
    registerConditionalCommands(families);
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    // Checked in one direction only: the catalogue may name commands that these two families do
    // not register.
    for (const std::string& name : families.workerNames())
        EXPECT_TRUE(known.count(name)) << name << " is registered but not in the catalogue";
    // The full list in alphabetical order. A command added to either family must be added here
    // too.
    EXPECT_EQ(families.workerNames(),
              (std::vector<std::string>{"ZyrExportLogCommand", "ZyrGetHistoryExecutedCmdCommand",
                                        "ZyrHelpDictionaryCommand", "ZyrRunCmdCommand",
                                        "ZyrSaveHistoryExecutedCmdCommand", "ZyrTxCondHistoryCommand",
                                        "ZyrTxCondInfoCommand", "ZyrTxCondListCommand", "ZyrUpdateLogsCommand"}));
}

TEST_F(ConsoleDispatch, CommandsAnswerThroughTheDispatcher)
{
    s_node->setRawFixture(QStringLiteral("net list"), R"({"result":"(Dunmoor) [Pravon]"})");
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrRunCmdCommand"),
                              {{"commandKey", "net list"}, {"consoleMode", 1}, {"isConsole", true}}),
              R"(["net list","Dunmoor Pravon"])");
    s_node->setRawFixture(QStringLiteral("tx_cond info"), R"({"result":[]})");
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrTxCondInfoCommand"), {{"network", "Dunmoor"}, {"tx_hash", "0x1"}}),
              R"({"result":{"message_key":"Conditional transaction not found"}})");

    QTemporaryDir data;
    // Points the console files into the temporary directory. The places are static state, so they
    // are reset before the directory goes away.
    ZyrConsoleFiles::setPlaces({data.path().toStdString(), "", ""});
    const QString file = data.path() + QStringLiteral("/cmd_history.ini");
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrSaveHistoryExecutedCmdCommand"),
                              {{"commandKey", "net list"}, {"filePath", file}}),
              "");
    const std::string history =
        dispatchAndWait(QStringLiteral("ZyrGetHistoryExecutedCmdCommand"), {{"filePath", file}, {"amount", 1}});
    // Only the end of the entry is compared; what stands before "] " is left open.
    EXPECT_NE(history.find("] net list\"]}"), std::string::npos) << history;
    ZyrConsoleFiles::resetPlaces();
    // Saving and reading the history send nothing, so just the first two commands appear.
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"net list", "tx_cond info -net Dunmoor -tx 0x1"}));
}

TEST_F(ConsoleDispatch, AScriptLineWaitsForApprovalThatShowsItAndThenRunsThere)
{
    s_node->setRawFixture(QStringLiteral("net list"), R"({"result":"Dunmoor"})");
    ZyrOperationUIManager* bridge = ZyrOperationUIManager::instance();
    ASSERT_FALSE(bridge->hasPending());
    QVariantList shown;
    // The lambda writes into the local list, so the connection is kept and cut at the end of the
    // test.
    const QMetaObject::Connection connection = QObject::connect(
        bridge, &ZyrOperationUIManager::sendOperationData, [&shown](const QVariantMap& data) { shown << data; });
    ScriptSession script;
    int answers = 0;
    QByteArray answer;
    // Both callbacks raise the same counter, so a final count of 1 means one outcome in total. An
    // error would leave the answer text empty and fail the comparison below.
    AppCommandDispatcher::instance()->dispatch(CommandRequest::forSession(
        QStringLiteral("ZyrRunCmdCommand"), {{"commandKey", "net list -password x"}, {"consoleMode", "1"}}, &script,
        [&](const ZyrJsonValue& v) {
            ++answers;
            answer = zyrAnswerText(v);
        },
        [&](int, const QString&) { ++answers; }));
    // No events are processed before this check, so the approval data must be sent while dispatch
    // is still running.
    ASSERT_EQ(shown.size(), 1);
    const QVariantList body = shown[0].toMap().value(QStringLiteral("body")).toList();
    ASSERT_EQ(body.size(), 2);
    // The password is masked only for display; the answer and the line sent to the node carry the
    // real "x".
    EXPECT_EQ(body[0].toMap().value("info").toString(), "net list -password ********");
    EXPECT_EQ(body[1].toMap().value("info").toString(), "the node's command server");
    EXPECT_TRUE(lines(*s_node).empty());  // nothing runs before the answer

    bridge->userOperationApproved(true);
    QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
    // The answer needs this thread's event loop, so it is pumped rather than slept through. The
    // loop also waits until nothing is pending, so that the next test finds the manager free.
    while ((answers == 0 || bridge->hasPending()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, R"(["net list -password x","Dunmoor"])");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net list -password x"});
    QObject::disconnect(connection);
}
