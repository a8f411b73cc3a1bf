// Fixture of the transaction-check tests: a real ledger with the native token TKN and the
// tokens ZORB, KELP and MZORB (delegated from TKN at rate 0.1) declared through token datums,
// a payer key whose address holds outputs of stored transactions, a test verificator per
// conditional subtype, a block reward the chain offers, and helpers that build, sign and
// check transactions.
#pragma once

#include "chain/node/ledger/ledger_token_test_support.h"

#include "chain/node/ledger/zyr_ledger_emission_pvt.h"
#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"
#include "chain/common/zyr_chain_net_tx.h"

#include "sdk/core/zyr_log.h"

#include <atomic>
#include <mutex>

namespace ledger_test {

constexpr uint128_t c_coin = (uint128_t)1000000000000000000ull;
// Tenths of a coin, in mivanto.
inline uint256_t tenths(uint64_t a_tenths) { return {0, (uint128_t)a_tenths * (c_coin / 10)}; }

// What the test verificators answer, per subtype.
inline std::atomic<int> &verificator_answer(int a_subtype)
{
    static std::atomic<int> s_answers[16];
    return s_answers[a_subtype & 15];
}
inline std::atomic<int> &verificator_calls()
{
    static std::atomic<int> s_calls{0};
    return s_calls;
}
inline int test_verificator(zyr_ledger_t *, zyr_chain_tx_out_cond_t *a_cond, zyr_chain_datum_tx_t *a_tx, bool, bool)
{
    verificator_calls()++;
    if (a_cond)
        return verificator_answer(a_cond->subtype).load();
    // A new order: its subtype is the first srv_dex or srv_xchange output's.
    auto *l_dex = zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr);
    return verificator_answer(l_dex ? ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX : ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE)
        .load();
}

// The reward the test chain offers for any block (0: none).
inline std::atomic<uint64_t> &chain_reward()
{
    static std::atomic<uint64_t> s_reward{0};
    return s_reward;
}
inline uint256_t test_calc_reward(zyr_chain_t *, const zyr_hash_fast_t *, const zyr_pkey_t *)
{
    return {0, chain_reward().load()};
}

// The validator stake the node record reports for the payer's key.
struct stake_answer {
    bool exists = false;
    zyr_hash_fast_t pkey_hash = {};
    uint256_t tax = {};
    zyr_chain_addr_t addr = {};
};
inline stake_answer &stake()
{
    static stake_answer s;
    return s;
}
inline bool test_stake_by_pkey_hash(uint64_t, const zyr_hash_fast_t *a_hash, uint256_t *a_tax, zyr_chain_addr_t *a_addr)
{
    if (!stake().exists || memcmp(a_hash, &stake().pkey_hash, sizeof *a_hash))
        return false;
    *a_tax = stake().tax;
    *a_addr = stake().addr;
    return true;
}

// Log lines written while an instance lives.
class LineCapture {
public:
    LineCapture()
    {
        lines().clear();
        m_level = zyr_log_level_get();
        zyr_log_level_set(ZYR_LOG_DEBUG);
        m_previous = zyr_log_set_print_callback(&LineCapture::collect);
    }
    ~LineCapture()
    {
        zyr_log_set_print_callback(m_previous);
        zyr_log_level_set(m_level);
    }
    size_t count(const std::string &a_part)
    {
        std::lock_guard l(mtx());
        size_t n = 0;
        for (const std::string &s : lines())
            n += s.find(a_part) != std::string::npos;
        return n;
    }

private:
    static int collect(zyr_log_level, const char *a_line, size_t a_len)
    {
        std::lock_guard l(mtx());
        lines().emplace_back(a_line, a_len);
        return 0;
    }
    static std::mutex &mtx()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> v;
        return v;
    }
    zyr_log_print_callback_t m_previous = nullptr;
    zyr_log_level m_level = 0;
};

