/*
 * The iterator: the way to read a parsed document. It walks the tape forward, enters and
 * leaves containers, and decodes strings and numbers only when asked. One fixed record
 * with its own 64-entry stack: walking allocates nothing. Used by one thread at a time;
 * any number of iterators may read one document at once (from several threads too, all but
 * zyr_json_iterator_read_string of an escaped string, which the document keeps).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_tape.h"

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
    /* Private to the engine: the document that keeps decoded texts (set by _init). */
    struct zyr_json_doc *doc_;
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
/* The decoded text of the current string and its length, without a copy of one's own:
 * a string without escapes is its bytes in the document's text (not NUL-terminated), any
 * other is decoded once into memory the document keeps (NUL-terminated). Valid while the
 * document lives; the caller frees nothing. Keeping the decoded text changes the document,
 * as its string getters do: threads reading one document at once take their own copies
 * with zyr_json_iterator_get_string_dup_n instead. */
bool zyr_json_iterator_read_string(const zyr_json_iterator_t *it, const char **str, size_t *length);
char *zyr_json_iterator_get_string_dup(const zyr_json_iterator_t *it);
/* The same decoded copy (caller frees) with its length in *length (may be NULL): a string
 * holding an escaped NUL ("\u0000") keeps the bytes after it. */
char *zyr_json_iterator_get_string_dup_n(const zyr_json_iterator_t *it, size_t *length);
/* The number's exact value (1.9e3 reads 1900, 100e-2 reads 1); a number with a fraction
 * (1.5), a value outside the type's range, or a negative one for the unsigned reading
 * fails and leaves *out unchanged. */
bool zyr_json_iterator_get_int64(const zyr_json_iterator_t *it, int64_t *out);
bool zyr_json_iterator_get_uint64(const zyr_json_iterator_t *it, uint64_t *out);
bool zyr_json_iterator_get_double(const zyr_json_iterator_t *it, double *out);
bool zyr_json_iterator_get_bool(const zyr_json_iterator_t *it, bool *out);
bool zyr_json_iterator_is_null(const zyr_json_iterator_t *it);
/* Places the iterator on the value of the member, from the current position to the end of
 * the innermost container, whose decoded key equals the key's bytes; of repeated keys the
 * last, as every getter of a document reads. Stays put when none matches. */
bool zyr_json_iterator_find_key(zyr_json_iterator_t *it, const char *key, size_t key_len);
size_t zyr_json_iterator_array_length(const zyr_json_iterator_t *it);
size_t zyr_json_iterator_object_size(const zyr_json_iterator_t *it);

/* A walk over a parsed document whose moving state is the caller's own: positions on the
 * tape, passed and returned as plain numbers, so that a reader's loops keep them in
 * registers (the iterator keeps its position and its stack of ends in its record, which
 * every step stores and loads again). The record holds only what stays fixed while the
 * document lives: borrowed from the handle, valid while the document lives, nothing to
 * free. Every reading is the iterator's at the same position (same results, same faults
 * logged); a position is a value's (the handle's value, a member or element that
 * zyr_json_walk_enter or zyr_json_walk_after gave), and any other, or one past the tape,
 * reads as no value. Used by one thread at a time, like an iterator. */
typedef struct zyr_json_walk {
    const uint64_t *tape;
    uint64_t tape_entries;
    const char *text;
    uint64_t text_size;
    /* Private to the engine: the document that keeps decoded texts (set by _init). */
    struct zyr_json_doc *doc_;
} zyr_json_walk_t;

/* Sets up a walk of the handle's document and gives the position of the handle's value
 * (where zyr_json_iterator_init places an iterator); false, logged, where an iterator's
 * init fails. */
bool zyr_json_walk_init(zyr_json_walk_t *w, const zyr_json_t *h, uint64_t *pos);
/* A value of a walk held by the caller with its tape entry, loaded once where the value was
 * reached (zyr_json_walk_value, zyr_json_walk_first, zyr_json_walk_next): two words that a
 * reader passes by value, in registers, so that reading the value and stepping past it test
 * no bound and load no entry again; the positions a container's first and next give lie
 * inside it, which its end, bounded by the tape once, already answers for. Every reading of
 * a value is the walk's at its position. A value is one that these functions gave (its
 * entry is the engine's), and an end one that zyr_json_walk_first gave. */
