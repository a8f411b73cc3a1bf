// A step run on a TESSAL session's own processing thread, as the session's code expects, for
// the in-process tests and the test node alike.
#pragma once

#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "sdk/io/zyr_events.h"

namespace tessal_test {

// Queues the step on the session's thread and waits for it: what the step queues there runs
// after it, never beside it. False when it could not be queued. A step that does not end within
// a_wait ends the process, since it holds the caller's frame.
inline bool on_session_thread(zyr_chain_tessal_session_t *a_s, std::function<void()> a_step,
                              std::chrono::milliseconds a_wait)
{
    auto l_task = std::make_shared<std::packaged_task<void()>>(std::move(a_step));
    std::future<void> l_done = l_task->get_future();
    auto *l_arg = new std::shared_ptr<std::packaged_task<void()>>(l_task);
    if (zyr_proc_thread_callback_add_pri(
            a_s->proc_thread,
            [](void *a) {
                auto *t = (std::shared_ptr<std::packaged_task<void()>> *)a;
                (**t)();
                delete t;
                return false;
            },
            l_arg, ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        delete l_arg;
        return false;
    }
    if (l_done.wait_for(a_wait) != std::future_status::ready) {
        static const char c_text[] = "a TESSAL step on the session's thread did not end in time\n";
        (void)!write(2, c_text, sizeof(c_text) - 1);
        _exit(3);
    }
    return true;
}

}  // namespace tessal_test
