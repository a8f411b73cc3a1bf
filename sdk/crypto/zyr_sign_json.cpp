/*
 * JSON description of a signature record for JSON-RPC replies: type name,
 * public-key hash (hex or Base58), public-key and signature sizes. Kept apart
 * from the record code so that only its users link json-c replies.
 */
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_common.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cstring>

#define LOG_TAG "zyr_sign"

extern "C" {

void zyr_sign_get_information_json(json_object *json_arr_reply, const zyr_sign_t *sign, json_object *json_out,
                                   const char *hash_out_type, int version)
{
    if (!sign) {
        zyr_json_rpc_error_add(json_arr_reply, -1, "Corrupted signature data");
        return;
    }
    zyr_return_if_fail(json_out);
    const bool v1 = version == 1;
    json_object_object_add(json_out, v1 ? "Type" : "sig_type",
                           json_object_new_string(zyr_sign_type_to_str(sign->header.type)));
    zyr_hash_fast_t hash;
    if (zyr_sign_get_pkey_hash(sign, &hash)) {
        char hex[ZYR_HASH_FAST_STR_SIZE];
        zyr_enc_base58_hash_str_t b58;
        const char *text;
        if (hash_out_type && !strcmp(hash_out_type, "hex")) {
            zyr_chain_hash_fast_to_hex_str(&hash, hex);
            text = hex;
        } else {
            b58 = zyr_enc_base58_encode_hash_to_str_static_(&hash);
            text = b58.text;
        }
        json_object_object_add(json_out, v1 ? "Public key hash" : "pkey_hash", json_object_new_string(text));
    }
    json_object_object_add(json_out, v1 ? "Public key size" : "pkey_size",
                           json_object_new_uint64(sign->header.sign_pkey_size));
    json_object_object_add(json_out, v1 ? "Signature size" : "sig_size",
                           json_object_new_uint64(sign->header.sign_size));
}

} // extern "C"
