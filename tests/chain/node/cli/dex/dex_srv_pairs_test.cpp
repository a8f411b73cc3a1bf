// "srv_dex pairs" over the whitelist and the network's fee settings, and "srv_dex decree":
// its option checks, the TSD records of the event transaction it places in the mempool (read
// back from the mempool entry), and a submission that fails.
#include "dex_srv_compose_support.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace dex_test;

// Runs the "srv_dex" pairs and decree commands against a test ledger and checks their replies. For
// pairs, helpers feed in decree records without the command line, so the listing is read from a
// whitelist and fee settings whose bytes are known. For decree, the words go through the command
// line; the transaction that lands in the mempool is read back and its records are compared byte
// for byte with records built by the test. The command finds its service certificate by name, so
// setup has to register one before a decree can run.
class DexPairsCliTest : public DexComposeFixture {
protected:
    // The base setup comes first, since it opens the keeper's wallet that decree_cli names. A
    // failed ASSERT here ends the setup early; GoogleTest then skips the test body but still calls
    // TearDown.
    void SetUp() override
    {
        DexComposeFixture::SetUp();
        // The key is derived from a fixed seed; the length 10 counts "dex decree" without its
        // closing zero. The name has to match the one decree_cli passes as "-service_key".
        m_cert = zyr_cert_generate_mem_with_seed("dex-decree-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "dex decree", 10);
        ASSERT_NE(m_cert, nullptr);
        // Registers the certificate under its name. Without this, decree would stop at "service
        // cert ... not found" before looking at any method.
        ASSERT_EQ(zyr_cert_add(m_cert), 0);
    }
    void TearDown() override
    {
        // Teardown mirrors setup: the certificate goes first, while the base fixture is still up.
        zyr_cert_delete(m_cert);
        DexComposeFixture::TearDown();
    }

public:
    // The pair object of the "pairs" reply for that base, or NULL.
    static json_object *pair_of(json_object *a_reply, const std::string &a_base)
    {
        // The result is borrowed from the reply and must not be released by the caller; it stays
        // valid only as long as the reply does. Only the base ticker is compared, so with two
        // pairs on one base the first listed is returned.
        json_object *l_pairs = json_object_object_get(a_reply, "pairs");
        for (size_t i = 0; l_pairs && i < json_object_array_length(l_pairs); i++)
            if (str(json_object_array_get_idx(l_pairs, i), "base_token") == a_base)
                return json_object_array_get_idx(l_pairs, i);
        return nullptr;
    }
    // Supplies a valid wallet and certificate, so that a failure comes from the method's own
    // words. Callers put "-method" and its name first in a_extra, as the records test reads the
    // name from position 1. A null a_fee leaves "-fee" out altogether.
    cli_result decree_cli(std::vector<std::string> a_extra, const char *a_fee = "0.01")
    {
        std::vector<std::string> w = {"decree", "-net", "testnet", "-w", keeper_name(), "-service_key", "dex-decree-cert"};
        if (a_fee)
            w.insert(w.end(), {"-fee", a_fee});
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return cli(w);
    }
    // The records of the decree the reply placed in the mempool.
    bytes records_of(const cli_result &a_c)
    {
        // The entry is a heap copy that this method has to free; l_item and t below point into it.
        zyr_chain_datum_t *d = mempool_entry(a_c);
        EXPECT_NE(d, nullptr) << a_c.text();
        if (!d)
            return {};
        size_t l_size = 0;
        // Asks for the first TSD item of the transaction. If there is none, the result stays empty
        // and the caller's comparison with the expected records fails.
        const uint8_t *l_item = zyr_chain_datum_tx_item_get((const zyr_chain_datum_tx_t *)d->data, nullptr, nullptr,
                                                            ZYR_CHAIN_TX_ITEM_TYPE_TSD, &l_size);
        bytes out;
        if (l_item) {
            const zyr_tsd_t *t = (const zyr_tsd_t *)((const zyr_chain_tx_tsd_t *)l_item)->tsd;
            // The type is read through value_of because the record is a packed structure, whose
            // fields may lie at unaligned addresses, and EXPECT_EQ binds its arguments by
            // reference.
            EXPECT_EQ(zyr_test::value_of(t->type), 0x1000);
            // Copies the payload out before the entry is freed; the size is the one written in the
            // record, not that of the whole item.
            out.assign(t->data, t->data + t->size);
        }
        free(d);
        return out;
    }

    // A whitelisted pair with its fee byte, net ids as given.
    void allow_on(const char *a_base, uint64_t a_net_base, const char *a_quote, uint64_t a_net_quote, uint8_t a_fee)
    {
        // The fee byte follows the pair records in the same decree, so the pair is whitelisted
        // together with its fee. An ASSERT in a void helper leaves only the helper, and the
        // calling test goes on with the failure recorded.
        ASSERT_EQ(decree(cat({pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, a_base, a_net_base, a_quote, a_net_quote),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {a_fee})})),
                  0);
    }
    // The network's default fee (whole coins), its collector and the percent divisor.
    void set_fees(uint64_t a_coins, uint16_t a_divisor)
    {
        // The amount is multiplied in 64 bits before it is widened, so a_coins has to stay at 18
        // or below: 12 coins give 12 * 10^18, while 19 * 10^18 no longer fits.
        ASSERT_EQ(decree(cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, u256_bytes(a_coins * 1000000000000000000ull)),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, addr_bytes(m_collector))})),
                  0);
        // The divisor goes in a decree of its own, as a two-byte little-endian value. It sets the
        // size of a percent step: 100 / 500 makes one step 0.2 %.
        ASSERT_EQ(decree(cat({method(ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, le16(a_divisor))})),
                  0);
    }

    // Made in SetUp and deleted in TearDown; the commands reach it only by its name.
    zyr_cert_t *m_cert = nullptr;
    // The fee collector that set_fees writes and that the "fee_addr" of the pairs reply has to
    // show.
    zyr_chain_addr_t m_collector = node_test::addr(0xC0, c_ledger_net);
};

