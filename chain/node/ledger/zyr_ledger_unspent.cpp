/*
 * The unspent-output walk: the stored transactions in table order, their outputs numbered
 * over the output items, filtered by spender, token, address or owner, the token's UTXO
 * blocklist and the mempool, stopping as soon as the needed value is covered. The plain
 * walk runs under the transaction table's read lock; the conditional mode's owner test asks
 * the chain lookups, which take that lock themselves, after the candidates are collected.
 */
#include "chain/node/ledger/zyr_ledger_unspent.h"

#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_out.h"
#include "chain/node/ledger/zyr_ledger_token.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"

#include <string>
#include <vector>

// Finds unspent outputs in two passes. The first walks the transaction table under its read lock
// and copies each output that passes the filters into a candidate vector; for plain outputs it
// also adds up the values and stops once the need is met. The second runs without the lock, tests
// ownership of conditional outputs and does their summing there. The result list is built last,
// and just when no amount was asked for or the amount was reached.
#define LOG_TAG "zyr_ledger"

namespace {

// Hash, index and value are copies, so the result can be built after the table lock is released.
// Subtype and transaction serve the later owner test.
struct unspent_candidate {
    zyr_hash_fast_t tx_hash;
    uint32_t out_idx;
    uint256_t value;
    uint8_t subtype;                // conditional mode
    const zyr_chain_datum_tx_t *tx; // conditional mode: borrowed from the table
};

// An all-zero hash stands for "none": no spender for an output, or no opening transaction found
// for a chain.
bool s_unspent_blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t s_blank = {};
    return !memcmp(&a_hash, &s_blank, sizeof a_hash);
}

// Whether the first signature of the chain's opening transaction is by addr's key.
bool s_unspent_owned(zyr_ledger_t *a_ledger, const unspent_candidate &a_cand, const zyr_chain_addr_t *a_addr)
{
    // A blank answer means the candidate is not a continuation of an earlier chain, so its own
    // transaction is taken as the opening one.
    zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash_ex(a_ledger, a_cand.tx,
                                                                    (zyr_chain_tx_out_cond_subtype_t)a_cand.subtype, nullptr);
    const zyr_chain_datum_tx_t *l_owner =
        s_unspent_blank(l_first) ? zyr_ledger_tx_find_datum_by_hash(a_ledger, &a_cand.tx_hash, nullptr, false)
                                 : zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_first, nullptr, false);
    const zyr_sign_t *l_sign = l_owner ? zyr_chain_datum_tx_get_sign(l_owner, 0) : nullptr;
    zyr_hash_fast_t l_hash;
    // A missing transaction, a missing signature or a failed key hash all count as not owned.
    return l_sign && zyr_sign_get_pkey_hash(l_sign, &l_hash) && !memcmp(&l_hash, &a_addr->hash, sizeof l_hash);
}

// False when no amount is needed, so a search without a limit does not stop early. The high halves
// decide first: a sum of hi 1, lo 0 covers a need of hi 0, lo 500.
bool s_unspent_reached(const uint256_t &a_sum, const uint256_t *a_need)
{
    return a_need && !(a_sum.hi < a_need->hi || (a_sum.hi == a_need->hi && a_sum.lo < a_need->lo));
}

} // namespace

