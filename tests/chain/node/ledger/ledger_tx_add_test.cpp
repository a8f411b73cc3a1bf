// Adding transactions to a real ledger and taking them out: entry and hold-back, the
// threshold retry and sweep, spending inputs, outputs and listeners, the cache batches,
// removal restoring every record, and allocation failures leaving the ledger unchanged.
#include "chain/node/ledger/ledger_tx_add_test_support.h"

#include <chrono>
#include <tuple>

#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace ledger_test;

class LedgerTxAddTest : public TxAddFixture {};

// The full round trip of one transfer: added, told to the listener, then removed, with the
// previous record and both balances back where they were.
TEST_F(LedgerTxAddTest, TransferIsAppliedToldAndTakenBackOut)
{
    zyr_hash_fast_t l_prev = funded(100);
    tx_builder t;
    t.in(l_prev, 0).out_std(m_other_addr, 60, "ZORB").out_std(m_addr, 40, "ZORB");
    sign(t);
    // Filled by add(). The listener must be handed the address of this very structure's
    // notify_data, which is why pointers are compared below and not contents.
    zyr_ledger_tx_index_data_t l_index = {};
    ASSERT_EQ(add(t, false, &l_index), 0);
    EXPECT_STREQ(l_index.token_ticker, "ZORB");
    EXPECT_EQ(l_index.service_tag, (uint64_t)ZYR_LEDGER_SRV_UID_TRANSFER);
    EXPECT_EQ(balance(m_addr), 40u);
    EXPECT_EQ(balance(m_other_addr), 60u);
    EXPECT_TRUE(out_spent(l_prev, 0));
    ASSERT_TRUE(stored(t));
    EXPECT_EQ(zyr_test::value_of(record(t.tx_hash())->cache.out_count), 2u);
    EXPECT_STREQ(record(t.tx_hash())->cache.main_ticker, "ZORB");
    // The previous record takes its spent time from the spender's header, not from the chain's
    // time; removal puts it back to 0.
    EXPECT_EQ(zyr_test::value_of(record(l_prev)->cache.spent_time), zyr_test::value_of(t.tx->header.ts_created));
    auto l_heard = heard_calls();
    ASSERT_EQ(l_heard.size(), 1u);
    EXPECT_EQ(l_heard[0].op, 'a');
    EXPECT_EQ(l_heard[0].notify_data, (void *)&l_index.notify_data);

    EXPECT_NE(add(t), 0); // already there

    ASSERT_EQ(remove(t), 0);
    EXPECT_EQ(balance(m_addr), 100u);
    EXPECT_EQ(balance(m_other_addr), 0u);
    EXPECT_FALSE(out_spent(l_prev, 0));
    EXPECT_EQ(zyr_test::value_of(record(l_prev)->cache.spent_time), 0u);
    EXPECT_FALSE(stored(t));
    l_heard = heard_calls();
    ASSERT_EQ(l_heard.size(), 2u);
    EXPECT_EQ(l_heard[1].op, 'd');
    EXPECT_EQ(l_heard[1].notify_data, nullptr);
}

// References save the lookup only while they are current and name the hash asked about: one
// taken for another record, a blank one, and every one taken before a record left the ledger
// (the removed record's among them) give the lookup's answer.
TEST_F(LedgerTxAddTest, GroupedUsedOutputsWithReferences)
{
    std::vector<tx_builder> txs(12);
    std::vector<zyr_hash_fast_t> stored;
    for (tx_builder &t : txs) {
        t.in(funded(10), 0).out_std(m_addr, 4, "ZORB").out_std(m_addr, 6, "ZORB");
        sign(t);
        ASSERT_EQ(add(t), 0);
        stored.push_back(t.tx_hash());
    }
    // Output 1 of records 0, 3, 6 and 9 gets spent while output 0 of every record stays open, so
    // the grouped call has both answers to give.
    for (size_t i = 0; i < txs.size(); i += 3) {
        tx_builder l_spender;
        l_spender.in(stored[i], 1).out_std(m_other_addr, 6, "ZORB");
        sign(l_spender);
        ASSERT_EQ(add(l_spender), 0);
    }
    const zyr_hash_fast_t unknown = {{0x5A}};
    std::vector<zyr_ledger_tx_ref_t> refs;
    // All references are taken here, before the removal further down, so the same set serves first
    // as current and then as outdated references.
    for (const zyr_hash_fast_t &h : stored)
        refs.push_back(zyr_ledger_tx_ref_get(ledger(), &h));
    const zyr_ledger_tx_ref_t blank = {};
    EXPECT_EQ(zyr_ledger_tx_ref_get(ledger(), &unknown).item, nullptr);
    EXPECT_EQ(zyr_ledger_tx_ref_get(ledger(), nullptr).item, nullptr);
    zyr_ledger_tx_item_t *l_item = nullptr;
    ASSERT_NE(zyr_ledger_tx_find_datum_by_hash(ledger(), &stored[3], &l_item, false), nullptr);
    EXPECT_EQ(refs[3].item, l_item);

    // Outputs 0 and 1 of every record, some asked through a neighbour's or a blank reference.
    auto l_check = [&](const char *a_when) {
        std::vector<const zyr_hash_fast_t *> h;
        std::vector<const zyr_ledger_tx_ref_t *> r;
        std::vector<int> idx;
        for (size_t i = 0; i < stored.size(); i++)
            for (int k : {0, 1}) {
                h.push_back(&stored[i]);
                idx.push_back(k);
                // Records 2 and 7 are asked through the next record's reference and record 6
                // through a blank one; the others use their own. A mismatched reference must not
                // lead to the neighbour's answer.
                r.push_back(i % 5 == 2 ? &refs[(i + 1) % refs.size()] : (i % 7 == 6 ? &blank : &refs[i]));
            }
        h.push_back(&unknown);
        r.push_back(&refs[0]);
        idx.push_back(0);
        // vector<bool> packs its bits and has no array of bool to hand out, hence char, with the
        // cast guarded by the size assertion. The fill value 2 is neither answer, so a slot the
        // call leaves unwritten fails the comparison.
        std::vector<char> used(h.size(), 2);
        static_assert(sizeof(bool) == sizeof(char));
        zyr_ledger_tx_hashes_are_used_out_items(ledger(), h.size(), h.data(), r.data(), idx.data(), (bool *)used.data());
        size_t n_used = 0;
        for (size_t i = 0; i < h.size(); i++) {
            const bool one = zyr_ledger_tx_hash_is_used_out_item(ledger(), h[i], idx[i], nullptr);
            EXPECT_EQ(used[i], one ? 1 : 0) << a_when << ", query " << i;
            n_used += one;
        }
        // A hash without a record counts as used, as the last line of the test shows, so the
        // unknown hash alone gives one. More than one means that real spent outputs were seen too.
        EXPECT_GT(n_used, 1u) << a_when;
    };
    l_check("current references");
    // Record 5 is free to go, since no output of it was spent. The removal also changes the
    // generation seen for record 6, which stays in the ledger, so a reference can be outdated
    // although its own record is untouched.
    ASSERT_EQ(remove(txs[5]), 0);
    EXPECT_EQ(zyr_ledger_tx_ref_get(ledger(), &stored[5]).item, nullptr);
    EXPECT_NE(zyr_ledger_tx_ref_get(ledger(), &stored[6]).generation, refs[6].generation);
    l_check("after a removal");
    EXPECT_TRUE(zyr_ledger_tx_hash_is_used_out_item(ledger(), &stored[5], 0, nullptr));
}