// Lists the same whitelist twice, before and after the network's fees are set. The stored fee
// bytes stay as they are in between, so a change in a listed fee comes from the settings alone.
TEST_F(DexPairsCliTest, PairsWithTheirFees)
{
    // Empty first: no fee settings, no pairs of another network.
    zyr_dex::s_dex_tables_clear();
    // One side on the asked network is enough to be listed. In the fee byte the top bit marks a
    // percent fee and the low seven bits count steps; 0x80 has zero steps and is shown as
    // "disabled".
    allow_on("ABC", 0x9999, "QAV", c_ledger_net, 0x80);   // only the quote here
    allow_on("BCD", 0x9999, "QBW", 0x8888, 0x05);          // neither: not listed
    // 0x94 is 0x80 | 20, so 20 steps; with the divisor 500 that becomes 20 * 100 / 500 = 4.0
    // percent.
    allow_on("CDE", c_ledger_net, "QCX", c_ledger_net, 0x94);
    // Without the top bit the byte is a native fee in hundredths of a coin: 5 gives 0.05.
    allow_on("DEF", c_ledger_net, "QDY", c_ledger_net, 0x05);
    // A zero byte means the pair has no fee of its own, so it shows the network's default, 12.0
    // once set_fees has run.
    allow_on("EFG", c_ledger_net, "QEZ", c_ledger_net, 0x00);
    cli_result bare = cli({"pairs", "-net", "testnet"});
    ASSERT_EQ(bare.rc, 0) << bare.text();
    json_object *o = json_object_array_get_idx(bare.reply, 0);
    EXPECT_FALSE(has(o, "fee_addr"));
    EXPECT_EQ(str(o, "fee_default"), "0.0");
    // Five pairs were added and BCD, with neither side on this network, is left out. The exact
    // count also relies on the tables having been cleared, as pairs left from the setup would add
    // to it.
    EXPECT_EQ(str(o, "count"), "4");
    EXPECT_EQ(str(o, "command"), "pairs");
    EXPECT_EQ(pair_of(o, "BCD"), nullptr);
    json_object *abc = pair_of(o, "ABC");
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(str(abc, "net_id_base"), std::to_string(0x9999));
    EXPECT_EQ(str(abc, "net_id_quote"), std::to_string(c_ledger_net));
    // The plain text is compared, so the order of the keys is checked along with the values. With
    // no divisor decreed, the reply uses 1000.
    EXPECT_EQ(json_object_to_json_string_ext(json_object_object_get(abc, "fee"), JSON_C_TO_STRING_PLAIN),
              std::string(R"({"config":128,"value":"0.0","type":"disabled","pct_divisor":1000})"));

    // Set after the pairs were added, which shows that default and divisor are applied when the
    // list is read and not when a pair is stored.
    set_fees(12, 500);
    cli_result c = cli({"pairs", "-net", "testnet"});
    ASSERT_EQ(c.rc, 0) << c.text();
    o = json_object_array_get_idx(c.reply, 0);
    EXPECT_EQ(str(o, "fee_addr"), zyr_chain_addr_to_str_static_(&m_collector).s);
    EXPECT_EQ(str(o, "fee_default"), "12.0");
    struct row {
        const char *base, *fee;
    } rows[] = {
        {"ABC", R"({"config":128,"value":"0.0","type":"disabled","pct_divisor":500})"},
        {"CDE", R"({"config":148,"value":"4.0","type":"input_pct","pct_divisor":500})"}, // 20 steps of 0.2 %
        {"DEF", R"({"config":5,"value":"0.05","type":"native","ticker":"TKN"})"},
        {"EFG", R"({"config":0,"value":"12.0","type":"native","ticker":"TKN"})"},
    };
    for (const row &r : rows) {
        json_object *p = pair_of(o, r.base);
        ASSERT_NE(p, nullptr) << r.base;
        EXPECT_EQ(json_object_to_json_string_ext(json_object_object_get(p, "fee"), JSON_C_TO_STRING_PLAIN),
                  std::string(r.fee))
            << r.base;
    }
    // Insertion order of the whitelist.
    json_object *pairs = json_object_object_get(o, "pairs");
    // BCD leaves no gap in the array: four entries, with ABC at 0 and EFG at 3.
    EXPECT_EQ(str(json_object_array_get_idx(pairs, 0), "base_token"), "ABC");
    EXPECT_EQ(str(json_object_array_get_idx(pairs, 3), "base_token"), "EFG");
}

