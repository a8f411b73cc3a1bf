// Arbitrary text as the JSON form of a transaction and as one conditional output: the
// transaction reader, and the conditional-output reader on the object itself and on each
// element of its "items".
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool quiet = (zyr_log_level_set((zyr_log_level)(ZYR_LOG_CRITICAL + 1)), true);
    (void)quiet;
    json_tokener *tok = json_tokener_new();
    json_object *json = json_tokener_parse_ex(tok, (const char *)data, (int)size);
    json_tokener_free(tok);
    if (!json)
        return 0;
    json_object *errors = json_object_new_array();
    zyr_chain_datum_tx_t *tx = nullptr;
    size_t count = 0, ready = 0;
    if (!zyr_chain_tx_datum_from_json(json, nullptr, errors, &tx, &count, &ready))
        zyr_chain_datum_tx_delete(tx);
    free(zyr_chain_net_tx_out_cond_from_json(json, errors, 0, 0, nullptr));
    json_object *items = nullptr;
    if (json_object_is_type(json, json_type_object) && json_object_object_get_ex(json, "items", &items) &&
        json_object_is_type(items, json_type_array))
        for (size_t i = 0; i < json_object_array_length(items) && i < 64; i++)
            free(zyr_chain_net_tx_out_cond_from_json(json_object_array_get_idx(items, i), errors, 2, i, nullptr));
    json_object_put(errors);
    json_object_put(json);
    return 0;
}
