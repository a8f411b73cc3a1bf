// The "srv_dex" command frame (argument count, subcommand names, common options, the reply
// envelope and the common tail) and the "orders" listing, read over one real ledger with the
// order cache off (ledger scan) and on (cache filled from the ledger and kept by its listener).
#include "chain/node/dex/dex_srv_test_support.h"

#include "sdk/core/zyr_config.h"
#include "sdk/io/zyr_cli_server.h"
#include "chain/node/cli/dex/zyr_dex_cli.h"

#include <algorithm>
#include <map>

namespace {

using namespace dex_test;
using namespace zyr_dex;

class DexSrvCliTest : public DexSrvFixture {};

TEST_F(DexSrvCliTest, StartUpDefaultsAndRegistration)
{
    zyr_config_t *l_saved = g_config;
    g_config = nullptr;
    s_dex_cache_enabled = true;
    s_dex_history_bucket_sec = 60;
    ASSERT_EQ(zyr_chain_net_srv_dex_init(), 0);
    g_config = l_saved;
    EXPECT_FALSE(s_dex_cache_enabled);
    EXPECT_FALSE(s_dex_history_enabled);
    EXPECT_EQ(s_cross_net_policy, 2);
    EXPECT_EQ(s_dex_history_bucket_sec, 86400u);
    EXPECT_TRUE(m_log.has("Cross-net policy: allow"));
    EXPECT_TRUE(m_log.has("Memory cache: disabled"));
    EXPECT_TRUE(m_log.has("History cache: disabled, bucket 86400s"));
    zyr_cli_cmd_t *l_cmd = zyr_cli_server_cmd_find("srv_dex");
    ASSERT_NE(l_cmd, nullptr);
    EXPECT_STREQ(l_cmd->doc, "DEX v2 service commands");
    zyr_chain_net_srv_dex_deinit();
    EXPECT_EQ(zyr_cli_server_cmd_find("srv_dex"), nullptr);
}

TEST_F(DexSrvCliTest, FrameErrors)
{
    const std::string seller = m_seller_text;
    struct row {
        std::vector<std::string> words;
        int rc;
        std::string message;
    } rows[] = {
        {{"srv_dex", "orders"}, -1, "too few arguments"},
        {{"srv_dex", "ORDERS", "-net", "testnet"}, -2, "unknown command ORDERS"},
        {{"srv_dex", "orders", "-pair", "KELP/ZORB"}, -2, "-net required"},
        {{"srv_dex", "orders", "-net"}, -2, "-net required"},
        {{"srv_dex", "orders", "-net", "nowhere"}, -3, "net not found"},
        {{"srv_dex", "orders", "-net", "testnet", "-unsigned", "-addr", seller}, -2, "-unsigned not supported for orders"},
        {{"srv_dex", "purchase", "-net", "testnet", "-unsigned", "-w", "keeper", "-addr", seller}, -2,
         "-unsigned requires -addr"},
        {{"srv_dex", "order", "-net", "testnet", "-unsigned"}, -2, "-unsigned requires -addr"},
        {{"srv_dex", "migrate", "-net", "testnet", "-w", "keeper", "-addr", seller}, -2,
         "-w and -addr are mutually exclusive"},
        {{"srv_dex", "orders", "-net", "testnet", "-addr", "no-such-address"}, -2, "bad addr no-such-address"},
        {{"srv_dex", "orders", "-net", "testnet", "-seller", "nope"}, -2, "bad seller address nope"},
        {{"srv_dex", "orders", "-net", "testnet", "-pair", "/ZORB"}, -2,
         "bad -pair \"/ZORB\": missing or malformed separator"},
        {{"srv_dex", "orders", "-net", "testnet", "-pair", "KELPZORB"}, -2,
         "bad -pair \"KELPZORB\": missing or malformed separator"},
        {{"srv_dex", "orders", "-net", "testnet", "-pair", "ABCDEFGHIJKLMNOPQRSTUVWX/ZORB"}, -2,
         "bad -pair \"ABCDEFGHIJKLMNOPQRSTUVWX/ZORB\": missing or malformed separator"},
        {{"srv_dex", "orders", "-net", "testnet", "-pair", "KELP/  "}, -2,
         "bad -pair \"KELP/  \": empty or invalid quote token"},
        {{"srv_dex", "orders", "-net", "testnet", "-pair", "   /ZORB"}, -2, "bad -pair \"   /ZORB\": empty base token"},
        {{"srv_dex", "orders", "-net", "testnet", "-pair", "ZORB/ZORB"}, -2, "bad -pair \"ZORB/ZORB\": same token"},
    };
    for (const row &r : rows) {
        cli_result c = run_cli(r.words);
        EXPECT_EQ(c.rc, r.rc) << r.message;
        EXPECT_EQ(c.error(), r.message);
        // A frame error gives the errors object and no reply object.
        EXPECT_EQ(json_object_array_length(c.reply), 1u) << c.text();
    }
    // Once the frame passes, a purchase with both -w and -addr reaches its subcommand.
    cli_result c = run_cli({"srv_dex", "purchase", "-net", "testnet", "-w", "keeper", "-addr", seller});
    EXPECT_EQ(c.error(), "missing -order");
}

TEST_F(DexSrvCliTest, CommonOptionsIntoTheFrame)
{
    auto frame = [&](std::vector<std::string> a_extra, zyr_dex::dex_cli_frame_t &f) {
        std::vector<std::string> w = {"srv_dex", "orders", "-net", "testnet"};
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        std::vector<char *> argv;
        for (std::string &s : w)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        json_object *reply = json_object_new_array();
        int rc = zyr_dex::s_dex_cli_frame_parse(&f, (int)w.size(), argv.data(), reply);
        json_object_put(reply);
        f.argv = nullptr;
        return rc;
    };
    // Either order of the tickers, blanks around '/', long tickers cut only in the pair text.
    struct pair_row {
        const char *text, *base, *quote, *pair_str;
    } pairs[] = {
        {"QAV/ABC", "ABC", "QAV", "ABC/QAV"},
        {"ABC/QAV", "ABC", "QAV", "ABC/QAV"},
        {"ABC / QAV", "ABC", "QAV", "ABC/QAV"},
        {" ABC/QAV", " ABC", "QAV", " ABC/QAV"},
        {"LONGTICKER1/QAV", "LONGTICKER1", "QAV", "LONGTICKE/QAV"},
    };
    for (const pair_row &p : pairs) {
        zyr_dex::dex_cli_frame_t f;
        ASSERT_EQ(frame({"-pair", p.text}, f), 0) << p.text;
        EXPECT_TRUE(f.has_pair);
        EXPECT_STREQ(f.base, p.base);
        EXPECT_STREQ(f.quote, p.quote);
        EXPECT_STREQ(f.pair_str, p.pair_str);
    }
    struct fee_row {
        const char *text;
        uint256_t value;
    } fees[] = {
        {"1.5", cents(150)},
        {"15", u(15)},
        {"1.5e+18", cents(150)},
        {"0.1234567890123456789", uint256_0},
        {"abc", uint256_0},
    };
    for (const fee_row &r : fees) {
        zyr_dex::dex_cli_frame_t f;
        ASSERT_EQ(frame({"-fee", r.text, "-value", r.text}, f), 0);
        EXPECT_EQ(compare256(f.fee, r.value), 0) << r.text;
        EXPECT_EQ(compare256(f.value, r.value), 0) << r.text;
    }
    // An option word given last has no value: it counts as absent.
    zyr_dex::dex_cli_frame_t f;
    ASSERT_EQ(frame({"-fee"}, f), 0);
    EXPECT_EQ(f.fee_str, nullptr);
    ASSERT_EQ(frame({"-pair"}, f), 0);
    EXPECT_FALSE(f.has_pair);
    ASSERT_EQ(frame({"-seller", m_seller_text}, f), 0);
    EXPECT_TRUE(f.has_seller);
    EXPECT_TRUE(zyr_dex::s_addr_equal(&f.seller, &m_addr));
}

TEST_F(DexSrvCliTest, TailReportsComposerCodesAndJoinsErrors)
{
    // A composer's code outside its table is reported with the table's fallback text, and the
    // reply object with "command" still comes after the errors.
    json_object *reply = json_object_new_array();
    zyr_dex::dex_cli_frame_t f = {};
    f.cmd = zyr_dex::ZYR_DEX_CMD_PURCHASE_AUTO;
    f.rc = 99;
    f.rc_str = zyr_dex_create_error_str(99);
    EXPECT_EQ(zyr_dex::s_dex_cli_tail(&f, reply), 99);
    EXPECT_STREQ(json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN),
                 R"([{"errors":[{"code":99,"message":"error 99: unknown error"}]},{"command":"purchase_auto"}])");
    json_object_put(reply);

