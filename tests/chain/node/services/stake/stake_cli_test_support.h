// The "srv_stake" command's test fixture: the command called as the node's command server calls
// it (argument words and a reply array) on a registered network "testnet" (native TKN) with its
// real ledger, stake registry, order groups and transaction mempool, a certificate
// "stake-cli-cert" and a funded wallet "stakeowner".
#pragma once

#include <gtest/gtest.h>

#include <json-c/json.h>

#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/ledger/ledger_test_support.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/services/stake/stake_test_support.h"
#include "chain/node/cli/zyr_chain_node_cli_stake.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"

namespace stake_cli_test {

using node_test::hex;
using node_test::u;

struct reply_t {
    int rc = 0;
    json_object *json = nullptr;
    ~reply_t() { json_object_put(json); }
    // The first error's code and message, or -1 and "".
    int code() const { return err_field("code") ? json_object_get_int(err_field("code")) : -1; }
    std::string message() const
    {
        return err_field("message") ? json_object_get_string(err_field("message")) : std::string();
    }
    json_object *err_field(const char *a_key) const
    {
        for (size_t i = 0; i < json_object_array_length(json); i++) {
            json_object *l_errors = nullptr, *l_field = nullptr;
            if (json_object_object_get_ex(json_object_array_get_idx(json, i), "errors", &l_errors) &&
                json_object_object_get_ex(json_object_array_get_idx(l_errors, 0), a_key, &l_field))
                return l_field;
        }
        return nullptr;
    }
    json_object *at(size_t i) const { return json_object_array_get_idx(json, i); }
    std::string text() const { return json_object_to_json_string_ext(json, JSON_C_TO_STRING_PLAIN); }
};

inline std::string str(json_object *o, const char *k)
{
    json_object *v = nullptr;
    return json_object_object_get_ex(o, k, &v) ? json_object_get_string(v) : "<absent>";
}
inline bool has(json_object *o, const char *k) { return json_object_object_get_ex(o, k, nullptr); }

// The network "testnet" (native TKN) with its ledger, its order groups and the mempool of its
// transaction chain; a certificate and a wallet whose key funds the commands.
// The transaction of a mempool record (a copy the caller deletes), or NULL.
inline zyr_chain_datum_tx_t *tx_of(zyr_chain_t *a_chain, const std::string &a_key)
{
    zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(a_chain, a_key.c_str());
    if (!d)
        return nullptr;
    auto *l_tx = (zyr_chain_datum_tx_t *)malloc(d->header.data_size);
    memcpy(l_tx, d->data, d->header.data_size);
    free(d);
    return l_tx;
}

// The first stake output of a transaction (borrowed), or NULL.
inline const zyr_chain_tx_out_cond_t *stake_out(const zyr_chain_datum_tx_t *a_tx)
{
    return a_tx ? zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, nullptr)
                : nullptr;
}

