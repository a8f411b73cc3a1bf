// Fixture of the transaction adding and removal tests: the transaction-check fixture's
// seeded ledger, with balances credited for seeded outputs, a log capture, the listeners
// and the cache batches the ledger writes.
#pragma once

#include "chain/node/ledger/ledger_tx_check_test_support.h"

#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

#include <atomic>
#include <mutex>

namespace ledger_test {

// The database's worker thread while alive (the cache writes run on it), ended also when a
// test fails; what the test queued on it (writes it did not wait for) runs before it ends.
struct ProcThread {
    bool ok = zyr_proc_thread_init(1) == 0;
    ~ProcThread()
    {
        if (!ok)
            return;
        zyr_ledger_pvt_cache_sign_flush(); // the cache signer's records reach the worker first
        std::atomic<bool> l_done{false};
        auto l_mark = [](void *a_done) {
            ((std::atomic<bool> *)a_done)->store(true);
            return false;
        };
        if (zyr_proc_thread_callback_add_pri(zyr_proc_thread_get(0), l_mark, &l_done, ZYR_QUEUE_MSG_PRIORITY_IDLE) == 0)
            for (int i = 0; i < 2000 && !l_done.load(); i++)
                usleep(1000);
        zyr_proc_thread_deinit();  // joins the thread: the mark never runs after this
    }
};

// One cache batch as the ledger handed it to the database.
struct seen_batch {
    std::vector<std::string> keys;
    std::vector<std::vector<uint8_t>> values;
};
inline std::vector<seen_batch> &seen_batches()
{
    static std::vector<seen_batch> v;
    return v;
}
inline void batch_observer(const zyr_store_obj *a_objs, size_t a_count)
{
    seen_batch b;
    for (size_t i = 0; i < a_count; i++) {
        b.keys.emplace_back(a_objs[i].key);
        b.values.emplace_back(a_objs[i].value, a_objs[i].value + a_objs[i].value_len);
    }
    seen_batches().push_back(std::move(b));
}

// A listener call.
struct heard {
    char op;
    zyr_hash_fast_t hash;
    bool cross;
    void *notify_data;
};

class TxAddFixture : public TxCheckFixture {
protected:
    void SetUp() override
    {
        TxCheckFixture::SetUp();
        seen_batches().clear();
        zyr_ledger_pvt_test_batch_observer(batch_observer);
        ASSERT_EQ(zyr_ledger_tx_add_notify(ledger(), s_tx_heard, this), 0);
        ASSERT_EQ(zyr_ledger_cross_net_tx_notify_add(ledger(), s_cross_heard, this), 0);
    }
    void TearDown() override
    {
        zyr_ledger_pvt_test_batch_observer(nullptr);
        zyr_ledger_pvt_test_fail_alloc_after(0);
        TxCheckFixture::TearDown();
    }
    static void s_tx_heard(void *a_arg, zyr_ledger_t *, zyr_chain_datum_tx_t *, const zyr_hash_fast_t *a_hash, char a_op,
                           void *a_data)
    {
        auto *f = (TxAddFixture *)a_arg;
        std::lock_guard l(f->m_heard_mtx);
        f->m_heard.push_back({a_op, *a_hash, false, a_data});
    }
    static void s_cross_heard(zyr_ledger_t *, zyr_chain_datum_tx_t *, const zyr_hash_fast_t *a_hash, void *a_arg, char a_op)
    {
        auto *f = (TxAddFixture *)a_arg;
        std::lock_guard l(f->m_heard_mtx);
        f->m_heard.push_back({a_op, *a_hash, true, nullptr});
    }

public:
    // A seeded output of a_value in a_ticker to a_to, its balance credited as adding would.
    zyr_hash_fast_t funded(uint64_t a_value, const char *a_ticker = "ZORB", const zyr_chain_addr_t *a_to = nullptr)
    {
        zyr_hash_fast_t h = seed({{0, u(a_value), a_ticker, 0, a_to}}, a_ticker);
        EXPECT_EQ(zyr_ledger_pvt_balance_update_for_addr(ledger(), a_to ? a_to : &m_addr, a_ticker, u(a_value), false), 0);
        return h;
    }
    int add(tx_builder &a_tx, bool a_from_threshold = false, zyr_ledger_tx_index_data_t *a_index = nullptr)
    {
        zyr_hash_fast_t h = a_tx.tx_hash();
        return zyr_ledger_tx_add(ledger(), a_tx.tx, &h, a_from_threshold, a_index);
    }
    int remove(tx_builder &a_tx)
    {
        zyr_hash_fast_t h = a_tx.tx_hash();
        return zyr_ledger_tx_remove(ledger(), a_tx.tx, &h);
    }
    uint64_t balance(const zyr_chain_addr_t &a_addr, const char *a_ticker = "ZORB")
    {
        return (uint64_t)zyr_ledger_calc_balance(ledger(), &a_addr, a_ticker).lo;
    }
    bool stored(const tx_builder &a_tx) { return record(a_tx.tx_hash()) != nullptr; }
    bool out_spent(const zyr_hash_fast_t &a_tx, int a_idx)
    {
        zyr_hash_fast_t s = {};
        zyr_ledger_tx_item_t *r = record(a_tx);
        return r && (int)r->cache.out_count > a_idx && !blank(r->cache.spender_hashes[a_idx]) &&
               zyr_ledger_tx_hash_is_used_out_item(ledger(), &a_tx, a_idx, &s);
    }
    std::vector<heard> heard_calls()
    {
        std::lock_guard l(m_heard_mtx);
        return m_heard;
    }

    std::mutex m_heard_mtx;
    std::vector<heard> m_heard;
};

} // namespace ledger_test
