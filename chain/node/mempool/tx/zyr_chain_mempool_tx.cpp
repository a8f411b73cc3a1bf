/*
 * Node-side builders of conditional payments, refills, events and service decrees.
 */
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"

#include <string.h>

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx_internal.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "sdk/core/zyr_log.h"

// These builders share one sequence: check the arguments, add up what the payer owes, select
// wallet outputs covering it, add them as inputs, add the outputs and the change, sign, then
// store. Each step relies on the amounts fixed before it, so inputs and outputs balance only if a
// new cost is added both to the needed sum and to the outputs. The first two builders look up the
// network's transaction chain for storing, while the event builder stores in the chain it is
// given. The decree builder only forwards to the event builder with a fixed group and type.
#define LOG_TAG "zyr_chain_mempool"

using namespace zyr_node_tx;

namespace {

// Type of the data record in which a refill states the amount it adds.
constexpr uint16_t c_tsd_refill = 22;
constexpr uint16_t c_tsd_event_data = 0x1000;

// The item function reports success as exactly 1, so the result is compared with 1 rather than
// tested for being nonzero.
bool s_out(zyr_chain_datum_tx_t **a_tx, const zyr_chain_addr_t *a_addr, uint256_t a_value, const char *a_ticker)
{
    return zyr_chain_datum_tx_add_out_std_item(a_tx, a_addr, a_value, a_ticker, 0) == 1;
}

// Creates a typed data record, adds it and frees the local item whether or not adding worked. If
// creation fails, the add is skipped and free gets a null pointer, which is allowed.
bool s_add_tsd(zyr_chain_datum_tx_t **a_tx, uint16_t a_type, const void *a_data, size_t a_size)
{
    zyr_chain_tx_tsd_t *l_item = zyr_chain_datum_tx_item_tsd_create(a_data, a_type, a_size);
    bool l_ok = l_item && zyr_chain_datum_tx_add_item(a_tx, l_item) == 1;
    free(l_item);
    return l_ok;
}

zyr_chain_t *s_tx_chain(uint64_t a_net_id)
{
    return zyr_chain_net_get_default_chain_by_chain_type(zyr_chain_net_by_id(a_net_id), CHAIN_TYPE_TX);
}

} // namespace

char *zyr_chain_mempool_tx_create_cond(uint64_t net_id, zyr_enc_key_t *key_from, const zyr_hash_fast_t *pkey_cond_hash,
                                       const char *token_ticker, uint256_t value, uint256_t value_per_unit_max,
                                       uint32_t unit, uint64_t srv_uid, uint256_t fee, const void *cond,
                                       size_t cond_size, const char *hash_out_type)
{
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
    // The key both defines the paying address and signs, so a key without its private half is
    // turned away before any outputs are selected.
    if (!l_net || !l_net->ledger || !key_from || !pkey_cond_hash || !key_has_private(key_from) || is_zero(value))
        return nullptr;
    const char *l_native = l_net->native_ticker ? l_net->native_ticker : "";
    if (!token_ticker || strcmp(token_ticker, l_native)) {
        log_it(ZYR_LOG_WARNING, "Pay for service should be only in native token ticker");
        return nullptr;
    }
    net_fee l_net_fee(net_id);
    // Everything the payer has to cover. A value of 100 with a validator fee of 2 and a network
    // fee of 1 needs 103; if the selected outputs hold 150, the change below is 47. An overflow in
    // either addition stops the build.
    uint256_t l_need = value;
    if (!add(l_need, fee, &l_need) || (l_net_fee.used && !add(l_need, l_net_fee.value, &l_need))) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in value calculation");
        return nullptr;
    }
    zyr_chain_addr_t l_from;
    if (zyr_chain_addr_fill_from_key(&l_from, key_from, net_id))
        return nullptr;
    uint256_t l_transfer = uint256_0;
    // l_transfer receives the sum of the selected outputs, which may be more than l_need. The
    // guard frees the list on every return.
    list_guard l_outs{zyr_chain_wallet_cache_select_outs(net_id, l_native, &l_from, l_need, &l_transfer)};
    if (!l_outs.list) {
        log_it(ZYR_LOG_ERROR, "Nothing to transfer (not enough funds)");
        return nullptr;
    }
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx)
        return nullptr;
    uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_outs.list);
    // The sum added as inputs must equal the sum selected. A difference means the change, computed
    // from l_transfer, would not match the real inputs.
    if (compare(l_added, l_transfer))
        return nullptr;
    if (zyr_chain_datum_tx_add_out_cond_item(&l_tx.tx, pkey_cond_hash, srv_uid, value, value_per_unit_max, unit, cond,
                                             cond_size) != 1) {
        log_it(ZYR_LOG_ERROR, "Cant add conditional output");
        return nullptr;
    }
    if (l_net_fee.used && !s_out(&l_tx.tx, &l_net_fee.addr, l_net_fee.value, l_native))
        return nullptr;
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&l_tx.tx, fee) != 1)
        return nullptr;
    // Relies on the selection covering at least l_need. The fees are already part of l_need and
    // must not be subtracted again.
    uint256_t l_back = sub(l_transfer, l_need);
    if (!is_zero(l_back) && !s_out(&l_tx.tx, &l_from, l_back, l_native)) {
        log_it(ZYR_LOG_ERROR, "Cant add coin back output");
        return nullptr;
    }
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key_from) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add sign output");
        return nullptr;
    }
    // A ledger refusal also ends in null here, so the caller cannot tell it from a storage failure
    // by the return value alone.
    return store_checked(l_tx.tx, s_tx_chain(net_id), hash_out_type);
}

