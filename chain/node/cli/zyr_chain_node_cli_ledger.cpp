/*
 * The "ledger" node command; see zyr_chain_node_cli_ledger.h.
 */
#include "chain/node/cli/zyr_chain_node_cli_ledger.h"

#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_cli_server.h"

#include <json-c/json.h>

#include <cstring>
#include <string>

// Answers "ledger info": finds one transaction by hash in a network's ledger and appends a single
// JSON object describing it to the reply. The entry point checks the subcommand, then s_info
// resolves network, ledger, hash and record in that order and stops at the first failure. The
// object takes one of two shapes, a plain conversion with "-tx_to_json" or the display dump
// otherwise. Both end with the list of spent outputs, taken from the ledger's record because the
// transaction itself does not hold it.
#define LOG_TAG "chain_node_cli_ledger"

namespace {

constexpr const char c_use[] = "Use: ledger info -hash <tx_hash> -net <net_name> [-tx_to_json]";

// A hash counts as blank when its bytes are all zero, as in a value-initialized one.
bool s_blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t c_blank = {};
    return !memcmp(&a_hash, &c_blank, sizeof a_hash);
}

// The spent outputs of the record, one entry each: the output's index (plus a_base) under
// a_idx_key and its spender under a_by_key.
json_object *s_spent_outs(zyr_ledger_t *a_ledger, const zyr_ledger_tx_item_t *a_item, const char *a_idx_key,
                          const char *a_by_key, int a_base)
{
    // Gives an empty array when nothing is spent, and null if the array cannot be allocated. The
    // INT32_MAX bound keeps the cast of i to int in range.
    json_object *l_list = json_object_new_array();
    for (uint32_t i = 0; l_list && i < a_item->cache.out_count && i < (uint32_t)INT32_MAX; i++) {
        zyr_hash_fast_t l_by = {};
        // An output is listed when the ledger calls it used and also names the spender; a blank
        // spender hash is skipped.
        if (!zyr_ledger_tx_hash_is_used_out_item(a_ledger, &a_item->tx_hash, (int)i, &l_by) || s_blank(l_by))
            continue;
        json_object *l_entry = json_object_new_object();
        // The base shifts the printed number alone, not the lookup: output 0 shows as 0 with base
        // 0 and as 1 with base 1.
        json_object_object_add(l_entry, a_idx_key, json_object_new_int64((int64_t)i + a_base));
        json_object_object_add(l_entry, a_by_key, json_object_new_string(zyr_node::hash_hex(l_by).c_str()));
        json_object_array_add(l_list, l_entry);
    }
    return l_list;
}

// Readers of the record find an item by its "type" (the short item name, "out_cond" with the
// dump's "subtype"), beside the dump's own display keys.
void s_add_item_types(json_object *a_obj, const zyr_chain_datum_tx_t *a_tx, int a_version)
{
    json_object *l_items = nullptr;
    // The key's case follows the reply version. Without such an array the object is left as it is.
    if (!json_object_object_get_ex(a_obj, a_version == 1 ? "ITEMS" : "items", &l_items) ||
        !json_object_is_type(l_items, json_type_array))
        return;
    size_t l_at = 0;
    // Items are paired by position: the first item walked labels element 0, the next element 1.
    // This holds as long as the dump writes one element per item in walk order, so a change there
    // must be matched here.
    zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t, size_t) {
        json_object *l_o = json_object_array_get_idx(l_items, l_at++);
        if (!l_o)
            return false;
        // The type is the item's first byte. An existing "type" key would be replaced, as json-c
        // does on a repeated add.
        json_object_object_add(
            l_o, "type",
            json_object_new_string(zyr_chain_datum_tx_item_type_to_str_short((zyr_chain_tx_item_type_t)*a_item)));
        return true;
    });
}

