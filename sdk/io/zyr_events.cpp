/*
 * Reactor core: workers, contexts and the worker loop.
 *
 * A worker context is an epoll loop on its own thread. Its port is a wake-up eventfd plus a
 * mutex-guarded list of messages that other threads post (assign a socket, set a flag, stop);
 * the port and the worker's callback queue live as long as the worker record, so a producer that
 * races a stopping worker sees a closed port instead of freed memory. Event sockets are
 * registered in epoll under their uuid and looked up in the context's table for every event, so
 * an event for a socket deleted earlier in the same batch is dropped, never dereferenced.
 *
 * Shutdown: zyr_events_stop_all posts a stop message to every worker and joins them; each worker
 * deletes its remaining sockets on its own thread (their delete callbacks report unfinished
 * requests). zyr_proc_thread_deinit then stops the processing threads and frees the workers,
 * after which zyr_events_init may be called again.
 */
#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_config.h"
#include "sdk/io/zyr_events_internal.h"

// Turns each worker into one thread looping over epoll_wait, and moves work from other threads
// onto it. zyr_events_init sizes the worker array; zyr_events_start then fills each slot with a
// record, a port and a context, and waits until the new thread has its epoll set and an open port.
// Work from outside enters as a run/drop message through the port or as a record in the callback
// queue. The socket table has no lock, so adding, finding and removing sockets belong on the
// context's own thread. Callbacks may delete sockets, so code that goes on after one looks the
// uuid up again.
#define LOG_TAG "zyr_events"

// zyr_events_init sets this from the configuration before it marks the reactor ready, so the
// threads started later read it without a lock.
bool g_debug_reactor = false;

void zyr_proc_thread_loop(zyr_context_t *a_context);  // zyr_proc_thread.cpp

namespace {

// A message the loop takes gets run; one still waiting when the port closes gets drop, if it has
// one. Either way a single function takes over arg, so that function must release it.
struct port_msg {
    zyr_events_port_fn_t run;
    zyr_events_port_drop_fn_t drop;
    void *arg;
};

// The mutex guards msgs and closed. The descriptor is set before the worker's thread exists and
// closed after it has been joined, so it is used without further care for changes.
struct port {
    std::mutex mtx;
    std::vector<port_msg> msgs;
    int wake_fd = -1;
    bool closed = true;  // open while the worker's loop runs
};

struct esocket_table {
    struct hash {
        // The low 32 bits are enough to spread sequential ids, and the map still compares the full
        // key: 0x100000005 and 5 both hash to 5 but remain two entries.
        size_t operator()(uint64_t a_uuid) const { return (size_t)(uint32_t)a_uuid; }  // uuids are sequential
    };
    std::unordered_map<uint64_t, zyr_events_socket_t *, hash> map;
};

// Heap record that carries the start arguments to the new thread. That thread frees it;
// zyr_context_run frees it only when the thread could not be created.
struct start_msg {
    zyr_context_t *context;
    zyr_context_callback_t started, stopped;
    int priority, policy;
    uint32_t cpu_id, flags;
    void *arg;
};

// Number of slots in s_workers. Slots may be null before zyr_events_start or after a failed start,
// so loops over the array test each one.
uint32_t s_threads_count = 1;
zyr_worker_t **s_workers = nullptr;
bool s_workers_init = false;
// In seconds, because it is compared with differences of zyr_events_time_now_s.
uint64_t s_connection_timeout = 60;
uint32_t s_context_id_max = 0;
thread_local zyr_context_t *s_context = nullptr;
// Set only on worker threads, between the started and stopped callbacks.
// zyr_worker_add_events_socket compares it with the target to choose between a direct call and a
// message.
thread_local zyr_worker_t *s_worker = nullptr;

port *s_port(zyr_worker_t *a_worker) { return (port *)a_worker->port; }
esocket_table *s_table(zyr_context_t *a_context) { return (esocket_table *)a_context->esockets; }

void s_log_not_fired() {
    log_it(ZYR_LOG_CRITICAL, "Event socket reactor has not been fired, use zyr_events_init() first");
}

// Callback record of zyr_worker_exec_callback_on.
struct callback_record {
    zyr_worker_callback_t callback;
    void *arg;
    void (*free_arg)(void *);  // run on arg when the record is dropped unrun; may be NULL
};

// Once the callback runs, the argument is its own to release: only the record is freed here and
// free_arg is not called.
void s_queue_callback_callback(zyr_events_socket_t *, void *a_ptr) {
    callback_record *l_rec = (callback_record *)a_ptr;
    if (!l_rec) return;
    l_rec->callback(l_rec->arg);
    free(l_rec);
}

void s_event_exit_callback(zyr_events_socket_t *a_es, uint64_t) {
    if (!a_es->context) return;
    // The release store pairs with the acquire load in the loop condition, so the loop sees it
    // once the current batch of events is finished.
    __atomic_store_n(&a_es->context->signal_exit, true, __ATOMIC_RELEASE);
    zyr_reactor_trace("Context #%u signaled to exit", a_es->context->id);
}

// Runs on the target's own thread as a port message. Setting the flag from outside would not be
// enough, as the worker may be blocked in epoll_wait without a time-out; the post also wakes it.
void s_msg_exit(zyr_context_t *a_context, void *) {
    __atomic_store_n(&a_context->signal_exit, true, __ATOMIC_RELEASE);
    zyr_reactor_trace("Context #%u signaled to exit", a_context->id);
}

// Closes CLIENT sockets idle for the connection time-out.
bool s_socket_all_check_activity(void *a_arg) {
    zyr_worker_t *l_worker = (zyr_worker_t *)a_arg;
    zyr_context_t *l_context = l_worker->context;
    esocket_table *l_table = s_table(l_context);
    // The counter is kept beside the table because other threads read it for load balancing and
    // may not touch the map. On this thread the two should agree.
    int l_count = __atomic_load_n(&l_context->event_sockets_count, __ATOMIC_RELAXED);
    if ((int)l_table->map.size() != l_count)
        log_it(ZYR_LOG_WARNING, "Mismatch between socket counts: %u in hash table, %u tracked in context",
               (unsigned)l_table->map.size(), (unsigned)l_count);
    int64_t l_now = zyr_events_time_now_s();
    // Idle sockets are collected by uuid first: closing one erases it from the map and its
    // callbacks may erase others, which would break an iteration in progress.
    std::vector<uint64_t> l_idle;
    for (auto &l_it : l_table->map) {
        zyr_events_socket_t *l_es = l_it.second;
        // Sockets already marked for closing or exempted by no_close are left out. With a time-out
        // of 60 and last activity at 100, a pass at 159 keeps the socket (59) and a pass at 160
        // closes it (60).
        if (l_es->type == ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT && !(l_es->flags & ZYR_ES_FLAG_CLOSE) && !l_es->no_close &&
            l_now - l_es->last_time_active >= (int64_t)s_connection_timeout)
            l_idle.push_back(l_it.first);
    }
    for (uint64_t l_uuid : l_idle) {
        // A callback run for an earlier socket in the list may have removed this one.
        zyr_events_socket_t *l_es = zyr_context_find(l_context, l_uuid);
        if (!l_es) continue;
        log_it(ZYR_LOG_INFO, "Socket %d timeout (%lld seconds since last activity), closing...", l_es->socket,
               (long long)(l_now - l_es->last_time_active));
        // The error callback may delete the socket itself, so the pointer is fetched anew by uuid
        // before the removal.
        if (l_es->callbacks.error_callback) l_es->callbacks.error_callback(l_es, ZYR_NET_ETIMEDOUT);
        if ((l_es = zyr_context_find(l_context, l_uuid))) zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    }
    return true;
}

void s_set_priority(int a_priority) {
    // Levels 1, 2 and 15 raise the thread above normal work; without the right to do so the
    // thread simply keeps the normal priority.
    int l_nice = 0;
    // zyr_events_start passes level 2, so a worker asks for nice -5. A level not listed here
    // returns without a system call and keeps the inherited priority.
    switch (a_priority) {
    case 15: l_nice = -10; break;
    case 2: l_nice = -5; break;
    case 1: l_nice = -2; break;
    case -1: l_nice = 2; break;
    case -2: l_nice = 5; break;
    case -15: l_nice = 10; break;
    default: return;
    }
    // On Linux PRIO_PROCESS with a thread id changes that one thread, not the whole process.
    // Missing rights (EACCES, EPERM) are expected and not logged.
    if (setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), l_nice) != 0 && errno != EACCES && errno != EPERM)
        log_it(ZYR_LOG_ERROR, "Couldn't set thread priority, error %d: \"%s\"", errno, strerror(errno));
}

