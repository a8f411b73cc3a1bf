/*
 * Base58 (alphabet "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"), the
 * text form of addresses, keys and hashes. Leading zero bytes map to leading '1's.
 * Buffer rules: encoding n bytes needs ZYR_ENC_BASE58_ENCODE_SIZE(n) bytes (text and
 * terminator); decoding a text of L characters needs ZYR_ENC_BASE58_DECODE_SIZE(L).
 * Failures are reported by 0 / NULL results; nothing here logs.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_sha3.h"

#define ZYR_ENC_BASE58_ENCODE_SIZE(n) ((size_t)(n) * 137 / 100 + 2)
#define ZYR_ENC_BASE58_DECODE_SIZE(len) (2 * (size_t)(len) + 1)

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_enc_base58_hash_str {
    char text[45];
} zyr_enc_base58_hash_str_t;

/* Writes the text and a terminator; returns the text length. */
size_t zyr_enc_base58_encode(const void *input, size_t length, char *output);
/* Decodes a terminated text; returns the byte count (0 on failure or for an empty text).
 * Writes one zero byte after the decoded bytes. */
size_t zyr_enc_base58_decode(const char *text, void *output);
/* New terminated text (caller frees), NULL on allocation failure. */
char *zyr_enc_base58_encode_to_str(const void *input, size_t length);
/* Base58 text of a 32-byte hash, by value; all zeros for a NULL hash. */
zyr_enc_base58_hash_str_t zyr_enc_base58_encode_hash_to_str_static_(const zyr_hash_fast_t *hash);
/* "0x" + hex digits -> new Base58 text, or NULL (too short, no "0x", odd or non-hex digits). */
char *zyr_enc_base58_from_hex_str_to_str(const char *hex_text);
/* Base58 text (8..16382 characters, decoding to a multiple of 8 bytes) -> new "0x" hex text, or NULL. */
char *zyr_enc_base58_to_hex_str_from_str(const char *text);

#ifdef __cplusplus
}

inline char *zyr_enc_base58_encode_hash_to_str_static_(char *output, const zyr_hash_fast_t *hash)
{
    zyr_enc_base58_hash_str_t r = zyr_enc_base58_encode_hash_to_str_static_(hash);
    for (size_t i = 0; i < sizeof(r.text); i++)
        output[i] = r.text[i];
    return output;
}
#endif
