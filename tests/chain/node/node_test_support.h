// Fixture of the node-side chain tests: the in-memory global database, a registered network
// "testnet" with one transaction chain "main", and helpers that build transactions by items.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_view.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/net/global_db/gdb_test_support.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_cert.h"
#include "chain/wallet/zyr_chain_wallet.h"

namespace node_test {

constexpr uint64_t c_net_id = 0x1234;

inline zyr_chain_addr_t addr(uint8_t a_seed, uint64_t a_net = c_net_id)
{
    zyr_hash_fast_t l_hash;
    memset(&l_hash, a_seed, sizeof(l_hash));
    zyr_chain_addr_t l_addr;
    zyr_chain_addr_fill(&l_addr, 0x102, &l_hash, a_net);
    return l_addr;
}

inline zyr_hash_fast_t hash(uint8_t a_seed)
{
    zyr_hash_fast_t l_hash;
    memset(&l_hash, a_seed, sizeof(l_hash));
    return l_hash;
}

inline uint256_t u(uint64_t a_v) { return {0, a_v}; }

// An owned transaction built item by item.
struct tx_builder {
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    ~tx_builder() { zyr_chain_datum_tx_delete(tx); }
    tx_builder &in(const zyr_hash_fast_t &a_prev, uint32_t a_idx)
    {
        zyr_chain_tx_in_t l_in = {};
        l_in.type = ZYR_CHAIN_TX_ITEM_TYPE_IN;
        l_in.prev_hash = a_prev;
        l_in.prev_idx = a_idx;
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, &l_in), 1);
        return *this;
    }
    tx_builder &in_cond(const zyr_hash_fast_t &a_prev, uint32_t a_idx)
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_in_cond_item(&tx, &a_prev, a_idx, 0), 1);
        return *this;
    }
    tx_builder &in_reward(const zyr_hash_fast_t &a_block)
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_in_reward_item(&tx, &a_block), 1);
        return *this;
    }
    tx_builder &out(const zyr_chain_addr_t &a_to, uint64_t a_value)
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_out_item(&tx, &a_to, u(a_value)), 1);
        return *this;
    }
    tx_builder &out_std(const zyr_chain_addr_t &a_to, uint64_t a_value, const char *a_ticker, uint64_t a_unlock = 0)
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_out_std_item(&tx, &a_to, u(a_value), a_ticker, a_unlock), 1);
        return *this;
    }
    tx_builder &out_ext(const zyr_chain_addr_t &a_to, uint64_t a_value, const char *a_ticker)
    {
        zyr_chain_tx_out_ext_t l_out = {};
        l_out.type = ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT;
        l_out.value = u(a_value);
        l_out.addr = a_to;
        zyr_chain_ticker_copy(l_out.token, a_ticker);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, &l_out), 1);
        return *this;
    }
    tx_builder &fee(uint64_t a_value)
    {
        EXPECT_EQ(zyr_chain_datum_tx_add_fee_item(&tx, u(a_value)), 1);
        return *this;
    }
    tx_builder &tsd(uint16_t a_type, const std::string &a_data)
    {
        zyr_chain_tx_tsd_t *l_item = zyr_chain_datum_tx_item_tsd_create(a_data.data(), a_type, a_data.size());
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, l_item), 1);
        free(l_item);
        return *this;
    }
    zyr_hash_fast_t tx_hash() const
    {
        zyr_hash_fast_t l_hash;
        zyr_chain_datum_tx_get_hash(tx, &l_hash);
        return l_hash;
    }
    // A new datum (caller frees) carrying the transaction.
    zyr_chain_datum_t *datum() const { return zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, tx, zyr_chain_datum_tx_get_size(tx)); }
};

