// "srv_dex find_matches" called as the command server calls it, over a real ledger with the
// cache on and off, and the trade requirements built from match tables.
#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex_match.h"

#include <gtest/gtest.h>

using namespace dex_test;
using namespace zyr_dex;

namespace {

// Checks the find_matches command through its JSON reply, then the token requirements computed
// from match tables. The command tests store orders in the ledger, call source() to choose between
// cache and ledger, and then run the command; both sources have to give the same answers. The
// requirement tests need no stored orders: they link table entries by hand, build the totals and
// compare them per ticker. Amounts in both halves are counted in this small unit, so replies show
// values such as 0.000006.
constexpr uint64_t U = 1000000000000ULL; // 0.000001 coin
uint256_t uu(uint64_t a_units) { return u(a_units * U); }
std::string hex(const zyr_hash_fast_t &h)
{
    char b[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, b);
    return b;
}

class DexFindMatches : public DexSrvFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        at(1000);
        // An address other than the seller's, so that the seller's orders can match for it.
        zyr_chain_addr_t l_taker = node_test::addr(0x42, c_ledger_net);
        m_taker_text = zyr_chain_addr_to_str_static_(&l_taker).s;
    }
    zyr_hash_fast_t order(const char *a_sell, const char *a_buy, uint64_t a_units, uint256_t a_rate = cents(100))
    {
        return stored(a_sell, a_buy, a_units * U, 10, 0, 0, a_rate);
    }
    // Called once the orders are in the ledger, so the cached run has to pick up orders that
    // existed before the cache was switched on.
    void source()
    {
        if (GetParam())
            cache_on();
    }
    cli_result find(const std::string &a_order, const std::string &a_addr)
    {
        return run_cli({"srv_dex", "find_matches", "-net", "testnet", "-order", a_order, "-addr", a_addr});
    }
    // Finds the reply element that carries "matches" and returns null for error replies or no
    // reply. The pointer belongs to the reply tree, so the cli_result has to outlive it.
    static json_object *reply_obj(const cli_result &r)
    {
        for (size_t i = 0; r.reply && i < json_object_array_length(r.reply); i++)
            if (has(json_object_array_get_idx(r.reply, i), "matches"))
                return json_object_array_get_idx(r.reply, i);
        return nullptr;
    }
    std::string m_taker_text;
};

TEST_P(DexFindMatches, PartlyFilledOrderNamedByAnyOfItsTransactions)
{
    zyr_hash_fast_t root = order("KELP", "ZORB", 10);
    // Leaves 6 of the 10 units in the order. The budget below is this remainder, and the bid of 20
    // covers it in full, hence 100.00 percent.
    zyr_hash_fast_t tail = partial(root, root, "KELP", 10 * U, 6 * U);
    zyr_hash_fast_t bid = order("ZORB", "KELP", 20);
    source();
    cli_result r = find(hex(root), m_taker_text);
    ASSERT_EQ(r.rc, 0) << r.text();
    json_object *o = reply_obj(r);
    ASSERT_NE(o, nullptr) << r.text();
    EXPECT_EQ(str(o, "order_tail"), hex(tail));
    EXPECT_EQ(str(o, "legacy"), "false");
    EXPECT_EQ(str(o, "pair"), "KELP/ZORB");
    EXPECT_EQ(str(o, "side"), "ask");
    EXPECT_EQ(str(o, "rate"), "1.0");
    EXPECT_EQ(str(o, "budget"), "0.000006");
    EXPECT_EQ(str(o, "budget_token"), "KELP");
    EXPECT_EQ(str(o, "fill_pct"), "100.00");
    EXPECT_EQ(str(o, "addr_matches_owner"), "false");
    // A foreign address only draws a warning: the command still succeeds and lists matches for it.
    EXPECT_EQ(str(o, "warning"), "addr_not_owner");
    EXPECT_EQ(str(o, "matches_count"), "1");
    json_object *m = json_object_array_get_idx(json_object_object_get(o, "matches"), 0);
    EXPECT_EQ(str(m, "tail"), hex(bid));
    EXPECT_EQ(str(m, "spend"), "0.000006 KELP");
    EXPECT_EQ(str(m, "receive"), "0.000006 ZORB");
    EXPECT_EQ(str(o, "spend_total"), "0.000006 KELP");
    EXPECT_EQ(str(o, "receive_total"), "0.000006 ZORB");
    EXPECT_EQ(str(o, "command"), "find_matches");

    cli_result at_tail = find(hex(tail), m_taker_text);
    ASSERT_NE(reply_obj(at_tail), nullptr) << at_tail.text();
    // The reply names the tail only when the order was given by another of its transactions.
    EXPECT_FALSE(has(reply_obj(at_tail), "order_tail"));
    // The owner asking: its own bid is not a match.
    cli_result own = find(hex(tail), m_seller_text);
    json_object *ow = reply_obj(own);
    ASSERT_NE(ow, nullptr) << own.text();
    EXPECT_EQ(str(ow, "addr_matches_owner"), "true");
    EXPECT_FALSE(has(ow, "warning"));
    EXPECT_EQ(str(ow, "matches_count"), "0");
    EXPECT_EQ(str(ow, "fill_pct"), "0.00");
}

