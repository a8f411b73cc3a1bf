/*
 * The SDK's JSON engine: one reference-counted handle type for parsed (read-only)
 * documents over a tape and for mutable documents (trees of value nodes).
 *
 * A parsed document owns its tape and any text it had to make (a UTF-8 copy of other
 * encodings, a file's contents); UTF-8 input given by the caller is not copied and must
 * outlive the document. The tape and the texts are released with the last handle of the
 * document (the root and every sub-handle taken from it), so parsing any number of
 * replies on a long-lived thread does not grow memory.
 *
 * Reference counts are plain: a handle and the handles taken from it are used by one
 * thread at a time. Any number of threads may parse at once.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "sdk/core/json/zyr_json_value.h"

#ifdef __cplusplus
extern "C" {
#endif

struct uint256;  /* uint256_t of the amounts module */

#define ZYR_JSON_MODE_IMMUTABLE 0
#define ZYR_JSON_MODE_MUTABLE 1

struct zyr_json_doc;

typedef struct zyr_json {
    int32_t ref_count;
    uint32_t mode;
    void *data;  /* parsed: the UTF-8 text; mutable: the value node */
    union {
        uint64_t size;                    /* parsed: text length */
        struct zyr_json_stage2 *builder;  /* mutable: builder state released with the tree, or NULL */
    };
    uint64_t *tape;
    uint64_t tape_entries;
    uint64_t position;  /* tape index of the value; 0 = document root */
    /* Private to the engine. */
    struct zyr_json_doc *doc_;  /* parsed: the document all its handles share */
    struct zyr_json *parent_;   /* borrowed: the handle this one holds a reference on */
    uint32_t owns_node_;        /* mutable: this handle frees its node tree */
} zyr_json_t;

typedef void (*zyr_json_object_foreach_cb)(const char *key, zyr_json_t *value, void *user_data);
typedef int (*zyr_json_array_sort_cb)(zyr_json_t *a, zyr_json_t *b);

/* Module and lifecycle. */
void zyr_json_init(void);
void zyr_json_set_debug(bool on);
bool zyr_json_get_debug(void);
int zyr_json_set_arch(int arch);
int zyr_json_get_arch(void);
const char *zyr_json_get_arch_name(int arch);
zyr_json_t *zyr_json_parse_buffer(const void *bytes, size_t length);
zyr_json_t *zyr_json_parse_string(const char *text);
zyr_json_t *zyr_json_tokener_parse_verbose(const char *text, int *error);
const char *zyr_json_tokener_error_desc(int code);
zyr_json_t *zyr_json_from_file(const char *path);
zyr_json_t *zyr_json_object_ref(zyr_json_t *h);
void zyr_json_object_free(zyr_json_t *h);
/* Frees what this thread keeps between parses (the pages of its last large document's
 * tape, kept so the next large parse reuses them). Also done at thread end. */
void zyr_json_cleanup_thread_arena(void);
bool zyr_json_is_mutable(const zyr_json_t *h);
bool zyr_json_is_immutable(const zyr_json_t *h);
uint32_t zyr_json_get_mode(const zyr_json_t *h);
/* Why the last parse on this thread failed (the first error it met), "" when none. */
const char *zyr_json_get_last_error(void);

/* Object members. */
bool zyr_json_object_get_ex(zyr_json_t *h, const char *key, zyr_json_t **value);
bool zyr_json_object_has_key(zyr_json_t *h, const char *key);
const char *zyr_json_object_get_string(zyr_json_t *h, const char *key);
const char *zyr_json_object_get_string_n(zyr_json_t *h, const char *key, size_t *length);
int zyr_json_object_get_int(zyr_json_t *h, const char *key);
int64_t zyr_json_object_get_int64(zyr_json_t *h, const char *key);
bool zyr_json_object_get_int64_ext(zyr_json_t *h, const char *key, int64_t *out);
uint64_t zyr_json_object_get_uint64(zyr_json_t *h, const char *key);
bool zyr_json_object_get_uint64_ext(zyr_json_t *h, const char *key, uint64_t *out);
uint64_t zyr_json_object_get_nanotime(zyr_json_t *h, const char *key);
int64_t zyr_json_object_get_time(zyr_json_t *h, const char *key);
int zyr_json_object_get_uint256(zyr_json_t *h, const char *key, struct uint256 *out);
double zyr_json_object_get_double(zyr_json_t *h, const char *key);
bool zyr_json_object_get_bool(zyr_json_t *h, const char *key);
zyr_json_t *zyr_json_object_get_array(zyr_json_t *h, const char *key);
zyr_json_t *zyr_json_object_get_object(zyr_json_t *h, const char *key);
size_t zyr_json_object_length(zyr_json_t *h);
void zyr_json_object_foreach(zyr_json_t *h, zyr_json_object_foreach_cb cb, void *user_data);

/* Array elements. */
size_t zyr_json_array_length(zyr_json_t *h);
zyr_json_t *zyr_json_array_get_idx(zyr_json_t *h, size_t idx);
const char *zyr_json_array_get_string(zyr_json_t *h, size_t idx);
const char *zyr_json_array_get_string_n(zyr_json_t *h, size_t idx, size_t *length);
int zyr_json_array_get_int(zyr_json_t *h, size_t idx);
int64_t zyr_json_array_get_int64(zyr_json_t *h, size_t idx);
double zyr_json_array_get_double(zyr_json_t *h, size_t idx);
bool zyr_json_array_get_bool(zyr_json_t *h, size_t idx);
zyr_json_t *zyr_json_array_get_object(zyr_json_t *h, size_t idx);
zyr_json_t *zyr_json_array_get_array(zyr_json_t *h, size_t idx);

