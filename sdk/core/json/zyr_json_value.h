/*
 * JSON value nodes and the stage-2 reference builder.
 *
 * A value node is one 8-byte word: type, flags, and either an inline value or a packed
 * 48-bit pointer to its heap storage (bit 6 of the flags). Mutable documents are trees
 * of nodes; a container owns its members. One thread changes a tree at a time.
 *
 * The stage-2 builder turns stage-1 entries into reference words that point back into
 * the text, all taken from per-thread arenas. A container reference names its member
 * list through the builder's container table, which keeps the list's whole address.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/json/zyr_arena.h"
#include "sdk/core/json/zyr_json_stage1.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_JSON_TYPE_NULL = 0,
    ZYR_JSON_TYPE_BOOLEAN = 1,
    ZYR_JSON_TYPE_DOUBLE = 2,
    ZYR_JSON_TYPE_INT = 3,
    ZYR_JSON_TYPE_UINT64 = 4,
    ZYR_JSON_TYPE_UINT256 = 6,
    ZYR_JSON_TYPE_OBJECT = 7,
    ZYR_JSON_TYPE_ARRAY = 8,
    ZYR_JSON_TYPE_STRING = 9,
};

#define ZYR_JSON_FLAG_HEAP 0x40
#define ZYR_JSON_REF_ESCAPES 0x01
#define ZYR_JSON_REF_LONG 0x08

typedef struct zyr_json_value {
    uint8_t type;
    uint8_t flags;
    uint16_t hi;
    uint32_t lo;
} zyr_json_value_t;

zyr_json_value_t *zyr_json_value_v2_create_null(void);
zyr_json_value_t *zyr_json_value_v2_create_bool(bool v);
zyr_json_value_t *zyr_json_value_v2_create_int(int64_t v);
zyr_json_value_t *zyr_json_value_v2_create_double(double v);
zyr_json_value_t *zyr_json_value_v2_create_string(const char *data, size_t length);
zyr_json_value_t *zyr_json_value_v2_create_array(void);
zyr_json_value_t *zyr_json_value_v2_create_object(void);
void zyr_json_value_v2_free(zyr_json_value_t *v);
bool zyr_json_array_v2_add(zyr_json_value_t *array, zyr_json_value_t *element);
bool zyr_json_object_v2_add(zyr_json_value_t *object, const char *key, zyr_json_value_t *value);
zyr_json_value_t *zyr_json_object_v2_get(const zyr_json_value_t *object, const char *key);
zyr_json_value_t *zyr_json_array_v2_get(const zyr_json_value_t *array, size_t index);

/* Stage-2 builder. */
enum {
    ZYR_JSON_STAGE2_SUCCESS = 0,
    ZYR_JSON_STAGE2_ERROR_INVALID_INPUT = 1,
    ZYR_JSON_STAGE2_ERROR_OUT_OF_MEMORY = 2,
    ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN = 3,
    ZYR_JSON_STAGE2_ERROR_INVALID_NUMBER = 4,
    ZYR_JSON_STAGE2_ERROR_INVALID_STRING = 5,
    ZYR_JSON_STAGE2_ERROR_INVALID_LITERAL = 6,
    ZYR_JSON_STAGE2_ERROR_UNEXPECTED_END = 7,
    ZYR_JSON_STAGE2_ERROR_MISMATCHED_BRACKETS = 8,
    ZYR_JSON_STAGE2_ERROR_MISSING_VALUE = 9,
    ZYR_JSON_STAGE2_ERROR_MISSING_COLON = 10,
    ZYR_JSON_STAGE2_ERROR_DUPLICATE_KEY = 11,
};

typedef enum zyr_json_size_class {
    ZYR_JSON_SIZE_TINY = 0,
    ZYR_JSON_SIZE_SMALL = 1,
    ZYR_JSON_SIZE_LARGE = 2,
} zyr_json_size_class_t;

/* One container of a build: the member list's address (never truncated) and the full count. */
typedef struct zyr_json_stage2_container {
    uint32_t *members;  /* objects: key/value index pairs; arrays: element indices */
    uint32_t count;
} zyr_json_stage2_container_t;