typedef struct zyr_json_walk_value_s {
    uint64_t pos;
    /* Private to the engine: the tape's entry at pos (none past the tape). */
    uint64_t entry_;
} zyr_json_walk_value_t;

#ifdef __cplusplus
}

// The walking operations are defined here so that callers inline them: a full read of a
// document calls them once per value.
namespace zyr_json_detail {
void log_depth_overflow();
void log_bad_string(const zyr_json_iterator_t *it, uint64_t off);
bool scan_string(const zyr_json_iterator_t *it, const char **str, size_t *length);
bool decode_into_doc(const zyr_json_iterator_t *it, const char *raw, size_t len, const char **str, size_t *length);
// zyr_json_iterator_read_string for every case but a plain string the first pass measured.
bool read_string_slow(const zyr_json_iterator_t *it, const char **str, size_t *length);
// Reads the text only (nothing else changes), so that a caller's loads of the tape
// before the call stay good after it.
__attribute__((pure)) int number_type(const zyr_json_iterator_t *it, uint64_t e);
// The number readers' conversions of the text, for a number whose value the parse did not keep.
bool text_int64(const zyr_json_iterator_t *it, int64_t *out);
bool text_uint64(const zyr_json_iterator_t *it, uint64_t *out);
bool text_double(const zyr_json_iterator_t *it, double *out);
void log_number_range(const zyr_json_iterator_t *it);
// The walk's out-of-line cases, each the iterator's reading at the position.
bool walk_read_string_slow(const zyr_json_walk_t *w, uint64_t pos, const char **str, size_t *length);
__attribute__((pure)) int walk_number_type(const zyr_json_walk_t *w, uint64_t pos, uint64_t e);
bool walk_text_int64(const zyr_json_walk_t *w, uint64_t pos, int64_t *out);
bool walk_text_uint64(const zyr_json_walk_t *w, uint64_t pos, uint64_t *out);
bool walk_text_double(const zyr_json_walk_t *w, uint64_t pos, double *out);
void walk_log_number_range(const zyr_json_walk_t *w, uint64_t pos);

// The slow paths write into locals of their own, copied out after: the caller's variables
// then never have their address taken, so an inlined fast path keeps them in registers.
template <class T>
inline bool slow_to(bool (*fn)(const zyr_json_iterator_t *, T *), const zyr_json_iterator_t *it, T *out)
{
    T v;
    if (!fn(it, &v)) return false;
    *out = v;
    return true;
}
inline bool scan_string_to(const zyr_json_iterator_t *it, const char **str, size_t *length)
{
    const char *s;
    size_t n;
    if (!scan_string(it, &s, &n)) return false;
    *str = s;
    *length = n;
    return true;
}

// A position on the tape. An iterator without a tape has no entries (every way of making
// one sets both), so one bound answers for both.
inline bool it_valid(const zyr_json_iterator_t *it) { return it && it->position < it->tape_entries; }

// The number at the iterator with the value word the parse kept for it; false for anything
// else, and for a number whose text is to be read. A number's entry is never a tape's last
// (its value word follows it), so the position's bound covers the value word too.
inline bool it_number(const zyr_json_iterator_t *it, uint64_t *entry, uint64_t *value)
{
    if (!it_valid(it)) return false;
    const uint64_t e = it->tape[it->position];
    if (ZYR_JSON_TAPE_TYPE(e) != ZYR_JSON_TAPE_NUMBER) return false;
    const uint64_t v = it->tape[it->position + 1];
    if (v == ZYR_JSON_TAPE_NUMBER_UNREAD) return false;
    *entry = e;
    *value = v;
    return true;
}

// Where the walk at the current level stops: the innermost open container's end, never
// past the tape (one bound to test instead of two).
inline uint64_t it_limit(const zyr_json_iterator_t *it)
{
    return it->depth ? it->end_stack[it->depth - 1] : it->tape_entries;
}
// A string entry e that the first pass measured: its bytes as they stand in the text (the
// closing quote lies inside it); false for a long or unmeasured one, which is scanned.
inline bool it_measured_string(const zyr_json_iterator_t *it, uint64_t e, const char **str, size_t *length)
{
    const uint64_t off = ZYR_JSON_TAPE_OFFSET(e), len = ZYR_JSON_TAPE_SPAN(e);
    if (len == ZYR_JSON_TAPE_SPAN_LONG || off + 1 + len >= it->text_size || it->text[off] != '"') return false;
    *str = it->text + off + 1;
    *length = (size_t)len;
    return true;
}
inline unsigned it_type_at(const zyr_json_iterator_t *it, uint64_t pos) { return ZYR_JSON_TAPE_TYPE(it->tape[pos]); }
inline uint64_t it_step(const zyr_json_iterator_t *it, uint64_t pos)
{
    uint64_t e = it->tape[pos];
    unsigned t = ZYR_JSON_TAPE_TYPE(e);
    if (t == ZYR_JSON_TAPE_OBJECT_START || t == ZYR_JSON_TAPE_ARRAY_START) return ZYR_JSON_TAPE_PAYLOAD(e) + 1;
    // A branch rather than a width computed from the entry: the next position then waits on
    // the current one only, not on loading its entry (a walk's chain from value to value).
    if (__builtin_expect_with_probability(t == ZYR_JSON_TAPE_NUMBER, 1, 0.5)) {
        __asm__("" : "+r"(pos));
        return pos + 2;
    }
    return pos + 1;
}
template <class T>
inline bool walk_slow_to(bool (*fn)(const zyr_json_walk_t *, uint64_t, T *), const zyr_json_walk_t *w, uint64_t pos,
                         T *out)
{
    T v;
    if (!fn(w, pos, &v)) return false;
    *out = v;
    return true;
}
}  // namespace zyr_json_detail