TEST_F(LedgerTxAddTest, MissingArgumentsAndRemovalRefusals)
{
    tx_builder t;
    t.in(funded(10), 0).out_std(m_addr, 10, "ZORB");
    sign(t);
    zyr_hash_fast_t h = t.tx_hash();
    // The refusals differ by code: -1 for a null transaction, 1 for a null hash, in adding as in
    // removing, and a not-found code for removing a transaction that was not added yet.
    EXPECT_EQ(zyr_ledger_tx_add(ledger(), nullptr, &h, false, nullptr), -1);
    EXPECT_EQ(zyr_ledger_tx_add(ledger(), t.tx, nullptr, false, nullptr), 1);
    EXPECT_EQ(zyr_ledger_tx_remove(ledger(), t.tx, nullptr), 1);
    EXPECT_EQ(remove(t), ZYR_LEDGER_TX_NOT_FOUND_FOR_REMOVE);

    // A transaction one of whose outputs another spent: 23, nothing changes.
    ASSERT_EQ(add(t), 0);
    tx_builder next;
    next.in(h, 0).out_std(m_other_addr, 10, "ZORB");
    sign(next);
    ASSERT_EQ(add(next), 0);
    EXPECT_EQ(remove(t), ZYR_LEDGER_TX_OUT_SPENT);
    EXPECT_TRUE(stored(t));
    EXPECT_TRUE(out_spent(h, 0));
    EXPECT_EQ(balance(m_other_addr), 10u);
}

// A transaction whose previous one is unknown is held back once, and only when it is not itself a
// retry, the network is past loading, the threshold is enabled and there is room left. Otherwise
// the answer is the same code but nothing is held.
TEST_F(LedgerTxAddTest, HoldBackOnlyWhatWaitsAndOnlyOnce)
{
    ledger()->priv->threshold_enabled = true;
    // The input names a hash that no step here seeds, so the previous transaction stays unknown.
    // The marker gives the transactions different contents and so different hashes.
    auto l_waiting = [&](const char *a_marker) {
        auto t = std::make_unique<tx_builder>();
        t->in(hash(0x77), 0).out_std(m_addr, 10, "ZORB").tsd(0x7001, a_marker);
        sign(*t);
        return t;
    };
    auto a = l_waiting("a");
    EXPECT_EQ(add(*a), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    EXPECT_EQ(add(*a), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 1u);
    zyr_hash_fast_t ha = a->tx_hash();
    EXPECT_TRUE(zyr_ledger_threshold_has(ledger(), &ha));

    // Three offers of b that must not be held: as a retry, while the network is loading and with
    // the threshold disabled. The count after them still covers a alone.
    auto b = l_waiting("b");
    EXPECT_EQ(add(*b, true), ZYR_LEDGER_TX_PREV_NOT_FOUND); // the retry keeps its own record
    m_net.state = NET_STATE_LOADING;
    EXPECT_EQ(add(*b), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    m_net.state = NET_STATE_ONLINE;
    ledger()->priv->threshold_enabled = false;
    EXPECT_EQ(add(*b), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    ledger()->priv->threshold_enabled = true;
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 1u);

    // A spent output is refused for good.
    zyr_hash_fast_t l_prev = funded(10);
    tx_builder first, second;
    first.in(l_prev, 0).out_std(m_addr, 10, "ZORB");
    second.in(l_prev, 0).out_std(m_other_addr, 10, "ZORB");
    sign(first);
    sign(second);
    ASSERT_EQ(add(first), 0);
    EXPECT_EQ(add(second), ZYR_LEDGER_TX_OUT_SPENT);
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 1u);

    // Full: a further one is not held.
    {
        // The lock ends with this block, before add() and the queries below come to the same
        // store. The loop starts at 1 because a is already held, which makes the maximum in all;
        // list and hash set are filled together, as both describe the held ones. The null
        // transactions serve for counting only.
        std::unique_lock l(ledger()->priv->threshold_txs_rwlock);
        for (unsigned i = 1; i < ZYR_LEDGER_THRESHOLD_MAX; i++) {
            zyr_hash_fast_t h = {};
            memcpy(h.raw, &i, sizeof i);
            h.raw[31] = 0xEE;
            ledger()->priv->threshold_txs.push_back({h, nullptr, 0, 0});
            ledger()->priv->threshold_hashes.insert(h);
        }
    }
    EXPECT_EQ(add(*b), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    zyr_hash_fast_t hb = b->tx_hash();
    EXPECT_FALSE(zyr_ledger_threshold_has(ledger(), &hb));
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), (size_t)ZYR_LEDGER_THRESHOLD_MAX);
}

