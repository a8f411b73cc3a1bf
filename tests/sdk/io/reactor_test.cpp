// Reactor: start and stop, callbacks across threads, worker timers, processing threads,
// event-socket buffers and address parsing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdk/io/reactor_test.h"
#include "tests/support/zyr_test_time.h"

using namespace zyr_test;

TEST(ReactorLifecycleTest, StartStopRepeatedlyLeavesNoThreadOrDescriptor) {
    // A sanitizer runtime (TSan) starts a helper thread of its own with the first thread the
    // process creates: let that happen before the baseline is counted.
    // A joined thread can stay listed in /proc for a moment: let it go before counting.
    const int l_before = thread_count();
    std::thread([] {}).join();
    wait_for([&] { return thread_count() <= l_before + 1; }, 2000);  // +1: TSan's own helper
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int l_threads = thread_count(), l_fds = fd_count();
    for (int l_round = 0; l_round < 3; l_round++) {
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        EXPECT_EQ(thread_count(), l_threads + 2);  // worker #0 and processing thread #0
        zyr_worker_t *l_worker = zyr_events_worker_get(0);
        ASSERT_NE(l_worker, nullptr);
        EXPECT_EQ(zyr_events_worker_get(1), nullptr);
        EXPECT_EQ(zyr_events_worker_get_auto(), l_worker);
        ASSERT_NE(l_worker->proc_queue, nullptr);
        // Something left behind on the worker at shutdown is cleaned up by the worker itself.
        ASSERT_NE(zyr_timerfd_start_on_worker(l_worker, 60000, [](void *) { return true; }, nullptr), nullptr);
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        EXPECT_TRUE(wait_for([&] { return thread_count() == l_threads; }, 2000)) << thread_count();
        EXPECT_EQ(fd_count(), l_fds);
    }
    EXPECT_EQ(zyr_events_worker_get_index_min(), (uint32_t)-1);  // not initialised any more
}

TEST(ReactorLifecycleTest, WorkerCountFollowsProcessors) {
    uint32_t l_cpus = zyr_get_cpu_count();
    struct {
        uint32_t requested, expected;
    } l_cases[] = {{1, 1}, {0, l_cpus}, {l_cpus + 4, l_cpus}};
    for (auto &c : l_cases) {
        ASSERT_EQ(zyr_events_init(c.requested, 0), 0);
        EXPECT_EQ(zyr_events_thread_get_count(), c.expected) << c.requested;
        zyr_proc_thread_deinit();
    }
    EXPECT_EQ(zyr_events_start(), -1);  // not initialised
}

// The reactor's threads stay on the processors the process was given (taskset, a container's
// share): a thread held to one processor cannot leave it while other work holds that core.
TEST(ReactorLifecycleTest, ThreadsKeepTheProcessorsTheProcessWasGiven) {
    cpu_set_t l_all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(l_all), &l_all), 0);
    if (CPU_COUNT(&l_all) < 3 || !CPU_ISSET(0, &l_all)) GTEST_SKIP() << "needs processor 0 and two others";
    // Every processor but 0 (the one the index of worker #0 names), set on a thread of our own
    // so that the test's main thread keeps its mask.
    cpu_set_t l_given = l_all;
    CPU_CLR(0, &l_given);
    cpu_set_t l_worker_mask, l_proc_mask;
    CPU_ZERO(&l_worker_mask);
    CPU_ZERO(&l_proc_mask);
    std::thread([&] {
        ASSERT_EQ(sched_setaffinity(0, sizeof(l_given), &l_given), 0);
        reactor_scope l_reactor;
        ASSERT_TRUE(l_reactor.ok);
        run_on_worker(zyr_events_worker_get(0), [&] { sched_getaffinity(0, sizeof(l_worker_mask), &l_worker_mask); });
        std::atomic<bool> l_done{false};
        struct arg {
            cpu_set_t *mask;
            std::atomic<bool> *done;
        } l_arg{&l_proc_mask, &l_done};
        ASSERT_EQ(zyr_proc_thread_callback_add_pri(
                      zyr_proc_thread_get(0),
                      [](void *a) {
                          arg *l = (arg *)a;
                          sched_getaffinity(0, sizeof(*l->mask), l->mask);
                          l->done->store(true);
                          return false;
                      },
                      &l_arg, ZYR_QUEUE_MSG_PRIORITY_NORMAL),
                  0);
        zyr_test::wait_until([&] { return l_done.load(); }, std::chrono::seconds(5));
    }).join();
    EXPECT_TRUE(CPU_EQUAL(&l_worker_mask, &l_given)) << "worker on " << CPU_COUNT(&l_worker_mask) << " processors";
    EXPECT_TRUE(CPU_EQUAL(&l_proc_mask, &l_given)) << "processing thread on " << CPU_COUNT(&l_proc_mask) << " processors";
}

