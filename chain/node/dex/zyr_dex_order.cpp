/*
 * DEX order lifecycle: opening an order, changing the value it locks and withdrawing it.
 * Each operation checks its arguments, reads the ledger (tokens, the order's chain, balances
 * in wallet mode), then composes: inputs, the order output, the fee item and the network fee
 * output, change, and in wallet mode the signature with the wallet's key 0. A failure after
 * the transaction was created logs "<function>(); Error <code> at line <line>", deletes it and
 * hands nothing back.
 */
#include "chain/node/dex/zyr_dex_pvt.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"

#include <cstring>
#include <string>

// Composes the transactions that open, resize and withdraw a DEX order. Update and removal first
// locate the order's current output through a shared lookup, compare its seller with the caller's
// address, and then spend that output; creation starts from plain inputs. In all three the value
// taken in must match the value given out for each ticker, so the branches turn on whether the
// sold token is also the native token that pays the fees. The transaction under construction
// belongs to a local holder until the final release, and the numeric codes returned here index the
// message tables behind the zyr_dex_*_error_str functions.
#define LOG_TAG "zyr_chain_net_srv_dex"

using namespace zyr_dex;

namespace {

// The open order an update or removal works on.
struct order_tail {
    // Hash and position together name the output to spend. The two pointers refer to the ledger's
    // own datum, out lying inside tx, so nothing here is freed by its user.
    zyr_hash_fast_t hash = {};
    const zyr_chain_datum_tx_t *tx = nullptr;
    const zyr_chain_tx_out_cond_t *out = nullptr;
    int out_idx = 0;
};

// Resolves the order's tail and follows its chain to the transaction holding the unspent
// srv_dex output: 0; 1 unresolved, 2 the chain has ended, 3 no transaction, 4 no output.
int s_order_tail_find(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hash, order_tail *a_out)
{
    // The resolved tail may come from the order cache, so it serves as a starting point and the
    // ledger is asked again from there. On a nonzero result the structure may be partly filled and
    // must not be used.
    zyr_hash_fast_t l_tail;
    if (s_dex_resolve_order_tail(a_net, a_hash, &l_tail))
        return 1;
    a_out->hash = zyr_ledger_get_final_chain_tx_hash(a_net->ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_tail, true);
    if (zyr_hash_fast_is_blank(&a_out->hash))
        return 2;
    a_out->tx = zyr_ledger_tx_find_datum_by_hash(a_net->ledger, &a_out->hash, nullptr, false);
    if (!a_out->tx)
        return 3;
    // The lookup writes the position it found through this pointer, and the callers pass it on to
    // the conditional input.
    a_out->out_idx = 0;
    a_out->out = zyr_chain_datum_tx_out_cond_get(a_out->tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &a_out->out_idx);
    return a_out->out ? 0 : 4;
}

// Appends a srv_dex output; 1 on success.
int s_add_order_out(zyr_chain_datum_tx_t **a_tx, uint64_t a_sell_net, uint256_t a_value, uint64_t a_buy_net,
                    const char *a_buy_token, uint256_t a_rate, const zyr_chain_addr_t *a_seller,
                    const zyr_hash_fast_t *a_root, uint8_t a_min_fill, uint8_t a_version, uint32_t a_flags,
                    uint8_t a_tx_type)
{
    zyr_chain_tx_out_cond_t *l_out = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
        ZYR_DEX_SRV_UID, a_sell_net, a_value, a_buy_net, a_buy_token, a_rate, a_seller, a_root, a_min_fill, a_version,
        a_flags, a_tx_type, nullptr, 0);
    // The failure value only has to differ from 1. Callers must compare the result with 1, unlike
    // the s_dex_ helpers used beside it, which report success as 0.
    if (!l_out)
        return -1;
    int l_rc = zyr_chain_datum_tx_add_item(a_tx, l_out);
    // Freed whether or not the append worked, since this function owns the item it had created.
    free(l_out);
    return l_rc;
}

const char *s_native(const zyr_chain_net_t *a_net)
{
    // Gives callers a non-null string, so the result can go straight into strcmp and into log
    // formats.
    return a_net->native_ticker ? a_net->native_ticker : "";
}

} // namespace

