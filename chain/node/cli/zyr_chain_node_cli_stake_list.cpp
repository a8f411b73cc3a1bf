// "srv_stake list keys" and "srv_stake list tx": the delegated keys with their weights, and the
// delegation transactions; see zyr_chain_node_cli_stake_internal.h.
#include "chain/node/cli/zyr_chain_node_cli_stake_internal.h"

#include <algorithm>
#include <vector>

#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_time.h"

// Answers two queries on one network, each as a JSON array added to the context's reply. The entry
// point picks the query from the third command word, and both resolve -net first. The key query
// takes the registry's validators, narrows them to one by certificate or public key hash if asked,
// measures what is left against the network's total effective weight and closes the array with a
// summary. The transaction query walks the ledger for delegation outputs that are neither spent
// nor in the registry, then prints them by creation time. A scope guard holds each validator list,
// so pointers into it die with that scope.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

// Appends one registry entry to a_array. Values are whole numbers with 18 decimal places, so a
// percentage needs the factor 100 before the coin division: an effective value of 25 coins in a
// total of 200 gives 2500 / 200, a related weight of 12.5. Both products are checked before the
// JSON object exists, so an overflow logs, leaves the key out of the array and has nothing to
// release.
void print_item(const zyr_chain_net_srv_stake_item_t &a_item, uint256_t a_total, json_object *a_array)
{
    uint256_t l_weight_x100, l_tax_x100, l_related = uint256_0;
    if (!mul_u64(a_item.effective_value, 100, &l_weight_x100)) {
        log_it(ZYR_LOG_ERROR, "Related weight calculation multiplication overflow");
        return;
    }
    DIV_256_COIN(l_weight_x100, a_total, &l_related);
    if (!mul_u64(a_item.sovereign_tax, 100, &l_tax_x100)) {
        log_it(ZYR_LOG_ERROR, "Sovereign tax calculation multiplication overflow");
        return;
    }
    json_object *o = json_object_new_object();
    // A leading dot marks an entry that holds no public key, only the key's hash.
    add_str(o, "pkey_hash", (a_item.pkey ? "" : ".") + hex(a_item.signing_addr.hash));
    add_str(o, "stake_value", coins(a_item.locked_value));
    add_str(o, "effective_value", coins(a_item.effective_value));
    add_str(o, "related_weight", coins(l_related));
    add_str(o, "tx_hash", hex(a_item.tx_hash));
    add_str(o, "node_addr", node_text(a_item.node_addr.uint64));
    // A blank address is shown as the text "null", not as a JSON null, so the field stays a string
    // in both cases.
    add_str(o, "sovereign_addr",
            addr_blank(a_item.sovereign_addr) ? "null" : zyr_chain_addr_to_str_static_(&a_item.sovereign_addr).s);
    // The registry keeps the tax as a fraction of one and the reply shows percent: 0.05 is printed
    // as 5.
    add_str(o, "sovereign_tax", coins(l_tax_x100));
    // The field is left out where the tessal consensus has not started, so its absence does not
    // mean an inactive key.
    if (zyr_chain_tessal_started(a_item.signing_addr.net_id))
        add_str(o, "active", a_item.is_active ? "true" : "false");
    json_object_array_add(a_array, o);
}

