/*
 * Cancelling all open orders of one seller on one side of a pair: the search (the order cache
 * when it is kept and knows the pair or the seller, else a scan of the ledger's transactions)
 * and the one transaction that spends every found order and refunds the locked values, one
 * output per token. The list of found orders is newest-found first.
 */
#include "chain/node/dex/zyr_dex_srv.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

// Finds one seller's open orders on one side of a pair and, if asked, builds a single transaction
// that spends them and returns the locked value. The search produces a linked list of plain
// copies, so no cache lock is needed once it is done. Fees are paid from separate native inputs of
// the owner, leaving the refunds whole. Whichever way the build ends, s_finish passes the list to
// the caller or frees it.
#define LOG_TAG "zyr_chain_net_srv_dex"

using namespace zyr_dex;

namespace {

// Puts a new entry at the head of the list; false when memory runs out.
bool s_entry_push(zyr_dex_cancel_entry_t **a_list, const zyr_hash_fast_t &a_tail, const zyr_hash_fast_t &a_root,
                  int a_out_idx, const char *a_ticker, uint256_t a_value)
{
    // calloc zeroes the entry, so token_sell keeps its closing zero byte when the copy fills the
    // rest.
    auto *l_entry = (zyr_dex_cancel_entry_t *)calloc(1, sizeof(zyr_dex_cancel_entry_t));
    if (!l_entry) {
        zyr_log_alloc_error();
        return false;
    }
    l_entry->tail = a_tail;
    l_entry->root = a_root;
    l_entry->out_idx = a_out_idx;
    zyr_strncpy(l_entry->token_sell, a_ticker, sizeof l_entry->token_sell - 1);
    l_entry->value = a_value;
    // Linking at the head reverses the order of discovery: orders found as A, B, C are listed C,
    // B, A.
    l_entry->next = *a_list;
    *a_list = l_entry;
    return true;
}

// The ledger scan: the seller's unspent, unexpired orders whose canonical pair and side match.
zyr_dex_cancel_entry_t *s_scan_ledger(zyr_chain_net_t *a_net, const zyr_chain_addr_t *a_seller, const char *a_base,
                                      const char *a_quote, int a_side, int a_limit)
{
    zyr_ledger_t *l_ledger = a_net->ledger;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(a_net);
    // No iterator looks the same to the caller as no orders found: both give a null list and code
    // 3.
    if (!l_iter)
        return nullptr;
    uint64_t l_now = zyr_ledger_get_blockchain_time(l_ledger);
    zyr_dex_cancel_entry_t *l_list = nullptr;
    int l_taken = 0;
    for (zyr_chain_datum_tx_t *l_tx = zyr_ledger_datum_iter_get_first(l_iter); l_tx && l_taken < a_limit;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        int l_idx = 0;
        const zyr_chain_tx_out_cond_t *l_out =
            zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
        // Zero means the order does not expire. Otherwise the expiry moment itself still counts as
        // open: with an expiry of 100, time 100 is accepted and 101 is skipped.
        if (!l_out || (l_out->ts_expires && l_out->ts_expires < l_now))
            continue;
        const zyr_chain_tx_out_cond_srv_dex_t &l_dex = l_out->subtype_body.srv_dex;
        if (!s_addr_equal(&l_dex.seller_addr, a_seller))
            continue;
        // Copied because cur_hash belongs to the iterator and changes as it moves.
        zyr_hash_fast_t l_hash = l_iter->cur_hash;
        // Earlier states of a partly filled order are spent, so this leaves one match per order
        // and keeps the transaction from spending an output twice.
        if (zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_hash, l_idx, nullptr))
            continue;
        const char *l_token = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_hash);
        if (!l_token)
            continue;
        char l_buy[sizeof l_dex.buy_token + 1] = {};
        memcpy(l_buy, l_dex.buy_token, sizeof l_dex.buy_token);
        zyr_dex_pair_key_t l_key;
        int l_side = 0;
        if (!s_dex_pair_normalize(l_token, l_dex.sell_net_id, l_buy, l_dex.buy_net_id, &l_key, &l_side))
            continue;
        // The normalised pair and side are compared, not the raw sell and buy tokens, because the
        // same pair is stored with the two swapped for each side.
        if (strcmp(l_key.token_base, a_base) || strcmp(l_key.token_quote, a_quote) || l_side != a_side)
            continue;
        zyr_hash_fast_t l_tail =
            zyr_ledger_get_final_chain_tx_hash(l_ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_hash, false);
        // A blank answer is taken to mean that the order has no later transaction, so the one at
        // hand is its tail.
        if (zyr_hash_fast_is_blank(&l_tail))
            l_tail = l_hash;
        const zyr_chain_datum_tx_t *l_tail_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_tail, nullptr, false);
        // Index and value are read from the tail transaction itself, since the cancelling input
        // must name the output's position there.
        int l_tail_idx = 0;
        const zyr_chain_tx_out_cond_t *l_tail_out =
            l_tail_tx ? zyr_chain_datum_tx_out_cond_get(l_tail_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_tail_idx)
                      : nullptr;
        if (!l_tail_out)
            continue;
        zyr_hash_fast_t l_root =
            zyr_ledger_get_first_chain_tx_hash(l_ledger, l_tail_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX);
        if (zyr_hash_fast_is_blank(&l_root))
            l_root = l_tail;
        // Running out of memory ends the scan, but the entries already linked are still returned.
        if (!s_entry_push(&l_list, l_tail, l_root, l_tail_idx, l_token, l_tail_out->value))
            break;
        l_taken++;
    }
    zyr_ledger_datum_iter_delete(l_iter);
    return l_list;
}

