// Fixture of the composing "srv_dex" subcommands: the srv_dex command fixture with a keeper
// wallet in the node's wallets folder (funded in the native token and the pair tokens), the
// unsigned reply's "tx" read back with the transaction-from-JSON reader, signed with the
// keeper's key and handed to the ledger, and the mempool entry a placed transaction became.
#pragma once

#include "chain/node/dex/dex_srv_test_support.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <string>
#include <vector>

namespace dex_test {

inline uint256_t coins(uint64_t a_coins) { return {0, (uint128_t)a_coins * c_coin}; }

// The keeper's wallet, made once per process in the node's wallets folder.
inline const char *keeper_name()
{
    static const char *s_name = [] {
        const std::string l_dir = node_test::shared_wallets_dir();
        zyr_chain_wallet_t *w = zyr_chain_wallet_open("dexkeeper", l_dir.c_str(), nullptr);
        if (!w) {
            zyr_sign_type_t l_dil = zyr_sign_type_from_str("sig_dil");
            const char l_seed[] = "dex keeper wallet seed";
            w = zyr_chain_wallet_create_with_seed_multi("dexkeeper", l_dir.c_str(), &l_dil, 1, l_seed,
                                                        sizeof l_seed - 1, nullptr);
        }
        EXPECT_NE(w, nullptr);
        zyr_chain_wallet_close(w);
        return "dexkeeper";
    }();
    return s_name;
}

// The object of the reply array that holds the key, or NULL.
inline json_object *reply_with(const cli_result &a_c, const char *a_key)
{
    for (size_t i = 0; a_c.reply && i < json_object_array_length(a_c.reply); i++)
        if (json_object_object_get_ex(json_object_array_get_idx(a_c.reply, i), a_key, nullptr))
            return json_object_array_get_idx(a_c.reply, i);
    return nullptr;
}

class DexComposeFixture : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        keeper_name();
        zyr_chain_wallet_t *w = keeper();
        ASSERT_NE(w, nullptr);
        zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(w, c_ledger_net);
        ASSERT_NE(a, nullptr);
        m_keeper = *a;
        free(a);
        m_keeper_key = zyr_chain_wallet_get_key(w, 0);
        zyr_chain_wallet_close(w);
        ASSERT_NE(m_keeper_key, nullptr);
        m_keeper_text = zyr_chain_addr_to_str_static_(&m_keeper).s;
        fund(coins(100), "TKN", &m_keeper);
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_keeper_key);
        DexSrvFixture::TearDown();
    }

public:
    zyr_chain_wallet_t *keeper() const
    {
        return zyr_chain_wallet_open(keeper_name(), node_test::shared_wallets_dir().c_str(), nullptr);
    }
    // The "srv_dex" words of a subcommand on the test network, then the extra words.
    cli_result cli(std::vector<std::string> a_words)
    {
        std::vector<std::string> w = {"srv_dex"};
        w.insert(w.end(), a_words.begin(), a_words.end());
        return run_cli(w);
    }
    std::vector<std::string> as_keeper() const { return {"-unsigned", "-addr", m_keeper_text}; }

    // The unsigned reply's transaction read back (checked against its own "datum_hash").
    tx_ptr read_back(const cli_result &a_c)
    {
        tx_ptr t;
        json_object *o = reply_with(a_c, "tx");
        EXPECT_NE(o, nullptr) << a_c.text();
        if (!o)
            return t;
        EXPECT_EQ(str(o, "status"), "ok");
        EXPECT_EQ(str(o, "unsigned"), "true");
        EXPECT_EQ(str(o, "addr"), m_keeper_text);
        json_object *tx = json_object_object_get(o, "tx");
        EXPECT_EQ(zyr_chain_tx_datum_from_json(tx, nullptr, nullptr, &t.tx, nullptr, nullptr), 0) << a_c.text();
        if (!t.tx)
            return t;
        EXPECT_EQ(hex(t.hash()), str(tx, "datum_hash"));
        json_object *again = json_object_new_object();
        EXPECT_EQ(zyr_chain_net_tx_to_json(t.tx, again), 0);
        EXPECT_STREQ(json_object_to_json_string(again), json_object_to_json_string(tx));
        json_object_put(again);
        return t;
    }
    // Signs the read-back transaction with the keeper's key and adds it to the ledger.
    int sign_and_add(tx_ptr &a_tx)
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, m_keeper_key), 1);
        return add_tx(a_tx.tx);
    }
    // The transaction a placed reply names, from the chain's mempool (NULL when absent).
    zyr_chain_datum_t *mempool_entry(const cli_result &a_c)
    {
        json_object *o = reply_with(a_c, "tx_hash");
        EXPECT_NE(o, nullptr) << a_c.text();
        return o ? zyr_chain_mempool_datum_get(m_chain, str(o, "tx_hash").c_str()) : nullptr;
    }

    // An order of the keeper, created through the command and accepted by the ledger.
    zyr_hash_fast_t keeper_order(const char *a_value = "3.0")
    {
        fund(coins(10), "KELP", &m_keeper);
        cli_result c = cli({"order", "create", "-net", "testnet", "-token_sell", "KELP", "-token_buy", "ZORB", "-rate", "2.5",
                           "-fee", "0.01", "-value", a_value, "-unsigned", "-addr", m_keeper_text});
        EXPECT_EQ(c.rc, 0) << c.text();
        tx_ptr t = read_back(c);
        if (!t.tx)
            return {};
        EXPECT_EQ(sign_and_add(t), 0) << m_log.dump();
        return t.hash();
    }
    // An exchange-service order of the keeper in the ledger.
    zyr_hash_fast_t keeper_xchange(const char *a_sell, const char *a_buy, uint64_t a_value)
    {
        tx_builder t;
        t.in(fund(u(a_value), a_sell, &m_keeper), 0);
        add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_xchange(2, c_ledger_net, u(a_value), c_ledger_net,
                                                                         a_buy, cents(100), &m_keeper, nullptr, 0));
        sign(t, m_keeper_key);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }

    zyr_chain_addr_t m_keeper = {};
    zyr_enc_key_t *m_keeper_key = nullptr;
    std::string m_keeper_text;
};

} // namespace dex_test
