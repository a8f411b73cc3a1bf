// The task runner: runs one command away from the main thread and brings its result back.
//
// ZyrTaskRunner::run makes a fresh command by name through the worker factory, gives it the
// caller's session and operation context, and queues it on a process-wide pool of up to 16
// worker threads. The JSON result (an exception becomes {"error": "Exception: ..."}) goes to the
// caller's callback through the main-thread poster that the application installs at
// start-up; without a poster the callback runs on the worker thread.
//
// Every accepted call ends in exactly one of two ways: its result callback, or its dropped
// hook when shutdown cuts it off (queued at shutdown, run after shutdown, or still running
// when the shutdown's time limit is over; such a late result is discarded). Callers whose
// objects must be finished either way (the operation processors) pass a dropped hook.
//
// Threads: run and shutdown may be called from any thread (the application calls both on
// the main thread). One lock guards each pool's queue, counters, running list and stop flag;
// commands, callbacks and hooks are called with it released.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CommandExecution {
class IExecutionSession;
}

// Up to a fixed number of worker threads taking jobs first in, first out. A worker starts when
// a job is queued and no started worker is free for it, so a start-up that runs a command or
// two starts a thread or two, not the whole pool. ZyrTaskRunner keeps one for the process
// (never destroyed); a pool made elsewhere joins its workers when destroyed.
class ZyrTaskPool {
public:
    struct Job {
        // Runs on a worker and returns the delivery of its outcome, which the worker then
        // calls unless shutdown has already given up on the job.
        std::function<std::function<void()>()> work;
        // Called instead of the delivery when the job is cut off by shutdown; may be empty.
        std::function<void()> dropped;
    };

    // At most `threads` workers; none is started until the first job.
    explicit ZyrTaskPool(int threads);
    ~ZyrTaskPool();
    ZyrTaskPool(const ZyrTaskPool&) = delete;
    ZyrTaskPool& operator=(const ZyrTaskPool&) = delete;

    // Queues the job and wakes one worker, or starts one when every started worker has a job
    // and the pool is below its limit. A stopped pool runs the job's dropped hook on the
    // calling thread instead and returns false.
    bool submit(Job job);

    // Stops the pool for good: drops the queued jobs (their hooks run on the calling thread),
    // lets the running ones finish, and waits at most `timeoutMs` for the workers to end,
    // joining every worker that did. Jobs still running after that are given up (hook now,
    // their result discarded later); their workers end on their own. A second call does
    // nothing.
    void shutdown(int timeoutMs);

    bool stopped() const;
    uint64_t submitted() const;
    uint64_t completed() const;
    int threadCount() const;  // workers started so far
    int joinedCount() const;

private:
    struct Running;
    void workerLoop(size_t index);
    void startWorkerLocked();  // m_lock held, below the limit

    std::vector<std::thread> m_threads;  // reserved to the limit: growing never moves a thread
    size_t m_limit = 0;
    size_t m_idle = 0;  // started workers waiting for a job
    std::vector<bool> m_joined;  // guarded by m_lock, like m_ended
    std::vector<bool> m_ended;
    std::deque<Job> m_queue;
    std::list<std::shared_ptr<Running>> m_running;
    mutable std::mutex m_lock;
    std::condition_variable m_taskAvailable;
    std::condition_variable m_taskDone;
    uint64_t m_submitted = 0;
    uint64_t m_completed = 0;
    int m_exited = 0;
    bool m_stop = false;
};

class ZyrTaskRunner {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;
    using ResultCallback = std::function<void(const ZyrJsonValue&)>;

    static constexpr int kWorkerThreads = 16;

    // Runs the command registered as `commandName` with `params` on a worker. The command
    // sees a copy of `session` made at the call (see SessionSnapshot), never the session.
    // An unknown name answers the JSON string "Invalid task name" (posted when a poster is
    // installed, else at once). `dropped` runs (on the thread that drops the call) when
    // shutdown cuts the call off; then `callback` never runs.
    static void run(const std::string& commandName, ZyrJsonObject params,
                    const CommandExecution::OperationContext& context, CommandExecution::IExecutionSession* session,
                    ResultCallback callback, Task dropped = nullptr);

    // Replaces the main-thread poster for later calls of run; queued calls keep the copy
    // they took. The poster must run the given function later on the main thread.
    static void setMainThreadPoster(Poster poster);
    // Hands a function to the installed poster; runs it in place when none is installed.
    static void postToMainThread(Task task);

    // Stops the pool for good (see ZyrTaskPool::shutdown); the application passes 500.
    static void shutdown(int timeoutMs);
    static bool isShutDown();

    // The process-wide pool, made with its 16 workers on first use.
    static ZyrTaskPool& pool();
};