TEST_P(DexFindMatches, FillShareAndUnknownPair)
{
    zyr_hash_fast_t ask = order("KELP", "ZORB", 8);
    order("ZORB", "KELP", 3); // 3 KELP worth at 1.0
    // No order stands against this one. The command still succeeds, with zero totals that keep
    // their token names.
    zyr_hash_fast_t lone = order("MZORB", "ZORB", 8);
    source();
    json_object *o = nullptr;
    cli_result r = find(hex(ask), m_taker_text);
    ASSERT_NE(o = reply_obj(r), nullptr) << r.text();
    // The bid's 3 ZORB buy 3 KELP at 1.0, and 3 of 8 is 37.50 percent.
    EXPECT_EQ(str(o, "fill_pct"), "37.50");
    EXPECT_EQ(str(o, "spend_total"), "0.000003 KELP");
    cli_result un = find(hex(lone), m_taker_text);
    ASSERT_NE(o = reply_obj(un), nullptr) << un.text();
    EXPECT_EQ(str(o, "matches_count"), "0");
    EXPECT_EQ(str(o, "fill_pct"), "0.00");
    EXPECT_EQ(str(o, "spend_total"), "0.0 MZORB");
    EXPECT_EQ(str(o, "receive_total"), "0.0 ZORB");
}

TEST_P(DexFindMatches, LegacyOrderGetsTheCanonicalRate)
{
    // Sells ZORB for KELP at 2 KELP per ZORB: a bid at 0.5 ZORB per KELP.
    zyr_hash_fast_t legacy = lock("ZORB", 4 * U, [&](uint256_t v) {
        return zyr_chain_datum_tx_item_out_cond_create_srv_xchange(2, c_ledger_net, v, c_ledger_net, "KELP",
                                                                    cents(200), &m_addr, nullptr, 0);
    });
    order("KELP", "ZORB", 100, cents(40)); // an ask under the bid's limit
    source();
    cli_result r = find(hex(legacy), m_taker_text);
    json_object *o = reply_obj(r);
    ASSERT_NE(o, nullptr) << r.text();
    EXPECT_EQ(str(o, "legacy"), "true");
    EXPECT_EQ(str(o, "side"), "bid");
    // The old order states 2 KELP per ZORB; as a bid on KELP/ZORB that is 1 / 2 = 0.5.
    EXPECT_EQ(str(o, "rate"), "0.5");
    EXPECT_EQ(str(o, "fill_pct"), "100.00");
    EXPECT_EQ(str(o, "spend_total"), "0.000004 ZORB");
    // The trade runs at the ask's 0.40, not at the bid's limit of 0.5: 4 / 0.40 = 10 units of
    // KELP, where the limit would give 8.
    EXPECT_EQ(str(o, "receive_total"), "0.00001 KELP");
}

TEST_P(DexFindMatches, Failures)
{
    zyr_hash_fast_t gone = order("KELP", "ZORB", 5);
    withdraw(gone);
    zyr_hash_fast_t plain = fund(uu(5), "ZORB");
    source();
    zyr_hash_fast_t missing = plain;
    // Altering a real hash gives one that parses correctly but names no transaction in the ledger,
    // which separates "not found" from "bad order hash".
    missing.raw[3] ^= 0x5A;
    struct row {
        std::vector<std::string> words;
        std::string message;
    } rows[] = {
        {{"srv_dex", "find_matches", "-net", "testnet", "-addr", m_taker_text}, "missing -order"},
        {{"srv_dex", "find_matches", "-net", "testnet", "-order", hex(gone)}, "missing -addr"},
        {{"srv_dex", "find_matches", "-net", "testnet", "-order", "0xZZ", "-addr", m_taker_text},
         "bad order hash 0xZZ"},
        {{"srv_dex", "find_matches", "-net", "testnet", "-order", hex(missing), "-addr", m_taker_text},
         "order not found " + hex(missing)},
        {{"srv_dex", "find_matches", "-net", "testnet", "-order", hex(plain), "-addr", m_taker_text},
         "find_matches: tx " + hex(plain) +
             " is not an order-bearing tx (need SRV_DEX or resolvable XCHANGE output on-chain)"},
        {{"srv_dex", "find_matches", "-net", "testnet", "-order", hex(gone), "-addr", m_taker_text}, "order closed"},
    };
    for (const row &w : rows) {
        cli_result r = run_cli(w.words);
        EXPECT_EQ(r.rc, -2) << w.message;
        EXPECT_EQ(r.error(), w.message);
        EXPECT_EQ(reply_obj(r), nullptr) << r.text();
    }
}

