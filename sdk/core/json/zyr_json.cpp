/*
 * JSON documents: the handle, its reference counting, parsing and every reading
 * operation (member and element access, typed getters, type tests, member iteration).
 *
 * Parsing runs encoding detection, the structural scan, bracket pairing, the string
 * check and the tape builder. A single fused pass does all of this at once for the
 * common case; when it meets any fault the staged path runs and reports the exact error,
 * so both paths accept the same texts and every failure is described the same way.
 */
#include "sdk/core/json/zyr_json.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <new>

#include "sdk/core/json/zyr_json_doc.h"
#include "sdk/core/json/zyr_json_encoding.h"
#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/json/zyr_json_parse_count.h"
#include "sdk/core/json/zyr_json_parse_fast.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_math_types.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json";

// Drops one handle's hold on the shared document. The last one releases the tape, the text if the
// document owns it, and the arena with every decoded string, so string pointers obtained from any
// handle of the document end here. For a document that borrows the caller's text owned_text is
// null, and free does nothing with it.
void s_doc_unref(zyr_json_doc *d)
{
    if (!d || --d->refs > 0) return;
    tape_release(d->tape);
    free(d->owned_text);
    zyr_arena_free(d->arena);
    free(d->slots);
    delete d;
}

// String check over the stage-1 string entries: control characters and \u escapes.
bool s_check_strings(const zyr_json_stage1_t *s)
{
    const uint8_t *t = s->input;
    for (size_t k = 0; k < s->count; k++) {
        const zyr_json_struct_index_t &e = s->indices[k];
        if (e.kind != ZYR_JSON_TOKEN_STRING) continue;
        // The length counts both quotes: an entry at offset 3 with length 4, such as "ab", closes
        // at 3 + 4 - 1 = 6.
        size_t end = e.offset + e.length - 1;  // the closing quote
        // Keeps check_string from being handed an end outside the input.
        if (end >= s->input_size) continue;
        if (!check_string(t, e.offset, end)) return false;
    }
    return true;
}

// Runs the stages one after another, each relying on the one before: pairing needs the scanned
// entries, and the tape is built from entries that are paired and whose strings are checked. The
// outputs are written on success alone, and the tape then belongs to the caller.
bool s_parse_staged(const uint8_t *text, size_t size, uint64_t **tape_out, size_t *count_out)
{
    zyr_json_stage1_t *s = zyr_json_stage1_create(text, size);
    if (!s) {
        zj_error(TAG, "Failed to initialize Stage 1");
        return false;
    }
    bool ok = false;
    uint64_t *tape = nullptr;
    size_t count = 0;
    int rc = zyr_json_stage1_run(s);
    if (rc) {
        zj_error(TAG, "Stage 1 tokenization failed: error %d", rc);
    } else if (!s->count) {
        // A scan can succeed and still find no entry, as for a text of blanks; the stages below
        // need at least one.
        zj_error(TAG, "No JSON content found (whitespace-only or empty input)");
    } else if (!pair_brackets(s)) {
        // pair_brackets returns a plain yes or no, so the code is taken from the stage-1 object,
        // which must still be alive here.
        zj_error(TAG, "Stage 1 tokenization failed: error %d", s->error_code);
    } else if (s_check_strings(s)) {
        // Sized for the worst case before anything is built: a number takes two tape words, so k
        // entries need at most 2k, and two more are left for the root. Three entries thus reserve
        // 8 words, or 64 bytes.
        tape = (uint64_t *)malloc((2 * s->count + 2) * sizeof(uint64_t));
        if (!tape || !tape_build_into(s->indices, s->count, text, size, tape, &count)) {
            zj_error(TAG, "Failed to build tape");
        } else {
            ok = true;
        }
    }
    // Released on success and failure alike, but not before the tape is built, since the builder
    // reads s->indices.
    zyr_json_stage1_free(s);
    if (!ok) {
        // The tape is still null when a stage before the allocation failed; free accepts that.
        free(tape);
        return false;
    }
    *tape_out = tape;
    *count_out = count;
    return true;
}

// Makes a handle with one reference. The zero fill matters: doc_, parent_ and owns_node_ start
// empty, and zyr_json_object_free looks at them to decide what to release.
zyr_json_t *s_new_handle()
{
    zyr_json_t *h = (zyr_json_t *)calloc(1, sizeof(zyr_json_t));
    if (h) h->ref_count = 1;
    return h;
}

// ---- parsed documents -------------------------------------------------------------

bool s_is_parsed(const zyr_json_t *h) { return h && h->mode == ZYR_JSON_MODE_IMMUTABLE && h->tape; }
// Like s_is_parsed this is false for a null handle, which lets public readers pass their argument
// straight in. A handle with neither a tape nor a node fails both tests and reads as a default.
bool s_is_mut(const zyr_json_t *h) { return h && h->mode == ZYR_JSON_MODE_MUTABLE && h->data; }
// To be used only after s_is_mut has said yes: in a parsed handle the same field points to the
// JSON text.
zyr_json_value_t *s_node(const zyr_json_t *h) { return (zyr_json_value_t *)h->data; }

// A position past the tape reads as the root end, which is no value, so callers stop or fail
// instead of reading out of bounds.
unsigned s_tape_type(const zyr_json_t *h, uint64_t pos)
{
    return pos < h->tape_entries ? ZYR_JSON_TAPE_TYPE(h->tape[pos]) : (unsigned)ZYR_JSON_TAPE_ROOT_END;
}

// Gives the position just after the value at pos. The start word of a container holds the index of
// its end word, so a whole subtree is skipped in one jump. For [1,2] the array starts at 1, the
// numbers take 2-3 and 4-5 and the end is at 6: a step from 1 gives 7, a step from 2 gives 4.
uint64_t s_step(const zyr_json_t *h, uint64_t pos)
{
    unsigned t = s_tape_type(h, pos);
    if (t == ZYR_JSON_TAPE_OBJECT_START || t == ZYR_JSON_TAPE_ARRAY_START) return ZYR_JSON_TAPE_PAYLOAD(h->tape[pos]) + 1;
    return pos + (t == ZYR_JSON_TAPE_NUMBER ? 2 : 1);
}