TEST_F(LedgerTxAddTest, ThresholdRetryAddsChainsAndDropsDoubleSpends)
{
    ledger()->priv->threshold_enabled = true;
    // A spends a seeded output; B spends A; C spends B; they arrive as C, B, A.
    tx_builder a, b, c;
    a.in(funded(30), 0).out_std(m_addr, 30, "ZORB");
    sign(a);
    b.in(a.tx_hash(), 0).out_std(m_addr, 30, "ZORB");
    sign(b);
    c.in(b.tx_hash(), 0).out_std(m_other_addr, 30, "ZORB");
    sign(c);
    EXPECT_EQ(add(c), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    EXPECT_EQ(add(b), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    // C was held before B, so B has to go in first and the held ones must be tried again for C:
    // adding A alone brings in the whole chain. The 30 end with the other address and nothing is
    // left on the way.
    ASSERT_EQ(add(a), 0);
    EXPECT_TRUE(stored(a) && stored(b) && stored(c));
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 0u);
    EXPECT_EQ(balance(m_other_addr), 30u);
    EXPECT_EQ(balance(m_addr), 0u);

    // Two held transactions spending one output of a late one: the second leaves unapplied.
    tx_builder p, x1, x2;
    p.in(funded(5), 0).out_std(m_addr, 5, "ZORB");
    sign(p);
    x1.in(p.tx_hash(), 0).out_std(m_addr, 5, "ZORB").tsd(0x7001, "x1");
    x2.in(p.tx_hash(), 0).out_std(m_other_addr, 5, "ZORB").tsd(0x7001, "x2");
    sign(x1);
    sign(x2);
    // x1 arrives first and so gets the output of p. For x2 the retry then finds a spent output, a
    // refusal for good, so it leaves the held ones and does not wait on.
    EXPECT_EQ(add(x1), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    EXPECT_EQ(add(x2), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    ASSERT_EQ(add(p), 0);
    EXPECT_TRUE(stored(x1));
    EXPECT_FALSE(stored(x2));
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 0u);
}

TEST_F(LedgerTxAddTest, SweepDropsWhatWaitedTwoHours)
{
    ledger()->priv->threshold_enabled = true;
    tx_builder t;
    t.in(hash(0x78), 0).out_std(m_addr, 10, "ZORB");
    sign(t);
    ASSERT_EQ(add(t), ZYR_LEDGER_TX_PREV_NOT_FOUND);
    // The sweep takes the time as an argument, so two hours pass without waiting. At exactly the
    // hold time the transaction stays; one nanosecond later it goes.
    uint64_t l_arrived = ledger()->priv->threshold_txs.front().added_time;
    LineCapture l_log;
    zyr_ledger_pvt_threshold_sweep(ledger(), l_arrived + ZYR_LEDGER_THRESHOLD_HOLD_NS);
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 1u);
    zyr_ledger_pvt_threshold_sweep(ledger(), l_arrived + ZYR_LEDGER_THRESHOLD_HOLD_NS + 1);
    EXPECT_EQ(zyr_ledger_threshold_count(ledger()), 0u);
    EXPECT_EQ(l_log.count("Removed transaction " + hex(t.tx_hash()) + " form threshold ledger"), 1u);
}

TEST_F(LedgerTxAddTest, SpendingInputsWithoutBalanceAndTwoOutputsOfOnePrevious)
{
    // No balance record: the output is marked spent and no balance appears.
    zyr_hash_fast_t l_bare = seed_std(50, "ZORB");
    tx_builder t;
    t.in(l_bare, 0).out_std(m_other_addr, 50, "ZORB");
    sign(t);
    ASSERT_EQ(add(t), 0);
    EXPECT_TRUE(out_spent(l_bare, 0));
    EXPECT_EQ(balance(m_addr), 0u);
    EXPECT_TRUE(seen_batches().empty()); // the cache is off: no batch

    // With the cache: two outputs of one previous transaction put two records of it in the
    // batch, the second with both marked; the transaction's own record leads.
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    // The cache is switched on only for the second half of the test; the worker and the cluster
    // come first because the batch is written to a group under this mask.
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    zyr_hash_fast_t l_two = seed({{0, u(3), "ZORB"}, {0, u(4), "ZORB"}});
    tx_builder both;
    both.in(l_two, 0).in(l_two, 1).out_std(m_addr, 7, "ZORB");
    sign(both);
    ASSERT_EQ(add(both), 0);
    ASSERT_EQ(seen_batches().size(), 1u);
    const seen_batch &b = seen_batches()[0];
    ASSERT_EQ(b.keys.size(), 3u);
    EXPECT_EQ(b.keys[0], hex(both.tx_hash()));
    EXPECT_EQ(b.keys[1], hex(l_two));
    EXPECT_EQ(b.keys[2], hex(l_two));
    // Reads the 4-byte count of spent outputs at offset 28 of a cached record, with memcpy because
    // the bytes carry no alignment guarantee. The first record of l_two shows 1 spent output and
    // the second 2.
    auto l_spent = [](const std::vector<uint8_t> &v) {
        uint32_t n;
        memcpy(&n, v.data() + 16 + 12, 4);
        return n;
    };
    EXPECT_EQ(l_spent(b.values[1]), 1u);
    EXPECT_EQ(l_spent(b.values[2]), 2u);
    // The database holds the final forms.
    std::string l_group = "local.ledger-cache.testnet.txs";
    size_t l_len = 0;
    uint8_t *l_val = zyr_global_db_get_sync(l_group.c_str(), hex(l_two).c_str(), &l_len, nullptr, nullptr);
    for (int i = 0; i < 200 && !l_val; i++) { // the write runs on the database's worker
        usleep(5000);
        l_val = zyr_global_db_get_sync(l_group.c_str(), hex(l_two).c_str(), &l_len, nullptr, nullptr);
    }
    ASSERT_NE(l_val, nullptr);
    // Both records share one key, so the later one, with both outputs marked, has to be what
    // remains.
    EXPECT_EQ(std::vector<uint8_t>(l_val, l_val + l_len), b.values[2]);
    free(l_val);
}

TEST_F(LedgerTxAddTest, CacheBatchesOfAddingAndRemoving)
{
    ProcThread l_worker;
    ASSERT_TRUE(l_worker.ok);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    ledger()->priv->cache_enabled = true;
    zyr_hash_fast_t p1 = funded(2), p2 = funded(3);
    tx_builder t;
    t.in(p1, 0).in(p2, 0).out_std(m_other_addr, 5, "ZORB");
    sign(t);
    ASSERT_EQ(add(t), 0);
    ASSERT_EQ(seen_batches().size(), 1u);
    EXPECT_EQ(seen_batches()[0].keys, (std::vector<std::string>{hex(t.tx_hash()), hex(p1), hex(p2)}));

    std::string l_group = "local.ledger-cache.testnet.txs";
    // Waits up to about a second, 200 tries of 5 ms, until the key is present or absent as wanted.
    // The result is noted before free(), and the pointer is not used after it.
    auto l_has = [&](const zyr_hash_fast_t &h, bool a_want) {
        for (int i = 0; i < 200; i++) {
            uint8_t *v = zyr_global_db_get_sync(l_group.c_str(), hex(h).c_str(), nullptr, nullptr, nullptr);
            bool l_found = v != nullptr;
            free(v);
            if (l_found == a_want)
                return true;
            usleep(5000);
        }
        return false;
    };
    // The first write must have landed before the removal: otherwise the key's absence further
    // down could mean only that it was not written yet.
    ASSERT_TRUE(l_has(t.tx_hash(), true));
    ASSERT_EQ(remove(t), 0);
    ASSERT_EQ(seen_batches().size(), 2u);
    EXPECT_EQ(seen_batches()[1].keys, (std::vector<std::string>{hex(p1), hex(p2)}));
    EXPECT_TRUE(l_has(t.tx_hash(), false));
    EXPECT_EQ(balance(m_addr), 5u);
}

TEST_F(LedgerTxAddTest, OutputsMultichannelCrossNetworkAndTimeLocks)
{
    // An out to its own network and an out_ext of another ticker: multichannel, no
    // cross-network call.
    zyr_hash_fast_t pz = funded(10), pk = funded(4, "KELP");
    tx_builder t;
    t.in(pz, 0).in(pk, 0).out_std(m_other_addr, 10, "ZORB").out_ext(m_other_addr, 4, "KELP");
    sign(t);
    ASSERT_EQ(add(t), 0);
    EXPECT_EQ(record(t.tx_hash())->cache.multichannel, 1);
    EXPECT_EQ(balance(m_other_addr, "KELP"), 4u);
    for (const heard &h : heard_calls())
        EXPECT_FALSE(h.cross);

    // An out to another network: the cross-network listeners once, after the others; a
    // blank address of another network id does not count.
    zyr_chain_addr_t l_far = {}, l_blank_far = {}; // the blank address carries network id 0
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&l_far, m_other, 0x77AA), 0);
    m_heard.clear();
    tx_builder far, blank_far;
    far.in(funded(8), 0).out_std(l_far, 8, "ZORB");
    sign(far);
    ASSERT_EQ(add(far), 0);
    auto l_heard = heard_calls();
    ASSERT_EQ(l_heard.size(), 2u);
    EXPECT_FALSE(l_heard[0].cross);
    EXPECT_TRUE(l_heard[1].cross);
    EXPECT_TRUE(same(l_heard[1].hash, far.tx_hash()));
    m_heard.clear();
    blank_far.in(funded(9), 0).out_std(l_blank_far, 9, "ZORB");
    sign(blank_far);
    ASSERT_EQ(add(blank_far), 0);
    EXPECT_EQ(heard_calls().size(), 1u);

    // Time locks: one second after the chain's time is parked, at it is credited.
    uint64_t l_now = zyr_ledger_get_blockchain_time(ledger());
    tx_builder later, at;
    later.in(funded(6), 0).out_std(m_other_addr, 6, "ZORB", l_now + 1);
    at.in(funded(7), 0).out_std(m_other_addr, 7, "ZORB", l_now);
    sign(later);
    sign(at);
    uint64_t l_before = balance(m_other_addr);
    ASSERT_EQ(add(later), 0);
    EXPECT_EQ(balance(m_other_addr), l_before);
    zyr_ledger_locked_out_t *l_locked = zyr_ledger_get_locked_values(ledger(), &m_other_addr);
    ASSERT_NE(l_locked, nullptr);
    EXPECT_EQ(l_locked->unlock_time, l_now + 1);
    EXPECT_EQ(l_locked->next, nullptr);
    free(l_locked);
    ASSERT_EQ(add(at), 0);
    EXPECT_EQ(balance(m_other_addr), l_before + 7);

    // Removal takes the parked record out and credits nothing back; the one credited at
    // once is taken back.
    ASSERT_EQ(remove(later), 0);
    EXPECT_EQ(zyr_ledger_get_locked_values(ledger(), &m_other_addr), nullptr);
    // The parked 6 never reached the balance, so its removal must leave the balance alone; the 7
    // credited at once is then subtracted.
    EXPECT_EQ(balance(m_other_addr), l_before + 7);
    ASSERT_EQ(remove(at), 0);
    EXPECT_EQ(balance(m_other_addr), l_before);
}