typedef struct zyr_json_stage2 {
    const uint8_t *input;
    size_t input_size;
    const zyr_json_struct_index_t *indices;
    size_t index_count;
    size_t pos;  /* current entry */
    size_t depth;
    size_t max_depth;
    zyr_json_value_t *refs;
    size_t ref_count;
    size_t ref_capacity;
    uint32_t root_ref;
    bool has_root;
    zyr_json_stage2_container_t *containers;
    size_t container_count;
    size_t container_capacity;
    zyr_arena_t *arena;
    zyr_string_pool_t *pool;
    zyr_json_size_class_t size_class;
    uint32_t *array_sizes;   /* optional container size table (large texts) */
    uint32_t *object_sizes;
    size_t array_seen, object_seen, array_total, object_total;
    int32_t error_code;
    size_t error_position;
    char error_message[256];
    size_t objects, arrays, strings, numbers;
} zyr_json_stage2_t;

zyr_json_stage2_t *zyr_json_stage2_new(const zyr_json_stage1_t *stage1);
int zyr_json_stage2_run(zyr_json_stage2_t *b);
zyr_json_value_t *zyr_json_stage2_get_root(zyr_json_stage2_t *b);
void zyr_json_stage2_get_stats(const zyr_json_stage2_t *b, size_t *objects, size_t *arrays, size_t *strings,
                               size_t *numbers);
/* Releases the state. When it was the thread's last live build of its size class, that
 * class's arena is reset and its string pool emptied, so repeated builds do not grow. */
void zyr_json_stage2_free(zyr_json_stage2_t *b);
const char *zyr_json_stage2_error_to_string(int code);

/* Reference words. */
zyr_json_value_t zyr_json_from_string(uint32_t offset, size_t length, bool escapes);
zyr_json_value_t zyr_json_from_number(uint32_t offset, size_t length, int kind);
zyr_json_value_t zyr_json_from_boolean(uint32_t offset, bool value);
zyr_json_value_t zyr_json_from_null(uint32_t offset);

#ifdef __cplusplus
}

namespace zyr_json_detail {

struct array_store {
    zyr_json_value_t **elements;
    size_t count;
    size_t capacity;
};
struct object_store {
    char **keys;
    zyr_json_value_t **values;
    size_t count;
    size_t capacity;
};
struct string_store {
    size_t length;
    char text[1];
};

inline void *node_ptr(const zyr_json_value_t *v)
{
    return (v->flags & ZYR_JSON_FLAG_HEAP) ? (void *)(((uintptr_t)v->hi << 32) | (uintptr_t)v->lo) : nullptr;
}
inline array_store *node_array(const zyr_json_value_t *v)
{
    return v && v->type == ZYR_JSON_TYPE_ARRAY ? (array_store *)node_ptr(v) : nullptr;
}
inline object_store *node_object(const zyr_json_value_t *v)
{
    return v && v->type == ZYR_JSON_TYPE_OBJECT ? (object_store *)node_ptr(v) : nullptr;
}
inline string_store *node_string(const zyr_json_value_t *v)
{
    return v && v->type == ZYR_JSON_TYPE_STRING ? (string_store *)node_ptr(v) : nullptr;
}
// Integer value of an integer node (inline or heap).
int64_t node_int(const zyr_json_value_t *v);
// Wraps a heap block into a node of the given type (false when the address does not fit
// the node's 48 bits, which user-space addresses on the supported platforms always do).
bool node_set_ptr(zyr_json_value_t *v, uint8_t type, void *p);
// The array growth used by both the node storage and the insert operations.
bool array_reserve(array_store *a, size_t want);
// Pairing pass over stage-1 entries (nesting at most ZYR_JSON_MAX_DEPTH); sets the pair
// indices, or sets error code 5 and returns false.
bool pair_brackets(zyr_json_stage1_t *s);

}  // namespace zyr_json_detail
#endif