    // A slot holding another JSON type is given an array.
    cli_result o = run_cli({"srv_dex", "orders"}, json_object_new_string("stale"));
    EXPECT_STREQ(json_object_to_json_string_ext(o.reply, JSON_C_TO_STRING_PLAIN),
                 R"([{"errors":[{"code":-1,"message":"too few arguments"}]}])");

    // New errors join an "errors" object the reply already holds.
    json_object *prior = json_object_new_array();
    zyr_json_rpc_error_add(prior, 7, "earlier");
    cli_result c = run_cli({"srv_dex", "orders", "-net"}, prior);
    EXPECT_STREQ(json_object_to_json_string_ext(c.reply, JSON_C_TO_STRING_PLAIN),
                 R"([{"errors":[{"code":7,"message":"earlier"},{"code":-2,"message":"-net required"}]}])");
}

TEST_F(DexSrvCliTest, TailPlacesOrReturnsTheComposedTransaction)
{
    auto composed = [&]() {
        // Fresh inputs each time: an earlier one may wait in the mempool.
        fund(u(50), "ZORB");
        fund(u(1000), "TKN");
        uint256_t value = u(50), rate = cents(250), fee = u(3);
        zyr_chain_datum_tx_t *tx = nullptr;
        EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "KELP", "ZORB", &value, &rate, 0, &fee, nullptr, &m_addr, &tx),
                  0);
        return tx;
    };
    auto keys = [](json_object *o) {
        std::string k;
        json_object_object_foreach(o, key, val)
        {
            (void)val;
            k += std::string(key) + ",";
        }
        return k;
    };
    // Unsigned: the transaction's JSON after the subcommand's keys and "command".
    json_object *reply = json_object_new_array();
    dex_cli_frame_t f = {};
    f.cmd = ZYR_DEX_CMD_ORDER;
    f.net = &m_net;
    f.is_unsigned = true;
    f.has_addr = true;
    f.addr = m_addr;
    f.tx = composed();
    ASSERT_NE(f.tx, nullptr);
    f.reply_obj = json_object_new_object();
    json_object_object_add(f.reply_obj, "own", json_object_new_int(1));
    EXPECT_EQ(s_dex_cli_tail(&f, reply), 0);
    EXPECT_EQ(f.tx, nullptr);
    ASSERT_EQ(json_object_array_length(reply), 1u);
    json_object *o = json_object_array_get_idx(reply, 0);
    EXPECT_EQ(keys(o), "own,command,status,unsigned,addr,tx,");
    EXPECT_EQ(str(o, "addr"), m_seller_text);
    json_object_put(reply);

    // Signed, into the mempool of the network's transaction chain: its hash text.
    reply = json_object_new_array();
    f = {};
    f.cmd = ZYR_DEX_CMD_ORDER;
    f.net = &m_net;
    f.tx = composed();
    ASSERT_NE(f.tx, nullptr);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&f.tx, m_payer), 1);
    ASSERT_NE(zyr_chain_net_get_default_chain_by_chain_type(&m_net, 3), nullptr);
    EXPECT_EQ(s_dex_cli_tail(&f, reply), 0) << json_object_to_json_string(reply);
    o = json_object_array_get_idx(reply, 0);
    EXPECT_EQ(keys(o), "command,tx_hash,");
    EXPECT_EQ(str(o, "tx_hash").size(), 66u);
    json_object_put(reply);

    // No chain takes transactions: the failure, with the reply object kept.
    reply = json_object_new_array();
    zyr_chain_net_t bare = m_net;
    bare.chains = nullptr;
    bare.chains_count = 0;
    f = {};
    f.cmd = ZYR_DEX_CMD_ORDER;
    f.net = &bare;
    f.tx = composed();
    ASSERT_NE(f.tx, nullptr);
    EXPECT_EQ(s_dex_cli_tail(&f, reply), -3);
    EXPECT_STREQ(json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN),
                 R"([{"errors":[{"code":-3,"message":"cannot place TX to mempool"}]},{"command":"order"}])");
    json_object_put(reply);
}