// Waits for a batch of up to 255 events, handles each one as a port wake-up or a socket event, and
// deletes sockets that end up marked for closing. It returns on signal_exit or a failed wait; the
// stopped callback then does the clean-up.
void zyr_worker_thread_loop(zyr_context_t *a_context) {
    zyr_worker_t *l_worker = (zyr_worker_t *)a_context->owner;
    port *l_port = s_port(l_worker);
    struct epoll_event l_events[255];
    std::vector<port_msg> l_msgs;
    // The flag is tested once per batch, so messages and events that came together with the stop
    // message are still handled.
    while (!__atomic_load_n(&a_context->signal_exit, __ATOMIC_ACQUIRE)) {
        int l_n = epoll_wait(a_context->epoll_fd, l_events, 255, -1);
        if (l_n < 0) {
            if (errno == EINTR) continue;
            log_it(ZYR_LOG_ERROR, "epoll_wait() failed, error %d: \"%s\"", errno, strerror(errno));
            break;
        }
        if (g_debug_reactor) log_it(ZYR_LOG_INFO, "Completed %d items in context #%u", l_n, a_context->id);
        for (int i = 0; i < l_n; i++) {
            uint64_t l_key = l_events[i].data.u64;
            if (l_key == ZYR_EVENTS_PORT_KEY) {
                uint64_t l_val;
                // The wake-up counter must be reset before the list is taken. In the reverse
                // order, a post landing between the two steps would find the list empty and write
                // a wake-up, this read would swallow it, and the message would wait until some
                // later post to a list that is no longer empty never wakes the loop.
                if (read(l_port->wake_fd, &l_val, sizeof(l_val)) < 0 && errno != EAGAIN)
                    log_it(ZYR_LOG_ERROR, "Port wake-up read failed, error %d", errno);
                {
                    std::lock_guard<std::mutex> l_lock(l_port->mtx);
                    // Swapping holds the lock for a moment only, and lets a message function post
                    // to this same port without a deadlock; such a post goes into the fresh list
                    // and wakes the loop again.
                    l_msgs.swap(l_port->msgs);
                }
                for (auto &l_msg : l_msgs) {
                    zyr_reactor_trace("Calling per-i/o function %p", (void *)l_msg.run);
                    l_msg.run(a_context, l_msg.arg);
                }
                // The next swap hands this vector to the producers, so it must be empty or old
                // messages would run twice.
                l_msgs.clear();
                continue;
            }
            zyr_events_socket_t *l_es = zyr_context_find(a_context, l_key);
            if (!l_es) {
                zyr_reactor_trace("Event for es 0x%08llX that is gone, dropped", (unsigned long long)l_key);
                continue;
            }
            // A socket marked for closing earlier in the batch gets no further events, but still
            // reaches the deletion below.
            if (!(l_es->flags & ZYR_ES_FLAG_CLOSE)) zyr_events_socket_handle_unsafe(l_es, l_events[i].events);
            // The handler may have deleted the socket (directly or through a callback).
            if ((l_es = zyr_context_find(a_context, l_key)) && (l_es->flags & ZYR_ES_FLAG_CLOSE))
                zyr_events_socket_remove_and_delete_unsafe(l_es, l_es->flags & ZYR_ES_FLAG_KEEP_INHERITOR);
        }
    }
    log_it(ZYR_LOG_ATTENTION, "Context :%u finished", a_context->id);
}

// Has the signature of a queue item callback, so that s_worker_free can install it on the queue
// and have leftover records released. A null record is accepted, as free does nothing with it.
void s_drop_callback_record(zyr_events_socket_t *, void *a_ptr) {
    callback_record *l_rec = (callback_record *)a_ptr;
    if (l_rec && l_rec->free_arg) l_rec->free_arg(l_rec->arg);
    free(l_rec);
}

