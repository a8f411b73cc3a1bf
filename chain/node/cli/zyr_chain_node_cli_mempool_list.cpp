/*
 * "mempool list": a chain's waiting datums described one by one, with paging, the address
 * filter and the brief form. Transactions are read for who pays whom.
 *
 * Records come from other nodes through the replicated database: a record is read only
 * within its own bytes, and a transaction only when its size matches the datum's.
 */
#include "chain/node/cli/zyr_chain_node_cli_mempool.h"

#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_view.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Turns a page of a chain's waiting datums into JSON for the command reply. The chain function
// checks the filter options, runs the mempool filter, loads the whole database group and passes
// the records of the page one at a time to the record function. That function checks sizes and the
// key's hash before it looks inside, then hands a transaction to s_tx_read, which walks the items
// and sorts outputs by receiver or condition. A NULL record means "leave it out", so the list can
// be shorter than the page. JSON objects change owner when they are added to a parent; until then
// the code that made them must release them on an early return.
#define LOG_TAG "chain_node_cli_cmd"

namespace {

// Only the presence of a TSD item of this type matters: it turns "batching" to "true", and its
// content is not read.
constexpr uint16_t c_tsd_batching = 19;
// Both types can carry the amount shown under "operation"; this one is looked up first and the
// alternative only when it is absent.
constexpr uint16_t c_tsd_shared_amount = 20;
constexpr uint16_t c_tsd_shared_amount_alt = 21;

std::string s_hash_hex(const zyr_hash_fast_t &a_hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// A ticker field has a fixed width and may fill it without a terminating zero, so the length is
// bounded by the field. With a width of 4, "ABCD" gives four characters and "AB" followed by zeros
// gives two.
std::string s_ticker(const char *a_ticker, size_t a_max)
{
    return std::string(a_ticker, strnlen(a_ticker, a_max));
}

// One conversion call yields both texts: the integer form as its result and the decimal form
// through l_coins. An empty ticker leaves the "token" key out, which happens for a fee when the
// net has no native ticker.
json_object *s_money(uint256_t a_value, const std::string &a_ticker)
{
    const char *l_coins = nullptr;
    const char *l_value = zyr_uint256_to_char(a_value, &l_coins);
    json_object *l_m = json_object_new_object();
    json_object_object_add(l_m, "value", json_object_new_string(l_value ? l_value : "0"));
    json_object_object_add(l_m, "coins", json_object_new_string(l_coins ? l_coins : "0.0"));
    if (!a_ticker.empty())
        json_object_object_add(l_m, "token", json_object_new_string(a_ticker.c_str()));
    return l_m;
}

void s_add_created(json_object *a_obj, uint64_t a_ts)
{
    char l_text[64] = "";
    zyr_time_to_str_rfc822(l_text, sizeof l_text, (zyr_time_t)a_ts);
    json_object *l_created = json_object_new_object();
    json_object_object_add(l_created, "time_stamp", json_object_new_uint64(a_ts));
    json_object_object_add(l_created, "str", json_object_new_string(l_text));
    json_object_object_add(a_obj, "created", l_created);
}

// The object holds the only reference to the array, so deleting the key also frees it. Local
// pointers to that array must not be used after this call.
void s_drop_if_empty(json_object *a_obj, const char *a_key)
{
    json_object *l_arr = nullptr;
    if (json_object_object_get_ex(a_obj, a_key, &l_arr) && !json_object_array_length(l_arr))
        json_object_object_del(a_obj, a_key);
}

// The transaction's reading; false when the address filter drops it.
bool s_tx_read(json_object *a_obj, zyr_chain_net_t *a_net, zyr_chain_datum_tx_t *a_tx, const zyr_chain_addr_t *a_addr,
               int a_version)
{
    // A missing net is tolerated here: the ledger becomes null and the net id 0, and both are
    // passed on in that form.
    zyr_ledger_t *l_ledger = a_net ? a_net->ledger : nullptr;
    const uint64_t l_net_id = a_net ? a_net->id : 0;
    int l_rc = 0;
    // l_rc is filled by this call and reported as text under "ledger_rc"; a failure there does not
    // stop the reading, and the ticker found, even an empty one, is used for outputs that carry
    // none.
    zyr_ledger_ticker_t l_main = zyr_ledger_tx_calculate_main_ticker_(l_ledger, a_tx, &l_rc);
    const std::string l_main_ticker = s_ticker(l_main.s, sizeof l_main.s);
    json_object_object_add(a_obj, "main_ticker", json_object_new_string(l_main_ticker.c_str()));
    json_object_object_add(a_obj, "ledger_rc", json_object_new_string(zyr_ledger_check_code_text(l_rc)));
    const char *l_tag = nullptr;
    uint64_t l_uid = 0;
    int l_action = 0;
    // l_action and l_tag mean something only when the call returns true. A tagged transaction with
    // a null tag still shows its action while its service reads "UNKNOWN".
    bool l_tagged = zyr_ledger_deduct_tx_tag(l_ledger, a_tx, &l_tag, &l_uid, &l_action);
    json_object_object_add(a_obj, "service", json_object_new_string(l_tagged && l_tag ? l_tag : "UNKNOWN"));
    json_object_object_add(a_obj, "action",
                           json_object_new_string(l_tagged ? zyr_ledger_tx_action_str(l_action) : "UNKNOWN"));
    json_object_object_add(a_obj, "batching",
                           json_object_new_string(zyr_chain_datum_tx_item_get_tsd_by_type(a_tx, c_tsd_batching)
                                                      ? "true"
                                                      : "false"));
    // The sender is not stored in the transaction as such; it is derived from the first signature
    // and the net id, so the same key gives a sender address for this net.
    const zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(a_tx, 0);
    zyr_chain_addr_t l_sender = {};
    // A non-zero result from the address call means failure. Without a sender, outputs cannot be
    // split into payments and change, so the reading ends with the warning and none of the arrays
    // below is added.
    if (!l_sign || zyr_chain_addr_fill_from_sign(&l_sender, l_sign, l_net_id)) {
        json_object_object_add(a_obj, "warning",
                               json_object_new_string("An item with a type TX_ITEM_TYPE_SIG for the transaction was "
                                                      "not found, the transaction may be corrupted."));
        return true;
    }
    // The address comparison is true on equality. The sender counts as a match, so a filter by
    // address finds outgoing transactions as well as incoming ones.
    bool l_match = a_addr && zyr_chain_addr_compare(&l_sender, a_addr);
    char *l_sender_text = zyr_chain_addr_to_str(&l_sender);
    json_object_object_add(a_obj, "from", json_object_new_string(l_sender_text ? l_sender_text : ""));
    free(l_sender_text);

    // The arrays are attached to a_obj before the walk and belong to it from then on; these
    // pointers are only borrowed for filling them.
    json_object *l_to = json_object_new_array(), *l_change = json_object_new_array(),
                *l_emi = json_object_new_array(), *l_fee = json_object_new_array(),
                *l_lock = json_object_new_array(), *l_xchange = json_object_new_array(),
                *l_delegate = json_object_new_array(), *l_shared = json_object_new_array(),
                *l_ext_lock = json_object_new_array(), *l_pay = json_object_new_array();
    json_object_object_add(a_obj, "to", l_to);
    json_object_object_add(a_obj, "change", l_change);
    json_object_object_add(a_obj, "to_from_emi", l_emi);
    json_object_object_add(a_obj, "fee", l_fee);
    json_object_object_add(a_obj, "srv_stake_lock", l_lock);
    json_object_object_add(a_obj, "srv_xchange", l_xchange);
    json_object_object_add(a_obj, "srv_stake_pos_delegate", l_delegate);
    json_object_object_add(a_obj, "srv_wallet_shared", l_shared);
    json_object_object_add(a_obj, "srv_stake_ext_lock", l_ext_lock);
    json_object_object_add(a_obj, "srv_pay", l_pay);
    json_object *l_operation = nullptr;
    bool l_unknown_logged = false;

    // Files one addressed output under "to", "to_from_emi" or "change". If A signs and pays 7 to B
    // and 3 to A, the 7 goes to "to" and the 3 to "change"; if the transaction also has an
    // emission input with the ticker of the 3, that 3 goes to "to_from_emi" instead.
    auto l_addressed = [&](uint256_t a_value, const zyr_chain_addr_t &a_to, const std::string &a_ticker) {
        // One matching receiver is enough to keep the whole transaction, and all its other outputs
        // are still listed. Conditional outputs do not pass through here and so never make a
        // match.
        if (a_addr && !l_match && zyr_chain_addr_compare(&a_to, a_addr))
            l_match = true;
        json_object *l_wrap = json_object_new_object();
        json_object_object_add(l_wrap, "money", s_money(a_value, a_ticker));
        if (!zyr_chain_addr_compare(&a_to, &l_sender)) {
            char *l_text = zyr_chain_addr_to_str(&a_to);
            json_object_object_add(l_wrap, "addr", json_object_new_string(l_text ? l_text : ""));
            free(l_text);
            json_object_array_add(l_to, l_wrap);
            return;
        }
        // The output returns to the sender. It is change only if no emission input carries the
        // same ticker, so the items are searched again from the start; the emission input may
        // stand before or after this output.
        const zyr_chain_tx_in_ems_t *l_ems = nullptr;
        zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t a_size, size_t) {
            if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS && a_size >= sizeof(zyr_chain_tx_in_ems_t)) {
                auto *l_in = (const zyr_chain_tx_in_ems_t *)a_item;
                if (s_ticker(l_in->ticker, sizeof l_in->ticker) == a_ticker) {
                    // l_ems points into the transaction's own bytes, so it stays valid after the
                    // inner walk. Returning false ends that walk at the first emission with this
                    // ticker.
                    l_ems = l_in;
                    return false;
                }
            }
            return true;
        });
        if (l_ems) {
            json_object_object_add(l_wrap, "token_emission_hash",
                                   json_object_new_string(s_hash_hex(l_ems->ems_hash).c_str()));
            json_object_array_add(l_emi, l_wrap);
        } else
            json_object_array_add(l_change, l_wrap);
    };

    const zyr_chain_net_view_t *l_view = zyr_chain_net_view_by_id(l_net_id);
    json_object *l_votes = json_object_new_array(), *l_polls = json_object_new_array(),
                *l_events = json_object_new_array();
    // The first byte of an item is its type. Cases that cast the item first compare its size with
    // the structure's, and a shorter item is passed over without ending the walk.
    zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t a_size, size_t) {
        switch (*a_item) {
        // This output form has no ticker field, so the transaction's main ticker stands in for it;
        // the two forms below name their own.
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
            if (a_size >= sizeof(zyr_chain_tx_out_t)) {
                auto *o = (const zyr_chain_tx_out_t *)a_item;
                l_addressed(o->value, o->addr, l_main_ticker);
            }
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
            if (a_size >= sizeof(zyr_chain_tx_out_ext_t)) {
                auto *o = (const zyr_chain_tx_out_ext_t *)a_item;
                l_addressed(o->value, o->addr, s_ticker(o->token, sizeof o->token));
            }
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD:
            if (a_size >= sizeof(zyr_chain_tx_out_std_t)) {
                auto *o = (const zyr_chain_tx_out_std_t *)a_item;
                l_addressed(o->value, o->addr, s_ticker(o->token, sizeof o->token));
            }
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: {
            if (a_size < sizeof(zyr_chain_tx_out_cond_t))
                break;
            auto *o = (const zyr_chain_tx_out_cond_t *)a_item;
            // Stays null for a subtype with no array of its own; such an output adds nothing to
            // the reply and is only logged.
            json_object *l_dest = nullptr;
            std::string l_ticker = l_main_ticker;
            switch (o->subtype) {
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: l_dest = l_pay; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE: l_dest = l_xchange; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE: l_dest = l_delegate; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE:
                l_dest = l_fee;
                // Fees are shown in the net's native coin, not in the main ticker: a transfer of
                // another token still pays its fee natively.
                l_ticker = a_net && a_net->native_ticker ? a_net->native_ticker : "";
                break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: l_dest = l_lock; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: {
                l_dest = l_shared;
                zyr_chain_tx_tsd_t *l_tsd = zyr_chain_datum_tx_item_get_tsd_by_type(a_tx, c_tsd_shared_amount);
                if (!l_tsd)
                    l_tsd = zyr_chain_datum_tx_item_get_tsd_by_type(a_tx, c_tsd_shared_amount_alt);
                const zyr_tsd_t *l_rec = l_tsd ? (const zyr_tsd_t *)l_tsd->tsd : nullptr;
                // The lookup takes the type alone and starts from the whole transaction, so a
                // second shared-wallet output would find the same TSD again. Testing l_operation
                // keeps the amount from being listed twice and the first array from being lost.
                if (l_rec && l_rec->size >= sizeof(uint256_t) && !l_operation) {
                    // The amount sits in a byte array with no promise of alignment for a 256-bit
                    // value, hence a copy and not a cast.
                    uint256_t l_amount;
                    memcpy(&l_amount, l_rec->data, sizeof l_amount);
                    l_operation = json_object_new_array();
                    json_object_array_add(l_operation, s_money(l_amount, l_main_ticker));
                }
                break;
            }
            default: break;
            }
            if (l_dest)
                json_object_array_add(l_dest, s_money(o->value, l_ticker));
            else if (!l_unknown_logged) {
                // Once per transaction: a pending DEX order would log it on every listing.
                log_it(ZYR_LOG_DEBUG, "An unknown subtype output was found in a transaction in the mempool list.");
                l_unknown_logged = true;
            }
            break;
        }
        // Outputs of the old form are not decoded, so their amounts appear nowhere in the
        // description; they share the once-only log flag with unknown conditions.
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD:
            if (!l_unknown_logged) {
                log_it(ZYR_LOG_DEBUG, "An unknown subtype output was found in a transaction in the mempool list.");
                l_unknown_logged = true;
            }
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTE:
            if (a_size >= sizeof(zyr_chain_tx_vote_t))
                if (json_object *j = zyr_chain_datum_tx_item_vote_to_json((const zyr_chain_tx_vote_t *)a_item, l_view,
                                                                           a_version))
                    json_object_array_add(l_votes, j);
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTING:
            // The description is built from the transaction's TSD items, which is why the whole
            // transaction is passed and not this item.
            if (json_object *j = zyr_chain_datum_tx_item_voting_tsd_to_json(a_tx, a_version))
                json_object_array_add(l_polls, j);
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_EVENT:
            if (a_size >= sizeof(zyr_chain_tx_item_event_t)) {
                // The converter fills an object made beforehand and returns non-zero on failure;
                // the half-filled object is then released here, since no array has taken it.
                json_object *j = json_object_new_object();
                if (!zyr_chain_datum_tx_item_event_to_json(j, (const zyr_chain_tx_item_event_t *)a_item))
                    json_object_array_add(l_events, j);
                else
                    json_object_put(j);
            }
            break;
        default: break;
        }
        return true;
    });
    // These three arrays had no owner during the walk. An early return added between their
    // creation and this point would have to release them.
    json_object_object_add(a_obj, "vote", l_votes);
    json_object_object_add(a_obj, "voting", l_polls);
    json_object_object_add(a_obj, "event", l_events);
    if (l_operation)
        json_object_object_add(a_obj, "operation", l_operation);
    // Only the optional keys are removed when empty. "to", "change", "fee" and
    // "srv_stake_ext_lock" are not in this list and stay as empty arrays, so a reader can count on
    // finding them in a signed transaction.
    for (const char *k : {"srv_pay", "srv_xchange", "srv_stake_lock", "srv_stake_pos_delegate", "srv_wallet_shared",
                          "to_from_emi", "vote", "voting", "event"})
        s_drop_if_empty(a_obj, k);
    return !a_addr || l_match;
}

} // namespace