class StakeCliTest : public ledger_test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        ASSERT_NE(add_cluster("testnet.orders", 0), nullptr);
        ASSERT_NE(add_cluster("testnet.service.orders", 0), nullptr);
        create();
        m_cert = zyr_cert_generate_mem_with_seed("stake-cli-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "stake cli", 9);
        ASSERT_NE(m_cert, nullptr);
        ASSERT_EQ(zyr_cert_add(m_cert), 0);
        static bool s_wallet = [] {
            zyr_sign_type_t l_dil = zyr_sign_type_from_str("sig_dil");
            const char l_seed[] = "stake cli owner";
            zyr_chain_wallet_t *w = zyr_chain_wallet_create_with_seed_multi(
                "stakeowner", node_test::shared_wallets_dir().c_str(), &l_dil, 1, l_seed, sizeof(l_seed), nullptr);
            zyr_chain_wallet_close(w);
            return w != nullptr;
        }();
        ASSERT_TRUE(s_wallet);
        zyr_chain_wallet_t *w = zyr_chain_wallet_open("stakeowner", node_test::shared_wallets_dir().c_str(), nullptr);
        ASSERT_NE(w, nullptr);
        m_owner_key = zyr_chain_wallet_get_key(w, 0);
        zyr_chain_wallet_close(w);
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_owner, m_owner_key, m_net.id), 0);
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_owner_key);
        zyr_cert_delete(m_cert);
        zyr_chain_net_srv_stake_purge(&m_net);
        free(m_root_key);
        m_net.poa_keys = nullptr;
        m_net.poa_keys_count = 0;
        LedgerFixture::TearDown();
    }
    void run(reply_t &r, std::initializer_list<const char *> a_words, int a_version = 2)
    {
        std::vector<std::string> l_words = {"srv_stake"};
        l_words.insert(l_words.end(), a_words.begin(), a_words.end());
        std::vector<char *> l_argv;
        for (auto &w : l_words)
            l_argv.push_back(w.data());
        l_argv.push_back(nullptr);
        r.json = json_object_new_array();
        r.rc = zyr_chain_net_srv_stake_cli((int)l_words.size(), l_argv.data(), r.json, a_version);
    }
    zyr_chain_addr_t cert_addr()
    {
        zyr_chain_addr_t a;
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&a, m_cert->enc_key, m_net.id), 0);
        return a;
    }
    // An unspent output of the wallet in the ledger.
    void fund(uint64_t a_value, const char *a_ticker)
    {
        node_test::tx_builder t;
        t.tsd(0x7003, "fund " + std::to_string(m_marker++));
        t.out_std(m_owner, a_value, a_ticker);
        store(t, a_ticker);
    }
    // The certificate's key becomes the network's one root key.
    void make_root()
    {
        m_root_key = zyr_pkey_from_enc_key(m_cert->enc_key);
        m_net.poa_keys = &m_root_key;
        m_net.poa_keys_count = 1;
    }
    // An anchor and decree chain beside the transaction chain.
    zyr_chain_t *add_decree_chain()
    {
        zyr_chain_t *l_zero = zyr_chain_create("testnet", "zerochain", m_net.id, 2);
        l_zero->datum_types = (zyr_chain_type_t *)calloc(2, sizeof(zyr_chain_type_t));
        l_zero->datum_types[0] = CHAIN_TYPE_ANCHOR;
        l_zero->datum_types[1] = CHAIN_TYPE_DECREE;
        l_zero->datum_types_count = 2;
        m_chains.push_back(l_zero);
        m_net.chains = m_chains.data();
        m_net.chains_count = m_chains.size();
        return l_zero;
    }
    // The stored transaction of a mempool key the command replied.
    zyr_chain_datum_t *mempool(zyr_chain_t *a_chain, const std::string &a_key)
    {
        return zyr_chain_mempool_datum_get(a_chain, a_key.c_str());
    }
    // The mempool's transaction of that key stored in the ledger, as if a block held it.
    zyr_hash_fast_t settle(const std::string &a_key, const char *a_ticker = "mTKN")
    {
        zyr_chain_datum_tx_t *l_tx = tx_of(m_chain, a_key);
        EXPECT_NE(l_tx, nullptr) << a_key;
        if (!l_tx)
            return {};
        zyr_ledger_tx_item_t *l_item = zyr_ledger_pvt_tx_item_new(m_net.ledger, l_tx, nullptr, a_ticker);
        free(l_tx);
        EXPECT_NE(l_item, nullptr);
        if (!l_item)
            return {};
        zyr_hash_fast_t l_hash = l_item->tx_hash;
        EXPECT_EQ(zyr_ledger_pvt_tx_item_insert(m_net.ledger, l_item), 0);
        return l_hash;
    }
    // A delegation of the certificate's key from the wallet, settled in the ledger.
    zyr_hash_fast_t settled_stake(const char *a_value = "300")
    {
        reply_t r;
        run(r, {"delegate", "-net", "testnet", "-w", "stakeowner", "-cert", "stake-cli-cert", "-value", a_value, "-fee",
                "5", "-node_addr", "0x00000000000000AB"});
        EXPECT_EQ(r.rc, 0) << r.text();
        return settle(str(r.at(0), "tx_hash"));
    }
    zyr_cert_t *m_cert = nullptr;
    zyr_pkey_t *m_root_key = nullptr;
    zyr_enc_key_t *m_owner_key = nullptr;
    zyr_chain_addr_t m_owner = {};
    int m_marker = 0;
};

} // namespace stake_cli_test
