// "srv_stake order": fee, validator and staker orders, their list and their removal; see
// zyr_chain_node_cli_stake_internal.h.
#include "chain/node/cli/zyr_chain_node_cli_stake_internal.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_stream.h"

// Creates, lists and removes the stake orders of one network. The entry point resolves -net and
// picks a handler from the words after "order". The creating handlers check their options one by
// one, ask the stake service for the order and pass the hash text they get to a shared success
// reply, which also frees it. The staker path must first put a conditional transaction into the
// mempool, because its order carries that transaction's hash. Listing reads two database groups,
// filters by kind and merges them by time, and takes a staker order's tax back from the ledger.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

// The text goes through a printf-style format, so each percent sign is doubled. The validator and
// staker handlers share it to give the same code and wording.
int tax_refused(json_object *a_reply)
{
    return zyr_node_cli_fail(a_reply, 9, 9, "Tax must be lower or equal than 100%% and higher or equal than 1.0e-16%%");
}

// The certificate with its private key, or an error added (its code in *a_ret).
zyr_cert_t *signing_cert(json_object *a_reply, const char *a_name, int *a_ret)
{
    zyr_cert_t *l_cert = zyr_cert_find_by_name(a_name);
    if (!l_cert) {
        *a_ret = zyr_node_cli_fail(a_reply, 5, 5, "Can't load cert %s", a_name);
        return nullptr;
    }
    // cert_key has no destructor, so wrapping the certificate here only borrows it for the private
    // key test. The caller gets the same pointer and must not free it as its own.
    cert_key l_key{l_cert};
    if (!l_key.has_private()) {
        *a_ret = zyr_node_cli_fail(a_reply, 6, 6, "Certificate \"%s\" has no private key", a_name);
        return nullptr;
    }
    return l_cert;
}

// Takes ownership of a_key and frees it. a_sign and a_tx_hash are optional: a null or empty notice
// adds no "sign" field, and a null hash adds no "tx_hash". Only the staker handler passes them.
void order_success(json_object *a_reply, char *a_key, const char *a_sign, const std::string *a_tx_hash)
{
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    if (a_sign && *a_sign)
        add_str(o, "sign", a_sign);
    add_str(o, "order_hash", a_key);
    if (a_tx_hash)
        add_str(o, "tx_hash", *a_tx_hash);
    // add_str takes a std::string, so the text has already been copied and the key can go.
    free(a_key);
    json_object_array_add(a_reply, o);
}

