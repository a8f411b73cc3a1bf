/*
 * Public-key records: the stand-alone serialised form of a signer's public
 * key. One heap block: u16 kind, two reserved bytes, u32 key size (packed,
 * little-endian), then the key framework's serialised public key. Written
 * and read as "0x" hexadecimal or Base58 text; hashed (key field only) to the
 * 32-byte public-key hash that names a signer everywhere.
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

typedef uint16_t zyr_pkey_type_t;

enum {
    ZYR_PKEY_TYPE_NULL = 0x0000,
    ZYR_PKEY_TYPE_SIGN_BLISS = 0x0901,
    ZYR_PKEY_TYPE_SIGN_TESLA = 0x0902,
    ZYR_PKEY_TYPE_SIGN_DILITHIUM = 0x0903,
    ZYR_PKEY_TYPE_SIGN_PICNIC = 0x0904,
    ZYR_PKEY_TYPE_SIGN_FALCON = 0x0905,
    ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS = 0x0906,
    ZYR_PKEY_TYPE_SIGN_ECDSA = 0x0907,
    ZYR_PKEY_TYPE_SIGN_SHIPOVNIK = 0x0908,
    ZYR_PKEY_TYPE_MULTI_CHAINED = 0xFFFE,
    ZYR_PKEY_TYPE_MULTI = 0xFFFF
};

#define ZYR_PKEY_HEADER_SIZE 8

typedef struct __attribute__((packed)) zyr_pkey_header {
    zyr_pkey_type_t type;
    uint16_t padding;
    uint32_t size;
} zyr_pkey_header_t;

struct __attribute__((packed)) zyr_pkey {
    zyr_pkey_header_t header;
    uint8_t pkey[];
};

zyr_pkey_t *zyr_pkey_from_enc_key(const zyr_enc_key_t *key);
zyr_pkey_t *zyr_pkey_get_from_sign(const zyr_sign_t *sign);
zyr_pkey_t *zyr_pkey_get_from_str(const char *text);
zyr_pkey_t *zyr_pkey_get_from_base58_str(const char *text);
char *zyr_pkey_to_hex_str(const zyr_pkey_t *pkey);
char *zyr_pkey_to_base58_str(const zyr_pkey_t *pkey);
char *zyr_pkey_to_str(const zyr_pkey_t *pkey, const char *hash_out_type);
bool zyr_pkey_get_hash(const zyr_pkey_t *pkey, zyr_hash_fast_t *out_hash);
/* Total record size 8 + key size; 0 for NULL. */
size_t zyr_pkey_get_size(const zyr_pkey_t *pkey);

zyr_pkey_type_t zyr_pkey_type_from_key_type(zyr_enc_key_type_t key_type);
zyr_pkey_type_t zyr_pkey_type_from_sign_type(zyr_sign_type_t sign_type);
const char *zyr_pkey_type_to_str(zyr_pkey_type_t type);

#ifdef __cplusplus
}
#endif
