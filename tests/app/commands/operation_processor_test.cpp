// The read and unqueued-write processors: results and cancels reach the request's callbacks
// and the completion callback once, the processor then ends itself; the interface's defaults;
// and processors cut off by the task runner's shutdown still end.
#include "tests/app/command_answer.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/direct_operation_processors.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using namespace CommandExecution;

namespace {

// Answers its "answer" parameter (null when absent).
class AnswerCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    // Whatever the request carries comes back unchanged, so a test picks the type of the result
    // through its parameters.
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override { return params.value("answer"); }
};

// Waits until released; for the shutdown tests.
std::mutex s_holdLock;
// One condition variable serves both directions: commands announce that they are holding, and the
// test announces the release. The waiters look for different things, so every signal must wake all
// of them.
std::condition_variable s_holdCv;
// Guarded by s_holdLock and never reset. Once it is true, later hold commands in the same process
// return at once, which is why each shutdown test needs a process of its own.
bool s_released = false;
// Counts the commands that have started holding. It is not lowered when they return.
std::atomic<int> s_holding{0};

class HoldCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject&) override
    {
        // The count is raised under the lock that s_waitHolding checks it under, so the waiting
        // test cannot miss the signal.
        std::unique_lock<std::mutex> lock(s_holdLock);
        ++s_holding;
        s_holdCv.notify_all();
        // The condition covers both a spurious wake-up and a release that came before the wait
        // began.
        s_holdCv.wait(lock, [] { return s_released; });
        return ZyrJsonValue("held");
    }
};

void s_release()
{
    std::lock_guard<std::mutex> lock(s_holdLock);
    s_released = true;
    s_holdCv.notify_all();
}

// Blocks until at least `n` commands have begun to hold, or returns false after five seconds so
// that a stuck pool fails the test instead of hanging it.
bool s_waitHolding(int n)
{
    std::unique_lock<std::mutex> lock(s_holdLock);
    return s_holdCv.wait_for(lock, std::chrono::seconds(5), [n] { return s_holding >= n; });
}

// What reached one request's callbacks.
struct Outcome {
    std::vector<ZyrJsonValue> successes;
    std::vector<std::pair<int, QString>> errors;
    std::vector<ExecutionResult> completions;
    int finished = 0;
    // Copied while the signal is being handled, because the processor deletes itself afterwards
    // and can no longer be asked.
    QString lastErrorAtFinish;
};

void s_installQtPoster()
{
    ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
        // The queued connection defers the task even when it is posted from the main thread.
        // Nothing posted this way runs until the test processes events, and the cancel test
        // depends on that gap.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    });
}

// Builds requests, a node and a descriptor for the processors and records what they report.
// Processors keep a pointer to the session and callbacks that refer to the test's Outcome, so a
// started processor must be gone before those go out of scope.
class ProcessorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The poster sends its tasks to the application object, so that object has to exist before
        // any test starts a command.
        ensureCoreApp();
        ZyrWorkerFactory::instance().registerCommandClass<AnswerCommand>("TestAnswerCommand");
        ZyrWorkerFactory::instance().registerCommandClass<HoldCommand>("TestHoldCommand");
    }
    void SetUp() override { s_installQtPoster(); }
    void TearDown() override
    {
        // Pending tasks and deferred deletes run while the session and the poster are still in
        // place; only then is the poster removed.
        flushEvents();
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }

    // A request whose callbacks record into `out`; `withError`/`withSuccess` choose which exist.
    CommandRequest request(const QString& name, const QVariantMap& params, Outcome& out, bool withSuccess = true,
                           bool withError = true)
    {
        CommandRequest r;
        r.requestId = QStringLiteral("req-7-1700000000000");
        r.commandName = name;
        r.params = params;
        r.session = &m_session;
        // When left out, the callback stays an empty function, which is how the fallback cases
        // describe a caller that did not supply one.
        if (withSuccess)
            r.onSuccess = [&out](const ZyrJsonValue& v) { out.successes.push_back(v); };
        if (withError)
            r.onError = [&out](int code, const QString& message) { out.errors.emplace_back(code, message); };
        return r;
    }
    static void track(DirectOperationProcessor* p, Outcome& out)
    {
        // The processor pointer can be captured directly, since the lambda runs only while that
        // processor is emitting the signal.
        QObject::connect(p, &DirectOperationProcessor::finished, [p, &out] {
            ++out.finished;
            out.lastErrorAtFinish = p->lastError();
        });
    }
    static IOperationProcessor::Completion completion(Outcome& out)
    {
        return [&out](const ExecutionResult& r) { out.completions.push_back(r); };
    }

    SystemSession m_session;
    NodeConfig m_node{QStringLiteral("http://127.0.0.1:8079"), QStringLiteral("remote")};
    // The descriptor carries both the real name and the alias "Answer", so tests can tell the name
    // that was asked for from the one it resolves to.
    CommandDescriptor m_descriptor{"TestAnswerCommand", CommandType::Read, "test", ApprovalRequirement::None,
                                   "Answer the question", {"Answer"}, false, false, false};
};

}  // namespace