// The seller's cached orders of one side of the pair, at most a_limit; false when the cache
// does not know the pair (it is then not whitelisted and holds nothing of it).
bool s_scan_cache(const zyr_dex_pair_key_t &a_key, const zyr_chain_addr_t *a_seller, int a_side, int a_limit,
                  zyr_dex_cancel_entry_t **a_list)
{
    // Held until the list is complete. Hashes, index and value are copied into the entries, so the
    // list does not depend on the cache afterwards.
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const zyr_dex_pair_t *l_pair = s_dex_pair_index_get(&a_key);
    if (!l_pair)
        return false;
    int l_taken = 0;
    // The side comes lowest rate first and the limit cuts off the rest. With rates 2, 3 and 5 and
    // a limit of 2, the orders at 2 and 3 are taken, and the list shows 3 before 2.
    for (const zyr_dex_order_cache_entry_t *e : s_dex_cache_side(l_pair, a_side)) {
        if (l_taken >= a_limit)
            break;
        if (!e->seller || !s_addr_equal(&e->seller->seller_addr, a_seller) || e->tail_out_idx < 0)
            continue;
        // The side decides which token is locked, and so which one is refunded: the quote for side
        // 1, the base for side 0.
        const char *l_ticker = a_side ? l_pair->key.token_quote : l_pair->key.token_base;
        if (!s_entry_push(a_list, e->tail_hash, e->root_hash, e->tail_out_idx, l_ticker, e->value))
            break;
        l_taken++;
    }
    // True even with an empty list: the cache knows the pair and the seller has nothing there, so
    // the ledger is not scanned.
    return true;
}

// Hands the list to the caller when asked for, else frees it; gives the code back.
int s_finish(int a_code, zyr_dex_cancel_entry_t *a_list, zyr_dex_cancel_entry_t **a_out_list)
{
    // Used for failures too, so a caller that passed a_out_list gets the found orders along with
    // an error code and has to free them.
    if (a_out_list)
        *a_out_list = a_list;
    else
        zyr_dex_cancel_list_free(a_list);
    return a_code;
}

} // namespace