extern "C" int zyr_chain_net_srv_dex_create(zyr_chain_net_t *a_net, const char *a_token_buy, const char *a_token_sell,
                                            const uint256_t *a_value_sell, const uint256_t *a_rate, uint8_t a_min_fill,
                                            const uint256_t *a_fee, zyr_chain_wallet_t *a_wallet,
                                            const zyr_chain_addr_t *a_owner_addr, zyr_chain_datum_tx_t **a_tx)
{
    // All conditions are evaluated before the check runs, so the test for an empty ticker repeats
    // its null guard instead of relying on the condition before it.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_token_sell, a_token_sell && !*a_token_sell, !a_token_buy,
                            a_token_buy && !*a_token_buy, !a_tx))
        return 1;
    *a_tx = nullptr;
    // Missing amounts become zero here and are reported below with their own codes (7 for the
    // value, 5 for the rate, 6 for the fee) rather than as an invalid argument.
    uint256_t l_value = a_value_sell ? *a_value_sell : uint256_0, l_rate = a_rate ? *a_rate : uint256_0,
              l_fee = a_fee ? *a_fee : uint256_0;
    if (!zyr_ledger_token_ticker_check(a_net->ledger, a_token_sell))
        return 2;
    if (!zyr_ledger_token_ticker_check(a_net->ledger, a_token_buy))
        return 3;
    const char *l_native = s_native(a_net);
    if (s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG) {
        // The two texts are copied into strings, so later s_coins calls in the same statement
        // cannot change them.
        std::string l_value_text = s_coins(l_value), l_rate_text = s_coins(l_rate);
        log_it(ZYR_LOG_DEBUG,
               "%s(); Args; sell = %s; buy = %s; value_sell = %s; rate = %s; min_fill: pct = %u, %s policy; fee = %s %s",
               __func__, a_token_sell, a_token_buy, l_value_text.c_str(), l_rate_text.c_str(),
               (unsigned)(a_min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK), zyr_dex_min_fill_policy_str(a_min_fill),
               s_coins(l_fee), l_native);
    }
    zyr_dex_pair_key_t l_key;
    // Side 0 means the order sells the pair's base token, side 1 that it sells the quote token.
    // The pricing check below needs it to know whether to multiply or divide by the rate.
    int l_side = 0;
    if (!s_dex_pair_normalize(a_token_sell, a_net->id, a_token_buy, a_net->id, &l_key, &l_side))
        return 1;
    {
        // The index takes no lock itself, so the reader holds the shared lock for the lookup. The
        // entry is only tested for existence and its pointer is not kept, which lets the lock go
        // before the slower ledger and wallet work.
        std::shared_lock l_lock(s_dex_cache_rwlock);
        if (!s_dex_pair_index_get(&l_key))
            return 4;
    }
    if (IS_ZERO_256(l_rate))
        return 5;
    if (IS_ZERO_256(l_fee))
        return 6;
    if (IS_ZERO_256(l_value))
        return 7;
    // An order that no trade could price (value x rate or value / rate past 256 bits) would
    // only ever be skipped by the matcher.
    if (!zyr_dex_order_priced(l_value, l_rate, l_side, nullptr, nullptr))
        return 8;
    // When the sold token is the native one, value and fees compete for the same coins and must be
    // summed. Otherwise they are two independent amounts in two tickers.
    bool l_sell_native = !zyr_strcmp(a_token_sell, l_native);
    if (a_wallet) {
        if (l_sell_native) {
            uint256_t l_required;
            // Selling 10 native coins with a fee of 1 requires a balance of 11. The checked
            // addition matters because a wrapped sum would look small and pass the comparison.
            if (zyr_uint256_add_checked(l_value, l_fee, &l_required))
                return 8;
            if (compare256(zyr_chain_wallet_get_balance(a_wallet, a_net->id, a_token_sell), l_required) < 0)
                return 10;
        } else {
            if (compare256(zyr_chain_wallet_get_balance(a_wallet, a_net->id, l_native), l_fee) < 0)
                return 9;
            if (compare256(zyr_chain_wallet_get_balance(a_wallet, a_net->id, a_token_sell), l_value) < 0)
                return 10;
        }
    }
    // With a wallet the address comes from the wallet and a_owner_addr is ignored. Without one no
    // balance was checked above, so a shortage first shows when the inputs are collected.
    addr_ptr l_owner{s_dex_owner_addr(a_net, a_wallet, a_owner_addr)};
    if (!l_owner)
        return 1;
    uint256_t l_net_fee;
    zyr_chain_addr_t l_net_addr;
    // The result can be ignored: without a network fee the amount is zero, and the sums below
    // still hold.
    s_dex_net_fee(a_net, &l_net_fee, &l_net_addr);
    uint256_t l_fee_total;
    if (zyr_uint256_add_checked(l_fee, l_net_fee, &l_fee_total))
        return ZYR_DEX_FAIL(11);
    tx_holder l_tx;
    if (!l_tx.tx)
        return ZYR_DEX_FAIL(11);
    // The amount of native coins the inputs must cover. It starts as the fees alone and grows by
    // the sold value in the native case; the change at the end is measured against it.
    uint256_t l_collected_sell = uint256_0, l_collected_native = uint256_0, l_need_native = l_fee_total;
    if (l_sell_native) {
        // One collection covers value and fees. For a value of 10, a fee of 0.1 and a network fee
        // of 0.05 it asks for 10.15; inputs worth 12 then leave 1.85 as change.
        if (zyr_uint256_add_checked(l_value, l_fee_total, &l_need_native) ||
            s_dex_collect_utxo_for_ticker(a_net, l_native, l_owner.get(), l_need_native, &l_tx.tx, &l_collected_native))
            return ZYR_DEX_FAIL(11);
    } else if (s_dex_collect_utxo_for_ticker(a_net, a_token_sell, l_owner.get(), l_value, &l_tx.tx, &l_collected_sell) ||
               s_dex_collect_utxo_for_ticker(a_net, l_native, l_owner.get(), l_fee_total, &l_tx.tx,
                                             &l_collected_native))
        return ZYR_DEX_FAIL(11);
    // A null root marks the first transaction of an order's chain. Later updates recognise that
    // blank field and use this transaction's own hash as the root.
    if (s_add_order_out(&l_tx.tx, a_net->id, l_value, a_net->id, a_token_buy, l_rate, l_owner.get(), nullptr,
                        a_min_fill, ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER) != 1)
        return ZYR_DEX_FAIL(11);
    if (s_dex_add_fees_to_tx(&l_tx.tx, l_fee, l_net_fee, &l_net_addr, l_native))
        return ZYR_DEX_FAIL(11);
    // The sold token has change of its own only when it was collected separately. In the native
    // case the next step returns the whole remainder, so running both would pay it twice.
    if (!l_sell_native && s_dex_add_cashback(&l_tx.tx, l_collected_sell, l_value, l_owner.get(), a_token_sell))
        return ZYR_DEX_FAIL(11);
    if (s_dex_add_cashback(&l_tx.tx, l_collected_native, l_need_native, l_owner.get(), l_native))
        return ZYR_DEX_FAIL(11);
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return ZYR_DEX_FAIL(11);
    *a_tx = l_tx.release();
    return 0;
}

