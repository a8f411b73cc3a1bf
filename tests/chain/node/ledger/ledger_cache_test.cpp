// The ledger's local cache over the in-memory global database: a node restarted over the
// same database (a new ledger) gets its tokens, transactions and balances back; the loaders'
// refusals of records that disagree with themselves; the order of loaded transactions; load
// end; and the purge.
#include "chain/node/ledger/ledger_tx_add_test_support.h"

#include "chain/node/ledger/zyr_ledger_cache.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/io/reactor_test.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace ledger_test;

const char *const c_txs = "local.ledger-cache.testnet.txs";

// Tests here either restart the ledger over the same database or skip the database and feed rows
// straight to the transaction loader. For the second way, detached() produces a row and load_txs()
// plays it back, so a test can pick the order of the rows or damage their bytes first.
class LedgerCacheTest : public TxAddFixture {
protected:
    // Whether the cache's group reads have all run (the worker must not stop before).
    bool load_ended()
    {
        // The running flag is read under load_mutex, so a test that polls this gets a consistent
        // answer while the load runs on another thread.
        std::lock_guard l(ledger()->priv->load_mutex);
        return !ledger()->priv->cache_load_running;
    }
    // The cache value the record layer would write for a stored transaction.
    std::vector<uint8_t> value_of(const zyr_hash_fast_t &h) { return zyr_ledger_pvt_tx_cache_value(ledger(), &h); }
    // Returns the loader's own result: the tests below expect 1 even when a record was skipped,
    // and 0 when a value of the wrong size ended the load. The rows are taken by value because the
    // objects hold bare pointers into their strings and vectors, which must outlive the call.
    int load_txs(std::vector<std::pair<std::string, std::vector<uint8_t>>> a_rows)
    {
        std::vector<zyr_global_db_obj_t> o(a_rows.size());
        for (size_t i = 0; i < a_rows.size(); i++) {
            o[i].key = a_rows[i].first.data();
            o[i].value = a_rows[i].second.data();
            o[i].value_len = a_rows[i].second.size();
        }
        return zyr_ledger_pvt_cache_load_txs(ledger(), 0, o.data(), o.size());
    }
    // A stored transaction created at a_created, taken out of the table again (its cache value
    // kept).
    std::pair<std::string, std::vector<uint8_t>> detached(uint64_t a_created, const char *a_marker)
    {
        tx_builder t;
        t.tx->header.ts_created = a_created;
        t.tsd(0x7001, a_marker).out_std(m_addr, 1, "ZORB");
        sign(t);
        zyr_hash_fast_t h = store(t, "ZORB");
        // Taken while the record is still in the table, since the value is formed from the
        // ledger's record found by its hash.
        std::vector<uint8_t> v = value_of(h);
        zyr_ledger_tx_item_t *r = record(h);
        {
            std::unique_lock l(ledger()->priv->txs_rwlock);
            ledger()->priv->txs.erase(h);
            // The link holds the record's own position in the order, so exactly this entry goes
            // even if another has the same creation time. It has to be read before the record is
            // freed, and both containers must let go of the pointer first.
            ledger()->priv->txs_order.erase(*(zyr_ledger_detail::tx_order_t::iterator *)r->link);
        }
        zyr_ledger_pvt_tx_item_free(ledger(), r);
        return {hex(h), v};
    }
};

TEST_F(LedgerCacheTest, RestartedNodeGetsTokensTransactionsAndBalancesBack)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    zyr_ledger_token_item_t *z = token("ZORB");
    z->current_supply = u(777);
    // The supply was changed directly in memory, so the token's cache record has to be written
    // explicitly for 777 to survive the restart.
    zyr_ledger_pvt_token_cache_update(ledger(), z);
    zyr_hash_fast_t l_prev = funded(100);
    tx_builder t;
    t.in(l_prev, 0).out_std(m_other_addr, 70, "ZORB").out_std(m_addr, 30, "ZORB");
    sign(t);
    ASSERT_EQ(add(t), 0);
    // Cache writes finish after add() returns, so the restart waits for two balances (one per
    // address) and two transactions (the funding one and the one that spends it). Restarting
    // earlier could load a partial cache.
    ASSERT_TRUE(zyr_test::wait_for([&] {
        size_t n = 0;
        zyr_global_db_obj_t *o = zyr_global_db_get_all_sync("local.ledger-cache.testnet.balances", &n);
        zyr_global_db_objs_delete(o, n);
        size_t m = 0;
        zyr_global_db_obj_t *p = zyr_global_db_get_all_sync(c_txs, &m);
        zyr_global_db_objs_delete(p, m);
        return n == 2 && m == 2;
    }));

    // The restart: a new ledger over the same database.
    zyr_ledger_handle_free(m_net.ledger);
    m_net.ledger = zyr_ledger_create(&m_net, 0x0101 | ZYR_LEDGER_CACHE_ENABLED);
    ASSERT_NE(ledger(), nullptr);
    // Looked up without waiting: tokens must already be there when the ledger has been created,
    // while the transactions below are polled for. The earlier token pointer belonged to the freed
    // ledger and must not be used here.
    zyr_ledger_token_item_t *z2 = zyr_ledger_pvt_find_token(ledger(), "ZORB");
    ASSERT_NE(z2, nullptr);
    EXPECT_EQ((uint64_t)z2->current_supply.lo, 777u);
    EXPECT_EQ(zyr_ledger_pvt_find_token(ledger(), "KELP"), nullptr); // never cached
    ASSERT_TRUE(zyr_test::wait_for([&] { return load_ended() && record(t.tx_hash()) != nullptr; }));
    // Of the 100 funded, 70 went to the other address and 30 came back as change.
    EXPECT_EQ(balance(m_addr), 30u);
    ASSERT_NE(record(l_prev), nullptr);
    // The spent mark comes from the cached record of the funding transaction, so this also shows
    // that the record was stored again after its output was spent.
    EXPECT_TRUE(out_spent(l_prev, 0));
    EXPECT_STREQ(record(t.tx_hash())->cache.main_ticker, "ZORB");
}

