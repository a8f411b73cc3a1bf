/*
 * Signing the ledger's transaction and balance cache records off the adding thread. A
 * Dilithium signature costs several times what the rest of an addition does, so the adder only
 * queues its unsigned records here; workers take them in batches, sign them as the node's own
 * local writes are signed, and only then hand them to the global database. A record is never
 * stored unsigned: a crash loses what was still queued (as it loses what waits in the
 * database's own queue), never writes it half-done.
 *
 * Batches reach the database in the order they were queued, whichever worker signed them:
 * the database moves a local write older than what it holds past it, so an old record
 * arriving late would overwrite a newer one. Within a batch, a later record of the same key
 * replaces an earlier one before signing (it would replace it in the database anyway).
 *
 * The hand-off. The queue is a ring whose end only a queueing thread moves (one at a time,
 * under a lock of the queueing side) and whose start only a worker moves (under the workers'
 * lock): the adder never takes the workers' lock, nor waits for a worker holding it, unless a
 * worker sleeps and has to be woken or the queue holds its bound of records (then it waits).
 * A worker sleeping for any record is woken by the next hand-off; one gathering a batch (a
 * woken worker gives a short burst a moment to fill it) when a full batch waits; the catch-up
 * workers when the backlog passes half the bound. A ledger addition hands over its records in
 * one hand-off: the balances it changed, then its transaction records, in that order (see
 * cache_sign_hold).
 *
 * No record's memory changes threads through the allocator. A stored record goes back to the
 * signer's spares with its buffers (up to a bound in bytes), and each hand-off gives the thread
 * that queued as many spares back as it queued: in the steady state a thread that queues forms
 * its records in buffers it filled before, allocating nothing, and the workers free nothing it
 * allocated. (A worker freeing the adder's blocks made both contend for the adder's heap, and
 * the adder's own additions ran slower for it.) The queue is a ring of fixed size.
 *
 * A background worker keeps off the processor the last hand-off came from while it has at
 * least two others (see placement below): where it shared the adder's processor, its signing
 * evicted the adder's caches between turns.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#define LOG_TAG "zyr_ledger"

namespace {

using zyr_ledger_detail::cache_record;

// More queued records than this make the adder wait: memory stays bounded when additions
// outrun the signers for long.
constexpr size_t c_queue_limit = 8192;
// From this backlog on the catch-up workers sign too.
constexpr size_t c_catch_up_at = c_queue_limit / 2;
// One batch at most: big enough that the repeats of a chain of spends fold away, small
// enough that several workers share a burst.
constexpr size_t c_batch_max = 256;
// How long a worker waits for a batch to fill before it signs what there is.
constexpr std::chrono::milliseconds c_gather{10};

// How much the background workers yield to other threads when cores are short.
constexpr int c_nice = 5;
// What the signer keeps of stored records for reuse, in bytes of their buffers; a record
// whose buffers are larger than a tenth of it is freed instead.
constexpr size_t c_spare_bytes = 4u << 20;
// Stored records kept as spares at most.
constexpr size_t c_spare_count = 2048;
// Spares a queueing thread holds at most between two hand-offs.
constexpr size_t c_thread_spares = 16;

// The spares of the thread that queues (see the top of the file).
thread_local std::vector<cache_record> t_spares;

size_t s_record_bytes(const cache_record &r)
{
    return r.group.capacity() + r.key.capacity() + r.value.capacity();
}

std::atomic<zyr_ledger_pvt_sign_hook_t> s_sign_hook{nullptr};

class signer {
public:
    static signer &get()
    {
        // Never destroyed: the workers may still wait on it while the process exits. A child
        // made by fork has none of the workers (and maybe a lock a worker held): it starts
        // with a signer of its own.
        static std::once_flag s_once;
        std::call_once(s_once, [] {
            s_instance = new signer;
            pthread_atfork(nullptr, nullptr, [] { s_instance = new signer; });
        });
        return *s_instance;
    }

    // Queues the records (see "The hand-off" at the top of the file).
    void post(cache_record *a_records, size_t a_count)
    {
        std::unique_lock l_post(m_post_mutex);
        std::call_once(m_start_once, [this] {
            std::lock_guard l(m_mutex);
            start_locked();
        });
        if (!m_workers) {
            l_post.unlock();
            std::vector<cache_record> l_own;
            try {
                l_own.reserve(a_count);
                for (size_t i = 0; i < a_count; i++)
                    l_own.push_back(std::move(a_records[i]));
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error(); // what was taken is signed and stored; the rest is lost
            }
            store(l_own, sign(l_own));
            return;
        }
        m_posts++;
        int l_cpu = sched_getcpu();
        if (m_poster_cpu.load(std::memory_order_relaxed) != l_cpu)
            m_poster_cpu.store(l_cpu, std::memory_order_relaxed);
        // Counted before they can be taken: a worker subtracts what it stored.
        m_pending.fetch_add(a_count);
        bool l_waited = false;
        for (size_t i = 0; i < a_count;) {
            uint64_t l_tail = m_tail.load(std::memory_order_relaxed);
            size_t l_queued = (size_t)(l_tail - m_head.load(std::memory_order_acquire));
            if (l_queued >= c_queue_limit) {
                wait_for_room(l_waited);
                l_waited = true;
                continue;
            }
            size_t l_n = std::min(a_count - i, c_queue_limit - l_queued);
            for (size_t j = 0; j < l_n; j++)
                m_ring[(l_tail + j) % c_queue_limit] = std::move(a_records[i + j]);
            i += l_n;
            m_tail.store(l_tail + l_n); // published (sequentially consistent: see wake)
            wake(l_tail + l_n);
        }
        // As many spares back as records were queued (their buffers are this thread's next ones).
        if (t_spares.capacity() < c_thread_spares) {
            try {
                t_spares.reserve(c_thread_spares);
            } catch (const std::bad_alloc &) {
            }
        }
        for (size_t i = 0; i < a_count && t_spares.size() < t_spares.capacity(); i++) {
            uint64_t l_head = m_spare_head.load(std::memory_order_relaxed);
            if (l_head == m_spare_tail.load(std::memory_order_acquire))
                break;
            cache_record &r = m_spare_ring[l_head % c_spare_count];
            m_spare_bytes.fetch_sub(s_record_bytes(r), std::memory_order_relaxed);
            t_spares.push_back(std::move(r));
            m_spare_head.store(l_head + 1, std::memory_order_release);
        }
    }

    void flush()
    {
        std::unique_lock l(m_mutex);
        m_flushing++;
        m_work.notify_all();
        m_gather.notify_all();
        m_backlog.notify_all();
        m_idle.wait(l, [&] { return m_pending.load() == 0; });
        m_flushing--;
    }

    zyr_ledger_pvt_sign_stats_t stats()
    {
        std::lock_guard l_post(m_post_mutex);
        std::lock_guard l(m_mutex);
        zyr_ledger_pvt_sign_stats_t l_ret = m_stats;
        l_ret.posts = m_posts;
        l_ret.full_waits = m_full_waits;
        l_ret.full_wait_ns = m_full_wait_ns;
        return l_ret;
    }

private:
    void start_locked()
    {
        try {
            m_ring.resize(c_queue_limit);
            m_spare_ring.resize(c_spare_count);
        } catch (const std::bad_alloc &) {
            log_it(ZYR_LOG_ERROR, "Can't start the ledger cache signer: cache records are signed by the adder");
            return;
        }
        // One core is left to the adder; four workers keep up with any adder we have seen.
        uint32_t l_cpus = zyr_get_cpu_count();
        size_t l_n = l_cpus > 1 ? l_cpus - 1 : 1;
        if (l_n > 4)
            l_n = 4;
        // Each background worker has a catch-up worker beside it that keeps the node's usual
        // priority and only signs while the backlog is past half its bound.
        for (size_t i = 0; i < 2 * l_n; i++) {
            try {
                std::thread([this, l_bg = i < l_n] { run(!l_bg); }).detach();
                m_workers++;
            } catch (const std::exception &) {
                break;
            }
        }
        if (!m_workers)
            log_it(ZYR_LOG_ERROR, "Can't start the ledger cache signer: cache records are signed by the adder");
    }

    size_t queued() const { return (size_t)(m_tail.load() - m_head.load()); }

    // After records were published up to a_tail: wakes the workers whose wait may be over, and
    // touches the workers' lock only when one of them waits. A worker counts itself as waiting
    // before it looks at the queue under the lock, and the queue's end is published before
    // these counts are read (both sequentially consistent): either the worker sees the new
    // records, or this thread sees it waiting and takes the lock, which it can only have once
    // the worker sleeps.
    void wake(uint64_t a_tail)
    {
        size_t l_queued = (size_t)(a_tail - m_head.load());
        bool l_idle = m_idle_waiters.load() > 0;
        bool l_gather = l_queued >= c_batch_max && m_gather_waiters.load() > 0;
        bool l_backlog = l_queued >= c_catch_up_at && m_backlog_waiters.load() > 0;
        if (!l_idle && !l_gather && !l_backlog)
            return;
        std::lock_guard l(m_mutex);
        if (l_idle)
            m_work.notify_one();
        if (l_gather)
            m_gather.notify_one();
        if (l_backlog)
            m_backlog.notify_all();
    }

    // The queue holds its bound: waits until a worker takes a batch (m_post_mutex held, so the
    // other queueing threads wait behind this one, as they would for the room).
    void wait_for_room(bool a_waited_before)
    {
        auto l_t0 = std::chrono::steady_clock::now();
        {
            std::unique_lock l(m_mutex);
            m_room_waiters++;
            m_room.wait(l, [&] { return queued() < c_queue_limit; });
            m_room_waiters--;
        }
        m_full_waits += !a_waited_before;
        m_full_wait_ns += (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - l_t0)
                              .count();
    }

    // A background worker signs whatever is queued at a lower priority than the node's other
    // threads: where cores are short the adder goes first, and a burst of additions never
    // waits for the signatures. A catch-up worker, at the usual priority, signs only while the
    // backlog is past half its bound: under load that lasts, background work gets too little
    // of the cores to keep up, and without it the adder would wait at the bound for
    // signatures done at the lowest share.
    void run(bool a_catch_up)
    {
        if (!a_catch_up)
            lower_priority();
        std::vector<cache_record> l_batch;
        try {
            l_batch.reserve(c_batch_max);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error(); // the batches grow as they are taken
        }
        placement l_place;
        for (;;) {
            l_batch.clear();
            uint64_t l_ticket;
            int l_poster;
            {
                std::unique_lock l(m_mutex);
                if (a_catch_up) {
                    m_backlog_waiters++;
                    m_backlog.wait(l, [&] {
                        size_t n = queued();
                        return n >= c_catch_up_at || (m_flushing && n);
                    });
                    m_backlog_waiters--;
                } else {
                    m_idle_waiters++;
                    m_work.wait(l, [&] { return queued() != 0; });
                    m_idle_waiters--;
                    // Less than a batch: give the adder a moment to fill it (more records of
                    // one key fold away), unless someone waits for the queue to empty.
                    if (queued() < c_batch_max && !m_flushing) {
                        m_gather_waiters++;
                        m_gather.wait_for(l, c_gather, [&] { return queued() >= c_batch_max || m_flushing; });
                        m_gather_waiters--;
                    }
                    if (!queued())
                        continue;
                }
                l_ticket = take_locked(l_batch);
                l_poster = m_poster_cpu.load(std::memory_order_relaxed);
            }
            if (!a_catch_up)
                l_place.keep_off(l_poster);
            sign_and_store(l_batch, l_ticket);
        }
    }

    // Where a background worker may run: the processors it was given, less the one the last
    // hand-off came from (the adder's, as a rule), while that leaves it two or more. On the
    // adder's processor a worker's signing evicts the adder's caches between its turns, and
    // the adder's own time per addition grew by about half for it. The catch-up workers, which
    // sign only while the backlog is large, run anywhere.
    struct placement {
        int off = -1;
        bool known = false;
        cpu_set_t given, mine;
        void keep_off(int a_cpu)
        {
            if (a_cpu == off || a_cpu < 0 || a_cpu >= CPU_SETSIZE)
                return;
            cpu_set_t l_now;
            if (pthread_getaffinity_np(pthread_self(), sizeof l_now, &l_now) != 0)
                return;
            if (!known || !CPU_EQUAL(&l_now, &mine)) {
                given = l_now; // first time, or changed by someone else: what it is given now
                known = true;
            }
            cpu_set_t l_want = given;
            if (CPU_ISSET(a_cpu, &l_want) && CPU_COUNT(&l_want) > 2)
                CPU_CLR(a_cpu, &l_want);
            if (!CPU_EQUAL(&l_want, &l_now) && pthread_setaffinity_np(pthread_self(), sizeof l_want, &l_want) != 0)
                l_want = l_now;
            mine = l_want;
            off = a_cpu;
        }
    };

    static void lower_priority()
    {
        if (setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), c_nice) != 0)
            log_it(ZYR_LOG_DEBUG, "Ledger cache signer keeps its priority, error %d", errno);
    }

    // Takes the next batch off the queue (m_mutex held); returns its ticket.
    uint64_t take_locked(std::vector<cache_record> &a_batch)
    {
        uint64_t l_head = m_head.load(std::memory_order_relaxed);
        size_t l_queued = (size_t)(m_tail.load(std::memory_order_acquire) - l_head);
        size_t l_n = l_queued < c_batch_max ? l_queued : c_batch_max;
        size_t l_took = 0;
        try {
            for (; l_took < l_n; l_took++)
                a_batch.push_back(std::move(m_ring[(l_head + l_took) % c_queue_limit]));
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error(); // a smaller batch; the rest waits for the next
        }
        m_head.store(l_head + l_took);
        m_stats.batches++;
        m_stats.records += a_batch.size();
        if (m_room_waiters)
            m_room.notify_all();
        if (l_queued > l_took)
            m_work.notify_one();
        return m_next_ticket++;
    }

    // Signs a batch with no lock held, then stores it when the batches before it are stored.
    void sign_and_store(std::vector<cache_record> &a_batch, uint64_t a_ticket)
    {
        size_t l_taken = a_batch.size();
        std::vector<zyr_store_obj_t> l_objs = sign(a_batch);
        size_t l_signed = l_objs.size();
        {
            std::unique_lock l(m_mutex);
            m_turn.wait(l, [&] { return m_posted_ticket == a_ticket; });
        }
        store(a_batch, std::move(l_objs));
        {
            std::lock_guard l(m_mutex);
            m_posted_ticket++;
            m_pending.fetch_sub(l_taken);
            m_stats.stored += l_signed;
            m_turn.notify_all();
            if (!m_pending.load())
                m_idle.notify_all();
            // The stored records become spares while they fit the bound (the ring's slots are
            // there from the start: this never allocates).
            for (cache_record &r : a_batch) {
                size_t l_bytes = s_record_bytes(r);
                uint64_t l_tail = m_spare_tail.load(std::memory_order_relaxed);
                if (l_bytes > c_spare_bytes / 10 ||
                    m_spare_bytes.load(std::memory_order_relaxed) + l_bytes > c_spare_bytes ||
                    l_tail - m_spare_head.load(std::memory_order_acquire) >= c_spare_count)
                    continue;
                m_spare_bytes.fetch_add(l_bytes, std::memory_order_relaxed);
                m_spare_ring[l_tail % c_spare_count] = std::move(r);
                m_spare_tail.store(l_tail + 1, std::memory_order_release);
            }
        }
        a_batch.clear(); // what did not fit, freed with no lock held
    }

    // Hands signed records to the database (which copies them) and frees the signatures.
    static void store(const std::vector<cache_record> &, std::vector<zyr_store_obj_t> a_objs)
    {
        if (!a_objs.empty() && zyr_global_db_set_raw(a_objs.data(), a_objs.size(), nullptr, nullptr) != 0 &&
            zyr_ledger_pvt_debug_more())
            log_it(ZYR_LOG_WARNING, "Ledger cache mismatch");
        for (zyr_store_obj_t &o : a_objs)
            free(o.sign);
    }

    // The batch's records, later ones of a key replacing earlier ones, signed; a record whose
    // signature fails is left out rather than stored unsigned.
    static std::vector<zyr_store_obj_t> sign(const std::vector<cache_record> &a_batch)
    {
        std::vector<zyr_store_obj_t> l_objs;
        try {
            auto l_id = [](const cache_record &r) { return r.group + '\n' + r.key; };
            std::unordered_map<std::string, size_t> l_last;
            for (size_t i = 0; i < a_batch.size(); i++)
                l_last[l_id(a_batch[i])] = i;
            l_objs.reserve(l_last.size());
            for (size_t i = 0; i < a_batch.size(); i++) {
                const cache_record &r = a_batch[i];
                if (l_last[l_id(r)] != i)
                    continue;
                zyr_store_obj_t o = {};
                o.group = const_cast<char *>(r.group.c_str());
                o.key = const_cast<char *>(r.key.c_str());
                o.value = const_cast<uint8_t *>(r.value.data());
                o.value_len = r.value.size();
                o.timestamp = r.stamp;
                o.flags = ZYR_GLOBAL_DB_RECORD_NEW;
                zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
                zyr_enc_key_t *l_key = l_dbi ? l_dbi->signing_key : nullptr;
                o.sign = zyr_store_obj_sign(&o, l_key, &o.crc);
                if ((l_key || r.sign_required) && !o.sign) {
                    log_it(ZYR_LOG_ERROR, "Ledger cache record %s not signed: not stored", r.key.c_str());
                    continue;
                }
                if (zyr_ledger_pvt_sign_hook_t l_hook = s_sign_hook.load())
                    l_hook(l_objs.size() + 1, a_batch.size());
                l_objs.push_back(o);
            }
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            for (zyr_store_obj_t &o : l_objs)
                free(o.sign);
            l_objs.clear();
        }
        return l_objs;
    }

    static inline signer *s_instance = nullptr;

    // The queueing side: one queueing thread at a time, never waiting for a worker's lock
    // unless a worker sleeps or the queue is full.
    std::mutex m_post_mutex;
    std::once_flag m_start_once;
    uint64_t m_posts = 0, m_full_waits = 0, m_full_wait_ns = 0; // under m_post_mutex

    // The queue: records m_head to m_tail (counts since the start) in a ring of fixed size. Only
    // a queueing thread (under m_post_mutex) moves the end, only a worker (under m_mutex) the
    // start, and each fills or empties slots before it moves its counter.
    std::vector<cache_record> m_ring;
    alignas(64) std::atomic<uint64_t> m_tail{0};
    alignas(64) std::atomic<uint64_t> m_head{0};
    // Stored records kept for their buffers, a ring the same way round: workers add at the
    // end (under m_mutex), the queueing thread takes from the start (under m_post_mutex).
    std::vector<cache_record> m_spare_ring;
    alignas(64) std::atomic<uint64_t> m_spare_tail{0};
    alignas(64) std::atomic<uint64_t> m_spare_head{0};
    std::atomic<size_t> m_spare_bytes{0};
    // Workers waiting: for any record, for a batch to fill, for the backlog (the queueing
    // thread reads these to know whether to wake one).
    alignas(64) std::atomic<int> m_idle_waiters{0};
    std::atomic<int> m_gather_waiters{0}, m_backlog_waiters{0};
    std::atomic<size_t> m_pending{0}; // queued or in a batch not yet handed to the database
    std::atomic<int> m_poster_cpu{-1}; // the processor the last hand-off came from

    // The workers' side.
    alignas(64) std::mutex m_mutex;
    std::condition_variable m_work, m_gather, m_backlog, m_room, m_turn, m_idle;
    int m_room_waiters = 0; // queueing threads waiting at the bound (under m_mutex)
    size_t m_flushing = 0; // callers of flush waiting
    zyr_ledger_pvt_sign_stats_t m_stats = {};
    uint64_t m_next_ticket = 0, m_posted_ticket = 0;
    size_t m_workers = 0;
};

} // namespace

namespace {

// What this thread gathers while it holds a cache_sign_hold.
thread_local size_t t_hold_depth = 0;
thread_local std::vector<cache_record> t_held;

void s_post_held()
{
    if (t_held.empty())
        return;
    signer::get().post(t_held.data(), t_held.size());
    t_held.clear(); // moved from; the capacity stays for the next
}

} // namespace

namespace zyr_ledger_detail {

cache_sign_hold::cache_sign_hold(bool a_on) : m_held(a_on)
{
    if (m_held)
        t_hold_depth++;
}

void cache_sign_hold::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (!--t_hold_depth)
        s_post_held();
}

} // namespace zyr_ledger_detail

void zyr_ledger_pvt_cache_sign_post(cache_record *records, size_t count)
{
    if (!count)
        return;
    if (t_hold_depth) {
        try {
            if (t_held.capacity() < t_held.size() + count)
                t_held.reserve(std::max({t_held.size() + count, 2 * t_held.capacity(), (size_t)16}));
            for (size_t i = 0; i < count; i++)
                t_held.push_back(std::move(records[i]));
            // A hold gathers a transaction's few records; more than a batch go on at once,
            // so what waits outside the queue's bound stays small.
            if (t_held.size() >= c_batch_max)
                s_post_held();
            return;
        } catch (const std::bad_alloc &) {
            s_post_held(); // no room to gather: what was gathered goes first, then these
        }
    }
    signer::get().post(records, count);
}

cache_record zyr_ledger_pvt_cache_record_take(void)
{
    if (t_spares.empty())
        return {};
    cache_record r = std::move(t_spares.back());
    t_spares.pop_back();
    return r;
}

void zyr_ledger_pvt_cache_sign_flush(void)
{
    s_post_held();
    signer::get().flush();
}

zyr_ledger_pvt_sign_stats_t zyr_ledger_pvt_cache_sign_stats(void) { return signer::get().stats(); }

void zyr_ledger_pvt_test_sign_hook(zyr_ledger_pvt_sign_hook_t hook) { s_sign_hook = hook; }
