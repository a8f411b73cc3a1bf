/*
 * Base64 of RFC 4648, standard ("+/") or URL-safe ("-_") alphabet, "=" fill.
 * Encoding n bytes writes ZYR_ENC_BASE64_ENCODE_SIZE(n) characters (no terminator);
 * decoding L characters writes at most ZYR_ENC_BASE64_DECODE_SIZE(L) bytes.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ZYR_ENC_BASE64_ENCODE_SIZE(n) ((((size_t)(n) * 4 / 3) + 3) & ~(size_t)3)
#define ZYR_ENC_BASE64_DECODE_SIZE(len) ((size_t)(len) * 3 / 4)

#ifdef __cplusplus
extern "C" {
#endif

/* Encoding of transported data: raw bytes or one of the two Base64 kinds. */
typedef unsigned int zyr_enc_data_type_t;
enum {
    ZYR_ENC_DATA_RAW = 0,
    ZYR_ENC_DATA_BASE64 = 1,
    ZYR_ENC_DATA_BASE64_URL = 2,
};

/* Returns the characters written (0 for empty input, NULL output or an unknown kind). */
size_t zyr_enc_base64_encode(const void *input, size_t length, char *output, zyr_enc_data_type_t kind);
/* Reads up to length characters, stopping at "=" or any character outside the kind's
 * alphabet; returns the bytes written (0 for NULL output, length 0 or an unknown kind). */
size_t zyr_enc_base64_decode(const char *text, size_t length, void *output, zyr_enc_data_type_t kind);

#ifdef __cplusplus
}
#endif