extern "C" {

inline int zyr_json_iterator_type(const zyr_json_iterator_t *it)
{
    if (!zyr_json_detail::it_valid(it)) return ZYR_JSON_TYPE_NULL;
    uint64_t e = it->tape[it->position];
    switch (ZYR_JSON_TAPE_TYPE(e)) {
    case ZYR_JSON_TAPE_ROOT: return it->tape_entries > it->position + 1 ? ZYR_JSON_TYPE_OBJECT : ZYR_JSON_TYPE_NULL;
    case ZYR_JSON_TAPE_OBJECT_START: return ZYR_JSON_TYPE_OBJECT;
    case ZYR_JSON_TAPE_ARRAY_START: return ZYR_JSON_TYPE_ARRAY;
    case ZYR_JSON_TAPE_STRING: return ZYR_JSON_TYPE_STRING;
    case ZYR_JSON_TAPE_TRUE:
    case ZYR_JSON_TAPE_FALSE: return ZYR_JSON_TYPE_BOOLEAN;
    case ZYR_JSON_TAPE_NUMBER: {
        // The tape's mark, when the number ends where a value ends (always in a document of
        // one value: the parse then kept its value); the text decides otherwise.
        if (it->tape[it->position + 1] != ZYR_JSON_TAPE_NUMBER_UNREAD)
            return ZYR_JSON_TAPE_MARK(e) ? ZYR_JSON_TYPE_DOUBLE : ZYR_JSON_TYPE_INT;
        return zyr_json_detail::number_type(it, e);
    }
    default: return ZYR_JSON_TYPE_NULL;
    }
}

inline bool zyr_json_iterator_next(zyr_json_iterator_t *it)
{
    // The level's end bounds the position both ways: one inside the level lies inside the
    // tape (every end on the stack was bounded by the entry count when entered), and the
    // next one must stay inside it.
    if (!it) return false;
    const uint64_t pos = it->position, limit = zyr_json_detail::it_limit(it);
    if (pos >= limit) return false;
    uint64_t np = zyr_json_detail::it_step(it, pos);
    if (np >= limit) return false;
    it->position = np;
    return true;
}

inline bool zyr_json_iterator_skip(zyr_json_iterator_t *it) { return zyr_json_iterator_next(it); }

inline bool zyr_json_iterator_enter(zyr_json_iterator_t *it)
{
    if (!zyr_json_detail::it_valid(it)) return false;
    uint64_t e = it->tape[it->position];
    unsigned t = ZYR_JSON_TAPE_TYPE(e);
    if (t != ZYR_JSON_TAPE_OBJECT_START && t != ZYR_JSON_TAPE_ARRAY_START) return false;
    if (it->depth >= ZYR_JSON_ITERATOR_MAX_DEPTH) {
        zyr_json_detail::log_depth_overflow();
        return false;
    }
    const uint64_t end = ZYR_JSON_TAPE_PAYLOAD(e);
    it->end_stack[it->depth++] = end < it->tape_entries ? end : it->tape_entries;
    it->position++;
    return true;
}

inline bool zyr_json_iterator_exit(zyr_json_iterator_t *it)
{
    if (!it || !it->depth) return false;
    it->position = it->end_stack[--it->depth] + 1;
    return true;
}

inline bool zyr_json_iterator_at_end(const zyr_json_iterator_t *it)
{
    return !it || it->position >= zyr_json_detail::it_limit(it);
}

inline bool zyr_json_iterator_get_string(const zyr_json_iterator_t *it, const char **str, size_t *length)
{
    if (!zyr_json_detail::it_valid(it) || !str || !length) return false;
    uint64_t e = it->tape[it->position];
    if (ZYR_JSON_TAPE_TYPE(e) != ZYR_JSON_TAPE_STRING) return false;
    if (zyr_json_detail::it_measured_string(it, e, str, length)) return true;
    return zyr_json_detail::scan_string_to(it, str, length);
}

inline bool zyr_json_iterator_read_string(const zyr_json_iterator_t *it, const char **str, size_t *length)
{
    // A string without escapes that the first pass measured is its bytes in the text; any
    // other case goes out of line, so that this stays small enough to inline everywhere.
    if (zyr_json_detail::it_valid(it) && str && length) {
        const uint64_t e = it->tape[it->position];
        // Above the offset lie the length, the escape mark and the type: one subtraction and
        // one test find a string entry with no escape and a measured length (the difference
        // is the length), every other entry falling on or above the long mark, or below zero.
        const uint64_t len = (e >> 32) - ((uint64_t)ZYR_JSON_TAPE_STRING << 24);
        const uint64_t off = ZYR_JSON_TAPE_OFFSET(e);
        if (len < ZYR_JSON_TAPE_SPAN_LONG && off + 1 + len < it->text_size && it->text[off] == '"') {
            *str = it->text + off + 1;
            *length = (size_t)len;
            return true;
        }
    }
    if (!str || !length) return false;
    const char *s;
    size_t n;
    if (!zyr_json_detail::read_string_slow(it, &s, &n)) return false;
    *str = s;
    *length = n;
    return true;
}

// A number's reading from the value its parse kept: an integer form's int64, any other's
// double; the text is converted only for the numbers left to it.
inline bool zyr_json_iterator_get_int64(const zyr_json_iterator_t *it, int64_t *out)
{
    uint64_t e, v;
    if (out && zyr_json_detail::it_number(it, &e, &v) && !ZYR_JSON_TAPE_MARK(e)) {
        *out = (int64_t)v;
        return true;
    }
    return out && zyr_json_detail::slow_to(zyr_json_detail::text_int64, it, out);
}

inline bool zyr_json_iterator_get_uint64(const zyr_json_iterator_t *it, uint64_t *out)
{
    uint64_t e, v;
    if (out && zyr_json_detail::it_number(it, &e, &v) && !ZYR_JSON_TAPE_MARK(e)) {
        if ((int64_t)v < 0) {
            zyr_json_detail::log_number_range(it);
            return false;
        }
        *out = v;
        return true;
    }
    return out && zyr_json_detail::slow_to(zyr_json_detail::text_uint64, it, out);
}

inline bool zyr_json_iterator_get_double(const zyr_json_iterator_t *it, double *out)
{
    uint64_t e, v;
    if (out && zyr_json_detail::it_number(it, &e, &v)) {
        if (ZYR_JSON_TAPE_MARK(e)) __builtin_memcpy(out, &v, sizeof(*out));
        else *out = (double)(int64_t)v;
        return true;
    }
    return out && zyr_json_detail::slow_to(zyr_json_detail::text_double, it, out);
}

inline bool zyr_json_iterator_get_bool(const zyr_json_iterator_t *it, bool *out)
{
    if (!zyr_json_detail::it_valid(it) || !out) return false;
    unsigned t = zyr_json_detail::it_type_at(it, it->position);
    if (t != ZYR_JSON_TAPE_TRUE && t != ZYR_JSON_TAPE_FALSE) return false;
    *out = t == ZYR_JSON_TAPE_TRUE;
    return true;
}

inline bool zyr_json_iterator_is_null(const zyr_json_iterator_t *it)
{
    return zyr_json_detail::it_valid(it) && zyr_json_detail::it_type_at(it, it->position) == ZYR_JSON_TAPE_NULL;
}

#define ZYR_JSON_WALK_INLINE inline __attribute__((always_inline))

// The walk: the same tests as the iterator's readings above, on a value the caller holds.
// The walk record's fields are loaded where needed and never stored: after the caller's own
// stores (a checksum, an output buffer) only those loads repeat, not a position or a level's
// end that the step before stored. Each reading at a position is the reading of the value
// there (zyr_json_walk_value), so the two ways read alike by construction. The readings
// always inline: out of line a reader's loop pays a call and its moves for a few tests.

/* The value at pos: any position, one past the tape or beyond it too (whose readings are
 * those of no value). */
ZYR_JSON_WALK_INLINE zyr_json_walk_value_t zyr_json_walk_value(const zyr_json_walk_t *w, uint64_t pos)
{
    zyr_json_walk_value_t v;
    v.pos = pos;
    // An entry of no type the tape has: every reading refuses it, or goes out of line to the
    // iterator's, which refuses the position.
    v.entry_ = pos < w->tape_entries ? w->tape[pos] : ~0ULL;
    return v;
}

ZYR_JSON_WALK_INLINE int zyr_json_walk_value_type(const zyr_json_walk_t *w, zyr_json_walk_value_t v)
{
    const uint64_t e = v.entry_;
    switch (ZYR_JSON_TAPE_TYPE(e)) {
    case ZYR_JSON_TAPE_ROOT: return w->tape_entries > v.pos + 1 ? ZYR_JSON_TYPE_OBJECT : ZYR_JSON_TYPE_NULL;
    case ZYR_JSON_TAPE_OBJECT_START: return ZYR_JSON_TYPE_OBJECT;
    case ZYR_JSON_TAPE_ARRAY_START: return ZYR_JSON_TYPE_ARRAY;
    case ZYR_JSON_TAPE_STRING: return ZYR_JSON_TYPE_STRING;
    case ZYR_JSON_TAPE_TRUE:
    case ZYR_JSON_TAPE_FALSE: return ZYR_JSON_TYPE_BOOLEAN;
    case ZYR_JSON_TAPE_NUMBER:
        // A number's entry is never the tape's last: its value word follows it.
        if (w->tape[v.pos + 1] != ZYR_JSON_TAPE_NUMBER_UNREAD)
            return ZYR_JSON_TAPE_MARK(e) ? ZYR_JSON_TYPE_DOUBLE : ZYR_JSON_TYPE_INT;
        return zyr_json_detail::walk_number_type(w, v.pos, e);
    default: return ZYR_JSON_TYPE_NULL;
    }
}

ZYR_JSON_WALK_INLINE int zyr_json_walk_type(const zyr_json_walk_t *w, uint64_t pos)
{
    return zyr_json_walk_value_type(w, zyr_json_walk_value(w, pos));
}

/* The container at pos: its first member or element in *first (for an object, the first
 * key; its value follows at zyr_json_walk_after of the key) and its end in *end; the
 * container's entries are the positions below *end, stepped through with
 * zyr_json_walk_after. False (nothing written) for any other value. */
ZYR_JSON_WALK_INLINE bool zyr_json_walk_enter(const zyr_json_walk_t *w, uint64_t pos, uint64_t *first, uint64_t *end)
{
    const uint64_t e = zyr_json_walk_value(w, pos).entry_;
    const unsigned t = ZYR_JSON_TAPE_TYPE(e);
    if (t != ZYR_JSON_TAPE_OBJECT_START && t != ZYR_JSON_TAPE_ARRAY_START) return false;
    const uint64_t stop = ZYR_JSON_TAPE_PAYLOAD(e);
    *first = pos + 1;
    *end = stop < w->tape_entries ? stop : w->tape_entries;
    return true;
}

/* The container v's first member or element in *first (for an object, the first key; its
 * value is the next) and its end in *end, as zyr_json_walk_enter gives them; false for any
 * other value and for an empty container (nothing written to *first). */
ZYR_JSON_WALK_INLINE bool zyr_json_walk_first(const zyr_json_walk_t *w, zyr_json_walk_value_t v,
                                              zyr_json_walk_value_t *first, uint64_t *end)
{
    const unsigned t = ZYR_JSON_TAPE_TYPE(v.entry_);
    if (t != ZYR_JSON_TAPE_OBJECT_START && t != ZYR_JSON_TAPE_ARRAY_START) return false;
    const uint64_t stop = ZYR_JSON_TAPE_PAYLOAD(v.entry_), at = v.pos + 1;
    *end = stop < w->tape_entries ? stop : w->tape_entries;
    if (at >= *end) return false;
    first->pos = at;
    first->entry_ = w->tape[at];
    return true;
}

namespace zyr_json_detail {
// The position after the value at pos whose entry is e (see zyr_json_walk_after).
ZYR_JSON_WALK_INLINE uint64_t walk_step(uint64_t pos, uint64_t e)
{
    const unsigned t = ZYR_JSON_TAPE_TYPE(e);
    if (t == ZYR_JSON_TAPE_OBJECT_START || t == ZYR_JSON_TAPE_ARRAY_START) return ZYR_JSON_TAPE_PAYLOAD(e) + 1;
    // A branch rather than a width computed from the entry: the next position then waits on
    // the current one only, not on loading its entry (a walk's chain from value to value).
    if (__builtin_expect_with_probability(t == ZYR_JSON_TAPE_NUMBER, 1, 0.5)) {
        __asm__("" : "+r"(pos));
        return pos + 2;
    }
    return pos + 1;
}
}  // namespace zyr_json_detail

/* The position after the value at pos (past a container's end); pos + 1 at or past the
 * tape's end, which every bound of a walk then refuses. */
ZYR_JSON_WALK_INLINE uint64_t zyr_json_walk_after(const zyr_json_walk_t *w, uint64_t pos)
{
    return zyr_json_detail::walk_step(pos, zyr_json_walk_value(w, pos).entry_);
}

/* Steps *v to the value after it in its container (the position zyr_json_walk_after
 * gives), end being the container's as zyr_json_walk_first gave it; false, *v unchanged,
 * past the container's last. */
ZYR_JSON_WALK_INLINE bool zyr_json_walk_next(const zyr_json_walk_t *w, zyr_json_walk_value_t *v, uint64_t end)
{
    const uint64_t at = zyr_json_detail::walk_step(v->pos, v->entry_);
    if (at >= end) return false;
    v->pos = at;
    v->entry_ = w->tape[at];
    return true;
}

/* zyr_json_iterator_read_string at v: same text, same ownership. */
ZYR_JSON_WALK_INLINE bool zyr_json_walk_value_read_string(const zyr_json_walk_t *w, zyr_json_walk_value_t v,
                                                          const char **str, size_t *length)
{
    if (!str || !length) return false;
    // Above the offset lie the length, the escape mark and the type: one subtraction and one
    // test find a string entry with no escape and a measured length (the difference is the
    // length), every other entry falling on or above the long mark, or below zero. Such a
    // string lies in the text the walk was made with, its quotes included: the parse that
    // wrote the entry measured it there.
    const uint64_t len = (v.entry_ >> 32) - ((uint64_t)ZYR_JSON_TAPE_STRING << 24);
    if (len < ZYR_JSON_TAPE_SPAN_LONG) {
        *str = w->text + ZYR_JSON_TAPE_OFFSET(v.entry_) + 1;
        *length = (size_t)len;
        return true;
    }
    const char *s;
    size_t n;
    if (!zyr_json_detail::walk_read_string_slow(w, v.pos, &s, &n)) return false;
    *str = s;
    *length = n;
    return true;
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_read_string(const zyr_json_walk_t *w, uint64_t pos, const char **str, size_t *length)
{
    return zyr_json_walk_value_read_string(w, zyr_json_walk_value(w, pos), str, length);
}

namespace zyr_json_detail {
// The number v with the value word the parse kept for it (see it_number).
ZYR_JSON_WALK_INLINE bool walk_value_number(const zyr_json_walk_t *w, zyr_json_walk_value_t v, uint64_t *value)
{
    if (ZYR_JSON_TAPE_TYPE(v.entry_) != ZYR_JSON_TAPE_NUMBER) return false;
    const uint64_t x = w->tape[v.pos + 1];
    if (x == ZYR_JSON_TAPE_NUMBER_UNREAD) return false;
    *value = x;
    return true;
}
}  // namespace zyr_json_detail

/* The iterator's number, boolean and null readings at v. */
ZYR_JSON_WALK_INLINE bool zyr_json_walk_value_get_int64(const zyr_json_walk_t *w, zyr_json_walk_value_t v, int64_t *out)
{
    uint64_t x;
    if (out && zyr_json_detail::walk_value_number(w, v, &x) && !ZYR_JSON_TAPE_MARK(v.entry_)) {
        *out = (int64_t)x;
        return true;
    }
    return out && zyr_json_detail::walk_slow_to(zyr_json_detail::walk_text_int64, w, v.pos, out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_value_get_uint64(const zyr_json_walk_t *w, zyr_json_walk_value_t v, uint64_t *out)
{
    uint64_t x;
    if (out && zyr_json_detail::walk_value_number(w, v, &x) && !ZYR_JSON_TAPE_MARK(v.entry_)) {
        if ((int64_t)x < 0) {
            zyr_json_detail::walk_log_number_range(w, v.pos);
            return false;
        }
        *out = x;
        return true;
    }
    return out && zyr_json_detail::walk_slow_to(zyr_json_detail::walk_text_uint64, w, v.pos, out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_value_get_double(const zyr_json_walk_t *w, zyr_json_walk_value_t v, double *out)
{
    uint64_t x;
    if (out && zyr_json_detail::walk_value_number(w, v, &x)) {
        if (ZYR_JSON_TAPE_MARK(v.entry_)) __builtin_memcpy(out, &x, sizeof(*out));
        else *out = (double)(int64_t)x;
        return true;
    }
    return out && zyr_json_detail::walk_slow_to(zyr_json_detail::walk_text_double, w, v.pos, out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_value_get_bool(const zyr_json_walk_t *, zyr_json_walk_value_t v, bool *out)
{
    if (!out) return false;
    const unsigned t = ZYR_JSON_TAPE_TYPE(v.entry_);
    if (t != ZYR_JSON_TAPE_TRUE && t != ZYR_JSON_TAPE_FALSE) return false;
    *out = t == ZYR_JSON_TAPE_TRUE;
    return true;
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_value_is_null(const zyr_json_walk_t *, zyr_json_walk_value_t v)
{
    return ZYR_JSON_TAPE_TYPE(v.entry_) == ZYR_JSON_TAPE_NULL;
}

/* The same readings at pos. */
ZYR_JSON_WALK_INLINE bool zyr_json_walk_get_int64(const zyr_json_walk_t *w, uint64_t pos, int64_t *out)
{
    return zyr_json_walk_value_get_int64(w, zyr_json_walk_value(w, pos), out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_get_uint64(const zyr_json_walk_t *w, uint64_t pos, uint64_t *out)
{
    return zyr_json_walk_value_get_uint64(w, zyr_json_walk_value(w, pos), out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_get_double(const zyr_json_walk_t *w, uint64_t pos, double *out)
{
    return zyr_json_walk_value_get_double(w, zyr_json_walk_value(w, pos), out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_get_bool(const zyr_json_walk_t *w, uint64_t pos, bool *out)
{
    return zyr_json_walk_value_get_bool(w, zyr_json_walk_value(w, pos), out);
}

ZYR_JSON_WALK_INLINE bool zyr_json_walk_is_null(const zyr_json_walk_t *w, uint64_t pos)
{
    return zyr_json_walk_value_is_null(w, zyr_json_walk_value(w, pos));
}

}  // extern "C"

namespace zyr_json_detail {
// Decodes a raw string (escapes as written) into out, which has room for len + 1 bytes;
// returns the decoded length or -1 after logging the fault under `tag`.
long decode_string(const char *raw, size_t len, char *out, const char *tag);
// The same, where `readable` bytes from raw (at least len) may be read and out has room
// for `room` bytes (at least len + 1): with sixteen to spare on both, the runs between
// escapes go over sixteen bytes at a time.
long decode_string_wide(const char *raw, size_t len, size_t readable, char *out, size_t room, const char *tag);
// Whether the string at the iterator decodes to exactly the key's bytes.
bool key_equals(const zyr_json_iterator_t *it, const char *key, size_t key_len);
// The bytes the number readers convert at the iterator: from the number's offset over
// every byte that may continue a number.
bool number_text(const zyr_json_iterator_t *it, const char **p, size_t *len);
}
#endif