// The member every getter reads: the last one whose decoded key equals `key` (a key
// written with escapes is the key it decodes to, and of repeated keys the last wins,
// as for the text a later member replacing an earlier one).
bool s_find_decoded(const zyr_json_t *h, const char *key, uint64_t *value_pos_out)
{
    uint64_t pos = value_pos(h);
    if (s_tape_type(h, pos) != ZYR_JSON_TAPE_OBJECT_START) return false;
    uint64_t end = ZYR_JSON_TAPE_PAYLOAD(h->tape[pos]);
    // The clamp keeps the walk within the tape whatever the payload says.
    if (end > h->tape_entries) end = h->tape_entries;
    size_t klen = strlen(key);
    bool found = false;
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    // The walk goes on after a match, since a later member may replace it. In {"a":1,"a":2} the
    // keys are at 2 and 5 and the values at 3 and 6: the result is first set to 3, then to 6. A
    // lookup therefore costs one step for each member, found or not.
    for (uint64_t p = pos + 1; p < end;) {
        // A key is a single tape word, so its value starts at the next one.
        uint64_t v = p + 1;
        if (v >= end) break;
        // One iterator serves the whole walk; key_equals looks at the key it is currently placed
        // on.
        it.position = p;
        if (s_tape_type(h, p) != ZYR_JSON_TAPE_STRING) break;
        if (key_equals(&it, key, klen)) {
            *value_pos_out = v;
            found = true;
        }
        // Steps from the value, not the key, so that a nested object or array is passed as one and
        // its inner keys are not compared.
        p = s_step(h, v);
    }
    return found;
}

// The index-th element of a parsed array.
bool s_array_elem(const zyr_json_t *h, size_t idx, uint64_t *out)
{
    uint64_t pos = value_pos(h);
    if (s_tape_type(h, pos) != ZYR_JSON_TAPE_ARRAY_START) return false;
    uint64_t end = ZYR_JSON_TAPE_PAYLOAD(h->tape[pos]);
    if (end > h->tape_entries) end = h->tape_entries;
    size_t n = 0;
    // Elements have different widths on the tape, so the index is reached by counting steps. In
    // [[1,2],7] the inner array runs from 2 to 7, and one step over it lands on 8, which is
    // element 1.
    for (uint64_t p = pos + 1; p < end; p = s_step(h, p), n++) {
        if (n == idx) {
            *out = p;
            return true;
        }
    }
    // An index past the last element ends here, with the output left untouched.
    return false;
}

// Puts a temporary iterator on the value, so getters and member iteration share one set of
// conversion rules. The next readers work the same way.
bool s_read_int64(const zyr_json_t *h, uint64_t pos, int64_t *out)
{
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    return zyr_json_iterator_get_int64(&it, out);
}

bool s_read_double(const zyr_json_t *h, uint64_t pos, double *out)
{
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    return zyr_json_iterator_get_double(&it, out);
}

bool s_read_bool(const zyr_json_t *h, uint64_t pos, bool *out)
{
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    return zyr_json_iterator_get_bool(&it, out);
}

// With integer_form set, the value must be typed INT by the iterator before it is converted;
// member getters ask for this. zyr_json_get_uint64 does not and leaves the decision to the
// conversion itself.
bool s_read_uint64(const zyr_json_t *h, uint64_t pos, bool integer_form, uint64_t *out)
{
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    if (integer_form && zyr_json_iterator_type(&it) != ZYR_JSON_TYPE_INT) return false;
    // A negative number is no unsigned value: it fails rather than wraps.
    return zyr_json_iterator_get_uint64(&it, out);
}

// The decoded text of the string at `pos`, kept by the document.
const char *s_read_string(const zyr_json_t *h, uint64_t pos, size_t *length)
{
    // Decoded text is stored in the document, so a handle without one has nowhere to keep it and
    // gives null.
    if (s_tape_type(h, pos) != ZYR_JSON_TAPE_STRING || !h->doc_) return nullptr;
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    const char *raw;
    size_t len, n = 0;
    if (!zyr_json_iterator_get_string(&it, &raw, &len)) return nullptr;
    // Besides the string's own length, the decoder is told how many bytes remain up to the end of
    // the JSON text, as it may read beyond the string while copying in wide steps. The mark on the
    // tape word tells whether the string has escapes to decode.
    const char *t = doc_string(h->doc_, pos, raw, len, (size_t)(it.text + it.text_size - raw), ZYR_JSON_TAPE_MARK(h->tape[pos]), &n);
    // The caller's length is written on success alone, so after a null result it keeps its old
    // value.
    if (t && length) *length = n;
    return t;
}

// Maps a tape word to the public type. The tape has a single number kind, so each number reports
// INT here, 1.5 included. Words that start no value, such as a root end from an invalid position,
// fall to the NULL default.
int s_parsed_type(const zyr_json_t *h, uint64_t pos)
{
    switch (s_tape_type(h, pos)) {
    case ZYR_JSON_TAPE_OBJECT_START: return ZYR_JSON_TYPE_OBJECT;
    case ZYR_JSON_TAPE_ARRAY_START: return ZYR_JSON_TYPE_ARRAY;
    case ZYR_JSON_TAPE_STRING: return ZYR_JSON_TYPE_STRING;
    case ZYR_JSON_TAPE_NUMBER: return ZYR_JSON_TYPE_INT;
    case ZYR_JSON_TAPE_TRUE:
    case ZYR_JSON_TAPE_FALSE: return ZYR_JSON_TYPE_BOOLEAN;
    default: return ZYR_JSON_TYPE_NULL;
    }
}

// ---- mutable documents ------------------------------------------------------------

zyr_json_t *s_borrow(zyr_json_t *parent, zyr_json_value_t *node)
{
    // The new handle points into the parent's tree without owning the node: owns_node_ stays 0, so
    // freeing it leaves the node in place.
    zyr_json_t *b = s_new_handle();
    if (!b) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate borrowed wrapper");
        return nullptr;
    }
    b->mode = ZYR_JSON_MODE_MUTABLE;
    b->data = node;
    // This reference keeps the tree alive while the borrowed handle exists, even after the caller
    // has released the parent. It is given back in zyr_json_object_free.
    b->parent_ = zyr_json_object_ref(parent);
    return b;
}

zyr_json_value_t *s_mut_member(const zyr_json_t *h, const char *key)
{
    return zyr_json_object_v2_get(s_node(h), key);
}

// An index at or past the count gives null, which the number and bool readers below turn into
// failure or their default.
zyr_json_value_t *s_mut_elem(const zyr_json_t *h, size_t idx)
{
    array_store *a = node_array(s_node(h));
    return a && idx < a->count ? a->elements[idx] : nullptr;
}

// A double node reads as an integer only when it is a whole number the type holds:
// 1.9 is no integer, and -5.0 no unsigned one.
bool s_whole(double d, double lo, double hi_excl) { return d >= lo && d < hi_excl && d == std::trunc(d); }