// Body of worker and processing threads alike: binds the context to the thread, runs the started
// callback, reports to the waiting starter, runs the loop for the context's type and then the
// stopped callback.
void *s_context_thread(void *a_arg) {
    start_msg *l_msg = (start_msg *)a_arg;
    zyr_context_t *l_context = l_msg->context;
    if (s_context) {
        log_it(ZYR_LOG_ERROR, "Context %d already bound to current thread", s_context->id);
        free(l_msg);
        return nullptr;
    }
    s_context = l_context;
    // The index names the context's worker; the thread is not pinned to a processor of that
    // index. Pinned, it could not leave a core that other work holds (a busy neighbour on it
    // stalled every request for whole scheduler slices and halved the client's rate), and it
    // left the processors the process was given (taskset, a container's share) for one outside.
    l_context->cpu_id = l_msg->cpu_id;
    s_set_priority(l_msg->priority);
    l_context->is_running = true;
    l_context->running_flags = l_msg->flags;
    // Runs on the new thread because it sets thread-local state there. A result other than 0 means
    // no loop and no stopped callback, so a failing callback must undo its own work.
    int l_rc = l_msg->started ? l_msg->started(l_context, l_msg->arg) : 0;
    // Must come before started is announced: zyr_context_run reads this flag right after the wait
    // to tell a failed start from a good one.
    if (l_rc) __atomic_store_n(&l_context->signal_exit, true, __ATOMIC_RELEASE);
    if (l_msg->flags & ZYR_CONTEXT_FLAG_WAIT_FOR_STARTED) {
        pthread_mutex_lock(&l_context->started_mutex);
        l_context->started = true;
        pthread_cond_broadcast(&l_context->started_cond);
        pthread_mutex_unlock(&l_context->started_mutex);
    }
    if (!l_rc) {
        if (!__atomic_load_n(&l_context->signal_exit, __ATOMIC_ACQUIRE)) {
            if (l_context->type == ZYR_CONTEXT_TYPE_WORKER)
                zyr_worker_thread_loop(l_context);
            else
                zyr_proc_thread_loop(l_context);
        }
        // Also runs when a stop was requested before the loop began, since what the started
        // callback built has to be taken down in that case too.
        if (l_msg->stopped) l_msg->stopped(l_context, l_msg->arg);
    }
    log_it(ZYR_LOG_NOTICE, "Exiting context #%u", l_context->id);
    l_context->is_running = false;
    s_context = nullptr;
    free(l_msg);
    return nullptr;
}

// The table holds plain pointers, so deleting it does not delete sockets still listed; they must
// be gone and the thread finished before this call.
void s_context_free(zyr_context_t *a_context) {
    if (!a_context) return;
    pthread_mutex_destroy(&a_context->started_mutex);
    pthread_cond_destroy(&a_context->started_cond);
    delete s_table(a_context);
    free(a_context);
}

// Joins a worker that has been asked to stop, unless the caller is that worker.
void s_worker_join(zyr_worker_t *a_worker) {
    zyr_context_t *l_context = a_worker->context;
    if (!l_context || !l_context->thread) return;
    if (pthread_equal(l_context->thread, pthread_self())) return;
    pthread_join(l_context->thread, nullptr);
    // A zero handle marks the thread as joined. A second join returns early, and
    // zyr_events_workers_free takes zero as the sign that the record may be freed.
    l_context->thread = 0;
}

// Also takes a half-built record from zyr_events_start, hence the separate tests for queue, port
// and context. The worker's thread must have ended or never started.
void s_worker_free(zyr_worker_t *a_worker) {
    if (!a_worker) return;
    port *l_port = s_port(a_worker);
    if (a_worker->queue_callback) {
        zyr_events_socket_t *l_queue = a_worker->queue_callback;
        l_queue->callbacks.queue_ptr_callback = s_drop_callback_record;  // records left: released, not run
        zyr_events_socket_queue_free_items(l_queue);
        l_queue->callbacks.delete_callback = nullptr;
        // The stopped callback has already taken the queue out of its context's table, so it is
        // deleted here directly, without a context to leave.
        l_queue->context = nullptr;
        zyr_events_socket_delete_unsafe(l_queue, false);
    }
    if (l_port) {
        // The descriptor is -1 when eventfd failed during the start; 0 would be a valid one.
        if (l_port->wake_fd >= 0) close(l_port->wake_fd);
        delete l_port;
    }
    s_context_free(a_worker->context);
    free(a_worker);
}

}  // namespace

void zyr_context_delete(zyr_context_t *a_context) { s_context_free(a_context); }

int64_t zyr_events_time_now_s(void) { return (int64_t)time(nullptr); }

// On 0 the message belongs to the port and will be run or dropped. On any other result neither
// function is called and the caller still owns a_arg.
int zyr_events_port_post(zyr_worker_t *a_worker, zyr_events_port_fn_t a_run, zyr_events_port_drop_fn_t a_drop,
                         void *a_arg) {
    port *l_port = a_worker ? s_port(a_worker) : nullptr;
    if (!l_port) return ZYR_HTTP_ERR_NO_WORKER;
    std::lock_guard<std::mutex> l_lock(l_port->mtx);
    // Tested under the same lock with which the stopping worker closes the port and takes the last
    // messages, so a message cannot slip in after that final sweep.
    if (l_port->closed) return ZYR_HTTP_ERR_NO_WORKER;
    // Only the post that finds the list empty writes the eventfd: three posts before the worker
    // wakes cost one write, and the worker takes all three in one swap.
    bool l_wake = l_port->msgs.empty();
    l_port->msgs.push_back({a_run, a_drop, a_arg});
    if (l_wake) {
        uint64_t l_one = 1;
        // EAGAIN means the eventfd counter is full; the descriptor is then readable anyway and the
        // worker will wake.
        if (write(l_port->wake_fd, &l_one, sizeof(l_one)) < 0 && errno != EAGAIN) {
            int l_err = errno;
            // The lock is still held, so the last element is the message just added. Taking it
            // back leaves the argument with the caller.
            l_port->msgs.pop_back();
            return zyr_net_error_from_errno(l_err);
        }
    }
    return 0;
}

// Gives one error space to callers: known codes get their named value, EPIPE and ESHUTDOWN share
// one, and the rest are shifted by the base, so an unlisted errno of 13 becomes the base plus 13.
int zyr_net_error_from_errno(int a_errno) {
    switch (a_errno) {
    case 0: return 0;
    case ENOMEM: return ZYR_NET_ENOMEM;
    case EADDRNOTAVAIL: return ZYR_NET_WSAEADDRNOTAVAIL;
    case ENETDOWN: return ZYR_NET_WSAENETDOWN;
    case ENETUNREACH: return ZYR_NET_WSAENETUNREACH;
    case ECONNABORTED: return ZYR_NET_WSAECONNABORTED;
    case ECONNRESET: return ZYR_NET_WSAECONNRESET;
    case EPIPE:
    case ESHUTDOWN: return ZYR_NET_WSAESHUTDOWN;
    case ETIMEDOUT: return ZYR_NET_WSAETIMEDOUT;
    case ECONNREFUSED: return ZYR_NET_WSAECONNREFUSED;
    case EHOSTUNREACH: return ZYR_NET_WSAEHOSTUNREACH;
    default: return ZYR_NET_SYSTEM_ERROR_BASE + a_errno;
    }
}