// Spends the current conditional output and creates it again with a larger amount, so the old
// amount passes through the transaction as an input. The payer's wallet supplies only the added
// value and the fees.
char *zyr_chain_mempool_tx_cond_refill(uint64_t net_id, zyr_enc_key_t *key_from, const zyr_hash_fast_t *tx_cond_hash,
                                       uint256_t value, uint256_t fee, const char *hash_out_type)
{
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
    if (!l_net || !l_net->ledger || !key_from || !tx_cond_hash || is_zero(value))
        return nullptr;
    const zyr_chain_net_t *l_node = zyr_chain_net_by_id(net_id);
    // The given hash may belong to an earlier transaction of the chain; from here on only l_final,
    // the newest one, is used. An all-zero result means none was found.
    zyr_hash_fast_t l_final =
        zyr_chain_net_final_chain_tx_hash(l_node, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, tx_cond_hash, false);
    static const zyr_hash_fast_t s_blank = {};
    if (!memcmp(&l_final, &s_blank, sizeof(s_blank))) {
        log_it(ZYR_LOG_WARNING, "Can't find conditional TX to refill");
        return nullptr;
    }
    // The added value must be in the token the conditional output already holds, so the ticker is
    // read from the ledger and not taken from the caller.
    const char *l_ticker = l_net->tx_get_token_ticker_by_hash ? l_net->tx_get_token_ticker_by_hash(l_net->ledger, &l_final)
                                                              : nullptr;
    if (!l_ticker) {
        log_it(ZYR_LOG_ERROR, "Can't get token ticker from TX");
        return nullptr;
    }
    zyr_chain_datum_tx_t *l_cond_tx = l_net->tx_find_by_hash ? l_net->tx_find_by_hash(l_net->ledger, &l_final) : nullptr;
    if (!l_cond_tx) {
        log_it(ZYR_LOG_ERROR, "Can't find TX in ledger");
        return nullptr;
    }
    // Receives the position of the conditional output, needed both for the spent check and for the
    // input that refers to it.
    int l_idx = 0;
    zyr_chain_tx_out_cond_t *l_cond =
        zyr_chain_datum_tx_out_cond_get(l_cond_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, &l_idx);
    if (!l_cond) {
        log_it(ZYR_LOG_ERROR, "TX doesn't have SRV_PAY conditional output");
        return nullptr;
    }
    // A spent output cannot serve as an input again, so the build stops before any wallet outputs
    // are selected.
    if (zyr_chain_net_tx_out_is_used(l_node, &l_final, l_idx, nullptr)) {
        log_it(ZYR_LOG_WARNING, "Conditional TX is already used out");
        return nullptr;
    }
    const char *l_native = l_net->native_ticker ? l_net->native_ticker : "";
    // Decides how fees are funded. In the native token one selection pays value and fees together;
    // otherwise the fees need a second selection in the native token.
    const bool l_is_native = !strcmp(l_ticker, l_native);
    net_fee l_net_fee(net_id);
    uint256_t l_fee_total = fee;
    if (l_net_fee.used && !add(l_fee_total, l_net_fee.value, &l_fee_total)) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in fee calculation");
        return nullptr;
    }
    // For a value of 50 with fees of 3 in total, the native case needs 53 from one selection. With
    // another token l_need stays 50 and the 3 are selected separately.
    uint256_t l_need = value;
    if (l_is_native && !add(value, l_fee_total, &l_need)) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in value calculation");
        return nullptr;
    }
    zyr_chain_addr_t l_from;
    if (zyr_chain_addr_fill_from_key(&l_from, key_from, net_id))
        return nullptr;
    uint256_t l_transfer = uint256_0, l_fee_transfer = uint256_0;
    list_guard l_outs{zyr_chain_wallet_cache_select_outs(net_id, l_ticker, &l_from, l_need, &l_transfer)};
    if (!l_outs.list) {
        log_it(ZYR_LOG_ERROR, "Not enough funds for refill");
        return nullptr;
    }
    list_guard l_fee_outs;
    // The second selection is skipped if no fee is due, which leaves the list null; the input step
    // below tests for that.
    if (!l_is_native && !is_zero(l_fee_total) &&
        !(l_fee_outs.list = zyr_chain_wallet_cache_select_outs(net_id, l_native, &l_from, l_fee_total, &l_fee_transfer))) {
        log_it(ZYR_LOG_ERROR, "Not enough funds for fee");
        return nullptr;
    }
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx)
        return nullptr;
    if (compare(zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_outs.list), l_transfer)) {
        log_it(ZYR_LOG_ERROR, "Can't compose transaction input");
        return nullptr;
    }
    if (l_fee_outs.list && compare(zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_fee_outs.list), l_fee_transfer)) {
        log_it(ZYR_LOG_ERROR, "Can't compose fee transaction input");
        return nullptr;
    }
    // The conditional input comes after the wallet inputs. Its amount is not part of l_transfer,
    // so it has to reappear in full in the new conditional output.
    if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_final, (uint32_t)l_idx, (uint32_t)-1) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add conditional input");
        return nullptr;
    }
    // The old amount plus the refill: 30 already held and 50 added give 80.
    uint256_t l_new_value;
    if (!add(l_cond->value, value, &l_new_value)) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in new conditional value calculation");
        return nullptr;
    }
    // Changes the amount on a copy, so the transaction obtained from the ledger is left as it was.
    // The copy keeps the other terms and the attached records of the output.
    zyr_chain_tx_out_cond_t *l_copy = cond_copy(l_cond, l_new_value);
    if (!l_copy) {
        log_it(ZYR_LOG_ERROR, "Memory allocation error");
        return nullptr;
    }
    // The return code is kept so that the copy can be freed before the result is checked, which
    // covers both outcomes with one free.
    int l_rc = zyr_chain_datum_tx_add_item(&l_tx.tx, l_copy);
    free(l_copy);
    if (l_rc != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add conditional output");
        return nullptr;
    }
    // Records the added amount, not the new total: 50 in the example above, not 80.
    if (!s_add_tsd(&l_tx.tx, c_tsd_refill, &value, sizeof(value))) {
        log_it(ZYR_LOG_ERROR, "Can't add TSD refill marker");
        return nullptr;
    }
    // Change in the refilled token. In the native example, wallet inputs of 60 against a need of
    // 53 return 7. The sides then match: 30 + 60 comes in, and 80 + 7 plus 3 in fees goes out.
    uint256_t l_back = sub(l_transfer, l_need);
    if (!is_zero(l_back) && !s_out(&l_tx.tx, &l_from, l_back, l_ticker)) {
        log_it(ZYR_LOG_ERROR, "Can't add coin back output");
        return nullptr;
    }
    if (l_net_fee.used && !s_out(&l_tx.tx, &l_net_fee.addr, l_net_fee.value, l_native)) {
        log_it(ZYR_LOG_ERROR, "Can't add net fee output");
        return nullptr;
    }
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&l_tx.tx, fee) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add validator fee output");
        return nullptr;
    }
    // In the native case the fees are already inside l_need and l_fee_transfer is still zero, so
    // subtracting here would go under zero. For another token this is the change of the separate
    // fee selection.
    uint256_t l_fee_back = l_is_native ? uint256_0 : sub(l_fee_transfer, l_fee_total);
    if (!is_zero(l_fee_back) && !s_out(&l_tx.tx, &l_from, l_fee_back, l_native)) {
        log_it(ZYR_LOG_ERROR, "Can't add fee back output");
        return nullptr;
    }
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key_from) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add sign output");
        return nullptr;
    }
    return store(l_tx.tx, s_tx_chain(net_id), hash_out_type);
}

