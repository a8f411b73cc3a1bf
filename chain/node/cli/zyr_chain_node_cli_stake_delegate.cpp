// The delegation's transactions: "srv_stake delegate", "update" and "invalidate"; see
// zyr_chain_node_cli_stake_internal.h.
#include "chain/node/cli/zyr_chain_node_cli_stake_internal.h"

#include <memory>

#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

zyr_sign_type_t sign_type_of(const zyr_pkey_t *a_pkey)
{
    static const zyr_sign_type_t s_types[] = {ZYR_SIGN_TYPE_BLISS,       ZYR_SIGN_TYPE_TESLA,
                                              ZYR_SIGN_TYPE_PICNIC,      ZYR_SIGN_TYPE_DILITHIUM,
                                              ZYR_SIGN_TYPE_FALCON,      ZYR_SIGN_TYPE_SPHINCSPLUS,
                                              ZYR_SIGN_TYPE_ECDSA,       ZYR_SIGN_TYPE_SHIPOVNIK,
                                              ZYR_SIGN_TYPE_MULTI_CHAINED, ZYR_SIGN_TYPE_MULTI_COMBINED};
    for (zyr_sign_type_t t : s_types)
        if (zyr_pkey_type_from_sign_type(t) == a_pkey->header.type)
            return t;
    return ZYR_SIGN_TYPE_NULL;
}

// The order's signature record when it covers the order and its extension and verifies.
const zyr_sign_t *order_sign(const zyr_chain_net_srv_order_t *a_order)
{
    size_t l_signed = sizeof(zyr_chain_net_srv_order_t) + a_order->ext_size;
    size_t l_size = zyr_chain_net_srv_order_get_size(a_order, SIZE_MAX);
    if (l_size < l_signed + sizeof(zyr_sign_header_t))
        return nullptr;
    auto *l_sign = (const zyr_sign_t *)(a_order->ext_n_sign + a_order->ext_size);
    if (!l_sign->header.type || zyr_sign_get_size(l_sign) > l_size - l_signed)
        return nullptr;
    return zyr_sign_verify(l_sign, a_order, l_signed) ? nullptr : l_sign;
}

struct pkey_owner {
    zyr_pkey_t *p = nullptr;
    ~pkey_owner() { free(p); }
    void reset(zyr_pkey_t *a) { free(p); p = a; }
};

