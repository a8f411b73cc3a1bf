/*
 * The iterator: the way to read a parsed document. It walks the tape forward, enters and
 * leaves containers, and decodes strings and numbers only when asked. One fixed record
 * with its own 64-entry stack: walking allocates nothing. Used by one thread at a time;
 * any number of iterators may read one document at once.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/json/zyr_json.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_JSON_ITERATOR_MAX_DEPTH 64

typedef struct zyr_json_iterator {
    const uint64_t *tape;
    uint64_t tape_entries;
    uint64_t position;
    const char *text;
    uint64_t text_size;
    uint64_t depth;
    uint64_t end_stack[ZYR_JSON_ITERATOR_MAX_DEPTH];
} zyr_json_iterator_t;

zyr_json_iterator_t *zyr_json_iterator_new(const zyr_json_t *h);
void zyr_json_iterator_free(zyr_json_iterator_t *it);
/* Places a caller-owned iterator on the handle's value (what _new does without allocating). */
bool zyr_json_iterator_init(zyr_json_iterator_t *it, const zyr_json_t *h);
void zyr_json_iterator_reset(zyr_json_iterator_t *it);
uint64_t zyr_json_iterator_get_position(const zyr_json_iterator_t *it);
int zyr_json_iterator_type(const zyr_json_iterator_t *it);
bool zyr_json_iterator_next(zyr_json_iterator_t *it);
bool zyr_json_iterator_skip(zyr_json_iterator_t *it);
bool zyr_json_iterator_enter(zyr_json_iterator_t *it);
bool zyr_json_iterator_exit(zyr_json_iterator_t *it);
bool zyr_json_iterator_at_end(const zyr_json_iterator_t *it);
bool zyr_json_iterator_get_string(const zyr_json_iterator_t *it, const char **str, size_t *length);
char *zyr_json_iterator_get_string_dup(const zyr_json_iterator_t *it);
/* The same decoded copy (caller frees) with its length in *length (may be NULL): a string
 * holding an escaped NUL ("\u0000") keeps the bytes after it. */
char *zyr_json_iterator_get_string_dup_n(const zyr_json_iterator_t *it, size_t *length);
/* The number's exact value with any fraction dropped toward zero (1.9e3 reads 1900,
 * 1.5 reads 1); a value outside the type's range, or a negative one for the unsigned
 * reading, fails and leaves *out unchanged. */
bool zyr_json_iterator_get_int64(const zyr_json_iterator_t *it, int64_t *out);
bool zyr_json_iterator_get_uint64(const zyr_json_iterator_t *it, uint64_t *out);
bool zyr_json_iterator_get_double(const zyr_json_iterator_t *it, double *out);
bool zyr_json_iterator_get_bool(const zyr_json_iterator_t *it, bool *out);
bool zyr_json_iterator_is_null(const zyr_json_iterator_t *it);
bool zyr_json_iterator_find_key(zyr_json_iterator_t *it, const char *key, size_t key_len);
size_t zyr_json_iterator_array_length(const zyr_json_iterator_t *it);
size_t zyr_json_iterator_object_size(const zyr_json_iterator_t *it);

#ifdef __cplusplus
}

namespace zyr_json_detail {
// Decodes a raw string (escapes as written) into out, which has room for len + 1 bytes;
// returns the decoded length or -1 after logging the fault under `tag`.
long decode_string(const char *raw, size_t len, char *out, const char *tag);
// The bytes the number readers convert at the iterator: from the number's offset over
// every byte that may continue a number.
bool number_text(const zyr_json_iterator_t *it, const char **p, size_t *len);
}
#endif