// Moves no value except the fees: the payer's outputs cover them and the rest returns as change.
// The key in key_from pays and signs first, key_service adds a second signature.
char *zyr_chain_mempool_tx_create_event(zyr_chain_t *chain, zyr_enc_key_t *key_from, zyr_enc_key_t *key_service,
                                        uint64_t srv_uid, const char *group_name, uint16_t event_type,
                                        const void *event_data, size_t event_data_size, uint256_t fee,
                                        const char *hash_out_type)
{
    // Comparing the two negations rejects data without a size and a size without data, while both
    // absent is accepted. Unlike in the builders above, hash_out_type must be given here.
    if (!chain || !key_from || !key_service || !hash_out_type || !group_name || !*group_name ||
        !event_data != !event_data_size || !key_has_private(key_from) || !key_has_private(key_service)) {
        zyr_log_sanity();
        return nullptr;
    }
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(chain->net_id);
    if (!l_net)
        return nullptr;
    const char *l_native = l_net->native_ticker ? l_net->native_ticker : "";
    net_fee l_net_fee(chain->net_id);
    uint256_t l_fee_total = fee;
    if (l_net_fee.used && !add(l_fee_total, l_net_fee.value, &l_fee_total)) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in fee calculation");
        return nullptr;
    }
    // With no fee at all there would be nothing to select inputs for, so at least one of the two
    // fees must be above zero.
    if (is_zero(l_fee_total)) {
        log_it(ZYR_LOG_ERROR, "Total fee is zero");
        return nullptr;
    }
    zyr_chain_addr_t l_from;
    if (zyr_chain_addr_fill_from_key(&l_from, key_from, chain->net_id))
        return nullptr;
    uint256_t l_transfer = uint256_0;
    list_guard l_outs{zyr_chain_wallet_cache_select_outs(chain->net_id, l_native, &l_from, l_fee_total, &l_transfer)};
    if (!l_outs.list) {
        log_it(ZYR_LOG_WARNING, "Not enough funds to pay fee");
        return nullptr;
    }
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx) {
        log_it(ZYR_LOG_ERROR, "Failed to create transaction");
        return nullptr;
    }
    // Stops if the inputs added do not sum to the selected amount, since the change is worked out
    // from that amount.
    if (compare(zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_outs.list), l_transfer))
        return nullptr;
    zyr_chain_tx_item_event_t *l_event = zyr_chain_datum_tx_event_create(srv_uid, group_name, event_type);
    if (!l_event) {
        log_it(ZYR_LOG_ERROR, "Failed to create event item");
        return nullptr;
    }
    // The event item is freed here whatever the result, so it must not be used after this point.
    int l_rc = zyr_chain_datum_tx_add_item(&l_tx.tx, l_event);
    free(l_event);
    if (l_rc != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to add event item to transaction");
        return nullptr;
    }
    // The argument check has already tied pointer and size together, so testing the pointer is
    // enough.
    if (event_data) {
        zyr_chain_tx_tsd_t *l_tsd = zyr_chain_datum_tx_item_tsd_create(event_data, c_tsd_event_data, event_data_size);
        if (!l_tsd) {
            log_it(ZYR_LOG_ERROR, "Failed to create TSD item with event data");
            return nullptr;
        }
        l_rc = zyr_chain_datum_tx_add_item(&l_tx.tx, l_tsd);
        free(l_tsd);
        if (l_rc != 1) {
            log_it(ZYR_LOG_ERROR, "Failed to add TSD item to transaction: %d", l_rc);
            return nullptr;
        }
    }
    if (l_net_fee.used && !s_out(&l_tx.tx, &l_net_fee.addr, l_net_fee.value, l_native)) {
        log_it(ZYR_LOG_ERROR, "Failed to add network fee output");
        return nullptr;
    }
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&l_tx.tx, fee) != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to add validator fee");
        return nullptr;
    }
    // If fees of 3 are paid from outputs worth 10, 7 goes back to the payer; an exact match adds
    // no change output.
    uint256_t l_back = sub(l_transfer, l_fee_total);
    if (!is_zero(l_back) && !s_out(&l_tx.tx, &l_from, l_back, l_native)) {
        log_it(ZYR_LOG_ERROR, "Failed to add change output");
        return nullptr;
    }
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key_from) != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to sign transaction");
        return nullptr;
    }
    // Both signatures have to be in place before the hash is taken and the ledger check runs,
    // since these work on the finished transaction.
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key_service) != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to add service signature to transaction");
        return nullptr;
    }
    const zyr_chain_net_t *l_node = zyr_chain_net_by_id(chain->net_id);
    // Runs only if the network provides this callback; otherwise the transaction goes straight to
    // storing. Any nonzero code is a refusal, and nothing reaches the mempool.
    if (l_node && l_node->tx_add_check) {
        zyr_hash_fast_t l_hash;
        zyr_chain_datum_tx_get_hash(l_tx.tx, &l_hash);
        int l_check = l_node->tx_add_check(l_node->ledger, l_tx.tx, zyr_chain_datum_tx_get_size(l_tx.tx), &l_hash);
        if (l_check) {
            log_it(ZYR_LOG_WARNING, "Reject event tx before mempool: ledger check failed (%d)", l_check);
            return nullptr;
        }
    }
    zyr_chain_datum_t *l_datum =
        zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, l_tx.tx, zyr_chain_datum_tx_get_size(l_tx.tx));
    if (!l_datum) {
        log_it(ZYR_LOG_ERROR, "Failed to create transaction datum");
        return nullptr;
    }
    // The datum is freed right after the call on both outcomes, and the returned text passes to
    // the caller, who frees it.
    char *l_ret = zyr_chain_mempool_datum_add(l_datum, chain, hash_out_type);
    free(l_datum);
    if (l_ret)
        log_it(ZYR_LOG_INFO, "Successfully composed and added event transaction to mempool: %s", l_ret);
    else
        log_it(ZYR_LOG_ERROR, "Failed to add event transaction to mempool");
    return l_ret;
}

char *zyr_chain_mempool_tx_create_service_decree(zyr_chain_t *chain, zyr_enc_key_t *key_from,
                                                 zyr_enc_key_t *key_service, uint64_t srv_uid, const void *decree_data,
                                                 size_t decree_data_size, uint256_t fee, const char *hash_out_type)
{
    // The argument rules of the event builder apply unchanged: both keys need their private part,
    // the total fee must not be zero, and the decree data may be left out only together with its
    // size.
    return zyr_chain_mempool_tx_create_event(chain, key_from, key_service, srv_uid, "SERVICE_DECREE", 0x8000,
                                             decree_data, decree_data_size, fee, hash_out_type);
}
