/*
 * Building and changing mutable documents: constructors, object members (add, set,
 * delete) and array elements (append, insert, delete, sort). Parsed documents are
 * read-only and every operation here refuses them. One thread changes a tree at a time.
 */
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_doc.h"
#include "sdk/core/json/zyr_json_log.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json";

bool s_mutable_object(zyr_json_t *o)
{
    if (!o || o->mode != ZYR_JSON_MODE_MUTABLE || !o->data || ((zyr_json_value_t *)o->data)->type != ZYR_JSON_TYPE_OBJECT) {
        zj_log(ZYR_LOG_ERROR, TAG, "Not an object");
        return false;
    }
    return true;
}

// Adds a freshly made node under `key`; the node is freed when the add is refused.
int s_add_node(zyr_json_t *o, const char *key, zyr_json_value_t *node, const char *make_fail, const char *add_fail)
{
    if (!node) {
        zj_log(ZYR_LOG_ERROR, TAG, "%s", make_fail);
        return -1;
    }
    if (!zyr_json_object_v2_add((zyr_json_value_t *)o->data, key, node)) {
        if (add_fail) zj_log(ZYR_LOG_ERROR, TAG, "%s", add_fail);
        zyr_json_value_v2_free(node);
        return -1;
    }
    return 0;
}

int s_member_op_check(zyr_json_t *o, const char *key)
{
    if (!o || !key) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL object or key");
        return -1;
    }
    return s_mutable_object(o) ? 0 : -1;
}

int s_string_op_check(zyr_json_t *o, const char *key)
{
    if (!o || !key) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL object or key");
        return -1;
    }
    if (o->mode == ZYR_JSON_MODE_IMMUTABLE) {
        zj_log(ZYR_LOG_ERROR, TAG, "Cannot mutate IMMUTABLE JSON (parsed JSON is read-only)");
        return -1;
    }
    return s_mutable_object(o) ? 0 : -1;
}

zyr_json_value_t *s_make_uint64(uint64_t v)
{
    if (v <= (uint64_t)INT64_MAX) return zyr_json_value_v2_create_int((int64_t)v);
    zyr_json_value_t *n = (zyr_json_value_t *)calloc(1, sizeof(zyr_json_value_t));
    if (!n) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate value");
        return nullptr;
    }
    uint64_t *p = (uint64_t *)malloc(sizeof(uint64_t));
    if (!p || !node_set_ptr(n, ZYR_JSON_TYPE_UINT64, p)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate uint64 storage");
        free(p);
        free(n);
        return nullptr;
    }
    *p = v;
    return n;
}

// The node a container may take from a handle: only one its handle still owns. A node
// already in a tree (a borrowed handle, or a handle added before) would end up with two
// owners and be freed twice.
zyr_json_value_t *s_take_node(zyr_json_t *h)
{
    if (!h || h->mode != ZYR_JSON_MODE_MUTABLE || !h->data || !h->owns_node_) return nullptr;
    return (zyr_json_value_t *)h->data;
}

void s_release_ownership(zyr_json_t *h) { h->owns_node_ = 0; }

// True when putting `node` into the container of handle `c` would make a cycle: the
// container is the node itself or lies somewhere below it. A container whose handle owns
// it is the root of its own tree and cannot lie below another root, so only containers
// reached through borrowed or already added handles need the walk.
bool s_would_cycle(const zyr_json_t *c, const zyr_json_value_t *node)
{
    if (node == c->data) return true;
    if (c->owns_node_) return false;
    std::vector<const zyr_json_value_t *> todo{node};
    while (!todo.empty()) {
        const zyr_json_value_t *v = todo.back();
        todo.pop_back();
        if (v == c->data) return true;
        if (array_store *a = node_array(v)) {
            for (size_t i = 0; i < a->count; i++)
                if (a->elements[i]) todo.push_back(a->elements[i]);
        } else if (object_store *o = node_object(v)) {
            for (size_t i = 0; i < o->count; i++)
                if (o->values[i]) todo.push_back(o->values[i]);
        }
    }
    return false;
}

array_store *s_mutable_array(zyr_json_t *a)
{
    if (!a || a->mode != ZYR_JSON_MODE_MUTABLE || !a->data || ((zyr_json_value_t *)a->data)->type != ZYR_JSON_TYPE_ARRAY) {
        zj_log(ZYR_LOG_ERROR, TAG, "Not an array");
        return nullptr;
    }
    array_store *s = node_array((zyr_json_value_t *)a->data);
    if (!s) zj_log(ZYR_LOG_ERROR, TAG, "Invalid array storage");
    return s;
}