inline std::string hex(const zyr_hash_fast_t &a_hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// The public key hash of the Dilithium certificate made from the seed: the same in every process.
inline zyr_hash_fast_t seeded_key_hash(const char *a_name, const std::string &a_seed)
{
    zyr_hash_fast_t l_hash = {};
    zyr_cert_t *l_cert = zyr_cert_generate_mem_with_seed(a_name, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, a_seed.data(),
                                                         a_seed.size());
    EXPECT_NE(l_cert, nullptr);
    EXPECT_TRUE(l_cert && zyr_cert_get_pkey_hash(l_cert, &l_hash) == 0);
    zyr_cert_delete(l_cert);
    return l_hash;
}

// Gives the chain one datum kind, also as its default kind.
inline void set_chain_kinds(zyr_chain_t *a_chain, zyr_chain_type_t a_kind)
{
    a_chain->datum_types = (zyr_chain_type_t *)calloc(1, sizeof(zyr_chain_type_t));
    a_chain->datum_types[0] = a_kind;
    a_chain->datum_types_count = 1;
    a_chain->default_datum_types = (zyr_chain_type_t *)calloc(1, sizeof(zyr_chain_type_t));
    a_chain->default_datum_types[0] = a_kind;
    a_chain->default_datum_types_count = 1;
}

// The network "testnet" (native ticker "TKN", one transaction chain "main", online) registered
// through its network record, and the global database with a cluster for its mempool groups.
// Tests set their ledger doubles on m_node (the record) and on view() (its chain/common view)
// before use.
class NodeFixture : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        gdb_test::GdbFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        m_chain = zyr_chain_create("testnet", "main", c_net_id, 1);
        ASSERT_NE(m_chain, nullptr);
        set_kinds(m_chain, CHAIN_TYPE_TX);
        m_chains.push_back(m_chain);
        m_node.id = c_net_id;
        m_node.name = "testnet";
        m_node.native_ticker = "TKN";
        m_node.chains = m_chains.data();
        m_node.chains_count = m_chains.size();
        m_node.state = NET_STATE_ONLINE;
        ASSERT_EQ(zyr_chain_net_register(&m_node), 0);
    }
    void TearDown() override
    {
        zyr_chain_net_unregister(c_net_id);
        for (zyr_chain_t *c : m_chains)
            zyr_chain_delete(c);
        gdb_test::GdbFixture::TearDown();
    }
    static void set_kinds(zyr_chain_t *a_chain, zyr_chain_type_t a_kind) { set_chain_kinds(a_chain, a_kind); }
    // The registered chain/common view of the network, for its ledger doubles.
    zyr_chain_net_view_t &view() { return *const_cast<zyr_chain_net_view_t *>(zyr_chain_net_view_by_id(c_net_id)); }
    zyr_chain_net_t m_node = {};
    zyr_chain_t *m_chain = nullptr;
    std::vector<zyr_chain_t *> m_chains;
};

} // namespace node_test

namespace node_test {

// One item of a stored transaction, as the tests compare it.
struct item_t {
    uint8_t type;
    uint64_t value;      // outputs, fee items and conditional outputs (low 64 bits)
    std::string ticker;  // out_std
    uint8_t seed;        // first byte of the address or previous hash it names
    bool operator==(const item_t &o) const
    {
        return type == o.type && value == o.value && ticker == o.ticker && seed == o.seed;
    }
};

inline std::ostream &operator<<(std::ostream &os, const item_t &i)
{
    return os << "{0x" << std::hex << (int)i.type << std::dec << " " << i.value << " " << i.ticker << " "
              << (int)i.seed << "}";
}

// The items of a transaction, signatures as their bare type.
inline std::vector<item_t> items_of(const zyr_chain_datum_tx_t *a_tx)
{
    std::vector<item_t> l_ret;
    size_t l_off = 0, l_total = a_tx->header.tx_items_size;
    while (l_off < l_total) {
        const uint8_t *p = a_tx->tx_items + l_off;
        size_t l_size = zyr_chain_datum_item_tx_get_size(p, l_total - l_off);
        if (!l_size)
            break;
        item_t i = {*p, 0, "", 0};
        switch (*p) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN:
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND:
            i.seed = ((const zyr_chain_tx_in_t *)p)->prev_hash.raw[0];
            i.value = ((const zyr_chain_tx_in_t *)p)->prev_idx;
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD:
            i.seed = ((const zyr_chain_tx_in_reward_t *)p)->block_hash.raw[0];
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
            const auto *o = (const zyr_chain_tx_out_std_t *)p;
            i.value = (uint64_t)o->value.lo;
            i.ticker = std::string(o->token, strnlen(o->token, sizeof(o->token)));
            i.seed = o->addr.hash.raw[0];
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND:
            i.value = (uint64_t)((const zyr_chain_tx_out_cond_t *)p)->value.lo;
            i.seed = (uint8_t)((const zyr_chain_tx_out_cond_t *)p)->subtype;
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_TSD:
            i.value = ((const zyr_tsd_t *)((const zyr_chain_tx_tsd_t *)p)->tsd)->type;
            break;
        default: break;
        }
        l_ret.push_back(i);
        l_off += l_size;
    }
    return l_ret;
}

} // namespace node_test