TEST_F(LedgerCacheTest, EmptyTokenGroupStillLoadsTheOthers)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    // Only the row's key and bytes are kept; they are written to the database by hand, so the
    // restart finds a transaction and a stake lock but no token.
    auto l_row = detached(50, "lonely");
    uint8_t l_used[32] = {7};
    ASSERT_EQ(zyr_global_db_set_sync(c_txs, l_row.first.c_str(), l_row.second.data(), l_row.second.size(), false), 0);
    ASSERT_EQ(zyr_global_db_set_sync("local.ledger-cache.testnet.stake_lock", hex(hash(0x61)).c_str(), l_used, 32, false), 0);
    // Capturing starts before the ledger is created, because the message about the missing token
    // cache is logged during the load.
    LineCapture l_log;
    zyr_ledger_handle_free(m_net.ledger);
    m_net.ledger = zyr_ledger_create(&m_net, 0x0101 | ZYR_LEDGER_CACHE_ENABLED);
    ASSERT_NE(ledger(), nullptr);
    EXPECT_TRUE(l_log.count("No ledger cache found"));
    zyr_hash_fast_t h;
    ASSERT_EQ(zyr_chain_hash_fast_from_str(l_row.first.c_str(), &h), 0);
    ASSERT_TRUE(zyr_test::wait_for([&] { return load_ended(); }));
    EXPECT_NE(record(h), nullptr);
    zyr_hash_fast_t l_lock = hash(0x61);
    EXPECT_NE(zyr_ledger_pvt_stake_lock_item_find(ledger(), &l_lock), nullptr);
}

TEST_F(LedgerCacheTest, TransactionsComeBackInCreationOrder)
{
    auto a = detached(30, "thirty"), b = detached(10, "ten"), c = detached(20, "twenty");
    size_t l_before = ledger()->priv->txs_order.size();
    // The rows go in as 30, 10, 20 and must be listed as 10, 20, 30, so the loader cannot simply
    // append them.
    EXPECT_EQ(load_txs({a, b, c}), 1);
    std::vector<uint64_t> l_times;
    for (zyr_ledger_tx_item_t *r : ledger()->priv->txs_order)
        if (r->cache.created_time <= 30)
            l_times.push_back(zyr_test::value_of(r->cache.created_time));
    EXPECT_EQ(l_times, (std::vector<uint64_t>{10, 20, 30}));
    EXPECT_EQ(ledger()->priv->txs_order.size(), l_before + 3);

    // Records loaded while the network loads go to the end; load end sorts them.
    auto d = detached(5, "five"), e = detached(25, "twenty-five");
    // The state is switched only around the load, after both rows were made. Times 5 and 25 join
    // 10, 20 and 30, and the walk below checks that no time is smaller than the one before it.
    m_net.state = NET_STATE_LOADING;
    EXPECT_EQ(load_txs({d, e}), 1);
    m_net.state = NET_STATE_ONLINE;
    zyr_ledger_load_end(ledger());
    uint64_t l_last = 0;
    for (zyr_ledger_tx_item_t *r : ledger()->priv->txs_order) {
        EXPECT_GE(zyr_test::value_of(r->cache.created_time), l_last);
        l_last = r->cache.created_time;
    }
    // The records' positions still lead to them.
    zyr_hash_fast_t hd;
    ASSERT_EQ(zyr_chain_hash_fast_from_str(d.first.c_str(), &hd), 0);
    // Sorting must leave each record's link pointing at its own entry, because removal from the
    // order goes through that link, as detached() does.
    EXPECT_EQ(*(*(zyr_ledger_detail::tx_order_t::iterator *)record(hd)->link), record(hd));
}