// Converts only where the value survives unchanged and otherwise fails with the output untouched.
// Strings are not read as numbers here, whereas s_mut_uint64 accepts decimal ones.
bool s_mut_int64(const zyr_json_value_t *v, int64_t *out)
{
    if (!v) return false;
    if (v->type == ZYR_JSON_TYPE_INT) {
        *out = node_int(v);
        return true;
    }
    if (v->type == ZYR_JSON_TYPE_DOUBLE) {
        const double *d = (const double *)node_ptr(v);
        // The upper bound is 2^63 and excluded, because the largest int64 has no exact double and
        // would round up to it. Anything that passes can be cast without overflow; a NaN fails the
        // comparisons.
        if (!d || !s_whole(*d, -9223372036854775808.0, 9223372036854775808.0)) return false;
        *out = (int64_t)*d;
        return true;
    }
    if (v->type == ZYR_JSON_TYPE_UINT64) {
        const uint64_t *p = (const uint64_t *)node_ptr(v);
        // The upper half of the unsigned range has no int64 counterpart and would turn negative in
        // the cast.
        if (!p || *p > (uint64_t)INT64_MAX) return false;
        *out = (int64_t)*p;
        return true;
    }
    return false;
}

// Accepts more kinds of node than s_mut_int64: wide integers and decimal strings count too, as
// long as the value lies between 0 and 2^64 - 1.
bool s_mut_uint64(const zyr_json_value_t *v, uint64_t *out)
{
    if (!v) return false;
    switch (v->type) {
    case ZYR_JSON_TYPE_INT: {
        int64_t i = node_int(v);
        if (i < 0) return false;
        *out = (uint64_t)i;
        return true;
    }
    case ZYR_JSON_TYPE_DOUBLE: {
        const double *d = (const double *)node_ptr(v);
        // The bound 2^64 is excluded for the same reason as in s_mut_int64: the largest uint64
        // would round up to it as a double.
        if (!d || !s_whole(*d, 0.0, 18446744073709551616.0)) return false;
        *out = (uint64_t)*d;
        return true;
    }
    case ZYR_JSON_TYPE_UINT64: {
        const uint64_t *p = (const uint64_t *)node_ptr(v);
        if (!p) {
            zj_log(ZYR_LOG_ERROR, TAG, "NULL pointer for UINT64 storage");
            return false;
        }
        *out = *p;
        return true;
    }
    case ZYR_JSON_TYPE_UINT256: {
        const uint256_t *p = (const uint256_t *)node_ptr(v);
        // The value fits when the high half and the upper 64 bits of the low half are zero. For
        // 2^64 itself, lo >> 64 is 1 and the read fails.
        if (!p || p->hi || (uint64_t)(p->lo >> 64)) return false;
        *out = (uint64_t)p->lo;
        return true;
    }
    case ZYR_JSON_TYPE_STRING: {
        string_store *s = node_string(v);
        // An empty string has no digits, and strtoull would report it as 0.
        if (!s || !s->length) return false;
        // Digits only: strtoull by itself would also take leading blanks and a sign, and would
        // turn "-1" into the largest value.
        for (size_t i = 0; i < s->length; i++)
            if (!is_digit((uint8_t)s->text[i])) return false;
        // Overflow shows in errno alone, since the value returned with it is also a valid result.
        // Cleared first, errno lets "18446744073709551615" through and stops
        // "18446744073709551616".
        errno = 0;
        unsigned long long r = strtoull(s->text, nullptr, 10);
        if (errno) return false;
        *out = r;
        return true;
    }
    default: return false;
    }
}

// The member flag is set for object members only. There the strings "Infinity", "-Infinity" and
// "NaN" stand for the values JSON numbers cannot express; in an array element or a handle's own
// value such a string reads as 0.0.
double s_mut_double(const zyr_json_value_t *v, bool member)
{
    if (!v) return 0.0;
    if (v->type == ZYR_JSON_TYPE_DOUBLE) return *(const double *)node_ptr(v);
    if (v->type == ZYR_JSON_TYPE_INT) return (double)node_int(v);
    if (member && v->type == ZYR_JSON_TYPE_STRING) {
        string_store *s = node_string(v);
        if (s && !strcmp(s->text, "Infinity")) return INFINITY;
        if (s && !strcmp(s->text, "-Infinity")) return -INFINITY;
        if (s && !strcmp(s->text, "NaN")) return NAN;
    }
    return 0.0;
}

// Returns the node's own text, not a copy, so the pointer is good only as long as the node keeps
// that text.
const char *s_mut_string(const zyr_json_value_t *v, size_t *length)
{
    string_store *s = node_string(v);
    if (!s) return nullptr;
    if (length) *length = s->length;
    return s->text;
}

// Nothing but a boolean node can read as true; the number 1 and the string "true" both give false.
bool s_mut_bool(const zyr_json_value_t *v)
{
    return v && v->type == ZYR_JSON_TYPE_BOOLEAN && v->lo;
}

// The int readers: a value outside int's range reads as the default 0, never as its
// low 32 bits (4294967297 is not 1).
int s_narrow(int64_t v) { return v >= INT_MIN && v <= INT_MAX ? (int)v : 0; }

}  // namespace

