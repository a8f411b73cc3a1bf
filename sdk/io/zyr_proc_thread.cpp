/*
 * Processing threads: they take blocking or long work off the workers.
 *
 * Each thread has five FIFO queues of callbacks, one per priority, served highest priority
 * first, under one mutex; an idle thread sleeps on its condition variable and never spins.
 * Callbacks of one thread never overlap. Timers of a processing thread fire on the worker of
 * the same index and then hop here. At shutdown the threads are stopped from the last to the
 * first and whatever is still queued is dropped without being called (its free function, when
 * it was queued with one, releases its argument).
 */
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <mutex>
#include <vector>

#include "sdk/core/zyr_rand.h"
#include "sdk/io/zyr_events_internal.h"

#define LOG_TAG "zyr_proc_thread"


namespace {

struct item {
    zyr_proc_queue_callback_t callback;
    void *arg;
    void (*free_arg)(void *);  // for an item that is never called; may be NULL
};

void s_drop(const item &a_item) {
    if (a_item.free_arg) a_item.free_arg(a_item.arg);
}

int s_add(zyr_proc_thread_t *a_thread, const item &a_item, uint32_t a_priority);

struct queues {
    std::deque<item> q[ZYR_QUEUE_MSG_PRIORITY_COUNT];
};

struct timer_item {
    zyr_proc_thread_t *thread;
    zyr_proc_queue_callback_t callback;
    void *arg;
    bool oneshot;
    uint32_t priority;
    void (*free_arg)(void *);  // a repeating timer's, run on arg with the threads gone; may be NULL
};

zyr_proc_thread_t *s_threads = nullptr;
// Items of repeating timers live until the threads are gone: a copy may still sit in a queue
// when the worker deletes the timer. Their arguments' free functions run then too.
std::mutex s_repeating_mtx;
std::vector<timer_item *> s_repeating;
uint32_t s_threads_count = 0;
void (*s_notify_data_user_callback)(const char *) = nullptr;
zyr_events_socket_t *s_notify_server_queue = nullptr;

queues *s_queues(zyr_proc_thread_t *a_thread) { return (queues *)a_thread->queues; }

int s_context_callback_started(zyr_context_t *a_context, void *a_arg) {
    zyr_proc_thread_t *l_thread = (zyr_proc_thread_t *)a_arg;
    l_thread->context = a_context;
    zyr_worker_t *l_worker = zyr_events_worker_get_raw(a_context->cpu_id);
    if (l_worker) l_worker->proc_queue = l_thread;
    return 0;
}

int s_context_callback_stopped(zyr_context_t *a_context, void *a_arg) {
    zyr_proc_thread_t *l_thread = (zyr_proc_thread_t *)a_arg;
    log_it(ZYR_LOG_ATTENTION, "Stop processing thread #%u", a_context->cpu_id);
    pthread_mutex_lock(&l_thread->queue_lock);
    queues *l_queues = s_queues(l_thread);
    std::vector<item> l_left;
    for (int p = ZYR_QUEUE_MSG_PRIORITY_COUNT - 1; p >= 0; p--) {
        __atomic_sub_fetch(&l_thread->queue_size, (int)l_queues->q[p].size(), __ATOMIC_RELAXED);
        try {
            l_left.insert(l_left.end(), l_queues->q[p].begin(), l_queues->q[p].end());
        } catch (...) {
            zyr_log_alloc_error();  // their arguments stay unreleased
        }
        l_queues->q[p].clear();
    }
    pthread_mutex_unlock(&l_thread->queue_lock);
    for (const item &l_item : l_left) s_drop(l_item);  // outside the lock: a free function may queue
    zyr_worker_t *l_worker = zyr_events_worker_get_raw(a_context->cpu_id);
    if (l_worker && l_worker->proc_queue == l_thread) l_worker->proc_queue = nullptr;
    return 0;
}

bool s_thread_timer_callback(void *a_arg) {
    timer_item *l_item = (timer_item *)a_arg;
    l_item->callback(l_item->arg);
    if (l_item->oneshot) free(l_item);
    return false;
}

bool s_timer_callback(void *a_arg) {
    timer_item *l_item = (timer_item *)a_arg;
    bool l_oneshot = l_item->oneshot;  // the item may be freed by the thread right after queuing
    zyr_proc_thread_callback_add_pri(l_item->thread, s_thread_timer_callback, l_item, l_item->priority);
    return !l_oneshot;
}

}  // namespace

