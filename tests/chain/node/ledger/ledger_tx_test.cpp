// Transaction records (their cache form, spent outputs, table order) and the lookups over
// them: by hash, spent outputs, the iterator and arrival counts.
#include "chain/node/ledger/ledger_test_support.h"
#include "tests/support/zyr_test_packed.h"

#include <climits>

namespace {

using namespace ledger_test;

// Stores small transactions in a ledger and checks both the record each one leaves and what the
// lookups answer about it. The fixture creates a ledger before each test. A test shapes
// transactions with fill(), puts them in with store(), which returns the hash that later calls use
// as the key, and marks outputs used with spend(). Results are then read from the record itself,
// from the serialized cache value, or through the public lookups. Output address seeds and
// creation times are chosen by hand so that a walk over the table can be compared with a literal
// list.
class LedgerTxTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create(0x0101);
    }
    // A transaction created at a_time with a_outs plain outputs to addr(a_seed).
    static void fill(tx_builder &a_tx, uint64_t a_time, int a_outs, uint8_t a_seed = 1)
    {
        // The creation time is set by hand because the table is ordered by it; a clock value would
        // make the expected walks unpredictable.
        a_tx.tx->header.ts_created = a_time;
        for (int i = 0; i < a_outs; i++)
            a_tx.out(addr(a_seed), 10 + i);
    }
};

TEST_F(LedgerTxTest, CacheValueIsSizesThenRecordThenDatum)
{
    tx_builder three, none;
    fill(three, 1000, 2);
    three.fee(1); // a conditional output is an output too
    fill(none, 1001, 0);
    // An input alone gives a transaction that has an item but no output.
    none.in(hash(9), 0);
    zyr_hash_fast_t h3 = store(three), h0 = store(none);

    std::vector<uint8_t> v = zyr_ledger_pvt_tx_cache_value(ledger(), &h3);
    size_t datum = zyr_chain_datum_tx_get_size(three.tx);
    // The 172 bytes are two 8-byte sizes plus a 156-byte record. The record is a fixed part of 60
    // bytes and one 32-byte spender hash for each output: 60 + 3 * 32 = 156.
    ASSERT_EQ(v.size(), 172u + datum);
    uint64_t cache_size, datum_size;
    memcpy(&cache_size, v.data(), 8);
    memcpy(&datum_size, v.data() + 8, 8);
    EXPECT_EQ(cache_size, 156u);
    EXPECT_EQ(datum_size, datum);
    // Field offsets of the stored record.
    uint64_t created;
    uint32_t outs, action;
    memcpy(&created, v.data() + 16, 8);
    memcpy(&outs, v.data() + 16 + 8, 4);
    memcpy(&action, v.data() + 16 + 56, 4);
    EXPECT_EQ(created, 1000u);
    EXPECT_EQ(outs, 3u);
    // The string comparison also needs the ticker to be zero-terminated inside the stored record.
    EXPECT_STREQ((const char *)v.data() + 16 + 16, "TKN");
    EXPECT_EQ(action, 2u);
    EXPECT_EQ(memcmp(v.data() + 16 + 156, three.tx, datum), 0);

    std::vector<uint8_t> v0 = zyr_ledger_pvt_tx_cache_value(ledger(), &h0);
    memcpy(&cache_size, v0.data(), 8);
    // With no outputs there are no spender hashes, so only the fixed part is left.
    EXPECT_EQ(cache_size, 60u);
    EXPECT_EQ(zyr_test::value_of(record(h0)->cache.out_count), 0u);
    // These offsets are part of the stored layout, so moving a field would misread values already
    // written. The spender hashes start at 60, exactly the record size for zero outputs. The spent
    // time sits at the odd offset 33 and is therefore unaligned.
    static_assert(offsetof(zyr_ledger_tx_cache_t, spent_time) == 33 && offsetof(zyr_ledger_tx_cache_t, service_tag) == 48 &&
                  offsetof(zyr_ledger_tx_cache_t, spender_hashes) == 60);
}

