// The "ledger" command called as the node's command server calls it, over a real ledger: the
// word checks, the record of a transaction in both forms (the JSON form reads back to the
// stored bytes; spent outputs name their spenders), and the registration with the command
// server.
#include "chain/node/cli/ledger_cli_test_support.h"

#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/io/zyr_cli_server.h"

namespace {

using namespace ledger_cli_test;

// Runs the ledger command handler through the fixture's run(), and in the last test through the
// command server's table, over a ledger that holds c0, c1, c2 and x. The fixture builds that
// ledger again for each test, so a test may free it or store more in it. A successful reply is
// read in steps: record() takes its single element, at() takes a key from that, and plain() gives
// compact JSON text to compare. Failures are read from the reply's error entries, whose code
// matches the handler's return code.
class LedgerCliTest : public LedgerCliFixture {
protected:
    static json_object *at(json_object *o, const char *k)
    {
        // A null object, a missing key and a JSON null all come back as a null pointer, so calls
        // can be nested. The result is borrowed from the object.
        json_object *v = nullptr;
        return o && json_object_object_get_ex(o, k, &v) ? v : nullptr;
    }
    static std::string plain(json_object *o)
    {
        return o ? json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN) : "<none>";
    }
    // The one record of a successful reply.
    static json_object *record(const answer &a)
    {
        // EXPECT is used because ASSERT can't return from a function with a result. Callers
        // therefore check for null themselves. The record belongs to the reply and is valid only
        // as long as that is.
        EXPECT_EQ(a.rc, 0) << plain(a.reply);
        EXPECT_EQ(json_object_array_length(a.reply), 1u) << plain(a.reply);
        return json_object_array_length(a.reply) ? json_object_array_get_idx(a.reply, 0) : nullptr;
    }
    static std::string spent(const char *a_key, int a_n, const zyr_hash_fast_t &a_by, const char *a_by_key)
    {
        // Comparison is by text, so the order of the keys counts: spent("out_idx", 0, x,
        // "spent_by_tx") gives {"out_idx":0,"spent_by_tx":"..."} with the hash of x.
        return std::string("{\"") + a_key + "\":" + std::to_string(a_n) + ",\"" + a_by_key + "\":\"" + hex(a_by) +
               "\"}";
    }
};

TEST_F(LedgerCliTest, WordChecks)
{
    const std::string unknown = hex(hash(0x99));
    // The rows also fix the order of the checks: without -net the answer is 102 though the hash is
    // good. A "-hash" that ends the line counts as missing.
    struct row {
        std::vector<std::string> words;
        int rc;
        std::string message;
    } rows[] = {
        {{}, 1, "Subcommand required. Use: ledger info -hash <tx_hash> -net <net_name> [-tx_to_json]"},
        {{"list", "-net", "testnet"}, 1,
         "Invalid subcommand 'list'. Use: ledger info -hash <tx_hash> -net <net_name> [-tx_to_json]"},
        {{"info", "-hash", hex(c0)}, 102, "ledger requires parameter '-net'"},
        {{"info", "-hash", hex(c0), "-net", "nowhere"}, 103, "Network nowhere not found"},
        {{"info", "-net", "testnet"}, 2, "ledger info requires parameter '-hash'"},
        {{"info", "-net", "testnet", "-hash"}, 2, "ledger info requires parameter '-hash'"},
        {{"info", "-hash", "0x12", "-net", "testnet"}, 3, "Can't recognize '0x12' as a hex or base58 hash"},
        {{"info", "-hash", unknown, "-net", "testnet", "-tx_to_json"}, 5,
         "Can't find transaction " + unknown + " in the ledger of testnet"},
        {{"info", "-hash", unknown, "-net", "testnet"}, 5,
         "Can't find transaction " + unknown + " in the ledger of testnet"},
    };
    for (const row &r : rows) {
        answer a = run(r.words);
        EXPECT_EQ(a.rc, r.rc) << plain(a.reply);
        // The error entry is the reply's first element: the callers read it there.
        ASSERT_EQ(json_object_array_length(a.reply), 1u) << plain(a.reply);
        EXPECT_EQ(a.errors(), (std::vector<std::pair<int, std::string>>{{r.rc, r.message}})) << plain(a.reply);
    }
}

TEST_F(LedgerCliTest, NetworkWithoutLedger)
{
    // The pointer is cleared after the free so that the handler meets a network without a ledger,
    // not a freed one. The hash is a stored one, which leaves the ledger as the only thing to fail
    // on.
    zyr_ledger_handle_free(m_net.ledger);
    m_net.ledger = nullptr;
    answer a = run(info(hex(c0), true));
    EXPECT_EQ(a.rc, 4);
    EXPECT_EQ(a.errors(), (std::vector<std::pair<int, std::string>>{{4, "Network testnet has no ledger"}}));
}

