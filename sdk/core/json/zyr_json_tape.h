/*
 * The tape: the immutable form of a parsed document, one 64-bit word per value or
 * bracket (type in bits 56-63, payload in bits 0-55), container starts pointing at their
 * ends. Also the engine's decimal-to-double converter and its table of powers of ten.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/json/zyr_json_stage1.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_JSON_TAPE_ROOT = 0,
    ZYR_JSON_TAPE_ROOT_END = 1,
    ZYR_JSON_TAPE_OBJECT_START = 2,
    ZYR_JSON_TAPE_OBJECT_END = 3,
    ZYR_JSON_TAPE_ARRAY_START = 4,
    ZYR_JSON_TAPE_ARRAY_END = 5,
    ZYR_JSON_TAPE_STRING = 6,
    ZYR_JSON_TAPE_NUMBER = 7,
    ZYR_JSON_TAPE_TRUE = 8,
    ZYR_JSON_TAPE_FALSE = 9,
    ZYR_JSON_TAPE_NULL = 10,
};

#define ZYR_JSON_TAPE_TYPE(e) ((unsigned)((e) >> 56))
#define ZYR_JSON_TAPE_PAYLOAD(e) ((e) & 0x00FFFFFFFFFFFFFFULL)
#define ZYR_JSON_TAPE_ENTRY(t, p) (((uint64_t)(t) << 56) | ((uint64_t)(p) & 0x00FFFFFFFFFFFFFFULL))

/* String and number entries carry what the first pass learnt about the value, so readers
 * need not scan the text again: bits 0-31 the offset (of a string's opening quote, of a
 * number's first character), bits 32-54 the length (a string's raw bytes between its
 * quotes, a number's text), or ZYR_JSON_TAPE_SPAN_LONG when it does not fit, and bit 55
 * a mark: a string holds a backslash escape; a number has a fraction or exponent. */
#define ZYR_JSON_TAPE_OFFSET(e) ((e) & 0xFFFFFFFFULL)
#define ZYR_JSON_TAPE_SPAN_LONG 0x7FFFFFULL
#define ZYR_JSON_TAPE_SPAN(e) (((e) >> 32) & ZYR_JSON_TAPE_SPAN_LONG)
#define ZYR_JSON_TAPE_MARK(e) (((e) >> 55) & 1ULL)
#define ZYR_JSON_TAPE_SCALAR(t, offset, length, mark)                                                      \
    (((uint64_t)(t) << 56) | ((uint64_t)(offset) & 0xFFFFFFFFULL) |                                          \
     (((uint64_t)(length) < ZYR_JSON_TAPE_SPAN_LONG ? (uint64_t)(length) : ZYR_JSON_TAPE_SPAN_LONG) << 32) | \
     ((uint64_t)((mark) ? 1 : 0) << 55))

/* A number takes two words: its entry, then the value the parse converted (see
 * zyr_json_detail::scan_number_value: an int64 for an integer form, a double's bits for
 * any other, or a word telling readers to convert the text). Walkers step over it. */
#define ZYR_JSON_TAPE_WIDTH(e) (ZYR_JSON_TAPE_TYPE(e) == ZYR_JSON_TAPE_NUMBER ? 2u : 1u)
/* The value word of a number the parse left to be read from its text: a NaN bit pattern,
 * which no conversion of a JSON number gives (an integer of that bit pattern is read from
 * the text too, with the same result). */
#define ZYR_JSON_TAPE_NUMBER_UNREAD 0x7FF8000000000001ULL

/* Open containers the builder tracks (matches the document parser's nesting limit). */
#define ZYR_JSON_TAPE_MAX_DEPTH 1000

typedef struct zyr_json_power5_table {
    int16_t min_exponent;  /* -22 */
    int16_t max_exponent;  /* 22 */
    uint64_t pairs[46][2]; /* high, low */
} zyr_json_power5_table_t;

/* Builds a tape from the calling thread's tape arena (valid until that arena is reset
 * or freed). The document parser does not use this arena: each parsed document owns its
 * tape and gives it back when its last handle is released. */
bool zyr_json_build_tape(const zyr_json_stage1_t *stage1, uint64_t **tape, size_t *count);
bool zyr_json_tape_validate(const uint64_t *tape, size_t count);
void zyr_json_tape_arena_reset(void);
void zyr_json_tape_arena_free(void);
void zyr_json_tape_free(uint64_t *tape);

void zyr_json_float_init(void);
const zyr_json_power5_table_t *zyr_json_power5_init(void);
const zyr_json_power5_table_t *zyr_json_power5_get_table(void);
/* Correctly rounded conversion of a number text (no terminator needed). */
bool zyr_json_float_parse(const char *text, size_t len, double *out);

#ifdef __cplusplus
}

namespace zyr_json_detail {
// The tape builder over stage-1 entries (after pairing) of a text of `size` bytes into a
// caller's buffer of at least 2 * n + 2 words (a number takes two). Returns false after
// logging the error.
bool tape_build_into(const zyr_json_struct_index_t *idx, size_t n, const uint8_t *text, size_t size,
                     uint64_t *tape, size_t *count);
}
#endif