// The checks run from cheap and structural to detailed, and each later step relies on the earlier
// ones: header present, data present, key equal to the hash, then the content by type. Once l_obj
// exists, a path that returns NULL must release it first.
json_object *zyr_chain_node_cli_mempool_record_json(zyr_chain_net_t *net, const char *key, const uint8_t *value,
                                                    size_t value_len, const zyr_chain_addr_t *addr, bool brief,
                                                    const char *hash_out_type, int version)
{
    const char *l_net_name = net && net->name ? net->name : "";
    // The header must be complete before data_size can be read from it, so the log line gives 0
    // for that size.
    if (!value || value_len < ZYR_CHAIN_DATUM_HEADER_SIZE) {
        log_it(ZYR_LOG_ERROR, "Trash datum in GDB %s, key: %s data_size:%u, value_len:%zu", l_net_name,
               key ? key : "", 0u, value_len);
        return nullptr;
    }
    auto *l_datum = (zyr_chain_datum_t *)value;
    const uint32_t l_size = l_datum->header.data_size;
    // The sum is made in 64 bits: a data_size of 0xFFFFFFFF plus the header would wrap to a small
    // number in 32 bits and pass the test. Bytes beyond the declared size are tolerated.
    if (!l_size || value_len < ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)l_size) {
        log_it(ZYR_LOG_ERROR, "Trash datum in GDB %s, key: %s data_size:%u, value_len:%zu", l_net_name,
               key ? key : "", l_size, value_len);
        return nullptr;
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, version == 1 ? "type" : "datum_type",
                           json_object_new_string(zyr_chain_node_cli_datum_type_name(l_datum->header.type_id)));
    json_object_object_add(l_obj, version == 1 ? "hash" : "datum_hash", json_object_new_string(key ? key : ""));
    s_add_created(l_obj, l_datum->header.ts_create);
    zyr_hash_fast_t l_real, l_key_hash;
    zyr_chain_datum_calc_hash(l_datum, &l_real);
    // The order matters: l_key_hash holds a value only after the key was parsed, and a non-zero
    // result means it was not. A mismatch is shown with a warning and the content is left unread,
    // so an address filter is not applied to it.
    if (!key || zyr_chain_hash_fast_from_hex_str(key, &l_key_hash) || memcmp(&l_real, &l_key_hash, sizeof l_real)) {
        std::string l_warn = std::string("Key field in DB ") + (key ? key : "") + " does not match datum's hash " +
                             s_hash_hex(l_real) + "\n";
        json_object_object_add(l_obj, "warning", json_object_new_string(l_warn.c_str()));
        return l_obj;
    }
    // The brief form ends after the hash check, so it still reports a wrong key but never reads a
    // datum's content.
    if (brief)
        return l_obj;
    const uint64_t l_net_id = net ? net->id : 0;
    switch (l_datum->header.type_id) {
    case ZYR_CHAIN_DATUM_TX: {
        auto *l_tx = (zyr_chain_datum_tx_t *)l_datum->data;
        // The transaction header has to fit in the data before its size can be computed from it.
        // The equality then ensures that the walk over the items ends exactly where the datum
        // does.
        if (l_size < sizeof(zyr_chain_datum_tx_header_t) || zyr_chain_datum_tx_get_size(l_tx) != l_size) {
            json_object_object_add(l_obj, "warning",
                                   json_object_new_string("The transaction's size differs from the datum's, its "
                                                          "items are not read."));
            // With the items unread there is no telling whom the transaction concerns, so under a
            // filter it is dropped and not shown as a match.
            if (addr) {
                json_object_put(l_obj);
                return nullptr;
            }
            return l_obj;
        }
        if (!s_tx_read(l_obj, net, l_tx, addr, version)) {
            json_object_put(l_obj);
            return nullptr;
        }
        return l_obj;
    }
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION: {
        if (addr) {
            // The reader returns an allocation of its own, which is why it is freed here; a null
            // result counts as "not for this address". Emissions are matched by the address in
            // their header.
            size_t l_ems_size = l_size;
            zyr_chain_datum_token_emission_t *l_ems = zyr_chain_datum_emission_read(l_datum->data, &l_ems_size);
            bool l_to_addr = l_ems && zyr_chain_addr_compare(&l_ems->hdr.address, addr);
            free(l_ems);
            if (!l_to_addr) {
                json_object_put(l_obj);
                return nullptr;
            }
        }
        zyr_chain_datum_dump_json(nullptr, l_obj, l_datum, hash_out_type, l_net_id, true, version);
        return l_obj;
    }
    default:
        // No address is read from the remaining datum types, so a filter leaves them all out.
        if (addr) {
            json_object_put(l_obj);
            return nullptr;
        }
        zyr_chain_datum_dump_json(nullptr, l_obj, l_datum, hash_out_type, l_net_id, true, version);
        return l_obj;
    }
}

