/*
 * JSON input encodings: detection of UTF-8, UTF-16 LE/BE and UTF-32 LE/BE (with or
 * without a byte order mark), conversion of the non-UTF-8 forms into a UTF-8 copy, and a
 * strict UTF-8 validator. UTF-8 input is never copied. All functions are reentrant.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zyr_json_encoding {
    ZYR_JSON_ENCODING_UTF8 = 1,
    ZYR_JSON_ENCODING_UTF16LE = 2,
    ZYR_JSON_ENCODING_UTF16BE = 3,
    ZYR_JSON_ENCODING_UTF32LE = 4,
    ZYR_JSON_ENCODING_UTF32BE = 5,
} zyr_json_encoding_t;

typedef struct zyr_json_encoding_info {
    uint32_t encoding;     /* a zyr_json_encoding_t */
    uint64_t bom_size;     /* bytes of the byte order mark, 0 when none */
    bool has_bom;
    const uint8_t *data;   /* first payload byte */
    uint64_t data_size;    /* input size minus bom_size */
} zyr_json_encoding_info_t;

bool zyr_json_detect_encoding(const void *input, size_t size, zyr_json_encoding_info_t *info);
const char *zyr_json_encoding_name(uint32_t encoding);
size_t zyr_json_encoding_char_size(uint32_t encoding);
bool zyr_json_read_char(const uint8_t *bytes, size_t pos, size_t size, uint32_t encoding,
                        uint32_t *codepoint, uint64_t *consumed);
/* UTF-8 input: *out is the input itself (not to be freed). Otherwise a new buffer (with a
 * terminating zero byte, not counted in *out_size) released with free(). */
bool zyr_json_transcode_to_utf8(const uint8_t *input, size_t size, uint32_t encoding,
                                uint8_t **out, size_t *out_size);
bool zyr_json_validate_utf8_ref(const uint8_t *bytes, size_t size, uint64_t *error_pos);
void zyr_json_encoding_set_debug(bool on);
void zyr_json_transcode_set_debug(bool on);

#ifdef __cplusplus
}
#endif