int s_insert(array_store *s, size_t idx, zyr_json_value_t *node)
{
    if (s->count == s->capacity && !array_reserve(s, s->capacity ? s->capacity * 2 : 8)) return -1;
    if (idx >= s->count) {
        s->elements[s->count++] = node;
        return 0;
    }
    memmove(s->elements + idx + 1, s->elements + idx, (s->count - idx) * sizeof(zyr_json_value_t *));
    s->elements[idx] = node;
    s->count++;
    return 0;
}

int s_insert_new(zyr_json_t *a, size_t idx, zyr_json_value_t *node, const char *make_fail)
{
    if (!a) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL array or element");
        zyr_json_value_v2_free(node);
        return -1;
    }
    array_store *s = s_mutable_array(a);
    if (!s) {
        zyr_json_value_v2_free(node);
        return -1;
    }
    if (!node) {
        zj_log(ZYR_LOG_ERROR, TAG, "%s", make_fail);
        return -1;
    }
    if (s_insert(s, idx, node)) {
        zyr_json_value_v2_free(node);
        return -1;
    }
    return 0;
}

}  // namespace

extern "C" {

zyr_json_t *zyr_json_object_new(void) { return wrap_node(zyr_json_value_v2_create_object()); }
zyr_json_t *zyr_json_array_new(void) { return wrap_node(zyr_json_value_v2_create_array()); }
zyr_json_t *zyr_json_object_new_int(int v) { return wrap_node(zyr_json_value_v2_create_int(v)); }
zyr_json_t *zyr_json_object_new_int64(int64_t v) { return wrap_node(zyr_json_value_v2_create_int(v)); }

// Kept exactly, as zyr_json_object_add_uint64 keeps it: stored as a negative integer, a
// value above INT64_MAX would be written and read back as a different number.
zyr_json_t *zyr_json_object_new_uint64(uint64_t v) { return wrap_node(s_make_uint64(v)); }

zyr_json_t *zyr_json_object_new_string(const char *s)
{
    if (!s) return nullptr;
    size_t n = strlen(s);
    if (n > (size_t)INT_MAX) return nullptr;
    return wrap_node(zyr_json_value_v2_create_string(s, n));
}

zyr_json_t *zyr_json_object_new_string_len(const char *s, int len)
{
    if (!s || len < 0) return nullptr;
    return wrap_node(zyr_json_value_v2_create_string(s, (size_t)len));
}

zyr_json_t *zyr_json_object_new_double(double v) { return wrap_node(zyr_json_value_v2_create_double(v)); }
zyr_json_t *zyr_json_object_new_bool(int v) { return wrap_node(zyr_json_value_v2_create_bool(v != 0)); }

int zyr_json_object_add_string(zyr_json_t *o, const char *key, const char *s)
{
    if (s_string_op_check(o, key)) return -1;
    if (!s) return s_add_node(o, key, zyr_json_value_v2_create_null(), "Failed to create null value", nullptr);
    return s_add_node(o, key, zyr_json_value_v2_create_string(s, strlen(s)), "Failed to create string value", nullptr);
}

int zyr_json_object_add_string_len(zyr_json_t *o, const char *key, const char *s, int len)
{
    if (s_string_op_check(o, key)) return -1;
    if (len < 0) {
        zj_log(ZYR_LOG_ERROR, TAG, "Invalid length: %d", len);
        return -1;
    }
    if (!s) return s_add_node(o, key, zyr_json_value_v2_create_null(), "Failed to create null value", nullptr);
    return s_add_node(o, key, zyr_json_value_v2_create_string(s, (size_t)len), "Failed to create string value", nullptr);
}

int zyr_json_object_add_int(zyr_json_t *o, const char *key, int v)
{
    if (s_member_op_check(o, key)) return -1;
    return s_add_node(o, key, zyr_json_value_v2_create_int(v), "Failed to create int value", nullptr);
}

int zyr_json_object_add_int64(zyr_json_t *o, const char *key, int64_t v)
{
    if (s_member_op_check(o, key)) return -1;
    return s_add_node(o, key, zyr_json_value_v2_create_int(v), "Failed to create int value", nullptr);
}

int zyr_json_object_add_uint64(zyr_json_t *o, const char *key, uint64_t v)
{
    if (s_member_op_check(o, key)) return -1;
    return s_add_node(o, key, s_make_uint64(v), "Failed to create uint64 value", "Failed to add value to object");
}

int zyr_json_object_add_nanotime(zyr_json_t *o, const char *key, uint64_t v) { return zyr_json_object_add_uint64(o, key, v); }

int zyr_json_object_add_time(zyr_json_t *o, const char *key, int64_t v) { return zyr_json_object_add_int64(o, key, v); }

int zyr_json_object_add_uint256(zyr_json_t *o, const char *key, const struct uint256 *v)
{
    if (s_member_op_check(o, key)) return -1;
    if (!v) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL object or key");
        return -1;
    }
    zyr_json_value_t *n = (zyr_json_value_t *)calloc(1, sizeof(zyr_json_value_t));
    if (!n) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate 8-byte value");
        return -1;
    }
    void *p = malloc(32);
    if (!p || !node_set_ptr(n, ZYR_JSON_TYPE_UINT256, p)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate uint256 storage");
        free(p);
        free(n);
        return -1;
    }
    memcpy(p, v, 32);
    return s_add_node(o, key, n, "Failed to allocate uint256 storage", "Failed to add value to object");
}

