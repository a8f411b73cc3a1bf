// The shared rules of conditional outputs that read the ledger (zyr_ledger_cond_spend.h).
#include "chain/node/ledger/zyr_ledger_cond_spend.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_log.h"

#include <string.h>

#define LOG_TAG "chain_node_cli_cmd"  // the tag these lines had in the command files

const zyr_chain_tx_out_cond_t *zyr_node::tx_spent_cond(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, int n,
                                                       zyr_hash_fast_t *prev_hash, bool *found)
{
    auto *l_in = tx ? (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, n)
                    : nullptr;
    if (found)
        *found = l_in != nullptr;
    if (!l_in)
        return nullptr;
    if (prev_hash)
        *prev_hash = l_in->prev_hash;
    zyr_chain_datum_tx_t *l_prev =
        ledger ? zyr_ledger_tx_find_datum_by_hash(ledger, &l_in->prev_hash, nullptr, false) : nullptr;
    const uint8_t *l_out =
        l_prev ? zyr_chain_datum_tx_item_get_nth(l_prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)l_in->prev_idx) : nullptr;
    return l_out && *l_out == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND ? (const zyr_chain_tx_out_cond_t *)l_out : nullptr;
}

namespace {

// The ticker the spent order locks: that of the ledger's transaction whose output it is (the
// one an input of the transaction names), NULL when the ledger holds none.
const char *s_order_sell_ticker(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx,
                                const zyr_chain_tx_out_cond_t *a_cond)
{
    bool l_found = false;
    for (int l_n = 0;; l_n++) {
        zyr_hash_fast_t l_prev;
        const zyr_chain_tx_out_cond_t *l_out = zyr_node::tx_spent_cond(a_ledger, a_tx, l_n, &l_prev, &l_found);
        if (!l_found)
            return nullptr;
        if (l_out && zyr_node::same_cond(l_out, a_cond))
            return zyr_ledger_tx_get_token_ticker_by_hash(a_ledger, &l_prev);
    }
}

bool s_same_terms(const zyr_node::order_terms &a, const zyr_node::order_terms &b)
{
    return a.seller && b.seller && !memcmp(a.seller, b.seller, sizeof *a.seller) && a.buy_token == b.buy_token &&
           !compare256(a.rate, b.rate);
}

}  // namespace

int zyr_node::order_check(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, const zyr_chain_tx_out_cond_t *cond,
                          bool owner, uint8_t subtype, order_terms (*terms_of)(const zyr_chain_tx_out_cond_t *),
                          order_price_covered covered, const char *kind)
{
    zyr_chain_net_t *l_net = ledger ? ledger->net : nullptr;
    if (!l_net || !tx)
        return -1;
    if (!cond) {
        for (int l_idx = 0;; l_idx++) {
            const zyr_chain_tx_out_cond_t *l_new = zyr_chain_datum_tx_out_cond_get(tx, subtype, &l_idx);
            if (!l_new)
                return 0;
            const order_terms l_terms = terms_of(l_new);
            if ((!l_new->value.hi && !l_new->value.lo) || !l_terms.has_rate || l_terms.buy_token.empty()) {
                log_it(ZYR_LOG_WARNING, "%s order without a value, a rate or a buy token", kind);
                return -2;
            }
        }
    }
    if (owner)
        return 0;
    const uint64_t l_now = zyr_ledger_get_blockchain_time(ledger);
    if (cond->ts_expires && l_now >= cond->ts_expires) {
        log_it(ZYR_LOG_WARNING, "%s order expired", kind);
        return -3;
    }
    const order_terms l_terms = terms_of(cond);
    // What stays the seller's: the order's remainder in new orders on the same terms, and the
    // sell token paid back (a remainder too small to stay an order).
    uint256_t l_kept = {};
    for (int l_idx = 0;; l_idx++) {
        const zyr_chain_tx_out_cond_t *l_new = zyr_chain_datum_tx_out_cond_get(tx, subtype, &l_idx);
        if (!l_new)
            break;
        if (s_same_terms(terms_of(l_new), l_terms) && !zyr_dex_sum_fits(l_kept, l_new->value, &l_kept))
            return -4;
    }
    const char *l_sell = s_order_sell_ticker(ledger, tx, cond);
    if (l_sell && *l_sell && l_terms.buy_token != l_sell &&
        !zyr_dex_sum_fits(l_kept, tx_paid(tx, l_net->native_ticker, l_sell, l_terms.seller), &l_kept))
        return -4;
    if (compare256(l_kept, cond->value) >= 0) {
        log_it(ZYR_LOG_WARNING, "%s order spent by another than its seller takes nothing from it", kind);
        return -4;
    }
    uint256_t l_exec = cond->value;
    l_exec.hi -= l_kept.hi + (l_exec.lo < l_kept.lo);
    l_exec.lo -= l_kept.lo;
    const uint256_t l_paid = tx_paid(tx, l_net->native_ticker, l_terms.buy_token.c_str(), l_terms.seller);
    if (!covered(l_terms, l_sell && *l_sell ? l_sell : nullptr, l_exec, l_paid)) {
        log_it(ZYR_LOG_WARNING, "%s purchase pays the seller less than the price in %s of what it takes", kind,
               l_terms.buy_token.c_str());
        return -4;
    }
    return 0;
}
