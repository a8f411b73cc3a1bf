// The order cache kept by the ledger listener while orders are composed, partly filled,
// updated, withdrawn and their pair taken off the whitelist; the minimum-fill lookup; tail
// resolution and the cancel-all search through the cache; the order's fill read from its chain.
#include "dex_srv_test_support.h"

namespace {

using namespace dex_test;
using namespace zyr_dex;

class DexCacheTest : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        cache_on();
    }
    zyr_dex_order_cache_entry_t *root(const zyr_hash_fast_t &h)
    {
        std::shared_lock l(s_dex_cache_rwlock);
        return s_dex_cache_find_root(&h);
    }
};

TEST_F(DexCacheTest, ListenerKeepsRecordsInEveryIndex)
{
    zyr_hash_fast_t cheap = compose("KELP", "ZORB", u(10), 0, cents(100));
    zyr_hash_fast_t dear = compose("KELP", "ZORB", u(10), 0, cents(300));
    zyr_hash_fast_t mid = compose("KELP", "ZORB", u(10), 0, cents(200));
    zyr_hash_fast_t bid = compose("ZORB", "KELP", u(10), 0);
    ASSERT_EQ(s_dex_cache_count(), 4u);
    zyr_dex_order_cache_entry_t *e = root(cheap);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(s_dex_cache_find_tail(&cheap), e);
    EXPECT_EQ(e->side, 0);
    EXPECT_EQ(e->tail_out_idx, 0);
    EXPECT_EQ(compare256(e->locked_initial, u(10)), 0);
    EXPECT_EQ(root(bid)->side, 1);
    // Side tables in ascending rate whatever the insertion order.
    zyr_dex_pair_key_t key = s_dex_pair_key_make("KELP", c_ledger_net, "ZORB", c_ledger_net);
    std::vector<zyr_dex_order_cache_entry_t *> asks = s_dex_cache_side(s_dex_pair_index_get(&key), 0);
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_EQ(asks[0], root(cheap));
    EXPECT_EQ(asks[1], root(mid));
    EXPECT_EQ(asks[2], root(dear));
    // A key differing only after a ticker's NUL finds nothing.
    zyr_dex_pair_key_t dirty = key;
    dirty.token_base[8] = 'X';
    EXPECT_EQ(s_dex_pair_index_get(&dirty), nullptr);

    // A partial fill moves the tail; an update resets the initial value.
    zyr_hash_fast_t t1 = partial(cheap, cheap, "KELP", 10, 4);
    e = root(cheap);
    EXPECT_EQ(s_dex_cache_find_tail(&t1), e);
    EXPECT_EQ(s_dex_cache_find_tail(&cheap), nullptr);
    EXPECT_EQ(compare256(e->value, u(4)), 0);
    EXPECT_EQ(compare256(e->locked_initial, u(10)), 0);
    zyr_hash_fast_t resolved = {};
    EXPECT_EQ(s_dex_resolve_order_tail(&m_net, &cheap, &resolved), 0);
    EXPECT_TRUE(same(resolved, t1));
    zyr_hash_fast_t t2 = update(cheap, 8, "KELP");
    EXPECT_EQ(compare256(root(cheap)->locked_initial, u(8)), 0);
    EXPECT_EQ(s_dex_cache_find_tail(&t2), root(cheap));

    // Spent without an output of its own (bought out): the order closes.
    tx_builder buyout;
    buyout.in_cond(mid, 0).out_std(node_test::addr(0x42, c_ledger_net), 10, "KELP");
    sign(buyout, m_other);
    ASSERT_EQ(add(buyout), 0) << m_log.dump();
    EXPECT_EQ(root(mid), nullptr);
    EXPECT_EQ(s_dex_cache_count(), 3u);

    // The last order of a seller frees its record.
    ASSERT_NE(s_dex_cache_find_seller(&m_addr), nullptr);
    for (const zyr_hash_fast_t &h : {cheap, dear, bid})
        withdraw(h);
    EXPECT_EQ(s_dex_cache_count(), 0u);
    EXPECT_EQ(s_dex_cache_find_seller(&m_addr), nullptr);
    EXPECT_EQ(s_dex_cache_sellers_count(), 0u);
    EXPECT_TRUE(s_dex_cache_side(s_dex_pair_index_get(&key), 0).empty());
}