int zyr_json_object_add_double(zyr_json_t *o, const char *key, double v)
{
    if (s_member_op_check(o, key)) return -1;
    return s_add_node(o, key, zyr_json_value_v2_create_double(v), "Failed to create double value", nullptr);
}

int zyr_json_object_add_bool(zyr_json_t *o, const char *key, int v)
{
    if (s_member_op_check(o, key)) return -1;
    return s_add_node(o, key, zyr_json_value_v2_create_bool(v != 0), "Failed to create bool value", nullptr);
}

int zyr_json_object_add_null(zyr_json_t *o, const char *key)
{
    if (s_member_op_check(o, key)) return -1;
    return s_add_node(o, key, zyr_json_value_v2_create_null(), "Failed to create null value", nullptr);
}

static int s_add_handle(zyr_json_t *o, const char *key, zyr_json_t *value)
{
    if (!o || !key || !value) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL object, key or value");
        return -1;
    }
    if (!s_mutable_object(o)) return -1;
    zyr_json_value_t *node = s_take_node(value);
    if (!node) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL value");
        return -1;
    }
    if (s_would_cycle(o, node)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Value contains the object it is added to");
        return -1;
    }
    if (!zyr_json_object_v2_add((zyr_json_value_t *)o->data, key, node)) return -1;
    s_release_ownership(value);
    return 0;
}

int zyr_json_object_add_object(zyr_json_t *o, const char *key, zyr_json_t *value) { return s_add_handle(o, key, value); }
int zyr_json_object_add_array(zyr_json_t *o, const char *key, zyr_json_t *value) { return s_add_handle(o, key, value); }

int zyr_json_object_del(zyr_json_t *o, const char *key)
{
    if (s_member_op_check(o, key)) return -1;
    object_store *s = node_object((zyr_json_value_t *)o->data);
    if (!s) {
        zj_log(ZYR_LOG_ERROR, TAG, "Invalid object storage");
        return -1;
    }
    for (size_t i = 0; i < s->count; i++) {
        if (strcmp(s->keys[i], key)) continue;
        free(s->keys[i]);
        zyr_json_value_v2_free(s->values[i]);
        memmove(s->keys + i, s->keys + i + 1, (s->count - i - 1) * sizeof(char *));
        memmove(s->values + i, s->values + i + 1, (s->count - i - 1) * sizeof(zyr_json_value_t *));
        s->count--;
        return 0;
    }
    return -1;
}

int zyr_json_object_set_string(zyr_json_t *o, const char *key, const char *s)
{
    if (s_string_op_check(o, key)) return -1;
    zyr_json_object_del(o, key);
    return zyr_json_object_add_string(o, key, s);
}

int zyr_json_object_set_string_n(zyr_json_t *o, const char *key, const char *s, int len)
{
    if (s_string_op_check(o, key)) return -1;
    if (len < 0) {
        zj_log(ZYR_LOG_ERROR, TAG, "Invalid length: %d", len);
        return -1;
    }
    zyr_json_object_del(o, key);
    return zyr_json_object_add_string_len(o, key, s, len);
}

int zyr_json_object_set_int(zyr_json_t *o, const char *key, int v)
{
    if (s_member_op_check(o, key)) return -1;
    zyr_json_object_del(o, key);
    return zyr_json_object_add_int(o, key, v);
}

int zyr_json_object_set_double(zyr_json_t *o, const char *key, double v)
{
    if (s_member_op_check(o, key)) return -1;
    zyr_json_object_del(o, key);
    return zyr_json_object_add_double(o, key, v);
}

int zyr_json_object_set_bool(zyr_json_t *o, const char *key, int v)
{
    if (s_member_op_check(o, key)) return -1;
    zyr_json_object_del(o, key);
    return zyr_json_object_add_bool(o, key, v);
}

int zyr_json_array_add(zyr_json_t *a, zyr_json_t *item)
{
    if (!a || !item) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL array or item");
        return -1;
    }
    array_store *s = s_mutable_array(a);
    if (!s) return -1;
    zyr_json_value_t *node = s_take_node(item);
    if (!node) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL item value");
        return -1;
    }
    if (s_would_cycle(a, node)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Item contains the array it is added to");
        return -1;
    }
    if (!zyr_json_array_v2_add((zyr_json_value_t *)a->data, node)) return -1;
    s_release_ownership(item);
    return 0;
}