extern "C" int zyr_chain_net_srv_dex_update(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_order_root,
                                            bool a_has_new_value, const uint256_t *a_new_value, const uint256_t *a_fee,
                                            zyr_chain_wallet_t *a_wallet, const zyr_chain_addr_t *a_owner_addr,
                                            zyr_chain_datum_tx_t **a_tx)
{
    // The value is the one thing that can change, so a call without a new value is refused. Rate,
    // buy token and fill rule are carried over from the existing order.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_order_root || zyr_hash_fast_is_blank(a_order_root), !a_tx, !a_has_new_value))
        return 1;
    *a_tx = nullptr;
    order_tail l_order;
    if (s_order_tail_find(a_net, a_order_root, &l_order))
        return 2;
    // Kept for the comparison with the new value, which decides whether tokens must be added or
    // returned.
    uint256_t l_old_value = l_order.out->value;
    const zyr_chain_tx_out_cond_srv_dex_t &l_dex = l_order.out->subtype_body.srv_dex;
    // The first transaction of a chain stores a blank root, so its own hash is the root; later
    // ones store it and it is passed on unchanged. This keeps the whole chain under one root,
    // however many updates follow.
    zyr_hash_fast_t l_root = zyr_hash_fast_is_blank(&l_dex.order_root_hash) ? l_order.hash : l_dex.order_root_hash;
    const char *l_sell_ticker = zyr_ledger_tx_get_token_ticker_by_hash(a_net->ledger, &l_order.hash);
    if (!l_sell_ticker)
        return 2;
    // A null new value turns into zero and is refused with it, so an update cannot leave an order
    // that locks nothing.
    uint256_t l_new_value = a_new_value ? *a_new_value : uint256_0;
    if (ZYR_DEX_ARGS_FAILED(IS_ZERO_256(l_new_value)))
        return 1;
    {
        char l_buy[sizeof l_dex.buy_token + 1] = {};
        memcpy(l_buy, l_dex.buy_token, sizeof l_dex.buy_token);
        zyr_dex_pair_key_t l_key;
        int l_side = 0;
        // The rate stays but the value changes, so the product or quotient must be tested again: a
        // larger value can overflow 256 bits where the old one fitted.
        if (!s_dex_pair_normalize(l_sell_ticker, l_dex.sell_net_id, l_buy, l_dex.buy_net_id, &l_key, &l_side) ||
            !zyr_dex_order_priced(l_new_value, l_dex.rate, l_side, nullptr, nullptr)) {
            log_it(ZYR_LOG_WARNING, "%s(); New value cannot be priced at the order's rate in 256 bits", __func__);
            return 1;
        }
    }
    // Unlike creation, an update accepts a missing or zero fee.
    uint256_t l_fee = a_fee ? *a_fee : uint256_0;
    addr_ptr l_owner{s_dex_owner_addr(a_net, a_wallet, a_owner_addr)};
    if (!l_owner)
        return 1;
    // The new output is written with the caller's address as seller, so this comparison also keeps
    // the order's owner the same across updates.
    if (!s_addr_equal(l_owner.get(), &l_dex.seller_addr))
        return 3;
    const char *l_native = s_native(a_net);
    bool l_sell_native = !strcmp(l_sell_ticker, l_native);
    tx_holder l_tx;
    // Spending the old output releases its full value into this transaction. The new output and
    // the branches below must account for all of it.
    if (!l_tx.tx || zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_order.hash, (uint32_t)l_order.out_idx, 0) != 1)
        return ZYR_DEX_FAIL(4);
    // Copied before the output is appended: the order's fields live in the ledger's datum.
    char l_buy_token[sizeof l_dex.buy_token + 1] = {};
    memcpy(l_buy_token, l_dex.buy_token, sizeof l_dex.buy_token);
    if (s_add_order_out(&l_tx.tx, a_net->id, l_new_value, a_net->id, l_buy_token, l_dex.rate, l_owner.get(), &l_root,
                        l_dex.fill_rule, l_dex.version, l_dex.flags, ZYR_DEX_TX_TYPE_UPDATE) != 1)
        return ZYR_DEX_FAIL(4);
    uint256_t l_net_fee;
    zyr_chain_addr_t l_net_addr;
    s_dex_net_fee(a_net, &l_net_fee, &l_net_addr);
    uint256_t l_fee_total;
    if (zyr_uint256_add_checked(l_fee, l_net_fee, &l_fee_total))
        return ZYR_DEX_FAIL(4);
    // Growing from 100 to 130 needs 30 more sold tokens as inputs. Shrinking from 100 to 60 sends
    // 40 back to the owner. Equal values need neither, and just the fees remain to be funded.
    int l_cmp = compare256(l_new_value, l_old_value);
    uint256_t l_delta = l_cmp > 0 ? s_sub(l_new_value, l_old_value) : uint256_0;
    uint256_t l_collected_sell = uint256_0, l_collected_native = uint256_0, l_need_native = l_fee_total;
    // Change may be added only for a ticker that was really collected; these flags keep the steps
    // at the end from handling amounts that never came in.
    bool l_native_collected = false, l_sell_collected = false;
    // Growing a native order merges the increase with the fees in one collection. With an increase
    // of 30 and fees of 1 it asks for 31, and the change is later measured against that sum.
    if (l_cmp > 0 && l_sell_native) {
        if (zyr_uint256_add_checked(l_delta, l_fee_total, &l_need_native) ||
            s_dex_collect_utxo_for_ticker(a_net, l_native, l_owner.get(), l_need_native, &l_tx.tx, &l_collected_native))
            return ZYR_DEX_FAIL(4);
        l_native_collected = true;
    } else {
        if (l_cmp > 0) {
            if (s_dex_collect_utxo_for_ticker(a_net, l_sell_ticker, l_owner.get(), l_delta, &l_tx.tx, &l_collected_sell))
                return ZYR_DEX_FAIL(4);
            l_sell_collected = true;
        } else if (l_cmp < 0 && zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, l_owner.get(),
                                                                   s_sub(l_old_value, l_new_value), l_sell_ticker, 0) != 1)
            return ZYR_DEX_FAIL(4);
        // With no fee to pay there is nothing to collect, so a free update that does not grow the
        // order adds no plain inputs.
        if (!IS_ZERO_256(l_fee_total)) {
            if (s_dex_collect_utxo_for_ticker(a_net, l_native, l_owner.get(), l_fee_total, &l_tx.tx, &l_collected_native))
                return ZYR_DEX_FAIL(4);
            l_native_collected = true;
        }
    }
    if (s_dex_add_fees_to_tx(&l_tx.tx, l_fee, l_net_fee, &l_net_addr, l_native))
        return ZYR_DEX_FAIL(4);
    // Change is counted against the increase, not the new value, since the old value already came
    // in through the conditional input.
    if (l_sell_collected && s_dex_add_cashback(&l_tx.tx, l_collected_sell, l_delta, l_owner.get(), l_sell_ticker))
        return ZYR_DEX_FAIL(4);
    if (l_native_collected && s_dex_add_cashback(&l_tx.tx, l_collected_native, l_need_native, l_owner.get(), l_native))
        return ZYR_DEX_FAIL(4);
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return ZYR_DEX_FAIL(4);
    *a_tx = l_tx.release();
    return 0;
}