void zyr_proc_thread_loop(zyr_context_t *a_context) {
    zyr_proc_thread_t *l_thread = (zyr_proc_thread_t *)a_context->owner;
    queues *l_queues = s_queues(l_thread);
    for (;;) {
        pthread_mutex_lock(&l_thread->queue_lock);
        int l_pri = -1;
        while (!__atomic_load_n(&a_context->signal_exit, __ATOMIC_ACQUIRE)) {
            for (int p = ZYR_QUEUE_MSG_PRIORITY_COUNT - 1; p >= 0 && l_pri < 0; p--)
                if (!l_queues->q[p].empty()) l_pri = p;
            if (l_pri >= 0) break;
            pthread_cond_wait(&l_thread->queue_event, &l_thread->queue_lock);
        }
        if (__atomic_load_n(&a_context->signal_exit, __ATOMIC_ACQUIRE)) {
            pthread_mutex_unlock(&l_thread->queue_lock);
            return;  // what is left is dropped with the queues
        }
        item l_item = l_queues->q[l_pri].front();
        l_queues->q[l_pri].pop_front();
        // Running before it leaves the queue's count (released with it): a thread whose
        // lowered count is read is seen running too.
        __atomic_store_n(&l_thread->running, 1, __ATOMIC_RELAXED);
        __atomic_sub_fetch(&l_thread->queue_size, 1, __ATOMIC_RELEASE);
        pthread_mutex_unlock(&l_thread->queue_lock);
        zyr_reactor_trace("Call callback %p with arg %p on thread %p", (void *)l_item.callback, l_item.arg, (void *)l_thread);
        if (__atomic_load_n(&a_context->signal_exit, __ATOMIC_ACQUIRE))
            s_drop(l_item);
        else if (l_item.callback(l_item.arg) && s_add(l_thread, l_item, (uint32_t)l_pri) != 0)
            s_drop(l_item);
        __atomic_store_n(&l_thread->running, 0, __ATOMIC_RELAXED);
    }
}

int zyr_proc_thread_init(uint32_t a_threads_count) {
    if (s_threads) {
        log_it(ZYR_LOG_WARNING, "Processing threads are already running");
        return 0;
    }
    uint32_t l_count = a_threads_count ? a_threads_count : zyr_get_cpu_count();
    if (!l_count) {
        log_it(ZYR_LOG_CRITICAL, "Unknown threads count");
        return -1;
    }
    s_threads = (zyr_proc_thread_t *)calloc(l_count, sizeof(zyr_proc_thread_t));
    if (!s_threads) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_proc_thread_create", __LINE__, c_error_sanity_check);
        return -1;
    }
    s_threads_count = l_count;
    for (uint32_t i = 0; i < l_count; i++) {
        zyr_proc_thread_t *l_thread = &s_threads[i];
        pthread_mutex_init(&l_thread->queue_lock, nullptr);
        pthread_cond_init(&l_thread->queue_event, nullptr);
        l_thread->queues = new (std::nothrow) queues;
        l_thread->context = l_thread->queues ? zyr_context_new(ZYR_CONTEXT_TYPE_PROC_THREAD) : nullptr;
        if (!l_thread->context) {
            zyr_log_alloc_error();
            return -1;
        }
        l_thread->context->owner = l_thread;
        int l_rc = zyr_context_run(l_thread->context, (int)i, 0, 0, ZYR_CONTEXT_FLAG_WAIT_FOR_STARTED,
                                   s_context_callback_started, s_context_callback_stopped, l_thread);
        if (l_rc) {
            log_it(ZYR_LOG_CRITICAL, "Create thread failed with code %d", l_rc);
            return l_rc;
        }
    }
    return 0;
}

void zyr_proc_thread_deinit(void) {
    if (s_threads) {
        for (uint32_t i = s_threads_count; i-- > 0;) {
            zyr_proc_thread_t *l_thread = &s_threads[i];
            if (l_thread->context) {
                zyr_context_t *l_context = l_thread->context;
                zyr_context_stop_n_kill(l_context);
                if (!l_context->thread) {  // joined: nothing runs on it any more
                    zyr_context_delete(l_context);
                    l_thread->context = nullptr;
                }
            }
            if (queues *l_queues = s_queues(l_thread))  // a thread that never started
                for (auto &l_q : l_queues->q)
                    for (const item &l_item : l_q) s_drop(l_item);
            delete s_queues(l_thread);
            pthread_mutex_destroy(&l_thread->queue_lock);
            pthread_cond_destroy(&l_thread->queue_event);
        }
        free(s_threads);
        s_threads = nullptr;
        s_threads_count = 0;
    }
    zyr_events_workers_free();
    std::vector<timer_item *> l_repeating;
    {
        std::lock_guard<std::mutex> l_lock(s_repeating_mtx);
        l_repeating.swap(s_repeating);
    }
    // No worker or processing thread runs a tick any more: the arguments can go.
    for (timer_item *l_item : l_repeating) {
        if (l_item->free_arg) l_item->free_arg(l_item->arg);
        free(l_item);
    }
}

zyr_proc_thread_t *zyr_proc_thread_get(uint32_t a_index) {
    return s_threads && a_index < s_threads_count ? &s_threads[a_index] : nullptr;
}

