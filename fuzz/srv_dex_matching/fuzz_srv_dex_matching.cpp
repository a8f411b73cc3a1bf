// A book of at most 16 orders of the pair KELP/ZORB built from the input and stored in a real
// ledger, then one taker matched against it from the ledger and from the cache, the same
// orders named by hash, and the requirements of each table. No crash, no division by zero
// that goes unnoticed, at most one partial entry, and with a budget in base the executed base
// never exceeds it.
#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "sdk/core/zyr_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace zyr_dex;

namespace {

constexpr uint64_t c_net_id = 0xF0DE;

// A cursor over the input. A take that asks for more than is left copies nothing and doesn't move,
// so a caller never sees a half-filled record.
struct reader {
    const uint8_t *p;
    size_t n;
    bool take(void *a_out, size_t a_len)
    {
        if (n < a_len)
            return false;
        memcpy(a_out, p, a_len);
        p += a_len;
        n -= a_len;
        return true;
    }
};

// Adds up the executed base and counts entries with a non-zero exec_quote, the mark of a partial
// one. The counter is added to, not reset, so the caller must start it at zero.
uint256_t s_sum_base(const zyr_dex_match_table_entry_t *t, int *a_partials)
{
    uint256_t s = uint256_0;
    for (; t; t = t->next) {
        s = s_add256(s, t->exec_sell);
        if (!IS_ZERO_256(t->exec_quote))
            (*a_partials)++;
    }
    return s;
}

void s_check(zyr_chain_net_t *a_net, zyr_dex_match_table_entry_t *t, const zyr_dex_match_criteria_t &c,
             int a_taker_side)
{
    int l_partials = 0;
    uint256_t l_sum = s_sum_base(t, &l_partials);
    if (l_partials > 1)
        abort();
    // The budget is in base when the taker buys base and the budget is on the buy side (1 and 1),
    // or sells base with it on the sell side (0 and 0). With a budget of 100, entries of 60 and 40
    // pass and 60 and 41 abort. A zero budget is not compared.
    if (!IS_ZERO_256(c.budget) && a_taker_side == (int)c.is_budget_buy && compare256(l_sum, c.budget) > 0) {
        fprintf(stderr, "executed base above the budget (taker side %d, %zu entries)\n", a_taker_side,
                s_dex_match_table_count(t));
        abort();
    }
    if (t) {
        zyr_dex_requirements_t r = {};
        // At most one entry can match in the loop below, as a second partial has already aborted.
        const zyr_dex_match_table_entry_t *l_partial = nullptr;
        for (auto *e = t; e; e = e->next)
            if (!IS_ZERO_256(e->exec_quote))
                l_partial = e;
        uint256_t l_fee = {0, 1};
        (void)s_dex_requirements_build(a_net, t, &l_fee, c.buyer_addr, l_partial, 1000, &r);
        // The build's result is ignored, so this also runs after a refusal; r starts zeroed for
        // that reason.
        s_dex_requirements_free(&r);
    }
}

} // namespace