TEST_F(DexPairsCliTest, DecreeOptionChecks)
{
    // Any address that parses will do here, since the rows using it are refused for other reasons.
    const std::string collector = m_seller_text;
    // Each row supplies what the previous one lacked, so the table walks through wallet, service
    // key, certificate and method in turn. "Pair_add" shows that method names are case-sensitive.
    struct row {
        std::vector<std::string> words;
        int rc;
        std::string error;
    } rows[] = {
        {{"decree", "-net", "testnet", "-service_key", "dex-decree-cert"}, -2, "decree requires -w wallet"},
        {{"decree", "-net", "testnet", "-w", keeper_name()}, -2, "decree requires -service_key"},
        {{"decree", "-net", "testnet", "-w", keeper_name(), "-service_key", "no-such-cert"}, -2,
         "service cert 'no-such-cert' not found"},
        {{"decree", "-net", "testnet", "-w", keeper_name(), "-service_key", "dex-decree-cert"}, -2, "missing -method"},
        {{"decree", "-net", "testnet", "-w", keeper_name(), "-service_key", "dex-decree-cert", "-method", "Pair_add"}, -2,
         "unknown method 'Pair_add'"},
    };
    for (const row &r : rows) {
        cli_result c = cli(r.words);
        EXPECT_EQ(c.rc, r.rc) << r.error;
        EXPECT_EQ(c.error(), r.error);
    }
    // The numbers are picked so that a silent cut would pass: 65736 is 65536 + 200 and would
    // become the valid divisor 200 in 16 bits, and 300 would become 44 in one byte. The
    // pair_remove rows show that a percent is converted before fee options are refused: "1.0" gets
    // as far as the refusal, "1" already stops at the step check.
    struct method_row {
        std::vector<std::string> extra;
        std::string error;
    } methods[] = {
        {{"-method", "fee_set", "-fee_amount", "1.0"}, "fee_set requires -fee_amount and -fee_addr"},
        {{"-method", "fee_set", "-fee_amount", "0.0", "-fee_addr", collector}, "invalid -fee_amount"},
        {{"-method", "fee_set", "-fee_amount", "1.0", "-fee_addr", "nowhere"}, "invalid -fee_addr"},
        {{"-method", "pair_add", "-fee_addr", collector, "-token_base", "ABC", "-token_quote", "QAV"},
         "pair operations: -fee_amount/-fee_addr not allowed"},
        {{"-method", "pair_remove", "-token_base", "ABC"}, "pair operations require -token_base and -token_quote"},
        {{"-method", "pair_add", "-token_base", "ABC", "-token_quote", "QAV", "-net_base", "nowhere"},
         "invalid -net_base"},
        {{"-method", "pair_add", "-token_base", "ABC", "-token_quote", "QAV", "-net_quote", "nowhere"},
         "invalid -net_quote"},
        {{"-method", "pair_add", "-token_base", "ABCDEFGHIJ", "-token_quote", "QAV"}, "invalid -token_base"},
        {{"-method", "pair_remove", "-token_base", "ABC", "-token_quote", "QAV", "-fee_pct", "1.0"},
         "pair_remove: fee params not allowed"},
        {{"-method", "pair_remove", "-token_base", "ABC", "-token_quote", "QAV", "-fee_config", "0x85"},
         "pair_remove: fee params not allowed"},
        // A percent without a point is mivanto: below the smallest step.
        {{"-method", "pair_remove", "-token_base", "ABC", "-token_quote", "QAV", "-fee_pct", "1"},
         "-fee_pct is below minimum step for current divisor"},
        {{"-method", "pair_fee_set", "-token_base", "ABC", "-token_quote", "QAV"},
         "pair_fee_set requires -fee_pct, -fee_native, or -fee_config"},
        {{"-method", "pair_fee_set_all", "-fee_amount", "1.0"}, "pair_fee_set_all: -fee_amount/-fee_addr not allowed"},
        {{"-method", "pair_fee_set_all"}, "pair_fee_set_all requires -fee_pct, -fee_native, or -fee_config"},
        {{"-method", "pair_fee_set_all", "-fee_pct", "1.0", "-fee_native", "0.5"},
         "cannot use both -fee_pct and -fee_native"},
        // Values the record cannot hold are refused, not cut.
        {{"-method", "pair_add", "-token_base", "ABC", "-token_quote", "QAV", "-fee_config", "300"},
         "invalid -fee_config"},
        {{"-method", "pair_fee_set_all", "-fee_config", "-1"}, "invalid -fee_config"},
        {{"-method", "pct_divisor_set"}, "pct_divisor_set requires -pct_divisor"},
        {{"-method", "pct_divisor_set", "-pct_divisor", "250"}, "-pct_divisor must be >= 200 and a multiple of 100"},
        {{"-method", "pct_divisor_set", "-pct_divisor", "100"}, "-pct_divisor must be >= 200 and a multiple of 100"},
        {{"-method", "pct_divisor_set", "-pct_divisor", "65736"}, "-pct_divisor must be >= 200 and a multiple of 100"},
        {{"-method", "pct_divisor_set", "-pct_divisor", "200", "-fee_addr", collector},
         "pct_divisor_set: -fee_amount/-fee_addr not allowed"},
        {{"-method", "pct_divisor_set", "-pct_divisor", "200", "-fee_amount", "1.0"},
         "pct_divisor_set: -fee_amount/-fee_addr not allowed"},
    };
    for (const method_row &r : methods) {
        cli_result c = decree_cli(r.extra);
        EXPECT_EQ(c.rc, -2) << r.error << c.text();
        EXPECT_EQ(c.error(), r.error);
        // A refusal over the words leaves the error as the only object; a failed submission adds a
        // second one.
        EXPECT_EQ(json_object_array_length(c.reply), 1u) << r.error;
    }
    // The other words are valid, 200 being the smallest divisor allowed, so opening the wallet is
    // what fails. It has its own code, -3, apart from the -2 of bad options.
    cli_result no_wallet = cli({"decree", "-net", "testnet", "-w", "nosuch", "-service_key", "dex-decree-cert",
                                "-method", "pct_divisor_set", "-pct_divisor", "200"});
    EXPECT_EQ(no_wallet.rc, -3);
    EXPECT_EQ(no_wallet.error(), "wallet open failed");
}

