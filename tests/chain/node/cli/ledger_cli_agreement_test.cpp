// The chain SDK's readers of "ledger info" against the node's handler: a fake node answers each
// line with the handler's own reply over the real ledger, and the composers' readers take from
// it what the ledger holds. The datum reader rebuilds the transaction with its conditional
// output, that output's spender and the ticker; the final-chain walk reaches the ledger's own
// end of the chain; the shared-funds refill pays in the ticker the record names; an unknown
// hash reads as no transaction everywhere.
#include "chain/node/cli/ledger_cli_test_support.h"

#include "chain/wallet/zyr_chain_tx_compose.h"
#include "tests/chain/wallet/compose_node.h"
#include "tests/fakenode/fakenode_std.h"
#include "tests/sdk/io/reactor_test.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace ledger_cli_test;

constexpr auto c_pay = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;

class LedgerCliAgreement : public LedgerCliFixture {
protected:
    static void SetUpTestSuite()
    {
        s_reactor = new zyr_test::reactor_scope(1);
        s_node = new ZyrFakeNodeStd();
    }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
        delete s_reactor;
        s_reactor = nullptr;
    }
    void SetUp() override
    {
        LedgerCliFixture::SetUp();
        ASSERT_TRUE(s_reactor->ok);
        ASSERT_TRUE(s_node->ok());
        s_node->clear();
        zyr_chain_tx_compose_set_wait_ms(0);
        // Every line a reader may send, answered by the handler.
        for (const zyr_hash_fast_t &h : {c0, c1, c2, x, hash(0x99)})
            for (bool tx_to_json : {true, false})
                serve(info(hex(h), tx_to_json));
    }
    static void serve(std::vector<std::string> a_words)
    {
        std::string line = "ledger";
        for (const std::string &w : a_words)
            line += " " + w;
        EXPECT_TRUE(s_node->fixture(line, body(run(std::move(a_words)))));
    }
    zyr_chain_tx_compose_config_t *config(const char *a_native = "TKN")
    {
        return zyr_chain_tx_compose_config_init(
            compose_test::node_at(c_ledger_net, "testnet", a_native, "127.0.0.1", s_node->port(), nullptr));
    }
    // Ends the context; its reply's text.
    static std::string end(zyr_chain_tx_compose_config_t *a_config)
    {
        json_object *reply = zyr_chain_tx_compose_config_return_response(a_config);
        std::string text = json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN);
        json_object_put(reply);
        return text;
    }

    static inline zyr_test::reactor_scope *s_reactor = nullptr;
    static inline ZyrFakeNodeStd *s_node = nullptr;
};

TEST_F(LedgerCliAgreement, DatumReaderTakesOutputSpenderAndTicker)
{
    const struct {
        zyr_hash_fast_t hash;
        const tx_builder *tx;
        int idx;
        std::string spent_by; // empty: unspent
        const char *ticker;
    } rows[] = {
        {c0, &m_c0, 1, hex(c1), "KELP"},
        {c1, &m_c1, 0, hex(c2), "TKN"},
        {c2, &m_c2, 0, "", "TKN"},
    };
    for (const auto &r : rows) {
        zyr_chain_tx_compose_config_t *c = config();
        void *cond = nullptr;
        char *spent_by = nullptr, *ticker = nullptr;
        int idx = -1;
        zyr_chain_datum_tx_t *tx =
            zyr_chain_tx_compose_get_datum_info(hex(r.hash).c_str(), c, c_pay, &cond, &spent_by, &ticker, &idx, true);
        if (!tx) {
            ADD_FAILURE() << end(c);
            continue;
        }
        const size_t size = zyr_chain_datum_tx_get_size(r.tx->tx);
        EXPECT_EQ(zyr_chain_datum_tx_get_size(tx), size);
        EXPECT_EQ(memcmp(tx, r.tx->tx, size), 0);
        EXPECT_EQ(idx, r.idx);
        ASSERT_NE(cond, nullptr);
        EXPECT_EQ(((zyr_chain_tx_out_cond_t *)cond)->subtype, c_pay);
        EXPECT_EQ(spent_by ? std::string(spent_by) : std::string(), r.spent_by);
        EXPECT_STREQ(ticker, r.ticker);
        free(cond);
        free(spent_by);
        free(ticker);
        zyr_chain_datum_tx_delete(tx);
        EXPECT_EQ(end(c), "{}");
    }

    zyr_chain_tx_compose_config_t *c = config();
    EXPECT_EQ(zyr_chain_tx_compose_get_datum_info(hex(hash(0x99)).c_str(), c, c_pay, nullptr, nullptr, nullptr,
                                                  nullptr, true),
              nullptr);
    const std::string text = end(c);
    EXPECT_NE(text.find(R"({"code":-3,"message":"Failed to get response from remote node\n"})"), std::string::npos)
        << text;
}