// The affinity mask counts the processors the caller may use: a process confined to 2 of 8 gets 2.
// The number of processors online is the fallback, and 1 if that fails as well.
uint32_t zyr_get_cpu_count(void) {
    cpu_set_t l_set;
    if (sched_getaffinity(0, sizeof(l_set), &l_set) == 0) return (uint32_t)CPU_COUNT(&l_set);
    long l_n = sysconf(_SC_NPROCESSORS_ONLN);
    return l_n > 0 ? (uint32_t)l_n : 1;
}

int zyr_events_init(uint32_t a_threads_count, uint64_t a_conn_timeout) {
    if (s_workers_init) {
        log_it(ZYR_LOG_WARNING, "Event socket reactor is already initialized");
        return 0;
    }
    // A peer that closes while we write must give an error, not end the process.
    signal(SIGPIPE, SIG_IGN);
    g_debug_reactor = zyr_config_get_item_bool_default(g_config, "general", "debug_reactor", false);
    uint32_t l_cpus = zyr_get_cpu_count();
    // Zero asks for one worker per usable processor, and larger requests are cut: with 8
    // processors, 0 gives 8, 3 gives 3 and 16 gives 8.
    s_threads_count = a_threads_count ? std::min(a_threads_count, l_cpus) : l_cpus;
    if (!s_threads_count) return -1;
    // Zeroed slots let zyr_events_start and the getters tell a worker that has not been created
    // from a running one.
    s_workers = (zyr_worker_t **)calloc(s_threads_count, sizeof(zyr_worker_t *));
    if (!s_workers) {
        zyr_log_alloc_error();
        return -1;
    }
    zyr_context_init();
    zyr_worker_init(a_conn_timeout);
    zyr_events_socket_init();
    log_it(ZYR_LOG_NOTICE, "Initialized event socket reactor for %u threads", s_threads_count);
    s_workers_init = true;
    return 0;
}

// Stops at the first worker that fails and returns its code. Workers started before it keep
// running, so the caller must still stop and free them.
int zyr_events_start(void) {
    if (!s_workers_init) {
        s_log_not_fired();
        log_it(ZYR_LOG_CRITICAL, "Events init failed with code %d", -1);
        return -1;
    }
    int l_rc = 0;
    for (uint32_t i = 0; i < s_threads_count && !l_rc; i++) {
        if (s_workers[i]) continue;  // already running
        // Zeroed memory matters: s_worker_free relies on null pointers for the parts not yet
        // built.
        zyr_worker_t *l_worker = (zyr_worker_t *)calloc(1, sizeof(zyr_worker_t));
        // The port holds a mutex and a vector, which need constructors, so it comes from new and
        // is released with delete, unlike the calloc'ed worker.
        port *l_port = l_worker ? new (std::nothrow) port : nullptr;
        if (!l_port) {
            free(l_worker);
            zyr_log_alloc_error();
            l_rc = -6;
            break;
        }
        l_worker->id = i;
        l_worker->port = l_port;
        l_port->wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        l_worker->context = zyr_context_new(ZYR_CONTEXT_TYPE_WORKER);
        if (l_port->wake_fd < 0 || !l_worker->context) {
            s_worker_free(l_worker);
            l_rc = -6;
            break;
        }
        // Must be set before the thread runs: the loop, zyr_context_add and the stop code reach
        // the worker through it.
        l_worker->context->owner = l_worker;
        s_workers[i] = l_worker;
        // Returns after the started callback is done, so on success the worker's port already
        // accepts sockets and messages.
        l_rc = zyr_context_run(l_worker->context, (int)i, 0, 2, ZYR_CONTEXT_FLAG_WAIT_FOR_STARTED,
                               zyr_worker_context_callback_started, zyr_worker_context_callback_stopped, l_worker);
        if (l_rc) log_it(ZYR_LOG_CRITICAL, "Can't run worker #%u", i);
    }
    // Processing threads are started last, once every worker is up.
    if (!l_rc && zyr_proc_thread_init(s_threads_count)) {
        log_it(ZYR_LOG_CRITICAL, "Can't init proc threads");
        l_rc = -4;
    }
    if (l_rc) log_it(ZYR_LOG_CRITICAL, "Events init failed with code %d", l_rc);
    return l_rc;
}

void zyr_events_stop_all(void) {
    if (!s_workers) return;
    // All workers are told to stop before the first join, so they shut down side by side and the
    // wait is about as long as the slowest one, not the sum. A refused post is ignored, since a
    // closed port means that loop has already ended.
    for (uint32_t i = 0; i < s_threads_count; i++)
        if (s_workers[i]) zyr_events_port_post(s_workers[i], s_msg_exit, nullptr, nullptr);
    for (uint32_t i = 0; i < s_threads_count; i++)
        if (s_workers[i]) s_worker_join(s_workers[i]);
}

void zyr_events_workers_free(void) {
    if (!s_workers) return;
    // Calling this again after zyr_events_stop_all does no harm: the ports refuse the message and
    // the joined threads have a zero handle.
    zyr_events_stop_all();
    for (uint32_t i = 0; i < s_threads_count; i++) {
        zyr_worker_t *l_worker = s_workers[i];
        if (!l_worker) continue;
        if (l_worker->context && l_worker->context->thread) continue;  // still running: cannot free safely
        s_worker_free(l_worker);
        s_workers[i] = nullptr;
    }
    free(s_workers);
    s_workers = nullptr;
    s_workers_init = false;
    zyr_events_tls_cleanup();
}

// Unlike zyr_events_worker_get, returns null without logging when the reactor is not initialized.
zyr_worker_t *zyr_events_worker_get_raw(uint32_t a_index) {
    return s_workers && a_index < s_threads_count ? s_workers[a_index] : nullptr;
}

zyr_worker_t *zyr_events_worker_get(uint8_t a_index) {
    if (!s_workers_init) {
        s_log_not_fired();
        return nullptr;
    }
    return a_index < s_threads_count ? s_workers[a_index] : nullptr;
}

uint32_t zyr_events_thread_get_count(void) { return s_workers_init ? s_threads_count : 0; }

// Picks the worker with the fewest sockets, its own internal ones included. Ties go to the lower
// index: counts 5, 3, 3 give 1. The counts are a snapshot and may change before the caller uses
// the result. (uint32_t)-1 means that no worker exists.
uint32_t zyr_events_worker_get_index_min(void) {
    if (!s_workers_init || !s_workers) {
        s_log_not_fired();
        return (uint32_t)-1;
    }
    uint32_t l_best = (uint32_t)-1;
    int l_min = 0;
    for (uint32_t i = 0; i < s_threads_count; i++) {
        zyr_worker_t *l_worker = s_workers[i];
        if (!l_worker || !l_worker->context) continue;
        int l_count = __atomic_load_n(&l_worker->context->event_sockets_count, __ATOMIC_RELAXED);
        if (l_best == (uint32_t)-1 || l_count < l_min) {
            l_best = i;
            l_min = l_count;
        }
    }
    return l_best;
}

