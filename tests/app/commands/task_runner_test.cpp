// The task runner and its worker pool: results through the main-thread poster, exceptions as
// error objects, the 16-thread limit, and shutdown (dropped, given-up and joined workers).
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/json_document.h"
#include "log_capture.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A gate that commands wait on until the test opens it.
class Gate {
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_open = true;
        m_cv.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_waiting;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_open || m_passOne > 0; });
        if (!m_open)
            --m_passOne;
        --m_waiting;
    }
    void letOneThrough()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_passOne;
        m_cv.notify_all();
    }
    bool waitForWaiting(int n, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_cv.wait_for(lock, limit, [&] { return m_waiting >= n; });
    }
    int waiting()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_waiting;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_open = false;
    int m_passOne = 0;
    int m_waiting = 0;
};

Gate* s_gate = nullptr;
std::atomic<int> s_started{0};

class BlockingCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        ++s_started;
        s_gate->pass();
        return params.value("answer");
    }
};

class ThrowingCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        if (params.value("kind").toString() == "std")
            throw std::runtime_error("boom");
        throw 42;
    }
};

// Answers what the runner handed it: its session id, the context's command and the thread.
class ReportingCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject&) override
    {
        ZyrJsonObject out;
        out.insert("session", m_session ? m_session->sessionId() : std::string("none"));
        out.insert("context", m_operationContext.commandName);
        return out;
    }
};

// The test thread plays the main thread: posted functions wait here until drained.
class MainQueue {
public:
    ZyrTaskRunner::Poster poster()
    {
        return [this](ZyrTaskRunner::Task task) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_tasks.push_back(std::move(task));
            m_cv.notify_all();
        };
    }
    // Runs posted functions on this thread until `done` holds or the limit passes.
    template <class Pred>
    bool drainUntil(Pred done, std::chrono::milliseconds limit = 5000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            ZyrTaskRunner::Task task;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                if (!m_cv.wait_until(lock, deadline, [this] { return !m_tasks.empty(); }))
                    return done();
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        return true;
    }
    size_t pending()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_tasks.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<ZyrTaskRunner::Task> m_tasks;
};

class TaskRunnerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto& factory = ZyrWorkerFactory::instance();
        factory.registerCommandClass<BlockingCommand>("TestBlockingCommand");
        factory.registerCommandClass<ThrowingCommand>("TestThrowingCommand");
        factory.registerCommandClass<ReportingCommand>("TestReportingCommand");
    }
    void SetUp() override
    {
        s_gate = &m_gate;
        s_started = 0;
        ZyrTaskRunner::setMainThreadPoster(m_main.poster());
    }
    void TearDown() override
    {
        m_gate.open();
        // Let every command that still waits on the gate leave before the gate goes away.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (m_gate.waiting() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }
    static ZyrJsonObject params(const std::string& json) { return ZyrJsonDocument::fromJson(json).object(); }

    Gate m_gate;
    MainQueue m_main;
    CommandExecution::OperationContext m_context;
};

}  // namespace

TEST_F(TaskRunnerTest, ResultArrivesOnTheMainThreadWithSessionAndContext)
{
    CommandExecution::SystemSession session;
    m_context.commandName = "TestReportingCommand";
    std::thread::id where;
    ZyrJsonValue result;
    bool called = false;
    ZyrTaskRunner::run("TestReportingCommand", ZyrJsonObject(), m_context, &session, [&](const ZyrJsonValue& v) {
        where = std::this_thread::get_id();
        result = v;
        called = true;
    });
    ASSERT_TRUE(m_main.drainUntil([&] { return called; }));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(ZyrJsonDocument(result).toJson(false), R"({"context":"TestReportingCommand","session":"system-session"})");
}

