// The DEX pair whitelist and fee table as decrees fill them: canonical pairs, the whitelist
// query, fee-byte values, every decree method in check and apply runs, and the records a
// decree from outside may get wrong.
#include "dex_test_support.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace dex_test;
using zyr_dex::s_dex_pair_normalize;

// Adds no pairs of its own: the tests below expect an empty index until they apply a decree, so a
// pair whitelisted in a shared set-up would break their counts.
class DexPairsTest : public DexFixture {};

// Calls the normalizer directly first, then looks at the same rules through the whitelist query
// after one applied decree.
TEST_F(DexPairsTest, CanonicalPairsAndTheQuery)
{
    // Either side of one pair gives one key; the smaller ticker is the base.
    zyr_dex_pair_key_t bid, ask;
    // Starting at -1 proves that each call wrote its side, since both 0 and 1 are valid answers.
    int bid_side = -1, ask_side = -1;
    // The net ids run against the tickers here: BBB has the lower id, yet AAA must become the
    // base. An ordering by net id first would fail.
    ASSERT_TRUE(s_dex_pair_normalize("BBB", 1, "AAA", 2, &bid, &bid_side));
    ASSERT_TRUE(s_dex_pair_normalize("AAA", 2, "BBB", 1, &ask, &ask_side));
    // Compares every byte of the key, so both calls must also leave equal bytes wherever no name
    // or id is stored.
    EXPECT_EQ(memcmp(&bid, &ask, sizeof bid), 0);
    EXPECT_STREQ(bid.token_base, "AAA");
    // A net id moves with its ticker: AAA came with 2, so the base has 2 although it was the buy
    // side of the first call.
    EXPECT_EQ(zyr_test::value_of(bid.net_id_base), 2u);
    EXPECT_STREQ(bid.token_quote, "BBB");
    EXPECT_EQ(zyr_test::value_of(bid.net_id_quote), 1u);
    // The side tells where the sell token landed: 1 when it is the quote (selling BBB), 0 when it
    // is the base (selling AAA).
    EXPECT_EQ(bid_side, 1);
    EXPECT_EQ(ask_side, 0);

    // Byte order: AB before Ab before a.
    struct {
        const char *sell, *buy, *base;
    } order[] = {{"Ab", "AB", "AB"}, {"a", "Ab", "Ab"}, {"AB", "a", "AB"}};
    // Both net ids are 7, so the tickers alone decide. A comparison that ignores case would find
    // the first row equal and could not pick AB.
    for (auto &c : order) {
        zyr_dex_pair_key_t k;
        // The side output is optional; null is accepted when just the key is wanted.
        ASSERT_TRUE(s_dex_pair_normalize(c.sell, 7, c.buy, 7, &k, nullptr));
        EXPECT_STREQ(k.token_base, c.base) << c.sell << "/" << c.buy;
    }

    // Long tickers are cut to 9 characters: two that share those meet one entry.
    ASSERT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "LONGTICKER1", 1, "ZORB", 1)), 0);
    // Cut to nine characters this is LONGTICKE, the same as LONGTICKER1. The dash lies past the
    // cut, and the pair is named in the opposite order to the decree.
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("ZORB", 1, "LONGTICKE-other", 1));
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("LONGTICKE", 1, "ZORB", 1));
    // Another net id on either side is another pair.
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted("ZORB", 2, "LONGTICKER1", 1));
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted("ZORB", 1, "LONGTICKER1", 2));

    // A missing or empty ticker answers false with the numbered precondition line.
    m_log.clear();
    // The ticker is empty but not null, so the null check (#1) must stay silent and #2 must fire.
    // The log was cleared so that older lines cannot satisfy or spoil these checks.
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted("", 1, "ZORB", 1));
    EXPECT_TRUE(m_log.has(" [WRN] [zyr_chain_net_srv_dex] zyr_chain_net_srv_dex_pair_is_whitelisted():"));
    EXPECT_TRUE(m_log.has("; Assertion #2 triggered: \"a_token_sell && !*a_token_sell\""));
    EXPECT_FALSE(m_log.has("Assertion #1"));
    m_log.clear();
    // With both tickers null, one call logs both #1 and #3: a failed precondition does not hide
    // the later ones. #2 stays silent because its condition tests the pointer before reading
    // through it.
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted(nullptr, 1, nullptr, 1));
    std::string l_lines = m_log.dump();
    size_t l_first = l_lines.find("Assertion #1 triggered: \"!a_token_sell\"");
    size_t l_third = l_lines.find("Assertion #3 triggered: \"!a_token_buy\"");
    ASSERT_NE(l_first, std::string::npos) << l_lines;
    ASSERT_NE(l_third, std::string::npos) << l_lines;
    EXPECT_LT(l_first, l_third);
    EXPECT_EQ(l_lines.find("Assertion #2"), std::string::npos);
}

