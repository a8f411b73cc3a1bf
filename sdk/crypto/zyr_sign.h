/*
 * Signature records: the one serialised form of a signature in the system.
 * A record is one heap block: a 14-byte packed little-endian header (sign
 * type, hash type, reserved byte, signature size, public-key size), the
 * signer's serialised public key (or its 32-byte hash when bit 0x80 of the
 * hash type is set), then the scheme's serialised signature.
 *
 * Records are immutable once made; several are often stored back to back,
 * and a record whose sign type is 0 ends such a run. All functions work on
 * caller-owned data and may run on any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t zyr_sign_type_t;

enum {
    ZYR_SIGN_TYPE_NULL = 0x0000,
    ZYR_SIGN_TYPE_BLISS = 0x0001,
    ZYR_SIGN_TYPE_TESLA = 0x0003,
    ZYR_SIGN_TYPE_PICNIC = 0x0101,
    ZYR_SIGN_TYPE_DILITHIUM = 0x0102,
    ZYR_SIGN_TYPE_FALCON = 0x0103,
    ZYR_SIGN_TYPE_SPHINCSPLUS = 0x0104,
    ZYR_SIGN_TYPE_ECDSA = 0x0105,
    ZYR_SIGN_TYPE_SHIPOVNIK = 0x0106,
    ZYR_SIGN_TYPE_MULTI_CHAINED = 0x0f00,
    ZYR_SIGN_TYPE_MULTI_COMBINED = 0x0f01
};

/* Hash types: bits 0-6 of the hash-type byte. */
enum {
    ZYR_SIGN_HASH_TYPE_NONE = 0x00,
    ZYR_SIGN_HASH_TYPE_SHA3 = 0x01,
    ZYR_SIGN_HASH_TYPE_SIGN = 0x0e,
    ZYR_SIGN_HASH_TYPE_DEFAULT = 0x0f /* a request only; never stored */
};
/* Bit 7: the public-key field holds the 32-byte hash of the public key. */
#define ZYR_PKEY_HASHING_FLAG 0x80

#define ZYR_SIGN_HEADER_SIZE 14

typedef struct __attribute__((packed)) zyr_sign_header {
    uint32_t type;
    uint8_t hash_type;
    uint8_t padding;
    uint32_t sign_size;
    uint32_t sign_pkey_size;
} zyr_sign_header_t;

typedef struct __attribute__((packed)) zyr_sign {
    zyr_sign_header_t header;
    uint8_t pkey_n_sign[]; /* public key (or its hash), then the signature */
} zyr_sign_t;

typedef struct zyr_pkey zyr_pkey_t;
struct json_object;

zyr_sign_t *zyr_sign_create_with_hash_type(zyr_enc_key_t *key, const void *data, size_t data_size,
                                           uint32_t hash_type);
/* The DEFAULT hash type. */
zyr_sign_t *zyr_sign_create(zyr_enc_key_t *key, const void *data, size_t data_size);
size_t zyr_sign_create_output_unserialized_calc_size(const zyr_enc_key_t *key);
/* 0 when valid. With pkey the record must name that key (its own key bytes, or with
 * ZYR_PKEY_HASHING_FLAG the 32-byte hash of them), else -3; a record carrying only
 * the key hash needs pkey. A nonzero reserved byte or the flag with hash type NONE: -5. */
[[nodiscard]] int zyr_sign_verify_by_pkey(const zyr_sign_t *sign, const void *data, size_t data_size, const zyr_pkey_t *pkey);
/* Without a public-key record: the record's own key. */
[[nodiscard]] int zyr_sign_verify(const zyr_sign_t *sign, const void *data, size_t data_size);
zyr_enc_key_t *zyr_sign_to_enc_key_by_pkey(const zyr_sign_t *sign, const zyr_pkey_t *pkey);
zyr_enc_key_t *zyr_sign_to_enc_key(const zyr_sign_t *sign);
uint64_t zyr_sign_get_size(const zyr_sign_t *sign);
uint8_t *zyr_sign_get_pkey(const zyr_sign_t *sign, uint64_t *out_size);
uint8_t *zyr_sign_get_sign(const zyr_sign_t *sign, uint64_t *out_size);
bool zyr_sign_get_pkey_hash(const zyr_sign_t *sign, zyr_hash_fast_t *out_hash);
bool zyr_sign_compare_pkeys(const zyr_sign_t *a, const zyr_sign_t *b);
zyr_sign_t **zyr_sign_get_unique_signs(void *buffer, size_t buffer_size, size_t *count);
void zyr_sign_get_information_json(struct json_object *json_arr_reply, const zyr_sign_t *sign,
                                   struct json_object *json_out, const char *hash_out_type, int version);

const char *zyr_sign_type_to_str(zyr_sign_type_t type);
zyr_sign_type_t zyr_sign_type_from_str(const char *text);
zyr_enc_key_type_t zyr_sign_type_to_key_type(zyr_sign_type_t type);
zyr_sign_type_t zyr_sign_type_from_key_type(zyr_enc_key_type_t key_type);
bool zyr_sign_type_is_deprecated(zyr_sign_type_t type);
const char *zyr_sign_get_str_recommended_types(void);

#ifdef __cplusplus
}
#endif