// The chain's time moves on while a transaction is being added (here during its spending step,
// from the spent output's verificator): each time-locked output is still parked or credited by
// the one time read when the addition began, and each parked record is that output's own.
void s_time_moves_on(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *, const zyr_hash_fast_t *, zyr_chain_tx_out_cond_t *)
{
    // The step of 100 falls between the two locks used below, 50 and 500. Were the time read again
    // for the outputs, the first would be credited at once and only the second parked.
    a_ledger->priv->blockchain_time += 100;
}

TEST_F(LedgerTxAddTest, OneBlockchainTimeDecidesEveryTimeLock)
{
    constexpr auto PAY = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;
    ASSERT_EQ(zyr_ledger_verificator_remove(PAY), 0);
    ASSERT_EQ(zyr_ledger_verificator_add(PAY, test_verificator, s_time_moves_on, nullptr), 0);
    const uint64_t l_now = zyr_ledger_get_blockchain_time(ledger());
    tx_builder t;
    t.in_cond(seed({{4, u(100), ""}}), 0)
        .out_std(m_addr, 40, "ZORB", l_now + 50)
        .out_std(m_other_addr, 60, "ZORB", l_now + 500);
    sign(t);
    const uint64_t l_before = balance(m_addr);
    ASSERT_EQ(add(t), 0);
    // Exactly 100 more: the callback ran, and ran once. The first output's lock has now passed,
    // and still its 40 are parked and not in the balance.
    EXPECT_EQ(zyr_ledger_get_blockchain_time(ledger()), l_now + 100);
    EXPECT_EQ(balance(m_addr), l_before);
    for (auto [who, value, until] : {std::tuple{&m_addr, 40, l_now + 50}, std::tuple{&m_other_addr, 60, l_now + 500}}) {
        zyr_ledger_locked_out_t *l_locked = zyr_ledger_get_locked_values(ledger(), who);
        ASSERT_NE(l_locked, nullptr) << value;
        EXPECT_TRUE(l_locked->value.lo == u(value).lo && !l_locked->value.hi) << value;
        EXPECT_EQ(l_locked->unlock_time, until);
        EXPECT_EQ(memcmp(&l_locked->addr, who, sizeof *who), 0);
        EXPECT_EQ(l_locked->next, nullptr);
        free(l_locked);
    }
}