// Options are looked up from word 3 on, because words 0 to 2 are the command, "list" and "keys".
// When both -cert and -pkey are given, -cert decides and -pkey is not read. A filter that matches
// nothing is an error, not an empty answer.
int list_keys(const ctx &c)
{
    const char *l_net_name = c.a.opt(3, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'list keys' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
        return zyr_node_cli_fail(c.reply, 20, 20, "Specified net have no stake service activated");
    // Releases the list on every return below. l_one points into this list, so it must not be used
    // beyond the life of l_all.
    validators l_all(l_net->id);
    const zyr_chain_net_srv_stake_item_t *l_one = nullptr;
    bool l_filtered = false;
    if (const char *l_cert_name = c.a.opt(3, "-cert")) {
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 14, 14, "Specified certificate not found");
        // The address is built only to get the hash of the certificate's key; the search compares
        // that hash and no other part of the address.
        zyr_chain_addr_t l_addr;
        if (zyr_chain_addr_fill_from_key(&l_addr, l_cert->enc_key, l_net->id))
            return zyr_node_cli_fail(c.reply, 16, 16, "Specified certificate is wrong");
        for (zyr_list_t *it = l_all.list; it && !l_one; it = it->next) {
            auto *l_item = (const zyr_chain_net_srv_stake_item_t *)it->data;
            if (!memcmp(&l_item->signing_addr.hash, &l_addr.hash, sizeof(l_addr.hash)))
                l_one = l_item;
        }
        if (!l_one)
            return zyr_node_cli_fail(c.reply, 17, 17, "Specified certificate isn't delegated nor approved");
        l_filtered = true;
    } else if (const char *l_pkey_text = c.a.opt(3, "-pkey")) {
        zyr_hash_fast_t l_hash;
        if (zyr_chain_hash_fast_from_str(l_pkey_text, &l_hash))
            return zyr_node_cli_fail(c.reply, 5, 5, "Specified pkey hash is wrong");
        for (zyr_list_t *it = l_all.list; it && !l_one; it = it->next) {
            auto *l_item = (const zyr_chain_net_srv_stake_item_t *)it->data;
            if (!memcmp(&l_item->signing_addr.hash, &l_hash, sizeof(l_hash)))
                l_one = l_item;
        }
        if (!l_one)
            return zyr_node_cli_fail(c.reply, 4, 4, "Specified pkey hash isn't delegated or approved");
        l_filtered = true;
    }
    uint256_t l_locked = uint256_0;
    // The total is that of the whole network even when one key is asked for, so the key's
    // related_weight is the same as in the full list. The call also fills l_locked, which the
    // summary shows as total_weight.
    uint256_t l_effective = zyr_chain_net_srv_stake_get_total_weight(l_net->id, &l_locked);
    json_object *l_keys = json_object_new_array();
    uint64_t l_count = 0, l_inactive = 0;
    if (l_one) {
        print_item(*l_one, l_effective, l_keys);
    } else {
        for (zyr_list_t *it = l_all.list; it; it = it->next) {
            auto *l_item = (const zyr_chain_net_srv_stake_item_t *)it->data;
            print_item(*l_item, l_effective, l_keys);
            l_count++;
            l_inactive += !l_item->is_active;
        }
    }
    json_object *l_summary = json_object_new_object();
    // An empty list gets here only without a filter, since both filters return an error when
    // nothing matches. The weight totals are then left out.
    if (!l_all.list) {
        json_object_object_add(l_summary, "total_keys", json_object_new_int(0));
    } else {
        if (!l_filtered)
            json_object_object_add(l_summary, "total_keys", json_object_new_int64((int64_t)l_count));
        if (zyr_chain_tessal_started(l_net->id))
            json_object_object_add(l_summary, "inactive_keys", json_object_new_int64((int64_t)l_inactive));
        add_str(l_summary, "total_weight_coins", coins(l_locked));
        add_str(l_summary, "total_weight_str", whole(l_locked));
        add_str(l_summary, "total_effective_weight_coins", coins(l_effective));
        add_str(l_summary, "total_effective_weight", whole(l_effective));
    }
    add_str(l_summary, "key_delegating_min_value", coins(zyr_chain_net_srv_stake_get_allowed_min_value(l_net->id)));
    // The minimum is given in the m-token of the native coin: "ABC" becomes "mABC". At most 9
    // characters are appended, so with the "m" and the closing zero 11 of the 16 bytes are used.
    char l_ticker[16] = "m";
    if (l_net->native_ticker)
        strncat(l_ticker, l_net->native_ticker, 9);
    add_str(l_summary, "key_delegating_min_value_ticker", l_ticker);
    uint256_t l_max = zyr_chain_net_srv_stake_get_percent_max(l_net->id);
    // A zero maximum means that no limit is set, so it is shown as 100 percent. Any other value is
    // a fraction: 0.35 is printed as 35.
    if (is_zero(l_max)) {
        add_str(l_summary, "each_validator_max_related_weight", "100");
    } else {
        uint256_t l_max_x100;
        if (!mul_u64(l_max, 100, &l_max_x100)) {
            log_it(ZYR_LOG_ERROR, "Percent max multiplication overflow");
            // Neither object belongs to the reply yet, so this path has to release both. Further
            // down, json_object_array_add hands each one over to its array.
            json_object_put(l_summary);
            json_object_put(l_keys);
            return 2;
        }
        add_str(l_summary, "each_validator_max_related_weight", coins(l_max_x100));
    }
    // The summary is the last element of the same array as the keys, so a reader must not take
    // that element for a key.
    json_object_array_add(l_keys, l_summary);
    json_object_array_add(c.reply, l_keys);
    return 0;
}

