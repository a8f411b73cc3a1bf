/*
 * String references: a quoted JSON string located inside the input text without a copy,
 * decoded on demand into an arena and cached in the reference.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/json/zyr_arena.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_JSON_STRING_HAS_ESCAPES 0x01
#define ZYR_JSON_STRING_DECODED 0x02

typedef struct zyr_json_string {
    const char *data;     /* first byte after the opening quote */
    uint32_t length;      /* raw length up to the closing quote */
    uint8_t flags;
    const char *decoded;  /* cached decoded text (arena memory) */
    uint64_t decoded_length;
} zyr_json_string_t;

bool zyr_json_string_scan_ref(const char *text, size_t length, zyr_json_string_t *ref, size_t *consumed);
/* Without escapes: the raw bytes (not NUL-terminated, length in ref->length). */
const char *zyr_json_string_get_cstr(zyr_json_string_t *ref, zyr_arena_t *arena);
void zyr_json_string_free(zyr_json_string_t *ref);

#ifdef __cplusplus
}
#endif