TEST_F(ProcessorTest, ResultsReachTheSuccessAndCompletionCallbacksAsValuesThenTheProcessorEnds)
{
    // An unknown command is not reported as an error: it arrives through the success callback as
    // the text "Invalid task name".
    const struct {
        const char* name;
        QString command;
        QVariantMap params;
        ZyrJsonValue expected;
    } cases[] = {
        {"object", "TestAnswerCommand", {{"answer", QVariantMap{{"balance", "5"}}}}, zyrJson(R"({"balance":"5"})")},
        {"array", "TestAnswerCommand", {{"answer", QStringList{"a"}}}, zyrJson(R"(["a"])")},
        {"string", "TestAnswerCommand", {{"answer", "ok"}}, ZyrJsonValue("ok")},
        {"integer", "TestAnswerCommand", {{"answer", 7}}, ZyrJsonValue(7)},
        {"null", "TestAnswerCommand", {}, ZyrJsonValue()},
        {"unknown command", "NoSuchCommand", {}, ZyrJsonValue("Invalid task name")},
    };
    for (const auto& c : cases) {
        Outcome out;
        // Allocated with new and not deleted here, because a processor that has been executed ends
        // itself.
        auto* p = new ReadOperationProcessor(request(c.command, c.params, out), nullptr, m_node);
        // The pointer turns null when the object is destroyed, which gives the test something to
        // wait for without touching freed memory.
        QPointer<QObject> alive(p);
        track(p, out);
        p->execute(completion(out));
        // Stopping at once matters here: if the processor were still alive, it could call back
        // into `out` after that had gone out of scope.
        ASSERT_TRUE(processUntil([&] { return alive.isNull(); })) << c.name;
        ASSERT_EQ(out.successes.size(), 1u) << c.name;
        // The type is checked apart from the value, so an object delivered as JSON text would show
        // up as a type mismatch.
        EXPECT_EQ(out.successes[0].type(), c.expected.type()) << c.name;
        EXPECT_EQ(out.successes[0], c.expected) << c.name;
        ASSERT_EQ(out.completions.size(), 1u) << c.name;
        EXPECT_TRUE(out.completions[0].success);
        EXPECT_EQ(out.completions[0].data, c.expected);
        EXPECT_EQ(out.completions[0].errorCode, 0);
        EXPECT_TRUE(out.errors.empty());
        EXPECT_EQ(out.finished, 1) << c.name;
    }
}

