// The wallet cache: filling it from transactions, and the output queries of the builders.
#include <gtest/gtest.h>

#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/io/reactor_test.h"

#include <unistd.h>
#include "tests/chain/node/node_test_support.h"

namespace {

using namespace node_test;

// Owns the list a query fills through its address: the destructor frees the nodes and their items
// when the scope ends, also when an ASSERT leaves the test early.
struct outs_t {
    zyr_list_t *list = nullptr;
    ~outs_t() { zyr_list_free_full(list, free); }
    // Reduces each found output to its index and amount, in list order, so a comparison also
    // checks the order. Only the low part of the 256-bit value is read, so test amounts have to
    // fit in 64 bits.
    std::vector<std::pair<uint32_t, uint64_t>> idx_values() const
    {
        std::vector<std::pair<uint32_t, uint64_t>> l_ret;
        for (zyr_list_t *l = list; l; l = l->next) {
            auto *o = (zyr_chain_tx_spendable_out_t *)l->data;
            l_ret.emplace_back((uint32_t)o->num_idx_out, (uint64_t)o->value.lo);
        }
        return l_ret;
    }
};

using pairs = std::vector<std::pair<uint32_t, uint64_t>>;

// Transactions the chain can find by hash (for the outputs that inputs spend).
std::map<std::string, zyr_chain_datum_t *> g_chain_datums;
// Stands in for the chain's lookup by hash. An unknown hash gives null, and the two output
// arguments are left untouched. The returned pointer still belongs to the map.
zyr_chain_datum_t *s_find(zyr_chain_t *, const zyr_hash_fast_t *a_hash, zyr_hash_fast_t *, int *)
{
    auto it = g_chain_datums.find(hex(*a_hash));
    return it == g_chain_datums.end() ? nullptr : it->second;
}

// A global, so a changed value carries over into later tests; a test that depends on the time sets
// it first.
uint64_t g_chain_time = 1000;
uint64_t s_time(zyr_ledger_t *) { return g_chain_time; }
// Blocks index 6 of every transaction, whatever the address. A test that doesn't mean to meet the
// blocklist keeps its own outputs below that index.
bool s_blocked(zyr_ledger_t *, const char *, const zyr_hash_fast_t *, uint32_t a_idx) { return a_idx == 6; }

class WalletCacheTest : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        m_chain->cb.callback_datum_find_by_hash = s_find;
        m_node.blockchain_time = s_time;
        m_node.utxo_is_blocked = s_blocked;
    }
    void TearDown() override
    {
        // The map owns its datums. They are freed only here, because s_find hands out plain
        // pointers to them throughout the test.
        for (auto &p : g_chain_datums)
            free(p.second);
        g_chain_datums.clear();
        NodeFixture::TearDown();
    }
    // Records the transaction for the address (accepted unless told), keeping it alive.
    zyr_hash_fast_t record(tx_builder &a_b, const zyr_chain_addr_t &a_addr, int a_ret = 0, const char *a_ticker = "TKN")
    {
        zyr_chain_datum_t *d = a_b.datum();
        zyr_hash_fast_t h = a_b.tx_hash();
        // Refused transactions are stored too, so they can also be found by hash. Record a given
        // transaction only once: a second store under the same hash would replace the pointer that
        // TearDown has to free.
        g_chain_datums[hex(h)] = d;
        zyr_hash_fast_t atom = hash(0xAA);
        zyr_chain_wallet_cache_tx_add(m_chain, &a_addr, (const zyr_chain_datum_tx_t *)d->data, &h, &atom, a_ret,
                                      a_ticker, 0, 0);
        return h;
    }
    int all(const zyr_chain_addr_t &a_addr, outs_t &a_outs, uint64_t *a_total = nullptr, const char *a_ticker = "TKN")
    {
        // Starts at 1 rather than 0, so a query that never writes its total can't pass for one
        // that reported zero.
        uint256_t l_total = uint256_1;
        // The last two flags turn the mempool check on and leave the blocklist in force, the
        // strictest form of the query.
        int rc = zyr_chain_wallet_cache_tx_find_outs_mempool_check(c_net_id, a_ticker, &a_addr, &a_outs.list, &l_total,
                                                                   true, false);
        if (a_total)
            *a_total = (uint64_t)l_total.lo;
        return rc;
    }
};

