// A real ledger changed from two threads while a third reads it: each adder applies, takes
// out and applies again its own transfers; the reader walks the table, looks transactions up
// and asks for unspent outputs and balances. Built as a suite of its own so that the
// ThreadSanitizer build runs it too. Every thread ends after a fixed amount of work.
#include "chain/node/ledger/ledger_tx_add_test_support.h"

#include "sdk/net/global_db/zyr_global_db.h"
#include "tests/support/zyr_test_time.h"

#include <atomic>
#include <thread>

namespace {

using namespace ledger_test;

class LedgerThreadsTest : public TxAddFixture {
protected:
    void two_adders_and_a_reader();
};

void LedgerThreadsTest::two_adders_and_a_reader()
{
    constexpr int c_per_thread = 40;
    std::vector<std::unique_ptr<tx_builder>> l_txs[2];
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < c_per_thread; i++) {
            auto t = std::make_unique<tx_builder>();
            const zyr_chain_addr_t &l_to = k ? m_other_addr : m_addr;
            t->in(funded(10 + i), 0).out_std(l_to, 10 + i, "ZORB").tsd(0x7001, std::to_string(k * 1000 + i));
            sign(*t);
            l_txs[k].push_back(std::move(t));
        }

    std::atomic<int> l_running{2};
    std::atomic<int> l_failures{0};
    std::atomic<size_t> l_reads{0};
    auto l_adder = [&](int k) {
        // The adders start once the reader has read: on a loaded machine they could be done
        // before its thread first runs, and nothing would have been read beside them.
        while (l_reads.load() == 0)
            std::this_thread::yield();
        for (auto &t : l_txs[k]) {
            zyr_hash_fast_t h = t->tx_hash();
            if (zyr_ledger_tx_add(ledger(), t->tx, &h, false, nullptr) != 0 ||
                zyr_ledger_tx_remove(ledger(), t->tx, &h) != 0 ||
                zyr_ledger_tx_add(ledger(), t->tx, &h, false, nullptr) != 0)
                l_failures++;
        }
        l_running--;
    };
    auto l_reader = [&] {
        while (l_running.load() > 0) {
            zyr_ledger_datum_iter_t *it = zyr_ledger_datum_iter_create(&m_net);
            for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(it); tx; tx = zyr_ledger_datum_iter_get_next(it))
                (void)zyr_ledger_tx_find_datum_by_hash(ledger(), &it->cur_hash, nullptr, true);
            zyr_ledger_datum_iter_delete(it);
            zyr_list_t *l = zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), "ZORB", &m_addr, nullptr, nullptr,
                                                                        false, 0, false, false);
            zyr_list_free_full(l, free);
            (void)zyr_ledger_calc_balance(ledger(), &m_other_addr, "ZORB");
            l_reads++;
        }
    };
    std::thread a(l_adder, 0), b(l_adder, 1), c(l_reader);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(l_failures.load(), 0);
    EXPECT_GT(l_reads.load(), 0u);
    for (int k = 0; k < 2; k++)
        for (auto &t : l_txs[k])
            EXPECT_TRUE(stored(*t));
    uint64_t l_sum = 0;
    for (int i = 0; i < c_per_thread; i++)
        l_sum += 10 + i;
    EXPECT_EQ(balance(m_addr), l_sum);
    EXPECT_EQ(balance(m_other_addr), l_sum);
}

TEST_F(LedgerThreadsTest, TwoAddersAndAReader)
{
    two_adders_and_a_reader();
}

// The same with the cache on: the records are signed and stored by the cache signer's
// workers while the adders go on, and a removal waits for them. Once the queue has reached
// the database, every transaction has its record, signed.
TEST_F(LedgerThreadsTest, TwoAddersAndAReaderWithTheCacheOn)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    zyr_ledger_pvt_test_batch_observer(nullptr); // the fixture's record of batches is for one adder
    two_adders_and_a_reader();
    zyr_ledger_pvt_cache_sign_flush();
    auto l_stored = [] {
        size_t n = 0, l_signed = 0;
        zyr_store_obj_t *o = zyr_global_db_get_all_raw_sync("local.ledger-cache.testnet.txs", &n);
        for (size_t i = 0; i < n; i++)
            l_signed += o[i].sign && zyr_global_db_pkt_check_sign_crc(&o[i]);
        zyr_store_obj_free(o, n);
        return std::make_pair(n, l_signed);
    };
    // 80 transfers and the 80 seeds they spend (a seed's record is written when it is spent).
    ASSERT_TRUE(zyr_test::wait_until([&] { return l_stored().first == 160; }, std::chrono::seconds(10)))
        << l_stored().first;
    EXPECT_EQ(l_stored().second, 160u);
}

} // namespace