zyr_worker_t *zyr_events_worker_get_auto(void) {
    uint32_t l_idx = zyr_events_worker_get_index_min();
    return l_idx == (uint32_t)-1 ? nullptr : s_workers[l_idx];
}

int zyr_worker_init(uint64_t a_conn_timeout) {
    // Zero selects 60 seconds. It has to be set before the workers start, as each takes the period
    // of its idle check from it at that moment.
    s_connection_timeout = a_conn_timeout ? a_conn_timeout : 60;
    return 0;
}

void zyr_worker_deinit(void) {}

zyr_worker_t *zyr_worker_get_current(void) { return s_worker; }

// Reads the port rather than the thread's state. A port starts out closed, so this is also true
// for a worker whose loop has not begun.
bool zyr_worker_loop_ended(zyr_worker_t *a_worker) {
    port *l_port = a_worker ? s_port(a_worker) : nullptr;
    if (!l_port) return true;
    std::lock_guard<std::mutex> l_lock(l_port->mtx);
    return l_port->closed;
}

void zyr_worker_exec_callback_on(zyr_worker_t *a_worker, zyr_worker_callback_t a_callback, void *a_arg) {
    zyr_worker_exec_callback_on_free(a_worker, a_callback, a_arg, nullptr);
}

// Hands a_arg over in every case: to the callback when it runs, or to a_free when the record
// cannot be made, queued or run before the worker is freed. The caller must not release it after
// the call.
void zyr_worker_exec_callback_on_free(zyr_worker_t *a_worker, zyr_worker_callback_t a_callback, void *a_arg,
                                      void (*a_free)(void *a_arg)) {
    if (!a_worker || !a_callback || !a_worker->queue_callback) {
        zyr_log_sanity();
        if (a_free) a_free(a_arg);
        return;
    }
    callback_record *l_rec = (callback_record *)malloc(sizeof(callback_record));
    if (!l_rec) {
        zyr_log_alloc_error();
        if (a_free) a_free(a_arg);
        return;
    }
    *l_rec = {a_callback, a_arg, a_free};
    // A zero result is taken as a failed push, so the record and its argument are released here.
    if (!zyr_events_socket_queue_data_send(a_worker->queue_callback, l_rec, 0)) s_drop_callback_record(nullptr, l_rec);
}

namespace {

// Second half of zyr_worker_add_events_socket, run on the worker's own thread: registers the
// socket, runs its first callbacks, and turns on polling. The worker field must be set beforehand.
void s_es_assign_to_context(zyr_context_t *a_context, void *a_arg) {
    zyr_events_socket_t *l_es = (zyr_events_socket_t *)a_arg;
    if (!l_es->worker) {
        log_it(ZYR_LOG_ERROR, "Es %p error: worker unset", (void *)l_es);
        return;
    }
    zyr_events_socket_t *l_present = zyr_context_find(a_context, l_es->uuid);
    // Assigning the same socket twice is accepted silently; only a different socket under the same
    // uuid is logged.
    if (l_present) {
        if (l_present != l_es)
            log_it(ZYR_LOG_ERROR, "Es %p and %p assigned to context %u have the same uid 0x%08llX! Possibly a dup!",
                   (void *)l_present, (void *)l_es, a_context->id, (unsigned long long)l_es->uuid);
        return;
    }
    int l_rc = zyr_context_add(a_context, l_es);
    if (g_debug_reactor)
        log_it(ZYR_LOG_INFO, "%s es 0x%08llX \"%s\" [%d] to worker #%u in context %u", l_rc ? "Can't add" : "Added",
               (unsigned long long)l_es->uuid, zyr_events_socket_type_to_str(l_es->type), l_es->socket,
               l_es->worker->id, a_context->id);
    if (l_rc) {
        // Nobody else holds the socket now: report and free it here.
        zyr_events_socket_error_unsafe(l_es, l_rc);
        if (l_es->callbacks.delete_callback) l_es->callbacks.delete_callback(l_es, l_es->callbacks.arg);
        zyr_events_socket_delete_unsafe(l_es, false);
        return;
    }
    if (l_es->type <= ZYR_DESCRIPTOR_TYPE_SOCKET_UDP || l_es->type == ZYR_DESCRIPTOR_TYPE_RAW)
        l_es->last_time_active = zyr_events_time_now_s();
    // Kept apart from the socket because each callback below may delete it; after each one the
    // lookup decides whether there is still something to work on.
    uint64_t l_uuid = l_es->uuid;
    // Runs on the first assignment only, as was_assigned is set further down;
    // worker_assign_callback runs each time.
    if (!l_es->was_assigned && l_es->callbacks.new_callback) l_es->callbacks.new_callback(l_es, nullptr);
    if (!(l_es = zyr_context_find(a_context, l_uuid))) return;
    if (l_es->callbacks.worker_assign_callback) l_es->callbacks.worker_assign_callback(l_es, l_es->worker);
    if (!(l_es = zyr_context_find(a_context, l_uuid))) return;
    l_es->was_assigned = true;
    if (l_es->type <= ZYR_DESCRIPTOR_TYPE_RAW && !(l_es->flags & ZYR_ES_FLAG_CLOSE)) {
        if (l_es->flags & ZYR_ES_FLAG_READ)
            zyr_events_socket_set_readable_unsafe_ex(l_es, true, nullptr);
        else if (l_es->flags & ZYR_ES_FLAG_WRITE)
            zyr_events_socket_set_writable_unsafe_ex(l_es, true, 0, nullptr);
    }
    // A callback may have marked the socket for closing. The loop deletes marked sockets only
    // after an event for them, which might not come, so it is done here.
    if ((l_es = zyr_context_find(a_context, l_uuid)) && (l_es->flags & ZYR_ES_FLAG_CLOSE))
        zyr_events_socket_remove_and_delete_unsafe(l_es, false);
}

void s_es_assign_drop(void *a_arg) {
    // The worker stopped before the socket reached it: the socket never ran, free it quietly
    // after its delete callback (which reports an unfinished request to its user).
    zyr_events_socket_t *l_es = (zyr_events_socket_t *)a_arg;
    if (l_es->callbacks.delete_callback) l_es->callbacks.delete_callback(l_es, l_es->callbacks.arg);
    zyr_events_socket_delete_unsafe(l_es, false);
}

}  // namespace