TEST_F(ProcessorTest, CancelAnswersMinus32001AndOnlyTheUnqueuedWriteFallsBackToTheSuccessCallback)
{
    const ZyrJsonValue cancelled = zyrJson(R"({"error":"Operation cancelled","errorCode":-32001,"success":false})");
    const struct {
        const char* name;
        bool write;
        bool withError;
        int successes;
        int errors;
    } cases[] = {
        {"read, both callbacks", false, true, 0, 1},
        {"read, success only", false, false, 0, 0},
        {"write, both callbacks", true, true, 0, 1},
        {"write, success only", true, false, 1, 0},
    };
    for (const auto& c : cases) {
        Outcome out;
        // Left alone, this command would answer with a success, so an answer that slipped through
        // after the cancel would change the success count.
        const CommandRequest r = request("NoSuchCommand", {}, out, true, c.withError);
        // The two branches have different pointer types, so one is cast to the common base to give
        // the conditional a single type.
        DirectOperationProcessor* p = c.write ? static_cast<DirectOperationProcessor*>(
                                                    new NoQueueWriteProcessor(r, &m_descriptor, m_node))
                                              : new ReadOperationProcessor(r, &m_descriptor, m_node);
        QPointer<QObject> alive(p);
        track(p, out);
        p->execute(completion(out));  // its answer is still on its way to the main thread
        // An empty reason is replaced by the default text "Operation cancelled", which the checks
        // below expect.
        p->cancel(QString());
        ASSERT_TRUE(processUntil([&] { return alive.isNull(); })) << c.name;
        flushEvents();  // the late answer finds the processor gone and is dropped
        // Only the write without an error callback gets a success call, and it carries the
        // cancellation as an object. The read in the same position reports nothing through either
        // callback.
        EXPECT_EQ(static_cast<int>(out.successes.size()), c.successes) << c.name;
        if (c.successes) {
            EXPECT_EQ(out.successes[0], cancelled);
        }
        ASSERT_EQ(static_cast<int>(out.errors.size()), c.errors) << c.name;
        if (c.errors) {
            EXPECT_EQ(out.errors[0], std::make_pair(-32001, QStringLiteral("Operation cancelled")));
        }
        // The completion callback hears about the cancel in all four cases, even when the
        // request's own callbacks stay silent.
        ASSERT_EQ(out.completions.size(), 1u) << c.name;
        EXPECT_FALSE(out.completions[0].success);
        EXPECT_EQ(out.completions[0].errorCode, -32001);
        EXPECT_EQ(out.completions[0].errorMessage, "Operation cancelled");
        EXPECT_TRUE(out.completions[0].data.isNull());
        EXPECT_EQ(out.finished, 1);
        // The error text must be set before `finished` is emitted, or a listener would read an old
        // or empty one.
        EXPECT_EQ(out.lastErrorAtFinish, "Operation cancelled");
    }
}

TEST_F(ProcessorTest, TheUsersAnswerRunsOrCancelsOnceAndLaterAnswersAreIgnored)
{
    Outcome rejected;
    auto* r = new NoQueueWriteProcessor(request("TestAnswerCommand", {{"answer", "x"}}, rejected), &m_descriptor,
                                        m_node);
    track(r, rejected);
    r->handleUserConfirmation(false);
    // No events are processed between the answer and these checks, so a rejection has to report
    // itself at once.
    EXPECT_EQ(rejected.finished, 1);
    EXPECT_EQ(rejected.lastErrorAtFinish, "User rejected the operation");
    ASSERT_EQ(rejected.errors.size(), 1u);
    EXPECT_EQ(rejected.errors[0], std::make_pair(-32001, QStringLiteral("User rejected the operation")));
    // The completion callback is handed over by execute(), which was not called here.
    EXPECT_TRUE(rejected.completions.empty());

    Outcome approved;
    auto* a = new ReadOperationProcessor(request("TestAnswerCommand", {{"answer", "x"}}, approved), &m_descriptor,
                                         m_node);
    QPointer<QObject> alive(a);
    track(a, approved);
    a->handleUserConfirmation(true);
    a->handleUserConfirmation(true);   // a second approval must not run the command again
    a->handleUserConfirmation(false);  // nor may a late rejection cancel it
    ASSERT_TRUE(processUntil([&] { return alive.isNull(); }));
    flushEvents();
    ASSERT_EQ(approved.successes.size(), 1u);
    EXPECT_EQ(approved.successes[0].toString(), "x");
    EXPECT_TRUE(approved.errors.empty());
    EXPECT_TRUE(approved.completions.empty());  // the approval path has no completion callback
    EXPECT_EQ(approved.finished, 1);
}