TEST_F(LedgerTxAddTest, RemovalTakesBackWhatTheChainTimeCredited)
{
    uint64_t l_now = zyr_ledger_get_blockchain_time(ledger());
    tx_builder t;
    t.in(funded(6), 0).out_std(m_other_addr, 6, "ZORB", l_now + 10);
    sign(t);
    ASSERT_EQ(add(t), 0);
    // Bringing the chain's time to the lock credits the 6 for real, so removal has to subtract a
    // balance and not drop a parked record.
    zyr_ledger_pvt_blockchain_timer_callback(m_chain, l_now + 10, nullptr, false);
    EXPECT_EQ(balance(m_other_addr), 6u);
    ASSERT_EQ(remove(t), 0);
    EXPECT_EQ(balance(m_other_addr), 0u);
    // The earlier time comes with true as the last argument. With the transaction gone the call
    // has nothing to undo: the balance stays 0 and no parked record comes back.
    zyr_ledger_pvt_blockchain_timer_callback(m_chain, l_now, nullptr, true);
    EXPECT_EQ(balance(m_other_addr), 0u);
    EXPECT_EQ(zyr_ledger_get_locked_values(ledger(), &m_other_addr), nullptr);
}

TEST_F(LedgerTxAddTest, PlacementByCreationTimeUnlessSyncing)
{
    auto l_at = [&](uint64_t a_created, const char *a_marker) {
        auto t = std::make_unique<tx_builder>();
        t->tx->header.ts_created = a_created;
        t->in(funded(1), 0).out_std(m_addr, 1, "ZORB").tsd(0x7001, a_marker);
        sign(*t);
        EXPECT_EQ(add(*t), 0);
        return t;
    };
    auto late = l_at(4000000000ull, "late");
    auto early = l_at(3999999999ull, "early");
    // early was added last but created first, so it goes before late, and late stays at the end of
    // the table. While chains are synced the order of arrival counts: older has the lowest
    // creation time of the three and still lands at the end.
    EXPECT_EQ(ledger()->priv->txs_order.back(), record(late->tx_hash()));
    m_net.state = NET_STATE_SYNC_CHAINS;
    auto older = l_at(3999999998ull, "older");
    EXPECT_EQ(ledger()->priv->txs_order.back(), record(older->tx_hash()));
    m_net.state = NET_STATE_ONLINE;
}