int zyr_worker_add_events_socket(zyr_worker_t *a_worker, zyr_events_socket_t *a_es) {
    if (!a_worker || !a_es) {
        zyr_log_sanity();
        return -1;
    }
    a_es->worker = a_worker;
    // On the worker's own thread the socket is assigned at once, so its callbacks run before this
    // returns and may already have deleted it.
    if (s_worker == a_worker) {
        zyr_reactor_trace("Assigned es \"%s\" [%d], uuid 0x%08llX to worker #%u",
                          zyr_events_socket_type_to_str(a_es->type), a_es->socket, (unsigned long long)a_es->uuid,
                          a_worker->id);
        s_es_assign_to_context(a_worker->context, a_es);
        return 0;
    }
    int l_rc = zyr_events_port_post(a_worker, s_es_assign_to_context, s_es_assign_drop, a_es);
    if (l_rc) {
        log_it(ZYR_LOG_ERROR, "Can't %s es \"%s\" [%d], uuid 0x%08llX to worker #%u, error %d", "send",
               zyr_events_socket_type_to_str(a_es->type), a_es->socket, (unsigned long long)a_es->uuid, a_worker->id,
               l_rc);
        // The message was refused, so the socket remains the caller's and names no worker.
        a_es->worker = nullptr;
        return l_rc;
    }
    zyr_reactor_trace("Sent es \"%s\" [%d], uuid 0x%08llX to worker #%u", zyr_events_socket_type_to_str(a_es->type),
                      a_es->socket, (unsigned long long)a_es->uuid, a_worker->id);
    return 0;
}

// Runs on the new thread. Builds the epoll set, watches the port, opens it, and then adds the
// callback queue, the idle-check timer and the exit event as ordinary sockets of the context.
int zyr_worker_context_callback_started(zyr_context_t *a_context, void *a_arg) {
    zyr_worker_t *l_worker = (zyr_worker_t *)a_arg;
    if (s_worker) {
        log_it(ZYR_LOG_ERROR, "Worker %u is already assigned to current thread %p", s_worker->id, (void *)s_worker);
        return -1;
    }
    s_worker = l_worker;
    a_context->epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    if (a_context->epoll_fd < 0) {
        log_it(ZYR_LOG_CRITICAL, "Creating epoll failed! Error %d: \"%s\"", errno, strerror(errno));
        s_worker = nullptr;
        return -1;
    }
    port *l_port = s_port(l_worker);
    struct epoll_event l_ev = {};
    l_ev.events = EPOLLIN;
    // The wake-up descriptor has no socket in the table; the loop recognizes this key before it
    // tries a uuid lookup.
    l_ev.data.u64 = ZYR_EVENTS_PORT_KEY;
    if (epoll_ctl(a_context->epoll_fd, EPOLL_CTL_ADD, l_port->wake_fd, &l_ev) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Can't watch the port of worker #%u, error %d", l_worker->id, errno);
        close(a_context->epoll_fd);
        a_context->epoll_fd = -1;
        s_worker = nullptr;
        return -1;
    }
    {
        std::lock_guard<std::mutex> l_lock(l_port->mtx);
        // Opened only now that epoll watches the wake-up descriptor. Posts made earlier are
        // refused, so none can be accepted and then go unnoticed.
        l_port->closed = false;
    }
    l_worker->queue_callback = zyr_context_create_queue(a_context, s_queue_callback_callback);
    // The period follows the time-out: 60 gives an argument of 30000.
    l_worker->timer_check_activity = zyr_timerfd_create(s_connection_timeout * 500, s_socket_all_check_activity, l_worker);
    if (l_worker->timer_check_activity) {
        l_worker->timer_check_activity->worker = l_worker;
        l_worker->timer_check_activity->events_socket->worker = l_worker;
        zyr_context_add(a_context, l_worker->timer_check_activity->events_socket);
    }
    a_context->event_exit = zyr_context_create_event(a_context, s_event_exit_callback);
    return l_worker->queue_callback ? 0 : -1;
}

// Takes the worker down on its own thread. The port is closed first so nothing new arrives,
// waiting messages are dropped, and then the sockets are deleted while the epoll set still exists.
int zyr_worker_context_callback_stopped(zyr_context_t *a_context, void *a_arg) {
    zyr_worker_t *l_worker = (zyr_worker_t *)a_arg;
    if (!a_context || !l_worker) {
        zyr_log_sanity();
        return -1;
    }
    port *l_port = s_port(l_worker);
    std::vector<port_msg> l_msgs;
    {
        std::lock_guard<std::mutex> l_lock(l_port->mtx);
        // Closing and taking the list under one lock splits the posts cleanly: earlier ones are in
        // l_msgs and get dropped, later ones are refused.
        l_port->closed = true;
        l_msgs.swap(l_port->msgs);
    }
    // Runs without the lock, because a drop function may call user code that posts to this port
    // again; with the lock held that would deadlock.
    for (auto &l_msg : l_msgs)
        if (l_msg.drop) l_msg.drop(l_msg.arg);
    // The callback queue outlives the loop (producers may still push); it only leaves the table.
    if (l_worker->queue_callback) {
        epoll_ctl(a_context->epoll_fd, EPOLL_CTL_DEL, l_worker->queue_callback->fd, nullptr);
        // Out of the table, the queue is passed over by the deletion below; s_worker_free releases
        // it later with the records left in it.
        zyr_context_remove(l_worker->queue_callback);
    }
    // Everything else is deleted here, on the owning thread; delete callbacks may delete more.
    std::vector<uint64_t> l_uuids;
    for (auto &l_it : s_table(a_context)->map) l_uuids.push_back(l_it.first);
    // The map has no defined order. Sorting deletes the sockets by ascending uuid, and as uuids
    // are sequential, the oldest go first.
    std::sort(l_uuids.begin(), l_uuids.end());
    for (uint64_t l_uuid : l_uuids) {
        // Deleting an earlier socket may have deleted this one through its delete callback.
        zyr_events_socket_t *l_es = zyr_context_find(a_context, l_uuid);
        if (l_es) zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    }
    l_worker->timer_check_activity = nullptr;
    // The exit event was one of the sockets just deleted, so the pointer must not stay behind.
    a_context->event_exit = nullptr;
    close(a_context->epoll_fd);
    a_context->epoll_fd = -1;
    s_worker = nullptr;
    log_it(ZYR_LOG_NOTICE, "Exiting thread #%u", l_worker->id);
    return 0;
}

int zyr_context_init(void) { return 0; }