int delegate(const ctx &c)
{
    zyr_stream_node_addr_t l_node = g_node_addr;
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, 4, "Network %s not found", l_net_name);
    const char *l_wallet_name = c.a.opt(2, "-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -w");
    zyr_chain_addr_t l_sovereign = {};
    const char *l_cert_name = c.a.opt(2, "-cert");
    const char *l_pkey_text = c.a.opt(2, "-pkey_full");
    const char *l_order_text = c.a.opt(2, "-order");
    if (!l_cert_name && !l_pkey_text && !l_order_text)
        return zyr_node_cli_fail(c.reply, 2, 2,
                                 "Command 'delegate' requires parameter -cert and/or -order and/or -pkey_full");
    const char *l_value_text = c.a.opt(2, "-value");
    uint256_t l_value = uint256_0;
    if (!l_value_text && !l_order_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -value");
    if (l_value_text) {
        l_value = amount(l_value_text);
        if (is_zero(l_value))
            return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-value' param");
    }
    pkey_owner l_pkey;
    if (l_cert_name) {
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 6, 6, "Specified certificate not found");
        l_pkey.reset(l_cert->enc_key ? zyr_pkey_from_enc_key(l_cert->enc_key) : nullptr);
    } else if (!l_order_text) {
        l_pkey.reset(zyr_pkey_get_from_str(l_pkey_text));
        if (!l_pkey.p)
            return zyr_node_cli_fail(c.reply, 9, 9, "Invalid pkey string format");
    }
    uint256_t l_tax = uint256_0;
    const zyr_chain_datum_tx_t *l_prev = nullptr;
    char l_delegated[16] = {};
    (void)zyr_chain_net_srv_stake_delegated_ticker(l_net, l_delegated, sizeof l_delegated);
    if (l_order_text) {
        std::unique_ptr<zyr_chain_net_srv_order_t, void (*)(void *)> l_order(
            zyr_chain_net_srv_order_find_by_hash_str(l_net, l_order_text), free);
        if (!l_order)
            return zyr_node_cli_fail(c.reply, 11, 11, "Specified order not found");
        if (l_order->direction == SERV_DIR_BUY) {
            if (!l_cert_name)
                return zyr_node_cli_fail(c.reply, 2, 2,
                                         "Command 'delegate' requires parameter -cert with this order type");
            if (l_order->ext_size)
                return zyr_node_cli_fail(c.reply, 13, 13, "Specified order has invalid size");
            zyr_chain_datum_tx_t *l_cond_tx =
                l_net->ledger ? zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_order->tx_cond_hash, nullptr, false)
                              : nullptr;
            if (!l_cond_tx)
                return zyr_node_cli_fail(c.reply, 14, 14, "The order's conditional transaction not found in ledger");
            int l_idx = 0;
            const zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(
                l_cond_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
            if (!l_cond)
                return zyr_node_cli_fail(c.reply, 15, 15, "The order's conditional transaction has invalid type");
            if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_order->tx_cond_hash, l_idx, nullptr))
                return zyr_node_cli_fail(c.reply, 19, 19, "The order's conditional transaction is already spent");
            const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_net->ledger, &l_order->tx_cond_hash);
            if (!l_ticker || strcmp(l_ticker, l_delegated)) {
                log_it(ZYR_LOG_WARNING, "Requested conditional transaction have another ticker (not %s)", l_delegated);
                return 20;
            }
            if (l_cond->tsd_size != 121)
                return zyr_node_cli_fail(c.reply, 16, 16, "The order's conditional transaction has invalid format");
            if (compare256(l_order->price, l_cond->value))
                return zyr_node_cli_fail(c.reply, 17, 17, "The order's conditional transaction has different value");
            const auto &l_body = l_cond->subtype_body.srv_stake_pos_delegate;
            if (!addr_blank(l_body.signing_addr) || l_body.signer_node_addr)
                return zyr_node_cli_fail(c.reply, 18, 18,
                                         "The order's conditional transaction gas not blank address or key");
            l_value = l_order->price;
            const zyr_tsd_t *l_addr = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
            if (l_addr && l_addr->size >= sizeof(zyr_chain_addr_t))
                memcpy(&l_sovereign, l_addr->data, sizeof l_sovereign);
            const zyr_tsd_t *l_tax_tsd = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
            uint256_t l_fraction = uint256_0;
            if (l_tax_tsd && l_tax_tsd->size >= sizeof(uint256_t))
                memcpy(&l_fraction, l_tax_tsd->data, sizeof l_fraction);
            if (!mul_u64(l_fraction, 100, &l_tax)) {
                log_it(ZYR_LOG_ERROR, "Tax calculation multiplication overflow");
                return 25;
            }
            l_prev = l_cond_tx;
        } else {
            if (l_pkey.p) {
                log_it(ZYR_LOG_WARNING, "This type of order should use own public key transferred wih order");
                l_pkey.reset(nullptr);
            }
            if (!l_value_text)
                return zyr_node_cli_fail(c.reply, 2, 2,
                                         "Command 'delegate' requires parameter -value with this order type");
            if (const char *l_tax_addr_text = c.a.opt(2, "-tax_addr")) {
                zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_tax_addr_text);
                if (!l_addr)
                    return zyr_node_cli_fail(c.reply, 21, 21, "Specified address is ivalid");
                l_sovereign = *l_addr;
                free(l_addr);
            }
            if (l_order->ext_size != 2 * sizeof(uint256_t))
                return zyr_node_cli_fail(c.reply, 13, 13, "Specified order has invalid size");
            uint256_t l_max;
            memcpy(&l_tax, l_order->ext_n_sign, sizeof l_tax);
            memcpy(&l_max, l_order->ext_n_sign + sizeof l_tax, sizeof l_max);
            if (compare256(l_value, l_order->price) < 0)
                return zyr_node_cli_fail(c.reply, 22, 22,
                                         "Number in '-value' param %s is lower than order minimum allowed value %s(%s)",
                                         l_value_text, coins(l_order->price).c_str(), whole(l_order->price).c_str());
            if (compare256(l_value, l_max) > 0)
                return zyr_node_cli_fail(
                    c.reply, 23, 23, "Number in '-value' param %s is higher than order minimum allowed value %s(%s)",
                    l_value_text, coins(l_max).c_str(), whole(l_max).c_str());
            // The key is the order signer's: only a signature that verifies names it.
            const zyr_sign_t *l_sign = order_sign(l_order.get());
            if (!l_sign) {
                auto *l_raw = (const zyr_sign_t *)(l_order->ext_n_sign + l_order->ext_size);
                if (!l_raw->header.type)
                    return zyr_node_cli_fail(c.reply, 24, 24, "Specified order is unsigned");
                return zyr_node_cli_fail(c.reply, 11, 11, "Specified order not found");
            }
            l_pkey.reset(zyr_pkey_get_from_sign(l_sign));
            if (strcmp(l_order->price_ticker, l_delegated))
                return zyr_node_cli_fail(c.reply, 12, 12, "Specified order is invalid");
            l_node.uint64 = l_order->node_addr;
        }
        if (!tax_ok(l_tax))
            return zyr_node_cli_fail(c.reply, 25, 25,
                                     "Tax must be lower or equal than 100%% and higher or equal than 1.0e-16%%");
        l_tax = div_u64(l_tax, 100);
    }
    if (!l_pkey.p)
        return zyr_node_cli_fail(c.reply, 9, 9, "pkey not defined");
    zyr_hash_fast_t l_key_hash;
    if (!zyr_pkey_get_hash(l_pkey.p, &l_key_hash))
        return zyr_node_cli_fail(c.reply, 9, 9, "Invalid pkey hash format");
    zyr_chain_addr_t l_signing;
    zyr_chain_addr_fill(&l_signing, sign_type_of(l_pkey.p), &l_key_hash, l_net->id);
    if (l_node.uint64 == g_node_addr.uint64) {
        if (const char *l_node_text = c.a.opt(2, "-node_addr")) {
            if (!node_from_text(l_node_text, &l_node.uint64))
                return zyr_node_cli_fail(c.reply, 10, 10, "Unrecognized node addr %s", l_node_text);
        }
    }
    if (int rc = zyr_chain_net_srv_stake_verify_key_and_node(&l_signing, &l_node))
        return zyr_node_cli_fail(c.reply, rc, rc, "Key and node verification error");
    uint256_t l_min = zyr_chain_net_srv_stake_get_allowed_min_value(l_net->id);
    if (compare256(l_value, l_min) < 0)
        return zyr_node_cli_fail(
            c.reply, 22, 22, "Number in '-value' param %s is lower than minimum allowed value %s(%s)",
            l_value_text ? l_value_text : coins(l_value).c_str(), coins(l_min).c_str(), whole(l_min).c_str());
    const char *l_fee_text = c.a.opt(2, "-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -fee");
    uint256_t l_fee = amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-fee' param");
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 5, 5, "Specified wallet not found");
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    if (l_order_text && addr_blank(l_sovereign) && l_key &&
        zyr_chain_addr_fill_from_key(&l_sovereign, l_key, l_net->id))
        memset(&l_sovereign, 0, sizeof l_sovereign);
    zyr_chain_datum_tx_t *l_tx =
        l_key ? zyr_chain_net_srv_stake_tx_create(l_net, l_key, l_value, l_fee, &l_signing, l_node.uint64,
                                                  l_order_text ? &l_sovereign : nullptr, l_tax, l_prev, l_pkey.p)
              : nullptr;
    zyr_enc_key_delete(l_key);
    char *l_hash = l_tx ? mempool_put(l_net, l_tx, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_tx);
    if (!l_hash)
        return zyr_node_cli_fail(c.reply, 27, 27, "Stake transaction error");
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    if (!l_sign_notice.empty())
        add_str(o, "sign", l_sign_notice);
    add_str(o, "tx_hash", l_hash);
    free(l_hash);
    json_object_array_add(c.reply, o);
    return 0;
}

