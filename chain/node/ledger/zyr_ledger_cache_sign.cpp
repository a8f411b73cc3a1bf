/*
 * Signing the ledger's transaction cache records off the adding thread. A Dilithium signature
 * costs several times what the rest of an addition does, so the adder only queues its
 * unsigned records here; workers take them in batches, sign them as the node's own local
 * writes are signed, and only then hand them to the global database. A record is never
 * stored unsigned: a crash loses what was still queued (as it loses what waits in the
 * database's own queue), never writes it half-done.
 *
 * Batches reach the database in the order they were queued, whichever worker signed them:
 * the database moves a local write older than what it holds past it, so an old record
 * arriving late would overwrite a newer one. Within a batch, a later record of the same key
 * replaces an earlier one before signing (it would replace it in the database anyway).
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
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
// One batch at most: big enough that the repeats of a chain of spends fold away, small
// enough that several workers share a burst.
constexpr size_t c_batch_max = 256;

// How much the signers yield to other threads when cores are short.
constexpr int c_nice = 5;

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

    void post(std::vector<cache_record> &&a_records)
    {
        std::unique_lock l(m_mutex);
        start_locked();
        if (!m_workers) {
            l.unlock();
            store(a_records, sign(a_records));
            return;
        }
        m_room.wait(l, [&] { return m_queue.size() < c_queue_limit; });
        try {
            for (cache_record &r : a_records) {
                m_queue.push_back(std::move(r));
                m_pending++;
            }
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error(); // what was queued is signed and stored; the rest is lost
        }
        m_work.notify_one();
    }

    void flush()
    {
        std::unique_lock l(m_mutex);
        m_idle.wait(l, [&] { return m_pending == 0; });
    }

private:
    void start_locked()
    {
        if (m_started)
            return;
        m_started = true;
        // One core is left to the adder; four workers keep up with any adder we have seen.
        uint32_t l_cpus = zyr_get_cpu_count();
        size_t l_n = l_cpus > 1 ? l_cpus - 1 : 1;
        if (l_n > 4)
            l_n = 4;
        for (size_t i = 0; i < l_n; i++) {
            try {
                std::thread([this] { run(); }).detach();
                m_workers++;
            } catch (const std::exception &) {
                break;
            }
        }
        if (!m_workers)
            log_it(ZYR_LOG_ERROR, "Can't start the ledger cache signer: cache records are signed by the adder");
    }

    void run()
    {
        // Background work: where cores are short the adder and the node's other threads go
        // first; the bounded queue keeps the signers from falling behind for ever.
        if (setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), c_nice) != 0)
            log_it(ZYR_LOG_DEBUG, "Ledger cache signer keeps its priority, error %d", errno);
        for (;;) {
            std::vector<cache_record> l_batch;
            uint64_t l_ticket;
            {
                std::unique_lock l(m_mutex);
                m_work.wait(l, [&] { return !m_queue.empty(); });
                size_t l_n = m_queue.size() < c_batch_max ? m_queue.size() : c_batch_max;
                try {
                    for (size_t i = 0; i < l_n; i++) {
                        l_batch.push_back(std::move(m_queue.front()));
                        m_queue.pop_front();
                    }
                } catch (const std::bad_alloc &) {
                    zyr_log_alloc_error(); // a smaller batch; the rest waits for the next
                }
                l_ticket = m_next_ticket++;
                m_room.notify_all();
                if (!m_queue.empty())
                    m_work.notify_one();
            }
            size_t l_taken = l_batch.size();
            std::vector<zyr_store_obj_t> l_objs = sign(l_batch);
            {
                std::unique_lock l(m_mutex);
                m_turn.wait(l, [&] { return m_posted_ticket == l_ticket; });
            }
            store(l_batch, std::move(l_objs));
            std::lock_guard l(m_mutex);
            m_posted_ticket++;
            m_pending -= l_taken;
            m_turn.notify_all();
            if (!m_pending)
                m_idle.notify_all();
        }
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
                if (l_key && !o.sign) {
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
    std::condition_variable m_work, m_room, m_turn, m_idle;
    std::deque<cache_record> m_queue;
    size_t m_pending = 0; // queued or in a batch not yet handed to the database
    uint64_t m_next_ticket = 0, m_posted_ticket = 0;
    bool m_started = false;
    size_t m_workers = 0;
};

} // namespace

void zyr_ledger_pvt_cache_sign_post(std::vector<cache_record> &&records)
{
    if (!records.empty())
        signer::get().post(std::move(records));
}

void zyr_ledger_pvt_cache_sign_flush(void)
{
    signer::get().flush();
}

void zyr_ledger_pvt_test_sign_hook(zyr_ledger_pvt_sign_hook_t hook)
{
    s_sign_hook = hook;
}