zyr_context_t *zyr_context_new(uint32_t a_type) {
    zyr_context_t *l_context = (zyr_context_t *)calloc(1, sizeof(zyr_context_t));
    esocket_table *l_table = l_context ? new (std::nothrow) esocket_table : nullptr;
    if (!l_table) {
        free(l_context);
        zyr_log_alloc_error();
        return nullptr;
    }
    l_context->id = __atomic_fetch_add(&s_context_id_max, 1, __ATOMIC_RELAXED);
    l_context->type = a_type;
    // 0 is a valid descriptor, so -1 marks the missing epoll set; zyr_context_add refuses sockets
    // while it is negative.
    l_context->epoll_fd = -1;
    l_context->esockets = l_table;
    pthread_mutex_init(&l_context->started_mutex, nullptr);
    pthread_cond_init(&l_context->started_cond, nullptr);
    return l_context;
}

// Starts the context's thread. With the wait flag it returns 0 only after the started callback
// succeeded; without the flag it returns right after the thread is created, and the callback's
// result is not reported.
int zyr_context_run(zyr_context_t *a_context, int a_cpu_id, int a_sched_policy, int a_priority, uint32_t a_flags,
                    zyr_context_callback_t a_callback_started, zyr_context_callback_t a_callback_stopped,
                    void *a_arg) {
    if (!a_context) {
        zyr_log_sanity();
        return -1;
    }
    start_msg *l_msg = (start_msg *)calloc(1, sizeof(start_msg));
    if (!l_msg) {
        log_it(ZYR_LOG_CRITICAL, "Can't allocate memory for context create message");
        return ZYR_NET_ENOMEM;
    }
    *l_msg = {a_context, a_callback_started, a_callback_stopped, a_priority, a_sched_policy, (uint32_t)a_cpu_id,
              a_flags, a_arg};
    pthread_attr_t l_attr;
    pthread_attr_init(&l_attr);
    pthread_attr_setstacksize(&l_attr, ZYR_THREAD_STACK_SIZE);
    bool l_wait = a_flags & ZYR_CONTEXT_FLAG_WAIT_FOR_STARTED;
    // Locked before the thread exists, so the new thread cannot announce its start until the wait
    // below releases the mutex; by then the thread handle has been stored as well.
    if (l_wait) pthread_mutex_lock(&a_context->started_mutex);
    pthread_t l_thread;
    int l_rc = pthread_create(&l_thread, &l_attr, s_context_thread, l_msg);
    pthread_attr_destroy(&l_attr);
    if (l_rc) {
        if (l_wait) pthread_mutex_unlock(&a_context->started_mutex);
        log_it(ZYR_LOG_ERROR, "Can't create new thread for context %u", a_context->id);
        // No thread took over the message, so it is still owned here.
        free(l_msg);
        return l_rc;
    }
    a_context->thread = l_thread;
    if (!l_wait) return 0;
    struct timespec l_deadline;
    // pthread_cond_timedwait takes an absolute time, by default on the realtime clock, so the
    // limit is now plus the allowed seconds, not a duration.
    clock_gettime(CLOCK_REALTIME, &l_deadline);
    l_deadline.tv_sec += ZYR_CONTEXT_START_TIMEOUT_S;
    while (!a_context->started && !l_rc) l_rc = pthread_cond_timedwait(&a_context->started_cond, &a_context->started_mutex, &l_deadline);
    pthread_mutex_unlock(&a_context->started_mutex);
    if (l_rc == ETIMEDOUT) {
        log_it(ZYR_LOG_CRITICAL, "Timeout %d seconds is out: context #%u thread don't respond",
               ZYR_CONTEXT_START_TIMEOUT_S, a_context->id);
        return ZYR_NET_WAIT_TIMEOUT;
    }
    if (l_rc) {
        log_it(ZYR_LOG_CRITICAL, "Can't wait on condition: %d error code", l_rc);
        return l_rc;
    }
    if (__atomic_load_n(&a_context->signal_exit, __ATOMIC_ACQUIRE)) {
        // The started callback failed: the thread ends without a loop.
        pthread_join(l_thread, nullptr);
        // The thread is already joined; a zero handle keeps s_worker_join from joining it a second
        // time.
        a_context->thread = 0;
        return -1;
    }
    log_it(ZYR_LOG_NOTICE, "Context %u started", a_context->id);
    return 0;
}

// Asks the context to stop and waits for its thread. Called from that very thread it only makes
// the request, since a thread cannot join itself.
void zyr_context_stop_n_kill(zyr_context_t *a_context) {
    if (!a_context) return;
    pthread_t l_thread = a_context->thread;
    if (a_context->type == ZYR_CONTEXT_TYPE_WORKER) {
        zyr_events_port_post((zyr_worker_t *)a_context->owner, s_msg_exit, nullptr, nullptr);
    } else {
        zyr_proc_thread_t *l_thread_rec = (zyr_proc_thread_t *)a_context->owner;
        // The flag is changed under the lock that guards the condition, so the signal cannot fall
        // between the processing thread's test of the flag and its wait, provided that it tests
        // under this lock.
        pthread_mutex_lock(&l_thread_rec->queue_lock);
        __atomic_store_n(&a_context->signal_exit, true, __ATOMIC_RELEASE);
        pthread_cond_signal(&l_thread_rec->queue_event);
        pthread_mutex_unlock(&l_thread_rec->queue_lock);
    }
    if (l_thread && !pthread_equal(l_thread, pthread_self())) {
        pthread_join(l_thread, nullptr);
        a_context->thread = 0;
    }
}