TEST_F(ProcessorTest, ConstructionFillsTheContextFromRequestNodeAndSession)
{
    Outcome out;
    // The values have different types on purpose: the variant maps must keep them, while the
    // context turns them into text.
    const QVariantMap params{{"amount", 1.5}, {"flag", true}, {"n", 5}, {"empty", QVariant()}};
    const CommandRequest r = request("Answer", params, out);  // asked by alias
    {
        // This processor is never executed or cancelled, so it does not delete itself and can live
        // on the stack.
        ReadOperationProcessor p(r, &m_descriptor, m_node);
        // The processor goes by the descriptor's name, while its context further down keeps
        // "Answer", the name the request used.
        EXPECT_EQ(p.commandName(), "TestAnswerCommand");
        EXPECT_EQ(p.operationType(), OperationType::Read);
        EXPECT_EQ(p.displayName(), "Answer the question");
        EXPECT_EQ(p.userParams(), params);
        EXPECT_EQ(p.effectiveParams(), params);
        // The integer must still be an integer here; only the context's copy becomes the text "5".
        EXPECT_EQ(p.effectiveParams().value("n").metaType().id(), QMetaType::Int);
        EXPECT_TRUE(p.prepare(nullptr));
        EXPECT_TRUE(p.isReady());
        EXPECT_EQ(p.session(), &m_session);
        EXPECT_EQ(p.asQObject(), &p);
        const OperationContext& c = p.operationContext();
        EXPECT_EQ(c.commandName, "Answer");
        // A null variant becomes empty text but keeps its key, and 1.5 is written without trailing
        // zeros.
        const std::map<std::string, std::string> text{{"amount", "1.5"}, {"empty", ""}, {"flag", "true"}, {"n", "5"}};
        EXPECT_EQ(c.bootstrapParams, text);
        EXPECT_EQ(c.effectiveParams, text);
        EXPECT_EQ(c.nodeUrl, "http://127.0.0.1:8079");
        EXPECT_EQ(c.nodeMode, "remote");
        EXPECT_EQ(c.requestId, "req-7-1700000000000");
        // This id comes from the session the request points to, not from a field of the request.
        EXPECT_EQ(c.sessionId, "system-session");
        EXPECT_TRUE(c.walletAddress.empty());
        EXPECT_TRUE(c.queueHash.empty());
        const QVariantMap markup = p.uiDisplayData();
        EXPECT_TRUE(markup.contains("head"));
        EXPECT_TRUE(markup.contains("body"));
    }
    CommandDescriptor undescribed{"TestAnswerCommand", CommandType::Write, "test", ApprovalRequirement::None, "", {},
                                  false, false, false};
    NoQueueWriteProcessor w(r, &undescribed, m_node);
    // The processor reports WriteNoQueue although the descriptor only says Write.
    EXPECT_EQ(w.operationType(), OperationType::WriteNoQueue);
    // The descriptor has no description, so the command name is shown in its place.
    EXPECT_EQ(w.displayName(), "TestAnswerCommand");
    // With no descriptor at all, the name is taken straight from the request.
    NoQueueWriteProcessor bare(request("TestAnswerCommand", {}, out), nullptr, m_node);
    EXPECT_EQ(bare.commandName(), "TestAnswerCommand");
    EXPECT_EQ(bare.operationContext().commandName, "TestAnswerCommand");
}

TEST(OperationProcessorInterface, DefaultAnswerExecutesOrCancelsWithUserRejected)
{
    // Overrides just enough to be created and leaves prepare, lastError, asQObject and
    // handleUserConfirmation to the interface, since those defaults are what is being tested.
    struct Minimal : IOperationProcessor {
        QString commandName() const override { return "Minimal"; }
        OperationType operationType() const override { return OperationType::Read; }
        QString displayName() const override { return "Minimal"; }
        QVariantMap userParams() const override { return {}; }
        QVariantMap effectiveParams() const override { return {}; }
        const OperationContext& operationContext() const override { return context; }
        IExecutionSession* session() const override { return nullptr; }
        bool isReady() const override { return true; }
        // Records whether a callable completion was passed, not what it does.
        void execute(Completion c) override { executed.push_back(static_cast<bool>(c)); }
        void cancel(const QString& reason) override { cancels.push_back(reason); }
        QVariantMap uiDisplayData() const override { return {}; }
        OperationContext context;
        std::vector<bool> executed;
        std::vector<QString> cancels;
    } p;
    EXPECT_TRUE(p.prepare(nullptr));
    EXPECT_TRUE(p.lastError().isEmpty());
    EXPECT_EQ(p.asQObject(), nullptr);
    p.handleUserConfirmation(false);
    // The interface's default reason is shorter than the "User rejected the operation" of the
    // direct processors.
    EXPECT_EQ(p.cancels, std::vector<QString>{"User rejected"});
    p.handleUserConfirmation(true);
    // The default approval passes a completion that is not empty, so an implementation may call it
    // without testing it first.
    EXPECT_EQ(p.executed, std::vector<bool>{true});
    EXPECT_EQ(operationTypeName(OperationType::WriteQueued), "WriteQueued");
}

