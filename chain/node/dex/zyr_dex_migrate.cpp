/*
 * Migration of an exchange-service order: the transaction that spends its srv_xchange output
 * and opens a DEX order with the same locked tokens and buy token, at the owner's new rate
 * turned into the DEX convention (quote coins per base coin). The pair must be on the DEX
 * whitelist: an order on a pair the service does not trade could never be bought.
 */
#include "chain/node/dex/zyr_dex_pvt.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_log.h"

#include <cstring>

// Builds one transaction that closes an old exchange order and reopens it on the DEX. Control runs
// from lookup to checks to composition: the ledger yields the order's latest transaction and its
// conditional output, the helper converts the rate, and owner and pair are checked before a
// transaction object exists. The locked value then moves whole from the spent output to the new
// one, so the fees are paid from separately collected native inputs. The caller gets the
// transaction once the last step has succeeded; before that, the local holder owns it.
#define LOG_TAG "zyr_chain_net_srv_dex"

using namespace zyr_dex;

namespace {

// The rate in the DEX convention: the inverse when the order sells the byte-wise greater
// ticker. False for a failed condition or an inverse that truncates to zero.
bool s_dex_rate_legacy_to_canon(uint256_t *a_out, const char *a_sell_tok, const char *a_buy_tok, uint256_t a_rate)
{
    // The checker receives its conditions as a ready array of bools, so one condition cannot
    // shield the next. Each null test is therefore joined with its own dereference.
    if (ZYR_DEX_ARGS_FAILED(!a_out, !a_sell_tok || !*a_sell_tok, !a_buy_tok || !*a_buy_tok, IS_ZERO_256(a_rate)))
        return false;
    if (strcmp(a_sell_tok, a_buy_tok) > 0) {
        // One coin is 10^18 units, so a rate of 4.0 comes out as 0.25. A huge rate can truncate to
        // zero here, and the caller then refuses the migration with code 1.
        const uint256_t l_one = {0, 1000000000000000000ULL};
        DIV_256_COIN(l_one, a_rate, a_out);
        return !IS_ZERO_256(*a_out);
    }
    *a_out = a_rate;
    return true;
}

} // namespace

extern "C" int zyr_chain_net_srv_dex_migrate(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_prev_hash,
                                             const uint256_t *a_rate_new, const uint256_t *a_fee,
                                             zyr_chain_wallet_t *a_wallet, const zyr_chain_addr_t *a_owner_addr,
                                             zyr_chain_datum_tx_t **a_tx)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_prev_hash || zyr_hash_fast_is_blank(a_prev_hash), !a_tx, IS_ZERO_256(a_rate_new),
                            IS_ZERO_256(a_fee),
                            (!a_wallet && (!a_owner_addr || zyr_chain_addr_is_blank(a_owner_addr)))))
        return 1;
    *a_tx = nullptr;
    zyr_ledger_t *l_ledger = a_net->ledger;
    zyr_hash_fast_t l_hash =
        zyr_ledger_get_final_chain_tx_hash(l_ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, a_prev_hash, true);
    if (zyr_hash_fast_is_blank(&l_hash))
        return 2;
    const zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_hash, nullptr, false);
    if (!l_prev)
        return 2;
    // Receives the position of the output inside its transaction; the conditional input added
    // later needs it to name exactly this output.
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_out =
        zyr_chain_datum_tx_out_cond_get(l_prev, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, &l_idx);
    if (!l_out)
        return 3;
    if (IS_ZERO_256(l_out->value))
        return 2;
    const char *l_sell_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_hash);
    if (!l_sell_ticker)
        return 2;
    const zyr_chain_tx_out_cond_srv_xchange_t &l_xchange = l_out->subtype_body.srv_xchange;
    // The token field may fill its whole array without a terminator, so the extra zeroed byte
    // makes the copy a proper C string.
    char l_buy_token[sizeof l_xchange.buy_token + 1] = {};
    memcpy(l_buy_token, l_xchange.buy_token, sizeof l_xchange.buy_token);
    uint256_t l_rate = uint256_0;
    if (!s_dex_rate_legacy_to_canon(&l_rate, l_sell_ticker, l_buy_token, *a_rate_new))
        return 1;
    addr_ptr l_owner{s_dex_owner_addr(a_net, a_wallet, a_owner_addr)};
    if (!l_owner)
        return 1;
    if (!s_addr_equal(l_owner.get(), &l_xchange.seller_addr))
        return ZYR_DEX_FAIL(4);
    if (!zyr_chain_net_srv_dex_pair_is_whitelisted(l_sell_ticker, l_xchange.sell_net_id, l_buy_token,
                                                   l_xchange.buy_net_id))
        return 6;

    tx_holder l_tx;
    if (!l_tx.tx || zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_hash, (uint32_t)l_idx, 0) != 1)
        return ZYR_DEX_FAIL(5);
    const char *l_native = a_net->native_ticker ? a_net->native_ticker : "";
    uint256_t l_fee = *a_fee, l_net_fee;
    zyr_chain_addr_t l_net_addr;
    bool l_has_net_fee = s_dex_net_fee(a_net, &l_net_fee, &l_net_addr);
    uint256_t l_fee_total;
    if (zyr_uint256_add_checked(l_fee, l_net_fee, &l_fee_total))
        return ZYR_DEX_FAIL(5);
    uint256_t l_collected = uint256_0;
    if (s_dex_add_fee_inputs(a_net, l_owner.get(), l_fee_total, &l_tx.tx, &l_collected))
        return ZYR_DEX_FAIL(5);
    // No root hash and the new-order type start a fresh DEX chain instead of continuing the old
    // one. The zero after the root is the minimum fill, which permits partial fills.
    zyr_chain_tx_out_cond_t *l_order = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
        ZYR_DEX_SRV_UID, l_xchange.sell_net_id, l_out->value, l_xchange.buy_net_id, l_buy_token, l_rate, l_owner.get(),
        nullptr, 0, ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
    int l_rc = l_order ? zyr_chain_datum_tx_add_item(&l_tx.tx, l_order) : -1;
    free(l_order);
    if (l_rc != 1)
        return ZYR_DEX_FAIL(5);
    if (zyr_chain_datum_tx_add_fee_item(&l_tx.tx, l_fee) != 1)
        return ZYR_DEX_FAIL(5);
    if (l_has_net_fee && zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, &l_net_addr, l_net_fee, l_native, 0) != 1)
        return ZYR_DEX_FAIL(5);
    // Strictly greater, so an exact match adds no zero output and the subtraction cannot wrap.
    // Collecting 5 against total fees of 1.5 returns 3.5 to the owner.
    if (compare256(l_collected, l_fee_total) > 0 &&
        zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, l_owner.get(), s_sub(l_collected, l_fee_total), l_native, 0) != 1)
        return ZYR_DEX_FAIL(5);
    // Signing comes last because the signature has to cover the finished transaction. Without a
    // wallet the transaction is handed back unsigned.
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return ZYR_DEX_FAIL(5);
    *a_tx = l_tx.release();
    return 0;
}