// The spent time stays 0 while any output is free. It becomes 300, the creation time of b, only
// when b takes the second of the two outputs.
TEST_F(LedgerTxTest, SpentTimeFollowsTheLastUnspentOutput)
{
    tx_builder tx, a, b;
    fill(tx, 100, 2);
    fill(a, 200, 1, 2);
    fill(b, 300, 1, 3);
    zyr_hash_fast_t h = store(tx);
    spend(h, 0, a);
    EXPECT_EQ(zyr_test::value_of(record(h)->cache.spent_time), 0u);
    EXPECT_NE(zyr_ledger_tx_find_datum_by_hash(ledger(), &h, nullptr, true), nullptr);
    spend(h, 1, b);
    EXPECT_EQ(zyr_test::value_of(record(h)->cache.spent_count), 2u);
    EXPECT_EQ(zyr_test::value_of(record(h)->cache.spent_time), 300u);
    // Fully spent: hidden from unspent-only lookups only.
    EXPECT_EQ(zyr_ledger_tx_find_datum_by_hash(ledger(), &h, nullptr, true), nullptr);
    EXPECT_NE(zyr_ledger_tx_find_datum_by_hash(ledger(), &h, nullptr, false), nullptr);
    zyr_hash_fast_t again = a.tx_hash();
    // Output 1 already belongs to b, so a second spender gets -2 and does not replace it. Index 2
    // is one past the last output and gets the different code -1.
    EXPECT_EQ(zyr_ledger_pvt_tx_out_spend(ledger(), &h, 1, &again, 1), -2);
    EXPECT_EQ(zyr_ledger_pvt_tx_out_spend(ledger(), &h, 2, &again, 1), -1);
    // Releasing one output makes the record partly unspent again, so the spent time must return to
    // 0 while the count only drops from 2 to 1. Releasing the same output twice gives -2.
    EXPECT_EQ(zyr_ledger_pvt_tx_out_release(ledger(), &h, 0), 0);
    EXPECT_EQ(zyr_test::value_of(record(h)->cache.spent_time), 0u);
    EXPECT_EQ(zyr_test::value_of(record(h)->cache.spent_count), 1u);
    EXPECT_EQ(zyr_ledger_pvt_tx_out_release(ledger(), &h, 0), -2);
}

// Arrival is 50, 10, 30, 10. Sorted by creation time the seeds read 2, 4, 3, 1: the two records of
// time 10 keep their arrival order, and the spent one of time 30 is still visited, with is_unspent
// at 0.
TEST_F(LedgerTxTest, TableKeepsCreationOrderAndArrivalOrderForEqualTimes)
{
    tx_builder t50, t10a, t30, t10b;
    fill(t50, 50, 1, 1);
    fill(t10a, 10, 1, 2);
    fill(t30, 30, 1, 3);
    fill(t10b, 10, 1, 4);
    std::vector<zyr_hash_fast_t> stored;
    for (tx_builder *b : {&t50, &t10a, &t30, &t10b})
        stored.push_back(store(*b));
    spend(stored[2], 0, t50); // t30 fully spent
    zyr_ledger_datum_iter_t *it = zyr_ledger_datum_iter_create(&m_net);
    ASSERT_NE(it, nullptr);
    std::vector<std::pair<uint8_t, int>> walk; // (address seed of the output, is_unspent)
    for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(it); tx; tx = zyr_ledger_datum_iter_get_next(it)) {
        // The cast holds because fill() adds nothing but outputs, so the first item of each
        // transaction is a plain output.
        walk.emplace_back(((const zyr_chain_tx_out_t *)tx->tx_items)->addr.hash.raw[0], it->is_unspent);
        EXPECT_EQ(it->ret_code, 0);
    }
    EXPECT_EQ(walk, (std::vector<std::pair<uint8_t, int>>{{2, 1}, {4, 1}, {3, 0}, {1, 1}}));
    EXPECT_EQ(it->cur, nullptr);
    EXPECT_TRUE(blank(it->cur_hash));
    // Asking again after the end gives null once more; the iterator does not wrap round to the
    // first record.
    EXPECT_EQ(zyr_ledger_datum_iter_get_next(it), nullptr);
    zyr_ledger_datum_iter_delete(it);
    // A second record under a stored hash is refused.
    zyr_ledger_tx_item_t *dup = zyr_ledger_pvt_tx_item_new(ledger(), t50.tx, nullptr, "TKN");
    EXPECT_EQ(zyr_ledger_pvt_tx_item_insert(ledger(), dup), -1);
    // A refused item was not taken over by the table, so the caller still has to free it.
    zyr_ledger_pvt_tx_item_free(ledger(), dup);
}

