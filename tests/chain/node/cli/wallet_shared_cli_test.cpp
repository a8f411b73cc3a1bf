// The node command "wallet shared": dispatch codes, and hold, info, history and list over a
// ledger stand-in and the in-memory global database.
#include <gtest/gtest.h>

#include <json-c/json.h>
#include <stdio.h>
#include <unistd.h>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet_shared.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/node/node_test_support.h"
#include "sdk/core/zyr_config.h"

namespace {

using namespace node_test;

// Transactions the ledger stand-in holds, by hex hash; every chain ends at its first transaction.
std::map<std::string, zyr_chain_datum_tx_t *> g_ledger;
zyr_chain_datum_tx_t *s_find(void *, const zyr_hash_fast_t *h)
{
    auto it = g_ledger.find(hex(*h));
    return it == g_ledger.end() ? nullptr : it->second;
}
zyr_hash_fast_t s_final(zyr_ledger_t *, int, const zyr_hash_fast_t *h, bool) { return *h; }
const char *s_ticker(void *, const zyr_hash_fast_t *) { return "TKN"; }
const zyr_chain_token_entry_t g_token = {"TKN", nullptr, 0, 0, 0};
const zyr_chain_token_entry_t *s_token(void *, const char *t) { return strcmp(t, "TKN") ? nullptr : &g_token; }
const char *s_desc(zyr_ledger_t *, const char *) { return "test token"; }

// The suite's wallets folder with this file's funding wallet in it.
std::string wallets_dir()
{
    static std::string s_dir = [] {
        std::string l_dir = shared_wallets_dir();
        zyr_sign_type_t l_dil = zyr_sign_type_from_str("sig_dil");
        const char l_seed[] = "shared cli funder";
        zyr_chain_wallet_t *w = zyr_chain_wallet_create_with_seed_multi("funder", l_dir.c_str(), &l_dil, 1, l_seed,
                                                                       sizeof(l_seed), nullptr);
        EXPECT_TRUE(w);
        zyr_chain_wallet_close(w);
        return l_dir;
    }();
    return s_dir;
}

class SharedCliTest : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        wallets_dir();
        ASSERT_NE(add_cluster("local.*", 0), nullptr);
        view().tx_find_by_hash = s_find;
        view().tx_get_token_ticker_by_hash = s_ticker;
        view().token_find = s_token;
        view().outs_unspent_by_addr = ledger_outs_unspent;
        m_node.final_chain_tx_hash = s_final;
        m_node.token_description = s_desc;
        ledger_outs().clear();
    }
    void TearDown() override
    {
        for (auto &p : g_ledger)
            zyr_chain_datum_tx_delete(p.second);
        g_ledger.clear();
        json_object_put(m_reply);
        NodeFixture::TearDown();
    }
    int run(std::vector<std::string> a_words)
    {
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        a_words.insert(a_words.begin(), {"wallet", "shared"});
        std::vector<char *> argv;
        for (auto &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        return zyr_chain_wallet_shared_cli((int)a_words.size(), argv.data(), m_reply, 1);
    }
    std::string text() const { return json_object_to_json_string(m_reply); }
    json_object *first() const { return json_object_array_get_idx(m_reply, 0); }
    std::string str(json_object *o, const char *k) const
    {
        json_object *v = json_object_object_get(o, k);
        return v ? json_object_get_string(v) : "(none)";
    }
    json_object *m_reply = nullptr;
};