TEST_F(TaskRunnerTest, WithoutAPosterTheCallbackRunsOnTheWorker)
{
    ZyrTaskRunner::setMainThreadPoster(nullptr);
    std::mutex lock;
    std::condition_variable cv;
    std::thread::id where;
    bool called = false;
    ZyrTaskRunner::run("TestReportingCommand", ZyrJsonObject(), m_context, nullptr, [&](const ZyrJsonValue&) {
        std::lock_guard<std::mutex> g(lock);
        where = std::this_thread::get_id();
        called = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> g(lock);
    ASSERT_TRUE(cv.wait_for(g, 5s, [&] { return called; }));
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST_F(TaskRunnerTest, UnknownNameAnswersInvalidTaskNameWithoutTouchingThePool)
{
    const uint64_t submitted = ZyrTaskRunner::pool().submitted();
    LogCapture log;
    ZyrJsonValue result;
    bool called = false;
    auto callback = [&](const ZyrJsonValue& v) {
        result = v;
        called = true;
    };
    ZyrTaskRunner::run("NoSuchCommand", ZyrJsonObject(), m_context, nullptr, callback);
    EXPECT_FALSE(called);  // posted, not yet run
    ASSERT_TRUE(m_main.drainUntil([&] { return called; }));
    EXPECT_TRUE(result.isString());
    EXPECT_EQ(result.toString(), "Invalid task name");
    EXPECT_EQ(log.count("ZyrTaskRunner NoSuchCommand not found in ZyrWorkerFactory"), 1);

    // Without a poster the answer comes before run returns.
    ZyrTaskRunner::setMainThreadPoster(nullptr);
    called = false;
    ZyrTaskRunner::run("NoSuchCommand", ZyrJsonObject(), m_context, nullptr, callback);
    EXPECT_TRUE(called);
    EXPECT_EQ(ZyrTaskRunner::pool().submitted(), submitted);
}

TEST_F(TaskRunnerTest, ExceptionsBecomeErrorObjects)
{
    const struct {
        const char* kind;
        const char* expected;
    } cases[] = {
        {R"({"kind":"std"})", R"({"error":"Exception: boom"})"},
        {R"({"kind":"other"})", R"({"error":"Unknown exception"})"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ZyrJsonValue result;
        bool called = false;
        ZyrTaskRunner::run("TestThrowingCommand", params(c.kind), m_context, nullptr, [&](const ZyrJsonValue& v) {
            result = v;
            called = true;
        });
        ASSERT_TRUE(m_main.drainUntil([&] { return called; })) << c.kind;
        EXPECT_EQ(ZyrJsonDocument(result).toJson(false), c.expected);
        EXPECT_EQ(log.count("[ZyrTaskRunner] ZyrTaskRunner Exception in TestThrowingCommand : boom") +
                      log.count("[ZyrTaskRunner] ZyrTaskRunner Unknown exception in TestThrowingCommand"),
                  1)
            << c.kind;
    }
}

TEST_F(TaskRunnerTest, SixteenCommandsRunAtOnceAndTheSeventeenthWaits)
{
    std::atomic<int> results{0};
    for (int i = 0; i < 17; ++i)
        ZyrTaskRunner::run("TestBlockingCommand", params(R"({"answer":1})"), m_context, nullptr,
                           [&](const ZyrJsonValue&) { ++results; });
    ASSERT_TRUE(m_gate.waitForWaiting(16, 5s));
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(s_started.load(), 16);

    m_gate.letOneThrough();
    ASSERT_TRUE(m_main.drainUntil([&] { return results == 1; }));
    ASSERT_TRUE(m_gate.waitForWaiting(16, 5s));  // the seventeenth took the freed worker
    EXPECT_EQ(s_started.load(), 17);

    m_gate.open();
    ASSERT_TRUE(m_main.drainUntil([&] { return results == 17; }));
}

TEST(TaskPoolTest, ShutdownDropsQueuedJobsLetsRunningOnesDeliverAndJoinsTheWorkers)
{
    Gate gate;
    ZyrTaskPool pool(2);
    std::atomic<int> delivered{0}, dropped{0};
    auto job = [&](bool block) {
        ZyrTaskPool::Job j;
        j.work = [&, block]() -> std::function<void()> {
            if (block)
                gate.pass();
            return [&] { ++delivered; };
        };
        j.dropped = [&] { ++dropped; };
        return j;
    };
    pool.submit(job(true));
    pool.submit(job(true));
    ASSERT_TRUE(gate.waitForWaiting(2, 5s));
    for (int i = 0; i < 3; ++i)
        pool.submit(job(false));

    std::thread opener([&] {
        std::this_thread::sleep_for(100ms);
        gate.open();
    });
    LogCapture log;
    pool.shutdown(5000);
    opener.join();
    EXPECT_EQ(dropped.load(), 3);
    EXPECT_EQ(delivered.load(), 2);
    EXPECT_EQ(log.count("ZyrTaskRunner [ThreadPool] Dropped 3 pending tasks"), 1);
    EXPECT_EQ(pool.submitted(), 5u);
    EXPECT_EQ(pool.completed(), 2u);
    EXPECT_EQ(pool.joinedCount(), 2);

    // A stopped pool takes nothing: the job's hook runs at once, its work never.
    EXPECT_FALSE(pool.submit(job(false)));
    EXPECT_EQ(dropped.load(), 4);
    EXPECT_EQ(pool.submitted(), 5u);
    pool.shutdown(500);  // a second call changes nothing
    EXPECT_EQ(log.count("Dropped"), 1);
}

// Workers start as jobs need them, up to the limit: none before the first job, one more for
// each job that finds every started worker busy, and jobs beyond the limit wait in the queue.
TEST(TaskPoolTest, WorkersStartOnDemandUpToTheLimit)
{
    Gate gate;
    std::atomic<int> delivered{0};
    ZyrTaskPool pool(3);
    EXPECT_EQ(pool.threadCount(), 0);
    const auto job = [&] {
        ZyrTaskPool::Job j;
        j.work = [&]() -> std::function<void()> {
            gate.pass();
            return [&] { ++delivered; };
        };
        return j;
    };
    pool.submit(job());
    ASSERT_TRUE(gate.waitForWaiting(1, 5s));
    EXPECT_EQ(pool.threadCount(), 1);
    for (int i = 0; i < 4; ++i)
        pool.submit(job());
    ASSERT_TRUE(gate.waitForWaiting(3, 5s));
    EXPECT_EQ(pool.threadCount(), 3);  // the limit; two jobs wait in the queue
    gate.open();
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         pool.completed() < 5 && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(pool.completed(), 5u);
    EXPECT_EQ(delivered.load(), 5);
    EXPECT_EQ(pool.threadCount(), 3);
    pool.shutdown(1000);
    EXPECT_EQ(pool.joinedCount(), 3);
}

TEST(TaskPoolTest, AJobStillRunningAtTheLimitIsGivenUpAndItsLateResultDiscarded)
{
    Gate gate;
    std::atomic<int> delivered{0}, dropped{0};
    {
        ZyrTaskPool pool(3);
        ZyrTaskPool::Job j;
        j.work = [&]() -> std::function<void()> {
            gate.pass();
            return [&] { ++delivered; };
        };
        j.dropped = [&] { ++dropped; };
        pool.submit(std::move(j));
        ASSERT_TRUE(gate.waitForWaiting(1, 5s));

        const auto start = std::chrono::steady_clock::now();
        pool.shutdown(100);
        EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(2s));
        EXPECT_EQ(dropped.load(), 1);
        EXPECT_EQ(pool.threadCount(), 1);  // one job: one worker started
        EXPECT_EQ(pool.joinedCount(), 0);  // the busy one ends on its own
        gate.open();
    }  // the pool's destructor waits for the last worker
    EXPECT_EQ(delivered.load(), 0);
    EXPECT_EQ(dropped.load(), 1);
}

namespace {
int s_childShutdown()
{
    ZyrWorkerFactory::instance().registerCommandClass<ReportingCommand>("TestReportingCommand");
    LogCapture log;
    ZyrTaskRunner::shutdown(500);  // before any run: makes the pool, with no worker started, and stops it
    bool ok = log.count("[ZyrTaskRunner] ZyrTaskRunner Shutting down thread pool, timeout: 500 ms") == 1 &&
              log.count("Dropped") == 0 && ZyrTaskRunner::pool().threadCount() == 0 &&
              ZyrTaskRunner::isShutDown();
    bool called = false, hook = false;
    ZyrTaskRunner::run("TestReportingCommand", ZyrJsonObject(), CommandExecution::OperationContext(), nullptr,
                       [&](const ZyrJsonValue&) { called = true; }, [&] { hook = true; });
    ok = ok && !called && hook;
    ZyrTaskRunner::shutdown(500);
    ok = ok && log.count("Shutting down thread pool") == 2 && log.lines().size() == 2;
    return ok ? 0 : 1;
}
}  // namespace

// The process-wide runner stops for good, so this runs in a child process.
TEST(TaskRunnerShutdownTest, ShutdownStopsTheProcessPoolForGood)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(s_childShutdown()), ::testing::ExitedWithCode(0), "");
}