TEST_F(LedgerCliAgreement, FinalChainWalkEndsWhereTheLedgerDoes)
{
    const zyr_hash_fast_t ledger_end = zyr_ledger_get_final_chain_tx_hash(ledger(), c_pay, &c0, false);
    ASSERT_TRUE(same(ledger_end, c2));
    for (const zyr_hash_fast_t &from : {c0, c1, c2}) {
        zyr_chain_tx_compose_config_t *c = config();
        const zyr_hash_fast_t last = zyr_ledger_get_final_chain_tx_hash_compose(c_pay, &from, c);
        EXPECT_EQ(hex(last), hex(c2)) << "from " << hex(from);
        (void)end(c);
    }
    // A hash the ledger does not hold ends the walk where it starts.
    const zyr_hash_fast_t unknown = hash(0x99);
    zyr_chain_tx_compose_config_t *c = config();
    EXPECT_EQ(hex(zyr_ledger_get_final_chain_tx_hash_compose(c_pay, &unknown, c)), hex(unknown));
    (void)end(c);
}

TEST_F(LedgerCliAgreement, SharedRefillPaysInTheRecordsTicker)
{
    const zyr_chain_addr_t wallet = addr(0x41, c_ledger_net);
    const std::string wallet_text = zyr_chain_addr_to_str_static_(&wallet).s;
    EXPECT_TRUE(s_node->fixture("net get fee", R"({"result":[{"fees":{"network":{"balance":"0","addr":")" +
                                                   wallet_text + R"("}}}]})"));
    EXPECT_TRUE(s_node->fixture(
        "wallet outputs",
        R"({"result":[[{"outs":[{"value_mivanto":"1000","prev_hash":")" + hex(hash(0x51)) + R"(","out_prev_idx":0}]}]]})"));
    // The walk stops at the shared-funds record, which this node does not give; by then the
    // wallet's outputs were asked for in the record's ticker.
    json_object *reply = zyr_chain_tx_compose_wallet_shared_refill(
        compose_test::node_at(c_ledger_net, "testnet", "TKN", "127.0.0.1", s_node->port(), nullptr), &wallet, "5", "1",
        hex(c0).c_str());
    ASSERT_NE(reply, nullptr);
    const std::string text = json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN);
    json_object_put(reply);
    EXPECT_NE(text.find("Can't get shared info"), std::string::npos) << text;
    std::vector<std::string> tokens;
    json_object *records = s_node->records();
    for (size_t i = 0; i < json_object_array_length(records); i++) {
        json_object *w = nullptr;
        json_object_object_get_ex(json_object_array_get_idx(records, i), "words", &w);
        for (size_t j = 0; j + 1 < json_object_array_length(w); j++)
            if (!strcmp(json_object_get_string(json_object_array_get_idx(w, j)), "-token"))
                tokens.push_back(json_object_get_string(json_object_array_get_idx(w, j + 1)));
    }
    json_object_put(records);
    EXPECT_EQ(tokens, (std::vector<std::string>{"TKN", "KELP"}));

    // An unknown hold transaction: no ledger record.
    reply = zyr_chain_tx_compose_wallet_shared_refill(
        compose_test::node_at(c_ledger_net, "testnet", "TKN", "127.0.0.1", s_node->port(), nullptr), &wallet, "5", "1",
        hex(hash(0x99)).c_str());
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(std::string(json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN))
                  .find(R"({"code":3,"message":"Can't get ledger info"})"),
              std::string::npos)
        << json_object_to_json_string(reply);
    json_object_put(reply);
}

} // namespace
