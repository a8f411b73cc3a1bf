/*
 * Conditional payment for a service: the sender locks a value of the native ticker in a
 * srv_pay output naming the service, a price unit, a maximum price per unit and the key hash
 * of the provider allowed to take it.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>

#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_tx_cond_create(const zyr_chain_addr_t *wallet_addr,
                                                                const zyr_hash_fast_t *pkey_hash, const char *ticker,
                                                                uint256_t value, uint256_t value_per_unit_max,
                                                                uint32_t unit, uint64_t srv_uid, uint256_t fee,
                                                                const void *cond, size_t cond_size,
                                                                zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!config->net_name || !*config->net_name || !pkey_hash || is_zero(value) || !config->url || !*config->url ||
        !config->port || !wallet_addr || !ticker)
        return fail(config, 5, "Invalid parameters of the conditional payment\n");
    if (strcmp(ticker, config->native_ticker))
        return fail(config, 8, "Pay for service should be only in native token_ticker\n");
    net_fee nf;
    if (!get_net_fee(config, nf))
        return nullptr;
    uint256_t needed = value;
    if (!add(needed, fee, &needed) || (nf.used && !add(needed, nf.value, &needed)))
        return fail(config, 9, "Nothing to transfer (not enough funds)\n");
    json_object *outs = zyr_get_remote_tx_outs(ticker, wallet_addr, config);
    if (!outs) {
        log_it(ZYR_LOG_ERROR, "failed to get remote wallet outputs");
        return nullptr;
    }
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    uint256_t collected = uint256_0;
    int rc = tx ? add_inputs(&tx, outs, needed, &collected) : 1;
    json_object_put(outs);
    auto bail = [&tx, config](int code, const char *message) {
        zyr_chain_datum_tx_delete(tx);
        return fail(config, code, "%s", message);
    };
    if (rc)
        return bail(9, "Nothing to transfer (not enough funds)\n");
    zyr_chain_tx_out_cond_t *item = zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(
        pkey_hash, srv_uid, value, value_per_unit_max, unit, cond, cond_size);
    int added = item ? zyr_chain_datum_tx_add_item(&tx, item) : -1;
    free(item);
    if (added != 1)
        return bail(10, "Cant add conditional output\n");
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&tx, nf.addr, nf.value, ticker, 0) != 1)
        return bail(10, "Cant add network fee output\n");
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&tx, fee) != 1)
        return bail(10, "Cant add validator's fee output\n");
    uint256_t back = sub(collected, needed);
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, back, ticker, 0) != 1)
        return bail(11, "Cant add coin back output\n");
    return tx;
}

json_object *zyr_chain_tx_compose_tx_cond_create(const zyr_chain_tx_compose_node_t *node, const char *ticker,
                                                 const zyr_chain_addr_t *wallet_addr, const char *receiver_cert_name,
                                                 const char *value, const char *fee, const char *unit,
                                                 const char *value_per_unit_max, const char *srv_uid,
                                                 const char *pkey_hash)
{
    if (!unit || !srv_uid || (!receiver_cert_name && !pkey_hash)) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(1, "Can't create compose config");
    uint64_t uid = (uint64_t)strtoll(srv_uid, nullptr, 10);
    if (!uid) {
        fail(config, 2, "Can't find service UID %s", srv_uid);
        return finish(config, nullptr);
    }
    static const struct {
        const char *text;
        uint32_t code;
    } units[] = {{"SEC", ZYR_CHAIN_SRV_UNIT_SEC}, {"B", ZYR_CHAIN_SRV_UNIT_B}, {"PCS", ZYR_CHAIN_SRV_UNIT_PCS}};
    uint32_t unit_code = 0;
    for (const auto &u : units)
        if (!strcmp(unit, u.text)) {
            unit_code = u.code;
            break;
        }
    if (!unit_code) {
        fail(config, 3, "Can't recognize unit '%s'. Unit must look like { B | SEC }\n", unit);
        return finish(config, nullptr);
    }
    uint256_t value_v = zyr_chain_tx_compose_amount_from_str(value), fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    if (is_zero(value_v)) {
        fail(config, 4, "Can't recognize value '%s' as a number\n", value ? value : "");
        return finish(config, nullptr);
    }
    if (is_zero(fee_v)) {
        fail(config, 4, "Can't recognize value '%s' as a number\n", fee ? fee : "");
        return finish(config, nullptr);
    }
    uint256_t per_unit = value_per_unit_max ? zyr_chain_tx_compose_amount_from_str(value_per_unit_max) : uint256_0;
    zyr_hash_fast_t hash = {};
    if (receiver_cert_name) {
        zyr_cert_t *cert = zyr_cert_find_by_name(receiver_cert_name);
        if (!cert) {
            fail(config, 6, "Can't find cert '%s'\n", receiver_cert_name);
            return finish(config, nullptr);
        }
        if (zyr_cert_get_pkey_hash(cert, &hash))
            memset(&hash, 0, sizeof(hash));
    } else if (zyr_chain_hash_fast_from_str(pkey_hash, &hash)) {
        memset(&hash, 0, sizeof(hash));
    }
    static const zyr_hash_fast_t zero = {};
    if (!memcmp(&hash, &zero, sizeof(hash))) {
        fail(config, 7, "Cert '%s' doesn't contain a valid public key\n", receiver_cert_name ? receiver_cert_name : "");
        return finish(config, nullptr);
    }
    zyr_chain_datum_tx_t *tx = zyr_chain_tx_compose_datum_tx_cond_create(wallet_addr, &hash, ticker, value_v, per_unit,
                                                                         unit_code, uid, fee_v, nullptr, 0, config);
    if (!tx)
        log_it(ZYR_LOG_ERROR, "failed to create conditional transaction");
    return finish(config, tx);
}