TEST_F(LedgerTxAddTest, RewardInputAddsOneRecordAndRemovalOpensIt)
{
    // The output of 10 matches the reward set here. The size of the rewards table is taken before
    // the add, so the test sees one record appear and go again with the removal, after which the
    // block's reward counts as unused.
    chain_reward() = 10;
    zyr_hash_fast_t l_block = hash(0x52);
    tx_builder t;
    t.in_reward(l_block).out_std(m_addr, 10, "TKN");
    sign(t);
    size_t l_before = ledger()->priv->rewards.size();
    ASSERT_EQ(add(t), 0);
    EXPECT_EQ(ledger()->priv->rewards.size(), l_before + 1);
    EXPECT_TRUE(zyr_ledger_is_used_reward(ledger(), &l_block, &m_payer_hash));
    EXPECT_EQ(balance(m_addr, "TKN"), 10u);
    ASSERT_EQ(remove(t), 0);
    EXPECT_FALSE(zyr_ledger_is_used_reward(ledger(), &l_block, &m_payer_hash));
    EXPECT_EQ(ledger()->priv->rewards.size(), l_before);
    EXPECT_EQ(balance(m_addr, "TKN"), 0u);
}

TEST_F(LedgerTxAddTest, AllocationFailureLeavesTheLedgerUnchanged)
{
    ledger()->priv->cache_enabled = true;
    chain_reward() = 10;
    uint64_t l_now = zyr_ledger_get_blockchain_time(ledger());
    zyr_hash_fast_t l_prev = funded(20);
    zyr_hash_fast_t l_block = hash(0x53);
    tx_builder t;
    // One transaction with an ordinary input, a reward and a time-locked output, with the cache
    // on, so that each kind of allocation listed below takes place in a single add().
    t.in(l_prev, 0).in_reward(l_block).out_std(m_other_addr, 15, "ZORB", l_now + 100).out_std(m_other_addr, 5, "ZORB")
        .out_std(m_addr, 10, "TKN");
    sign(t);
    // Allocations: the batch, its room, the reward, the time-locked record, the record.
    int l_fails = 0;
    // Round n lets the n-th allocation fail. Once n is larger than the number of allocations the
    // add succeeds and the loop ends; until then each round starts from the ledger the one before
    // left unchanged, which is what makes the rounds comparable.
    for (int n = 1; n <= 8; n++) {
        zyr_ledger_pvt_test_fail_alloc_after(n);
        int r = add(t);
        // Switched off before the checks, so that only add() runs with the failing allocation.
        zyr_ledger_pvt_test_fail_alloc_after(0);
        if (r == 0)
            break;
        l_fails++;
        ASSERT_EQ(r, -1) << n;
        EXPECT_FALSE(stored(t)) << n;
        EXPECT_FALSE(out_spent(l_prev, 0)) << n;
        EXPECT_EQ(balance(m_addr), 20u) << n;
        EXPECT_EQ(balance(m_other_addr), 0u) << n;
        EXPECT_FALSE(zyr_ledger_is_used_reward(ledger(), &l_block, &m_payer_hash)) << n;
        EXPECT_EQ(zyr_ledger_get_locked_values(ledger(), &m_other_addr), nullptr) << n;
        EXPECT_TRUE(seen_batches().empty()) << n;
    }
    // Guards against a loop that ends at once because no failure was produced. After the
    // successful round the other address has 5 and not 20, as the 15 are still locked.
    EXPECT_GE(l_fails, 4);
    EXPECT_TRUE(stored(t));
    EXPECT_EQ(balance(m_other_addr), 5u);
}

// ---- unspent outputs ----

TEST_F(LedgerTxAddTest, UnspentOutputsCoverTheNeedInWalkOrder)
{
    zyr_hash_fast_t a = seed_std(3, "ZORB"), b = seed_std(5, "ZORB"), c = seed_std(9, "ZORB");
    // The walk stops as soon as the need is covered: 3 is less than 7, 3 + 5 = 8 is enough, and
    // the 9 is not taken.
    uint256_t l_need = u(7), l_sum = {};
    zyr_list_t *l = zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), "ZORB", &m_addr, &l_need, &l_sum, false, 0,
                                                                false, false);
    ASSERT_EQ(zyr_list_length(l), 2u);
    EXPECT_TRUE(same(((zyr_ledger_unspent_out_t *)l->data)->tx_hash_fast, a));
    EXPECT_TRUE(same(((zyr_ledger_unspent_out_t *)l->next->data)->tx_hash_fast, b));
    EXPECT_EQ((uint64_t)l_sum.lo, 8u);
    zyr_list_free_full(l, free);

    LineCapture l_log;
    // All three outputs give 17, less than 20. No list is returned then, but the sum still tells
    // how much was found.
    l_need = u(20);
    EXPECT_EQ(zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), "ZORB", &m_addr, &l_need, &l_sum, false, 0, false,
                                                          false),
              nullptr);
    EXPECT_EQ((uint64_t)l_sum.lo, 17u);
    EXPECT_TRUE(l_log.count("Limit not reached"));

    // Spent, not yet unlocked and blocklisted outputs are skipped.
    tx_builder spender;
    spender.tsd(0x7001, "spender");
    spend(c, 0, spender);
    uint64_t l_now = zyr_ledger_get_blockchain_time(ledger());
    seed({{0, u(11), "ZORB", l_now + 5}});
    zyr_hash_fast_t l_blocked = seed_std(13, "ZORB");
    ASSERT_EQ(zyr_ledger_utxo_block_add(token("ZORB"), &l_blocked, 0, 0, nullptr, nullptr), 0);
    // A null need takes every usable output: 3 and 5 remain, since 9 is spent, 11 locked and 13
    // blocklisted. With the last argument true the blocklist is not applied, which brings the 13
    // back: 21.
    l = zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), "ZORB", &m_addr, nullptr, &l_sum, false, 0, false, false);
    EXPECT_EQ(zyr_list_length(l), 2u);
    EXPECT_EQ((uint64_t)l_sum.lo, 8u);
    zyr_list_free_full(l, free);
    l = zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), "ZORB", &m_addr, nullptr, &l_sum, false, 0, false, true);
    EXPECT_EQ((uint64_t)l_sum.lo, 21u); // the blocklist skipped
    zyr_list_free_full(l, free);
}

