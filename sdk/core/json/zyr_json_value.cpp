/*
 * Value nodes (the unit of mutable documents) and the stage-2 reference builder.
 */
#include "sdk/core/json/zyr_json_value.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_string_ref.h"

using namespace zyr_json_detail;

namespace {

// Creates, fills, searches and frees trees of value nodes, and links matching brackets in a
// stage-1 entry list. Each create function takes a zeroed node from s_node and, when the value
// does not fit inside it, attaches a heap block through node_set_ptr. A successful add hands the
// child to its container, so one free on the root releases the whole tree and a node must sit in
// one container only. A failed add leaves the child with the caller.
const char *const TAG = "zyr_json_stage2_ref";

zyr_json_value_t *s_node(uint8_t type, const char *what)
{
    // Zeroed memory means no heap flag and an inline value of 0, so a node is valid to free before
    // any storage is attached.
    zyr_json_value_t *v = (zyr_json_value_t *)calloc(1, sizeof(zyr_json_value_t));
    if (!v) {
        zj_error(TAG, "%s", what);
        return nullptr;
    }
    v->type = type;
    return v;
}

}  // namespace

namespace zyr_json_detail {

int64_t node_int(const zyr_json_value_t *v)
{
    if (!v || v->type != ZYR_JSON_TYPE_INT) return 0;
    if (v->flags & ZYR_JSON_FLAG_HEAP) return *(const int64_t *)node_ptr(v);
    // The cast through int32_t restores the sign: -1 is kept as lo 0xFFFFFFFF and comes back as
    // -1, not 4294967295.
    return (int64_t)(int32_t)v->lo;
}

bool node_set_ptr(zyr_json_value_t *v, uint8_t type, void *p)
{
    uintptr_t u = (uintptr_t)p;
    // Checked before any field is written, so a refused address leaves the node unchanged and the
    // block still belongs to the caller. An accepted one is split in two: 0x7F1234567890 gives hi
    // 0x7F12 and lo 0x34567890, which node_ptr joins again.
    if ((uint64_t)u >> 48) return false;
    v->type = type;
    v->flags = ZYR_JSON_FLAG_HEAP;
    v->hi = (uint16_t)((uint64_t)u >> 32);
    v->lo = (uint32_t)u;
    return true;
}

bool array_reserve(array_store *a, size_t want)
{
    // Capacity doubles until it covers the request: from 8, a want of 20 goes through 16 to 32.
    // Only capacity changes; count stays, and the new slots hold no valid pointers until they are
    // filled.
    if (want <= a->capacity) return true;
    size_t nc = a->capacity ? a->capacity : 8;
    while (nc < want) nc *= 2;
    void *p = realloc(a->elements, nc * sizeof(zyr_json_value_t *));
    // A failed realloc leaves the old block alive, and since elements and capacity are not yet
    // touched the array stays usable.
    if (!p) {
        zj_error(TAG, "Failed to grow array to %zu elements", nc);
        return false;
    }
    a->elements = (zyr_json_value_t **)p;
    a->capacity = nc;
    return true;
}

bool pair_brackets(zyr_json_stage1_t *s)
{
    // Matches brackets with a stack of entry indices, where each closer must fit the latest
    // opener. For the entries of [{}], numbered 0 to 3, entry 2 pops 1 and entry 3 pops 0, giving
    // the pairs 1-2 and 0-3. On failure, pairs found earlier remain set, so they mean nothing
    // unless the result is true.
    s->bracket_depth = 0;
    for (size_t i = 0; i < s->count; i++) {
        zyr_json_struct_index_t &e = s->indices[i];
        if (e.kind != ZYR_JSON_TOKEN_STRUCTURAL) continue;
        if (e.ch == '[' || e.ch == '{') {
            // Tested before the push, so the stack is never written past the nesting limit.
            if (s->bracket_depth >= ZYR_JSON_MAX_DEPTH) goto fail;
            s->bracket_stack[s->bracket_depth++] = (uint32_t)i;
        } else if (e.ch == ']' || e.ch == '}') {
            if (!s->bracket_depth) goto fail;
            uint32_t o = s->bracket_stack[--s->bracket_depth];
            if (s->indices[o].ch != (e.ch == ']' ? '[' : '{')) goto fail;
            s->indices[o].pair = (uint32_t)i;
            e.pair = o;
        }
    }
    // Anything left on the stack is an opener without a closer.
    if (s->bracket_depth) goto fail;
    return true;
fail:
    s->error_code = ZYR_JSON_STAGE1_ERROR_SYNTAX;
    return false;
}

}  // namespace zyr_json_detail