TEST_F(LedgerCliTest, JsonFormReadsBackWithTickerAndSpenders)
{
    // Spent outputs are listed by output index, not in the order they were spent: the fixture
    // spends output 1 of c0 before output 0. Output 1 of c1 is unspent and so not listed, and c2
    // still has an empty array.
    const struct {
        zyr_hash_fast_t hash;
        const tx_builder *tx;
        const char *ticker;
        std::string spent_outs;
    } rows[] = {
        {c0, &m_c0, "KELP",
         "[" + spent("out_idx", 0, x, "spent_by_tx") + "," + spent("out_idx", 1, c1, "spent_by_tx") + "]"},
        {c1, &m_c1, "TKN", "[" + spent("out_idx", 0, c2, "spent_by_tx") + "]"},
        {c2, &m_c2, "TKN", "[]"},
    };
    for (const auto &r : rows) {
        answer a = run(info(hex(r.hash), true));
        json_object *rec = record(a);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(plain(at(rec, "token_ticker")), std::string("\"") + r.ticker + "\"");
        EXPECT_EQ(plain(at(rec, "spent_outs")), r.spent_outs);
        zyr_chain_datum_tx_t *back = nullptr;
        // The whole record goes to the reader, so the added ticker and spender keys must not
        // disturb it.
        ASSERT_EQ(zyr_chain_tx_datum_from_json(rec, nullptr, nullptr, &back, nullptr, nullptr), 0) << plain(rec);
        const size_t size = zyr_chain_datum_tx_get_size(r.tx->tx);
        // The sizes must agree first, or memcmp could read past the shorter transaction.
        ASSERT_EQ(zyr_chain_datum_tx_get_size(back), size);
        EXPECT_EQ(memcmp(back, r.tx->tx, size), 0);
        zyr_chain_datum_tx_delete(back);
    }
    // Base58 names the same transaction.
    const std::string b58 = zyr_enc_base58_encode_hash_to_str_static_(&c0).text;
    // The replies are compared whole, so the form in which the hash was asked for may not show
    // anywhere in them.
    EXPECT_EQ(plain(run(info(b58, true)).reply), plain(run(info(hex(c0), true)).reply));
}

TEST_F(LedgerCliTest, DumpFormCountsOutputsFromOne)
{
    answer a = run(info(hex(c0), false));
    json_object *rec = record(a);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(plain(at(rec, "hash")), "\"" + hex(c0) + "\"");
    EXPECT_EQ(plain(at(rec, "token_ticker")), "\"KELP\"");
    std::vector<std::string> types;
    json_object *items = at(rec, "items");
    for (size_t i = 0; i < json_object_array_length(items); i++)
        types.push_back(json_object_get_string(at(json_object_array_get_idx(items, i), "type")));
    // The items keep the order in which the fixture added them.
    EXPECT_EQ(types, (std::vector<std::string>{"in", "out", "out_cond"}));
    // Output 0 of c0 appears as 1 and output 1 as 2, with the same spenders as in the JSON form.
    EXPECT_EQ(plain(at(rec, "spent_OUTs")),
              "[" + spent("OUT - ", 1, x, "is_spent_by_tx") + "," + spent("OUT - ", 2, c1, "is_spent_by_tx") + "]");
    // Keys are case sensitive: the lower-case name belongs to the JSON form only.
    EXPECT_EQ(at(rec, "spent_outs"), nullptr);

    // The older key set keeps the spent outputs' keys.
    answer old = run(info(hex(c0), false), 1);
    rec = record(old);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(plain(at(rec, "token ticker")), "\"KELP\"");
    EXPECT_NE(at(rec, "ITEMS"), nullptr);
    EXPECT_EQ(plain(at(rec, "spent_OUTs")),
              "[" + spent("OUT - ", 1, x, "is_spent_by_tx") + "," + spent("OUT - ", 2, c1, "is_spent_by_tx") + "]");
}

TEST_F(LedgerCliTest, RecordWithoutTickerNamesNone)
{
    tx_builder t;
    // The output itself names TKN, so a reply that took the ticker from the transaction would be
    // caught.
    t.in(hash(0x12), 0).out_std(addr(0x24, c_ledger_net), 1, "TKN");
    const zyr_hash_fast_t h = store(t, "");
    for (int version : {1, 2})
        for (bool tx_to_json : {true, false}) {
            answer a = run(info(hex(h), tx_to_json), version);
            json_object *rec = record(a);
            // Each of the four replies is checked for both spellings, since the version decides
            // which one is used.
            EXPECT_EQ(at(rec, "token_ticker"), nullptr) << plain(rec);
            EXPECT_EQ(at(rec, "token ticker"), nullptr) << plain(rec);
        }
}

// The node's table of command words binds "ledger": the command server finds the handler and
// hands it the reply array in the reply slot.
TEST_F(LedgerCliTest, CommandServerReachesTheHandler)
{
    ASSERT_EQ(zyr_chain_node_cli_commands_init(), 0);
    zyr_cli_cmd_t *cmd = zyr_cli_server_cmd_find("ledger");
    ASSERT_NE(cmd, nullptr);
    EXPECT_STREQ(cmd->doc, "Ledger commands");
    std::vector<std::string> line = info(hex(c1), true);
    // info() leaves out the command word, which run() would have added.
    line.insert(line.begin(), "ledger");
    words w(line);
    void *slot = json_object_new_array();
    EXPECT_EQ(cmd->func(w.argc(), w.argv.data(), &slot, 2), 0);
    EXPECT_EQ(plain((json_object *)slot), plain(run(info(hex(c1), true)).reply));
    // This array was made here and is held by no answer, so the test gives up the reference
    // itself.
    json_object_put((json_object *)slot);
    // A slot that holds no array gets one.
    slot = nullptr;
    EXPECT_EQ(cmd->func(w.argc(), w.argv.data(), &slot, 2), 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(json_object_array_length((json_object *)slot), 1u);
    json_object_put((json_object *)slot);
    zyr_chain_node_cli_commands_deinit();
    // After deinit the word must no longer lead to a handler.
    EXPECT_EQ(zyr_cli_server_cmd_find("ledger"), nullptr);
}

} // namespace