TEST_F(WalletCacheTest, FillingNumbersOutputsAndFollowsSpends)
{
    const zyr_chain_addr_t me = addr(0x11), other = addr(0x22);
    // Conditional and foreign outputs still advance the index.
    tx_builder first;
    // The fee takes index 0 and the foreign output index 1, so the address's own outputs land at 2
    // and 3, with a total of 7 + 5 = 12.
    first.fee(1).out(other, 3).out(me, 7).out(me, 5);
    zyr_hash_fast_t h1 = record(first, me);
    outs_t o;
    uint64_t total = 0;
    ASSERT_EQ(all(me, o, &total), 0);
    EXPECT_EQ(o.idx_values(), (pairs{{2, 7}, {3, 5}}));
    EXPECT_EQ(total, 12u);
    for (zyr_list_t *l = o.list; l; l = l->next)
        EXPECT_EQ(memcmp(&((zyr_chain_tx_spendable_out_t *)l->data)->tx_hash_fast, &h1, 32), 0);

    // A refused transaction spends nothing and adds nothing; an accepted one moves the money.
    tx_builder refused, spend;
    // Both transactions spend the same output, index 2 of the first. The refused one is recorded
    // before the accepted one, so a wrongly applied spend would show up in the query between them.
    refused.in(h1, 2).out(me, 6);
    spend.in(h1, 2).out(other, 4).out(me, 2);
    record(refused, me, -1);
    outs_t o2;
    ASSERT_EQ(all(me, o2), 0);
    EXPECT_EQ(o2.idx_values(), (pairs{{2, 7}, {3, 5}}));
    record(spend, me);
    outs_t o3;
    ASSERT_EQ(all(me, o3, &total), 0);
    // The 7 is gone and the new output of 2 follows the older 5. It has index 1 because the
    // foreign 4 comes first in its transaction; the total is 5 + 2 = 7.
    EXPECT_EQ(o3.idx_values(), (pairs{{3, 5}, {1, 2}}));
    EXPECT_EQ(total, 7u);
    // An input whose previous transaction is unknown is logged and skipped.
    tx_builder lost;
    lost.in(hash(0x99), 0).out(me, 1);
    record(lost, me);
    EXPECT_TRUE(m_log.has("Can't find previous transaction by hash \"0x9999"));
    // The other address was never a wallet of this cache.
    outs_t o4;
    // The address did receive outputs in the transactions above, but none was recorded for it, so
    // the query fails instead of returning an empty list.
    EXPECT_EQ(all(other, o4), -101);
}

TEST_F(WalletCacheTest, SellerOfASpentOrderRecordsTheSpend)
{
    const zyr_chain_addr_t me = addr(0x31);
    tx_builder order;
    zyr_chain_tx_out_cond_t *cond = zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
        2, c_net_id, u(100), c_net_id, "BUY", uint256_1, &me, nullptr, 0);
    ASSERT_NE(cond, nullptr);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&order.tx, cond), 1);
    free(cond);
    // The order is item 0 of the transaction, which puts this plain output at index 1.
    order.out(me, 9);
    zyr_hash_fast_t h = record(order, me);
    outs_t o;
    ASSERT_EQ(all(me, o), 0);
    EXPECT_EQ(o.idx_values(), (pairs{{1, 9}}));  // the order never becomes an unspent output
    tx_builder buy;
    // Pays only a foreign address, so the recorded transaction brings no new output and the list
    // has to stay as it was.
    buy.in(h, 0).out(addr(0x32), 100);
    record(buy, me);  // spends the order: recorded for the seller, nothing to remove
    outs_t o2;
    ASSERT_EQ(all(me, o2), 0);
    EXPECT_EQ(o2.idx_values(), (pairs{{1, 9}}));
}

TEST_F(WalletCacheTest, ValueQueryTakesOutputsInOrderUntilEnough)
{
    // With a need of 10: 7 is too little, so 5 is added and the transfer is 12; 4 + 5 = 9 falls
    // short, so nothing is taken and the transfer is 0; a first output of exactly 10 ends the
    // search before the 5.
    struct {
        std::vector<uint64_t> values;
        uint64_t need;
        pairs taken;
        uint64_t transfer;
    } cases[] = {
        {{7, 5}, 10, {{0, 7}, {1, 5}}, 12},
        {{4, 5}, 10, {}, 0},
        {{10, 5}, 10, {{0, 10}}, 10},
    };
    // A fresh address per case keeps the outputs of one case out of the next.
    uint8_t seed = 0x40;
    for (auto &c : cases) {
        const zyr_chain_addr_t me = addr(seed++);
        tx_builder b;
        for (uint64_t v : c.values)
            b.out(me, v);
        record(b, me);
        outs_t o;
        uint256_t transfer = uint256_1;
        // Too little money is no error: the call returns 0 here as well, and the shortfall shows
        // only in the empty list and the zero transfer.
        EXPECT_EQ(zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(c_net_id, "TKN", &me, &o.list, u(c.need),
                                                                             &transfer, true, false),
                  0);
        EXPECT_EQ(o.idx_values(), c.taken) << c.need;
        EXPECT_EQ(transfer.lo, c.transfer);
    }
    // The address of the first case, which has outputs, so the two failures below come from the
    // zero amount and the missing ticker.
    const zyr_chain_addr_t me = addr(0x40);
    outs_t o;
    EXPECT_EQ(zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(c_net_id, "TKN", &me, &o.list, uint256_0,
                                                                         nullptr, true, false),
              -100);
    EXPECT_EQ(zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(c_net_id, nullptr, &me, &o.list, u(1),
                                                                         nullptr, true, false),
              -100);
    const zyr_chain_addr_t stranger = addr(0x4F);
    EXPECT_EQ(zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(c_net_id, "TKN", &stranger, &o.list, u(1),
                                                                         nullptr, true, false),
              -101);
    EXPECT_TRUE(m_log.has("in cache"));
}