TEST_F(SharedCliTest, DispatchAndOptionCodes)
{
    const std::string hold = hex(hash(0x99));
    struct {
        std::vector<std::string> words;
        int code;
        const char *message;
    } cases[] = {
        {{"info", "-H", "b64", "-net", "testnet"}, 3, "Invalid parameter -H"},
        {{"info"}, 102, "wallet requires parameter '-net'"},
        {{"info", "-net"}, 102, "wallet requires parameter '-net'"},
        {{"info", "-net", "nonet"}, 103, "Network nonet not found"},
        {{"info", "-net", "testnet", "-chain", "mian"}, 104,
         "Invalid '-chain' parameter \\\"mian\\\", not found in net testnet\\nAvailable chains:\\n\\tmain"},
        {{"frobnicate", "-net", "testnet"}, 11, "Subcommand frobnicate not recognized"},
        {{"info", "-net", "testnet"}, 3, "Parameter -tx or -addr is required"},
        {{"info", "-net", "testnet", "-tx", hold, "-addr", hold}, 3, "Use either -tx or -addr, not both"},
        {{"info", "-net", "testnet", "-tx", "nonsense"}, 4, "Can't recognize nonsense as a shared address or hash"},
        {{"info", "-net", "testnet", "-tx", hold}, 7, "Can't find final datum"},
        {{"history", "-net", "testnet", "-tx", hold}, 7, "Can't find hold transaction"},
        {{"refill", "-net", "testnet", "-value", "0", "-fee", "1", "-w", "funder", "-tx", hold}, 4, "-value"},
        {{"refill", "-net", "testnet", "-value", "5", "-fee", "1", "-w", "funder", "-tx", hold}, 4, "not found in ledger"},
        {{"hold", "-net", "testnet", "-token", "NOPE"}, 4, "Token NOPE not found in ledger"},
        {{"hold", "-net", "testnet", "-token", "TKN", "-value", "5", "-fee", "0"}, 4, "-fee <256 bit integer>"},
        {{"hold", "-net", "testnet", "-token", "TKN", "-value", "5", "-fee", "1", "-signs_minimum", "-1", "-w",
          "funder", "-pkey_hashes", hold},
         4, "Quantity of owners 1 should not be less than signs_minimum (4294967295)"},
        {{"hold", "-net", "testnet", "-token", "TKN", "-value", "5", "-fee", "1", "-signs_minimum", "1", "-w",
          "nobody", "-pkey_hashes", hold},
         4, "Specified wallet nobody not found"},
        {{"sign", "-net", "testnet", "-tx", hold, "-w", "funder"}, 4, "not found in mempool"},
        {{"list", "-pkey", hold, "-w", "funder"}, 3, "mutually exclusive"},
        {{"list"}, 4, "No wallet shared data found in GDB group local.wallet_shared"},
        {{"list", "-net", "nonet"}, 3, "Network nonet not found"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(run(c.words), c.code) << c.message << " " << text();
        EXPECT_NE(text().find(c.message), std::string::npos) << text();
    }
    zyr_chain_net_set_state(&m_node, NET_STATE_LOADING);
    EXPECT_EQ(run({"info", "-net", "testnet", "-tx", hold}), 12);
    EXPECT_NE(text().find("Can't apply command while network in load mode"), std::string::npos);
}

TEST_F(SharedCliTest, HoldThenInfoHistoryAndList)
{
    zyr_chain_wallet_t *w = zyr_chain_wallet_open("funder", wallets_dir().c_str(), nullptr);
    ASSERT_TRUE(w);
    zyr_hash_fast_t funder;
    ASSERT_EQ(zyr_chain_wallet_get_pkey_hash(w, &funder), 0);
    zyr_chain_wallet_close(w);
    const std::string other = hex(hash(0x77));
    ledger_outs()["TKN"] = {{0x61, 200}};

    ASSERT_EQ(run({"hold", "-net", "testnet", "-token", "TKN", "-value", "100", "-fee", "10", "-signs_minimum", "2",
                   "-w", "funder", "-pkey_hashes", hex(funder) + "," + other, "-tag", "team"}),
              0)
        << text();
    const std::string hold = str(first(), "tx_hash");
    EXPECT_EQ(str(first(), "status"), "success");
    zyr_hash_fast_t hold_hash;
    ASSERT_EQ(zyr_chain_hash_fast_from_hex_str(hold.c_str(), &hold_hash), 0);
    zyr_chain_addr_t shared;
    zyr_chain_addr_fill_shared(&shared, c_net_id, &hold_hash);
    const std::string shared_text = zyr_chain_addr_to_str_static_(&shared).s;
    EXPECT_EQ(str(first(), "addr"), shared_text);

    // The ledger accepts it.
    zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(m_chain, hold.c_str());
    ASSERT_NE(d, nullptr);
    zyr_chain_datum_tx_t *tx = (zyr_chain_datum_tx_t *)malloc(d->header.data_size);
    memcpy(tx, d->data, d->header.data_size);
    free(d);
    g_ledger[hold] = tx;
    ASSERT_EQ(zyr_chain_wallet_shared_hold_tx_add(tx, "testnet"), 0);

    // info by the shared address alone: the network comes from the address.
    ASSERT_EQ(run({"info", "-addr", shared_text}), 0) << text();
    json_object *info = first();
    EXPECT_EQ(str(info, "tx_hash"), hold);
    EXPECT_EQ(str(info, "tx_hash_final"), hold);
    EXPECT_EQ(str(json_object_object_get(info, "balance"), "mivanto"), "100");
    EXPECT_EQ(str(json_object_object_get(info, "token"), "description"), "test token");
    EXPECT_EQ(str(info, "creator"), hex(funder));
    EXPECT_EQ(std::string(json_object_to_json_string(json_object_object_get(info, "tags"))), "[ \"team\" ]");
    json_object *verify = json_object_object_get(info, "take_verify");
    EXPECT_EQ(str(verify, "signs_minimum"), "2");
    EXPECT_EQ(json_object_array_length(json_object_object_get(verify, "owner_hashes")), 2u);
    EXPECT_EQ(str(info, "waiting_operations_count"), "0");

    ASSERT_EQ(run({"history", "-net", "testnet", "-tx", hold}), 0) << text();
    json_object *ops = json_object_object_get(first(), "operations");
    ASSERT_EQ(json_object_array_length(ops), 1u);
    EXPECT_EQ(str(json_object_array_get_idx(ops, 0), "type"), "hold");
    EXPECT_EQ(str(json_object_array_get_idx(ops, 0), "token"), "TKN");

    // The funder created and co-owns it: one hash, one object on each side.
    ASSERT_EQ(run({"list", "-pkey", hex(funder)}), 0) << text();
    json_object *entry = first();
    EXPECT_EQ(str(entry, "pkey_hash"), hex(funder));
    EXPECT_EQ(json_object_array_length(json_object_object_get(json_object_object_get(entry, "tx_hashes"), "testnet")), 1u);
    EXPECT_EQ(json_object_array_length(json_object_object_get(json_object_object_get(entry, "shared_wallets"), "testnet")),
              1u);
    EXPECT_EQ(json_object_array_length(json_object_object_get(json_object_object_get(entry, "member_of"), "testnet")), 1u);
    EXPECT_NE(str(entry, "addr"), "(none)");
    ASSERT_EQ(run({"list"}), 0);
    EXPECT_EQ(json_object_array_length(m_reply), 2u);  // the funder and the other owner

    // Two amounts for one receiver.
    EXPECT_EQ(run({"take", "-net", "testnet", "-tx", hold, "-fee", "1", "-w", "funder", "-value", "1,2", "-to_addr",
                   zyr_chain_addr_to_str_static_(&shared).s}),
              4);
    EXPECT_NE(text().find("num of '-to_addr' and '-value' should be equal"), std::string::npos);
}

} // namespace