int update(const ctx &c)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, -3, "Command 'update' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, -4, "Network %s not found", l_net_name);
    const char *l_wallet_name = c.a.opt(2, "-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 2, -17, "Command 'update' requires parameter -w");
    const char *l_fee_text = c.a.opt(2, "-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 2, -5, "Command 'update' requires parameter -fee");
    uint256_t l_fee = amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node_cli_fail(c.reply, 5, -6, "Unrecognized number in '-fee' param");
    const char *l_value_text = c.a.opt(2, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, -7, "Command 'update' requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 3, -8, "Unrecognized number in '-value' param");
    uint256_t l_min = zyr_chain_net_srv_stake_get_allowed_min_value(l_net->id);
    if (compare256(l_value, l_min) < 0)
        return zyr_node_cli_fail(c.reply, 3, -25,
                                 "New delegation value should be not less than service required minimum %s",
                                 coins(l_min).c_str());
    zyr_hash_fast_t l_tx_hash = {};
    const char *l_tx_text = c.a.opt(2, "-tx");
    std::string l_named;
    if (l_tx_text) {
        (void)zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash);
        l_named = l_tx_text;
    } else if (const char *l_cert_name = c.a.opt(2, "-cert")) {
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 6, -18, "Specified certificate not found");
        if (!cert_key{l_cert}.has_private())
            return zyr_node_cli_fail(c.reply, 8, -31, "It is not possible to update a stake using a public key.");
        zyr_chain_addr_t l_addr;
        if (zyr_chain_addr_fill_from_key(&l_addr, l_cert->enc_key, l_net->id))
            return zyr_node_cli_fail(c.reply, 7, -22, "Specified certificate is wrong");
        if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
            return zyr_node_cli_fail(c.reply, 9, -25, "Specified net have no stake service activated");
        const zyr_chain_net_srv_stake_item_t *l_item = zyr_chain_net_srv_stake_check_pkey_hash(l_net->id, &l_addr.hash);
        if (!l_item)
            return zyr_node_cli_fail(
                c.reply, 10, -24,
                "Specified certificate/pkey hash is not delegated nor this delegating is approved. Try to "
                "update with tx hash instead");
        l_tx_hash = l_item->tx_hash;
        l_named = hex(l_tx_hash);
    } else {
        return zyr_node_cli_fail(c.reply, 2, -13, "Command 'update' requires parameter -tx or -cert");
    }
    zyr_chain_datum_tx_t *l_old = l_net->ledger
                                      ? zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_tx_hash, nullptr, false)
                                      : nullptr;
    if (!l_old)
        return zyr_node_cli_fail(c.reply, 11, -21, "Transaction %s not found", l_named.c_str());
    int l_idx = 0;
    if (!zyr_chain_datum_tx_out_cond_get(l_old, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx))
        return zyr_node_cli_fail(c.reply, 12, -22, "Transaction %s is invalid", l_named.c_str());
    if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_tx_hash, l_idx, nullptr))
        return zyr_node_cli_fail(c.reply, 13, -23, "Transaction %s is spent", l_named.c_str());
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 14, -18, "Specified wallet %s not found", l_wallet_name);
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    zyr_chain_datum_tx_t *l_tx =
        l_key ? zyr_chain_net_srv_stake_tx_update(l_net, &l_tx_hash, l_value, l_fee, l_key) : nullptr;
    zyr_enc_key_delete(l_key);
    char *l_hash = l_tx ? mempool_put(l_net, l_tx, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_tx);
    if (!l_hash)
        return zyr_node_cli_fail(c.reply, 15, -21,
                                 "Can't compose updating transaction %s, examine log files for details",
                                 hex(l_tx_hash).c_str());
    json_object *o = json_object_new_object();
    if (!l_sign_notice.empty())
        add_str(o, "sign", l_sign_notice);
    add_str(o, "hash", l_hash);
    add_str(o, "message", "Delegated m-tokens value will change");
    free(l_hash);
    json_object_array_add(c.reply, o);
    return 0;
}