TEST_F(WalletCacheTest, UsableOutputRules)
{
    const zyr_chain_addr_t me = addr(0x51);
    tx_builder b;
    g_chain_time = 1000;
    b.out_std(me, 1, "TKN", 999)     // unlocked before the chain time: usable
        .out_std(me, 2, "TKN", 1001) // still locked
        .out_std(me, 3, "TKN", 0)    // never locked
        .out_ext(me, 4, "OTHER")     // recorded under its own ticker
        .out(me, 6)                  // index 4: spent in the mempool below
        .out(me, 8)
        .out(me, 9);                 // index 6: blocked
    zyr_hash_fast_t h = record(b, me);
    tx_builder pending;
    // This spend goes only into the mempool and is never recorded in the cache, so output 4 is
    // hidden by the mempool check alone.
    pending.in(h, 4).out(addr(0x52), 6);
    zyr_chain_datum_t *d = pending.datum();
    char *stored = zyr_chain_mempool_datum_add(d, m_chain, "hex");
    ASSERT_NE(stored, nullptr);
    free(stored);
    free(d);
    outs_t o;
    ASSERT_EQ(all(me, o), 0);
    EXPECT_EQ(o.idx_values(), (pairs{{0, 1}, {2, 3}, {5, 8}}));
    outs_t other;
    ASSERT_EQ(all(me, other, nullptr, "OTHER"), 0);
    EXPECT_EQ(other.idx_values(), (pairs{{3, 4}}));
    // Without the mempool check and ignoring the blocklist, both come back.
    outs_t loose;
    // Neither flag lifts the time lock or the ticker filter: index 1 stays out until the chain
    // time reaches 1001, and index 3 is still listed under OTHER only.
    ASSERT_EQ(zyr_chain_wallet_cache_tx_find_outs_mempool_check(c_net_id, "TKN", &me, &loose.list, nullptr, false, true),
              0);
    EXPECT_EQ(loose.idx_values(), (pairs{{0, 1}, {2, 3}, {4, 6}, {5, 8}, {6, 9}}));
}

// The chain's transaction datums, walked by its datum iterator.
std::vector<zyr_chain_datum_t *> g_iter_datums;
// Runs parallel to the datums, with the same position for the same transaction. Iterators point
// into it, so it must not grow while one is in use.
std::vector<zyr_hash_fast_t> g_iter_hashes;
// The iterator has to stay the first member: the callbacks receive a pointer to it and cast that
// back to the whole state.
struct iter_state {
    zyr_chain_datum_iter_t it;
    size_t pos;
};
zyr_chain_datum_t *s_iter_at(zyr_chain_datum_iter_t *a_it, size_t a_pos)
{
    // The position is stored even past the end, where null ends the walk and the iterator's
    // current fields keep their last values.
    iter_state *st = (iter_state *)a_it;
    st->pos = a_pos;
    if (a_pos >= g_iter_datums.size())
        return nullptr;
    a_it->cur = g_iter_datums[a_pos];
    a_it->cur_hash = &g_iter_hashes[a_pos];
    a_it->ret_code = 0;
    a_it->token_ticker = "TKN";
    return a_it->cur;
}

// Reports one network even when there is no room to write it, so a caller can ask for the count
// first.
size_t s_nets(zyr_chain_wallet_net_t *a_out, size_t a_max)
{
    if (a_max)
        a_out[0] = {c_net_id, "testnet"};
    return 1;
}
uint256_t s_balance(uint64_t, const zyr_chain_addr_t *, const char *) { return uint256_0; }
char **s_tickers(uint64_t, const zyr_chain_addr_t *, size_t *a_count)
{
    *a_count = 0;
    return nullptr;
}
const char *s_token_desc(uint64_t, const char *) { return nullptr; }