namespace {
// Runs in the child process and reports through its exit code: 0 when every check held, 1
// otherwise. The checks are gathered in `ok` because the parent sees nothing but that code.
int s_childCutOff()
{
    ensureCoreApp();
    ZyrWorkerFactory::instance().registerCommandClass<HoldCommand>("TestHoldCommand");
    s_installQtPoster();
    SystemSession session;
    const NodeConfig node{"local", "local"};
    std::vector<QPointer<QObject>> alive;
    int errors = 0, successes = 0, finished = 0;
    // Sixteen commands occupy the workers, and the seventeenth has none left and stays queued.
    for (int i = 0; i < 17; ++i) {
        CommandRequest r;
        r.commandName = "TestHoldCommand";
        r.session = &session;
        r.onSuccess = [&](const ZyrJsonValue&) { ++successes; };
        r.onError = [&](int code, const QString& message) {
            // Adds one only when both the code and the shutdown text match, so a cancel for
            // another reason leaves the total below 17.
            errors += code == -32001 && message == DirectOperationProcessor::shutdownMessage();
        };
        auto* p = new ReadOperationProcessor(r, nullptr, node);
        QObject::connect(p, &DirectOperationProcessor::finished, [&] { ++finished; });
        alive.emplace_back(p);
        p->execute(nullptr);
    }
    // Shutdown must not start until all sixteen are really holding; otherwise more than one
    // command could still be in the queue and the case would not be the intended one.
    bool ok = s_waitHolding(16);
    ZyrTaskRunner::shutdown(100);
    // Checked before any events are processed, so the cancels must be delivered during shutdown
    // itself. No worker can have been joined, as all of them are still blocked.
    ok = ok && errors == 17 && finished == 17 && ZyrTaskRunner::pool().joinedCount() == 0;
    // The held commands now return "held" to processors that were already cancelled, and those
    // late answers must go nowhere.
    s_release();
    processUntil([&] {
        for (auto& a : alive)
            if (a)
                return false;
        return true;
    });
    // Anything still queued gets its chance to run before the final counts are read.
    flushEvents();
    for (auto& a : alive)
        ok = ok && a.isNull();
    // Both counts are checked again: a late answer must add neither a success nor a second error.
    ok = ok && successes == 0 && errors == 17;
    return ok ? 0 : 1;
}
}  // namespace

// The process-wide runner stops for good, so this runs in a child process: 16 processors
// hold every worker past the limit and one more waits in the queue; shutdown ends them all
// with -32001, and every processor is finished and freed.
TEST(ProcessorShutdownTest, ProcessorsCutOffByShutdownAreCancelledFinishedAndFreed)
{
    // In this style the test binary is started afresh for the child, so the pool, the hold flag
    // and the counter begin in their initial state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::_Exit ends the process without running static destructors, which could otherwise clash
    // with worker threads that were not joined.
    EXPECT_EXIT(std::_Exit(s_childCutOff()), ::testing::ExitedWithCode(0), "");
}

namespace {
// The counterpart of s_childCutOff: a single command finishes while shutdown is waiting, so its
// result must arrive as a normal success. The exit code again carries the verdict.
int s_childWithinLimit()
{
    ensureCoreApp();
    ZyrWorkerFactory::instance().registerCommandClass<HoldCommand>("TestHoldCommand");
    s_installQtPoster();
    SystemSession session;
    CommandRequest r;
    r.commandName = "TestHoldCommand";
    r.session = &session;
    int successes = 0, errors = 0;
    // Counts only the expected text, so a success with different content still fails the check.
    r.onSuccess = [&](const ZyrJsonValue& v) { successes += v.toString() == "held"; };
    r.onError = [&](int, const QString&) { ++errors; };
    QPointer<QObject> alive(new ReadOperationProcessor(r, nullptr, NodeConfig{}));
    static_cast<ReadOperationProcessor*>(alive.data())->execute(nullptr);
    // The command has to be running before shutdown begins; if it were still queued, the test
    // would not be about a worker finishing in time.
    bool ok = s_waitHolding(1);
    // Shutdown blocks the calling thread, so the release has to come from another one. Its 50 ms
    // delay lets shutdown start waiting first and stays far below the limit.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s_release();
    });
    ZyrTaskRunner::shutdown(2000);
    releaser.join();
    // One command started one worker, and that worker was joined.
    ok = ok && ZyrTaskRunner::pool().threadCount() == 1 && ZyrTaskRunner::pool().joinedCount() == 1;
    // The result was posted to the main thread, so it is delivered only when events are processed
    // here, after shutdown has returned.
    ok = ok && processUntil([&] { return alive.isNull(); });
    ok = ok && successes == 1 && errors == 0;
    return ok ? 0 : 1;
}
}  // namespace

// Commands that end within the limit deliver as usual, and every worker is joined.
TEST(ProcessorShutdownTest, CommandsEndingWithinTheLimitDeliverAndTheWorkersAreJoined)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(s_childWithinLimit()), ::testing::ExitedWithCode(0), "");
}
