/*
 * Conditional transaction chains: the newest and the first transaction of a chain of
 * conditional outputs of one subtype. DEX orders (srv_dex) are followed by the order root
 * their outputs carry; other subtypes by position.
 *
 * Spender hashes come from records that may have been loaded from a damaged cache, so a
 * chain may loop: every walk stops after as many steps as the ledger holds transactions,
 * with an error line and the blank answer. Items are read only where they fit.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#include <climits>

// Finds either end of a conditional chain by walking stored transactions one lookup at a time.
// Forward walks follow the spender hashes recorded for outputs; backward walks follow prev_hash of
// the first conditional input. The public functions check their arguments, then hand SRV_DEX to
// its own helpers and walk the other subtypes themselves. The DEX search for the first transaction
// looks back one level only, since the outputs already name their root. The transaction lock is
// taken anew inside small helpers and not held over a walk, so the ledger can change between two
// steps.
#define LOG_TAG "zyr_ledger"

namespace {

const zyr_hash_fast_t c_chain_blank = {};

bool s_chain_blank(const zyr_hash_fast_t &a_hash)
{
    return !memcmp(&a_hash, &c_chain_blank, sizeof a_hash);
}

bool s_chain_eq(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b)
{
    return !memcmp(&a, &b, sizeof a);
}

// Read once before a walk starts. A chain without a loop visits a transaction at most once, so a
// ledger of 3 transactions allows steps 0 to 3, and reaching step 4 means some transaction came up
// twice.
size_t s_chain_step_limit(zyr_ledger_t *a_ledger)
{
    std::shared_lock l_lock(a_ledger->priv->txs_rwlock);
    return a_ledger->priv->txs.size();
}

// The spender of output a_idx of a stored transaction: 1 spent (a_spender set), 0 unspent,
// -1 the transaction or the index is not in the ledger.
int s_chain_spender(zyr_ledger_t *a_ledger, const zyr_hash_fast_t &a_hash, int a_idx, zyr_hash_fast_t *a_spender)
{
    std::shared_lock l_lock(a_ledger->priv->txs_rwlock);
    auto l_it = a_ledger->priv->txs.find(a_hash);
    if (l_it == a_ledger->priv->txs.end() || a_idx < 0 || (uint32_t)a_idx >= l_it->second->cache.out_count)
        return -1;
    // This reference points into the stored record, so it is used only under the lock; the caller
    // gets a copy. The index was checked against out_count above, with the negative case tested
    // before the cast to unsigned.
    const zyr_hash_fast_t &l_spender = l_it->second->cache.spender_hashes[a_idx];
    if (s_chain_blank(l_spender))
        return 0;
    *a_spender = l_spender;
    return 1;
}

// Reads the srv_dex part of the subtype body, so the caller must already know that the output's
// subtype is SRV_DEX. A blank root means that the transaction holding the output is itself the
// order's root.
const zyr_hash_fast_t &s_dex_root(const zyr_chain_tx_out_cond_t *a_cond)
{
    return a_cond->subtype_body.srv_dex.order_root_hash;
}

zyr_hash_fast_t s_chain_loop(const char *a_walk, size_t a_steps)
{
    log_it(ZYR_LOG_ERROR, "%s: the chain does not end after %zu steps, the ledger's records are damaged", a_walk,
           a_steps);
    return c_chain_blank;
}

// Follows one order forward from a_hash. Strict mode gives the blank hash when the chain runs into
// a transaction without a matching DEX output; otherwise the last transaction that had one is
// returned. An unspent output ends the walk with the current hash in both modes.
zyr_hash_fast_t s_final_dex(zyr_ledger_t *a_ledger, const zyr_hash_fast_t &a_hash, bool a_strict)
{
    zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(a_ledger, &a_hash, nullptr, false);
    if (!l_tx)
        return c_chain_blank;
    int l_idx = 0;
    zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
    if (!l_cond)
        return a_strict ? c_chain_blank : a_hash;
    // The root is fixed here for the whole walk. If A has a blank root, l_root becomes A, and a
    // later transaction B belongs to the chain when its DEX output carries root A.
    zyr_hash_fast_t l_root = s_chain_blank(s_dex_root(l_cond)) ? a_hash : s_dex_root(l_cond);
    zyr_hash_fast_t l_cur = a_hash;
    size_t l_limit = s_chain_step_limit(a_ledger);
    for (size_t l_step = 0;; l_step++) {
        if (l_step > l_limit)
            return s_chain_loop("zyr_ledger_get_final_chain_tx_hash", l_limit);
        zyr_hash_fast_t l_spender;
        // Both 0 (unspent) and -1 (not in the ledger) end the walk here, and l_spender is set only
        // for 1, so it must not be read before this test.
        if (s_chain_spender(a_ledger, l_cur, l_idx, &l_spender) != 1)
            return l_cur;
        zyr_chain_datum_tx_t *l_next = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_spender, nullptr, false);
        if (!l_next)
            return l_cur;
        // l_num numbers the outputs as they come, and l_found keeps the number of the matching one
        // for the next spender lookup. With OUT_EXT, an OUT_COND of this root and OUT_STD, l_found
        // is 1. If several outputs match, the last one wins.
        int l_found = -1, l_num = 0;
        zyr_tx_walk(l_next, [&](uint8_t *a_item, size_t, size_t) {
            uint8_t l_type = *a_item;
            if (l_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
                const auto *c = (const zyr_chain_tx_out_cond_t *)a_item;
                // The subtype test must come first, because the root field has meaning only for
                // SRV_DEX. An output with a blank root opens an order of its own and does not
                // continue this one.
                if (c->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX && !s_chain_blank(s_dex_root(c)) &&
                    s_chain_eq(s_dex_root(c), l_root))
                    l_found = l_num;
            }
            if (l_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT || l_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD ||
                l_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)
                l_num++;
            return true;
        });
        if (l_found < 0)
            return a_strict ? c_chain_blank : l_cur;
        l_cur = l_spender;
        l_idx = l_found;
    }
}

// The first in_cond item of a transaction, or NULL.
const zyr_chain_tx_in_cond_t *s_first_in_cond(const zyr_chain_datum_tx_t *a_tx)
{
    const zyr_chain_tx_in_cond_t *l_in = nullptr;
    zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t, size_t) {
        if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND)
            l_in = (const zyr_chain_tx_in_cond_t *)a_item;
        // Returning false stops the item walk, so the first conditional input is kept and later
        // ones cannot replace it.
        return !l_in;
    });
    return l_in;
}

// Public-key hash of the transaction's first signature; false when it has none.
bool s_signer(const zyr_chain_datum_tx_t *a_tx, zyr_hash_fast_t *a_out)
{
    const zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(a_tx, 0);
    return l_sign && zyr_sign_get_pkey_hash(l_sign, a_out);
}

// With a DEX output of its own, the transaction answers with that output's root, which is blank if
// it is the root itself. Without one, the root is worked out from the conditional inputs, and
// a_out_cond is left as the caller set it.
zyr_hash_fast_t s_first_dex(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx,
                            zyr_chain_tx_out_cond_t **a_out_cond)
{
    zyr_chain_tx_out_cond_t *l_own = zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr);
    if (l_own) {
        if (a_out_cond)
            *a_out_cond = l_own;
        return s_dex_root(l_own);
    }
    zyr_hash_fast_t l_signer;
    bool l_has_signer = s_signer(a_tx, &l_signer);
    std::vector<const zyr_chain_tx_in_cond_t *> l_ins;
    zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t, size_t) {
        if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND)
            l_ins.push_back((const zyr_chain_tx_in_cond_t *)a_item);
        return true;
    });
    bool l_mixed = false;
    zyr_hash_fast_t l_candidate = c_chain_blank;
    for (size_t i = 0; i < l_ins.size(); i++) {
        const zyr_hash_fast_t &l_prev_hash = l_ins[i]->prev_hash;
        if (s_chain_blank(l_prev_hash))
            return c_chain_blank;
        zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_prev_hash, nullptr, false);
        // The index is checked against INT_MAX before the cast below, so it cannot turn negative.
        if (!l_prev || l_ins[i]->prev_idx > (uint32_t)INT_MAX)
            return c_chain_blank;
        int l_idx = (int)l_ins[i]->prev_idx;
        zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(l_prev, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
        if (!l_cond)
            return c_chain_blank;
        bool l_is_root = s_chain_blank(s_dex_root(l_cond));
        zyr_hash_fast_t l_root = l_is_root ? l_prev_hash : s_dex_root(l_cond);
        if (!i)
            l_candidate = l_root;
        // When the spent output is the root, its transaction is already at hand and needs no
        // second lookup.
        const zyr_chain_datum_tx_t *l_root_tx =
            l_is_root ? l_prev : zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_root, nullptr, false);
        zyr_hash_fast_t l_owner;
        if (!l_has_signer || !l_root_tx || !s_signer(l_root_tx, &l_owner) || !s_chain_eq(l_owner, l_signer))
            l_mixed = true;
        // A single input gives its root whoever signed it. With two or more, each root must have
        // the same signer as this transaction: if input 0 belongs to someone else, l_mixed is set
        // at i = 0 and the blank hash is returned at i = 1. When all signers agree, the root of
        // input 0 is the answer.
        if (i && l_mixed)
            return c_chain_blank;
    }
    return l_candidate;
}

} // namespace

zyr_hash_fast_t zyr_ledger_get_final_chain_tx_hash(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_subtype_t subtype,
                                                   const zyr_hash_fast_t *tx_hash, bool strict)
{
    if (!ledger || !tx_hash || s_chain_blank(*tx_hash)) {
        zyr_log_sanity();
        return c_chain_blank;
    }
    if (subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX)
        return s_final_dex(ledger, *tx_hash, strict);
    zyr_hash_fast_t l_cur = *tx_hash;
    size_t l_limit = s_chain_step_limit(ledger);
    for (size_t l_step = 0;; l_step++) {
        if (l_step > l_limit)
            return s_chain_loop(__func__, l_limit);
        zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(ledger, &l_cur, nullptr, false);
        // A hash that cannot be found is still returned, even when it is the caller's own tx_hash.
        // The DEX walk differs: it answers blank if its starting transaction is missing.
        if (!l_tx)
            return l_cur;
        int l_idx = 0;
        if (!zyr_chain_datum_tx_out_cond_get(l_tx, subtype, &l_idx))
            return strict ? c_chain_blank : l_cur;
        zyr_hash_fast_t l_spender;
        if (s_chain_spender(ledger, l_cur, l_idx, &l_spender) != 1)
            return l_cur;
        l_cur = l_spender;
    }
}

zyr_hash_fast_t zyr_ledger_get_first_chain_tx_hash_ex(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx,
                                                      zyr_chain_tx_out_cond_subtype_t subtype,
                                                      zyr_chain_tx_out_cond_t **out_cond_out)
{
    if (!ledger || !tx) {
        zyr_log_sanity();
        return c_chain_blank;
    }
    // Cleared before any search, so it stays null for subtypes other than SRV_DEX. The argument
    // check above returns without touching it.
    if (out_cond_out)
        *out_cond_out = nullptr;
    if (subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX)
        return s_first_dex(ledger, tx, out_cond_out);
    zyr_hash_fast_t l_result = c_chain_blank;
    const zyr_chain_datum_tx_t *l_cur = tx;
    size_t l_limit = s_chain_step_limit(ledger);
    for (size_t l_step = 0;; l_step++) {
        if (l_step > l_limit)
            return s_chain_loop(__func__, l_limit);
        const zyr_chain_tx_in_cond_t *l_in = s_first_in_cond(l_cur);
        if (!l_in)
            return l_result;
        zyr_hash_fast_t l_prev_hash = l_in->prev_hash;
        if (s_chain_blank(l_prev_hash))
            return c_chain_blank;
        zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(ledger, &l_prev_hash, nullptr, false);
        if (!l_prev)
            return l_result;
        // The result moves back only when the previous transaction has an output of this subtype,
        // but the walk goes on either way. If C spends B and B spends A, both with such outputs,
        // l_result is B, then A, and A is returned once it shows no conditional input. A
        // transaction that starts the chain gets the blank hash.
        if (zyr_chain_datum_tx_out_cond_get(l_prev, subtype, nullptr))
            l_result = l_prev_hash;
        l_cur = l_prev;
    }
}

zyr_hash_fast_t zyr_ledger_get_first_chain_tx_hash(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx,
                                                   zyr_chain_tx_out_cond_subtype_t subtype)
{
    return zyr_ledger_get_first_chain_tx_hash_ex(ledger, tx, subtype, nullptr);
}
