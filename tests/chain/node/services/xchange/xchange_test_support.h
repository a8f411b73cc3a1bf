// Fixture of the exchange-service order commands: the real ledger of network "testnet"
// (native TKN) holding exchange orders as chains of stored transactions, its mempool groups
// in the in-memory global database, and a seller's wallet in the node's wallets folder; the
// handler is called with argument words as the node's command server calls it. Shared by the
// node-side tests and the node-agreement suite.
#pragma once

#include <gtest/gtest.h>

#include <json-c/json.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/ledger/ledger_test_support.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_sign.h"

namespace xchange_test {

using namespace ledger_test;
using node_test::tx_builder;
using node_test::u;

// The node's wallets folder is read once per process: the first caller sets it up (or takes
// the one already set), and the seller's wallet is made in it.
inline std::string wallets_dir()
{
    static std::string s_dir = [] {
        const char *l_known = zyr_chain_wallet_get_path(nullptr);
        std::string l_dir;
        if (l_known) {
            l_dir = l_known;
        } else {
            char l_tmp[] = "/tmp/zyr_xchange_wallets_XXXXXX";
            EXPECT_TRUE(mkdtemp(l_tmp));
            l_dir = l_tmp;
            std::string l_cfg = l_dir + "/node.cfg";
            FILE *f = fopen(l_cfg.c_str(), "w");
            fprintf(f, "[resources]\nwallets_path=%s\n", l_dir.c_str());
            fclose(f);
            EXPECT_EQ(zyr_config_init(l_dir.c_str()), 0);
            zyr_config_t *l_config = zyr_config_open("node");
            EXPECT_STREQ(zyr_chain_wallet_get_path(l_config), l_dir.c_str());
            zyr_config_close(l_config);
        }
        zyr_sign_type_t l_dil = zyr_sign_type_from_str("sig_dil");
        for (const char *l_name : {"xseller", "xother"}) {
            zyr_chain_wallet_t *w = zyr_chain_wallet_open(l_name, l_dir.c_str(), nullptr);
            if (!w) {
                std::string l_seed = std::string("exchange wallet ") + l_name;
                w = zyr_chain_wallet_create_with_seed_multi(l_name, l_dir.c_str(), &l_dil, 1, l_seed.data(),
                                                            l_seed.size(), nullptr);
            }
            EXPECT_TRUE(w) << l_name;
            zyr_chain_wallet_close(w);
        }
        return l_dir;
    }();
    return s_dir;
}

class XchangeFixture : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        zyr_chain_net_srv_xchange_set_whitelist(nullptr);  // another suite may have installed one
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        create();
        m_seller = wallet_addr("xseller");
        m_other = wallet_addr("xother");
    }
    void TearDown() override
    {
        json_object_put(m_reply);
        (void)zyr_chain_net_tx_set_fee(c_ledger_net, uint256_0, nullptr);
        zyr_chain_net_srv_xchange_set_whitelist(nullptr);
        LedgerFixture::TearDown();
    }
    zyr_chain_addr_t wallet_addr(const char *a_name)
    {
        zyr_chain_addr_t l_out = {};
        zyr_chain_wallet_t *w = zyr_chain_wallet_open(a_name, wallets_dir().c_str(), nullptr);
        EXPECT_NE(w, nullptr);
        if (!w)
            return l_out;
        zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(w, c_ledger_net);
        if (a)
            l_out = *a;
        free(a);
        zyr_chain_wallet_close(w);
        return l_out;
    }

public:
    // A new order: a root transaction locking `value` of the sell ticker for the buy ticker.
    zyr_hash_fast_t order(const char *a_sell, uint64_t a_value, const char *a_buy, uint256_t a_rate,
                          const zyr_chain_addr_t *a_seller = nullptr)
    {
        tx_builder t;
        t.tsd(0x7001, "order " + std::to_string(m_marker++));
        add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_xchange(ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net,
                                                                         u(a_value), c_ledger_net, a_buy, a_rate,
                                                                         a_seller ? a_seller : &m_seller, nullptr, 0));
        return store(t, a_sell);
    }
    // A purchase from the order's current transaction: what is left stays in a new exchange
    // output (none when nothing is left).
    zyr_hash_fast_t buy(const zyr_hash_fast_t &a_current, const char *a_sell, uint64_t a_left, const char *a_buy,
                        uint256_t a_rate, const zyr_chain_addr_t *a_seller = nullptr)
    {
        tx_builder t;
        t.in_cond(a_current, 0);
        if (a_left)
            add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                             ZYR_CHAIN_NET_SRV_XCHANGE_UID, c_ledger_net, u(a_left), c_ledger_net, a_buy, a_rate,
                             a_seller ? a_seller : &m_seller, nullptr, 0));
        else
            t.out_std(node_test::addr(0xB0), 1, a_buy);
        zyr_hash_fast_t h = store(t, a_sell);
        spend(a_current, 0, t);
        return h;
    }
    // An unspent native output of the seller.
    zyr_hash_fast_t fund(uint64_t a_value, const char *a_ticker = "TKN")
    {
        tx_builder t;
        t.tsd(0x7002, "fund " + std::to_string(m_marker++));
        t.out_std(m_seller, a_value, a_ticker);
        return store(t, a_ticker);
    }
    // Runs the handler on the words (the command name first); the reply stays in m_reply.
    int run(const std::vector<std::string> &a_words, int a_version = 2)
    {
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        std::vector<char *> l_argv;
        for (const std::string &w : a_words)
            l_argv.push_back(const_cast<char *>(w.c_str()));
        l_argv.push_back(nullptr);
        int l_index = a_words.size() > 1 && a_words[1] == "order" ? 2 : 1;
        return zyr_chain_net_srv_xchange_order_cli((int)a_words.size(), l_argv.data(), l_index, m_reply, a_version);
    }
    // The reply's first object, as JSON text.
    std::string reply_text() const
    {
        json_object *o = m_reply ? json_object_array_get_idx(m_reply, 0) : nullptr;
        return o ? json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN) : "";
    }
    std::string seller_text(const zyr_chain_addr_t &a) const { return zyr_chain_addr_to_str_static_(&a).s; }

    zyr_chain_addr_t m_seller = {}, m_other = {};
    json_object *m_reply = nullptr;
    int m_marker = 0;
};

} // namespace xchange_test