zyr_list_t *zyr_ledger_get_list_tx_outs_unspent_by_addr(zyr_ledger_t *ledger, const char *ticker,
                                                        const zyr_chain_addr_t *addr, const uint256_t *value_need,
                                                        uint256_t *value_transfer_out, bool cond_only,
                                                        uint8_t cond_subtype, bool mempool_check, bool skip_blocklist)
{
    static const uint256_t s_zero = {};
    // These refusals return before value_transfer_out is touched, so the caller's variable keeps
    // its old content.
    if (!ledger || (value_need && !memcmp(value_need, &s_zero, sizeof s_zero)) || (cond_only && (!addr || !cond_subtype)))
        return nullptr;
    bool l_debug = zyr_ledger_pvt_debug_more();
    if (l_debug && addr && ticker)
        log_it(ZYR_LOG_DEBUG, "UTXO SEARCH: addr=%s token=%s limit=%s", zyr_chain_addr_to_str_static_(addr).s, ticker,
               value_need ? zyr_uint256_to_char(*value_need, nullptr) : "NULL");
    uint256_t l_sum = {};
    // Cleared early, so a later allocation failure leaves zero in it.
    if (value_transfer_out)
        *value_transfer_out = {};
    std::string l_ticker = ticker ? std::string(ticker, strnlen(ticker, ZYR_CHAIN_TICKER_SIZE_MAX)) : std::string();
    uint64_t l_net_id = ledger->net ? ledger->net->id : 0;
    // Read once, so the whole walk judges time locks against the same moment.
    uint64_t l_time = zyr_ledger_get_blockchain_time(ledger);
    std::vector<unspent_candidate> l_found;
    bool l_reached = false;
    {
        std::shared_lock l_lock(ledger->priv->txs_rwlock);
        for (zyr_ledger_tx_item_t *l_rec : ledger->priv->txs_order) {
            const zyr_ledger_tx_cache_t &c = l_rec->cache;
            if (c.spent_time)
                continue;
            std::string l_main(c.main_ticker, strnlen(c.main_ticker, sizeof c.main_ticker));
            // A multichannel transaction passes even when its main ticker differs, because single
            // outputs may carry the wanted token; the output's own ticker is tested further down.
            if (ticker && l_main != l_ticker && !c.multichannel)
                continue;
            uint32_t l_idx = 0;
            zyr_tx_walk(l_rec->tx, [&](uint8_t *a_item, size_t, size_t) {
                if (!zyr_tx_item_is_out(*a_item))
                    return true;
                // The number is taken before any filter can skip the output, and items that are
                // not outputs take none. For input, output, data item, output, the last one is
                // number 1.
                uint32_t l_out = l_idx++;
                const zyr_chain_addr_t *l_addr = nullptr;
                uint256_t l_value = {};
                std::string l_token = l_main;
                uint8_t l_subtype = 0;
                zyr_ledger_out_fields l_fields;
                if (zyr_ledger_out_fields_read(a_item, &l_fields)) {
                    // An output unlocking exactly at the chain's time is usable: at time 1000 a
                    // lock of 1000 passes and 1001 is skipped.
                    if (l_fields.ts_unlock > l_time)
                        return true;
                    l_addr = l_fields.addr;
                    l_value = l_fields.value;
                    if (l_fields.token)
                        l_token.assign(l_fields.token, strnlen(l_fields.token, ZYR_CHAIN_TICKER_SIZE_MAX));
                } else if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
                    auto *o = (const zyr_chain_tx_out_cond_t *)a_item;
                    l_subtype = o->subtype;
                    l_value = o->value;
                    // With no main ticker known, a conditional output is taken to be in the
                    // searched token, so the ticker test below lets it through.
                    if (l_token.empty())
                        l_token = l_ticker;
                } else {
                    return true;
                }
                bool l_cond = *a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND;
                if (l_cond != cond_only)
                    return true;
                // With the all-subtypes value everything but fee outputs passes; otherwise the
                // subtype must match exactly.
                if (cond_only && (cond_subtype == ZYR_LEDGER_COND_SUBTYPE_ALL ? l_subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE
                                                                              : l_subtype != cond_subtype))
                    return true;
                // The index is checked against out_count before spender_hashes is read at that
                // index. When spent_count is zero the hashes are not looked at.
                if (!c.out_count || l_out >= c.out_count || (c.spent_count && !s_unspent_blank(c.spender_hashes[l_out])))
                    return true;
                if (ticker && l_token != l_ticker)
                    return true;
                // Conditional outputs have no address here and l_addr stays null, so this
                // comparison must be kept to the plain mode.
                if (!cond_only && addr && memcmp(l_addr, addr, sizeof *addr)) {
                    if (l_debug && g_zyr_log_level <= ZYR_LOG_DEBUG) {
                        std::string l_search = zyr_chain_addr_to_str_static_(addr).s;
                        log_it(ZYR_LOG_DEBUG, "UTXO address mismatch: search=%s utxo=%s", l_search.c_str(),
                               zyr_chain_addr_to_str_static_(l_addr).s);
                    }
                    return true;
                }
                if (ticker && !skip_blocklist &&
                    zyr_ledger_utxo_is_blocked_by_ticker(ledger, l_ticker.c_str(), &l_rec->tx_hash, l_out)) {
                    if (l_debug) {
                        char l_text[ZYR_HASH_FAST_STR_SIZE];
                        zyr_chain_hash_fast_to_hex_str(&l_rec->tx_hash, l_text);
                        log_it(ZYR_LOG_DEBUG, "UTXO %s:%d is blocked for token %s - skipping", l_text, (int)l_out,
                               l_ticker.c_str());
                    }
                    return true;
                }
                // Asked last, so the mempool is consulted just for outputs that passed the other
                // filters.
                if (mempool_check && zyr_chain_mempool_out_is_used(l_net_id, &l_rec->tx_hash, (int)l_out))
                    return true;
                l_found.push_back({l_rec->tx_hash, l_out, l_value, l_subtype, l_rec->tx});
                // Conditional candidates are not summed yet, because some may belong to others.
                // Their walk therefore covers the whole table.
                if (!cond_only) {
                    (void)zyr_uint256_add_checked(l_sum, l_value, &l_sum);
                    l_reached = s_unspent_reached(l_sum, value_need);
                }
                // Returning false ends this transaction's items; the test after the walk ends the
                // table loop too.
                return !l_reached;
            });
            if (l_reached)
                break;
        }
    }
    // Pointers into l_found stay valid because that vector no longer grows.
    std::vector<const unspent_candidate *> l_taken;
    for (const unspent_candidate &l_cand : l_found) {
        if (cond_only) {
            if (!s_unspent_owned(ledger, l_cand, addr))
                continue;
            (void)zyr_uint256_add_checked(l_sum, l_cand.value, &l_sum);
        }
        l_taken.push_back(&l_cand);
        if (l_debug) {
            char l_text[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&l_cand.tx_hash, l_text);
            log_it(ZYR_LOG_DEBUG, "UTXO: tx %s out #%d", l_text, (int)l_cand.out_idx);
        }
        // The output that reaches the need is kept. For a need of 100 and owned outputs of 60, 50
        // and 30, the first two are taken, the sum is 110 and the third is not tested.
        if (cond_only && s_unspent_reached(l_sum, value_need))
            break;
    }
    zyr_list_t *l_list = nullptr;
    if (!value_need || s_unspent_reached(l_sum, value_need))
        for (size_t i = l_taken.size(); i-- > 0;) { // prepending keeps the walk order
            auto *l_out = (zyr_ledger_unspent_out_t *)calloc(1, sizeof(zyr_ledger_unspent_out_t));
            zyr_list_t *l_head = l_out ? zyr_list_prepend(l_list, l_out) : nullptr;
            // A record that could not be linked is freed on its own, then the part already built.
            if (!l_head) {
                free(l_out);
                zyr_log_alloc_error();
                zyr_list_free_full(l_list, free);
                return nullptr;
            }
            l_list = l_head;
            l_out->tx_hash_fast = l_taken[i]->tx_hash;
            l_out->num_idx_out = l_taken[i]->out_idx;
            l_out->value = l_taken[i]->value;
        }
    // Set before the limit test, so a caller that gets NULL can see how much was found.
    if (value_transfer_out)
        *value_transfer_out = l_sum;
    if (value_need && !s_unspent_reached(l_sum, value_need)) {
        log_it(ZYR_LOG_INFO, "Limit not reached");
        return nullptr;
    }
    return l_list;
}

// No amount is given, so the search does not stop early. Outputs already used in the mempool are
// still listed, since that check is switched off.
zyr_list_t *zyr_ledger_get_list_tx_cond_outs(zyr_ledger_t *ledger, uint8_t cond_subtype, const char *ticker,
                                             const zyr_chain_addr_t *addr)
{
    return zyr_ledger_get_list_tx_outs_unspent_by_addr(ledger, ticker, addr, nullptr, nullptr, true, cond_subtype, false,
                                                       false);
}
