/*
 * Stake transactions (a delegation, a new locked value) and stake decrees (approval, their
 * shared composition, placing them in the decree chain's mempool); see
 * zyr_chain_net_srv_stake_pos_delegate.h.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

bool s_zero(uint256_t v) { return !v.hi && !v.lo; }
uint256_t s_sub(uint256_t a, uint256_t b)  // a >= b
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}
std::string s_hex(const zyr_hash_fast_t &h)
{
    char l_text[67] = {};
    zyr_chain_hash_fast_to_hex_str(&h, l_text);
    return l_text;
}

// Owns a transaction under construction; release() hands it over.
struct tx_owner {
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    ~tx_owner() { zyr_chain_datum_tx_delete(tx); }
    zyr_chain_datum_tx_t *release()
    {
        zyr_chain_datum_tx_t *l_tx = tx;
        tx = nullptr;
        return l_tx;
    }
};

zyr_chain_datum_tx_t *s_error(const char *a_text)
{
    log_it(ZYR_LOG_ERROR, "%s", a_text);
    return nullptr;
}

// What both composers share: the tickers, the owner, and the fee arithmetic with its inputs.
struct stake_fees {
    char delegated[16] = {};
    const char *native = "";
    zyr_chain_addr_t owner = {};
    bool net_fee_used = false;
    uint256_t net_fee = uint256_0, fee = uint256_0, total = uint256_0, found = uint256_0;
    zyr_chain_addr_t net_fee_addr = {};
    zyr_list_t *outs = nullptr;
    ~stake_fees() { zyr_list_free_full(outs, nullptr); }

    bool prepare(zyr_chain_net_t *a_net, zyr_enc_key_t *a_key, uint256_t a_fee)
    {
        if (!zyr_chain_net_srv_stake_delegated_ticker(a_net, delegated, sizeof(delegated))) {
            zyr_log_sanity();
            return false;
        }
        native = a_net->native_ticker;
        if (zyr_chain_addr_fill_from_key(&owner, a_key, a_net->id)) {
            zyr_log_sanity();
            return false;
        }
        fee = total = a_fee;
        net_fee_used = zyr_chain_net_tx_get_fee(a_net->id, &net_fee, &net_fee_addr);
        if (net_fee_used && zyr_uint256_add_checked(fee, net_fee, &total)) {
            log_it(ZYR_LOG_ERROR, "Fee calculation overflow");
            return false;
        }
        if (s_zero(total))
            return true;  // nothing to pay
        outs = zyr_chain_wallet_cache_select_outs(a_net->id, native, &owner, total, &found);
        if (!outs) {
            log_it(ZYR_LOG_WARNING, "Nothing to pay for fee (not enough funds)");
            return false;
        }
        return true;
    }
    bool add_inputs(zyr_chain_datum_tx_t **a_tx)
    {
        if (!outs)
            return true;
        return !compare256(zyr_chain_datum_tx_add_in_item_list(a_tx, outs), found);
    }
    // Network fee, FEE item and native change, in that order.
    zyr_chain_datum_tx_t *add_outputs(zyr_chain_datum_tx_t **a_tx)
    {
        if (net_fee_used && zyr_chain_datum_tx_add_out_ext_item(a_tx, &net_fee_addr, net_fee, native) != 1)
            return s_error("Cant add net fee output");
        if (!s_zero(fee) && zyr_chain_datum_tx_add_fee_item(a_tx, fee) != 1)
            return s_error("Cant add validator fee output");
        if (compare256(found, total) > 0 &&
            zyr_chain_datum_tx_add_out_ext_item(a_tx, &owner, s_sub(found, total), native) != 1)
            return s_error("Cant add fee back output");
        return *a_tx;
    }
};

zyr_chain_datum_tx_t *s_sign(tx_owner &a_tx, zyr_enc_key_t *a_key)
{
    if (zyr_chain_datum_tx_add_sign_item(&a_tx.tx, a_key) != 1)
        return s_error("Can't add sign output");
    return a_tx.release();
}

} // namespace

zyr_chain_datum_tx_t *zyr_chain_net_srv_stake_tx_create(zyr_chain_net_t *net, zyr_enc_key_t *key, uint256_t value,
                                                        uint256_t fee, const zyr_chain_addr_t *signing_addr,
                                                        uint64_t node_addr, const zyr_chain_addr_t *sovereign_addr,
                                                        uint256_t sovereign_tax, const zyr_chain_datum_tx_t *prev_tx,
                                                        const zyr_pkey_t *pkey)
{
    if (!net || !key || s_zero(value) || !signing_addr) {
        zyr_log_sanity();
        return nullptr;
    }
    stake_fees l_fees;
    if (!l_fees.prepare(net, key, fee))
        return nullptr;
    tx_owner l_tx;
    if (!l_tx.tx) {
        zyr_log_alloc_error();
        return nullptr;
    }
    uint256_t l_found = uint256_0;
    if (prev_tx) {
        zyr_hash_fast_t l_prev_hash = {};
        int l_idx = 0;
        if (!zyr_chain_datum_tx_get_hash(prev_tx, &l_prev_hash) ||
            !zyr_chain_datum_tx_out_cond_get(prev_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx) ||
            zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_prev_hash, (uint32_t)l_idx, (uint32_t)-1) != 1)
            return s_error("Can't compose the transaction conditional input");
    } else {
        zyr_list_t *l_outs = zyr_chain_wallet_cache_select_outs(net->id, l_fees.delegated, &l_fees.owner, value, &l_found);
        if (!l_outs) {
            log_it(ZYR_LOG_WARNING, "Nothing to pay for delegate (not enough funds)");
            return nullptr;
        }
        uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_outs);
        zyr_list_free_full(l_outs, nullptr);
        if (compare256(l_added, l_found))
            return s_error("Can't compose the transaction input");
    }
    if (!l_fees.add_inputs(&l_tx.tx))
        return s_error("Can't compose the fee transaction input");
    zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_item_out_cond_create_srv_stake(
        ZYR_CHAIN_NET_SRV_STAKE_FEE_UID, value, signing_addr, node_addr, sovereign_addr, sovereign_tax, pkey);
    int l_added_cond = l_cond ? zyr_chain_datum_tx_add_item(&l_tx.tx, l_cond) : -1;
    free(l_cond);
    if (l_added_cond != 1)
        return s_error("Can't compose the transaction conditional output");
    if (!prev_tx && compare256(l_found, value) > 0 &&
        zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_fees.owner, s_sub(l_found, value), l_fees.delegated) != 1)
        return s_error("Cant add coin back output");
    if (!l_fees.add_outputs(&l_tx.tx))
        return nullptr;
    return s_sign(l_tx, key);
}

zyr_chain_datum_tx_t *zyr_chain_net_srv_stake_tx_update(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                                        uint256_t new_value, uint256_t fee, zyr_enc_key_t *key)
{
    if (!net || !tx_hash || !key || s_zero(new_value)) {
        zyr_log_sanity();
        return nullptr;
    }
    stake_fees l_fees;
    if (!l_fees.prepare(net, key, fee))
        return nullptr;
    zyr_chain_datum_tx_t *l_prev = net->ledger ? zyr_ledger_tx_find_datum_by_hash(net->ledger, tx_hash, nullptr, false)
                                               : nullptr;
    if (!l_prev) {
        log_it(ZYR_LOG_ERROR, "Transaction %s not found", s_hex(*tx_hash).c_str());
        return nullptr;
    }
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_old =
        zyr_chain_datum_tx_out_cond_get(l_prev, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
    if (!l_old) {
        log_it(ZYR_LOG_ERROR, "Transaction %s is invalid", s_hex(*tx_hash).c_str());
        return nullptr;
    }
    tx_owner l_tx;
    if (!l_tx.tx) {
        zyr_log_alloc_error();
        return nullptr;
    }
    if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, tx_hash, (uint32_t)l_idx, (uint32_t)-1) != 1)
        return s_error("Can't compose the transaction conditional input");
    if (!l_fees.add_inputs(&l_tx.tx))
        return s_error("Can't compose the fee transaction input");
    uint256_t l_change = uint256_0;
    if (compare256(new_value, l_old->value) > 0) {
        uint256_t l_need = s_sub(new_value, l_old->value), l_found = uint256_0;
        zyr_list_t *l_outs = zyr_chain_wallet_cache_select_outs(net->id, l_fees.delegated, &l_fees.owner, l_need, &l_found);
        if (!l_outs) {
            log_it(ZYR_LOG_WARNING, "Nothing to pay for delegate (not enough funds)");
            return nullptr;
        }
        uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_outs);
        zyr_list_free_full(l_outs, nullptr);
        if (compare256(l_added, l_found))
            return s_error("Can't compose the transaction input");
        l_change = s_sub(l_found, l_need);
    } else {
        l_change = s_sub(l_old->value, new_value);
    }
    // The old output whole (sovereign records and key kept), with the new value.
    size_t l_size = sizeof(zyr_chain_tx_out_cond_t) + l_old->tsd_size;
    auto *l_new = (zyr_chain_tx_out_cond_t *)malloc(l_size);
    if (!l_new) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    memcpy(l_new, l_old, l_size);
    l_new->value = new_value;
    int l_added_cond = zyr_chain_datum_tx_add_item(&l_tx.tx, l_new);
    free(l_new);
    if (l_added_cond != 1)
        return s_error("Can't compose the transaction conditional output");
    if (!s_zero(l_change) &&
        zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_fees.owner, l_change, l_fees.delegated) != 1)
        return s_error("Cant add coin back output");
    if (!l_fees.add_outputs(&l_tx.tx))
        return nullptr;
    return s_sign(l_tx, key);
}

// The stake delegation `tx_hash` names, with its delegation output, while that output is
// unspent; false (and the reason logged) when the ledger has no such transaction, it holds no
// delegation output, or that output is spent. The transaction and its output borrow from the
// ledger; `idx` gets the output's index.
static bool s_unspent_delegation(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, zyr_chain_datum_tx_t **tx,
                                 const zyr_chain_tx_out_cond_t **cond, int *idx)
{
    *tx = ledger ? zyr_ledger_tx_find_datum_by_hash(ledger, tx_hash, nullptr, false) : nullptr;
    if (!*tx) {
        log_it(ZYR_LOG_WARNING, "Requested conditional transaction not found");
        return false;
    }
    *cond = zyr_chain_datum_tx_out_cond_get(*tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, idx);
    if (!*cond) {
        log_it(ZYR_LOG_WARNING, "Requested conditional transaction has no delegation output");
        return false;
    }
    zyr_hash_fast_t l_spender = {};
    if (zyr_ledger_tx_hash_is_used_out_item(ledger, tx_hash, *idx, &l_spender)) {
        log_it(ZYR_LOG_WARNING, "Requested conditional transaction is already used out by %s", s_hex(l_spender).c_str());
        return false;
    }
    return true;
}

zyr_chain_datum_tx_t *zyr_chain_net_srv_stake_tx_invalidate(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                                            uint256_t fee, zyr_enc_key_t *key)
{
    if (!net || !tx_hash || !key) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_ledger_t *l_ledger = net->ledger;
    zyr_chain_datum_tx_t *l_stake = nullptr;
    const zyr_chain_tx_out_cond_t *l_cond = nullptr;
    int l_idx = 0;
    if (!s_unspent_delegation(l_ledger, tx_hash, &l_stake, &l_cond, &l_idx))
        return nullptr;
    // The owner signed the transaction that opened the stake: the consumed one, else this one.
    const zyr_chain_datum_tx_t *l_owner_tx = l_stake;
    if (auto *l_in = (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(l_stake,
                                                                                      ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, 0)) {
        l_owner_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_in->prev_hash, nullptr, false);
        if (!l_owner_tx) {
            log_it(ZYR_LOG_ERROR, "Requested conditional transaction is unchained");
            return nullptr;
        }
    }
    const zyr_sign_t *l_owner_sign = zyr_chain_datum_tx_get_sign(l_owner_tx, 0);
    zyr_chain_addr_t l_owner = {}, l_wallet = {};
    if (!l_owner_sign || zyr_chain_addr_fill_from_sign(&l_owner, l_owner_sign, net->id) ||
        zyr_chain_addr_fill_from_key(&l_wallet, key, net->id) || memcmp(&l_owner, &l_wallet, sizeof l_owner)) {
        log_it(ZYR_LOG_WARNING, "Trying to invalidate delegating tx with not a owner wallet");
        return nullptr;
    }
    const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, tx_hash);
    if (!l_ticker) {
        zyr_log_sanity();
        return nullptr;
    }
    stake_fees l_fees;
    if (!l_fees.prepare(net, key, fee))
        return nullptr;
    tx_owner l_tx;
    if (!l_tx.tx) {
        zyr_log_alloc_error();
        return nullptr;
    }
    if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, tx_hash, (uint32_t)l_idx, 0) != 1)
        return s_error("Can't compose the transaction conditional input");
    if (!l_fees.add_inputs(&l_tx.tx))
        return s_error("Can't compose the transaction input");
    if (zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_owner, l_cond->value, l_ticker) != 1)
        return s_error("Cant add returning coins output");
    if (!l_fees.add_outputs(&l_tx.tx))
        return nullptr;
    return s_sign(l_tx, key);
}

// ---- decrees ----

zyr_chain_datum_decree_t *zyr_chain_net_srv_stake_decree_compose(zyr_chain_net_t *net, uint16_t subtype,
                                                                 const void *data, size_t data_size, zyr_cert_t *cert)
{
    if (!net || !cert || (data_size && !data)) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_t *l_anchor = zyr_chain_net_get_chain_by_chain_type(net, CHAIN_TYPE_ANCHOR);
    if (!l_anchor) {
        log_it(ZYR_LOG_ERROR, "No chain supported anchor datum type");
        return nullptr;
    }
    // The current cell: this tree's networks have the one cell 0.
    zyr_chain_datum_decree_t *l_decree = zyr_chain_datum_decree_new(net->id, l_anchor->id, 0, data_size);
    if (!l_decree) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    l_decree->sub_type = subtype;
    if (data_size)
        memcpy(l_decree->data_n_signs, data, data_size);
    zyr_sign_t *l_sign = zyr_cert_sign_with_hash_type(cert, l_decree, ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + data_size,
                                                      ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!l_sign) {
        free(l_decree);
        log_it(ZYR_LOG_ERROR, "Decree signing failed");
        return nullptr;
    }
    size_t l_sign_size = (size_t)zyr_sign_get_size(l_sign);
    auto *l_grown = (zyr_chain_datum_decree_t *)realloc(l_decree, ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + data_size + l_sign_size);
    if (!l_grown) {
        free(l_sign);
        free(l_decree);
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    memcpy(l_grown->data_n_signs + data_size, l_sign, l_sign_size);
    l_grown->signs_size = (uint32_t)l_sign_size;
    free(l_sign);
    log_it(ZYR_LOG_DEBUG, "<-- Signed with '%s'", cert->name);
    return l_grown;
}

zyr_chain_datum_decree_t *zyr_chain_net_srv_stake_decree_approve(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                                                 zyr_cert_t *cert)
{
    if (!net || !tx_hash || !cert) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_ledger_t *l_ledger = net->ledger;
    zyr_chain_datum_tx_t *l_tx = nullptr;
    const zyr_chain_tx_out_cond_t *l_cond = nullptr;
    int l_idx = 0;
    if (!s_unspent_delegation(l_ledger, tx_hash, &l_tx, &l_cond, &l_idx))
        return nullptr;
    char l_delegated[16];
    const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, tx_hash);
    if (!zyr_chain_net_srv_stake_delegated_ticker(net, l_delegated, sizeof(l_delegated)) || !l_ticker ||
        strcmp(l_ticker, l_delegated)) {
        log_it(ZYR_LOG_WARNING, "Requested conditional transaction have another ticker (not %s)", l_delegated);
        return nullptr;
    }
    const auto &l_stake = l_cond->subtype_body.srv_stake_pos_delegate;
    zyr_stream_node_addr_t l_node = {l_stake.signer_node_addr};
    zyr_chain_addr_t l_signing = l_stake.signing_addr;
    if (zyr_chain_net_srv_stake_verify_key_and_node(&l_signing, &l_node)) {
        log_it(ZYR_LOG_WARNING, "Key and node verification error");
        return nullptr;
    }
    const zyr_tsd_t *l_pkey = nullptr;
    if (l_stake.flags & ZYR_CHAIN_TX_OUT_COND_STAKE_FLAG_PKEY) {
        l_pkey = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_PKEY);
        if (!l_pkey)
            log_it(ZYR_LOG_WARNING, "NULL tsd pkey in tx_out_cond with active PKEY_HASHING_FLAG");
    }
    std::vector<uint8_t> l_data;
    auto l_put = [&](uint16_t a_type, const void *a_bytes, size_t a_size) {
        size_t l_at = l_data.size();
        l_data.resize(l_at + ZYR_TSD_HEADER_SIZE + a_size);
        zyr_tsd_write(l_data.data() + l_at, a_type, a_bytes, a_size);
    };
    try {
        l_put(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH, tx_hash->raw, sizeof(tx_hash->raw));
        l_put(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE, &l_cond->value, sizeof(uint256_t));
        l_put(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &l_signing, sizeof(l_signing));
        if (l_pkey)
            l_put(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY, l_pkey->data, l_pkey->size);
        l_put(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR, &l_stake.signer_node_addr, sizeof(uint64_t));
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    return zyr_chain_net_srv_stake_decree_compose(net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE,
                                                  l_data.data(), l_data.size(), cert);
}

char *zyr_chain_net_srv_stake_decree_put(const zyr_chain_datum_decree_t *decree, zyr_chain_net_t *net)
{
    if (!decree || !net) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_t *l_chain = zyr_chain_net_get_chain_by_chain_type(net, CHAIN_TYPE_DECREE);
    if (!l_chain) {
        log_it(ZYR_LOG_ERROR, "No chain supported decree datum type");
        return nullptr;
    }
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_DECREE, decree, zyr_chain_datum_decree_get_size(decree));
    if (!l_datum) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    char *l_hash = zyr_chain_mempool_datum_add(l_datum, l_chain, "hex");
    free(l_datum);
    return l_hash;
}