extern "C" {

zyr_json_value_t *zyr_json_value_v2_create_null(void) { return s_node(ZYR_JSON_TYPE_NULL, "Failed to allocate null value"); }

zyr_json_value_t *zyr_json_value_v2_create_bool(bool b)
{
    zyr_json_value_t *v = s_node(ZYR_JSON_TYPE_BOOLEAN, "Failed to allocate bool value");
    if (v) v->lo = b ? 1 : 0;
    return v;
}

zyr_json_value_t *zyr_json_value_v2_create_int(int64_t x)
{
    zyr_json_value_t *v = s_node(ZYR_JSON_TYPE_INT, "Failed to allocate 8-byte int value");
    if (!v) return nullptr;
    // Values in the 32-bit range stay inside the node; 3000000000, for instance, gets its own
    // 8-byte block. node_int tells the two apart by the heap flag.
    if (x >= INT32_MIN && x <= INT32_MAX) {
        v->lo = (uint32_t)(int32_t)x;
        return v;
    }
    int64_t *p = (int64_t *)malloc(sizeof(int64_t));
    // Either the allocation or the packing may have failed; free accepts null, so one cleanup path
    // serves both.
    if (!p || !node_set_ptr(v, ZYR_JSON_TYPE_INT, p)) {
        zj_error(TAG, "Failed to allocate int64 storage");
        free(p);
        free(v);
        return nullptr;
    }
    *p = x;
    return v;
}

zyr_json_value_t *zyr_json_value_v2_create_double(double d)
{
    zyr_json_value_t *v = s_node(ZYR_JSON_TYPE_DOUBLE, "Failed to allocate 8-byte double value");
    if (!v) return nullptr;
    // A double needs all 64 bits, more than the 48 a node has beside its type and flags, so it is
    // stored on the heap whatever its value.
    double *p = (double *)malloc(sizeof(double));
    if (!p || !node_set_ptr(v, ZYR_JSON_TYPE_DOUBLE, p)) {
        zj_error(TAG, "Failed to allocate double storage");
        free(p);
        free(v);
        return nullptr;
    }
    *p = d;
    return v;
}

zyr_json_value_t *zyr_json_value_v2_create_string(const char *data, size_t length)
{
    if (!data) {
        zj_error(TAG, "NULL string data");
        return nullptr;
    }
    zyr_json_value_t *v = s_node(ZYR_JSON_TYPE_STRING, "Failed to allocate 8-byte string value");
    if (!v) return nullptr;
    // sizeof(string_store) already includes one byte of text, which leaves room for the
    // terminator. The comparison keeps the sum from wrapping round to a small allocation.
    string_store *s = length > SIZE_MAX - sizeof(string_store) ? nullptr
                                                               : (string_store *)malloc(sizeof(string_store) + length);
    if (!s || !node_set_ptr(v, ZYR_JSON_TYPE_STRING, s)) {
        zj_error(TAG, "Failed to allocate string data (%zu bytes)", length + 1);
        free(s);
        free(v);
        return nullptr;
    }
    // The stored length is the real one: data may contain zero bytes, and the terminator is not
    // counted.
    s->length = length;
    memcpy(s->text, data, length);
    s->text[length] = 0;
    return v;
}

zyr_json_value_t *zyr_json_value_v2_create_array(void)
{
    zyr_json_value_t *v = s_node(ZYR_JSON_TYPE_ARRAY, "Failed to allocate 8-byte array value");
    if (!v) return nullptr;
    array_store *a = (array_store *)calloc(1, sizeof(array_store));
    if (!a || !node_set_ptr(v, ZYR_JSON_TYPE_ARRAY, a)) {
        zj_error(TAG, "Failed to allocate array storage");
        free(a);
        free(v);
        return nullptr;
    }
    a->elements = (zyr_json_value_t **)calloc(8, sizeof(zyr_json_value_t *));
    if (!a->elements) {
        zj_error(TAG, "Failed to allocate array elements");
        free(a);
        free(v);
        return nullptr;
    }
    a->capacity = 8;
    return v;
}

zyr_json_value_t *zyr_json_value_v2_create_object(void)
{
    zyr_json_value_t *v = s_node(ZYR_JSON_TYPE_OBJECT, "Failed to allocate 8-byte object value");
    if (!v) return nullptr;
    object_store *o = (object_store *)calloc(1, sizeof(object_store));
    if (!o || !node_set_ptr(v, ZYR_JSON_TYPE_OBJECT, o)) {
        zj_error(TAG, "Failed to allocate object storage");
        free(o);
        free(v);
        return nullptr;
    }
    o->keys = (char **)calloc(8, sizeof(char *));
    o->values = (zyr_json_value_t **)calloc(8, sizeof(zyr_json_value_t *));
    // One of the two arrays may exist when the other failed, so both are freed along with the
    // store and the node.
    if (!o->keys || !o->values) {
        zj_error(TAG, "Failed to allocate object storage arrays");
        free(o->keys);
        free(o->values);
        free(o);
        free(v);
        return nullptr;
    }
    o->capacity = 8;
    return v;
}

void zyr_json_value_v2_free(zyr_json_value_t *v)
{
    if (!v) return;
    // Iterative over an explicit stack: a deep tree must not exhaust the call stack.
    std::vector<zyr_json_value_t *> todo;
    todo.push_back(v);
    while (!todo.empty()) {
        zyr_json_value_t *n = todo.back();
        todo.pop_back();
        // Inline nodes have no block. For containers, the children are queued and the arrays freed
        // before the store that points to them.
        if (n->flags & ZYR_JSON_FLAG_HEAP) {
            void *p = node_ptr(n);
            if (n->type == ZYR_JSON_TYPE_ARRAY) {
                array_store *a = (array_store *)p;
                for (size_t i = 0; i < a->count; i++)
                    if (a->elements[i]) todo.push_back(a->elements[i]);
                free(a->elements);
            } else if (n->type == ZYR_JSON_TYPE_OBJECT) {
                object_store *o = (object_store *)p;
                for (size_t i = 0; i < o->count; i++) {
                    // Keys are the object's own copies, made in zyr_json_object_v2_add.
                    free(o->keys[i]);
                    if (o->values[i]) todo.push_back(o->values[i]);
                }
                free(o->keys);
                free(o->values);
            }
            free(p);
        }
        free(n);
    }
}

bool zyr_json_array_v2_add(zyr_json_value_t *array, zyr_json_value_t *element)
{
    if (!array || array->type != ZYR_JSON_TYPE_ARRAY) {
        zj_error(TAG, "Invalid array");
        return false;
    }
    if (!element) {
        zj_error(TAG, "NULL element");
        return false;
    }
    array_store *a = node_array(array);
    if (!a) {
        zj_error(TAG, "Array has no storage");
        return false;
    }
    // Growth comes before the store, so a failure leaves the array as it was.
    if (a->count == a->capacity && !array_reserve(a, a->capacity * 2)) return false;
    a->elements[a->count++] = element;
    return true;
}

bool zyr_json_object_v2_add(zyr_json_value_t *object, const char *key, zyr_json_value_t *value)
{
    if (!object || object->type != ZYR_JSON_TYPE_OBJECT) {
        zj_error(TAG, "Invalid object");
        return false;
    }
    if (!key || !value) {
        zj_error(TAG, "NULL key or value");
        return false;
    }
    object_store *o = node_object(object);
    if (!o) {
        zj_error(TAG, "Object has no storage");
        return false;
    }
    for (size_t i = 0; i < o->count; i++) {
        // A repeated key is refused, not replaced: the first value stays, and the caller still
        // owns the new one. The scan makes each add linear in the number of members.
        if (!strcmp(o->keys[i], key)) {
            zj_log(ZYR_LOG_WARNING, TAG, "Duplicate key: %s", key);
            return false;
        }
    }
    if (o->count == o->capacity) {
        size_t nc = o->capacity ? o->capacity * 2 : 8;
        char **nk = (char **)realloc(o->keys, nc * sizeof(char *));
        // realloc may have moved the keys, so the new address is saved even if growing the values
        // then fails. Capacity stays at the old figure in that case, which both arrays still
        // satisfy, and a later add can try again.
        if (nk) o->keys = nk;
        zyr_json_value_t **nv = nk ? (zyr_json_value_t **)realloc(o->values, nc * sizeof(zyr_json_value_t *)) : nullptr;
        if (!nk || !nv) {
            zj_error(TAG, "Failed to grow object to %zu pairs", nc);
            return false;
        }
        o->values = nv;
        o->capacity = nc;
    }
    // Copied before anything is stored, so running out of memory here adds no half-filled pair.
    // The caller keeps its own key string.
    char *k = strdup(key);
    if (!k) {
        zj_error(TAG, "Failed to allocate key copy");
        return false;
    }
    o->keys[o->count] = k;
    o->values[o->count] = value;
    o->count++;
    return true;
}

zyr_json_value_t *zyr_json_object_v2_get(const zyr_json_value_t *object, const char *key)
{
    // node_object gives null for a null node or another type, so those read as a missing key. A
    // found value is still owned by the object and must not be freed by the caller.
    object_store *o = node_object(object);
    if (!o || !key) return nullptr;
    for (size_t i = 0; i < o->count; i++)
        if (!strcmp(o->keys[i], key)) return o->values[i];
    return nullptr;
}

zyr_json_value_t *zyr_json_array_v2_get(const zyr_json_value_t *array, size_t index)
{
    (void)array;
    (void)index;
    // Neither argument is read: every call logs an error and returns null, so the result says
    // nothing about the array.
    zj_error(TAG, "zyr_json_array_v2_get: REMOVED in Phase 2.0.4 - use zyr_json_array_get_idx() with wrapper");
    return nullptr;
}

}  // extern "C"