// Loading leaves 30, 10 in arrival order, so the table is not sorted when 20 comes in. The
// insertion stops at the first later record, 30, and gives 20, 30, 10, which is seeds 3, 1, 2.
TEST_F(LedgerTxTest, LoadingAppendsAndLaterInsertionsStillFindTheirPlace)
{
    tx_builder t30, t10, t20;
    fill(t30, 30, 1, 1);
    fill(t10, 10, 1, 2);
    fill(t20, 20, 1, 3);
    zyr_chain_net_set_state(&m_net, NET_STATE_LOADING);
    store(t30);
    store(t10); // appended while loading
    zyr_chain_net_set_state(&m_net, NET_STATE_ONLINE);
    store(t20); // before the first record created later: t30
    zyr_ledger_datum_iter_t *it = zyr_ledger_datum_iter_create(&m_net);
    std::vector<uint8_t> walk;
    for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(it); tx; tx = zyr_ledger_datum_iter_get_next(it))
        walk.push_back(((const zyr_chain_tx_out_t *)tx->tx_items)->addr.hash.raw[0]);
    zyr_ledger_datum_iter_delete(it);
    EXPECT_EQ(walk, (std::vector<uint8_t>{3, 1, 2}));
}

TEST_F(LedgerTxTest, LookupsByHash)
{
    zyr_ledger_datum_iter_t *it = zyr_ledger_datum_iter_create(&m_net);
    EXPECT_EQ(zyr_ledger_datum_iter_get_first(it), nullptr); // empty ledger
    zyr_ledger_datum_iter_delete(it);

    tx_builder tx, spender;
    fill(tx, 10, 2);
    fill(spender, 20, 1, 2);
    zyr_hash_fast_t h = store(tx, "ZORB");
    zyr_hash_fast_t blank_hash = {}, unknown = hash(0x5A);
    EXPECT_EQ(zyr_ledger_tx_find_datum_by_hash(ledger(), &blank_hash, nullptr, false), nullptr);
    EXPECT_EQ(zyr_ledger_tx_find_datum_by_hash(ledger(), nullptr, nullptr, false), nullptr);
    EXPECT_EQ(zyr_ledger_tx_get_token_ticker_by_hash(ledger(), &blank_hash), nullptr);
    EXPECT_STREQ(zyr_ledger_tx_get_token_ticker_by_hash(ledger(), &h), "ZORB");
    EXPECT_EQ(zyr_ledger_tx_get_token_ticker_by_hash(ledger(), &unknown), nullptr);

    zyr_hash_fast_t out = hash(0xEE);
    // An unknown transaction reads as used, so a caller that only checks for false never takes a
    // missing output for a free one. The marker byte 0xEE shows whether the spender hash was
    // written.
    EXPECT_TRUE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &unknown, 0, &out));
    EXPECT_EQ(out.raw[0], 0xEE); // untouched
    EXPECT_FALSE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &h, 0, &out));
    EXPECT_FALSE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &h, 1, &out));
    spend(h, 1, spender);
    EXPECT_FALSE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &h, 0, &out));
    EXPECT_TRUE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &h, 1, &out));
    EXPECT_TRUE(same(out, spender.tx_hash()));
    // Indexes the record does not have read as used, and nothing is read outside it.
    for (int idx : {2, 1000, -1, INT_MAX}) {
        // The marker is set again on each round, since the lookup above left a real spender hash
        // in it.
        out = hash(0xEE);
        EXPECT_TRUE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &h, idx, &out)) << idx;
        EXPECT_EQ(out.raw[0], 0xEE);
    }
}