int s_info(int argc, char **argv, json_object *a_reply, int a_version)
{
    zyr_chain_net_t *l_net = nullptr;
    // The null chain_out means a "-chain" word has no effect here, and the -1 is then never
    // reached.
    if (int l_rc = zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(a_reply, nullptr, argc, argv, nullptr,
                                                                           &l_net, -1))
        return l_rc;
    zyr_ledger_t *l_ledger = l_net->ledger;
    if (!l_ledger)
        return zyr_node::reply_error(a_reply, ZYR_CHAIN_NODE_CLI_LEDGER_ERR_NO_LEDGER, "Network %s has no ledger", l_net->name);
    const char *l_hash_text = nullptr;
    // Starts at word 2, past "ledger" and "info".
    zyr_cli_server_cmd_find_option_val(argv, 2, argc, "-hash", &l_hash_text);
    if (!l_hash_text)
        return zyr_node::reply_error(a_reply, ZYR_CHAIN_NODE_CLI_LEDGER_ERR_HASH_MISSING, "ledger info requires parameter '-hash'");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_hash_text, &l_hash))
        return zyr_node::reply_error(a_reply, ZYR_CHAIN_NODE_CLI_LEDGER_ERR_HASH_INVALID,
                     "Can't recognize '%s' as a hex or base58 hash", l_hash_text);
    zyr_ledger_tx_item_t *l_item = nullptr;
    const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_hash, &l_item, false);
    // Both are needed: the datum is what gets printed, while the record holds the ticker and the
    // output count.
    if (!l_tx || !l_item)
        return zyr_node::reply_error(a_reply, ZYR_CHAIN_NODE_CLI_LEDGER_ERR_NOT_FOUND, "Can't find transaction %s in the ledger of %s",
                     zyr_node::hash_hex(l_hash).c_str(), l_net->name);

    // The length is bounded by the array size, so a ticker that fills the array without a zero
    // byte is not read past its end.
    const std::string l_ticker(l_item->cache.main_ticker,
                               strnlen(l_item->cache.main_ticker, sizeof l_item->cache.main_ticker));
    json_object *l_obj = json_object_new_object();
    if (!l_obj)
        return zyr_chain_node_cli_cmd_memory_error(a_reply);
    const bool l_tx_to_json = zyr_cli_server_cmd_check_option(argv, 2, argc, "-tx_to_json") != -1;
    if (l_tx_to_json) {
        if (zyr_chain_net_tx_to_json(l_tx, l_obj)) {
            // The object has not joined the reply yet, so it must be released here.
            json_object_put(l_obj);
            return zyr_chain_node_cli_cmd_memory_error(a_reply);
        }
        if (!l_ticker.empty())
            json_object_object_add(l_obj, "token_ticker", json_object_new_string(l_ticker.c_str()));
        json_object_object_add(l_obj, "spent_outs", s_spent_outs(l_ledger, l_item, "out_idx", "spent_by_tx", 0));
    } else {
        // The dump reports unreadable signatures into a reply of its own: the record stays the
        // reply's first element, which is what readers take.
        json_object *l_notes = json_object_new_array();
        (void)zyr_chain_datum_dump_tx_json(l_notes, l_tx, l_ticker.empty() ? nullptr : l_ticker.c_str(), l_obj, "hex",
                                           &l_item->tx_hash, l_net->id, a_version);
        // Whatever the dump put into the notes is dropped with them.
        json_object_put(l_notes);
        // The dump writes a placeholder for a missing ticker; a reader must not take it for one.
        if (l_ticker.empty())
            json_object_object_del(l_obj, a_version == 1 ? "token ticker" : "token_ticker");
        // Must run after the dump, which creates the array that is labelled here.
        s_add_item_types(l_obj, l_tx, a_version);
        // Display numbering starts at 1 here, while the "-tx_to_json" form counts from 0.
        json_object_object_add(l_obj, "spent_OUTs", s_spent_outs(l_ledger, l_item, "OUT - ", "is_spent_by_tx", 1));
    }
    // The reply takes over the reference, so the object must not be released after this.
    json_object_array_add(a_reply, l_obj);
    return 0;
}

} // namespace

int zyr_chain_node_cli_ledger(int argc, char **argv, json_object *a_reply, int a_version)
{
    // Without a usable reply array there is nowhere to put an error, so the bare -1 is the whole
    // answer.
    if (!a_reply || !json_object_is_type(a_reply, json_type_array) || !argv)
        return -1;
    if (argc < 2 || !argv[1])
        return zyr_node::reply_error(a_reply, ZYR_CHAIN_NODE_CLI_LEDGER_ERR_SUBCOMMAND, "Subcommand required. %s", c_use);
    if (strcmp(argv[1], "info"))
        return zyr_node::reply_error(a_reply, ZYR_CHAIN_NODE_CLI_LEDGER_ERR_SUBCOMMAND, "Invalid subcommand '%s'. %s", argv[1], c_use);
    return s_info(argc, argv, a_reply, a_version);
}

// The extern "C" gives this const pointer external linkage, which a namespace-scope const would
// otherwise lack in C++. It points at a constexpr text, so it is set before the command table's
// run-time initialization reads it.
extern "C" const char *const zyr_chain_node_cli_ledger_help = c_use;
