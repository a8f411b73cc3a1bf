// The task runner and its worker pool; see zyr_task_runner.h.
#include "app/commands/framework/zyr_task_runner.h"

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/core/zyr_log_message.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <utility>

namespace {

const char kTag[] = "ZyrTaskRunner";

ZyrLogMessage s_log(zyr_log_level level)
{
    ZyrLogMessage msg(level, kTag);
    msg << kTag;
    return msg;
}

std::mutex s_posterLock;
ZyrTaskRunner::Poster s_poster;
std::atomic<bool> s_shutDown{false};

ZyrTaskRunner::Poster s_currentPoster()
{
    std::lock_guard<std::mutex> lock(s_posterLock);
    return s_poster;
}

}  // namespace

// A job taken by a worker: whoever settles it first (the worker's delivery or shutdown
// giving up on it) is the only one that reports its outcome.
struct ZyrTaskPool::Running {
    std::atomic<bool> settled{false};
    std::function<void()> dropped;
};

ZyrTaskPool::ZyrTaskPool(int threads) : m_limit(static_cast<size_t>(std::max(1, threads)))
{
    m_threads.reserve(m_limit);
    m_joined.reserve(m_limit);
    m_ended.reserve(m_limit);
}

void ZyrTaskPool::startWorkerLocked()
{
    const size_t index = m_threads.size();
    m_joined.push_back(false);
    m_ended.push_back(false);
    m_threads.emplace_back([this, index] { workerLoop(index); });
}

int ZyrTaskPool::threadCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_threads.size());
}

ZyrTaskPool::~ZyrTaskPool()
{
    shutdown(0);
    std::unique_lock<std::mutex> lock(m_lock);
    m_taskDone.wait(lock, [this] { return m_exited == static_cast<int>(m_threads.size()); });
    lock.unlock();
    for (auto& t : m_threads) {
        if (t.joinable())
            t.join();
    }
}

bool ZyrTaskPool::submit(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_stop) {
            m_queue.push_back(std::move(job));
            ++m_submitted;
            // A woken worker leaves the idle count only once it runs, so the jobs beyond the
            // idle workers are the ones no started worker will take.
            // Beyond the idle workers every idle worker is already woken for a job queued
            // before, and a woken worker takes jobs until the queue is empty, so waking
            // another one is a system call for nothing.
            if (m_queue.size() > m_idle && m_threads.size() < m_limit)
                startWorkerLocked();
            else if (m_queue.size() <= m_idle)
                m_taskAvailable.notify_one();
            return true;
        }
    }
    if (job.dropped)
        job.dropped();
    return false;
}

void ZyrTaskPool::workerLoop(size_t index)
{
    for (;;) {
        Job job;
        std::shared_ptr<Running> running;
        std::list<std::shared_ptr<Running>>::iterator entry;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            ++m_idle;
            m_taskAvailable.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            --m_idle;
            if (m_queue.empty()) {
                ++m_exited;
                m_ended[index] = true;
                m_taskDone.notify_all();
                return;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
            running = std::make_shared<Running>();
            running->dropped = std::move(job.dropped);
            entry = m_running.insert(m_running.end(), running);
        }
        std::function<void()> deliver = job.work ? job.work() : nullptr;
        if (!running->settled.exchange(true) && deliver)
            deliver();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_completed;
            m_running.erase(entry);
            m_taskDone.notify_all();
        }
        // The job, and the command it holds, is destroyed here on the worker, after delivery.
    }
}

void ZyrTaskPool::shutdown(int timeoutMs)
{
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop)
            return;
        dropped.swap(m_queue);
        m_stop = true;
    }
    m_taskAvailable.notify_all();
    const size_t droppedCount = dropped.size();
    for (Job& job : dropped) {
        if (job.dropped)
            job.dropped();
    }
    dropped.clear();
    if (droppedCount > 0)
        s_log(ZYR_LOG_INFO) << "[ThreadPool] Dropped" << static_cast<unsigned long>(droppedCount) << "pending tasks";

    std::vector<std::function<void()>> givenUp;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const int all = static_cast<int>(m_threads.size());
        if (timeoutMs > 0)
            m_taskDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_exited == all; });
        for (auto& running : m_running) {
            if (!running->settled.exchange(true))
                givenUp.push_back(std::move(running->dropped));
        }
    }
    if (!givenUp.empty())
        s_log(ZYR_LOG_WARNING) << "[ThreadPool] Gave up on" << static_cast<unsigned long>(givenUp.size())
                               << "running tasks after" << timeoutMs << "ms";
    for (auto& hook : givenUp) {
        if (hook)
            hook();
    }
    // Workers that ended are joined; a worker still inside a command is left to finish it
    // on its own (the pool outlives it), so shutdown never waits past its limit.
    std::vector<size_t> ended;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (size_t i = 0; i < m_threads.size(); ++i) {
            if (m_ended[i] && !m_joined[i])
                ended.push_back(i);
        }
    }
    for (size_t i : ended)
        m_threads[i].join();
    std::lock_guard<std::mutex> lock(m_lock);
    for (size_t i : ended)
        m_joined[i] = true;
}

