// Fixture of the DEX order-side tests: the ledger fixture's real ledger (native TKN, tokens
// ZORB, KELP and MZORB, a payer whose address the ledger funds), the DEX decree callback
// registered for service uid 10, an accepting srv_dex verificator, the wallet layer's view of
// the registered networks, and helpers for decree records, funding and reading items back.
#pragma once

#include "chain/node/ledger/ledger_tx_add_test_support.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/dex/zyr_dex_pvt.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/node_test_support.h"

#include <string>
#include <vector>

namespace dex_test {

using namespace ledger_test;
using node_test::item_t;
using node_test::items_of;

constexpr uint8_t IN = ZYR_CHAIN_TX_ITEM_TYPE_IN, IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND,
                  OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, COND = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
constexpr uint8_t DEX = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, FEE = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE,
                  XCHANGE = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE;

// Hundredths of a coin, in mivanto.
inline uint256_t cents(uint64_t a_cents) { return {0, (uint128_t)a_cents * (c_coin / 100)}; }

// One decree record.
inline bytes rec(uint16_t a_type, const bytes &a_data) { return cat({le16(a_type), le32((uint32_t)a_data.size()), a_data}); }
inline bytes text(const char *a_text) { return bytes(a_text, a_text + strlen(a_text) + 1); }
inline bytes method(uint8_t a_method) { return rec(ZYR_DEX_DECREE_TSD_TYPE_METHOD, {a_method}); }
// The records of a pair method: method, both tickers and both net ids.
inline bytes pair_records(uint8_t a_method, const char *a_base, uint64_t a_net_base, const char *a_quote,
                          uint64_t a_net_quote)
{
    return cat({method(a_method), rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE, text(a_base)),
                rec(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE, text(a_quote)),
                rec(ZYR_DEX_DECREE_TSD_TYPE_NET_BASE, le64(a_net_base)),
                rec(ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE, le64(a_net_quote))});
}

// The fields of a srv_dex output.
struct order_fields {
    uint64_t srv_uid, sell_net, buy_net;
    std::string buy_token;
    uint256_t rate;
    zyr_chain_addr_t seller;
    zyr_hash_fast_t root;
    uint8_t min_fill, version, tx_type;
    uint32_t flags;
};
inline order_fields order_of(const zyr_chain_datum_tx_t *a_tx)
{
    order_fields f = {};
    const zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_out_cond_get(a_tx, DEX, nullptr);
    EXPECT_NE(o, nullptr);
    if (!o)
        return f;
    const zyr_chain_tx_out_cond_srv_dex_t &d = o->subtype_body.srv_dex;
    f = {o->srv_uid, d.sell_net_id, d.buy_net_id, std::string(d.buy_token, strnlen(d.buy_token, sizeof d.buy_token)),
         d.rate, d.seller_addr, d.order_root_hash, d.fill_rule, d.version, d.tx_type, d.flags};
    return f;
}

// A composed transaction freed with the test.
struct tx_ptr {
    zyr_chain_datum_tx_t *tx = nullptr;
    ~tx_ptr() { zyr_chain_datum_tx_delete(tx); }
    zyr_hash_fast_t hash() const
    {
        zyr_hash_fast_t h = {};
        zyr_chain_datum_tx_get_hash(tx, &h);
        return h;
    }
};

class DexFixture : public TxAddFixture {
protected:
    void SetUp() override
    {
        TxAddFixture::SetUp();
        zyr_dex::s_dex_tables_clear();
        ASSERT_EQ(zyr_ledger_srv_callback_decree_add(ledger(), ZYR_DEX_SRV_UID, zyr_chain_net_srv_dex_decree_callback),
                  0);
        ASSERT_EQ(zyr_ledger_verificator_add(DEX, test_verificator, nullptr, nullptr), 0);
        zyr_chain_wallet_set_net_view(zyr_chain_net_wallet_view());
        // The mempool's groups, for transactions waiting there.
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        m_seller_text = zyr_chain_addr_to_str_static_(&m_addr).s;
    }
    void TearDown() override
    {
        zyr_chain_wallet_set_net_view(nullptr);
        zyr_dex::s_dex_tables_clear();
        TxAddFixture::TearDown();
    }

public:
    int decree(const bytes &a_records, bool a_apply = true)
    {
        return zyr_chain_net_srv_dex_decree_callback(ledger(), a_apply, a_records.data(), a_records.size());
    }
    // Puts the pair on the whitelist through a decree (this network on both sides).
    void allow(const char *a_base, const char *a_quote)
    {
        ASSERT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, a_base, c_ledger_net, a_quote, c_ledger_net)), 0);
    }
    void set_net_fee(uint256_t a_value, uint8_t a_seed = 0x77)
    {
        zyr_chain_addr_t l_fee_addr = node_test::addr(a_seed, c_ledger_net);
        ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, a_value, &l_fee_addr));
    }
    // Funds a_to (the payer by default) with one output of a_value in the ticker.
    zyr_hash_fast_t fund(uint256_t a_value, const char *a_ticker, const zyr_chain_addr_t *a_to = nullptr)
    {
        zyr_hash_fast_t h = seed({{0, a_value, a_ticker, 0, a_to}}, a_ticker);
        EXPECT_EQ(zyr_ledger_pvt_balance_update_for_addr(ledger(), a_to ? a_to : &m_addr, a_ticker, a_value, false), 0);
        return h;
    }
    // Adds a composed transaction to the ledger (it passes the full check first).
    int add_tx(zyr_chain_datum_tx_t *a_tx)
    {
        zyr_hash_fast_t h;
        zyr_chain_datum_tx_get_hash(a_tx, &h);
        return zyr_ledger_tx_add(ledger(), a_tx, &h, false, nullptr);
    }
    int check_tx(zyr_chain_datum_tx_t *a_tx)
    {
        zyr_hash_fast_t h;
        zyr_chain_datum_tx_get_hash(a_tx, &h);
        return zyr_ledger_tx_add_check(ledger(), a_tx, zyr_chain_datum_tx_get_size(a_tx), &h);
    }
    uint8_t me() const { return m_addr.hash.raw[0]; }
    void sign_tx(tx_ptr &a_tx) { ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, m_payer), 1); }
    // Composes an order of the payer in unsigned mode, signs it and adds it to the ledger.
    zyr_hash_fast_t open_order(const char *a_sell, const char *a_buy, uint256_t a_value, uint256_t a_fee = {0, 3},
                               uint256_t a_rate = cents(250))
    {
        tx_ptr t;
        EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, a_buy, a_sell, &a_value, &a_rate, 0, &a_fee, nullptr, &m_addr,
                                               &t.tx),
                  0);
        if (!t.tx)
            return {};
        sign_tx(t);
        EXPECT_EQ(add_tx(t.tx), 0) << m_log.dump();
        return t.hash();
    }
    // Stores a transaction of the payer locking a_value of the ticker in a conditional output
    // (made by a_make from the value), signed and added to the ledger.
    template <class F> zyr_hash_fast_t lock(const char *a_ticker, uint64_t a_value, F a_make)
    {
        tx_builder t;
        t.in(fund(u(a_value), a_ticker), 0);
        zyr_chain_tx_out_cond_t *l_out = a_make(u(a_value));
        EXPECT_NE(l_out, nullptr);
        if (!l_out)
            return {};
        add_owned(t, l_out);
        sign(t);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }

    std::string m_seller_text;
};

} // namespace dex_test