// The input is 26 bytes for the taker, then 27 for each order: 80 bytes give two orders, and a
// short tail is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    // The pair index and fee records are shared by the whole process and set up once, under the
    // cache lock. The ledger and its orders are built anew for each input.
    static bool s_init = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        std::unique_lock l(s_dex_cache_rwlock);
        zyr_dex_pair_key_t k = s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
        k.fee_config = 0x85;
        s_dex_pair_index_add(&k);
        s_dex_pair_index_fee_set_all(c_net_id, 0x85);
        if (zyr_dex_net_fee_t *f = s_dex_net_fee_get_or_create(c_net_id))
            memset(&f->fee_addr, 0x11, sizeof f->fee_addr);
        return true;
    }();
    (void)s_init;
    reader in = {a_data, a_size};
    uint8_t l_taker[26] = {};
    if (!in.take(l_taker, sizeof l_taker))
        return 0;

    zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "fuzzdex";
    net.native_ticker = "TKN";
    net.state = NET_STATE_ONLINE;
    zyr_ledger_t *ledger = zyr_ledger_create(&net, 0x0101);
    if (!ledger)
        return 0;
    net.ledger = ledger;
    ledger->priv->blockchain_time = 1000;

    zyr_chain_addr_t l_seller = {};
    l_seller.net_id = c_net_id;
    std::vector<zyr_hash_fast_t> l_hashes;
    uint8_t o[27];
    for (int i = 0; i < 16 && in.take(o, sizeof o); i++) {
        const bool l_bid = o[0] & 1;
        uint64_t l_value, l_rate;
        memcpy(&l_value, o + 1, 8);
        memcpy(&l_rate, o + 9, 8);
        const uint8_t l_fill = o[17];
        uint32_t l_exp, l_ts;
        memcpy(&l_exp, o + 18, 4);
        memcpy(&l_ts, o + 22, 4);
        l_seller.hash.raw[0] = o[26] & 3; // a few sellers, one of them the taker
        static const zyr_hash_fast_t s_blank = {};
        // Rates in units of 10^9 mivanto: 1.0 is 10^9 of them; zero stays possible.
        const uint256_t l_rate256 = {0, (uint128_t)l_rate * 1000000000ULL};
        zyr_chain_tx_out_cond_t *l_out = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, c_net_id, uint256_t{0, l_value}, c_net_id, l_bid ? "KELP" : "ZORB", l_rate256,
            &l_seller, &s_blank, l_fill, ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
        if (!l_out)
            continue;
        // Expiries run from 0 to 1999 around the ledger clock of 1000, so 500 lies behind it and
        // 1500 ahead.
        l_out->ts_expires = l_exp % 2000;
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        (void)zyr_chain_datum_tx_add_item(&tx, l_out);
        free(l_out);
        tx->header.ts_created = l_ts % 64; // ties are likely
        // An order locks the token it sells: a bid locks ZORB and asks for KELP, an ask the
        // reverse. This choice must stay the opposite of the one in the output above.
        zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(ledger, tx, nullptr, l_bid ? "ZORB" : "KELP");
        if (item && zyr_ledger_pvt_tx_item_insert(ledger, item) == 0) {
            zyr_hash_fast_t h;
            zyr_chain_datum_tx_get_hash(tx, &h);
            // Only orders the ledger accepted are named later by hash.
            l_hashes.push_back(h);
        } else if (item) {
            zyr_ledger_pvt_tx_item_free(ledger, item);
        }
        zyr_chain_datum_tx_delete(tx);
    }

    zyr_chain_addr_t l_buyer = l_seller;
    // Drawn from the same four values as the sellers, so the taker can meet orders of its own.
    l_buyer.hash.raw[0] = l_taker[0] & 3;
    const int l_taker_side = l_taker[1] & 1;
    zyr_dex_match_criteria_t c = {};
    c.sell_token = l_taker_side ? "ZORB" : "KELP";
    c.buy_token = l_taker_side ? "KELP" : "ZORB";
    c.sell_net_id = c.buy_net_id = c_net_id;
    uint64_t l_budget, l_cap;
    memcpy(&l_budget, l_taker + 2, 8);
    memcpy(&l_cap, l_taker + 10, 8);
    c.budget = {0, l_budget};
    // Uses the same scale as the order rates. Widening to 128 bits comes first, because a 64-bit
    // product would wrap from 18446744074 upward.
    c.rate_cap = l_taker[18] & 1 ? uint256_t{0, (uint128_t)l_cap * 1000000000ULL} : uint256_0;
    c.buyer_addr = l_taker[19] & 1 ? &l_buyer : nullptr;
    c.is_budget_buy = l_taker[20] & 1;

    // The first pass matches from the ledger, the second from a cache filled from that same
    // ledger, so both paths face the same orders.
    for (int l_cache = 0; l_cache < 2; l_cache++) {
        s_dex_cache_enabled = l_cache;
        if (l_cache)
            s_dex_cache_fill(&net);
        uint256_t l_left = uint256_0;
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&net, &c, &l_left);
        s_check(&net, t, c, l_taker_side);
        s_dex_match_table_free(t);
        if (!l_hashes.empty()) {
            int l_code = 0;
            // Cleared again because the match by criteria was given the same variable for its
            // remainder.
            l_left = uint256_0;
            t = s_dex_matches_build_by_hashes(&net, l_hashes.data(), l_hashes.size(), c.budget, c.is_budget_buy,
                                              c.buyer_addr, &l_code, &l_left);
            // Named orders make the taker the other side of whatever they are.
            if (t)
                s_check(&net, t, c, t->side() ^ 1);
            s_dex_match_table_free(t);
        }
        if (l_cache) {
            std::unique_lock l(s_dex_cache_rwlock);
            // The cache outlives this input while the ledger and net do not, so its entries must
            // go before the next book is built.
            s_dex_cache_clear();
        }
    }
    s_dex_cache_enabled = false;
    zyr_ledger_handle_free(ledger);
    return 0;
}
