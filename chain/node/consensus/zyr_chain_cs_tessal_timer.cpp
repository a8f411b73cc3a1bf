// The TESSAL state timer: one tick a second on the session's processing thread (the state
// machine's step, or the creation step once more while it waits, which a revoked key brings back),
// its start and stop by network, its detaching at a session's teardown and the stop of every
// timer when the node ends.
//
// Invariants: a tick reaches its session only through the timer's context, whose session is
// cleared (under the context's lock) before the session is freed, so that a tick already armed
// finds nothing instead of freed memory; at most one tick of a session is armed at a time
// (timer_armed).
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"

#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

// The state timer's context: it outlives the session so that a tick already armed finds the
// session gone instead of reading freed memory.
struct timer_ctx {
    std::mutex lock;
    zyr_chain_tessal_session_t *session = nullptr;
    std::atomic<int> armed{0};  // ticks scheduled and not yet run
};
std::mutex s_timers_lock;
std::unordered_map<zyr_chain_tessal_session_t *, std::shared_ptr<timer_ctx>> s_timers;

void s_tick(zyr_chain_tessal_session_t *s)
{
    if (s->tessal && s->tessal->created_waiting.load()) {
        zyr_chain_tessal_created_again(s);
        return;
    }
    if (zyr_chain_tessal_revoked_check(s))
        return;
    zyr_chain_tessal_proc_state(s, (uint64_t)zyr_clock_wall_s());
}

bool s_timer_arm(zyr_chain_tessal_session_t *s, const std::shared_ptr<timer_ctx> &ctx);

bool s_timer_cb(void *arg)
{
    auto *holder = (std::shared_ptr<timer_ctx> *)arg;
    std::shared_ptr<timer_ctx> ctx = *holder;
    delete holder;
    std::lock_guard l(ctx->lock);
    ctx->armed.fetch_sub(1);
    zyr_chain_tessal_session_t *s = ctx->session;
    if (!s)
        return false;
    if (s->stopping.load() || !s->timer_running.load()) {
        s->timer_armed.store(false);
        return false;
    }
    s_tick(s);
    if (!s_timer_arm(s, ctx))
        s->timer_armed.store(false);
    return false;
}

bool s_timer_arm(zyr_chain_tessal_session_t *s, const std::shared_ptr<timer_ctx> &ctx)
{
    auto *holder = new (std::nothrow) std::shared_ptr<timer_ctx>(ctx);
    if (!holder)
        return false;
    ctx->armed.fetch_add(1);
    if (zyr_proc_thread_timer_add_pri(s->proc_thread, s_timer_cb, holder, c_tessal_timer_period_ms, true,
                                      ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        ctx->armed.fetch_sub(1);
        delete holder;
        return false;
    }
    return true;
}

// Waits, for at most one and a half periods in all, until no tick of these timers is scheduled.
void s_ticks_wait(const std::vector<std::shared_ptr<timer_ctx>> &ctxs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(c_tessal_timer_period_ms * 3 / 2);
    for (const std::shared_ptr<timer_ctx> &ctx : ctxs)
        while (ctx->armed.load() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

// Starts the one-second timer unless a tick is already armed; false when it cannot start.
bool zyr_chain_tessal_timer_start(zyr_chain_tessal_session_t *s)
{
    if (s->stopping.load() || !s->proc_thread)
        return false;
    if (s->timer_armed.exchange(true))
        return true;
    std::shared_ptr<timer_ctx> ctx;
    {
        std::lock_guard l(s_timers_lock);
        std::shared_ptr<timer_ctx> &slot = s_timers[s];
        if (!slot) {
            slot = std::make_shared<timer_ctx>();
            slot->session = s;
        }
        ctx = slot;
    }
    if (!s_timer_arm(s, ctx)) {
        s->timer_armed.store(false);
        return false;
    }
    return true;
}

void zyr_chain_tessal_timer_detach(zyr_chain_tessal_session_t *s)
{
    std::shared_ptr<timer_ctx> ctx;
    {
        std::lock_guard l(s_timers_lock);
        auto it = s_timers.find(s);
        if (it == s_timers.end())
            return;
        ctx = it->second;
        s_timers.erase(it);
    }
    {
        std::lock_guard l(ctx->lock);  // waits for a tick in progress
        ctx->session = nullptr;
    }
    // A tick still scheduled finds no session and ends; let it run so that its record goes too.
    s_ticks_wait({ctx});
}

extern "C" void zyr_chain_tessal_timers_end(void)
{
    // Every session's timer is told to stop, then each tick still scheduled runs once and ends
    // (its records go with it) while the processing threads still run.
    std::vector<std::shared_ptr<timer_ctx>> ctxs;
    {
        std::lock_guard l(s_timers_lock);
        for (auto &[s, ctx] : s_timers) {
            if (s->timer_running.exchange(false))
                log_it(ZYR_LOG_INFO, "Stop consensus timer for net: %s, chain: %s", zyr_tessal_net_name(s->chain),
                       zyr_tessal_chain_name(s->chain));
            ctxs.push_back(ctx);
        }
    }
    s_ticks_wait(ctxs);
}

extern "C" void zyr_chain_tessal_stop_timer(uint64_t net_id)
{
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        if (s->timer_running.exchange(false))
            log_it(ZYR_LOG_INFO, "Stop consensus timer for net: %s, chain: %s", zyr_tessal_net_name(s->chain),
                   zyr_tessal_chain_name(s->chain));
    });
}

extern "C" void zyr_chain_tessal_start_timer(uint64_t net_id)
{
    zyr_chain_tessal_with_first_session(net_id, [&](zyr_chain_tessal_session_t *s) {
        // A node that cannot validate (its creation step failed for good) runs no rounds; one
        // whose creation waits tries it again on this timer.
        if (s->tessal && s->tessal->created_rc.load() && !s->tessal->created_waiting.load())
            return;
        if (s->timer_running.exchange(true))
            return;
        log_it(ZYR_LOG_INFO, "Start consensus timer for net: %s, chain: %s", zyr_tessal_net_name(s->chain),
               zyr_tessal_chain_name(s->chain));
        if (!zyr_chain_tessal_timer_start(s)) {
            s->timer_running.store(false);
            log_it(ZYR_LOG_WARNING, "Can't start consensus timer for net:%s, chain:%s", zyr_tessal_net_name(s->chain),
                   zyr_tessal_chain_name(s->chain));
        }
    });
}