// The grouped form answers as the one-output form does for every kind of query, in groups
// larger than the lookup's own (records with spent and unspent outputs, no outputs, unknown,
// blank and missing hashes, indexes the record does not have).
TEST_F(LedgerTxTest, GroupedUsedOutputsAgreeWithOneByOne)
{
    std::vector<zyr_hash_fast_t> stored;
    for (int i = 0; i < 24; i++) {
        tx_builder tx;
        fill(tx, 100 + i, 1 + i % 3, (uint8_t)(1 + i));
        stored.push_back(store(tx));
    }
    // Records of two outputs: one of them spent, the first or the second.
    for (int i = 1; i < 24; i += 3) {
        // These are the 8 records with i % 3 == 1. Odd i spends output 1 and even i spends output
        // 0, for example i = 1 the second and i = 4 the first.
        tx_builder spender;
        fill(spender, 500 + i, 1, (uint8_t)(100 + i));
        spend(stored[i], i % 2, spender);
    }
    tx_builder none;
    fill(none, 900, 0);
    none.in(hash(9), 0);
    const zyr_hash_fast_t h_none = store(none), unknown = hash(0x5A), blank = {};
    std::vector<const zyr_hash_fast_t *> hashes;
    std::vector<int> idx;
    for (size_t i = 0; i < stored.size(); i++)
        for (int k : {0, 1, 2, 3, -1}) {
            // The queries keep pointers into the vector, so it must not grow from here on.
            hashes.push_back(&stored[i]);
            idx.push_back(k);
        }
    for (const zyr_hash_fast_t *h : {&h_none, &unknown, &blank, (const zyr_hash_fast_t *)nullptr}) {
        hashes.push_back(h);
        idx.push_back(0);
    }
    // The fill value 2 is neither answer, so a query that was skipped fails the comparison. A
    // vector of char is used because std::vector<bool> has no array of bool to hand out; the
    // assertion below covers the cast.
    std::vector<char> used(hashes.size(), 2);
    static_assert(sizeof(bool) == sizeof(char));
    zyr_ledger_tx_hashes_are_used_out_items(ledger(), hashes.size(), hashes.data(), nullptr, idx.data(),
                                            (bool *)used.data());
    size_t n_used = 0;
    for (size_t i = 0; i < hashes.size(); i++) {
        // A null hash is expected to read as used and is not passed to the one-output form.
        const bool one = hashes[i] ? zyr_ledger_tx_hash_is_used_out_item(ledger(), hashes[i], idx[i], nullptr) : true;
        EXPECT_EQ(used[i], one ? 1 : 0) << "query " << i;
        n_used += one;
    }
    // Agreement alone would also hold if both forms gave one constant answer. Here the 24 records
    // have 48 outputs with 8 spent, so 40 queries must read as unused.
    EXPECT_GT(n_used, 0u);
    EXPECT_LT(n_used, hashes.size());
    // Nothing asked, nothing written.
    bool l_mark = true;
    zyr_ledger_tx_hashes_are_used_out_items(ledger(), 0, hashes.data(), nullptr, idx.data(), &l_mark);
    EXPECT_TRUE(l_mark);
}

TEST_F(LedgerTxTest, CountsArrivalsInAWindow)
{
    tx_builder a, b, c;
    fill(a, 1, 1, 1);
    fill(b, 2, 1, 2);
    fill(c, 3, 1, 3);
    zyr_hash_fast_t ha = store(a), hb = store(b), hc = store(c);
    uint64_t ta = record(ha)->added_time, tb = record(hb)->added_time, tc = record(hc)->added_time;
    // Arrival times may be equal for records stored in quick succession, so only their order is
    // required, and the windows below never separate two neighbours.
    ASSERT_LE(ta, tb);
    ASSERT_LE(tb, tc);
    // An upper bound of 0 means no upper limit: the same 0 gives 3 from the start and 0 after the
    // last arrival. Both ends are inclusive, as the window from ta to tc counts all three.
    EXPECT_EQ(zyr_ledger_count_from_to(ledger(), 0, 0), 3u);
    EXPECT_EQ(zyr_ledger_count_from_to(ledger(), 0, ta - 1), 0u);
    EXPECT_EQ(zyr_ledger_count_from_to(ledger(), tc + 1, 0), 0u);
    EXPECT_EQ(zyr_ledger_count_from_to(ledger(), ta, tc), 3u);
    EXPECT_EQ(zyr_ledger_count_from_to(ledger(), 0, tc), 3u);
}

} // namespace