// Works in three passes: copy the registry's transaction hashes, collect the matching ledger
// transactions, then sort and print them. A network without a ledger or stake service gets an
// empty array and success here, while list_keys reports the missing service as an error.
int list_tx(const ctx &c)
{
    const char *l_net_name = c.a.opt(3, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'list tx' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    json_object *l_array = json_object_new_array();
    if (!l_net->ledger || !zyr_chain_net_srv_stake_net_exists(l_net->id)) {
        json_object_array_add(c.reply, l_array);
        return 0;
    }
    // Delegations already in the registry are not pending.
    std::vector<zyr_hash_fast_t> l_known;
    {
        // Only the hashes are copied, so the validator list can be released at the end of this
        // block, before the ledger walk.
        validators l_all(l_net->id);
        for (zyr_list_t *it = l_all.list; it; it = it->next)
            l_known.push_back(((const zyr_chain_net_srv_stake_item_t *)it->data)->tx_hash);
    }
    // tx and cond are borrowed pointers, read after the iterator is deleted and not freed here;
    // the hash is a copy.
    struct pending {
        const zyr_chain_datum_tx_t *tx;
        zyr_hash_fast_t hash;
        const zyr_chain_tx_out_cond_t *cond;
    };
    std::vector<pending> l_txs;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(l_net);
    for (zyr_chain_datum_tx_t *l_tx = l_iter ? zyr_ledger_datum_iter_get_first(l_iter) : nullptr; l_tx;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        // Receives the position of the delegation output in the transaction. The spent check below
        // needs it to ask about that output and not another one.
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *l_cond =
            zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
        if (!l_cond)
            continue;
        const auto &l_body = l_cond->subtype_body.srv_stake_pos_delegate;
        // A delegation must name both a signing address and a node. order_staker, for one, asks
        // for its transaction with a blank address and node 0, as no validator is chosen at that
        // point.
        if (addr_blank(l_body.signing_addr) || !l_body.signer_node_addr)
            continue;
        zyr_hash_fast_t l_hash = l_iter->cur_hash;
        if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_hash, l_idx, nullptr))
            continue;
        if (std::any_of(l_known.begin(), l_known.end(),
                        [&](const zyr_hash_fast_t &h) { return !memcmp(&h, &l_hash, sizeof h); }))
            continue;
        l_txs.push_back({l_tx, l_hash, l_cond});
    }
    zyr_ledger_datum_iter_delete(l_iter);
    // Oldest first; the stable sort keeps ledger order among transactions with equal creation
    // times.
    std::stable_sort(l_txs.begin(), l_txs.end(), [](const pending &x, const pending &y) {
        return x.tx->header.ts_created < y.tx->header.ts_created;
    });
    for (const pending &p : l_txs) {
        const auto &l_body = p.cond->subtype_body.srv_stake_pos_delegate;
        json_object *o = json_object_new_object();
        char l_date[32] = {};
        zyr_time_to_str_rfc822(l_date, sizeof l_date, p.tx->header.ts_created);
        add_str(o, "date", l_date);
        add_str(o, "tx_hash", hex(p.hash));
        add_str(o, "signing_addr", zyr_chain_addr_to_str_static_(&l_body.signing_addr).s);
        // Version 1 replies differ in field names and in content: the hash is "signing_hash", and
        // the node text repeats its label and a tab inside the value. Clients of that version read
        // these exact forms, so both branches have to stay.
        add_str(o, c.version == 1 ? "signing_hash" : "sig_pkey_hash", hex(l_body.signing_addr.hash));
        std::string l_node = node_text(l_body.signer_node_addr);
        if (c.version == 1)
            add_str(o, "node_address", "node_address:\t" + l_node);
        else
            add_str(o, "node_addr", l_node);
        add_str(o, "value_coins", coins(p.cond->value));
        add_str(o, "value_mivanto", whole(p.cond->value));
        // The owner is taken from the first signature of the first transaction in the delegation's
        // chain, not from the latest one. A blank hash is read as "this transaction is itself the
        // first". If the lookup, the signature or the address fails, the text "null" is printed.
        zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash(
            l_net->ledger, p.tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE);
        static const zyr_hash_fast_t s_blank = {};
        const zyr_chain_datum_tx_t *l_owner_tx =
            !memcmp(&l_first, &s_blank, sizeof s_blank)
                ? p.tx
                : zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_first, nullptr, false);
        const zyr_sign_t *l_sign = l_owner_tx ? zyr_chain_datum_tx_get_sign(l_owner_tx, 0) : nullptr;
        zyr_chain_addr_t l_owner;
        if (l_sign && !zyr_chain_addr_fill_from_sign(&l_owner, l_sign, l_net->id))
            add_str(o, "owner_addr", zyr_chain_addr_to_str_static_(&l_owner).s);
        else
            add_str(o, "owner_addr", "null");
        json_object_array_add(l_array, o);
    }
    json_object_array_add(c.reply, l_array);
    return 0;
}

// Word 2 is tested for null before the comparisons, because strcmp must not be given a null
// pointer. A missing and an unknown word share the code 21 and differ only in the text.
int list(const ctx &c)
{
    const char *l_what = c.a.word(2);
    if (!l_what)
        return zyr_node_cli_fail(c.reply, 21, 21, "Command 'list' requires a subcommand");
    if (!strcmp(l_what, "keys"))
        return list_keys(c);
    if (!strcmp(l_what, "tx"))
        return list_tx(c);
    return zyr_node_cli_fail(c.reply, 21, 21, "Subcommand '%s' not recognized", l_what);
}

} // namespace zyr_stake_cli