TEST(ReactorCallbackTest, CallbacksFromManyThreadsRunOnTheWorkerInProducerOrder) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    constexpr int c_producers = 8, c_per_producer = 3000;
    struct shared {
        zyr_worker_t *worker;
        std::atomic<int> done{0}, wrong_thread{0}, out_of_order{0};
        int last_seen[c_producers];
    } l_shared;
    l_shared.worker = l_worker;
    for (int &v : l_shared.last_seen) v = -1;
    struct record {
        shared *s;
        int producer, seq;
    };
    std::vector<std::thread> l_threads;
    for (int p = 0; p < c_producers; p++)
        l_threads.emplace_back([&, p] {
            for (int i = 0; i < c_per_producer; i++)
                zyr_worker_exec_callback_on(
                    l_worker,
                    [](void *a_arg) {
                        record *r = (record *)a_arg;
                        if (zyr_worker_get_current() != r->s->worker) r->s->wrong_thread++;
                        // Only the worker touches last_seen: no lock needed if we are right.
                        if (r->s->last_seen[r->producer] != r->seq - 1) r->s->out_of_order++;
                        r->s->last_seen[r->producer] = r->seq;
                        r->s->done++;
                        delete r;
                    },
                    new record{&l_shared, p, i});
        });
    for (auto &t : l_threads) t.join();
    ASSERT_TRUE(wait_for([&] { return l_shared.done == c_producers * c_per_producer; }, 20000));
    EXPECT_EQ(l_shared.wrong_thread, 0);
    EXPECT_EQ(l_shared.out_of_order, 0);
}

TEST(ReactorCallbackTest, CallbackQueuedFromTheWorkerRunsAfterTheCurrentOne) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    std::atomic<int> l_inner_ran{0};
    int l_inner_ran_inline = -1;
    run_on_worker(l_worker, [&] {
        zyr_worker_exec_callback_on(l_worker, [](void *a) { (*(std::atomic<int> *)a)++; }, &l_inner_ran);
        l_inner_ran_inline = l_inner_ran;
    });
    EXPECT_EQ(l_inner_ran_inline, 0);
    EXPECT_TRUE(wait_for([&] { return l_inner_ran == 1; }));
}

// A record the worker's loop never took (queued as it ended) releases its argument where the
// worker is freed; one it ran leaves the argument to its callback.
TEST(ReactorCallbackTest, ACallbackLeftUnrunReleasesItsArgumentWithTheWorker) {
    static std::atomic<int> s_runs, s_freed;
    s_runs = s_freed = 0;
    auto l_run = [](void *a) {
        s_runs++;
        delete (int *)a;
    };
    auto l_free = [](void *a) {
        s_freed++;
        delete (int *)a;
    };
    {
        reactor_scope l_reactor(1);
        ASSERT_TRUE(l_reactor.ok);
        zyr_worker_t *l_worker = zyr_events_worker_get(0);
        zyr_worker_exec_callback_on_free(l_worker, l_run, new int(1), l_free);
        ASSERT_TRUE(wait_for([] { return s_runs == 1; }));
        zyr_events_stop_all();
        ASSERT_TRUE(zyr_worker_loop_ended(l_worker));
        zyr_worker_exec_callback_on_free(l_worker, l_run, new int(2), l_free);
        EXPECT_EQ(s_freed, 0);  // the worker is not freed yet
    }
    EXPECT_EQ(s_runs, 1);
    EXPECT_EQ(s_freed, 1);
}

namespace {
struct timer_log {
    std::mutex mtx;
    std::vector<int> order;
    zyr_worker_t *worker;
    bool wrong_thread = false;
};
struct timer_arg {
    timer_log *log;
    int id;
    int remaining;  // true returned this many times
};
bool s_timer_cb(void *a_arg) {
    timer_arg *t = (timer_arg *)a_arg;
    if (zyr_worker_get_current() != t->log->worker) t->log->wrong_thread = true;
    std::lock_guard<std::mutex> l(t->log->mtx);
    t->log->order.push_back(t->id);
    return t->remaining-- > 0;
}
}  // namespace