// l_addr, l_group and l_objs are owned here and freed before returning; l_chain_obj goes to chains
// only at the very end, so a failing call leaves no partial entry there.
int zyr_chain_node_cli_mempool_list_chain(json_object *reply, zyr_chain_net_t *net, zyr_chain_t *chain,
                                          const char *addr_text, json_object *chains, const char *hash_out_type,
                                          bool brief, size_t limit, size_t offset, int version)
{
    zyr_chain_addr_t *l_addr = nullptr;
    if (addr_text) {
        l_addr = zyr_chain_addr_from_str(addr_text);
        if (!l_addr) {
            zyr_json_rpc_error_add(reply, 107, "Cannot convert string '%s' to binary address.\n", addr_text);
            return 107;
        }
        // The brief form stops before addresses are read, so the filter could not be applied. The
        // address is parsed first, so a malformed one gives 107 even with -brief.
        if (brief) {
            free(l_addr);
            zyr_json_rpc_error_add(reply, 108,
                                   "In fast mode, it is impossible to count the number of transactions and emissions "
                                   "for a specific address. The -brief and -addr options are mutually exclusive.\n");
            return 108;
        }
    }
    json_object *l_chain_obj = json_object_new_object();
    json_object_object_add(l_chain_obj, "name", json_object_new_string(chain->name));
    int l_removed = 0;
    // Runs before the group is read, so that records it removes are not listed and "total" counts
    // what is left.
    zyr_chain_mempool_filter(chain, &l_removed);
    json_object_object_add(l_chain_obj, "removed", json_object_new_int(l_removed));
    char *l_group = zyr_chain_mempool_group_new(chain);
    if (!l_group) {
        free(l_addr);
        json_object_put(l_chain_obj);
        zyr_json_rpc_error_add(reply, 3, "%s.%s: chain not found\n", net->name, chain->name);
        return 3;
    }
    size_t l_count = 0;
    // The whole group is loaded and the page is cut from it afterwards; limit and offset shorten
    // the reply, not the database read.
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
    json_object *l_datums = json_object_new_array();
    json_object_object_add(l_chain_obj, "datums", l_datums);
    // An offset at or past the end, or an empty mempool, leaves "datums" as an empty array and
    // adds no "pages" key.
    if (offset < l_count) {
        json_object *l_pages = json_object_new_array();
        size_t l_start = offset, l_end = l_count;
        zyr_chain_set_offset_limit_json(l_pages, &l_start, &l_end, limit, offset, l_count, false);
        json_object_object_add(l_chain_obj, "pages", l_pages);
        // l_end indexes l_objs in the loop, so a page reaching past the last record is cut to the
        // count.
        if (l_end > l_count)
            l_end = l_count;
        // Positions count stored records, before the address filter: a page of 10 looks at 10
        // records and may list fewer.
        for (size_t i = l_start; i < l_end; i++) {
            json_object *l_obj = zyr_chain_node_cli_mempool_record_json(net, l_objs[i].key, l_objs[i].value,
                                                                        l_objs[i].value_len, l_addr, brief,
                                                                        hash_out_type, version);
            if (l_obj)
                json_object_array_add(l_datums, l_obj);
        }
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    free(l_group);
    free(l_addr);
    // Counts all records left in the group, not those listed: 12 waiting datums read "net.chain:
    // 12" on each page.
    std::string l_total = std::string(net->name) + "." + chain->name + ": " + std::to_string(l_count);
    json_object_object_add(l_chain_obj, "total", json_object_new_string(l_total.c_str()));
    json_object_array_add(chains, l_chain_obj);
    return 0;
}