// The parameter becomes a readable test name suffix: "cache" or "ledger".
INSTANTIATE_TEST_SUITE_P(Sources, DexFindMatches, ::testing::Values(false, true),
                         [](const auto &i) { return i.param ? "cache" : "ledger"; });

// ---- trade requirements ----

class DexRequirements : public DexSrvFixture {
protected:
    void TearDown() override
    {
        // Frees the last result; earlier ones are freed by build before it computes the next.
        s_dex_requirements_free(&m_reqs);
        DexSrvFixture::TearDown();
    }
    void dex_fee(uint256_t a_amount, const zyr_chain_addr_t *a_addr, uint16_t a_divisor = 1000)
    {
        // The fee record is shared cache state, so it is changed under the exclusive lock.
        std::unique_lock l(s_dex_cache_rwlock);
        zyr_dex_net_fee_t *f = s_dex_net_fee_get_or_create(c_ledger_net);
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_NE(f, nullptr);
        f->fee_amount = a_amount;
        if (a_addr)
            f->fee_addr = *a_addr;
        f->pct_divisor = a_divisor;
    }
    // Entries of one side over a key (base, quote, fee byte), linked in order.
    std::vector<zyr_dex_match_table_entry_t> &table(const char *a_base, const char *a_quote, uint8_t a_fee, int a_side,
                                                    std::vector<std::pair<uint64_t, uint64_t>> a_value_exec)
    {
        m_key = s_dex_pair_key_make(a_base, c_ledger_net, a_quote, c_ledger_net);
        m_key.fee_config = a_fee;
        // The vector gets its full size before the links are set, because next points into it and
        // a later reallocation would leave the links dangling. Each call to table rewrites these
        // entries, and references from an earlier call then see the new ones.
        m_entries.assign(a_value_exec.size(), zyr_dex_match_table_entry_t{});
        for (size_t i = 0; i < m_entries.size(); i++) {
            // The pair is (value, executed sell amount); the two differ for an entry that is only
            // partly taken.
            m_entries[i].value = uu(a_value_exec[i].first);
            m_entries[i].exec_sell = uu(a_value_exec[i].second);
            m_entries[i].rate = cents(100);
            // The entries point at the fixture's key instead of holding a copy, so the key has to
            // live as long as they do.
            m_entries[i].pair_key = &m_key;
            m_entries[i].side_version = (uint8_t)a_side;
            m_entries[i].next = i + 1 < m_entries.size() ? &m_entries[i + 1] : nullptr;
        }
        return m_entries;
    }
    // Without a_buyer the buyer is an address that does not collect the service fee. A partial
    // entry has to be one of m_entries, as it is recognised among the linked ones.
    int build(uint64_t a_validator, const zyr_chain_addr_t *a_buyer, const zyr_dex_match_table_entry_t *a_partial)
    {
        uint256_t l_v = uu(a_validator);
        zyr_chain_addr_t l_other = node_test::addr(0x42, c_ledger_net);
        s_dex_requirements_free(&m_reqs);
        return s_dex_requirements_build(&m_net, m_entries.data(), &l_v, a_buyer ? a_buyer : &l_other, a_partial,
                                        1000, &m_reqs);
    }
    std::vector<std::pair<std::string, uint256_t>> reqs() const
    {
        std::vector<std::pair<std::string, uint256_t>> v;
        for (const zyr_dex_utxo_req_t *r = m_reqs.utxo_reqs; r; r = r->next)
            v.emplace_back(r->ticker, r->amount);
        return v;
    }
    // Compares tickers, amounts and their order, with b given in the small unit. Inside this
    // fixture it hides the hash comparison of the same name.
    static bool same(const std::vector<std::pair<std::string, uint256_t>> &a,
                     const std::vector<std::pair<std::string, uint64_t>> &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].first != b[i].first || compare256(a[i].second, uu(b[i].second)))
                return false;
        return true;
    }
    zyr_dex_pair_key_t m_key = {};
    std::vector<zyr_dex_match_table_entry_t> m_entries;
    zyr_dex_requirements_t m_reqs = {};
};

