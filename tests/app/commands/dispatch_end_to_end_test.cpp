// A request from the dispatcher through the router to the read processor, the task runner
// and back to the caller on the main thread; approval through the bridge; writes refused.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "qt_test_app.h"
#include "router_dispatch_setup.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

using namespace CommandExecution;

namespace {

// Sends requests through the process-wide dispatcher and the command router behind it, and checks
// the answers their callers get. EchoCommand returns its input with the session id, Answers
// collects what the callbacks deliver, and the tests run the event loop until an answer is in.
// This run counter outlives a single test and is not reset, so tests compare it with a value read
// beforehand. It is atomic because a command may run on a worker while the test thread reads it.
std::atomic<int> s_ran{0};

class EchoCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        ++s_ran;
        ZyrJsonObject out;
        out.insert("echo", params.value("text"));
        // The id shows which session reached the command: "ui-session", "dapp-e2e" or
        // "system-session" in the tests below. A command without a session gives an empty string.
        out.insert("session", m_session ? m_session->sessionId() : std::string());
        return out;
    }
};

class DappSession : public ExecutionSessionBase {
public:
    DappSession() : ExecutionSessionBase("dapp-e2e") {}
    SessionSource source() const override { return SessionSource::Web3; }
    std::string protocolId() const override { return "web3"; }
};

struct Answers {
    QList<ZyrJsonValue> results;
    QList<QPair<int, QString>> errors;
    Qt::HANDLE resultThread = nullptr;
    CommandRequest::SuccessCallback ok()
    {
        // The callback holds a pointer to this object, so an Answers must stay in place until its
        // request can no longer answer.
        return [this](const ZyrJsonValue& v) {
            resultThread = QThread::currentThreadId();
            results << v;
        };
    }
    CommandRequest::ErrorCallback err()
    {
        return [this](int c, const QString& m) { errors << qMakePair(c, m); };
    }
    // Successes and errors are added up so that a wait on the count ends with either outcome.
    int count() const { return results.size() + errors.size(); }
};

class DispatchEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApp();
        static bool once = false;
        if (once)
            return;
        // The flag is static because the suite can be set up again in one process when the tests
        // are repeated, and the names must be registered once.
        once = true;
        registerCommandEntry(
            "ZyrE2eEcho", [](const std::string& n) -> ZyrAbstractCommand* { return new EchoCommand(n); },
            CommandType::Read, "general", ApprovalRequirement::None, "", true, false);
        // The last argument marks a read that changes state. Its approval requirement is None like
        // that of ZyrE2eEcho, yet a dApp session has to wait for the user.
        registerCommandEntry(
            "ZyrE2eChanging", [](const std::string& n) -> ZyrAbstractCommand* { return new EchoCommand(n); },
            CommandType::Read, "node", ApprovalRequirement::None, "", true, false, true);
        registerCommandEntry(
            "ZyrE2eWrite", [](const std::string& n) -> ZyrAbstractCommand* { return new EchoCommand(n); },
            CommandType::Write, "wallet", ApprovalRequirement::Default, "", false, false);
        // With a null factory the name is known but nothing can be created, which gives "not
        // available yet" instead of "not found".
        registerCommandEntry("ZyrE2eNoClass", nullptr, CommandType::Read, "node", ApprovalRequirement::None, "", true,
                             false);
    }
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        routeDispatchThroughTheRouter();
    }
    void TearDown() override
    {
        flushEvents();
        // The poster is static state of the task runner, so it is taken out after the remaining
        // events have run.
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }
};

}  // namespace

TEST_F(DispatchEndToEnd, ReadRunsOnAWorkerAndAnswersOnTheMainThreadOnce)
{
    const int ran = s_ran;
    Answers a;
    AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI("ZyrE2eEcho", {{"text", "hi"}}, a.ok(), a.err()));
    EXPECT_EQ(a.count(), 0);  // nothing before the event loop runs
    ASSERT_TRUE(processUntil([&] { return a.count() > 0; }));
    // The wait ends at the first answer; running the events once more lets a second one show up
    // before the size is checked.
    flushEvents();
    ASSERT_EQ(a.results.size(), 1);
    EXPECT_TRUE(a.errors.isEmpty());
    EXPECT_EQ(a.results[0], zyrJson(R"({"echo":"hi","session":"ui-session"})"));
    EXPECT_EQ(a.resultThread, QThread::currentThreadId());
    EXPECT_EQ(s_ran, ran + 1);
    const std::vector<CommandHistoryEntry> recent = CommandHistoryService::instance().getRecentHistory(1);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].commandName, "ZyrE2eEcho");
    EXPECT_TRUE(recent[0].completed && recent[0].success);
}