TEST_F(LedgerTxAddTest, UnspentOutputsOfOtherTickersAndConditionalMode)
{
    // Main ticker ZORB, with a KELP out_ext: asked for KELP it is found.
    zyr_hash_fast_t m = seed({{0, u(4), "ZORB"}, {2, u(6), "KELP"}}, "ZORB");
    uint256_t l_sum = {};
    zyr_list_t *l = zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), "KELP", &m_addr, nullptr, &l_sum, false, 0,
                                                                false, false);
    ASSERT_EQ(zyr_list_length(l), 1u);
    EXPECT_TRUE(same(((zyr_ledger_unspent_out_t *)l->data)->tx_hash_fast, m));
    // The index in the answer is the output's place in its transaction: the KELP output comes
    // second, after the ZORB one.
    EXPECT_EQ(zyr_test::value_of(((zyr_ledger_unspent_out_t *)l->data)->num_idx_out), 1u);
    zyr_list_free_full(l, free);

    // Conditional: 0xFF lists every subtype but fee outputs; no address gives NULL.
    zyr_hash_fast_t cnd = seed({{3, u(2), ""}, {4, u(5), ""}}, "ZORB");
    l = zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), nullptr, &m_addr, nullptr, nullptr, true,
                                                    ZYR_LEDGER_COND_SUBTYPE_ALL, false, false);
    ASSERT_EQ(zyr_list_length(l), 1u);
    EXPECT_TRUE(same(((zyr_ledger_unspent_out_t *)l->data)->tx_hash_fast, cnd));
    // The fee output at index 0 is left out and the other one at index 1 listed. Asked for by its
    // own subtype, the fee output is found below, for its own address and not for another.
    EXPECT_EQ(zyr_test::value_of(((zyr_ledger_unspent_out_t *)l->data)->num_idx_out), 1u);
    zyr_list_free_full(l, free);
    EXPECT_EQ(zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger(), nullptr, nullptr, nullptr, nullptr, true,
                                                          ZYR_LEDGER_COND_SUBTYPE_ALL, false, false),
              nullptr);
    l = zyr_ledger_get_list_tx_cond_outs(ledger(), ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, nullptr, &m_addr);
    EXPECT_EQ(zyr_list_length(l), 1u);
    zyr_list_free_full(l, free);
    l = zyr_ledger_get_list_tx_cond_outs(ledger(), ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, nullptr, &m_other_addr);
    EXPECT_EQ(l, nullptr);
}

} // namespace

namespace {

using namespace ledger_test;

// Placing a record before the first later-created one walks back from the end, never the
// table: 20,000 records, every tenth created earlier than the one before, each placed after
// a bounded number of steps, the table in creation order.
TEST_F(LedgerTxAddTest, PlacementStepsStayBounded)
{
    size_t l_most = 0;
    uint64_t l_created = 1000;
    for (int i = 1; i <= 20000; i++) {
        l_created += 10;
        tx_builder t;
        // Every tenth record is 15 back: with i = 9 at 1090, i = 10 gets 1100 - 15 = 1085 and
        // belongs between 1080 and 1090, one record before the end.
        t.tx->header.ts_created = i % 10 == 0 ? l_created - 15 : l_created;
        t.tsd(0x7001, std::to_string(i)).out_std(m_addr, 1, "ZORB");
        zyr_ledger_tx_item_t *r = zyr_ledger_pvt_tx_item_new(ledger(), t.tx, nullptr, "ZORB");
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(zyr_ledger_pvt_tx_item_insert(ledger(), r), 0);
        l_most = std::max(l_most, zyr_ledger_pvt_tx_place_steps());
    }
    // Two steps at most for 20,000 records, so the cost does not grow with the table; the loop
    // after it shows that the order was still kept.
    EXPECT_LE(l_most, 2u);
    uint64_t l_last = 0;
    for (zyr_ledger_tx_item_t *r : ledger()->priv->txs_order) {
        ASSERT_GE(zyr_test::value_of(r->cache.created_time), l_last);
        l_last = r->cache.created_time;
    }
}

} // namespace

namespace {

using namespace ledger_test;

// The whole chain once: the wallet cache cannot serve the payer (not a local wallet), so its
// selection asks the network view, which the ledger answers; a node-side builder composes a
// payment from those outputs, and the mempool stores it after the ledger's check, or refuses
// what that check refuses.
class LedgerWalletCacheChainTest : public TxAddFixture {
protected:
    void SetUp() override
    {
        TxAddFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        m_key = gdb_test::sign_key("tx-add-wallet-cache-chain");
        ASSERT_NE(m_key, nullptr);
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_from, m_key, c_ledger_net), 0);
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_key);
        TxAddFixture::TearDown();
    }
    zyr_enc_key_t *m_key = nullptr;
    zyr_chain_addr_t m_from = {};
};

