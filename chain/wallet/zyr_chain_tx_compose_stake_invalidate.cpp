/*
 * Ending a validator stake delegation: the stake output of the delegation transaction is spent
 * back to the address that signed that transaction, which also pays the fees.
 *
 * A stake whose key the node still lists among the active delegated keys is refused (the key
 * has to be revoked first). Listed hashes are compared as hashes, not as texts, so the same
 * hash written in Base58 and in hexadecimal is recognised.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// Builds the transaction that releases a delegated stake, in two layers. The outer function parses
// the text arguments, settles which delegation is meant, either by its hash or through a
// certificate's key in the node's key list, and then calls the inner one. The inner function
// fetches that delegation, gathers separate native inputs for the fees and assembles the items.
// Both report failures through the same config, and once the outer function has one, each of its
// exits goes through finish.
#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

namespace {

// The entry of the node's delegated-key list whose member (a hash text) equals hash, or NULL.
json_object *s_find_key_entry(json_object *keys, const char *member, const zyr_hash_fast_t &hash)
{
    // A null or non-array list ends the loop before its first pass, so it counts as having no
    // match. The returned entry is borrowed from the list and must not be used after the list is
    // released.
    for (size_t i = 0; keys && json_object_is_type(keys, json_type_array) && i < json_object_array_length(keys); i++) {
        json_object *e = json_object_array_get_idx(keys, i);
        const char *t = zyr_tx_json::text(e, member);
        zyr_hash_fast_t h;
        // Entries that lack the member or whose text does not parse are passed over, zero being
        // the parser's success result. The first match wins.
        if (t && !zyr_chain_hash_fast_from_str(t, &h) && !memcmp(&h, &hash, sizeof(h)))
            return e;
    }
    return nullptr;
}

}  // namespace

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_srv_stake_invalidate(const zyr_hash_fast_t *tx_hash, uint256_t fee,
                                                                      const zyr_chain_addr_t *wallet_addr,
                                                                      zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!tx_hash || !wallet_addr)
        return fail(config, -12, "Invalid parameters: the delegation hash and the wallet address are required");
    std::string hash_text = hash_hex(*tx_hash);
    datum_info delegation;
    fetch_datum(config, hash_text, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, true, true, true, delegation);
    if (!delegation.found)
        return fail(config, -13, "Transaction outputs not found");
    const zyr_chain_tx_out_cond_t *cond = delegation.cond;
    zyr_sign_t *sign = zyr_chain_datum_tx_get_sign(delegation.tx, 0);
    // The owner is derived from signature 0, with the net id taken from the signing address stored
    // in the stake output. A nonzero result of the fill call means that no address could be
    // derived.
    zyr_chain_addr_t owner = {};
    if (!sign ||
        zyr_chain_addr_fill_from_sign(&owner, sign, cond->subtype_body.srv_stake_pos_delegate.signing_addr.net_id))
        return fail(config, -13, "The delegation transaction carries no signature of its owner");
    if (!delegation.spent_by.empty())
        return fail(config, -14, "Transaction outputs not found");
    const std::string &ticker = delegation.ticker;
    int idx = delegation.idx;
    scratch w(config);
    json_object *outs = w.keep(zyr_get_remote_tx_outs(config->native_ticker, &owner, config));
    if (!outs)
        return w.bail(-22, "Transaction outputs not found");
    net_fee nf;
    uint256_t fee_total, collected = uint256_0;
    // A positive rc is reported here as a shortage of funds; another nonzero rc returns null
    // without adding a failure of its own.
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? w.bail(-23, "Not enough funds to pay fees") : nullptr;
    // Inputs are gathered for the fees alone, because the stake is returned whole and contributes
    // nothing to them, even when it is in the native ticker.
    zyr_list_t *list = w.keep(select(outs, fee_total, &collected));
    if (!list)
        return w.bail(-23, "Not enough funds to pay fees");
    // The order matters: the transaction has to exist before items are added, and the stake
    // becomes its first input, ahead of the fee inputs. The item calls report success with 1, not
    // 0.
    if (!(w.tx = zyr_chain_datum_tx_create()) ||
        zyr_chain_datum_tx_add_in_cond_item(&w.tx, tx_hash, (uint32_t)idx, 0) != 1 ||
        !append_inputs(&w.tx, list, collected))
        return w.bail(-24, "Error adding input items");
    if (zyr_chain_datum_tx_add_out_std_item(&w.tx, &owner, cond->value, ticker.c_str(), 0) != 1)
        return w.bail(-25, "Error adding output items");
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&w.tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
        return w.bail(-26, "Error adding network fee");
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&w.tx, fee) != 1)
        return w.bail(-27, "Error adding fee");
    // Change from the fee inputs. If fee_total is 0.06 and the inputs hold 1, the owner gets 0.94
    // back; an exact match leaves zero and adds no output.
    uint256_t back = sub(collected, fee_total);
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&w.tx, &owner, back, config->native_ticker, 0) != 1)
        return w.bail(-28, "Error adding fee back");
    return w.release();
}

// When both a hash and a certificate name are given, the hash decides and the certificate is not
// looked up. With neither, the call is refused before any request for the key list.
json_object *zyr_chain_tx_compose_srv_stake_invalidate(const zyr_chain_tx_compose_node_t *node, const char *tx_hash,
                                                       const zyr_chain_addr_t *wallet_addr, const char *sign_cert_name,
                                                       const char *fee)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-15, "Can't create compose config");
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    auto refuse = [config](int code, const char *message) {
        fail(config, code, "%s", message);
        return finish(config, nullptr);
    };
    uint256_t fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    if (is_zero(fee_v))
        return refuse(-29, "Unrecognized number in '-fee' param");
    zyr_hash_fast_t hash = {};
    zyr_hash_fast_t key_hash = {};
    if (tx_hash) {
        if (zyr_chain_hash_fast_from_str(tx_hash, &hash))
            memset(&hash, 0, sizeof(hash));
    } else if (sign_cert_name) {
        zyr_cert_t *cert = zyr_cert_find_by_name(sign_cert_name);
        if (!cert)
            return refuse(-1, "Specified certificate not found");
        if (!cert->enc_key || !cert->enc_key->private_key || !cert->enc_key->private_key_size)
            return refuse(-2, "Private key missing in certificate");
        zyr_chain_addr_t signing;
        if (zyr_chain_addr_fill_from_key(&signing, cert->enc_key, node->net_id) ||
            zyr_enc_key_get_pkey_hash(cert->enc_key, &key_hash))
            return refuse(-3, "Wrong certificate");
    } else {
        return refuse(-6, "Specified certificate/pkey hash is not delegated");
    }
    const char *words[] = {"list", "keys", "-net", node->net_name};
    json_object *result = zyr_chain_tx_compose_rpc_request(config, "srv_stake", words, 4);
    if (!result)
        return refuse(-30, tx_hash ? "Failed to get RPC answer" : "Failed to get coins list");
    // The reply is released on every return below. The entries found in keys and their texts point
    // into it, so they are valid only while hold keeps it.
    std::unique_ptr<json_object, decltype(&json_object_put)> hold(result, &json_object_put);
    json_object *keys = first(result);
    if (tx_hash) {
        // A missing list is refused here because the search would otherwise find nothing and the
        // stake would pass as having no active key. In the certificate branch a missing list
        // already ends as "not delegated".
        if (!keys)
            return refuse(-30, "Failed to get keys list");
        if (json_object *active = s_find_key_entry(keys, "tx_hash", hash)) {
            const char *pkey = zyr_tx_json::text(active, "pkey_hash");
            fail(config, -9, "Transaction %s has active delegated key %s, need to revoke it first", tx_hash,
                 pkey ? pkey : "");
            return finish(config, nullptr);
        }
    } else {
        // The certificate's delegation is the listed entry carrying its key's hash.
        json_object *entry = s_find_key_entry(keys, "pkey_hash", key_hash);
        if (!entry)
            return refuse(-6, "Specified certificate/pkey hash is not delegated");
        const char *listed = zyr_tx_json::text(entry, "tx_hash");
        if (!listed || zyr_chain_hash_fast_from_str(listed, &hash))
            return refuse(-5, "Invalid transaction hash format");
    }
    // By now hash is a parsed copy, so the reply can go before the composing step makes its own
    // requests.
    hold.reset();
    return finish(config, zyr_chain_tx_compose_datum_srv_stake_invalidate(&hash, fee_v, wallet_addr, config));
}