TEST_F(DexSrvCliTest, EmptyBookAndUnlistedPairOnBothPaths)
{
    for (bool cached : {false, true}) {
        if (cached)
            cache_on();
        cli_result c = orders();
        EXPECT_EQ(c.rc, 0);
        EXPECT_EQ(c.text(), R"([{"orders":[],"command":"orders"}])");
    }
    cache_off();
    // An order of a pair off the whitelist sits in the ledger: listed by the unfiltered scan,
    // never when the pair is asked for.
    stored("MZORB", "ZORB", 5, 1000);
    EXPECT_EQ(json_object_array_length(orders().orders()), 1u);
    EXPECT_EQ(json_object_array_length(orders({"-pair", "ZORB/MZORB"}).orders()), 0u);
    cache_on();
    EXPECT_EQ(json_object_array_length(orders().orders()), 0u);
    EXPECT_EQ(json_object_array_length(orders({"-pair", "ZORB/MZORB"}).orders()), 0u);
}

TEST_F(DexSrvCliTest, OneBookReadThroughTheLedgerAndTheCache)
{
    zyr_hash_fast_t ask = compose("KELP", "ZORB", u(90), 0);
    zyr_hash_fast_t from_origin = compose("ZORB", "KELP", u(40), 0x80);
    zyr_hash_fast_t aon = compose("ZORB", "TKN", u(70), 0xE4);
    zyr_hash_fast_t small = compose("ZORB", "KELP", u(3), 0);
    zyr_hash_fast_t small_tail = partial(small, small, "ZORB", 3, 2);
    zyr_hash_fast_t half = compose("KELP", "ZORB", u(100), 0x80 | 50);
    zyr_hash_fast_t half_tail = partial(half, half, "KELP", 100, 60);

    auto by_root = [](const cli_result &c) {
        std::map<std::string, json_object *> m;
        json_object *a = c.orders();
        for (size_t i = 0; a && i < json_object_array_length(a); i++)
            m[str(json_object_array_get_idx(a, i), "root")] = json_object_array_get_idx(a, i);
        return m;
    };
    cli_result ledger_view = orders();
    cache_on();
    cli_result cache_view = orders();
    ASSERT_EQ(ledger_view.rc, 0);
    ASSERT_EQ(cache_view.rc, 0);
    auto l = by_root(ledger_view), c = by_root(cache_view);
    ASSERT_EQ(l.size(), 5u) << ledger_view.text();
    ASSERT_EQ(c.size(), 5u) << cache_view.text();
    // Both paths give the same objects, key for key in the same order.
    for (auto &[root, obj] : l) {
        ASSERT_TRUE(c.count(root)) << root;
        EXPECT_STREQ(json_object_to_json_string_ext(obj, JSON_C_TO_STRING_PLAIN),
                     json_object_to_json_string_ext(c[root], JSON_C_TO_STRING_PLAIN));
    }
    for (auto *view : {&l, &c}) {
        auto &m = *view;
        // A root order: its own hash as root and tail; no expiry, no "expires".
        json_object *o = m[hex(ask)];
        EXPECT_EQ(str(o, "pair"), "KELP/ZORB");
        EXPECT_EQ(str(o, "side"), "ASK");
        EXPECT_EQ(str(o, "tail"), hex(ask));
        EXPECT_EQ(str(o, "value_sell"), "0.00000000000000009");
        EXPECT_EQ(str(o, "seller"), m_seller_text);
        EXPECT_FALSE(has(o, "expires"));
        EXPECT_FALSE(has(o, "min_fill_from_origin"));
        EXPECT_EQ(str(m[hex(from_origin)], "side"), "BID");
        // 0x80: from origin, no percent.
        o = m[hex(from_origin)];
        EXPECT_EQ(str(o, "min_fill_pct"), "0");
        EXPECT_EQ(str(o, "min_fill_value"), "0.0");
        EXPECT_EQ(str(o, "min_fill_from_origin"), "true");
        // 0xE4: all or nothing counts the whole current value.
        o = m[hex(aon)];
        EXPECT_EQ(str(o, "min_fill_pct"), "100");
        EXPECT_EQ(str(o, "min_fill_value"), str(o, "value_sell"));
        // 3 locked, 2 left: 33 percent, rounded down.
        o = m[hex(small)];
        EXPECT_EQ(str(o, "tail"), hex(small_tail));
        EXPECT_EQ(str(o, "filled_pct"), "33");
        EXPECT_EQ(str(o, "locked_initial"), "0.000000000000000003");
        // Half of the opening value, whatever is left now.
        o = m[hex(half)];
        EXPECT_EQ(str(o, "tail"), hex(half_tail));
        EXPECT_EQ(str(o, "min_fill_value"), "0.00000000000000005");
        EXPECT_EQ(str(o, "filled_pct"), "40");
    }
    // With -pair no object carries "pair"; -seller narrows to the payer's own.
    for (bool cached : {true, false}) {
        if (!cached)
            cache_off();
        cli_result p = orders({"-pair", "ZORB/KELP"});
        ASSERT_EQ(json_object_array_length(p.orders()), 4u) << p.text();
        for (size_t i = 0; i < 4; i++)
            EXPECT_FALSE(has(json_object_array_get_idx(p.orders(), i), "pair"));
        zyr_chain_addr_t other = node_test::addr(0x42, c_ledger_net);
        EXPECT_EQ(json_object_array_length(orders({"-seller", zyr_chain_addr_to_str_static_(&other).s}).orders()), 0u);
        EXPECT_EQ(json_object_array_length(orders({"-seller", m_seller_text}).orders()), 5u);
    }
}