namespace node_test {

// The items of the transaction stored in the chain's mempool under the hex text (which is
// freed); empty when there is none.
inline std::vector<item_t> stored_items(const zyr_chain_t *a_chain, char *a_hash)
{
    EXPECT_NE(a_hash, nullptr);
    if (!a_hash)
        return {};
    zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(a_chain, a_hash);
    free(a_hash);
    EXPECT_NE(d, nullptr);
    std::vector<item_t> l_items = d ? items_of((const zyr_chain_datum_tx_t *)d->data) : std::vector<item_t>{};
    free(d);
    return l_items;
}

} // namespace node_test

namespace node_test {

// A ledger's unspent outputs per ticker, (previous hash seed, value), taken in order until they
// cover the need; the view's outs_unspent_by_addr.
inline std::map<std::string, std::vector<std::pair<uint8_t, uint64_t>>> &ledger_outs()
{
    static std::map<std::string, std::vector<std::pair<uint8_t, uint64_t>>> s_outs;
    return s_outs;
}
inline zyr_list_t *ledger_outs_unspent(void *, const char *a_ticker, const zyr_chain_addr_t *, uint256_t a_need,
                                       uint256_t *a_found)
{
    zyr_list_t *l_list = nullptr;
    uint64_t l_sum = 0;
    for (auto [seed, value] : ledger_outs()[a_ticker]) {
        if (l_sum >= (uint64_t)a_need.lo)
            break;
        auto *o = (zyr_chain_tx_spendable_out_t *)calloc(1, sizeof(zyr_chain_tx_spendable_out_t));
        o->tx_hash_fast = hash(seed);
        o->value = u(value);
        l_list = zyr_list_append(l_list, o);
        l_sum += value;
    }
    if (l_sum < (uint64_t)a_need.lo) {
        zyr_list_free_full(l_list, free);
        return nullptr;
    }
    *a_found = u(l_sum);
    return l_list;
}

} // namespace node_test

namespace node_test {

// The wallets folder of this suite's process: the wallet layer reads it from the
// configuration once per process, so every test that opens wallets by name shares one (each
// writes its own wallet names into it): the one already set, else a new one.
inline std::string shared_wallets_dir()
{
    static std::string s_dir = [] {
        // Another helper of the suite may have set it up first.
        if (const char *l_known = zyr_chain_wallet_get_path(nullptr))
            return std::string(l_known);
        char l_dir[] = "/tmp/zyr_node_wallets_XXXXXX";
        EXPECT_TRUE(mkdtemp(l_dir));
        std::string l_cfg = std::string(l_dir) + "/node.cfg";
        FILE *f = fopen(l_cfg.c_str(), "w");
        fprintf(f, "[resources]\nwallets_path=%s\n", l_dir);
        fclose(f);
        EXPECT_EQ(zyr_config_init(l_dir), 0);
        zyr_config_t *l_config = zyr_config_open("node");
        EXPECT_STREQ(zyr_chain_wallet_get_path(l_config), l_dir);
        zyr_config_close(l_config);
        return std::string(l_dir);
    }();
    return s_dir;
}

} // namespace node_test