TEST_F(WalletCacheTest, LoaderFillsTheLocalWalletsFromTheChain)
{
    EXPECT_EQ(zyr_chain_wallet_cache_load_for_net(0), -1);
    // A local wallet of this network: opening it puts its address in the local address list.
    static const zyr_chain_wallet_net_view_t s_view = {s_nets, s_balance, s_tickers, s_token_desc};
    zyr_chain_wallet_set_net_view(&s_view);
    char dir[] = "/tmp/zyr_cache_load_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    zyr_sign_type_t dil = zyr_sign_type_from_str("sig_dil");
    const char seed[] = "cache loader";
    // The fixed seed includes its terminating zero, since sizeof counts it.
    zyr_chain_wallet_t *w = zyr_chain_wallet_create_with_seed_multi("loader", dir, &dil, 1, seed, sizeof(seed), nullptr);
    ASSERT_TRUE(w);
    zyr_chain_wallet_close(w);
    w = zyr_chain_wallet_open("loader", dir, nullptr);
    ASSERT_TRUE(w);
    zyr_chain_addr_t *me = zyr_chain_wallet_get_addr(w, c_net_id);
    zyr_chain_wallet_close(w);
    ASSERT_TRUE(me);

    tx_builder first, second;
    // The fee is index 0, so the 7 is at index 1, which the second transaction spends for a single
    // output of 4 at index 0.
    first.fee(1).out(*me, 7).out(addr(0x77), 3);
    zyr_hash_fast_t h1 = first.tx_hash();
    second.in(h1, 1).out(*me, 4);
    for (tx_builder *b : {&first, &second}) {
        g_iter_datums.push_back(b->datum());
        g_iter_hashes.push_back(b->tx_hash());
    }
    // A separate datum from the one in the iteration list: TearDown frees this one, the end of the
    // test the other.
    g_chain_datums[hex(h1)] = first.datum();  // found by hash when the second spends it
    m_chain->cb.callback_datum_iter_create = [](zyr_chain_t *c) {
        iter_state *st = (iter_state *)calloc(1, sizeof(iter_state));
        st->it.chain = c;
        return &st->it;
    };
    m_chain->cb.callback_datum_iter_get_first = [](zyr_chain_datum_iter_t *it) { return s_iter_at(it, 0); };
    m_chain->cb.callback_datum_iter_get_next = [](zyr_chain_datum_iter_t *it) {
        return s_iter_at(it, ((iter_state *)it)->pos + 1);
    };
    m_chain->cb.callback_datum_iter_delete = [](zyr_chain_datum_iter_t *it) { free(it); };

    zyr_chain_net_set_state(&m_node, NET_STATE_LOADING);
    EXPECT_EQ(zyr_chain_wallet_cache_load_for_net(c_net_id), 0);  // still loading: nothing starts
    // The call returns 0 whether or not a load starts, so the count is what shows that nothing is
    // running.
    EXPECT_EQ(zyr_chain_wallet_cache_loading_count(), 0);
    zyr_chain_net_set_state(&m_node, NET_STATE_ONLINE);
    EXPECT_EQ(zyr_chain_wallet_cache_load_for_net(c_net_id), 0);
    // The load finishes in the background, so the cache is queried only once the count is back to
    // zero.
    ASSERT_TRUE(zyr_test::wait_for([] { return zyr_chain_wallet_cache_loading_count() == 0; }));
    outs_t o;
    ASSERT_EQ(all(*me, o), 0);
    EXPECT_EQ(o.idx_values(), (pairs{{0, 4}}));  // index 1 of the first was spent by the second
    // A loaded entry with transactions is not loaded again.
    EXPECT_EQ(zyr_chain_wallet_cache_load_for_net(c_net_id), 0);
    EXPECT_EQ(zyr_chain_wallet_cache_loading_count(), 0);
    // A block that joins the chain later: the loaded cache follows it (a spend and a new output).
    tx_builder third;
    zyr_hash_fast_t h2 = second.tx_hash();
    // Has to be findable before the third transaction is followed, because that one spends its
    // output of 4.
    g_chain_datums[hex(h2)] = second.datum();
    third.in(h2, 0).out(*me, 2).out(addr(0x77), 2);
    zyr_chain_datum_t *d3 = third.datum();
    g_chain_datums[hex(third.tx_hash())] = d3;
    const zyr_hash_fast_t h3 = third.tx_hash(), atom = hash(0xAB);
    // Unlike the add call, this one is given no address; the cache itself has to match the
    // transaction to the loaded wallet.
    zyr_chain_wallet_cache_tx_follow(m_chain, (const zyr_chain_datum_tx_t *)d3->data, &h3, &atom, 0, "TKN");
    outs_t o2;
    ASSERT_EQ(all(*me, o2), 0);
    EXPECT_EQ(o2.idx_values(), (pairs{{0, 2}}));

    zyr_chain_wallet_set_net_view(nullptr);
    for (zyr_chain_datum_t *d : g_iter_datums)
        free(d);
    g_iter_datums.clear();
    g_iter_hashes.clear();
    free(me);
    std::string file = std::string(dir) + "/loader.vwallet";
    // The wallet file goes first, as rmdir removes only an empty directory.
    remove(file.c_str());
    rmdir(dir);
}

} // namespace