TEST_F(DexSrvCliTest, OrderOfResultsPagingAndExpiry)
{
    at(5000);
    zyr_hash_fast_t late = stored("KELP", "ZORB", 5, 300);
    zyr_hash_fast_t early = stored("KELP", "ZORB", 6, 100, 5000);
    zyr_hash_fast_t mid = stored("ZORB", "KELP", 7, 200);
    stored("KELP", "ZORB", 8, 400, 4999);
    auto roots = [](const cli_result &c) {
        std::vector<std::string> v;
        for (size_t i = 0; c.orders() && i < json_object_array_length(c.orders()); i++)
            v.push_back(str(json_object_array_get_idx(c.orders(), i), "root"));
        return v;
    };
    // Without the cache the listing keeps the ledger's own order; the order expiring now is
    // listed, the one a second earlier is not.
    std::vector<std::string> walk;
    zyr_ledger_datum_iter_t *it = zyr_ledger_datum_iter_create(&m_net);
    for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(it); tx; tx = zyr_ledger_datum_iter_get_next(it))
        if (zyr_chain_datum_tx_out_cond_get(tx, DEX, nullptr) && tx->header.ts_created != 400)
            walk.push_back(hex(it->cur_hash));
    zyr_ledger_datum_iter_delete(it);
    cli_result l = orders();
    EXPECT_EQ(roots(l), walk);
    EXPECT_EQ(roots(l).size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        json_object *o = json_object_array_get_idx(l.orders(), i);
        EXPECT_EQ(has(o, "expires"), str(o, "root") == hex(early)) << i;
    }
    for (const char *all : {"0", "-3"})
        EXPECT_EQ(roots(orders({"-limit", all})).size(), 3u);
    EXPECT_EQ(roots(orders({"-limit", "1", "-offset", "1"})), (std::vector<std::string>{walk[1]}));
    EXPECT_EQ(roots(orders({"-offset", "3"})).size(), 0u);
    // Options of the subcommand are read from index 3: directly after the name they are not seen.
    EXPECT_EQ(roots(run_cli({"srv_dex", "orders", "-limit", "1", "-net", "testnet"})).size(), 3u);

    // The cache sorts the page by creation time; the page is cut in walk order (asks by rate,
    // then bids), so the second page of one holds the second ask, not the second oldest.
    cache_on();
    EXPECT_EQ(roots(orders()), (std::vector<std::string>{hex(early), hex(mid), hex(late)}));
    std::vector<std::string> asks = roots(orders({"-limit", "2"}));
    EXPECT_EQ(asks.size(), 2u);
    EXPECT_EQ(std::count(asks.begin(), asks.end(), hex(mid)), 0);
    EXPECT_EQ(roots(orders({"-limit", "1", "-offset", "2"})), (std::vector<std::string>{hex(mid)}));
    at(5001);
    EXPECT_EQ(roots(orders()), (std::vector<std::string>{hex(mid), hex(late)}));
}

} // namespace