class TxCheckFixture : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        // No voting service (a network start-up in an earlier test of the process registers one).
        zyr_ledger_pvt_test_voting_forget();
        m_chain->cb.callback_calc_reward = test_calc_reward;
        create();
        ledger()->priv->blockchain_time = 5000;
        for (const char *t : {"TKN", "ZORB", "KELP", "MZORB"}) {
            token_datum d = decl(t);
            d.total_supply = 0; // unlimited
            ASSERT_EQ(add(d.build()), 0) << t;
        }
        {
            std::unique_lock l(ledger()->priv->tokens_rwlock);
            zyr_ledger_token_item_t *m = zyr_ledger_pvt_find_token_locked(ledger(), "MZORB");
            ASSERT_NE(m, nullptr);
            m->is_delegated = true;
            memcpy(m->delegated_from, "TKN", 4);
            m->emission_rate = tenths(1);
        }
        m_payer = gdb_test::sign_key("tx-check-payer");
        m_other = gdb_test::sign_key("tx-check-other");
        ASSERT_NE(m_payer, nullptr);
        ASSERT_NE(m_other, nullptr);
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_addr, m_payer, c_ledger_net), 0);
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_other_addr, m_other, c_ledger_net), 0);
        m_payer_hash = pkey_hash(m_payer);
        for (int s = 1; s <= 8; s++)
            verificator_answer(s) = 0;
        verificator_calls() = 0;
        for (int s : {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE,
                      ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE})
            ASSERT_EQ(zyr_ledger_verificator_add((zyr_chain_tx_out_cond_subtype_t)s, test_verificator, nullptr, nullptr), 0);
        chain_reward() = 0;
        stake() = {};
        // The network record with the stake answer (its other answers kept).
        ASSERT_EQ(zyr_chain_net_by_id(c_ledger_net), &m_net);
        m_net.stake_by_pkey_hash = test_stake_by_pkey_hash;
    }
    void TearDown() override
    {
        for (int s = 1; s <= 8; s++)
            zyr_ledger_verificator_remove((zyr_chain_tx_out_cond_subtype_t)s);
        clear_fee();
        m_net.poa_keys = nullptr;
        m_net.poa_keys_count = 0;
        m_net.stake_by_pkey_hash = nullptr;
        zyr_enc_key_delete(m_payer);
        zyr_enc_key_delete(m_other);
        TokenFixture::TearDown();
    }