// Also the handler for "order create" without a known kind, which is why its options are searched
// from word 3 and not from 4: in "order create -net N -value 1.0" word 3 is already an option.
int order_fee(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_value_text = c.a.opt(3, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Fee order creation requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    // Zero is refused whether it was typed or is what amount made of the text, so the format
    // message serves both cases.
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -value <256 bit integer>");
    const char *l_cert_name = c.a.opt(3, "-cert");
    if (!l_cert_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Fee order creation requires parameter -cert");
    int l_ret = 0;
    zyr_cert_t *l_cert = signing_cert(c.reply, l_cert_name, &l_ret);
    // signing_cert has already written the error to the reply, so only its code is returned;
    // adding another failure here would report it twice.
    if (!l_cert)
        return l_ret;
    char *l_key = zyr_chain_net_srv_stake_fee_order_create(a_net, l_value, l_cert->enc_key, c.form);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 7, 7, "Can't compose the order");
    order_success(c.reply, l_key, nullptr, nullptr);
    return 0;
}

// Builds the offer of a validator: the range of stake it accepts, its tax and the node it runs on.
// The tax goes on in percent, as typed, while order_staker turns its tax into a fraction.
// order_list relies on that difference and prints this one without scaling.
int order_validator(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_min_text = c.a.opt(3, "-value_min");
    if (!l_min_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -value_min");
    uint256_t l_min = amount(l_min_text);
    if (is_zero(l_min))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -value_min <256 bit integer>");
    const char *l_max_text = c.a.opt(3, "-value_max");
    if (!l_max_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -value_max");
    uint256_t l_max = amount(l_max_text);
    if (is_zero(l_max))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -value_max <256 bit integer>");
    const char *l_tax_text = c.a.opt(3, "-tax");
    if (!l_tax_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -tax");
    uint256_t l_tax = zyr_uint256_scan_decimal(l_tax_text);
    if (!tax_ok(l_tax))
        return tax_refused(c.reply);
    const char *l_cert_name = c.a.opt(3, "-cert");
    if (!l_cert_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -cert");
    int l_ret = 0;
    zyr_cert_t *l_cert = signing_cert(c.reply, l_cert_name, &l_ret);
    if (!l_cert)
        return l_ret;
    // The address is needed only for the check of key against node below; the order itself is made
    // from the certificate's key.
    zyr_chain_addr_t l_signing;
    if (zyr_chain_addr_fill_from_key(&l_signing, l_cert->enc_key, a_net->id))
        return zyr_node_cli_fail(c.reply, 6, 6, "Certificate \"%s\" has no private key", l_cert_name);
    // This node's own address is the default, so -node_addr is needed only when the order is for
    // another node. A text that can't be read is refused and does not fall back to the default.
    zyr_stream_node_addr_t l_node = g_node_addr;
    if (const char *l_node_text = c.a.opt(2, "-node_addr")) {
        if (!node_from_text(l_node_text, &l_node.uint64))
            return zyr_node_cli_fail(c.reply, 11, 11, "Unrecognized node addr %s", l_node_text);
    }
    // Has to come before the order is created, so that a key and node that do not pass together
    // leave no order behind. The non-zero result is handed on as the command's error code.
    if (int rc = zyr_chain_net_srv_stake_verify_key_and_node(&l_signing, &l_node))
        return zyr_node_cli_fail(c.reply, rc, rc, "Key and node verification error");
    char *l_key = zyr_chain_net_srv_stake_validator_order_create(a_net, l_min, l_max, l_tax, l_cert->enc_key, c.form,
                                                                  l_node);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 8, 8, "Can't compose the order");
    order_success(c.reply, l_key, nullptr, nullptr);
    return 0;
}

// Runs in a fixed sequence: read the options, take the key from the wallet, create the conditional
// transaction, put it into the mempool, then create the order with the transaction's hash. The
// wallet key serves the transaction, while the order is made with the key of a certificate.
int order_staker(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_value_text = c.a.opt(3, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 2, 2, "Format -value <256 bit integer>");
    const char *l_fee_text = c.a.opt(3, "-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -fee");
    uint256_t l_fee = amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -fee <256 bit integer>");
    const char *l_tax_text = c.a.opt(3, "-tax");
    if (!l_tax_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -tax");
    uint256_t l_tax = zyr_uint256_scan_decimal(l_tax_text);
    if (!tax_ok(l_tax))
        return tax_refused(c.reply);
    const char *l_wallet_name = c.a.opt(3, "-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -w");
    // Declared outside the block, because the notice and the key are needed after the wallet
    // object has gone. The notice is copied to a string and shown only in the success reply.
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 10, 10, "Specified wallet not found");
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    // Deletes the key on each return from here on; unique_ptr does not call its deleter for a null
    // key.
    std::unique_ptr<zyr_enc_key_t, void (*)(zyr_enc_key_t *)> l_key_owner(l_key, zyr_enc_key_delete);
    zyr_chain_addr_t l_tax_addr;
    // -addr names who receives the tax. Without it the address is derived from the wallet's key,
    // and a missing key is then reported as a missing wallet.
    if (const char *l_addr_text = c.a.opt(3, "-addr")) {
        zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_addr_text);
        if (!l_addr)
            return zyr_node_cli_fail(c.reply, 12, 12, "Specified address is ivalid");
        l_tax_addr = *l_addr;
        free(l_addr);
    } else if (!l_key || zyr_chain_addr_fill_from_key(&l_tax_addr, l_key, a_net->id)) {
        return zyr_node_cli_fail(c.reply, 10, 10, "Specified wallet not found");
    }
    // Percent becomes a fraction of one: a tax of 5 is 5 * 10^18 and turns into 5 * 10^16, which
    // is 0.05. The lower bound c_tax_min is 100, so the smallest accepted tax still gives 1 and is
    // not rounded down to zero. conditional_params multiplies by 100 to show it again.
    uint256_t l_fraction = div_u64(l_tax, 100);
    static const zyr_chain_addr_t s_blank = {};
    // The blank signing address and node 0 leave the validator open, since a staker's order is
    // made before one is chosen. For the same reason list_tx skips outputs without these two
    // values.
    zyr_chain_datum_tx_t *l_tx = zyr_chain_net_srv_stake_tx_create(a_net, l_key, l_value, l_fee, &s_blank, 0,
                                                                   &l_tax_addr, l_fraction, nullptr, nullptr);
    // The key is dropped as soon as the transaction exists. l_key still holds the old pointer, so
    // it must not be used below this line.
    l_key_owner.reset();
    char *l_tx_text = l_tx ? mempool_put(a_net, l_tx, c.form) : nullptr;
    // mempool_put takes the transaction as const and wraps it in a datum of its own, so this copy
    // stays ours to delete.
    zyr_chain_datum_tx_delete(l_tx);
    if (!l_tx_text)
        return zyr_node_cli_fail(c.reply, 13, 13, "Can't compose transaction for order, examine log files for details");
    std::string l_tx_hash_text = l_tx_text;
    free(l_tx_text);
    // The hash is used in two forms: the text, in the command's hash format, goes into the reply,
    // and the binary value goes into the order.
    zyr_hash_fast_t l_tx_hash;
    (void)zyr_chain_hash_fast_from_str(l_tx_hash_text.c_str(), &l_tx_hash);
    const char *l_cert_name = c.a.opt(3, "-cert");
    // Without -cert the order is signed with the certificate named "node-addr", under the same
    // private key check as a named one.
    if (!l_cert_name)
        l_cert_name = "node-addr";
    int l_ret = 0;
    zyr_cert_t *l_cert = signing_cert(c.reply, l_cert_name, &l_ret);
    if (!l_cert)
        return l_ret;
    char *l_order = zyr_chain_net_srv_stake_staker_order_create(a_net, l_value, &l_tx_hash, l_cert->enc_key, c.form);
    if (!l_order)
        return zyr_node_cli_fail(c.reply, 13, 13, "Can't compose the order");
    order_success(c.reply, l_order, l_sign_notice.c_str(), &l_tx_hash_text);
    return 0;
}

// The sovereign terms of a staker order's conditional transaction, or the refusal text.
json_object *conditional_params(zyr_chain_net_t *a_net, const zyr_hash_fast_t &a_tx_hash)
{
    // One refusal text serves an absent transaction, one without a delegation output, an
    // unexpected size and a tax that overflows. The caller thus gets either a string or an object,
    // owns it in both cases, and attaches it to the order's entry.
    const char *l_bad = "Conditional tx not found or illegal";
    zyr_chain_datum_tx_t *l_tx = a_net->ledger
                                     ? zyr_ledger_tx_find_datum_by_hash(a_net->ledger, &a_tx_hash, nullptr, false)
                                     : nullptr;
    zyr_chain_tx_out_cond_t *l_cond =
        l_tx ? zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, nullptr)
             : nullptr;
    if (!l_cond)
        return json_object_new_string(l_bad);
    // The size of the output's extra data has to match exactly. The base is 121 bytes; when flag
    // 0x80 is set and a public key record is found, its header and length are added, so a 32-byte
    // record makes it 121 + ZYR_TSD_HEADER_SIZE + 32. A new kind of record in these outputs needs
    // a change here, or its orders are shown as illegal.
    size_t l_expected = 121;
    if (l_cond->subtype_body.srv_stake_pos_delegate.flags & 0x80) {
        const zyr_tsd_t *l_pkey = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_PKEY);
        if (l_pkey)
            l_expected += ZYR_TSD_HEADER_SIZE + l_pkey->size;
        else
            log_it(ZYR_LOG_WARNING, "NULL tsd pkey in tx_out_cond with active PKEY_HASHING_FLAG");
    }
    if (l_cond->tsd_size != l_expected)
        return json_object_new_string(l_bad);
    uint256_t l_tax = uint256_0;
    const zyr_tsd_t *l_tax_tsd = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
    // The record's size is checked before the copy, and memcpy makes no demand on the alignment of
    // its data. A missing or short record leaves the tax at zero; the address below follows the
    // same rule and stays blank.
    if (l_tax_tsd && l_tax_tsd->size >= sizeof(uint256_t))
        memcpy(&l_tax, l_tax_tsd->data, sizeof l_tax);
    zyr_chain_addr_t l_addr = {};
    const zyr_tsd_t *l_addr_tsd = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
    if (l_addr_tsd && l_addr_tsd->size >= sizeof(zyr_chain_addr_t))
        memcpy(&l_addr, l_addr_tsd->data, sizeof l_addr);
    uint256_t l_tax_x100;
    if (!mul_u64(l_tax, 100, &l_tax_x100)) {
        log_it(ZYR_LOG_ERROR, "Tax calculation multiplication overflow");
        return json_object_new_string(l_bad);
    }
    json_object *o = json_object_new_object();
    add_str(o, "sovereign_tax", coins(l_tax_x100));
    add_str(o, "sovereign_addr", zyr_chain_addr_to_str_static_(&l_addr).s);
    return o;
}

// Reads the common order group and the network's own group and answers with one merged array. The
// optional filter is word 3. A word that is not "staker", "validator" or "fee" filters nothing, so
// "order list -net N", where word 3 is "-net", shows all kinds.
int order_list(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_filter = c.a.word(3);
    json_object *l_array = json_object_new_array();
    std::unique_ptr<char, void (*)(void *)> l_groups[2] = {
        {zyr_chain_net_srv_order_get_common_group(a_net), free}, {zyr_chain_net_srv_order_get_gdb_group(a_net), free}};
    for (auto &l_group : l_groups) {
        if (!l_group)
            continue;
        size_t l_count = 0;
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group.get(), &l_count);
        // Sorting pointers leaves l_objs in place, which matters because the array must be
        // released as a whole, and only after the loop that reads its keys and values.
        std::vector<zyr_global_db_obj_t *> l_sorted;
        for (size_t i = 0; i < l_count; i++)
            l_sorted.push_back(&l_objs[i]);
        std::stable_sort(l_sorted.begin(), l_sorted.end(),
                         [](const zyr_global_db_obj_t *x, const zyr_global_db_obj_t *y) {
                             return x->timestamp < y->timestamp;
                         });
        for (zyr_global_db_obj_t *l_obj : l_sorted) {
            const zyr_chain_net_srv_order_t *l_order =
                zyr_chain_net_srv_order_check(l_obj->key, l_obj->value, l_obj->value_len);
            // One unreadable record is logged and skipped, so it does not cost the user the rest
            // of the list.
            if (!l_order) {
                log_it(ZYR_LOG_WARNING, "Unreadable order %s", l_obj->key);
                continue;
            }
            // The database groups can hold orders of other services, so the service id is tested
            // before the filter. Fee orders have an id of their own; staker and validator orders
            // share one and differ by direction, BUY for staker and SELL for validator.
            uint64_t l_uid = l_order->srv_uid.uint64;
            if (l_uid != ZYR_CHAIN_NET_SRV_STAKE_FEE_UID && l_uid != ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID)
                continue;
            bool l_keep = !l_filter || (strcmp(l_filter, "staker") && strcmp(l_filter, "validator") &&
                                        strcmp(l_filter, "fee"));
            if (l_filter && !strcmp(l_filter, "staker"))
                l_keep = l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID && l_order->direction == SERV_DIR_BUY;
            else if (l_filter && !strcmp(l_filter, "validator"))
                l_keep = l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID && l_order->direction == SERV_DIR_SELL;
            else if (l_filter && !strcmp(l_filter, "fee"))
                l_keep = l_uid == ZYR_CHAIN_NET_SRV_STAKE_FEE_UID;
            if (!l_keep)
                continue;
            json_object *o = json_object_new_object();
            zyr_chain_net_srv_order_dump_to_json(l_order, l_obj->value_len, o, c.form, a_net->native_ticker,
                                                 c.version);
            if (l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID && l_order->direction == SERV_DIR_SELL) {
                add_str(o, "message",
                        "Value in this order type means minimum value of m-tokens for validator acceptable for key "
                        "delegation with supplied tax");
                json_object *l_ext = json_object_new_object();
                uint256_t l_tax = uint256_0, l_value_max = uint256_0;
                // A validator order keeps two 256-bit numbers at the start of its extra data,
                // first the tax and then the maximum value, so at least 64 bytes must be there.
                // With fewer, both are shown as zero.
                if (l_order->ext_size >= 2 * sizeof(uint256_t)) {
                    memcpy(&l_tax, l_order->ext_n_sign, sizeof l_tax);
                    memcpy(&l_value_max, l_order->ext_n_sign + sizeof l_tax, sizeof l_value_max);
                }
                add_str(l_ext, "tax", coins(l_tax));
                add_str(l_ext, "maximum_value", coins(l_value_max));
                json_object_object_add(o, "external_params", l_ext);
            } else if (l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID) {
                add_str(o, "message",
                        "Value in this order type means value of m-tokens locked in conditional transaction attached "
                        "to the order");
                // The tax and address of a staker order are not in the order itself but in the
                // transaction it points to, so they are looked up in the ledger for each such
                // order.
                json_object_object_add(o, "conditional_tx_params", conditional_params(a_net, l_order->tx_cond_hash));
            } else {
                add_str(o, "message",
                        "Value in this order type means minimum fee for validator acceptable for process "
                        "transactions");
            }
            // A helper field for the sort across both groups; it is removed again before the array
            // goes into the reply.
            json_object_object_add(o, "timestamp", json_object_new_int64((int64_t)l_obj->timestamp));
            json_object_array_add(l_array, o);
        }
        zyr_global_db_objs_delete(l_objs, l_count);
    }
    // The notice is a plain string in the array, not an object, so it must not reach the code
    // below, which reads and deletes the "timestamp" field of each element.
    if (!json_object_array_length(l_array)) {
        json_object_array_add(l_array, json_object_new_string("No orders found"));
    } else {
        // json-c passes the comparison function pointers to the array's slots, not the objects,
        // hence the extra dereference.
        json_object_array_sort(l_array, [](const void *x, const void *y) {
            auto ts = [](const void *p) {
                json_object *l_ts = nullptr;
                json_object_object_get_ex(*(json_object *const *)p, "timestamp", &l_ts);
                return json_object_get_int64(l_ts);
            };
            return (int)(int32_t)((uint32_t)ts(x) - (uint32_t)ts(y));
        });
        for (size_t i = 0; i < json_object_array_length(l_array); i++)
            json_object_object_del(json_object_array_get_idx(l_array, i), "timestamp");
    }
    json_object_array_add(c.reply, l_array);
    return 0;
}

