// Fixture of the market-history tests: the srv_dex fixture's real ledger, a taker with its own
// key and funds, trades of the taker composed from a match table by the trade composer or
// built by hand where the composer makes no such trade (partial fills, short payments,
// refunds, updates), each with a chosen creation time, signed and added through the ledger.
#pragma once

#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex_history_ledger.h"
#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/dex/zyr_dex_trade.h"

namespace dex_test {

// One coin, in mivanto.
constexpr uint64_t COIN = 1000000000000000000ULL;
inline uint256_t coins(uint64_t a_coins) { return {0, (uint128_t)a_coins * COIN}; }
inline uint256_t rate_x10(uint64_t a_tenths) { return u(a_tenths * (COIN / 10)); }
constexpr uint64_t DAY = 86400;

class DexHistoryFixture : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        m_taker = m_other_addr;
        at(1000);
    }

public:
    // An ask or bid of the payer, stored with its creation time.
    zyr_hash_fast_t order(const char *a_sell, const char *a_buy, uint64_t a_coins, uint64_t a_ts, uint256_t a_rate)
    {
        return stored(a_sell, a_buy, a_coins * COIN, a_ts, 0, 0, a_rate);
    }
    // The taker buys the orders through the trade composer at time ts: whole, or a_budget of
    // what they sell (the last order bought continues with its rest).
    zyr_hash_fast_t buy(std::vector<zyr_hash_fast_t> a_orders, uint64_t a_ts, uint256_t a_budget = uint256_0)
    {
        int l_code = -1;
        uint256_t l_left{};
        zyr_dex::zyr_dex_match_table_entry_t *t = zyr_dex::s_dex_matches_build_by_hashes(
            &m_net, a_orders.data(), a_orders.size(), a_budget, true, &m_taker, &l_code, &l_left);
        EXPECT_EQ(l_code, 0) << m_log.dump();
        if (!t)
            return {};
        // The spend token of either side and the validator fee.
        fund(coins(1000), "ZORB", &m_taker);
        fund(coins(1000), "KELP", &m_taker);
        fund(u(3), "TKN", &m_taker);
        tx_ptr trade{zyr_dex::s_dex_compose_from_match_table(&m_net, nullptr, &m_taker, {0, 3}, l_left, true, false,
                                                             {}, 0, t)};
        zyr_dex::s_dex_match_table_free(t);
        EXPECT_NE(trade.tx, nullptr) << m_log.dump();
        if (!trade.tx)
            return {};
        trade.tx->header.ts_created = a_ts;
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&trade.tx, m_other), 1);
        EXPECT_EQ(add_tx(trade.tx), 0) << m_log.dump();
        return trade.hash();
    }

    // What a hand-built trade does to the order at tail (of root).
    struct step {
        uint64_t left = 0;          // value left in the order (mivanto); 0 closes it
        uint8_t tx_type = ZYR_DEX_TX_TYPE_TRADE;
        uint64_t pay = 0;           // to the seller in the buy token
        uint64_t refund = 0;        // to the seller in the sell token
        uint64_t fee_out = 0;       // a further output to the seller in the sell token
        zyr_enc_key_t *signer = nullptr; // the taker's key by default
    };
    zyr_hash_fast_t hand(const zyr_hash_fast_t &a_tail, const zyr_hash_fast_t &a_root, uint64_t a_ts, const step &s)
    {
        const zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(ledger(), &a_tail, nullptr, false);
        int l_idx = 0;
        const zyr_chain_tx_out_cond_t *l_out = l_prev ? zyr_chain_datum_tx_out_cond_get(l_prev, DEX, &l_idx) : nullptr;
        EXPECT_NE(l_out, nullptr);
        if (!l_out)
            return {};
        const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
        char l_buy[11] = {};
        memcpy(l_buy, d.buy_token, 10);
        const char *l_sell_tk = zyr_ledger_tx_get_token_ticker_by_hash(ledger(), &a_root);
        EXPECT_NE(l_sell_tk, nullptr);
        std::string l_sell = l_sell_tk ? l_sell_tk : "";
        uint64_t l_prev_value = (uint64_t)l_out->value.lo;
        tx_builder t;
        t.in_cond(a_tail, (uint32_t)l_idx);
        if (s.pay)
            t.in(fund(u(s.pay), l_buy, &m_taker), 0);
        if (s.left) {
            uint64_t l_extra = s.left > l_prev_value ? s.left - l_prev_value : 0;
            if (l_extra)
                t.in(fund(u(l_extra), l_sell.c_str(), &m_taker), 0);
            zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                ZYR_DEX_SRV_UID, d.sell_net_id, u(s.left), d.buy_net_id, l_buy, d.rate, &d.seller_addr, &a_root,
                d.fill_rule, d.version, d.flags, s.tx_type, nullptr, 0);
            add_owned(t, o);
        }
        uint64_t l_released = s.left < l_prev_value ? l_prev_value - s.left : 0;
        uint64_t l_to_taker = l_released - std::min(l_released, s.refund + s.fee_out);
        if (l_to_taker)
            t.out_std(m_taker, l_to_taker, l_sell.c_str());
        if (s.refund)
            t.out_std(d.seller_addr, s.refund, l_sell.c_str());
        if (s.fee_out)
            t.out_std(d.seller_addr, s.fee_out, l_sell.c_str());
        if (s.pay)
            t.out_std(d.seller_addr, s.pay, l_buy);
        t.tx->header.ts_created = a_ts;
        sign(t, s.signer ? s.signer : m_other);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }

    // The rebuild over this ledger.
    struct rebuilt {
        int rc = 0;
        zyr_dex::dex_hist_totals_t totals = {};
        json_object *arr = json_object_new_array();
        rebuilt() = default;
        rebuilt(const rebuilt &) = delete;
        rebuilt(rebuilt &&o) noexcept : rc(o.rc), totals(o.totals), arr(o.arr) { o.arr = nullptr; }
        ~rebuilt() { json_object_put(arr); }
        size_t size() const { return json_object_array_length(arr); }
        json_object *at(size_t i) const { return json_object_array_get_idx(arr, i); }
    };
    rebuilt rebuild(const zyr_hash_fast_t *a_root = nullptr, uint64_t a_bucket = 0, bool a_fill = false,
                    uint64_t a_from = 0, uint64_t a_to = 0, const zyr_chain_addr_t *a_seller = nullptr,
                    const zyr_chain_addr_t *a_buyer = nullptr, const char *a_base = "KELP",
                    const char *a_quote = "ZORB")
    {
        zyr_dex_pair_key_t l_key = {};
        zyr_dex::dex_hist_ledger_req_t q = {&m_net, a_base, a_quote, &l_key, a_root, a_from, a_to, a_seller, a_buyer,
                                            a_bucket, a_fill, true};
        rebuilt r;
        r.rc = zyr_dex::s_history_from_ledger(&q, r.arr, &r.totals);
        return r;
    }

    zyr_chain_addr_t m_taker;
};

inline std::string coin_text(uint256_t a_value) { return zyr_dex::s_coins(a_value); }

} // namespace dex_test