int zyr_json_array_insert_string(zyr_json_t *a, size_t idx, const char *s)
{
    if (!s) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL array or element");
        return -1;
    }
    return s_insert_new(a, idx, a ? zyr_json_value_v2_create_string(s, strlen(s)) : nullptr, "Failed to create string value");
}

int zyr_json_array_insert_int(zyr_json_t *a, size_t idx, int v)
{
    return s_insert_new(a, idx, a ? zyr_json_value_v2_create_int(v) : nullptr, "Failed to create int value");
}

int zyr_json_array_insert_double(zyr_json_t *a, size_t idx, double v)
{
    return s_insert_new(a, idx, a ? zyr_json_value_v2_create_double(v) : nullptr, "Failed to create double value");
}

int zyr_json_array_insert_bool(zyr_json_t *a, size_t idx, int v)
{
    return s_insert_new(a, idx, a ? zyr_json_value_v2_create_bool(v != 0) : nullptr, "Failed to create bool value");
}

static int s_insert_handle(zyr_json_t *a, size_t idx, zyr_json_t *value)
{
    if (!a || !value) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL array or element");
        return -1;
    }
    array_store *s = s_mutable_array(a);
    if (!s) return -1;
    zyr_json_value_t *node = s_take_node(value);
    if (!node) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL element value");
        return -1;
    }
    if (s_would_cycle(a, node)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Element contains the array it is added to");
        return -1;
    }
    if (s_insert(s, idx, node)) return -1;
    s_release_ownership(value);
    return 0;
}

int zyr_json_array_insert_object(zyr_json_t *a, size_t idx, zyr_json_t *value) { return s_insert_handle(a, idx, value); }
int zyr_json_array_insert_array(zyr_json_t *a, size_t idx, zyr_json_t *value) { return s_insert_handle(a, idx, value); }

int zyr_json_array_del_idx(zyr_json_t *a, size_t idx, size_t count)
{
    if (!a) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL array or element");
        return -1;
    }
    if (a->mode == ZYR_JSON_MODE_IMMUTABLE) {
        zj_log(ZYR_LOG_ERROR, TAG, "Cannot delete from ARENA (immutable) array");
        return -1;
    }
    array_store *s = s_mutable_array(a);
    if (!s || idx >= s->count || !count) return -1;
    size_t end = count > s->count - idx ? s->count : idx + count;
    for (size_t i = idx; i < end; i++) zyr_json_value_v2_free(s->elements[i]);
    memmove(s->elements + idx, s->elements + end, (s->count - end) * sizeof(zyr_json_value_t *));
    s->count -= end - idx;
    return 0;
}

int zyr_json_array_sort(zyr_json_t *a, zyr_json_array_sort_cb cmp)
{
    if (!a || !cmp) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL array or element");
        return -1;
    }
    if (a->mode == ZYR_JSON_MODE_IMMUTABLE) {
        zj_log(ZYR_LOG_ERROR, TAG, "Cannot sort ARENA (immutable) array");
        return -1;
    }
    array_store *s = s_mutable_array(a);
    if (!s) return -1;
    size_t n = s->count;
    if (n < 2) return 0;
    zyr_json_t **hs = (zyr_json_t **)calloc(n, sizeof(zyr_json_t *));
    size_t *perm = (size_t *)malloc(n * sizeof(size_t));
    zyr_json_value_t **tmp = (zyr_json_value_t **)malloc(n * sizeof(zyr_json_value_t *));
    bool ok = hs && perm && tmp;
    for (size_t i = 0; ok && i < n; i++) {
        zyr_json_t *h = zyr_json_array_get_idx(a, i);
        if (!h) ok = false;
        hs[i] = h;
        perm[i] = i;
    }
    if (!ok) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate memory for sorting");
    } else {
        for (size_t i = 0; i + 1 < n; i++) {
            size_t m = i;
            for (size_t j = i + 1; j < n; j++)
                if (cmp(hs[perm[j]], hs[perm[m]]) < 0) m = j;
            size_t t = perm[i];
            perm[i] = perm[m];
            perm[m] = t;
        }
        for (size_t i = 0; i < n; i++) tmp[i] = s->elements[perm[i]];
        memcpy(s->elements, tmp, n * sizeof(zyr_json_value_t *));
    }
    for (size_t i = 0; hs && i < n; i++) zyr_json_object_free(hs[i]);
    free(hs);
    free(perm);
    free(tmp);
    return ok ? 0 : -1;
}

}  // extern "C"
