// Shared helpers of the reactor and HTTP client tests.
#pragma once

#include <dirent.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "sdk/io/zyr_events.h"
#include "tests/support/zyr_test_time.h"

namespace zyr_test {

inline int count_dir_entries(const char *a_path) {
    DIR *l_dir = opendir(a_path);
    if (!l_dir) return -1;
    int l_n = 0;
    while (struct dirent *l_ent = readdir(l_dir))
        if (l_ent->d_name[0] != '.') l_n++;
    closedir(l_dir);
    return l_n;
}
inline int thread_count() { return count_dir_entries("/proc/self/task"); }
inline int fd_count() { return count_dir_entries("/proc/self/fd") - 1; }  // minus the DIR's own

// Waits until a_pred holds or the time (a quiet machine's, scaled) runs out; true when it held.
inline bool wait_for(const std::function<bool()> &a_pred, int a_ms = 5000) {
    return wait_until(a_pred, std::chrono::milliseconds(a_ms), std::chrono::milliseconds(2));
}

// Runs the reactor for the lifetime of the object, the way the application does.
struct reactor_scope {
    explicit reactor_scope(uint32_t a_workers = 1) {
        ok = zyr_events_init(a_workers, 0) == 0 && zyr_events_start() == 0;
    }
    ~reactor_scope() {
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
    }
    bool ok;
};

// Runs a_fn on the worker and waits for it.
inline void run_on_worker(zyr_worker_t *a_worker, std::function<void()> a_fn) {
    struct ctx {
        std::function<void()> fn;
        std::mutex mtx;
        std::condition_variable cv;
        bool done = false;
    } l_ctx;
    l_ctx.fn = std::move(a_fn);
    zyr_worker_exec_callback_on(
        a_worker,
        [](void *a_arg) {
            ctx *c = (ctx *)a_arg;
            c->fn();
            std::lock_guard<std::mutex> l(c->mtx);
            c->done = true;
            c->cv.notify_all();
        },
        &l_ctx);
    std::unique_lock<std::mutex> l(l_ctx.mtx);
    l_ctx.cv.wait_for(l, scaled(std::chrono::seconds(10)), [&] { return l_ctx.done; });
}

}  // namespace zyr_test