TEST_F(DexCacheTest, PairRemovalDropsItsOrdersOnly)
{
    compose("KELP", "ZORB", u(10), 0);
    zyr_hash_fast_t keep = compose("ZORB", "TKN", u(10), 0);
    ASSERT_EQ(s_dex_cache_count(), 2u);
    ASSERT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, "KELP", c_ledger_net, "ZORB", c_ledger_net)), 0);
    EXPECT_EQ(s_dex_cache_count(), 1u);
    EXPECT_NE(root(keep), nullptr);
    // Removing a pair that is not there warns and changes nothing.
    zyr_dex_pair_key_t absent = s_dex_pair_key_make("AAA", 1, "BBB", 1);
    {
        std::unique_lock l(s_dex_cache_rwlock);
        s_dex_pair_index_remove(&absent);
    }
    EXPECT_TRUE(m_log.has("Assertion #1 triggered: \"!l_entry\""));
    EXPECT_EQ(s_dex_cache_count(), 1u);
}

TEST_F(DexCacheTest, MinimumFillLookup)
{
    zyr_hash_fast_t moved = compose("KELP", "ZORB", u(10), 0x80 | 50);
    zyr_hash_fast_t tail = partial(moved, moved, "KELP", 10, 6);
    zyr_hash_fast_t still = compose("KELP", "ZORB", u(30), 0x80 | 10);
    uint256_t out = u(99);
    std::shared_lock l(s_dex_cache_rwlock);
    // Never moved: the cached value; a tail resolves its root, whose output opened at 10.
    EXPECT_EQ(s_dex_fetch_min_abs(ledger(), &still, &out), 0);
    EXPECT_EQ(compare256(out, u(3)), 0);
    EXPECT_EQ(s_dex_fetch_min_abs(ledger(), &tail, &out), 0);
    EXPECT_EQ(compare256(out, u(5)), 0);
    EXPECT_EQ(s_dex_fetch_min_abs(ledger(), &moved, &out), 0);
    EXPECT_EQ(compare256(out, u(5)), 0);
    zyr_hash_fast_t unknown = node_test::hash(0x5A);
    out = u(99);
    EXPECT_EQ(s_dex_fetch_min_abs(ledger(), &unknown, &out), -1);
    EXPECT_TRUE(IS_ZERO_256(out));
    EXPECT_TRUE(m_log.has("is neither root nor tail"));
    // With the history on, an order it never recorded has no minimum.
    s_dex_history_enabled = true;
    EXPECT_EQ(s_dex_fetch_min_abs(ledger(), &tail, &out), -1);
    s_dex_history_enabled = false;
}

TEST_F(DexCacheTest, CancelAllFindsTheSellersOrdersInTheCache)
{
    compose("KELP", "ZORB", u(10), 0);
    compose("KELP", "ZORB", u(20), 0);
    compose("ZORB", "KELP", u(30), 0);
    uint256_t fee = u(3);
    zyr_dex_cancel_entry_t *list = nullptr;
    ASSERT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 0, 0, &fee, nullptr, &m_addr, nullptr,
                                            &list),
              0);
    size_t n = 0;
    for (zyr_dex_cancel_entry_t *e = list; e; e = e->next, n++)
        EXPECT_STREQ(e->token_sell, "KELP");
    EXPECT_EQ(n, 2u);
    zyr_dex_cancel_list_free(list);
}