// Follows the same bytes through three states of the network's settings: none, a default fee, and
// a changed percent divisor.
TEST_F(DexPairsTest, FeeByteValues)
{
    // Created unlocked. The lambda takes the shared lock just around the conversion, so no decree
    // below runs while this thread holds it; a decree wanting the lock exclusively would otherwise
    // wait on its own thread.
    std::shared_lock l(zyr_dex::s_dex_cache_rwlock, std::defer_lock);
    auto value = [&](uint8_t a_byte) {
        uint256_t v = {};
        l.lock();
        zyr_dex::s_dex_fee_config_to_val(&v, a_byte, c_ledger_net);
        l.unlock();
        return v;
    };
    const uint256_t half = tenths(5);
    EXPECT_EQ(compare256(value(0x85), half), 0); // 5 steps of 0.1 %: 0.5
    // Without the top bit the byte counts hundredths of a coin: 5 gives 0.05. With it, the low
    // bits count percent steps, as in the line above.
    EXPECT_EQ(compare256(value(0x05), cents(5)), 0);
    EXPECT_EQ(compare256(value(0x80), uint256_0), 0);
    EXPECT_EQ(compare256(value(0x00), uint256_0), 0); // no default fee yet

    zyr_chain_addr_t collector = node_test::addr(0xC0, c_ledger_net);
    // The amount and the collector address go in one decree, because fee_set is refused if either
    // is missing.
    ASSERT_EQ(decree(cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET), rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, u256_bytes(12345)),
                          rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, addr_bytes(collector))})),
              0);
    // Byte 0x00 now yields the network's default, taken as raw units without any step scaling;
    // before the decree the same byte gave zero.
    EXPECT_EQ(compare256(value(0x00), u(12345)), 0);
    ASSERT_EQ(decree(cat({method(ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET), rec(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, le16(500))})),
              0);
    // The divisor is looked up when the byte is converted, so 0x85 changes meaning without any
    // pair being touched: 100 % / 500 = 0.2 % a step, times 5.
    EXPECT_EQ(compare256(value(0x85), cents(100)), 0); // 5 steps of 0.2 %: 1 %
    {
        // The entry is read through a pointer, so the lock has to cover the reads as well as the
        // lookup.
        std::shared_lock r(zyr_dex::s_dex_cache_rwlock);
        const zyr_dex_net_fee_t *f = zyr_dex::s_dex_net_fee_get(c_ledger_net);
        ASSERT_NE(f, nullptr);
        // The divisor decree came after the fee decree and left the address in place: both
        // settings live in one entry per network.
        EXPECT_EQ(memcmp(&f->fee_addr, &collector, sizeof collector), 0);
        EXPECT_EQ(f->pct_divisor, 500);
    }
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_decree_callback(); Service fee set: 0.000000000000012345 TKN to "));
}