TEST(ReactorTimerTest, TimersFireInOrderOnTheWorkerAndRepeatWhileAsked) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    int l_base = __atomic_load_n(&l_worker->context->event_sockets_count, __ATOMIC_RELAXED);
    timer_log l_log;
    l_log.worker = l_worker;
    // Deadlines 100 ms apart: a test thread preempted between two starts on a loaded machine must
    // not be able to swap their order.
    timer_arg l_args[] = {{&l_log, 300, 0}, {&l_log, 100, 0}, {&l_log, 200, 0}, {&l_log, 5, 3}};
    for (auto &a : l_args) ASSERT_NE(zyr_timerfd_start_on_worker(l_worker, (uint64_t)a.id, s_timer_cb, &a), nullptr);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(l_log.mtx);
        return l_log.order.size() == 7;
    }));
    std::vector<int> l_once;
    int l_repeats = 0;
    {
        std::lock_guard<std::mutex> l(l_log.mtx);
        for (int id : l_log.order) {
            if (id == 5)
                l_repeats++;
            else
                l_once.push_back(id);
        }
    }
    EXPECT_EQ(l_once, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(l_repeats, 4);  // true three times, then false
    EXPECT_FALSE(l_log.wrong_thread);
    // Every timer closed itself and its socket is gone.
    EXPECT_TRUE(wait_for([&] { return __atomic_load_n(&l_worker->context->event_sockets_count, __ATOMIC_RELAXED) == l_base; }));
}

TEST(ReactorTimerTest, TimerCancelledFromAnotherThreadNeverFires) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    timer_log l_log;
    l_log.worker = l_worker;
    timer_arg l_cancelled{&l_log, 1, 0}, l_kept{&l_log, 2, 0};
    // Create it on the worker; from here only its uuid is used, as other threads must.
    uint64_t l_uuid = 0;
    run_on_worker(l_worker, [&] { l_uuid = zyr_timerfd_start_on_worker(l_worker, 500, s_timer_cb, &l_cancelled)->esocket_uuid; });
    zyr_timerfd_delete_mt(l_worker, l_uuid);
    // The kept one fires after the cancelled one would have: its firing shows the other is gone.
    // The margins leave a loaded worker half a second to take the cancellation.
    ASSERT_NE(zyr_timerfd_start_on_worker(l_worker, 700, s_timer_cb, &l_kept), nullptr);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(l_log.mtx);
        return !l_log.order.empty();
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> l(l_log.mtx);
    EXPECT_EQ(l_log.order, std::vector<int>{2});
}

TEST(ReactorProcThreadTest, HigherPriorityRunsFirstAndEqualPrioritiesKeepOrder) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    zyr_proc_thread_t *l_thread = zyr_proc_thread_get(0);
    ASSERT_NE(l_thread, nullptr);
    EXPECT_EQ(zyr_proc_thread_get_auto(), l_thread);
    static std::atomic<bool> s_release;
    static std::mutex s_mtx;
    static std::vector<int> s_order;
    s_release = false;
    s_order.clear();
    // Hold the thread busy so that everything below is queued before it looks again.
    zyr_proc_thread_callback_add_pri(l_thread, [](void *) { while (!s_release) std::this_thread::yield(); return false; }, nullptr, 2);
    auto l_push = [](void *a) {
        std::lock_guard<std::mutex> l(s_mtx);
        s_order.push_back((int)(intptr_t)a);
        return false;
    };
    EXPECT_EQ(zyr_proc_thread_callback_add_pri(l_thread, l_push, (void *)1, 1), 0);
    EXPECT_EQ(zyr_proc_thread_callback_add_pri(l_thread, l_push, (void *)4, 4), 0);
    EXPECT_EQ(zyr_proc_thread_callback_add_pri(l_thread, l_push, (void *)11, 1), 0);
    EXPECT_EQ(zyr_proc_thread_callback_add_pri(l_thread, l_push, (void *)5, 5), -1);
    EXPECT_EQ(zyr_proc_thread_callback_add_pri(l_thread, nullptr, nullptr, 1), -1);
    s_release = true;
    ASSERT_TRUE(wait_for([] {
        std::lock_guard<std::mutex> l(s_mtx);
        return s_order.size() == 3;
    }));
    std::lock_guard<std::mutex> l(s_mtx);
    EXPECT_EQ(s_order, (std::vector<int>{4, 1, 11}));
}

