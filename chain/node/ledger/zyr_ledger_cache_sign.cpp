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
 * The adder waits only while the queue holds its bound of records. It wakes a worker when
 * records arrive in an empty queue and each time another full batch waits, not for each
 * addition; a woken worker gives a short burst a moment to fill its batch.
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

    void post(cache_record *a_records, size_t a_count)
    {
        std::unique_lock l(m_mutex);
        start_locked();
        if (!m_workers) {
            l.unlock();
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
        m_stats.posts++;
        m_poster_cpu = sched_getcpu();
        bool l_waited = false;
        for (size_t i = 0; i < a_count;) {
            if (m_count >= c_queue_limit) {
                auto l_t0 = std::chrono::steady_clock::now();
                m_room.wait(l, [&] { return m_count < c_queue_limit; });
                m_stats.full_waits += !l_waited;
                l_waited = true;
                m_stats.full_wait_ns += (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now() - l_t0)
                                            .count();
            }
            size_t l_before = m_count;
            for (; i < a_count && m_count < c_queue_limit; i++) {
                m_ring[(m_head + m_count++) % c_queue_limit] = std::move(a_records[i]);
                m_pending++;
            }
            // A worker is woken when records arrive in an empty queue (it gathers a batch) and
            // each time another full batch is waiting, not for every addition.
            if (!l_before || l_before / c_batch_max != m_count / c_batch_max)
                m_work.notify_one();
            if (l_before < c_catch_up_at && m_count >= c_catch_up_at)
                m_backlog.notify_all();
        }
        // As many spares back as records were queued (their buffers are this thread's next ones).
        if (t_spares.capacity() < c_thread_spares) {
            try {
                t_spares.reserve(c_thread_spares);
            } catch (const std::bad_alloc &) {
            }
        }
        for (size_t i = 0; i < a_count && !m_spares.empty() && t_spares.size() < t_spares.capacity(); i++) {
            m_spare_bytes -= s_record_bytes(m_spares.back());
            t_spares.push_back(std::move(m_spares.back()));
            m_spares.pop_back();
        }
    }

    void flush()
    {
        std::unique_lock l(m_mutex);
        m_flushing++;
        m_work.notify_all();
        m_backlog.notify_all();
        m_idle.wait(l, [&] { return m_pending == 0; });
        m_flushing--;
    }

    zyr_ledger_pvt_sign_stats_t stats()
    {
        std::lock_guard l(m_mutex);
        return m_stats;
    }

private:
    void start_locked()
    {
        if (m_started)
            return;
        m_started = true;
        try {
            m_ring.resize(c_queue_limit);
            m_spares.reserve(c_spare_count);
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
                if (a_catch_up)
                    m_backlog.wait(l, [&] { return m_count >= c_catch_up_at || (m_flushing && m_count); });
                else {
                    m_work.wait(l, [&] { return m_count != 0; });
                    // Less than a batch: give the adder a moment to fill it (more records of
                    // one key fold away), unless someone waits for the queue to empty.
                    if (m_count < c_batch_max && !m_flushing)
                        m_work.wait_for(l, c_gather, [&] { return m_count >= c_batch_max || m_flushing; });
                    if (!m_count)
                        continue;
                }
                l_ticket = take_locked(l_batch);
                l_poster = m_poster_cpu;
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
        size_t l_n = m_count < c_batch_max ? m_count : c_batch_max;
        try {
            for (size_t i = 0; i < l_n; i++) {
                a_batch.push_back(std::move(m_ring[m_head]));
                m_head = (m_head + 1) % c_queue_limit;
                m_count--;
            }
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error(); // a smaller batch; the rest waits for the next
        }
        m_stats.batches++;
        m_stats.records += a_batch.size();
        m_room.notify_all();
        if (m_count)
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
            m_pending -= l_taken;
            m_stats.stored += l_signed;
            m_turn.notify_all();
            if (!m_pending)
                m_idle.notify_all();
            // The stored records become spares while they fit the bound (their room was
            // reserved at the start: this never allocates).
            for (cache_record &r : a_batch) {
                size_t l_bytes = s_record_bytes(r);
                if (l_bytes > c_spare_bytes / 10 || m_spare_bytes + l_bytes > c_spare_bytes ||
                    m_spares.size() >= m_spares.capacity())
                    continue;
                m_spare_bytes += l_bytes;
                m_spares.push_back(std::move(r));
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
    std::mutex m_mutex;
    std::condition_variable m_work, m_backlog, m_room, m_turn, m_idle;
    std::vector<cache_record> m_ring; // the queue: m_count records from m_head on
    size_t m_head = 0, m_count = 0;
    std::vector<cache_record> m_spares; // stored records kept for their buffers
    size_t m_spare_bytes = 0;
    size_t m_pending = 0;   // queued or in a batch not yet handed to the database
    int m_poster_cpu = -1; // the processor the last hand-off came from
    size_t m_flushing = 0; // callers of flush waiting
    zyr_ledger_pvt_sign_stats_t m_stats = {};
    uint64_t m_next_ticket = 0, m_posted_ticket = 0;
    bool m_started = false;
    size_t m_workers = 0;
};

} // namespace

void zyr_ledger_pvt_cache_sign_post(cache_record *records, size_t count)
{
    if (count)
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

void zyr_ledger_pvt_cache_sign_flush(void) { signer::get().flush(); }

zyr_ledger_pvt_sign_stats_t zyr_ledger_pvt_cache_sign_stats(void) { return signer::get().stats(); }

void zyr_ledger_pvt_test_sign_hook(zyr_ledger_pvt_sign_hook_t hook) { s_sign_hook = hook; }