TEST_F(DexPairsCliTest, DecreeRecordsInTheMempool)
{
    // Expects both sides on the test network, which is what decree fills in when "-net_base" and
    // "-net_quote" are left out.
    auto pair = [](uint8_t a_method, const char *a_base, const char *a_quote) {
        return pair_records(a_method, a_base, c_ledger_net, a_quote, c_ledger_net);
    };
    // 0x85 is 0x80 | 5, a percent fee of five steps.
    const bytes fee_5 = rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {0x85});
    // The rows also fix how numbers are read: "-fee_config" takes hexadecimal and decimal,
    // "-fee_native 0.05" becomes the byte 5, and "-fee_amount 12345", having no point, is taken as
    // 12345 of the smallest units and not as whole coins.
    struct row {
        std::vector<std::string> extra;
        bytes records;
    } rows[] = {
        {{"-method", "pair_add", "-token_base", "ABC", "-token_quote", "QAV"},
         pair(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "ABC", "QAV")},
        // The tickers as written, no canonical reordering.
        {{"-method", "pair_add", "-token_base", "QBW", "-token_quote", "BCD", "-fee_config", "0x85"},
         cat({pair(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "QBW", "BCD"), fee_5})},
        {{"-method", "pair_fee_set", "-token_base", "KELP", "-token_quote", "ZORB", "-fee_native", "0.05",
          "-net_base", "testnet"},
         cat({pair(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET, "KELP", "ZORB"), rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {5})})},
        {{"-method", "pair_remove", "-token_base", "TKN", "-token_quote", "ZORB"},
         pair(ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, "TKN", "ZORB")},
        {{"-method", "pair_fee_set_all", "-fee_config", "255"},
         cat({method(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL), rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {0xFF})})},
        {{"-method", "fee_set", "-fee_amount", "12345", "-fee_addr", m_seller_text},
         cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET), rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, u256_bytes(12345)),
              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, addr_bytes(m_addr))})},
    };
    for (const row &r : rows) {
        cli_result c = decree_cli(r.extra);
        ASSERT_EQ(c.rc, 0) << c.text() << m_log.dump();
        json_object *o = json_object_array_get_idx(c.reply, 0);
        EXPECT_EQ(str(o, "status"), "decree_submitted");
        EXPECT_EQ(str(o, "method"), r.extra[1]);
        EXPECT_EQ(str(o, "tsd_size"), std::to_string(r.records.size()));
        EXPECT_EQ(str(o, "command"), "decree");
        // Whole byte strings are compared, so the order of the records counts as well as their
        // content.
        EXPECT_EQ(records_of(c), r.records) << r.extra[1];
    }
    // ABC/QAV: 7 + 10 + 10 + 14 + 14.
    EXPECT_EQ(pair(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "ABC", "QAV").size(), 55u);
    // The smallest divisor allowed, the default and a larger one; 200 fits in one byte, 1000 and
    // 10000 need both bytes of the little-endian value.
    for (const char *d : {"200", "1000", "10000"}) {
        cli_result c = decree_cli({"-method", "pct_divisor_set", "-pct_divisor", d});
        ASSERT_EQ(c.rc, 0) << d << c.text();
        EXPECT_EQ(records_of(c), cat({method(ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET),
                                       rec(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, le16((uint16_t)atoi(d)))}));
    }
}

TEST_F(DexPairsCliTest, AFailedSubmission)
{
    // No network fee and no "-fee": the event transaction has no fee to pay.
    cli_result c = decree_cli({"-method", "pair_add", "-token_base", "ABC", "-token_quote", "QAV"}, nullptr);
    EXPECT_EQ(c.rc, -4) << c.text();
    EXPECT_EQ(c.error(), "error -4: unknown error");
    // The first object holds the generic text for code -4, and the second names the step that
    // failed.
    ASSERT_EQ(json_object_array_length(c.reply), 2u);
    EXPECT_EQ(json_object_to_json_string_ext(json_object_array_get_idx(c.reply, 1), JSON_C_TO_STRING_PLAIN),
              std::string(R"({"status":"decree_submission_failed","error":"mempool tx creation failed","command":"decree"})"));
}

} // namespace