// Loads the order before deleting it, to make sure that it is a stake order. Without that test
// this command could remove orders of other services by their hash.
int order_remove(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_order_text = c.a.opt(3, "-order");
    if (!l_order_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'srv_stake order remove' requires prameter -order\n");
    // The lookup and the deletion work with a hexadecimal key. A text that starts with 0x is used
    // as typed, and anything else is converted from base58. If the conversion fails, the key stays
    // empty and the answer is that the order can't be found.
    std::string l_key;
    if (!strncmp(l_order_text, "0x", 2) || !strncmp(l_order_text, "0X", 2)) {
        l_key = l_order_text;
    } else if (char *l_hex = zyr_enc_base58_to_hex_str_from_str(l_order_text)) {
        l_key = l_hex;
        free(l_hex);
    }
    zyr_chain_net_srv_order_t *l_order =
        l_key.empty() ? nullptr : zyr_chain_net_srv_order_find_by_hash_str(a_net, l_key.c_str());
    if (!l_order)
        return zyr_node_cli_fail(c.reply, 14, 14, "Can't find order %s\n", l_order_text);
    // The id is copied out first, because the loaded order is freed on the next line and only the
    // id is needed after that.
    uint64_t l_uid = l_order->srv_uid.uint64;
    free(l_order);
    if (l_uid != ZYR_CHAIN_NET_SRV_STAKE_FEE_UID && l_uid != ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID)
        return zyr_node_cli_fail(c.reply, 15, 15, "Order %s is not a delegated stake order\n", l_order_text);
    if (zyr_chain_net_srv_order_delete_by_hash_str_sync(a_net, l_key.c_str()))
        return zyr_node_cli_fail(c.reply, 16, 16, "Can't remove order %s\n", l_order_text);
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    json_object_array_add(c.reply, o);
    return 0;
}

// -net is resolved before the sub-verb is looked at, so a missing network is reported even when
// the sub-verb is wrong too. The kind is read from word 3, and may be absent.
int order(const ctx &c)
{
    const char *l_net_name = c.a.opt(3, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'order' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, 4, "Network %s not found", l_net_name);
    const char *l_sub = c.a.word(2);
    const char *l_kind = c.a.word(3);
    if (l_sub && !strcmp(l_sub, "create")) {
        if (l_kind && !strcmp(l_kind, "validator"))
            return order_validator(c, l_net);
        if (l_kind && !strcmp(l_kind, "staker"))
            return order_staker(c, l_net);
        // "fee" is not compared by name: any kind other than "validator" or "staker", or none,
        // leads here. A mistyped kind therefore ends in the fee handler and its messages.
        return order_fee(c, l_net);
    }
    if (l_sub && !strcmp(l_sub, "list"))
        return order_list(c, l_net);
    if (l_sub && !strcmp(l_sub, "remove"))
        return order_remove(c, l_net);
    // The sub-verb may be null when the command line ends early, and a null must not be passed to
    // a %s format.
    return zyr_node_cli_fail(c.reply, 17, 17, "Subcommand %s not recognized", l_sub ? l_sub : "");
}

} // namespace zyr_stake_cli
