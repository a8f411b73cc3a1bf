// Fixture of the srv_dex command tests: the DEX fixture's real ledger with the service's
// ledger listener attached, the "srv_dex" handler called with argument words and a JSON reply
// as the command server calls it, and order transactions of the payer: composed by the order
// composers, or stored with chosen times and fill bytes, and partly filled or updated.
#pragma once

#include "dex_test_support.h"

#include "chain/node/cli/dex/zyr_dex_cli.h"
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"
// The service's own tables and readers, which the commands reach only through zyr_dex_query.h.
#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/dex/zyr_dex_srv.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"

#include <json-c/json.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace dex_test {

// One call of the handler; the reply array lives as long as the result.
struct cli_result {
    int rc = 0;
    json_object *reply = nullptr;
    cli_result() = default;
    cli_result(const cli_result &) = delete;
    cli_result(cli_result &&o) noexcept : rc(o.rc), reply(o.reply) { o.reply = nullptr; }
    ~cli_result() { json_object_put(reply); }
    std::string text() const { return reply ? json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN) : ""; }
    // The first error's message, or "".
    std::string error() const
    {
        for (size_t i = 0; reply && i < json_object_array_length(reply); i++) {
            json_object *e = nullptr;
            if (json_object_object_get_ex(json_object_array_get_idx(reply, i), "errors", &e) &&
                json_object_array_length(e))
                return json_object_get_string(json_object_object_get(json_object_array_get_idx(e, 0), "message"));
        }
        return "";
    }
    // The "orders" array of the reply object, or NULL.
    json_object *orders() const
    {
        for (size_t i = 0; reply && i < json_object_array_length(reply); i++) {
            json_object *o = nullptr;
            if (json_object_object_get_ex(json_object_array_get_idx(reply, i), "orders", &o))
                return o;
        }
        return nullptr;
    }
};