// Passing false to decree makes a check run; without it the decree is applied. The steps build on
// each other, so their order matters.
TEST_F(DexPairsTest, DecreeMethodsCheckThenApply)
{
    // Names the pair against canonical order on purpose; the lookups and log lines below find it
    // as ABC/XYZ.
    const bytes add = pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "XYZ", 1, "ABC", 2);
    // The check run changes nothing.
    EXPECT_EQ(decree(add, false), 0);
    EXPECT_EQ(zyr_dex::s_dex_pair_index_count(), 0u);
    ASSERT_EQ(decree(add), 0);
    {
        std::shared_lock r(zyr_dex::s_dex_cache_rwlock);
        zyr_dex_pair_key_t k = zyr_dex::s_dex_pair_key_make("ABC", 2, "XYZ", 1);
        EXPECT_NE(zyr_dex::s_dex_pair_index_get(&k), nullptr);
    }
    // The net in the message is the base token's, 2 for ABC, although the decree named XYZ on net
    // 1 first.
    EXPECT_TRUE(m_log.has("Pair ABC/XYZ with fee 0.0 native coin added to DEX in net 2"));
    // The same pair named in canonical order is already there.
    EXPECT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "ABC", 2, "XYZ", 1)), 1);
    EXPECT_TRUE(m_log.has("Failed to add pair ABC/XYZ to DEX, error 1"));

    // A pair's fee byte, then every pair of the network.
    bytes fee_set = cat({pair_records(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET, "ABC", 2, "XYZ", 1),
                         rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {0x85})});
    ASSERT_EQ(decree(fee_set), 0);
    EXPECT_TRUE(m_log.has("Fee 0.5% of input set for pair ABC/XYZ in net 2"));
    bytes fee_absent = cat({pair_records(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET, "ABC", 2, "KLM", 2),
                            rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {0x85})});
    // The check run judges the records and passes; the missing pair shows up when applying, as -3.
    EXPECT_EQ(decree(fee_absent, false), 0);
    EXPECT_EQ(decree(fee_absent), -3);
    // This ledger's network is 0x1EDE: no pair of it yet.
    bytes fee_all = cat({method(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL), rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {0x03})});
    // No pair updated also counts as -3, even though the summary line is still logged. Net 7902 is
    // 0x1EDE in decimal.
    EXPECT_EQ(decree(fee_all), -3);
    EXPECT_TRUE(m_log.has("Updated fee for 0 pairs in net 7902: 0x03"));
    allow("KELP", "ZORB");
    allow("TKN", "ZORB");
    EXPECT_EQ(decree(fee_all), 0);
    EXPECT_TRUE(m_log.has("Updated fee for 2 pairs in net 7902: 0x03"));
    {
        std::shared_lock r(zyr_dex::s_dex_cache_rwlock);
        zyr_dex_pair_key_t k = zyr_dex::s_dex_pair_key_make("ABC", 2, "XYZ", 1);
        // Still 0x85: the bulk update is limited to the ledger's own network, and this pair's base
        // is on net 2.
        EXPECT_EQ(zyr_dex::s_dex_pair_index_get(&k)->key.fee_config, 0x85); // another network's pair
        k = zyr_dex::s_dex_pair_key_make("KELP", c_ledger_net, "ZORB", c_ledger_net);
        EXPECT_EQ(zyr_dex::s_dex_pair_index_get(&k)->key.fee_config, 0x03);
    }

    // Removal, also of a pair that is not there.
    EXPECT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, "XYZ", 1, "ABC", 2)), 0);
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted("ABC", 2, "XYZ", 1));
    EXPECT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, "XYZ", 1, "ABC", 2)), 0);
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("ZORB", c_ledger_net, "KELP", c_ledger_net));

    // Divisors: at least 200 and a multiple of 100.
    auto divisor = [](uint16_t d) {
        return cat({method(ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET), rec(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, le16(d))});
    };
    // 250 is large enough but no multiple of 100; 100 below is a multiple but too small. Each
    // value breaks just one of the two conditions.
    EXPECT_EQ(decree(divisor(250)), -2);
    EXPECT_TRUE(m_log.has("Invalid pct_divisor 250 (must be >= 200, multiple of 100)"));
    EXPECT_EQ(decree(divisor(100)), -2);
    // One byte is too short for the 16-bit divisor, so it is read as 0, not 3, and fails the range
    // check.
    EXPECT_EQ(decree(cat({method(ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET), rec(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, {3})})),
              -2);
    EXPECT_TRUE(m_log.has("Invalid pct_divisor 0 "));
    EXPECT_EQ(decree(divisor(300), false), 0);
    // 1000 is the divisor in force when none has been set, which gives the 0.1 % step.
    EXPECT_EQ(zyr_dex::s_dex_net_pct_divisor(c_ledger_net), 1000); // the check changed nothing
    EXPECT_EQ(decree(divisor(300)), 0);
    EXPECT_TRUE(m_log.has("Percent fee divisor for net 7902 set to 300 (step 0.3333%)"));
    EXPECT_EQ(zyr_dex::s_dex_net_pct_divisor(c_ledger_net), 300);

    EXPECT_STREQ(zyr_chain_net_srv_dex_decree_method_str(1), "fee_set");
    EXPECT_STREQ(zyr_chain_net_srv_dex_decree_method_str(6), "pct_divisor_set");
    EXPECT_EQ(zyr_chain_net_srv_dex_decree_method_str(7), nullptr);
}