zyr_proc_thread_t *zyr_proc_thread_get_auto(void) {
    if (!s_threads || !s_threads_count) return nullptr;
    uint32_t l_start = 0;
    if (randombytes(&l_start, sizeof(l_start)) != 0) l_start = 0;
    l_start %= s_threads_count;
    zyr_proc_thread_t *l_best = nullptr;
    int l_min = 0;
    for (uint32_t n = 0; n < s_threads_count; n++) {
        zyr_proc_thread_t *l_thread = &s_threads[(l_start + n) % s_threads_count];
        // A thread busy with a long callback is no idle one: what is queued there waits for it.
        int l_size = __atomic_load_n(&l_thread->queue_size, __ATOMIC_ACQUIRE);
        l_size += __atomic_load_n(&l_thread->running, __ATOMIC_RELAXED);
        if (!l_size) return l_thread;
        if (!l_best || l_size < l_min) {
            l_best = l_thread;
            l_min = l_size;
        }
    }
    return l_best;
}

int zyr_proc_thread_callback_add_pri(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback, void *a_arg,
                                     uint32_t a_priority) {
    return zyr_proc_thread_callback_add_pri_free(a_thread, a_callback, a_arg, a_priority, nullptr);
}

int zyr_proc_thread_callback_add_pri_free(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback,
                                          void *a_arg, uint32_t a_priority, void (*a_free)(void *a_arg)) {
    if (!a_callback || a_priority >= ZYR_QUEUE_MSG_PRIORITY_COUNT) {
        zyr_log_sanity();
        return -1;
    }
    if (!a_thread && !(a_thread = zyr_proc_thread_get_auto())) {
        zyr_log_sanity();
        return -1;
    }
    return s_add(a_thread, {a_callback, a_arg, a_free}, a_priority);
}

namespace {

int s_add(zyr_proc_thread_t *a_thread, const item &a_item, uint32_t a_priority) {
    zyr_reactor_trace("Add callback %p with arg %p to thread %p", (void *)a_item.callback, a_item.arg, (void *)a_thread);
    pthread_mutex_lock(&a_thread->queue_lock);
    try {
        s_queues(a_thread)->q[a_priority].push_back(a_item);
    } catch (...) {
        pthread_mutex_unlock(&a_thread->queue_lock);
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return -2;
    }
    __atomic_add_fetch(&a_thread->queue_size, 1, __ATOMIC_RELAXED);
    pthread_mutex_unlock(&a_thread->queue_lock);
    pthread_cond_signal(&a_thread->queue_event);
    return 0;
}

}  // namespace

int zyr_proc_thread_timer_add_pri(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback, void *a_arg,
                                  uint64_t a_timeout_ms, bool a_oneshot, uint32_t a_priority) {
    return zyr_proc_thread_timer_add_pri_free(a_thread, a_callback, a_arg, a_timeout_ms, a_oneshot, a_priority,
                                              nullptr);
}

int zyr_proc_thread_timer_add_pri_free(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback, void *a_arg,
                                       uint64_t a_timeout_ms, bool a_oneshot, uint32_t a_priority,
                                       void (*a_free)(void *a_arg)) {
    if (!a_callback || (a_free && a_oneshot) || !a_timeout_ms || a_priority >= ZYR_QUEUE_MSG_PRIORITY_COUNT) {
        zyr_log_sanity();
        return -1;
    }
    if (!a_thread && !(a_thread = zyr_proc_thread_get_auto())) {
        zyr_log_sanity();
        return -1;
    }
    uint32_t l_index = (uint32_t)(a_thread - s_threads);
    zyr_worker_t *l_worker = zyr_events_worker_get_raw(l_index);
    if (!l_worker) {
        log_it(ZYR_LOG_CRITICAL, "Worker with ID corresonding to specified processing thread ID %u doesn't exists",
               a_thread->context ? a_thread->context->id : l_index);
        return -2;
    }
    timer_item *l_item = (timer_item *)malloc(sizeof(timer_item));
    if (!l_item) {
        zyr_log_alloc_error();
        return -2;
    }
    *l_item = {a_thread, a_callback, a_arg, a_oneshot, a_priority, a_free};
    if (!a_oneshot) {
        std::lock_guard<std::mutex> l_lock(s_repeating_mtx);
        s_repeating.push_back(l_item);
    }
    if (!zyr_timerfd_start_on_worker(l_worker, a_timeout_ms, s_timer_callback, l_item) && a_oneshot) free(l_item);
    return 0;
}

void zyr_notify_server_set_user_callback(void (*a_callback)(const char *a_data)) {
    s_notify_data_user_callback = a_callback;
}

int zyr_notify_server_send_mt(const char *a_data) {
    if (s_notify_data_user_callback) s_notify_data_user_callback(a_data);
    if (s_notify_server_queue && a_data) {
        char *l_copy = strdup(a_data);
        if (!l_copy) return -1;
        return (int)zyr_events_socket_queue_data_send(s_notify_server_queue, l_copy, 0);
    }
    return 0;
}