extern "C" int zyr_chain_net_srv_dex_remove(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_order_hash,
                                            const uint256_t *a_fee, zyr_chain_wallet_t *a_wallet,
                                            const zyr_chain_addr_t *a_owner_addr, zyr_chain_datum_tx_t **a_tx)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_order_hash || zyr_hash_fast_is_blank(a_order_hash), !a_tx))
        return 1;
    *a_tx = nullptr;
    if (IS_ZERO_256(a_fee))
        return 2;
    uint256_t l_fee = *a_fee;
    order_tail l_order;
    // Codes 1 and 3 mean that no transaction was found and become "order not found". An ended
    // chain or a missing srv_dex output falls to the default, "invalid order output".
    switch (s_order_tail_find(a_net, a_order_hash, &l_order)) {
    case 0: break;
    case 1:
    case 3: return 3;
    default: return 4;
    }
    const zyr_chain_tx_out_cond_srv_dex_t &l_dex = l_order.out->subtype_body.srv_dex;
    addr_ptr l_owner{s_dex_owner_addr(a_net, a_wallet, a_owner_addr)};
    if (!l_owner)
        return 1;
    if (!s_addr_equal(l_owner.get(), &l_dex.seller_addr))
        return 5;
    uint256_t l_net_fee;
    zyr_chain_addr_t l_net_addr;
    s_dex_net_fee(a_net, &l_net_fee, &l_net_addr);
    uint256_t l_fee_total;
    if (zyr_uint256_add_checked(l_fee, l_net_fee, &l_fee_total))
        return ZYR_DEX_FAIL(6);
    const char *l_native = s_native(a_net);
    const char *l_sell_ticker = zyr_ledger_tx_get_token_ticker_by_hash(a_net->ledger, &l_order.hash);
    bool l_sell_native = l_sell_ticker && !strcmp(l_sell_ticker, l_native);
    // The full amount still locked. Unless fees are taken from it, the owner gets exactly this
    // back.
    uint256_t l_locked = l_order.out->value;
    tx_holder l_tx;
    if (!l_tx.tx || zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_order.hash, (uint32_t)l_order.out_idx, 0) != 1)
        return ZYR_DEX_FAIL(6);
    // A native order can pay for its own withdrawal: with 5 locked and fees of 1, the owner
    // receives 4 and no further input is needed. The comparison is strict, so 5 locked against
    // fees of 5 takes the other branch and no zero output is made.
    if (l_sell_native && compare256(l_fee_total, l_locked) < 0) {
        // The fees come out of the order's own value.
        if (s_dex_add_fees_to_tx(&l_tx.tx, l_fee, l_net_fee, &l_net_addr, l_native) ||
            zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, l_owner.get(), s_sub(l_locked, l_fee_total), l_native, 0) != 1)
            return ZYR_DEX_FAIL(6);
    } else {
        uint256_t l_collected = uint256_0;
        // The chain stops at the first failing step, which fixes the order: fee inputs, fees, the
        // returned tokens, then change. The fees come from other native outputs here, so the
        // locked value returns untouched.
        if (s_dex_collect_utxo_for_ticker(a_net, l_native, l_owner.get(), l_fee_total, &l_tx.tx, &l_collected) ||
            s_dex_add_fees_to_tx(&l_tx.tx, l_fee, l_net_fee, &l_net_addr, l_native) ||
            zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, l_owner.get(), l_locked, l_sell_ticker, 0) != 1 ||
            s_dex_add_cashback(&l_tx.tx, l_collected, l_fee_total, l_owner.get(), l_native))
            return ZYR_DEX_FAIL(6);
    }
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return ZYR_DEX_FAIL(6);
    *a_tx = l_tx.release();
    return 0;
}
