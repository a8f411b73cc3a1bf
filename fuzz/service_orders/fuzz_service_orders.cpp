// Arbitrary bytes as a service order record, with an arbitrary key text: the check (under that
// key and under the hash of the bytes, so the signature path runs too), the size rule, the
// validator extension and the JSON description must not crash or read outside the bytes.
//
// Input: a byte n, then n bytes of key text (cut to what is there), then the record. The record
// is copied into an allocation of exactly its size, so any read past it is reported.
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    if (!size)
        return 0;
    size_t l_key_len = data[0];
    if (l_key_len > size - 1)
        l_key_len = size - 1;
    std::string l_key((const char *)data + 1, l_key_len);
    size_t l_rec_size = size - 1 - l_key_len;
    auto *l_rec = (uint8_t *)malloc(l_rec_size ? l_rec_size : 1);
    if (!l_rec)
        return 0;
    memcpy(l_rec, data + 1 + l_key_len, l_rec_size);

    (void)zyr_chain_net_srv_order_check(l_key.c_str(), l_rec, l_rec_size);
    zyr_hash_fast_t l_hash;
    char l_hex[ZYR_HASH_FAST_STR_SIZE];
    if (zyr_hash_fast(l_rec, l_rec_size, &l_hash) && zyr_chain_hash_fast_to_hex_str(&l_hash, l_hex))
        (void)zyr_chain_net_srv_order_check(l_hex, l_rec, l_rec_size);
    (void)zyr_chain_net_srv_order_check(nullptr, l_rec, l_rec_size);

    const auto *l_order = (const zyr_chain_net_srv_order_t *)l_rec;
    size_t l_order_size = zyr_chain_net_srv_order_get_size(l_order, l_rec_size);
    // The extension reader takes a record whose size rule held, as its callers do.
    if (l_order_size) {
        uint256_t l_tax, l_max;
        (void)zyr_chain_net_srv_stake_get_validator_ext(l_order, &l_tax, &l_max);
    }
    for (int l_version : {1, 2}) {
        json_object *l_json = json_object_new_object();
        zyr_chain_net_srv_order_dump_to_json(l_order, l_rec_size, l_json, l_version == 1 ? "hex" : "base58", "ZORB",
                                             l_version);
        (void)json_object_to_json_string(l_json);
        json_object_put(l_json);
    }
    free(l_rec);
    return 0;
}