// Work still queued when the threads end is never called; what was queued with a free function
// has its argument released (the one taken just before the end, and those behind it).
TEST(ReactorProcThreadTest, WorkLeftAtTheEndIsReleasedNotRun) {
    static std::atomic<int> s_calls, s_freed;
    static std::atomic<bool> s_busy;
    s_calls = s_freed = 0;
    s_busy = false;
    {
        reactor_scope l_reactor(1);
        ASSERT_TRUE(l_reactor.ok);
        zyr_proc_thread_t *l_thread = zyr_proc_thread_get(0);
        ASSERT_NE(l_thread, nullptr);
        // Busy past the start of the end, so the items below are still queued then.
        ASSERT_EQ(zyr_proc_thread_callback_add_pri(l_thread, [](void *) {
            s_busy = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return false;
        }, nullptr, 4), 0);
        ASSERT_TRUE(wait_for([] { return s_busy.load(); }));
        auto l_call = [](void *) { s_calls++; return true; };
        auto l_free = [](void *a) { s_freed++; delete (int *)a; };
        for (int i = 0; i < 3; i++)
            ASSERT_EQ(zyr_proc_thread_callback_add_pri_free(l_thread, l_call, new int(i), (uint32_t)i, l_free), 0);
        EXPECT_EQ(zyr_proc_thread_callback_add_pri_free(l_thread, l_call, nullptr, 9, l_free), -1);
    }
    EXPECT_EQ(s_calls, 0);
    EXPECT_EQ(s_freed, 3);
}