TEST_F(LedgerCacheTest, TransactionRecordsThatDisagreeWithThemselves)
{
    LineCapture l_log;
    auto good = detached(40, "good"), after = detached(41, "after");
    auto l_loaded = [&](const std::pair<std::string, std::vector<uint8_t>> &r) {
        zyr_hash_fast_t h;
        return zyr_chain_hash_fast_from_str(r.first.c_str(), &h) == 0 && record(h) != nullptr;
    };
    // One byte too long: the error line, and no later record of the group.
    auto longer = good;
    longer.second.push_back(0);
    // A wrong size ends the whole load with 0, so the valid record behind it is not loaded either.
    // The damaged rows further down are merely skipped and still give 1.
    EXPECT_EQ(load_txs({longer, after}), 0);
    EXPECT_TRUE(l_log.count("Worng ledger_cache_gdb_record size"));
    EXPECT_FALSE(l_loaded(good));
    EXPECT_FALSE(l_loaded(after));

    struct row {
        const char *name;
        std::function<void(std::pair<std::string, std::vector<uint8_t>> &)> damage;
    };
    // Each case breaks one agreement and leaves the value's length alone, so the size check cannot
    // be what refuses it. The output count becomes 2 while the transaction has a single output;
    // the last two cases set either the spent count or a spender byte without the other.
    std::vector<row> rows = {
        {"key of another transaction", [&](auto &r) { r.first = after.first; }},
        {"key that is no hash", [](auto &r) { r.first = "ZORB"; }},
        {"output count above the datum's", [](auto &r) { r.second[16 + 8] = 2; }},
        {"spent count without spenders", [](auto &r) { r.second[16 + 12] = 1; }},
        {"spender without spent count", [](auto &r) { r.second[16 + 60] = 0x5A; }},
    };
    for (const row &w : rows) {
        // A fresh copy for each case keeps one kind of damage from carrying over into the next.
        auto r = good;
        w.damage(r);
        EXPECT_EQ(load_txs({r}), 1) << w.name;
        EXPECT_FALSE(l_loaded(good)) << w.name;
        // Matters for the first case, where the value of one transaction sits under the key of the
        // other: neither may appear.
        EXPECT_FALSE(l_loaded(after)) << w.name;
    }
    EXPECT_TRUE(l_log.count("Ledger cache record"));
    // The undamaged row loads at the end, so the refusals above came from the damage and not from
    // the row itself.
    EXPECT_EQ(load_txs({good}), 1);
    EXPECT_TRUE(l_loaded(good));
}

TEST_F(LedgerCacheTest, PurgeKeepsOrErasesTheSixGroups)
{
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    const char *l_words[] = {"txs", "spent_txs", "balances", "tokens", "emissions", "stake_lock"};
    auto l_fill = [&] {
        for (const char *w : l_words)
            ASSERT_EQ(zyr_global_db_set_sync((std::string("local.ledger-cache.testnet.") + w).c_str(), "k", "v", 1, false), 0);
    };
    auto l_count = [&] {
        int n = 0;
        for (const char *w : l_words) {
            uint8_t *v = zyr_global_db_get_sync((std::string("local.ledger-cache.testnet.") + w).c_str(), "k", nullptr,
                                                nullptr, nullptr);
            // Counts the groups that still hold the key; a missing record gives null, which free()
            // accepts.
            n += v != nullptr;
            free(v);
        }
        return n;
    };
    l_fill();
    funded(5);
    // With true the six database groups stay, yet the ledger's memory is emptied all the same:
    // transactions, balances and tokens are gone.
    zyr_ledger_purge(ledger(), true);
    EXPECT_EQ(l_count(), 6);
    EXPECT_TRUE(ledger()->priv->txs_order.empty());
    EXPECT_EQ(balance(m_addr), 0u);
    EXPECT_EQ(zyr_ledger_pvt_find_token(ledger(), "ZORB"), nullptr);
    // Writes the records afresh, so the count of 0 below is the work of the second purge alone.
    l_fill();
    zyr_ledger_purge(ledger(), false);
    EXPECT_EQ(l_count(), 0);
    zyr_ledger_purge(nullptr, false); // a warning only
}

TEST_F(LedgerCacheTest, PurgeOfAMappedLedgerFreesNoDatum)
{
    zyr_ledger_handle_free(m_net.ledger);
    m_net.ledger = zyr_ledger_create(&m_net, 0x0101 | ZYR_LEDGER_MAPPED);
    tx_builder t;
    t.tsd(0x7001, "mapped").out_std(m_addr, 1, "ZORB");
    zyr_hash_fast_t h = store(t, "ZORB");
    // A mapped ledger refers to the caller's datum instead of a copy, so the same pointer is
    // expected and the purge may drop only its own record.
    EXPECT_EQ(record(h)->tx, t.tx);
    zyr_ledger_purge(ledger(), true);
    EXPECT_EQ(record(h), nullptr);
    // The chain's datum is still whole (the builder frees it; a double free would abort).
    EXPECT_EQ(t.tx_hash().raw[0], h.raw[0]);
}

} // namespace
