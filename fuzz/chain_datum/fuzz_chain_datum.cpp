// Arbitrary bytes as a datum and as a transaction: the byte-count checks, then every reader
// of a transaction's items (JSON form, signature checks, searches, grouping, voting
// records, display dumps) on a transaction whose item area is the whole input, sizable or
// not; and the same bytes as the payload of a token, emission, decree, anchor and
// transaction datum through the readers and the datum dump in both key sets.
#include "chain/common/zyr_chain_arbitrage.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace {

void s_read_tx(zyr_chain_datum_tx_t *tx)
{
    json_object *json = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, json);
    json_object_to_json_string(json);
    json_object_put(json);

    (void)zyr_chain_datum_tx_verify_sign_all(tx);
    zyr_chain_datum_tx_get_sign(tx, 0);
    static const uint8_t s_selectors[] = {0xFF, 0xFE, 0xFD, 0x30, 0x80};
    for (uint8_t selector : s_selectors) {
        int count = 0;
        zyr_list_free(zyr_chain_datum_tx_items_get(tx, selector, &count));
        zyr_chain_datum_tx_item_get_nth(tx, selector, count ? count - 1 : 0);
    }
    int out_index = 0;
    zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, &out_index);
    zyr_chain_datum_tx_item_get_tsd_by_type(tx, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION);
    zyr_chain_datum_tx_item_groups_t groups = {};
    zyr_chain_datum_tx_group_items(tx, &groups);
    zyr_chain_datum_tx_group_items_free(&groups);
    zyr_chain_datum_tx_voting_params_delete(zyr_chain_voting_parse_tsd(tx));
    free(zyr_chain_datum_tx_voting_get_answer_text_by_idx(tx, 1));
    json_object_put(zyr_chain_datum_tx_item_voting_tsd_to_json(tx, 2));

    for (int version : {1, 2}) {
        json_object *items = json_object_new_array(), *reply = json_object_new_array();
        zyr_chain_datum_dump_tx_items(items, tx, version == 1 ? "hex" : nullptr, 1, version, reply);
        json_object_to_json_string(items);
        json_object_put(items);
        json_object_put(reply);
    }
    zyr_chain_arbitrage_tx_is_arbitrage(tx);
    zyr_chain_addr_t addr = {};
    zyr_chain_tx_belongs_to_addr(tx, &addr);
}

// The input as the payload of each datum kind with a reader or a dump of its own.
void s_read_payloads(const uint8_t *data, size_t size)
{
    size_t n = size;
    free(zyr_chain_datum_token_read(data, &n));
    n = size;
    free(zyr_chain_datum_emission_read(data, &n));
    if (const zyr_chain_datum_decree_t *d = zyr_chain_datum_decree_from_bytes(data, size)) {
        uint256_t v;
        zyr_chain_datum_decree_get_value(d, &v);
        const char *ban = nullptr;
        zyr_chain_datum_decree_get_ban_addr(d, &ban);
        uint16_t owners = 0;
        zyr_list_free(zyr_chain_datum_decree_get_owners(d, &owners));
        zyr_chain_datum_decree_get_pkey(d);
        zyr_chain_datum_decree_get_policy(d);
    }
    if (const zyr_chain_datum_anchor_t *a = zyr_chain_datum_anchor_from_bytes(data, size)) {
        zyr_hash_fast_t h;
        zyr_chain_datum_anchor_get_hash_from_data(a, &h);
    }
    static const uint16_t s_types[] = {ZYR_CHAIN_DATUM_TOKEN, ZYR_CHAIN_DATUM_TOKEN_EMISSION, ZYR_CHAIN_DATUM_DECREE,
                                       ZYR_CHAIN_DATUM_ANCHOR, ZYR_CHAIN_DATUM_TX, ZYR_CHAIN_DATUM_CUSTOM};
    for (uint16_t type : s_types) {
        zyr_chain_datum_t *datum = zyr_chain_datum_create(type, data, size);
        if (!datum)
            continue;
        for (int version : {1, 2}) {
            json_object *out = json_object_new_object(), *reply = json_object_new_array();
            zyr_chain_datum_dump_json(reply, out, datum, "hex", 1, true, version);
            json_object_to_json_string(out);
            json_object_put(out);
            json_object_put(reply);
        }
        free(datum);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;

    if (const zyr_chain_datum_t *datum = zyr_chain_datum_from_bytes(data, size)) {
        zyr_datum_type_to_str(datum->header.type_id);
        if (datum->header.type_id == ZYR_CHAIN_DATUM_TX)
            zyr_chain_datum_tx_from_bytes(datum->data, datum->header.data_size);
    }
    zyr_chain_datum_tx_from_bytes(data, size);
    s_read_payloads(data, size);

    if (size < ZYR_CHAIN_DATUM_TX_HEADER_SIZE || size - ZYR_CHAIN_DATUM_TX_HEADER_SIZE > UINT32_MAX)
        return 0;
    // The readers take the area size from the header; make it the whole input so that every
    // byte is walked, malformed or not.
    auto *tx = (zyr_chain_datum_tx_t *)malloc(size);
    memcpy(tx, data, size);
    tx->header.tx_items_size = (uint32_t)(size - ZYR_CHAIN_DATUM_TX_HEADER_SIZE);
    s_read_tx(tx);
    uint8_t fee[340] = {0x61, 0x04, 1};
    (void)zyr_chain_datum_tx_add_item(&tx, fee);
    zyr_chain_datum_tx_delete(tx);
    return 0;
}
