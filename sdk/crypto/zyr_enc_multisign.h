/*
 * Multi-signature parameters and the combined hash of chained
 * multi-signatures (key type MULTI_CHAINED, sign type "sig_multi_chained").
 * The combined hash binds the data to the chain description and the member
 * key hashes; the first key of the chain signs it. The node checks it, so
 * its byte layout is fixed.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Which keys sign, in which order. Owns its keys. */
typedef struct zyr_multi_sign_params {
    zyr_sign_type_t kind;   /* 0x0f00 chained, 0x0f01 combined */
    uint8_t key_count;
    uint8_t step_count;
    uint8_t *order;         /* step_count entries: index of the signing key */
    zyr_enc_key_t **keys;   /* key_count keys */
} zyr_multi_sign_params_t;

/* In-memory chained multi-signature. Arrays are owned; the block itself is
 * freed by the key framework after zyr_multi_sign_delete. */
typedef struct zyr_multi_sign {
    zyr_sign_type_t kind;
    uint8_t key_count;
    uint8_t step_count;
    uint8_t *order;                  /* step_count bytes */
    zyr_sign_header_t *step_headers; /* step_count headers of 14 bytes */
    zyr_hash_fast_t *key_hashes;     /* key_count hashes */
    uint8_t *signature_data;         /* the steps' signature bytes, back to back */
} zyr_multi_sign_t;

zyr_multi_sign_params_t *zyr_multi_sign_params_make(zyr_sign_type_t kind, zyr_enc_key_t **keys, uint32_t key_count,
                                                    const int32_t *key_seq, uint32_t sign_count);
void zyr_multi_sign_params_delete(zyr_multi_sign_params_t *params);
/* Frees the arrays of a multi-signature, not the block itself. */
void zyr_multi_sign_delete(zyr_multi_sign_t *sign);
/* SHA3-256(SHA3-256(data) || SHA3-256(chain description) || SHA3-256(key hashes)). */
bool zyr_multi_sign_hash_data(const zyr_multi_sign_t *sign, const void *data, size_t data_size,
                              zyr_hash_fast_t *out_hash);

#ifdef __cplusplus
}
#endif