namespace zyr_json_detail {

// Finds the word where a handle's own value starts. The handle made by a parse has position 0, the
// root word, and its value follows at 1; a sub-handle already stores the position of its value.
uint64_t value_pos(const zyr_json_t *h)
{
    uint64_t pos = h->position;
    if (!pos && h->tape_entries > 1 && ZYR_JSON_TAPE_TYPE(h->tape[0]) == ZYR_JSON_TAPE_ROOT) pos = 1;
    return pos;
}

// Fills an iterator from a handle without taking a reference, so the iterator is usable only while
// some handle keeps the document alive.
void iter_at(zyr_json_iterator_t *it, const zyr_json_t *h, uint64_t pos)
{
    it->tape = h->tape;
    it->tape_entries = h->tape_entries;
    it->text = (const char *)h->data;
    it->text_size = h->size;
    it->depth = 0;
    it->position = pos;
    it->doc_ = h->doc_;
}

// Returns the decoded, zero-terminated text of the string at a tape position and remembers it
// under that position. A second read finds the stored entry and returns the same pointer, which
// stays valid until the document is released. The table uses open addressing: a taken slot sends
// the search on to the next one.
const char *doc_string(zyr_json_doc *d, uint64_t pos, const char *raw, size_t len, size_t readable, bool escapes,
                       size_t *out_len)
{
    // Position 0 marks an empty slot, so it cannot serve as a key. Nothing is lost, as no string
    // sits on the root word.
    if (!d || !pos) return nullptr;
    // At most half full: a lookup ends at an empty slot after a step or two, the slot the
    // new text takes unless the table grows first.
    size_t free_k = 0;
    if (d->slots) {
        // The mask picks a slot only because the table size is a power of two: it starts at 64 and
        // grows by doubling. The multiplication spreads neighbouring positions over the table. The
        // same formula is used for regrowth below, and the copies must agree or stored strings
        // would not be found again.
        for (size_t k = (size_t)(pos * 0x9E3779B97F4A7C15ULL >> 20) & (d->slot_count - 1);; k = (k + 1) & (d->slot_count - 1)) {
            if (d->slots[k].pos == pos) {
                *out_len = d->slots[k].length;
                return d->slots[k].text;
            }
            if (!d->slots[k].pos) {
                free_k = k;
                break;
            }
        }
    }
    // Counts the string about to be added. With 64 slots the 32nd still fits, as 32 * 2 is not
    // above 64, and the 33rd makes the table grow to 128. Without this limit a full table would
    // leave the search above without an end.
    if (!d->slots || (d->used + 1) * 2 > d->slot_count) {
        // The first table sized to the document (one slot per 512 bytes of text, 64 to 16,384):
        // a document with many escaped strings then skips most of the doublings on the way.
        size_t count = 64;
        // For 100,000 bytes of text a first table doubles from 64 to 128 and then 256 slots, where
        // 256 * 512 = 131,072 covers the text.
        if (d->slots) count = d->slot_count * 2;
        else
            while (count < 16384 && count * 512 < d->text_size) count *= 2;
        // The zero fill marks every slot as empty. Should the allocation fail, the old table is
        // still in place and strings read earlier remain available.
        auto *slots = (zyr_json_doc::slot *)calloc(count, sizeof(zyr_json_doc::slot));
        if (!slots) {
            zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate the string table");
            return nullptr;
        }
        // Moves the entries to their places under the new mask; the first table has none to move.
        // The text itself stays where it is, so pointers already handed out remain valid.
        for (size_t i = 0; d->slots && i < d->slot_count; i++) {
            if (!d->slots[i].pos) continue;
            size_t k = (size_t)(d->slots[i].pos * 0x9E3779B97F4A7C15ULL >> 20) & (count - 1);
            while (slots[k].pos) k = (k + 1) & (count - 1);
            slots[k] = d->slots[i];
        }
        free(d->slots);
        d->slots = slots;
        d->slot_count = count;
        // The free slot found earlier belonged to the old table, so the search is repeated in the
        // new one.
        free_k = (size_t)(pos * 0x9E3779B97F4A7C15ULL >> 20) & (count - 1);
        while (slots[free_k].pos) free_k = (free_k + 1) & (count - 1);
    }
    // Created with the first string read, so a document used only for its numbers never gets an
    // arena.
    if (!d->arena) {
        // Sized to the document: a small reply takes a small first page.
        uint64_t first = d->text_size / 8;
        // An eighth of the text, held between 1024 bytes and 1 MiB: 4,000 bytes of text would give
        // 500 and so take 1024, while 80,000 give 10,000.
        d->arena = zyr_arena_new(first < 1024 ? 1024 : first > (1u << 20) ? (1u << 20) : first);
        if (!d->arena) {
            zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate string: %zu bytes", len + 1);
            return nullptr;
        }
    }
    // Sixteen bytes to spare, so that the decode copies the runs between escapes sixteen
    // bytes at a time up to the string's end.
    const size_t room = escapes ? len + 17 : len + 1;
    char *out = (char *)zyr_arena_alloc(d->arena, room);
    if (!out) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate string: %zu bytes", len + 1);
        return nullptr;
    }
    size_t n = len;
    if (escapes) {
        // The readable count is raised to at least len, so the decoder can always reach the end of
        // the string itself.
        long decoded = decode_string_wide(raw, len, readable < len ? len : readable, out, room, TAG);
        // A failed decode returns before the slot is filled, so no partial text is ever found
        // later.
        if (decoded < 0) return nullptr;
        n = (size_t)decoded;
    } else {
        // Even plain text is copied: in the source it is followed by its closing quote, not by the
        // zero byte a C string needs.
        memcpy(out, raw, len);
        out[len] = 0;
    }
    // Recorded last, once text and length are final. The used count must rise with it, as the
    // growth test depends on it.
    d->slots[free_k] = zyr_json_doc::slot{pos, out, n};
    d->used++;
    *out_len = n;
    return out;
}

// Makes a handle for another value of the same document. Text and tape are shared, not copied, and
// the position is absolute on the tape, so sub-handles of sub-handles work the same way.
zyr_json_t *sub_handle(const zyr_json_t *h, uint64_t pos)
{
    zyr_json_t *s = s_new_handle();
    if (!s) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate sub-wrapper");
        return nullptr;
    }
    s->mode = ZYR_JSON_MODE_IMMUTABLE;
    s->data = h->data;
    s->size = h->size;
    s->tape = h->tape;
    s->tape_entries = h->tape_entries;
    s->position = pos;
    s->doc_ = h->doc_;
    // Each handle holds its own reference, so a member handle remains usable after the handle it
    // came from is freed.
    if (s->doc_) s->doc_->refs++;
    return s;
}

// Takes over the node in every case: on success the handle frees it later, and if no handle can be
// made it is freed here. The caller must not free it after either outcome.
zyr_json_t *wrap_node(zyr_json_value_t *node)
{
    if (!node) return nullptr;
    zyr_json_t *h = s_new_handle();
    if (!h) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate zyr_json_t wrapper");
        zyr_json_value_v2_free(node);
        return nullptr;
    }
    h->mode = ZYR_JSON_MODE_MUTABLE;
    h->data = node;
    h->owns_node_ = 1;
    return h;
}

std::atomic<uint64_t> s_parses{0};

// Turns UTF-8 text into a document handle. The buffer passed as owned is taken over on every path
// and freed on failure. It is separate from text because the text may start inside it, after a
// byte order mark. When owned is null the document borrows the text, which must then outlive all
// its handles.
zyr_json_t *parse_owned(uint8_t *text, size_t size, uint8_t *owned)
{
    // Counted before any check, so failed parses are included. Relaxed order is enough, as the
    // counter guards no other data.
    s_parses.fetch_add(1, std::memory_order_relaxed);
    uint64_t *tape = nullptr;
    size_t count = 0;
    // Longer texts are refused before either parser sees them.
    if (size > UINT32_MAX) {
        zj_error(TAG, "JSON text too large (%zu bytes)", size);
        free(owned);
        return nullptr;
    }
    if (!parse_fast(text, size, &tape, &count) && !s_parse_staged(text, size, &tape, &count)) {
        free(owned);
        return nullptr;
    }
    // The document starts with one reference, the one held by the handle made next. Its string
    // table and arena are left empty until a string is read.
    zyr_json_doc *d = new (std::nothrow) zyr_json_doc{1, tape, owned, size, nullptr, nullptr, 0, 0};
    zyr_json_t *h = d ? s_new_handle() : nullptr;
    if (!h) {
        zj_error(TAG, "Failed to allocate JSON wrapper");
        // Either allocation may have failed. Deleting the record does not release the tape or the
        // text, so both are freed separately.
        delete d;
        free(tape);
        free(owned);
        return nullptr;
    }
    h->mode = ZYR_JSON_MODE_IMMUTABLE;
    h->data = text;
    h->size = size;
    h->tape = tape;
    h->tape_entries = count;
    h->position = 0;
    h->doc_ = d;
    return h;
}

}  // namespace zyr_json_detail