TEST(ReactorProcThreadTest, OneShotTimerRunsOnceOnTheProcessingThread) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    static std::atomic<int> s_runs;
    static std::atomic<bool> s_on_worker;
    s_runs = 0;
    s_on_worker = false;
    ASSERT_EQ(zyr_proc_thread_timer_add_pri(nullptr, [](void *) {
        s_runs++;
        if (zyr_worker_get_current()) s_on_worker = true;
        return true;  // ignored for timers
    }, nullptr, 10, true, 2), 0);
    EXPECT_EQ(zyr_proc_thread_timer_add_pri(nullptr, [](void *) { return false; }, nullptr, 0, true, 2), -1);
    // A repeating one keeps going until shutdown, which releases it.
    static std::atomic<int> s_repeats;
    s_repeats = 0;
    ASSERT_EQ(zyr_proc_thread_timer_add_pri(nullptr, [](void *) { s_repeats++; return false; }, nullptr, 5, false, 1), 0);
    ASSERT_TRUE(wait_for([] { return s_runs == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(s_runs, 1);
    EXPECT_FALSE(s_on_worker);
    EXPECT_TRUE(wait_for([] { return s_repeats >= 3; }));
}

// A repeating timer's argument is released once the threads have ended, never under a tick:
// the free function sees no tick running and none comes after it.
TEST(ReactorProcThreadTest, RepeatingTimerArgumentIsFreedWithTheThreads) {
    static std::atomic<int> s_ticks, s_in_tick, s_freed, s_ticks_at_free, s_in_tick_at_free;
    s_ticks = s_in_tick = s_freed = 0;
    s_ticks_at_free = s_in_tick_at_free = -1;
    auto l_tick = [](void *a) {
        s_in_tick++;
        EXPECT_EQ(*(int *)a, 7);  // never run on a freed argument
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        s_ticks++;
        s_in_tick--;
        return true;
    };
    auto l_free = [](void *a) {
        s_ticks_at_free = s_ticks.load();
        s_in_tick_at_free = s_in_tick.load();
        s_freed++;
        delete (int *)a;
    };
    {
        reactor_scope l_reactor(2);
        ASSERT_TRUE(l_reactor.ok);
        // A one-shot timer has no such release: refused, its argument left to the caller.
        int l_kept = 1;
        EXPECT_EQ(zyr_proc_thread_timer_add_pri_free(nullptr, l_tick, &l_kept, 5, true, 2, l_free), -1);
        for (int i = 0; i < 2; i++)
            ASSERT_EQ(zyr_proc_thread_timer_add_pri_free(zyr_proc_thread_get((uint32_t)i), l_tick, new int(7), 1,
                                                         false, 2, l_free),
                      0);
        ASSERT_TRUE(wait_for([] { return s_ticks >= 10; }));
        EXPECT_EQ(s_freed, 0);  // the threads still run: the arguments stay
    }
    EXPECT_EQ(s_freed, 2);
    EXPECT_EQ(s_in_tick_at_free, 0);
    EXPECT_EQ(s_ticks_at_free, s_ticks.load());
}

TEST(EventSocketBufferTest, OutputGrowsAndShrinksAndInputPops) {
    zyr_events_socket_callbacks_t l_callbacks = {};
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(ZYR_INVALID_SOCKET, &l_callbacks);
    ASSERT_NE(l_es, nullptr);
    EXPECT_EQ(l_es->buf_out_capacity, 262144u);
    // Not bound to a worker: the bytes stay buffered.
    std::vector<uint8_t> l_big(300000, 0x5A);
    EXPECT_EQ(zyr_events_socket_write_unsafe(l_es, l_big.data(), l_big.size()), l_big.size());
    EXPECT_EQ(l_es->buf_out_capacity, 1310720u);
    EXPECT_EQ(l_es->buf_out_size, 300000u);
    l_es->buf_out_size = 0;
    EXPECT_EQ(zyr_events_socket_write_unsafe(l_es, l_big.data(), 100), 100u);
    EXPECT_EQ(l_es->buf_out_capacity, 1048576u);
    EXPECT_EQ(zyr_events_socket_write_f_unsafe(l_es, "%s:%d", "ab", 7), 4);
    EXPECT_EQ(std::string((char *)l_es->buf_out + 100, 4), "ab:7");

    memcpy(l_es->buf_in, "0123456789", 10);
    l_es->buf_in_size = 10;
    char l_out[16] = {};
    EXPECT_EQ(zyr_events_socket_pop_from_buf_in(l_es, l_out, 3), 3u);
    EXPECT_EQ(std::string(l_out, 3), "012");
    EXPECT_EQ(l_es->buf_in_size, 7u);
    EXPECT_EQ(std::string((char *)l_es->buf_in, 7), "3456789");
    EXPECT_EQ(zyr_events_socket_pop_from_buf_in(l_es, l_out, 10), 7u);
    EXPECT_EQ(l_es->buf_in_size, 0u);
    EXPECT_EQ(zyr_events_socket_pop_from_buf_in(l_es, l_out, 10), 0u);

    l_es->flags |= ZYR_ES_FLAG_CLOSE;
    EXPECT_EQ(zyr_events_socket_write_unsafe(l_es, "x", 1), 0u);
    zyr_events_socket_delete_unsafe(l_es, false);
}

TEST(EventSocketAddressTest, ParseConfigAddress) {
    struct {
        const char *text;
        int rc;  // >= 0: the host length
        const char *host;
        uint16_t port;
    } l_cases[] = {
        {"192.168.1.10:8079", 12, "192.168.1.10", 8079},
        {"[::1]:8079", 3, "::1", 8079},
        {"::1", 3, "::1", 0},
        {"node.example", 12, "node.example", 0},
        {"[::1]", -1, nullptr, 0},
        {"::1]:80", -2, nullptr, 0},
        {":80", -3, nullptr, 0},
    };
    for (auto &c : l_cases) {
        char l_host[300] = {};
        uint16_t l_port = 1;
        int l_rc = zyr_net_parse_config_address(c.text, l_host, &l_port, nullptr, nullptr);
        EXPECT_EQ(l_rc, c.rc) << c.text;
        if (c.rc >= 0) {
            EXPECT_STREQ(l_host, c.host) << c.text;
            EXPECT_EQ(l_port, c.port) << c.text;
        }
    }
    struct sockaddr_storage l_addr;
    int l_family = 0;
    uint16_t l_port = 0;
    EXPECT_GT(zyr_net_parse_config_address("127.0.0.1:8080", nullptr, &l_port, &l_addr, &l_family), 0);
    EXPECT_EQ(l_family, AF_INET);
    EXPECT_EQ(ntohs(((struct sockaddr_in *)&l_addr)->sin_port), 8080);
    EXPECT_EQ(zyr_net_parse_config_address("not an address:1", nullptr, &l_port, &l_addr, &l_family), -2);
}