bool ZyrTaskPool::stopped() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stop;
}

uint64_t ZyrTaskPool::submitted() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_submitted;
}

uint64_t ZyrTaskPool::completed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_completed;
}

int ZyrTaskPool::joinedCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (bool joined : m_joined)
        n += joined ? 1 : 0;
    return n;
}

void ZyrTaskRunner::run(const std::string& commandName, ZyrJsonObject params,
                        const CommandExecution::OperationContext& context, CommandExecution::IExecutionSession* session,
                        ResultCallback callback, Task dropped)
{
    std::shared_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(commandName));
    if (!command) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << kTag << commandName << "not found in ZyrWorkerFactory";
        if (!callback)
            return;
        auto answer = [callback] { callback(ZyrJsonValue("Invalid task name")); };
        if (Poster poster = s_currentPoster())
            poster(answer);
        else
            answer();
        return;
    }
    // The worker reads the caller's session through a copy made here, on the caller's thread:
    // a session's own accessors may be bound to that thread.
    std::shared_ptr<CommandExecution::SessionSnapshot> caller =
        session ? std::make_shared<CommandExecution::SessionSnapshot>(*session) : nullptr;
    command->setSession(caller.get());
    command->setOperationContext(context);
    Poster poster = s_currentPoster();

    ZyrTaskPool::Job job;
    // The callback is moved, never copied, on its way through the worker back to the main
    // thread, so what it holds (guarded pointers of main-thread objects) stays with one owner.
    job.work = [command, caller, params = std::move(params), callback = std::move(callback),
                poster = std::move(poster)]() mutable -> std::function<void()> {
        ZyrJsonValue result;
        try {
            result = command->executeCommand(params);
            s_log(ZYR_LOG_INFO) << "Command completed:" << command->commandName();
        } catch (const std::exception& e) {
            s_log(ZYR_LOG_ERROR) << "Exception in" << command->commandName() << ":" << e.what();
            ZyrJsonObject error;
            error.insert("error", ZyrJsonValue(std::string("Exception: ") + e.what()));
            result = error;
        } catch (...) {
            s_log(ZYR_LOG_ERROR) << "Unknown exception in" << command->commandName();
            ZyrJsonObject error;
            error.insert("error", ZyrJsonValue("Unknown exception"));
            result = error;
        }
        if (!callback)
            return nullptr;
        if (poster)
            return [callback = std::move(callback), poster = std::move(poster), result = std::move(result)]() mutable {
                poster([callback = std::move(callback), result = std::move(result)] { callback(result); });
            };
        return [callback = std::move(callback), result = std::move(result)] { callback(result); };
    };
    job.dropped = std::move(dropped);
    pool().submit(std::move(job));
}

void ZyrTaskRunner::setMainThreadPoster(Poster poster)
{
    std::lock_guard<std::mutex> lock(s_posterLock);
    s_poster = std::move(poster);
}

void ZyrTaskRunner::postToMainThread(Task task)
{
    if (Poster poster = s_currentPoster())
        poster(std::move(task));
    else
        task();
}

void ZyrTaskRunner::shutdown(int timeoutMs)
{
    s_log(ZYR_LOG_INFO) << "Shutting down thread pool, timeout:" << timeoutMs << "ms";
    s_shutDown = true;
    pool().shutdown(timeoutMs);
}

bool ZyrTaskRunner::isShutDown()
{
    return s_shutDown;
}

ZyrTaskPool& ZyrTaskRunner::pool()
{
    static ZyrTaskPool* s_pool = new ZyrTaskPool(kWorkerThreads);  // lives until the process ends
    return *s_pool;
}