public:
    // The table rows build their transactions through these.
    using LedgerFixture::ledger;
    using LedgerFixture::spend;
    using LedgerFixture::store;
    using TokenFixture::token;

    // Stores a transaction whose outputs (out_std of the tickers, or items given) go to the
    // payer; unique by its TSD marker.
    struct seed_out {
        uint8_t kind; // 0 out_std, 1 out, 2 out_ext, 3 out_cond fee, 4 out_cond srv_pay, 5 out_old
        uint256_t value;
        std::string ticker;
        uint64_t unlock = 0;
        const zyr_chain_addr_t *to = nullptr;
    };
    zyr_hash_fast_t seed(const std::vector<seed_out> &a_outs, const char *a_main = "ZORB")
    {
        tx_builder t;
        t.tsd(0x7001, "seed " + std::to_string(m_seeds++));
        for (const seed_out &o : a_outs) {
            const zyr_chain_addr_t &l_to = o.to ? *o.to : m_addr;
            switch (o.kind) {
            case 0: add_owned(t, zyr_chain_datum_tx_item_out_std_create(&l_to, o.value, o.ticker.c_str(), o.unlock)); break;
            case 1: add_owned(t, zyr_chain_datum_tx_item_out_create(&l_to, o.value)); break;
            case 2: {
                zyr_chain_tx_out_ext_t e = {};
                e.type = ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT;
                e.value = o.value;
                e.addr = l_to;
                zyr_chain_ticker_copy(e.token, o.ticker.c_str());
                EXPECT_EQ(zyr_chain_datum_tx_add_item(&t.tx, &e), 1);
                break;
            }
            case 3: add_owned(t, zyr_chain_datum_tx_item_out_cond_create_fee(o.value)); break;
            case 4: {
                zyr_hash_fast_t h = hash(0x44);
                add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h, 1, o.value, {}, 0, nullptr, 0));
                break;
            }
            default: {
                zyr_chain_tx_out_old_t e = {};
                e.type = ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD;
                e.value = (uint64_t)o.value.lo;
                e.addr = l_to;
                EXPECT_EQ(zyr_chain_datum_tx_add_item(&t.tx, &e), 1);
            }
            }
        }
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, m_payer), 1);
        return store(t, a_main);
    }
    zyr_hash_fast_t seed_std(uint64_t a_value, const char *a_ticker, const char *a_main = nullptr)
    {
        return seed({{0, u(a_value), a_ticker}}, a_main ? a_main : a_ticker);
    }

    static void clear_fee()
    {
        static const zyr_chain_addr_t s_blank = {};
        zyr_chain_net_tx_set_fee(c_ledger_net, {}, &s_blank);
    }

    void sign(tx_builder &a_tx, zyr_enc_key_t *a_key = nullptr)
    {
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, a_key ? a_key : m_payer), 1);
    }
    int check(tx_builder &a_tx)
    {
        zyr_hash_fast_t h = a_tx.tx_hash();
        return zyr_ledger_tx_add_check(ledger(), a_tx.tx, zyr_chain_datum_tx_get_size(a_tx.tx), &h);
    }
    // The full check with every output asked for; frees what it hands back.
    int check_full(tx_builder &a_tx, bool a_removing = false, bool a_for_apply = false, std::string *a_main = nullptr,
                   size_t *a_bound = nullptr, size_t *a_outs = nullptr)
    {
        zyr_hash_fast_t h = a_tx.tx_hash();
        zyr_list_t *l_bound = nullptr, *l_outs = nullptr;
        char l_ticker[10] = {};
        uint64_t l_tag = 0;
        int l_action = 0;
        int r = zyr_ledger_tx_cache_check(ledger(), a_tx.tx, &h, false, &l_bound, &l_outs, l_ticker, &l_tag, &l_action,
                                          a_removing, a_for_apply);
        if (a_main)
            *a_main = l_ticker;
        if (a_bound)
            *a_bound = zyr_list_length(l_bound);
        if (a_outs)
            *a_outs = zyr_list_length(l_outs);
        zyr_list_free_full(l_bound, free);
        zyr_list_free(l_outs);
        return r;
    }
    std::string main_ticker(tx_builder &a_tx)
    {
        std::string l_main;
        EXPECT_EQ(check_full(a_tx, false, false, &l_main), 0);
        return l_main;
    }
    // A seeded emission record of the token, free or taken by a_taker.
    zyr_hash_fast_t seed_emission(const char *a_ticker, uint64_t a_value, const zyr_hash_fast_t *a_taker = nullptr)
    {
        auto *d = (zyr_chain_datum_token_emission_t *)calloc(1, ZYR_CHAIN_DATUM_EMISSION_SIZE);
        d->hdr.version = ZYR_CHAIN_DATUM_EMISSION_VERSION;
        d->hdr.type = ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH;
        zyr_chain_ticker_copy(d->hdr.ticker, a_ticker);
        d->hdr.address = m_addr;
        d->hdr.value = u(a_value);
        auto *e = new zyr_ledger_emission_item{};
        zyr_hash_fast(d, ZYR_CHAIN_DATUM_EMISSION_SIZE, &e->emission_hash);
        e->datum = d;
        e->datum_size = ZYR_CHAIN_DATUM_EMISSION_SIZE;
        if (a_taker)
            e->tx_used_out = *a_taker;
        zyr_ledger_token_item_t *t = token(a_ticker);
        std::unique_lock l(t->emissions_rwlock);
        t->emissions[e->emission_hash] = e;
        t->emissions_order.emplace_back(e);
        return e->emission_hash;
    }

    zyr_enc_key_t *m_payer = nullptr, *m_other = nullptr;
    zyr_chain_addr_t m_addr = {}, m_other_addr = {};
    zyr_hash_fast_t m_payer_hash = {};
    int m_seeds = 0;
};

// An in_ems item appended to a transaction.
inline void add_in_ems(tx_builder &a_tx, const char *a_ticker, const zyr_hash_fast_t &a_hash)
{
    zyr_chain_tx_in_ems_t e = {};
    e.type = ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS;
    memcpy(e.ticker, a_ticker, strnlen(a_ticker, sizeof e.ticker));
    e.ems_hash = a_hash;
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&a_tx.tx, &e), 1);
}

// A stake-lock conditional output of a_value.
inline void add_stake_lock(tx_builder &a_tx, uint256_t a_value)
{
    add_owned(a_tx, zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(13, a_value, 0, {}));
}

} // namespace ledger_test