int invalidate(const ctx &c)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'invalidate' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    const char *l_wallet_name = c.a.opt(2, "-w");
    const char *l_poa_name = c.a.opt(2, "-poa_cert");
    uint256_t l_fee = uint256_0;
    if (l_wallet_name) {
        const char *l_fee_text = c.a.opt(2, "-fee");
        if (!l_fee_text)
            return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -fee");
        l_fee = amount(l_fee_text);
        if (is_zero(l_fee))
            return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-fee' param");
    } else if (!l_poa_name) {
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'invalidate' requires parameter -w or -poa_cert");
    }
    zyr_hash_fast_t l_tx_hash = {};
    const char *l_tx_text = c.a.opt(2, "-tx");
    const zyr_chain_net_srv_stake_item_t *l_item = nullptr;
    if (l_tx_text) {
        (void)zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash);
    } else {
        zyr_chain_addr_t l_signing;
        if (const char *l_cert_name = c.a.opt(2, "-cert")) {
            zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
            if (!l_cert)
                return zyr_node_cli_fail(c.reply, 5, 5, "Specified certificate not found");
            if (!cert_key{l_cert}.has_private())
                return zyr_node_cli_fail(c.reply, 8, 8, "It is not possible to invalidate a stake using a public key.");
            if (zyr_chain_addr_fill_from_key(&l_signing, l_cert->enc_key, l_net->id))
                return zyr_node_cli_fail(c.reply, 7, 7, "Specified certificate is wrong");
        } else {
            const char *l_hash_text = c.a.opt(2, "-signing_pkey_hash");
            if (!l_hash_text)
                return zyr_node_cli_fail(c.reply, 2, 2,
                                         "Command 'invalidate' requires parameter -tx or -cert or -signing_pkey_hash");
            const char *l_type_text = c.a.opt(2, "-signing_pkey_type");
            if (!l_type_text)
                return zyr_node_cli_fail(c.reply, 2, 2, "Command 'invalidate' requires parameter -signing_pkey_type");
            zyr_sign_type_t l_type = zyr_sign_type_from_str(l_type_text);
            if (l_type == ZYR_SIGN_TYPE_NULL)
                return zyr_node_cli_fail(c.reply, 4, 4, "Invalid signing_pkey_type %s", l_type_text);
            zyr_hash_fast_t l_hash;
            if (zyr_chain_hash_fast_from_str(l_hash_text, &l_hash))
                return zyr_node_cli_fail(c.reply, 9, 9, "Invalid pkey hash format");
            zyr_chain_addr_fill(&l_signing, l_type, &l_hash, l_net->id);
        }
        if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
            return zyr_node_cli_fail(c.reply, 10, 10, "Specified net have no stake service activated");
        l_item = zyr_chain_net_srv_stake_check_pkey_hash(l_net->id, &l_signing.hash);
        if (!l_item)
            return zyr_node_cli_fail(
                c.reply, 11, 11,
                "Specified certificate/pkey hash is not delegated nor this delegating is approved. Try to "
                "invalidate with tx hash instead");
        l_tx_hash = l_item->tx_hash;
    }
    if (!l_wallet_name) {
        // The decree names the key and its node, which only a registry record gives.
        if (!l_item)
            return zyr_node_cli_fail(
                c.reply, 28, 28,
                "Invalidation by decree requires parameter -cert or -signing_pkey_hash of a delegated key");
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_poa_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 5, 5, "Specified certificate not found");
        if (!is_root_cert(l_net, l_cert))
            return zyr_node_cli_fail(c.reply, 6, 6, "Specified certificate is not PoA root one");
        uint8_t l_tsd[2 * ZYR_TSD_HEADER_SIZE + sizeof(zyr_chain_addr_t) + sizeof(uint64_t)];
        uint8_t *l_at = zyr_tsd_write(l_tsd, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &l_item->signing_addr,
                                      sizeof(zyr_chain_addr_t));
        (void)zyr_tsd_write(l_at, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR, &l_item->node_addr.uint64,
                            sizeof(uint64_t));
        zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_compose(
            l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, l_tsd, sizeof l_tsd, l_cert);
        char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, l_net) : nullptr;
        free(l_decree);
        if (!l_key)
            return zyr_node_cli_fail(c.reply, 17, 17, "Can't invalidate transaction %s, examine log files for details",
                                     hex(l_tx_hash).c_str());
        json_object *o = json_object_new_object();
        add_str(o, "status", "success");
        add_str(o, "decree", l_key);
        add_str(o, "message",
                "Specified delegated key invalidated.Try to execute this command with -w to return m-tokens to owner");
        free(l_key);
        json_object_array_add(c.reply, o);
        return 0;
    }
    auto named = [&]() { return l_tx_text ? std::string(l_tx_text) : hex(l_tx_hash); };
    zyr_chain_datum_tx_t *l_tx = l_net->ledger
                                     ? zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_tx_hash, nullptr, false)
                                     : nullptr;
    if (!l_tx)
        return zyr_node_cli_fail(c.reply, 12, 12, "Transaction %s not found", named().c_str());
    int l_idx = 0;
    if (!zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx))
        return zyr_node_cli_fail(c.reply, 13, 13, "Transaction %s is invalid", named().c_str());
    zyr_hash_fast_t l_spender = {};
    if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_tx_hash, l_idx, &l_spender)) {
        // An update spent it: the stake lives on in the updating transaction.
        if (!zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_spender, nullptr, false))
            return zyr_node_cli_fail(c.reply, 14, 14, "Previous transaction %s is not found", hex(l_spender).c_str());
        l_tx_hash = l_spender;
        l_tx_text = nullptr;
    }
    if (c.a.opt(2, "-tx")) {
        if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
            return zyr_node_cli_fail(c.reply, 10, 10, "Specified net have no stake service activated");
        validators l_all(l_net->id);
        for (zyr_list_t *it = l_all.list; it; it = it->next) {
            auto *l_known = (const zyr_chain_net_srv_stake_item_t *)it->data;
            if (!memcmp(&l_known->tx_hash, &l_tx_hash, sizeof l_tx_hash))
                return zyr_node_cli_fail(c.reply, 15, 15,
                                         "Transaction %s has active delegated key %s, need to revoke it first",
                                         named().c_str(), hex(l_known->signing_addr.hash).c_str());
        }
    }
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 16, 16, "Specified wallet not found");
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    zyr_chain_datum_tx_t *l_return = l_key ? zyr_chain_net_srv_stake_tx_invalidate(l_net, &l_tx_hash, l_fee, l_key)
                                           : nullptr;
    zyr_enc_key_delete(l_key);
    char *l_hash = l_return ? mempool_put(l_net, l_return, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_return);
    if (!l_hash)
        return zyr_node_cli_fail(c.reply, 17, 17, "Can't invalidate transaction %s, examine log files for details",
                                 named().c_str());
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    add_str(o, "sign", l_sign_notice);
    add_str(o, "tx_hash", l_hash);
    add_str(o, "message", "All m-tokens successfully returned to owner");
    free(l_hash);
    json_object_array_add(c.reply, o);
    return 0;
}

} // namespace zyr_stake_cli