inline cli_result run_cli(const std::vector<std::string> &a_words, json_object *a_reply = nullptr)
{
    std::vector<std::string> l_words = a_words;
    std::vector<char *> l_argv;
    for (std::string &w : l_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    cli_result r;
    void *l_slot = a_reply;
    r.rc = zyr_dex::s_cli_srv_dex((int)l_words.size(), l_argv.data(), &l_slot, 2);
    r.reply = (json_object *)l_slot;
    return r;
}

inline std::string str(json_object *o, const char *k)
{
    json_object *v = nullptr;
    return json_object_object_get_ex(o, k, &v) ? json_object_get_string(v) : "<none>";
}
inline bool has(json_object *o, const char *k) { return json_object_object_get_ex(o, k, nullptr); }

class DexSrvFixture : public DexFixture {
protected:
    void SetUp() override
    {
        DexFixture::SetUp();
        zyr_dex::s_dex_cache_enabled = false;
        zyr_dex::s_dex_history_enabled = false;
        ASSERT_EQ(zyr_chain_net_srv_dex_net_attach(&m_net), 0);
        allow("KELP", "ZORB");
        allow("TKN", "ZORB");
        fund(u(1000000), "TKN");
    }
    void TearDown() override
    {
        zyr_ledger_tx_add_notify_remove(ledger(), zyr_dex::s_dex_cache_tx_notify, &m_net);
        zyr_dex::s_dex_cache_enabled = false;
        zyr_dex::s_dex_history_enabled = false;
        DexFixture::TearDown();
    }

public:
    // Switches the cache on and fills it from the ledger.
    void cache_on()
    {
        zyr_dex::s_dex_cache_enabled = true;
        zyr_dex::s_dex_cache_fill(&m_net);
    }
    void cache_off()
    {
        zyr_dex::s_dex_cache_enabled = false;
        std::unique_lock l(zyr_dex::s_dex_cache_rwlock);
        zyr_dex::s_dex_cache_clear();
    }
    void at(uint64_t a_time) { ledger()->priv->blockchain_time = a_time; }

    // An order composed in unsigned mode with its fill byte, signed and added.
    zyr_hash_fast_t compose(const char *a_sell, const char *a_buy, uint256_t a_value, uint8_t a_min_fill,
                            uint256_t a_rate = cents(250))
    {
        fund(a_value, a_sell);
        uint256_t l_fee = u(3);
        tx_ptr t;
        EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, a_buy, a_sell, &a_value, &a_rate, a_min_fill, &l_fee, nullptr,
                                               &m_addr, &t.tx),
                  0);
        if (!t.tx)
            return {};
        sign_tx(t);
        EXPECT_EQ(add_tx(t.tx), 0) << m_log.dump();
        return t.hash();
    }
    // An order stored as it stands: created at ts, expiring at expires, any pair.
    zyr_hash_fast_t stored(const char *a_sell, const char *a_buy, uint64_t a_value, uint64_t a_ts,
                           uint64_t a_expires = 0, uint8_t a_fill = 0, uint256_t a_rate = cents(100))
    {
        return stored(a_sell, a_buy, u(a_value), a_ts, a_expires, a_fill, a_rate);
    }
    zyr_hash_fast_t stored(const char *a_sell, const char *a_buy, uint256_t a_value, uint64_t a_ts,
                           uint64_t a_expires = 0, uint8_t a_fill = 0, uint256_t a_rate = cents(100))
    {
        tx_builder t;
        t.in(fund(a_value, a_sell), 0);
        static const zyr_hash_fast_t s_blank = {};
        zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, c_ledger_net, a_value, c_ledger_net, a_buy, a_rate, &m_addr, &s_blank, a_fill,
            ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
        EXPECT_NE(o, nullptr);
        if (!o)
            return {};
        o->ts_expires = a_expires;
        add_owned(t, o);
        t.tx->header.ts_created = a_ts;
        sign(t);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }
    // Spends the order's output at tail (holding a_prev of a_sell) and leaves a_left in a new
    // output of the same order (tx_type 2), the rest to another address; created at a_ts when
    // it is not 0.
    zyr_hash_fast_t partial(const zyr_hash_fast_t &a_tail, const zyr_hash_fast_t &a_root, const char *a_sell,
                            uint64_t a_prev, uint64_t a_left, uint64_t a_ts = 0)
    {
        const zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(ledger(), &a_tail, nullptr, false);
        int l_idx = 0;
        const zyr_chain_tx_out_cond_t *l_out =
            l_prev ? zyr_chain_datum_tx_out_cond_get(l_prev, DEX, &l_idx) : nullptr;
        EXPECT_NE(l_out, nullptr);
        if (!l_out)
            return {};
        const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
        char l_buy[11] = {};
        memcpy(l_buy, d.buy_token, 10);
        tx_builder t;
        t.in_cond(a_tail, (uint32_t)l_idx);
        zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, d.sell_net_id, u(a_left), d.buy_net_id, l_buy, d.rate, &d.seller_addr, &a_root,
            d.fill_rule, d.version, d.flags, ZYR_DEX_TX_TYPE_TRADE, nullptr, 0);
        o->ts_expires = l_out->ts_expires;
        add_owned(t, o);
        zyr_chain_addr_t l_buyer = node_test::addr(0x42, c_ledger_net);
        t.out_std(l_buyer, a_prev - a_left, a_sell);
        if (a_ts)
            t.tx->header.ts_created = a_ts;
        sign(t, m_other);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }
    // Changes the order's value through the update composer (created at a_ts when not 0).
    zyr_hash_fast_t update(const zyr_hash_fast_t &a_root, uint64_t a_value, const char *a_sell, uint64_t a_ts = 0)
    {
        fund(u(a_value), a_sell);
        uint256_t l_value = u(a_value), l_fee = u(3);
        tx_ptr t;
        EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &a_root, true, &l_value, &l_fee, nullptr, &m_addr, &t.tx), 0);
        if (!t.tx)
            return {};
        if (a_ts)
            t.tx->header.ts_created = a_ts;
        sign_tx(t);
        EXPECT_EQ(add_tx(t.tx), 0) << m_log.dump();
        return t.hash();
    }
    // Withdraws the order through the removal composer.
    zyr_hash_fast_t withdraw(const zyr_hash_fast_t &a_order)
    {
        uint256_t l_fee = u(3);
        tx_ptr t;
        EXPECT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &a_order, &l_fee, nullptr, &m_addr, &t.tx), 0);
        if (!t.tx)
            return {};
        sign_tx(t);
        EXPECT_EQ(add_tx(t.tx), 0) << m_log.dump();
        return t.hash();
    }
    cli_result orders(std::vector<std::string> a_extra = {})
    {
        std::vector<std::string> w = {"srv_dex", "orders", "-net", "testnet"};
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return run_cli(w);
    }
};

} // namespace dex_test