TEST_F(DispatchEndToEnd, ApprovalThroughTheBridgeAndOnePendingAtATime)
{
    ZyrOperationUIManager* bridge = ZyrOperationUIManager::instance();
    ASSERT_FALSE(bridge->hasPending());
    QVariantList shown;
    const QMetaObject::Connection connection = QObject::connect(
        bridge, &ZyrOperationUIManager::sendOperationData, [&shown](const QVariantMap& data) { shown << data; });
    DappSession dapp;

    // A state-changing read asked by a dApp waits for the user.
    Answers approved;
    AppCommandDispatcher::instance()->dispatch(
        CommandRequest::forSession("ZyrE2eChanging", {{"text", "go"}}, &dapp, approved.ok(), approved.err()));
    // The signal has arrived by the time dispatch returns, since no event loop ran in between.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toMap().value("commandName").toString(), "ZyrE2eChanging");

    // A second one is cancelled while the first waits; an auto-approved read still runs.
    Answers refused, plain;
    AppCommandDispatcher::instance()->dispatch(
        CommandRequest::forSession("ZyrE2eChanging", {}, &dapp, refused.ok(), refused.err()));
    AppCommandDispatcher::instance()->dispatch(CommandRequest::forSession("ZyrE2eEcho", {}, &dapp, plain.ok(), plain.err()));
    ASSERT_EQ(refused.errors.size(), 1);
    EXPECT_EQ(refused.errors[0], qMakePair(-32001, QStringLiteral("Another operation is pending")));
    ASSERT_TRUE(processUntil([&] { return plain.count() > 0; }));
    EXPECT_EQ(approved.count(), 0);

    bridge->userOperationApproved(true);
    // Both conditions matter: while the bridge still holds the approved operation, the next
    // state-changing request would be refused as a second one.
    ASSERT_TRUE(processUntil([&] { return approved.count() > 0 && !bridge->hasPending(); }));
    // value(0) gives a default value for an empty list, so an approval that ended in an error
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(approved.results.value(0), zyrJson(R"({"echo":"go","session":"dapp-e2e"})"));

    // Rejected: one -32001 answer, and a UI caller without an error callback gets it as an object.
    Answers rejected;
    AppCommandDispatcher::instance()->dispatch(
        CommandRequest::forSession("ZyrE2eChanging", {}, &dapp, rejected.ok(), nullptr));
    ASSERT_TRUE(bridge->hasPending());
    bridge->userOperationApproved(false);
    ASSERT_TRUE(processUntil([&] { return !bridge->hasPending(); }));
    flushEvents();
    ASSERT_EQ(rejected.results.size(), 1);
    EXPECT_EQ(rejected.results[0], zyrJson(R"({"error":"User rejected the operation","errorCode":-32001})"));
    // The bridge lives on after this test while the slot refers to the local list.
    QObject::disconnect(connection);
}

TEST_F(DispatchEndToEnd, UnqueuedWritesRunAndMissingClassesAreRefusedThroughTheCallbacks)
{
    const int ran = s_ran;
    Answers write;
    // The System session needs no approval, so this write runs without the bridge being answered.
    AppCommandDispatcher::instance()->dispatch(
        CommandRequest::forSystem("ZyrE2eWrite", {{"text", "w"}}, write.ok(), write.err()));
    ASSERT_TRUE(processUntil([&] { return write.count() > 0; }));
    ASSERT_EQ(write.results.size(), 1);
    EXPECT_TRUE(write.errors.isEmpty());
    EXPECT_EQ(write.results[0], zyrJson(R"({"echo":"w","session":"system-session"})"));
    EXPECT_EQ(s_ran, ran + 1);

    Answers missing;
    AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI("ZyrE2eNoClass", {}, missing.ok(), nullptr));
    // The refusal comes during dispatch itself, so no wait is needed, and without an error
    // callback it arrives as a result object.
    ASSERT_EQ(missing.results.size(), 1);
    EXPECT_EQ(missing.results[0],
              zyrJson(R"({"error":"Command 'ZyrE2eNoClass' is not available yet","errorCode":-32601})"));
    flushEvents();
    EXPECT_EQ(write.count(), 1);
    EXPECT_EQ(missing.count(), 1);
}
