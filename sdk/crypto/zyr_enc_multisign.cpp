/*
 * Multi-signature parameters, their release, the release of in-memory
 * multi-signatures, and the combined hash that the first key of a chain signs.
 * No shared state.
 */
#include "sdk/crypto/zyr_enc_multisign.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_sha3.h"

#include <cstring>

#define LOG_TAG "zyr_enc_multi_sign"

extern "C" {

zyr_multi_sign_params_t *zyr_multi_sign_params_make(zyr_sign_type_t kind, zyr_enc_key_t **keys, uint32_t key_count_in,
                                                    const int32_t *key_seq, uint32_t sign_count)
{
    zyr_return_val_if_fail(kind == ZYR_SIGN_TYPE_MULTI_CHAINED || kind == ZYR_SIGN_TYPE_MULTI_COMBINED, nullptr);
    // Counts are stored as single bytes.
    uint8_t key_count = (uint8_t)key_count_in, step_count = (uint8_t)sign_count;
    zyr_return_val_if_fail(keys || !key_count, nullptr);
    // The signer and the verifier index the key list with the order entries.
    for (unsigned i = 0; key_seq && i < step_count; i++)
        zyr_return_val_if_fail((uint8_t)key_seq[i] < key_count, nullptr);
    auto *params = (zyr_multi_sign_params_t *)calloc(1, sizeof(zyr_multi_sign_params_t));
    if (params && key_count && step_count) {
        params->keys = (zyr_enc_key_t **)calloc(key_count, sizeof(zyr_enc_key_t *));
        params->order = (uint8_t *)calloc(step_count, 1);
    }
    if (!params || !params->keys || !params->order) {
        // A count of 0 cannot be allocated either.
        zyr_log_alloc_error();
        if (params) {
            free(params->keys);
            free(params->order);
            free(params);
        }
        return nullptr;
    }
    params->kind = kind;
    params->key_count = key_count;
    params->step_count = step_count;
    memcpy(params->keys, keys, key_count * sizeof(zyr_enc_key_t *));
    for (unsigned i = 0; i < step_count; i++)
        params->order[i] = key_seq ? (uint8_t)key_seq[i] : (uint8_t)i;
    return params;
}

void zyr_multi_sign_params_delete(zyr_multi_sign_params_t *params)
{
    if (!params)
        return;
    for (unsigned i = 0; params->keys && i < params->key_count; i++)
        if (params->keys[i])
            zyr_enc_key_delete(params->keys[i]);
    free(params->order);
    free(params->keys);
    free(params);
}

void zyr_multi_sign_delete(zyr_multi_sign_t *sign)
{
    zyr_return_if_fail(sign);
    free(sign->signature_data);
    free(sign->key_hashes);
    free(sign->step_headers);
    free(sign->order);
    sign->signature_data = nullptr;
    sign->key_hashes = nullptr;
    sign->step_headers = nullptr;
    sign->order = nullptr;
}

bool zyr_multi_sign_hash_data(const zyr_multi_sign_t *sign, const void *data, size_t data_size,
                              zyr_hash_fast_t *out_hash)
{
    zyr_return_val_if_fail(sign, false);
    // Chain description: u32 kind (LE), u8 key count, u8 step count, the order bytes.
    uint8_t desc[6 + 255];
    size_t desc_size = 6 + sign->step_count;
    for (unsigned i = 0; i < 4; i++)
        desc[i] = (uint8_t)(sign->kind >> (8 * i));
    desc[4] = sign->key_count;
    desc[5] = sign->step_count;
    if (sign->step_count) {
        if (!sign->order)
            return false;
        memcpy(desc + 6, sign->order, sign->step_count);
    }
    if (!data || !data_size)
        return false;
    uint8_t concat[96];
    SHA3_256(concat, (const uint8_t *)data, data_size);
    SHA3_256(concat + 32, desc, desc_size);
    if (!sign->key_hashes || !sign->key_count)
        return false;
    SHA3_256(concat + 64, sign->key_hashes->raw, (size_t)sign->key_count * sizeof(zyr_hash_fast_t));
    if (!out_hash)
        return false;
    SHA3_256(out_hash->raw, concat, sizeof(concat));
    return true;
}

} // extern "C"