// Puts the socket into epoll and the table, and sets its context and worker. Belongs on the
// context's thread, as the table is not locked.
int zyr_context_add(zyr_context_t *a_context, zyr_events_socket_t *a_es) {
    if (!a_es) {
        log_it(ZYR_LOG_ERROR, "Can't add NULL esocket to the context");
        return -1;
    }
    // A negative epoll descriptor covers both a context that has not started and one that has been
    // taken down.
    if (!a_context || a_context->type != ZYR_CONTEXT_TYPE_WORKER || a_context->epoll_fd < 0) {
        log_it(ZYR_LOG_ERROR, "Can't add esocket to the bad context");
        return -2;
    }
    if (a_es->context && a_es->context != a_context)
        log_it(ZYR_LOG_WARNING, "Context switch detected on es %p : %d", (void *)a_es, a_es->socket);
    esocket_table *l_table = s_table(a_context);
    auto l_found = l_table->map.find(a_es->uuid);
    // Adding the same socket again is a success and leaves the epoll set and the counter as they
    // are.
    if (l_found != l_table->map.end() && l_found->second == a_es) return 0;  // already there
    // A socket without a descriptor is kept in the table only; it can be found by uuid but gets no
    // events.
    if (a_es->fd >= 0) {
        struct epoll_event l_ev = {};
        l_ev.events = zyr_events_socket_poll_wanted(a_es);
        l_ev.data.u64 = a_es->uuid;
        // Comes before the table insert, so a failure leaves the table, the counter and the
        // socket's context untouched and the caller still owns the socket.
        if (epoll_ctl(a_context->epoll_fd, EPOLL_CTL_ADD, a_es->fd, &l_ev) != 0) {
            int l_err = errno;
            log_it(ZYR_LOG_ERROR, "epoll update failed, errno %d %llu", l_err, (unsigned long long)a_es->uuid);
            return zyr_net_error_from_errno(l_err);
        }
        // Remembers which events epoll was given for this descriptor; zyr_context_remove_ex resets
        // it to 0.
        a_es->poll_events = l_ev.events;
        zyr_reactor_trace("Es \"%s\" 0x%08llX added to context #%u epoll", zyr_events_socket_type_to_str(a_es->type),
                          (unsigned long long)a_es->uuid, a_context->id);
    }
    a_es->context = a_context;
    a_es->worker = (zyr_worker_t *)a_context->owner;
    if (l_found == l_table->map.end()) {
        l_table->map.emplace(a_es->uuid, a_es);
        // Atomic because other threads read the counter in zyr_events_worker_get_index_min;
        // relaxed order is enough, as nothing else is published through it.
        __atomic_add_fetch(&a_context->event_sockets_count, 1, __ATOMIC_RELAXED);
    }
    return 0;
}

int zyr_context_remove(zyr_events_socket_t *a_es) { return zyr_context_remove_ex(a_es, false); }

// Detaches the socket from table and epoll without freeing it. a_closing tells that the caller
// will close the descriptor, which saves the explicit removal from epoll.
int zyr_context_remove_ex(zyr_events_socket_t *a_es, bool a_closing) {
    if (!a_es || !a_es->context) {
        log_it(ZYR_LOG_WARNING, "No context assigned to esocket %llu", a_es ? (unsigned long long)a_es->uuid : 0ULL);
        return -1;
    }
    zyr_context_t *l_context = a_es->context;
    esocket_table *l_table = s_table(l_context);
    auto l_found = l_table->map.find(a_es->uuid);
    if (l_found != l_table->map.end() && l_found->second == a_es) {
        l_table->map.erase(l_found);
        __atomic_sub_fetch(&l_context->event_sockets_count, 1, __ATOMIC_RELAXED);
    } else
        log_it(ZYR_LOG_ERROR, "Try to remove unexistent socket %p", (void *)a_es);
    // A descriptor about to be closed leaves epoll with its close.
    if (!a_closing && a_es->fd >= 0 && l_context->epoll_fd >= 0) epoll_ctl(l_context->epoll_fd, EPOLL_CTL_DEL, a_es->fd, nullptr);
    a_es->poll_events = 0;
    // Without a context the socket can be added again elsewhere, and a second removal stops at the
    // test above with -1.
    a_es->context = nullptr;
    return 0;
}

// Null means that the socket has left this context, which is how callers detect a deletion by a
// callback. Must run on the context's thread.
zyr_events_socket_t *zyr_context_find(zyr_context_t *a_context, uint64_t a_uuid) {
    if (!a_context || !a_context->esockets) return nullptr;
    esocket_table *l_table = s_table(a_context);
    auto l_found = l_table->map.find(a_uuid);
    return l_found == l_table->map.end() ? nullptr : l_found->second;
}

// An eventfd-backed socket of the given kind, not yet in any context.
static zyr_events_socket_t *s_eventfd_socket_new(zyr_events_socket_callbacks_t *a_callbacks,
                                                 uint32_t a_type, uint32_t a_flags) {
    int l_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (l_fd < 0) {
        log_it(ZYR_LOG_ERROR, "Can't create eventfd, error %d", errno);
        return nullptr;
    }
    // The socket number is invalid on purpose: the eventfd goes into the fd field, which is what
    // epoll registers.
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(ZYR_INVALID_SOCKET, a_callbacks);
    if (!l_es) {
        // Until it is stored in the socket, the descriptor belongs to this function and has to be
        // closed here.
        close(l_fd);
        return nullptr;
    }
    l_es->type = a_type;
    l_es->fd = l_fd;
    l_es->flags = a_flags;
    return l_es;
}

// Puts a new socket into the context's polling (when a context is given); on failure
// the socket is deleted.
static zyr_events_socket_t *s_context_adopt(zyr_context_t *a_context, zyr_events_socket_t *a_es) {
    // With a null context the socket is returned unattached, and the caller has to add it before
    // it can receive events.
    if (a_context) {
        a_es->worker = (zyr_worker_t *)a_context->owner;
        int l_rc = zyr_context_add(a_context, a_es);
        if (l_rc) {
            log_it(ZYR_LOG_ERROR, "Can't add esocket %llu to polling, err %d", (unsigned long long)a_es->uuid, l_rc);
            zyr_events_socket_delete_unsafe(a_es, false);
            return nullptr;
        }
    }
    return a_es;
}

zyr_events_socket_t *zyr_context_create_event(zyr_context_t *a_context, zyr_events_socket_event_callback_t a_callback) {
    zyr_events_socket_callbacks_t l_callbacks = {};
    l_callbacks.event_callback = a_callback;
    zyr_events_socket_t *l_es = s_eventfd_socket_new(&l_callbacks, ZYR_DESCRIPTOR_TYPE_EVENT, ZYR_ES_FLAG_READ);
    return l_es ? s_context_adopt(a_context, l_es) : nullptr;
}

// Returns null on failure with nothing left behind, whichever step failed.
zyr_events_socket_t *zyr_context_create_queue(zyr_context_t *a_context, zyr_events_socket_queue_ptr_callback_t a_callback) {
    zyr_events_socket_callbacks_t l_callbacks = {};
    l_callbacks.queue_ptr_callback = a_callback;
    zyr_events_socket_t *l_es = s_eventfd_socket_new(&l_callbacks, ZYR_DESCRIPTOR_TYPE_QUEUE, ZYR_ES_FLAG_QUEUE_PTR);
    if (!l_es)
        return nullptr;
    l_es->queue = calloc(1, sizeof(void *));  // head of the lock-free item list
    if (!l_es->queue) {
        zyr_events_socket_delete_unsafe(l_es, false);
        return nullptr;
    }
    // Done last, so that epoll cannot report the queue before its list head exists.
    return s_context_adopt(a_context, l_es);
}