TEST_F(DexRequirements, FeesJoinTheRightToken)
{
    zyr_chain_addr_t l_collector = node_test::addr(0x31, c_ledger_net);
    dex_fee(uu(2), &l_collector);
    set_net_fee(uu(3));
    // Quote is the native token: payout, validator, network and service fee in one entry.
    table("KELP", "TKN", 0, 0, {{10, 10}});
    ASSERT_EQ(build(1, nullptr, nullptr), 0);
    // 10 for the seller, 1 for the validator, 3 for the network and 2 for the service make 16.
    EXPECT_TRUE(same(reqs(), {{"TKN", 16}}));
    // A percent fee in a non-native quote: 5 steps of 1/1000 of 1000.
    table("KELP", "ZORB", 0x85, 0, {{600, 600}, {400, 400}});
    ASSERT_EQ(build(1, nullptr, nullptr), 0);
    // The executed 600 + 400 give a service fee of 1000 * 5 / 1000 = 5, which joins the ZORB
    // payout. The validator's 1 and the network's 3 stay in the native token.
    EXPECT_TRUE(same(reqs(), {{"ZORB", 1005}, {"TKN", 4}}));
    EXPECT_EQ(compare256(m_reqs.srv_fee, uu(5)), 0);
    // No fee setting (0x80) and the collector buying: no service fee.
    table("KELP", "ZORB", 0x80, 0, {{10, 10}});
    ASSERT_EQ(build(0, nullptr, nullptr), 0);
    EXPECT_TRUE(same(reqs(), {{"ZORB", 10}, {"TKN", 3}}));
    table("KELP", "ZORB", 0, 0, {{10, 10}});
    // The key asks for the fixed fee of 2 here, but the buyer is its collector, so no service fee
    // is due.
    ASSERT_EQ(build(0, &l_collector, nullptr), 0);
    EXPECT_TRUE(IS_ZERO_256(m_reqs.srv_fee));
    EXPECT_TRUE(same(reqs(), {{"ZORB", 10}, {"TKN", 3}}));
}

TEST_F(DexRequirements, BidPartialAndMissingAddress)
{
    // Bids: the taker receives the partial entry's exec_quote and the others' whole value.
    auto &t = table("KELP", "ZORB", 0x80, 1, {{7, 7}, {9, 4}});
    // The partial entry has no exec_quote yet, which is refused with -5 and leaves the requirement
    // list empty.
    ASSERT_EQ(build(0, nullptr, &t[1]), -5);
    EXPECT_EQ(m_reqs.utxo_reqs, nullptr);
    t[1].exec_quote = uu(4);
    ASSERT_EQ(build(0, nullptr, &t[1]), 0);
    // 7 from the whole entry plus the partial one's exec_quote of 4; its full value of 9 is not
    // counted.
    EXPECT_EQ(compare256(m_reqs.amount_quote, uu(11)), 0);
    // What the taker has to bring is the sum of the executed amounts, 7 + 4.
    EXPECT_TRUE(same(reqs(), {{"KELP", 11}}));
    // A percent fee due without a collector is refused, even when it rounds to nothing.
    table("KELP", "ZORB", 0x81, 0, {{1, 1}});
    // One smallest step at 1/1000 truncates to a fee of zero, yet the absent collector still fails
    // the build.
    m_entries[0].exec_sell = u(1);
    EXPECT_EQ(build(0, nullptr, nullptr), -4);
}

TEST_F(DexRequirements, AddSumsOneTicker)
{
    ASSERT_EQ(s_dex_requirements_add_utxo(&m_reqs, "ZORB", uu(2)), 0);
    ASSERT_EQ(s_dex_requirements_add_utxo(&m_reqs, "TKN", uu(1)), 0);
    ASSERT_EQ(s_dex_requirements_add_utxo(&m_reqs, "ZORB", uu(5)), 0);
    EXPECT_EQ(s_dex_requirements_add_utxo(&m_reqs, "KELP", uint256_0), -1);
    // The second ZORB amount is added to the first entry, 2 + 5 = 7, which keeps its place in the
    // list. The refused zero amount leaves no KELP entry.
    EXPECT_TRUE(same(reqs(), {{"ZORB", 7}, {"TKN", 1}}));
}

} // namespace