/* The handle's own value. */
int zyr_json_get_type(zyr_json_t *h);
bool zyr_json_is_array(zyr_json_t *h);
bool zyr_json_is_object(zyr_json_t *h);
bool zyr_json_is_int(zyr_json_t *h);
bool zyr_json_is_string(zyr_json_t *h);
bool zyr_json_is_double(zyr_json_t *h);
bool zyr_json_is_bool(zyr_json_t *h);
bool zyr_json_is_null(zyr_json_t *h);
const char *zyr_json_get_string(zyr_json_t *h);
const char *zyr_json_get_string_n(zyr_json_t *h, size_t *length);
int zyr_json_get_int(zyr_json_t *h);
int64_t zyr_json_get_int64(zyr_json_t *h);
uint64_t zyr_json_get_uint64(zyr_json_t *h);
uint64_t zyr_json_get_nanotime(zyr_json_t *h);
double zyr_json_get_double(zyr_json_t *h);
bool zyr_json_get_bool(zyr_json_t *h);

/* Building and changing (mutable documents only; 0 success, -1 failure). */
zyr_json_t *zyr_json_object_new(void);
zyr_json_t *zyr_json_array_new(void);
zyr_json_t *zyr_json_object_new_int(int v);
zyr_json_t *zyr_json_object_new_int64(int64_t v);
zyr_json_t *zyr_json_object_new_uint64(uint64_t v);
zyr_json_t *zyr_json_object_new_string(const char *s);
zyr_json_t *zyr_json_object_new_string_len(const char *s, int len);
zyr_json_t *zyr_json_object_new_double(double v);
zyr_json_t *zyr_json_object_new_bool(int v);
int zyr_json_object_add_string(zyr_json_t *o, const char *key, const char *s);
int zyr_json_object_add_string_len(zyr_json_t *o, const char *key, const char *s, int len);
int zyr_json_object_add_int(zyr_json_t *o, const char *key, int v);
int zyr_json_object_add_int64(zyr_json_t *o, const char *key, int64_t v);
int zyr_json_object_add_uint64(zyr_json_t *o, const char *key, uint64_t v);
int zyr_json_object_add_nanotime(zyr_json_t *o, const char *key, uint64_t v);
int zyr_json_object_add_time(zyr_json_t *o, const char *key, int64_t v);
int zyr_json_object_add_uint256(zyr_json_t *o, const char *key, const struct uint256 *v);
int zyr_json_object_add_double(zyr_json_t *o, const char *key, double v);
int zyr_json_object_add_bool(zyr_json_t *o, const char *key, int v);
int zyr_json_object_add_null(zyr_json_t *o, const char *key);
int zyr_json_object_add_object(zyr_json_t *o, const char *key, zyr_json_t *value);
int zyr_json_object_add_array(zyr_json_t *o, const char *key, zyr_json_t *value);
int zyr_json_object_set_string(zyr_json_t *o, const char *key, const char *s);
int zyr_json_object_set_string_n(zyr_json_t *o, const char *key, const char *s, int len);
int zyr_json_object_set_int(zyr_json_t *o, const char *key, int v);
int zyr_json_object_set_double(zyr_json_t *o, const char *key, double v);
int zyr_json_object_set_bool(zyr_json_t *o, const char *key, int v);
int zyr_json_object_del(zyr_json_t *o, const char *key);
int zyr_json_array_add(zyr_json_t *a, zyr_json_t *item);
int zyr_json_array_insert_string(zyr_json_t *a, size_t idx, const char *s);
int zyr_json_array_insert_int(zyr_json_t *a, size_t idx, int v);
int zyr_json_array_insert_double(zyr_json_t *a, size_t idx, double v);
int zyr_json_array_insert_bool(zyr_json_t *a, size_t idx, int v);
int zyr_json_array_insert_object(zyr_json_t *a, size_t idx, zyr_json_t *value);
int zyr_json_array_insert_array(zyr_json_t *a, size_t idx, zyr_json_t *value);
int zyr_json_array_del_idx(zyr_json_t *a, size_t idx, size_t count);
int zyr_json_array_sort(zyr_json_t *a, zyr_json_array_sort_cb cmp);

/* Writing (compact text; the "pretty" forms give the same text). */
char *zyr_json_to_string(zyr_json_t *h);
char *zyr_json_to_string_pretty(zyr_json_t *h);
char *zyr_json_value_serialize(const zyr_json_value_t *v);
char *zyr_json_value_serialize_pretty(const zyr_json_value_t *v);
/* Replaces the file at path with the compact text, whole or not at all (zyr_file_replace,
 * mode 0644 narrowed to an existing file's): 0, or -1 with the old file kept. */
int zyr_json_to_file(const char *path, zyr_json_t *h);
void zyr_json_print_object(zyr_json_t *h, FILE *stream, int level);

#ifdef __cplusplus
}
#endif
