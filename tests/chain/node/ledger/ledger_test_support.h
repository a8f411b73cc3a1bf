// Fixture of the ledger tests: the in-memory global database, a network "testnet" with one
// transaction chain "main" registered through its network record, a real ledger on it, and
// helpers that seed the ledger through its record layer.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <unistd.h>
#include <string>
#include <vector>

#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/node_test_support.h"
#include "sdk/io/zyr_events.h"

namespace ledger_test {

using namespace node_test;

// A network of its own: the wallet layer's address cache only grows, so a wallet opened here
// must not join the local wallets of the other node-side suites' network.
constexpr uint64_t c_ledger_net = 0x1EDE;

// Notification texts sent while an instance lives.
class NotifyCapture {
public:
    NotifyCapture()
    {
        texts().clear();
        zyr_notify_server_set_user_callback([](const char *a_text) {
            std::lock_guard l(mtx());
            texts().push_back(a_text ? a_text : "");
        });
    }
    ~NotifyCapture() { zyr_notify_server_set_user_callback(nullptr); }
    std::vector<std::string> taken()
    {
        std::lock_guard l(mtx());
        std::vector<std::string> out;
        out.swap(texts());
        return out;
    }

private:
    static std::mutex &mtx()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string> &texts()
    {
        static std::vector<std::string> v;
        return v;
    }
};

class LedgerFixture : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        gdb_test::GdbFixture::SetUp();
        ASSERT_EQ(zyr_ledger_init(), 0);
        m_chain = zyr_chain_create("testnet", "main", c_ledger_net, 1);
        ASSERT_NE(m_chain, nullptr);
        set_chain_kinds(m_chain, CHAIN_TYPE_TX);
        m_chains.push_back(m_chain);
        m_net.id = c_ledger_net;
        m_net.name = "testnet";
        m_net.native_ticker = "TKN";
        m_net.chains = m_chains.data();
        m_net.chains_count = m_chains.size();
        m_net.state = NET_STATE_ONLINE;
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
    }
    void TearDown() override
    {
        zyr_ledger_handle_free(m_net.ledger);
        m_net.ledger = nullptr;
        zyr_chain_net_unregister(c_ledger_net);
        for (zyr_chain_t *c : m_chains)
            zyr_chain_delete(c);
        gdb_test::GdbFixture::TearDown();
    }
    zyr_ledger_t *create(uint16_t a_flags = 0x0101)
    {
        m_net.ledger = zyr_ledger_create(&m_net, a_flags);
        EXPECT_NE(m_net.ledger, nullptr);
        return m_net.ledger;
    }
    // Stores the transaction as the record layer does for the cache load and adding.
    zyr_hash_fast_t store(const tx_builder &a_tx, const char *a_ticker = "TKN")
    {
        zyr_ledger_tx_item_t *l_item = zyr_ledger_pvt_tx_item_new(m_net.ledger, a_tx.tx, nullptr, a_ticker);
        EXPECT_NE(l_item, nullptr);
        if (!l_item)
            return {};
        zyr_hash_fast_t l_hash = l_item->tx_hash;
        EXPECT_EQ(zyr_ledger_pvt_tx_item_insert(m_net.ledger, l_item), 0);
        return l_hash;
    }
    // Marks output a_idx of a_tx spent by a_spender.
    void spend(const zyr_hash_fast_t &a_tx, uint32_t a_idx, const tx_builder &a_spender)
    {
        zyr_hash_fast_t l_spender = a_spender.tx_hash();
        EXPECT_EQ(zyr_ledger_pvt_tx_out_spend(m_net.ledger, &a_tx, a_idx, &l_spender, a_spender.tx->header.ts_created), 0);
    }
    zyr_ledger_tx_item_t *record(const zyr_hash_fast_t &a_hash)
    {
        zyr_ledger_tx_item_t *l_item = nullptr;
        zyr_ledger_tx_find_datum_by_hash(m_net.ledger, &a_hash, &l_item, false);
        return l_item;
    }
    zyr_ledger_t *ledger() const { return m_net.ledger; }

    zyr_chain_net_t m_net = {};
    zyr_chain_t *m_chain = nullptr;
    std::vector<zyr_chain_t *> m_chains;
};

// Appends a heap item (made by an item constructor) to the transaction and frees it.
inline void add_owned(tx_builder &a_tx, void *a_item)
{
    ASSERT_NE(a_item, nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&a_tx.tx, a_item), 1);
    free(a_item);
}

// A local wallet made from a seed in its own temporary folder, open while the instance lives
// (opening puts its addresses in the wallet layer's address cache); the folder goes with it.
class TempWallet {
public:
    TempWallet(const char *a_name, const char *a_seed) : m_name(a_name)
    {
        char l_dir[] = "/tmp/zyr_ledger_wallet_XXXXXX";
        if (!mkdtemp(l_dir))
            return;
        m_dir = l_dir;
        zyr_sign_type_t l_dil = zyr_sign_type_from_str("sig_dil");
        zyr_chain_wallet_t *l_made = zyr_chain_wallet_create_with_seed_multi(a_name, l_dir, &l_dil, 1, a_seed,
                                                                            strlen(a_seed), nullptr);
        if (l_made)
            zyr_chain_wallet_close(l_made);
        m_wallet = zyr_chain_wallet_open(a_name, l_dir, nullptr);
    }
    ~TempWallet()
    {
        zyr_chain_wallet_close(m_wallet);
        if (!m_dir.empty()) {
            unlink((m_dir + "/" + m_name + ".vwallet").c_str());
            rmdir(m_dir.c_str());
        }
    }
    zyr_chain_wallet_t *get() const { return m_wallet; }
    const std::string &dir() const { return m_dir; }

private:
    std::string m_name, m_dir;
    zyr_chain_wallet_t *m_wallet = nullptr;
};

inline bool blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t s_blank = {};
    return !memcmp(&a_hash, &s_blank, sizeof a_hash);
}

inline bool same(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b)
{
    return !memcmp(&a, &b, sizeof a);
}

// Records the reward of the block for the signer key hash as taken by spender, as adding the
// taking transaction does; the record layer's code.
inline int take_reward(zyr_ledger_t *a_ledger, const zyr_hash_fast_t &a_block, const zyr_hash_fast_t &a_signer,
                       const zyr_hash_fast_t &a_spender)
{
    uint8_t l_key[sizeof(zyr_ledger_reward_item_t::reward_key)];
    zyr_ledger_pvt_reward_key(&a_block, &a_signer, l_key);
    return zyr_ledger_pvt_reward_add(a_ledger, zyr_ledger_pvt_reward_item(l_key, &a_spender));
}

} // namespace ledger_test