TEST_F(DexCacheTest, FillPercentFromTheOrderChain)
{
    uint8_t pct = 0;
    uint256_t initial, origin;
    auto fill = [&](const zyr_hash_fast_t &h) {
        pct = 99;
        s_dex_calc_order_fill_pct_ledger(&m_net, &h, &pct, &initial, &origin);
        return pct;
    };
    zyr_hash_fast_t a = compose("KELP", "ZORB", u(100), 0);
    zyr_hash_fast_t a_tail = partial(a, a, "KELP", 100, 25);
    EXPECT_EQ(fill(a), 75);
    EXPECT_EQ(fill(a_tail), 75);
    EXPECT_EQ(compare256(origin, u(100)), 0);

    zyr_hash_fast_t b = compose("KELP", "ZORB", u(100), 0);
    zyr_hash_fast_t b_tail = update(b, 50, "KELP");
    partial(b_tail, b, "KELP", 50, 25);
    EXPECT_EQ(fill(b), 50);
    EXPECT_EQ(compare256(initial, u(50)), 0);
    EXPECT_EQ(compare256(origin, u(100)), 0);

    zyr_hash_fast_t c = compose("KELP", "ZORB", u(100), 0);
    partial(c, c, "KELP", 100, 40);
    withdraw(c);
    EXPECT_EQ(fill(c), 60);

    zyr_hash_fast_t plain = fund(u(5), "ZORB");
    EXPECT_EQ(fill(plain), 0);
    EXPECT_TRUE(IS_ZERO_256(initial) && IS_ZERO_256(origin));
}

TEST_F(DexCacheTest, HistoryRecordsTheLedgersOrderEvents)
{
    s_dex_history_enabled = true;
    zyr_hash_fast_t a = compose("KELP", "ZORB", u(100), 0x80 | 20, cents(200));
    partial(a, a, "KELP", 100, 60);
    zyr_hash_fast_t b = compose("ZORB", "KELP", u(50), 0);
    zyr_hash_fast_t b_tail = update(b, 40, "ZORB");
    withdraw(b);
    std::shared_lock l(s_dex_cache_rwlock);
    const dex_hist_pair_t *p = s_dex_history_pair_find("ZORB", c_ledger_net, "KELP", c_ledger_net);
    ASSERT_NE(p, nullptr);
    std::vector<const dex_hist_event_t *> ev = s_dex_history_events(p);
    ASSERT_EQ(ev.size(), 5u);
    zyr_dex_pair_key_t key = s_dex_pair_key_make("KELP", c_ledger_net, "ZORB", c_ledger_net);
    // The ask: created, then 40 base bought by another.
    const dex_hist_order_t *o = s_dex_history_order_find(&key, &a);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(s_dex_hist_type_str(o->first->kind()), "new order");
    EXPECT_EQ(compare256(o->original_value, u(100)), 0);
    const dex_hist_event_t *trade = o->first->order_next;
    ASSERT_NE(trade, nullptr);
    EXPECT_STREQ(s_dex_hist_type_str(trade->kind()), "targeted trade");
    EXPECT_EQ(compare256(trade->value, u(40)), 0);
    EXPECT_EQ(trade->filled_pct(), 4000);
    EXPECT_TRUE(same(trade->prev_tail, a));
    // The bid: created, updated, cancelled by its seller.
    o = s_dex_history_order_find(&key, &b);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(s_dex_hist_type_str(o->first->kind()), "new order");
    EXPECT_STREQ(s_dex_hist_type_str(o->first->order_next->kind()), "update");
    EXPECT_STREQ(s_dex_hist_type_str(o->last->kind()), "cancellation");
    EXPECT_TRUE(same(o->last->prev_tail, b_tail));
    // The cached minimum counted from the origin now comes from the history: 20 of 100.
    uint256_t out = uint256_0;
    EXPECT_EQ(s_dex_fetch_min_abs(ledger(), &a, &out), 0);
    EXPECT_EQ(compare256(out, u(20)), 0);
}

} // namespace