TEST_F(LedgerWalletCacheChainTest, SelectionBuilderAndMempoolStandOnTheLedger)
{
    zyr_hash_fast_t a = seed({{0, u(30), "TKN", 0, &m_from}}, "TKN");
    zyr_hash_fast_t b = seed({{0, u(50), "TKN", 0, &m_from}}, "TKN");
    seed({{0, u(90), "TKN", 0, &m_from}}, "TKN");
    // For a need of 70 the selection takes 30 and then 50, which makes 80, and does not reach the
    // 90.
    uint256_t l_found = {};
    zyr_list_t *l = zyr_chain_wallet_cache_select_outs(c_ledger_net, "TKN", &m_from, u(70), &l_found);
    ASSERT_EQ(zyr_list_length(l), 2u);
    EXPECT_TRUE(same(((zyr_chain_tx_spendable_out_t *)l->data)->tx_hash_fast, a));
    EXPECT_TRUE(same(((zyr_chain_tx_spendable_out_t *)l->next->data)->tx_hash_fast, b));
    EXPECT_EQ((uint64_t)l_found.lo, 80u);
    zyr_list_free_full(l, free);

    zyr_hash_fast_t l_service = hash(0x5E);
    char *l_hash = zyr_chain_mempool_tx_create_cond(c_ledger_net, m_key, &l_service, "TKN", u(60), uint256_0, 1, 5,
                                                    uint256_0, nullptr, 0, "hex");
    ASSERT_NE(l_hash, nullptr);
    zyr_chain_datum_t *l_stored = zyr_chain_mempool_datum_get(m_chain, l_hash);
    ASSERT_NE(l_stored, nullptr);
    // l_tx points into the datum read from the mempool, so l_stored may be freed only after the
    // check and the add that use it.
    auto *l_tx = (zyr_chain_datum_tx_t *)l_stored->data;
    zyr_hash_fast_t h = {};
    zyr_chain_datum_tx_get_hash(l_tx, &h);
    EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), l_tx, l_stored->header.data_size, &h), 0);
    EXPECT_EQ(zyr_ledger_tx_add(ledger(), l_tx, &h, false, nullptr), 0); // and it applies
    free(l_stored);
    free(l_hash);

    // The token now refuses the payer as a sender: the check's refusal keeps it out.
    {
        // The record is changed directly, so the tokens lock is held, as the _locked lookup
        // expects. The block ends before the payment is composed, because the ledger's check needs
        // the same table. Flag 0x10 and the list entry are set together.
        std::unique_lock lk(ledger()->priv->tokens_rwlock);
        zyr_ledger_token_item_t *k = zyr_ledger_pvt_find_token_locked(ledger(), "TKN");
        ASSERT_NE(k, nullptr);
        k->flags |= 0x10;
        k->tx_send_block.push_back({m_from, 0});
    }
    LineCapture l_log;
    char *l_refused = zyr_chain_mempool_tx_create_cond(c_ledger_net, m_key, &l_service, "TKN", u(20), uint256_0, 1, 5,
                                                       uint256_0, nullptr, 0, "hex");
    EXPECT_EQ(l_refused, nullptr);
    free(l_refused);
    // A null result alone could also come from an earlier step, such as a selection that finds too
    // little. The one log line with this code shows that it was the ledger's check that refused.
    EXPECT_EQ(l_log.count("Transaction refused by the ledger before mempool: code " +
                          std::to_string(ZYR_LEDGER_CHECK_ADDR_FORBIDDEN)),
              1u);
}

} // namespace

namespace {

using namespace ledger_test;

// A transaction without shared-funds take or refill data is offered to the shared-funds hold
// record; one carrying such data is not.
TEST_F(LedgerTxAddTest, SharedFundsHoldOfferedOnlyWithoutTakeOrRefillData)
{
    ASSERT_NE(add_cluster("local.*", 0), nullptr);
    ASSERT_EQ(zyr_ledger_verificator_add(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, test_verificator, nullptr, nullptr),
              0);
    // The three transactions are alike except for the type of their data section and the marker:
    // 0x14 is take, 0x15 is refill and 0x7001 is neither.
    auto l_hold = [&](const char *a_marker, uint16_t a_tsd) {
        auto t = std::make_unique<tx_builder>();
        t->in(funded(100), 0);
        add_owned(*t, zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u(100), 1, nullptr, 0, &m_payer_hash,
                                                                                 1, "tag"));
        t->tsd(a_tsd, a_marker);
        sign(*t);
        return t;
    };
    // Reads the hold record kept under the payer's key hash; an absent record reads as an empty
    // string. The bytes are copied before free().
    auto l_record = [&] {
        size_t n = 0;
        uint8_t *v = zyr_global_db_get_sync("local.wallet_shared.testnet", hex(m_payer_hash).c_str(), &n, nullptr, nullptr);
        std::string s = v ? std::string((const char *)v, n) : std::string();
        free(v);
        return s;
    };
    auto plain = l_hold("plain", 0x7001), take = l_hold("take", 0x14), refill = l_hold("refill", 0x15);
    // Take and refill go in first, while there is no record yet, so an empty string proves that
    // neither was offered. Had plain gone first, its record would hide that.
    ASSERT_EQ(add(*take), 0);
    ASSERT_EQ(add(*refill), 0);
    EXPECT_EQ(l_record(), "");
    ASSERT_EQ(add(*plain), 0);
    zyr_hash_fast_t h = plain->tx_hash();
    EXPECT_NE(l_record().find(std::string((const char *)h.raw, 32)), std::string::npos);
}

} // namespace