// Total over all threads. Input turned away before parse_owned, such as an empty buffer, is not
// counted.
uint64_t zyr_json_parse_count(void)
{
    return zyr_json_detail::s_parses.load(std::memory_order_relaxed);
}

extern "C" {

// The set-up of the scan and of number conversion runs on the first call; later calls only write
// the debug line.
void zyr_json_init(void)
{
    static bool done = false;
    if (!done) {
        zyr_json_stage1_init();
        zyr_json_float_init();
        done = true;
    }
    zj_debug(debug_on(), TAG, "ZYR JSON Native Parser initialized (SIMD arch: %s)",
             zyr_cpu_arch_get_name(zyr_cpu_arch_get()));
}

// The raw number is checked before it becomes the enum: a value outside the enum's range
// is not one of its values at all.
static bool s_arch_known(int arch) { return arch >= ZYR_CPU_ARCH_AUTO && arch <= ZYR_CPU_ARCH_RISCV; }
// Returns -1 for a number that names no architecture, otherwise the result of the switch.
int zyr_json_set_arch(int arch) { return s_arch_known(arch) ? zyr_cpu_arch_set((zyr_cpu_arch_t)arch) : -1; }
int zyr_json_get_arch(void) { return zyr_cpu_arch_get(); }
const char *zyr_json_get_arch_name(int arch)
{
    return s_arch_known(arch) ? zyr_cpu_arch_get_name((zyr_cpu_arch_t)arch) : "Unknown";
}

// Detects the encoding and parses. A UTF-8 document keeps pointing into the caller's bytes, which
// must stay in place and unchanged until the last handle is freed. For other encodings the
// document owns a converted copy, and the caller's buffer is free for reuse on return.
zyr_json_t *zyr_json_parse_buffer(const void *bytes, size_t length)
{
    // Drops the error of an earlier call, so that what is recorded afterwards belongs to this one.
    clear_error();
    if (!bytes) {
        zj_error(TAG, "NULL JSON buffer");
        return nullptr;
    }
    if (!length) {
        zj_error(TAG, "Empty JSON buffer");
        return nullptr;
    }
    zyr_json_encoding_info_t info;
    if (!zyr_json_detect_encoding(bytes, length, &info)) {
        zj_error(TAG, "Failed to detect encoding");
        return nullptr;
    }
    if (info.encoding == ZYR_JSON_ENCODING_UTF8) {
        zj_debug(debug_on(), TAG, "UTF-8 fast path (zero-copy)");
        // The buffer was not empty, so nothing is left here when it held a byte order mark alone.
        if (!info.data_size) {
            zj_error(TAG, "Failed to initialize Stage 1");
            return nullptr;
        }
        // No owner is passed, so the document will not free the caller's bytes.
        return parse_owned((uint8_t *)info.data, info.data_size, nullptr);
    }
    const char *name = zyr_json_encoding_name(info.encoding);
    zj_debug(debug_on(), TAG, "Non-UTF-8 encoding detected: %s (transcoding required)", name);
    uint8_t *u8 = nullptr;
    size_t n = 0;
    if (!zyr_json_transcode_to_utf8(info.data, info.data_size, info.encoding, &u8, &n)) {
        zj_error(TAG, "Failed to transcode %s to UTF-8", name);
        return nullptr;
    }
    zj_debug(debug_on(), TAG, "Transcoded %s -> UTF-8 (%zu bytes)", name, n);
    if (!n) {
        // parse_owned, which would take over the converted text, is not reached on this path.
        free(u8);
        zj_error(TAG, "Failed to initialize Stage 1");
        return nullptr;
    }
    // The converted buffer is passed twice, as the text to parse and as the memory to free with
    // the document.
    return parse_owned(u8, n, u8);
}

// The text ends at its first zero byte. Like zyr_json_parse_buffer this borrows UTF-8 input, so
// the string must outlive the document. The two early exits clear the old error themselves,
// because they return before the call that does so.
zyr_json_t *zyr_json_parse_string(const char *text)
{
    if (!text) {
        clear_error();
        zj_error(TAG, "NULL JSON string");
        return nullptr;
    }
    if (!*text) {
        clear_error();
        zj_error(TAG, "Empty JSON string");
        return nullptr;
    }
    return zyr_json_parse_buffer(text, strlen(text));
}

zyr_json_t *zyr_json_tokener_parse_verbose(const char *text, int *error)
{
    zyr_json_t *h = zyr_json_parse_string(text);
    // Code 2 stands for every failure; the recorded error message tells them apart.
    if (error) *error = h ? 0 : 2;
    return h;
}

const char *zyr_json_tokener_error_desc(int code)
{
    static const char *const texts[] = {"success",
                                        "maximum nesting depth exceeded",
                                        "unexpected end of data",
                                        "unexpected character",
                                        "error parsing null",
                                        "error parsing boolean",
                                        "error parsing number",
                                        "error parsing array",
                                        "error parsing object key",
                                        "error parsing object key separator",
                                        "error parsing object value separator",
                                        "error parsing string",
                                        "error parsing comment"};
    // 12 is the last index of the table above, so the bound must change together with the texts.
    return code >= 0 && code <= 12 ? texts[code] : "unknown error";
}

// Reads the whole file and parses it. The buffer ends up with the document for UTF-8, so unlike
// the other entry points this one leaves the caller nothing to keep alive.
zyr_json_t *zyr_json_from_file(const char *path)
{
    clear_error();
    if (!path) {
        zj_error(TAG, "NULL file path provided");
        return nullptr;
    }
    FILE *f = fopen(path, "rb");
    if (!f) {
        zj_error(TAG, "Failed to open file: %s", path);
        return nullptr;
    }
    // The start value stays if seeking fails, so the range test below rejects that case as well.
    long size = -1;
    if (!fseek(f, 0, SEEK_END)) size = ftell(f);
    // Accepts 1 byte to 104,857,600 bytes (100 MiB). The same test rewinds the file, without which
    // the read would start at its end.
    if (size < 1 || size > 104857600 || fseek(f, 0, SEEK_SET)) {
        zj_error(TAG, "Invalid file size: %ld", size);
        fclose(f);
        return nullptr;
    }
    // One byte more than the file, for the zero that lets strlen measure the text.
    uint8_t *buf = (uint8_t *)malloc((size_t)size + 1);
    if (!buf) {
        zj_error(TAG, "Failed to allocate buffer for file");
        fclose(f);
        return nullptr;
    }
    size_t got = fread(buf, 1, (size_t)size, f);
    fclose(f);
    if (got != (size_t)size) {
        zj_error(TAG, "Failed to read complete file");
        free(buf);
        return nullptr;
    }
    buf[size] = 0;
    // UTF-16 and UTF-32 files hold zero bytes by nature and are parsed whole; UTF-8 text
    // ends at its first zero byte.
    zyr_json_encoding_info_t info;
    zyr_json_detect_encoding(buf, (size_t)size, &info);
    size_t len = info.encoding == ZYR_JSON_ENCODING_UTF8 ? strlen((const char *)buf) : (size_t)size;
    // A file that starts with a zero byte has a size but no text.
    if (!len) {
        zj_error(TAG, "Empty JSON string");
        free(buf);
        return nullptr;
    }
    if (info.encoding == ZYR_JSON_ENCODING_UTF8) {
        // Counts the mark only if it lies within the text, which keeps len - bom from wrapping. A
        // three-byte mark followed by {"a":1} has len 10, and 7 bytes are parsed from buf + 3.
        size_t bom = info.bom_size <= len ? info.bom_size : 0;
        if (len == bom) {
            zj_error(TAG, "Failed to initialize Stage 1");
            free(buf);
            return nullptr;
        }
        // The document receives the start of the allocation, not the start of the text, since only
        // that address can be freed.
        return parse_owned(buf + bom, len - bom, buf);
    }
    // The bytes and the length are those already examined, so the same encoding is found again and
    // the text is converted.
    zyr_json_t *h = zyr_json_parse_buffer(buf, len);
    free(buf);  // the document holds its own UTF-8 copy
    return h;
}

// Adds a reference and returns the same handle; each call needs its own zyr_json_object_free.
zyr_json_t *zyr_json_object_ref(zyr_json_t *h)
{
    if (h) h->ref_count++;
    return h;
}

// Drops one reference and, with the last, releases what the handle holds. A parsed handle gives up
// its share of the document. A mutable one frees the tree if it owns it, and a borrowed one
// returns its reference on the parent, which may in turn free the parent and so on up the chain.
void zyr_json_object_free(zyr_json_t *h)
{
    if (!h) return;
    if (h->ref_count > 0 && --h->ref_count > 0) return;
    if (h->mode == ZYR_JSON_MODE_IMMUTABLE) {
        s_doc_unref(h->doc_);
    } else {
        if (h->owns_node_) {
            zyr_json_value_v2_free((zyr_json_value_t *)h->data);
            zyr_json_stage2_free(h->builder);
        }
        if (h->parent_) zyr_json_object_free(h->parent_);
    }
    free(h);
}

void zyr_json_cleanup_thread_arena(void)
{
    // Frees the large tape this thread keeps for its next parse.
    tape_cache_drop();
}

bool zyr_json_is_mutable(const zyr_json_t *h) { return h && h->mode == ZYR_JSON_MODE_MUTABLE; }
bool zyr_json_is_immutable(const zyr_json_t *h) { return h && h->mode == ZYR_JSON_MODE_IMMUTABLE; }
// A null handle reports the mutable mode here, although zyr_json_is_mutable answers false for it.
uint32_t zyr_json_get_mode(const zyr_json_t *h) { return h ? h->mode : ZYR_JSON_MODE_MUTABLE; }

// ---- object members ---------------------------------------------------------------

bool zyr_json_object_get_ex(zyr_json_t *h, const char *key, zyr_json_t **value)
{
    if (!h || !key) return false;
    if (s_is_parsed(h)) {
        uint64_t pos;
        if (!s_find_decoded(h, key, &pos)) {
            zj_debug(debug_on(), TAG, "Key '%s' not found in object", key);
            return false;
        }
        // A null output turns the call into a test for the key. Otherwise the caller gets a new
        // handle, which it must free, and the output is written on success alone.
        if (value) {
            zyr_json_t *s = sub_handle(h, pos);
            if (!s) return false;
            *value = s;
        }
        return true;
    }
    if (!s_is_mut(h)) return false;
    zyr_json_value_t *v = s_mut_member(h, key);
    if (!v) {
        zj_debug(debug_on(), TAG, "Key '%s' not found in object", key);
        return false;
    }
    if (value) {
        zyr_json_t *b = s_borrow(h, v);
        if (!b) {
            zj_log(ZYR_LOG_ERROR, TAG, "Failed to create wrapper for key '%s'", key);
            return false;
        }
        *value = b;
    }
    return true;
}

// A member whose value is null still counts as present.
bool zyr_json_object_has_key(zyr_json_t *h, const char *key)
{
    if (!h || !key) return false;
    if (s_is_parsed(h)) {
        uint64_t pos;
        return s_find_decoded(h, key, &pos);
    }
    return s_is_mut(h) && s_mut_member(h, key);
}

const char *zyr_json_object_get_string(zyr_json_t *h, const char *key)
{
    if (!h || !key) {
        zj_log(ZYR_LOG_ERROR, TAG, "object_get_string: NULL json or key");
        return nullptr;
    }
    zj_debug(debug_on(), TAG, "object_get_string: key='%s', mode=%d", key, (int)h->mode);
    return zyr_json_object_get_string_n(h, key, nullptr);
}

// Gives the text and, if wanted, its length, which is needed when a decoded string contains zero
// bytes. In a parsed document other values are not converted: a number or a missing key gives
// null. The pointer belongs to the document or node and must not be freed.
const char *zyr_json_object_get_string_n(zyr_json_t *h, const char *key, size_t *length)
{
    if (!h || !key) return nullptr;
    if (s_is_parsed(h)) {
        uint64_t pos;
        return s_find_decoded(h, key, &pos) ? s_read_string(h, pos, length) : nullptr;
    }
    return s_is_mut(h) ? s_mut_string(s_mut_member(h, key), length) : nullptr;
}

// Reports failure apart from the value, which the plain getter cannot do: there a missing key, an
// unfit value and a stored 0 all read as 0.
bool zyr_json_object_get_int64_ext(zyr_json_t *h, const char *key, int64_t *out)
{
    if (!h || !key || !out) return false;
    if (s_is_parsed(h)) {
        uint64_t pos;
        return s_find_decoded(h, key, &pos) && s_read_int64(h, pos, out);
    }
    return s_is_mut(h) && s_mut_int64(s_mut_member(h, key), out);
}

int64_t zyr_json_object_get_int64(zyr_json_t *h, const char *key)
{
    int64_t v = 0;
    return zyr_json_object_get_int64_ext(h, key, &v) ? v : 0;
}

int zyr_json_object_get_int(zyr_json_t *h, const char *key)
{
    int64_t v = 0;
    return zyr_json_object_get_int64_ext(h, key, &v) ? s_narrow(v) : 0;
}

int64_t zyr_json_object_get_time(zyr_json_t *h, const char *key) { return zyr_json_object_get_int64(h, key); }

bool zyr_json_object_get_uint64_ext(zyr_json_t *h, const char *key, uint64_t *out)
{
    if (!h || !key || !out) return false;
    if (s_is_parsed(h)) {
        uint64_t pos;
        return s_find_decoded(h, key, &pos) && s_read_uint64(h, pos, true, out);
    }
    return s_is_mut(h) && s_mut_uint64(s_mut_member(h, key), out);
}

uint64_t zyr_json_object_get_uint64(zyr_json_t *h, const char *key)
{
    uint64_t v = 0;
    return zyr_json_object_get_uint64_ext(h, key, &v) ? v : 0;
}

uint64_t zyr_json_object_get_nanotime(zyr_json_t *h, const char *key) { return zyr_json_object_get_uint64(h, key); }

// Returns 0 on success and -1 on failure, unlike the getters that return bool. The output is
// untouched on failure.
int zyr_json_object_get_uint256(zyr_json_t *h, const char *key, struct uint256 *out)
{
    // Parsed documents keep amounts as text: their callers read the string and scan it.
    if (!h || !key || !out || !s_is_mut(h)) return -1;
    zyr_json_value_t *v = s_mut_member(h, key);
    if (!v) return -1;
    if (v->type == ZYR_JSON_TYPE_UINT256) {
        const uint256_t *p = (const uint256_t *)node_ptr(v);
        if (!p) return -1;
        *out = *p;
        return 0;
    }
    if (v->type == ZYR_JSON_TYPE_STRING) {
        *out = zyr_uint256_scan_uninteger(node_string(v)->text);
        return 0;
    }
    return -1;
}

double zyr_json_object_get_double(zyr_json_t *h, const char *key)
{
    if (!h || !key) return 0.0;
    if (s_is_parsed(h)) {
        uint64_t pos;
        double d = 0.0;
        return s_find_decoded(h, key, &pos) && s_read_double(h, pos, &d) ? d : 0.0;
    }
    // Passing true allows the strings for infinity and NaN, which only object members may use.
    return s_is_mut(h) ? s_mut_double(s_mut_member(h, key), true) : 0.0;
}

bool zyr_json_object_get_bool(zyr_json_t *h, const char *key)
{
    if (!h || !key) return false;
    if (s_is_parsed(h)) {
        uint64_t pos;
        bool b = false;
        // The read result and the value are both required, so a missing key, a value of another
        // type and false all give false.
        return s_find_decoded(h, key, &pos) && s_read_bool(h, pos, &b) && b;
    }
    return s_is_mut(h) && s_mut_bool(s_mut_member(h, key));
}

// Compares the type before making a handle, so a mismatch costs no allocation and gives null, like
// a missing key. On success the caller owns the new handle.
static zyr_json_t *s_member_of_type(zyr_json_t *h, const char *key, int type)
{
    if (!h || !key) return nullptr;
    if (s_is_parsed(h)) {
        uint64_t pos;
        if (!s_find_decoded(h, key, &pos) || s_parsed_type(h, pos) != type) return nullptr;
        return sub_handle(h, pos);
    }
    if (!s_is_mut(h)) return nullptr;
    zyr_json_value_t *v = s_mut_member(h, key);
    if (!v || v->type != type) return nullptr;
    return s_borrow(h, v);
}

zyr_json_t *zyr_json_object_get_array(zyr_json_t *h, const char *key) { return s_member_of_type(h, key, ZYR_JSON_TYPE_ARRAY); }
zyr_json_t *zyr_json_object_get_object(zyr_json_t *h, const char *key) { return s_member_of_type(h, key, ZYR_JSON_TYPE_OBJECT); }

size_t zyr_json_object_length(zyr_json_t *h)
{
    if (s_is_parsed(h)) {
        zyr_json_iterator_t it;
        iter_at(&it, h, value_pos(h));
        return zyr_json_iterator_object_size(&it);
    }
    if (!s_is_mut(h)) return 0;
    object_store *o = node_object(s_node(h));
    return o ? o->count : 0;
}

// Calls cb once per member in stored order. The value handle is lent for the duration of the call,
// so a callback that wants to keep it must take a reference. In a parsed object repeated keys are
// each visited: {"a":1,"a":2} gives two calls, whereas a lookup sees only the 2.
void zyr_json_object_foreach(zyr_json_t *h, zyr_json_object_foreach_cb cb, void *user_data)
{
    if (!h || !cb) return;
    if (s_is_parsed(h)) {
        uint64_t pos = value_pos(h);
        if (s_tape_type(h, pos) != ZYR_JSON_TAPE_OBJECT_START) return;
        uint64_t end = ZYR_JSON_TAPE_PAYLOAD(h->tape[pos]);
        if (end > h->tape_entries) end = h->tape_entries;
        zyr_json_iterator_t it;
        iter_at(&it, h, pos);
        // The bound on p + 1 makes sure that a key still has a value word before the end of the
        // object.
        for (uint64_t p = pos + 1; p + 1 < end;) {
            const char *key = s_read_string(h, p, nullptr);  // kept by the document
            if (!key) return;
            zyr_json_t *v = sub_handle(h, p + 1);
            if (!v) return;
            cb(key, v, user_data);
            // Ends the loan; a reference taken by the callback keeps the handle alive beyond this
            // point.
            zyr_json_object_free(v);
            p = s_step(h, p + 1);
        }
        return;
    }
    if (!s_is_mut(h) || s_node(h)->type != ZYR_JSON_TYPE_OBJECT) return;
    object_store *o = node_object(s_node(h));
    if (!o) {
        zj_log(ZYR_LOG_ERROR, TAG, "Invalid object storage");
        return;
    }
    for (size_t i = 0; i < o->count; i++) {
        // An empty value slot is passed over, so there can be fewer calls than the count.
        if (!o->values[i]) continue;
        zyr_json_t *v = s_borrow(h, o->values[i]);
        if (!v) return;
        cb(o->keys[i], v, user_data);
        zyr_json_object_free(v);
    }
}

// ---- array elements ---------------------------------------------------------------

size_t zyr_json_array_length(zyr_json_t *h)
{
    if (s_is_parsed(h)) {
        zyr_json_iterator_t it;
        iter_at(&it, h, value_pos(h));
        return zyr_json_iterator_array_length(&it);
    }
    if (!s_is_mut(h)) return 0;
    array_store *a = node_array(s_node(h));
    return a ? a->count : 0;
}

// Shared by the three element getters. A negative type accepts any value; otherwise a mismatch
// gives null, the same as an index out of range.
static zyr_json_t *s_elem_of_type(zyr_json_t *h, size_t idx, int type)
{
    if (s_is_parsed(h)) {
        uint64_t pos;
        if (!s_array_elem(h, idx, &pos) || (type >= 0 && s_parsed_type(h, pos) != type)) return nullptr;
        return sub_handle(h, pos);
    }
    if (!s_is_mut(h)) return nullptr;
    zyr_json_value_t *v = s_mut_elem(h, idx);
    if (!v || (type >= 0 && v->type != type)) return nullptr;
    return s_borrow(h, v);
}

// Each call makes a handle for the caller to free. On a parsed array it also walks from the first
// element, so reading 1,000 elements by index takes about 500,000 steps.
zyr_json_t *zyr_json_array_get_idx(zyr_json_t *h, size_t idx) { return s_elem_of_type(h, idx, -1); }
zyr_json_t *zyr_json_array_get_object(zyr_json_t *h, size_t idx) { return s_elem_of_type(h, idx, ZYR_JSON_TYPE_OBJECT); }
zyr_json_t *zyr_json_array_get_array(zyr_json_t *h, size_t idx) { return s_elem_of_type(h, idx, ZYR_JSON_TYPE_ARRAY); }

const char *zyr_json_array_get_string_n(zyr_json_t *h, size_t idx, size_t *length)
{
    if (s_is_parsed(h)) {
        uint64_t pos;
        return s_array_elem(h, idx, &pos) ? s_read_string(h, pos, length) : nullptr;
    }
    return s_is_mut(h) ? s_mut_string(s_mut_elem(h, idx), length) : nullptr;
}

const char *zyr_json_array_get_string(zyr_json_t *h, size_t idx) { return zyr_json_array_get_string_n(h, idx, nullptr); }

// An index out of range, an unfit value and a stored 0 all read as 0; compare the index with the
// array length to tell the first case apart.
int64_t zyr_json_array_get_int64(zyr_json_t *h, size_t idx)
{
    int64_t v = 0;
    if (s_is_parsed(h)) {
        uint64_t pos;
        return s_array_elem(h, idx, &pos) && s_read_int64(h, pos, &v) ? v : 0;
    }
    return s_is_mut(h) && s_mut_int64(s_mut_elem(h, idx), &v) ? v : 0;
}

int zyr_json_array_get_int(zyr_json_t *h, size_t idx) { return s_narrow(zyr_json_array_get_int64(h, idx)); }

double zyr_json_array_get_double(zyr_json_t *h, size_t idx)
{
    if (s_is_parsed(h)) {
        uint64_t pos;
        double d = 0.0;
        return s_array_elem(h, idx, &pos) && s_read_double(h, pos, &d) ? d : 0.0;
    }
    // Passing false makes the string "Infinity" read as 0.0 in an array.
    return s_is_mut(h) ? s_mut_double(s_mut_elem(h, idx), false) : 0.0;
}

bool zyr_json_array_get_bool(zyr_json_t *h, size_t idx)
{
    if (s_is_parsed(h)) {
        uint64_t pos;
        bool b = false;
        return s_array_elem(h, idx, &pos) && s_read_bool(h, pos, &b) && b;
    }
    return s_is_mut(h) && s_mut_bool(s_mut_elem(h, idx));
}

// ---- the handle's own value -------------------------------------------------------

int zyr_json_get_type(zyr_json_t *h)
{
    if (s_is_parsed(h)) return s_parsed_type(h, value_pos(h));
    // A mutable node reports its own stored type, so kinds such as DOUBLE and UINT64 show up here
    // though parsed values never report them.
    return s_is_mut(h) ? (int)s_node(h)->type : (int)ZYR_JSON_TYPE_NULL;
}

bool zyr_json_is_array(zyr_json_t *h) { return h && zyr_json_get_type(h) == ZYR_JSON_TYPE_ARRAY; }
bool zyr_json_is_object(zyr_json_t *h) { return h && zyr_json_get_type(h) == ZYR_JSON_TYPE_OBJECT; }
bool zyr_json_is_int(zyr_json_t *h) { return h && zyr_json_get_type(h) == ZYR_JSON_TYPE_INT; }
bool zyr_json_is_string(zyr_json_t *h) { return h && zyr_json_get_type(h) == ZYR_JSON_TYPE_STRING; }
// True for mutable nodes alone, as s_parsed_type reports every number as INT.
bool zyr_json_is_double(zyr_json_t *h) { return h && zyr_json_get_type(h) == ZYR_JSON_TYPE_DOUBLE; }
bool zyr_json_is_bool(zyr_json_t *h) { return h && zyr_json_get_type(h) == ZYR_JSON_TYPE_BOOLEAN; }

// A null handle counts as null, whereas the other type tests answer false for it.
bool zyr_json_is_null(zyr_json_t *h)
{
    if (!h) return true;
    // Looks at the tape word itself: s_parsed_type also returns NULL for words that start no
    // value, and those must not pass for a JSON null.
    if (s_is_parsed(h)) return s_tape_type(h, value_pos(h)) == ZYR_JSON_TAPE_NULL;
    return s_is_mut(h) ? s_node(h)->type == ZYR_JSON_TYPE_NULL : true;
}

// Reads the handle's own value, under the same lifetime rules as a member's string.
const char *zyr_json_get_string_n(zyr_json_t *h, size_t *length)
{
    if (s_is_parsed(h)) return s_read_string(h, value_pos(h), length);
    return s_is_mut(h) ? s_mut_string(s_node(h), length) : nullptr;
}

const char *zyr_json_get_string(zyr_json_t *h) { return zyr_json_get_string_n(h, nullptr); }

int64_t zyr_json_get_int64(zyr_json_t *h)
{
    int64_t v = 0;
    if (s_is_parsed(h)) return s_read_int64(h, value_pos(h), &v) ? v : 0;
    return s_is_mut(h) && s_mut_int64(s_node(h), &v) ? v : 0;
}

// Narrowed after the 64-bit read, so a value too large for int gives 0 here while
// zyr_json_get_int64 still returns it.
int zyr_json_get_int(zyr_json_t *h) { return s_narrow(zyr_json_get_int64(h)); }

uint64_t zyr_json_get_uint64(zyr_json_t *h)
{
    uint64_t v = 0;
    // Passing false skips the test for integer form that the member getter makes, so here the
    // iterator's conversion alone decides what is accepted.
    if (s_is_parsed(h)) return s_read_uint64(h, value_pos(h), false, &v) ? v : 0;
    return s_is_mut(h) && s_mut_uint64(s_node(h), &v) ? v : 0;
}

uint64_t zyr_json_get_nanotime(zyr_json_t *h) { return zyr_json_get_uint64(h); }

double zyr_json_get_double(zyr_json_t *h)
{
    double d = 0.0;
    if (s_is_parsed(h)) return s_read_double(h, value_pos(h), &d) ? d : 0.0;
    return s_is_mut(h) ? s_mut_double(s_node(h), false) : 0.0;
}

bool zyr_json_get_bool(zyr_json_t *h)
{
    bool b = false;
    if (s_is_parsed(h)) return s_read_bool(h, value_pos(h), &b) && b;
    return s_is_mut(h) && s_mut_bool(s_node(h));
}

}  // extern "C"