// Feeds malformed records to the decree handler, then a few irregular ones that it still accepts.
TEST_F(DexPairsTest, DecreeRecordsThatAreRefused)
{
    const zyr_chain_addr_t collector = node_test::addr(0xC0, c_ledger_net);
    const bytes amount = rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, u256_bytes(5));
    const bytes address = rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, addr_bytes(collector));
    const bytes pair = pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "KELP", c_ledger_net, "ZORB", c_ledger_net);
    auto tail = [](size_t n) { return bytes(n, 0); };
    // The base ticker is four bare letters with no terminator, while the quote is well formed, so
    // the refusal can come from the base alone.
    bytes corrupt = cat({method(ZYR_DEX_DECREE_METHOD_PAIR_ADD),
                         rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE, bytes{'K', 'E', 'L', 'P'}),
                         rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE, text("ZORB")),
                         rec(ZYR_DEX_DECREE_TSD_TYPE_NET_BASE, le64(1)), rec(ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE, le64(1))});
    bytes empty_base = cat({method(ZYR_DEX_DECREE_METHOD_PAIR_ADD), rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE, {}),
                            rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE, text("ZORB")),
                            rec(ZYR_DEX_DECREE_TSD_TYPE_NET_BASE, le64(1)), rec(ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE, le64(1))});
    // Result -1 stands for a record that is missing, not allowed for the method or too short; -2
    // for a record whose content is refused. A method record without data reads as method 0, hence
    // -2.
    struct {
        const char *what;
        bytes params;
        int result;
        const char *line;
    } cases[] = {
        {"no method record", cat({amount, address}), -1, "Assertion #1 triggered: \"!l_tsd_method\""},
        {"shorter than a record", bytes{0, 0, 1, 0, 0, 0}, -1, "\"!l_tsd_method\""},
        {"method record without data", cat({rec(ZYR_DEX_DECREE_TSD_TYPE_METHOD, {}), amount}), -2,
         "Unknown decree method for DEX service: 0"},
        {"method 7", cat({method(7), amount, address}), -2, "Unknown decree method for DEX service: 7"},
        {"fee_set without address", cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET), amount}), -1,
         "Assertion #2 triggered: \"!l_tsd_fee_addr\""},
        {"fee_set with a pair", cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET), amount, address,
                                     rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE, text("ZORB"))}),
         -1, "Assertion #4 triggered: \"l_tsd_token_base\""},
        {"fee_set with a short amount", cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET),
                                             rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, tail(31)), address}),
         -1, "\"s_size(l_tsd_fee_amount) < sizeof(uint256_t)\""},
        {"fee_set with a short address", cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET), amount,
                                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, tail(76))}),
         -1, "\"s_size(l_tsd_fee_addr) < sizeof(zyr_chain_addr_t)\""},
        {"pair_add with a fee amount", cat({pair, amount}), -1, "Assertion #5 triggered: \"l_tsd_fee_amount\""},
        {"pair_add of one ticker twice", pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "ZORB", 1, "ZORB", 2), -2,
         "\"!zyr_strcmp(l_token_base, l_token_quote)\""},
        {"pair_add of a ticker with a space", pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "ZO RB", 1, "KELP", 1), -2,
         "Assertion #2 triggered: \"!zyr_isstralnum(l_token_base)\""},
        {"ticker without its NUL", corrupt, -2, "\"!zyr_isstralnum(l_token_base)\""},
        {"empty ticker", empty_base, -2, "\"!*l_token_base\""},
        {"pair_remove with a fee byte", cat({pair_records(ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, "KELP", 1, "ZORB", 1),
                                             rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {1})}),
         -1, "\"l_tsd_fee_config\""},
        {"pair_fee_set without a fee byte", pair_records(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET, "KELP", 1, "ZORB", 1), -1,
         "\"!l_tsd_fee_config\""},
        {"pair_fee_set_all with a pair", cat({pair, rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {1}),
                                              method(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL)}),
         -1, "Assertion #4 triggered: \"l_tsd_token_base\""},
        {"pct_divisor_set with a fee byte", cat({method(ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET),
                                                 rec(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, le16(300)),
                                                 rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {1})}),
         -1, "Assertion #2 triggered: \"l_tsd_fee_config\""},
    };
    for (auto &c : cases) {
        // Both runs must refuse with the same code and line. Clearing the log each time ties the
        // line to the run just made.
        for (bool apply : {false, true}) {
            m_log.clear();
            EXPECT_EQ(decree(c.params, apply), c.result) << c.what;
            EXPECT_TRUE(m_log.has(c.line)) << c.what << "\n" << m_log.dump();
        }
    }
    // The apply runs are covered as well: no refused decree may leave a pair or a fee entry
    // behind.
    EXPECT_EQ(zyr_dex::s_dex_pair_index_count(), 0u);
    {
        std::shared_lock r(zyr_dex::s_dex_cache_rwlock);
        EXPECT_EQ(zyr_dex::s_dex_net_fee_get(c_ledger_net), nullptr);
    }
    // Calls the callback directly to pass a null pointer for the parameters.
    EXPECT_EQ(zyr_chain_net_srv_dex_decree_callback(ledger(), true, nullptr, 0), -1);
    EXPECT_TRUE(m_log.has("Assertion #1 triggered: \"!a_params\""));

    // Of two method records the last counts; a record running past the end ends the scan;
    // a short net id counts as network 0.
    bytes two = cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET), pair});
    EXPECT_EQ(decree(two), 0);
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("ZORB", c_ledger_net, "KELP", c_ledger_net));
    // The trailing record announces 32 bytes but has 31. Had it been taken in, pair_add would
    // answer -1 for carrying a fee amount, so the 0 shows that it was dropped while the records
    // before it stayed valid.
    bytes cut = cat({pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "TKN", 3, "ZORB", 3),
                     cat({le16(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT), le32(32), tail(31)})});
    EXPECT_EQ(decree(cut), 0);
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("TKN", 3, "ZORB", 3));
    // The base net id is a single byte, 5, instead of eight. The pair must be found under net 0,
    // not 5, while the full-length quote id keeps its 4.
    bytes short_net = cat({method(ZYR_DEX_DECREE_METHOD_PAIR_ADD), rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE, text("AAA")),
                           rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE, text("BBB")),
                           rec(ZYR_DEX_DECREE_TSD_TYPE_NET_BASE, {5}), rec(ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE, le64(4))});
    EXPECT_EQ(decree(short_net), 0);
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("AAA", 0, "BBB", 4));
}

} // namespace