namespace zyr_dex {

// Returns 0 on success, 1 for bad arguments or no owner address, 3 when no order was found, 4 when
// the owner is not the seller, and ZYR_DEX_FAIL codes when the build fails. Without a_tx it only
// lists the orders. Without a_wallet the transaction is returned unsigned, and a_owner_addr must
// then be given.
int s_dex_cancel_all_by_seller_ex(zyr_chain_net_t *a_net, const zyr_chain_addr_t *a_seller, const char *a_base_token,
                                  const char *a_quote_token, int a_side, int a_limit, const uint256_t *a_fee,
                                  zyr_chain_wallet_t *a_wallet, const zyr_chain_addr_t *a_owner_addr,
                                  zyr_chain_datum_tx_t **a_tx, zyr_dex_cancel_entry_t **a_out_list)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_seller, IS_ZERO_256(a_fee), !a_base_token || !*a_base_token,
                            !a_quote_token || !*a_quote_token, (a_side != 0 && a_side != 1), (!a_tx && !a_out_list),
                            (!a_wallet && (!a_owner_addr || zyr_chain_addr_is_blank(a_owner_addr)))))
        return 1;
    // Cleared before any later return, so a failure leaves the caller with null rather than an old
    // pointer.
    if (a_tx)
        *a_tx = nullptr;
    if (a_out_list)
        *a_out_list = nullptr;
    addr_ptr l_owner{s_dex_owner_addr(a_net, a_wallet, a_owner_addr)};
    if (!l_owner)
        return 1;
    // The inputs are the seller's orders and the fee comes from the owner, so both must be the
    // same address.
    if (!s_addr_equal(l_owner.get(), a_seller))
        return 4;
    if (a_limit < 0)
        return 1;
    // Zero means no limit, and INT_MAX lets both searches use the same comparison.
    if (!a_limit)
        a_limit = INT_MAX;
    zyr_dex_pair_key_t l_key = s_dex_pair_key_make(a_base_token, a_net->id, a_quote_token, a_net->id);
    // The order cache, when kept, answers for a pair it knows; otherwise the ledger is scanned.
    zyr_dex_cancel_entry_t *l_list = nullptr;
    // The ledger scan runs when the cache is off or does not know the pair. In the second case
    // s_scan_cache has added nothing to the list, so overwriting the pointer loses no entries.
    if (!s_dex_cache_enabled || !s_scan_cache(l_key, a_seller, a_side, a_limit, &l_list))
        l_list = s_scan_ledger(a_net, a_seller, l_key.token_base, l_key.token_quote, a_side, a_limit);
    if (!l_list)
        return 3;
    if (!a_tx)
        return s_finish(0, l_list, a_out_list);

    const char *l_native = a_net->native_ticker ? a_net->native_ticker : "";
    uint256_t l_fee = *a_fee, l_net_fee;
    zyr_chain_addr_t l_net_addr;
    bool l_has_net_fee = s_dex_net_fee(a_net, &l_net_fee, &l_net_addr);
    uint256_t l_fee_total;
    // A nonzero result means the sum of the two fees overflowed.
    if (zyr_uint256_add_checked(l_fee, l_net_fee, &l_fee_total))
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    // The holder owns the unfinished transaction, so the early returns below need no cleanup of
    // their own. Ownership leaves it through release at the end.
    tx_holder l_tx;
    if (!l_tx.tx)
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    uint256_t l_collected = uint256_0;
    bool l_native_collected = false;
    if (!IS_ZERO_256(l_fee_total)) {
        if (s_dex_add_fee_inputs(a_net, l_owner.get(), l_fee_total, &l_tx.tx, &l_collected))
            return s_finish(ZYR_DEX_FAIL(5), l_list, a_out_list);
        l_native_collected = true;
    }
    struct refund {
        // Points into a list entry instead of copying, so the list must stay alive until the
        // refund outputs are written.
        const char *ticker;
        uint256_t value;
    };
    std::vector<refund> l_refunds;
    try {
        for (const zyr_dex_cancel_entry_t *e = l_list; e; e = e->next) {
            if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &e->tail, (uint32_t)e->out_idx, 0) != 1)
                return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
            refund *l_slot = nullptr;
            // Values are gathered per token to give one output each: orders of 5 and 7 of the same
            // token become a refund of 12.
            for (refund &r : l_refunds)
                if (!strcmp(r.ticker, e->token_sell))
                    l_slot = &r;
            if (!l_slot) {
                l_refunds.push_back({e->token_sell, uint256_0});
                l_slot = &l_refunds.back();
            }
            if (zyr_uint256_add_checked(l_slot->value, e->value, &l_slot->value))
                return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
        }
    } catch (const std::bad_alloc &) {
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    }
    for (const refund &r : l_refunds)
        if (zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, a_seller, r.value, r.ticker, 0) != 1)
            return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    if (zyr_chain_datum_tx_add_fee_item(&l_tx.tx, l_fee) != 1)
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    // The network fee goes out as an ordinary output to its own address, whereas the caller's fee
    // is a fee item.
    if (l_has_net_fee && zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, &l_net_addr, l_net_fee, l_native, 0) != 1)
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    // Change is paid only when more was collected than needed, which avoids an output of zero.
    // With fees of 2 and 1 and inputs worth 10, the owner gets 7 back.
    if (l_native_collected && compare256(l_collected, l_fee_total) > 0 &&
        zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, l_owner.get(), s_sub(l_collected, l_fee_total), l_native, 0) != 1)
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    // Signing comes last because a signature has to cover the finished inputs and outputs.
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return s_finish(ZYR_DEX_FAIL(6), l_list, a_out_list);
    *a_tx = l_tx.release();
    return s_finish(0, l_list, a_out_list);
}

} // namespace zyr_dex
