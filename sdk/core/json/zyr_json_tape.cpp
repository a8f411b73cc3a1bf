/*
 * Tape builder, tape arena and the decimal converter.
 *
 * The builder makes one pass over the stage-1 entries and writes into one block; its
 * context stack checks commas and colons, its index stack links container starts to
 * their ends. The per-thread tape arena serves direct callers of zyr_json_build_tape.
 *
 * The converter is correctly rounded: an exact fast path (a mantissa of at most 2^53 and
 * a power of ten that is itself exact in a double, so one IEEE operation rounds once),
 * and the C library's conversion for everything else.
 */
#include "sdk/core/json/zyr_json_tape.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sdk/core/json/zyr_arena.h"
#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json_tape";
const char *const TAG_FLOAT = "zyr_json_float";
const char *const TAG_P5 = "zyr_json_power5";

// Null until the thread's first zyr_json_build_tape, and again after zyr_json_tape_arena_free.
thread_local zyr_arena_t *s_thread_tape_arena = nullptr;
// Frees the thread's tape arena when the thread ends.
struct s_tape_arena_guard {
    bool armed = false;
    ~s_tape_arena_guard()
    {
        zyr_arena_free(s_thread_tape_arena);
        s_thread_tape_arena = nullptr;
    }
};
thread_local s_tape_arena_guard s_tape_guard;

zyr_json_power5_table_t s_power5;
const zyr_json_power5_table_t *s_power5_table = nullptr;
bool s_initialized = false;

// What one open container has seen so far. comma and colon mean that such a sign still waits for
// what must follow it; has_value means that at least one member came before. After {"a":1, the
// state is comma 1, has_value 1, colon 0.
struct s_ctx {
    uint8_t is_object;
    uint8_t comma;
    uint8_t has_value;
    uint8_t colon;
};

// A string's entry: its raw length between the quotes and whether it holds an escape.
uint64_t s_string_entry(const zyr_json_struct_index_t &e, const uint8_t *text)
{
    // The entry's length includes both quotes, so "ab" has length 4 and is stored as 2.
    size_t len = e.length >= 2 ? e.length - 2 : 0;
    bool esc = len && memchr(text + e.offset + 1, '\\', len);
    return ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_STRING, e.offset, len, esc);
}

}  // namespace

namespace zyr_json_detail {

// The bounds -22 and 22 are the same ones that admit a number to the fast path in
// zyr_json_float_parse.
const zyr_json_power5_table_t power5 = {
    -22, 22, {
#include "sdk/core/json/zyr_json_power_table.inc"
    }};

// The caller must provide 2 * n + 2 words: an entry writes at most two, and the root markers take
// one each. For [1] the words are root, array start, number, its value, array end and root end, so
// count is 6. On failure the tape is partly written and count is untouched.
bool tape_build_into(const zyr_json_struct_index_t *idx, size_t n, const uint8_t *text, size_t size,
                     uint64_t *tape, size_t *count)
{
    s_ctx ctx[ZYR_JSON_TAPE_MAX_DEPTH];
    uint32_t starts[ZYR_JSON_TAPE_MAX_DEPTH];
    size_t nctx = 0, nstart = 0;
    // Word 0 is kept free for the root marker, whose target is known only at the end.
    size_t w = 1;
    for (size_t i = 0; i < n; i++) {
        const zyr_json_struct_index_t &e = idx[i];
        if (e.kind != ZYR_JSON_TOKEN_STRUCTURAL) {
            s_ctx *c = nctx ? &ctx[nctx - 1] : nullptr;
            // In an object, a scalar with no colon pending is a key. It settles a pending comma,
            // and the colon after it will mark the next scalar as a value.
            if (c && c->is_object && !c->colon) {
                if (e.kind != ZYR_JSON_TOKEN_STRING) {
                    zj_error(TAG, "Object keys must be strings (not numbers/literals) at position %u", e.offset);
                    return false;
                }
                tape[w++] = s_string_entry(e, text);
                c->comma = 0;
                c->has_value = 1;
            } else {
                if (c) {
                    // A value settles whatever comma or colon was waiting in its container.
                    c->comma = c->colon = 0;
                    c->has_value = 1;
                }
                if (e.kind == ZYR_JSON_TOKEN_STRING) {
                    tape[w++] = s_string_entry(e, text);
                } else if (e.kind == ZYR_JSON_TOKEN_NUMBER) {
                    const uint8_t *p = text + e.offset;
                    bool frac = false;
                    for (uint32_t k = 0; k < e.length; k++) frac |= p[k] == '.' || p[k] == 'e' || p[k] == 'E';
                    // The value as the fused parser keeps it, when the scanner's token is
                    // exactly one number of its grammar; the text decides otherwise.
                    bool f2 = false;
                    // The scan writes its result through a pointer even if its length is then
                    // rejected, so the marker is put back below unless every condition holds.
                    uint64_t value = NUMBER_UNREAD;
                    if (e.offset >= size ||
                        scan_number_value(p, size - e.offset, &f2, &value) != e.length ||
                        e.length >= ZYR_JSON_TAPE_SPAN_LONG || !number_ends(text, e.offset + e.length, size))
                        value = NUMBER_UNREAD;
                    tape[w++] = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_NUMBER, e.offset, e.length, frac);
                    // A number takes two words. Anything walking the tape must step by
                    // ZYR_JSON_TAPE_WIDTH, or it would read these bits as an entry.
                    tape[w++] = value;
                } else {
                    uint8_t f = text[e.offset];
                    unsigned t = f == 'n' ? ZYR_JSON_TAPE_NULL : f == 't' ? ZYR_JSON_TAPE_TRUE
                                                  : f == 'f' ? ZYR_JSON_TAPE_FALSE : 0;
                    if (!t) {
                        zj_error(TAG, "Unknown literal at position %u", e.offset);
                        return false;
                    }
                    tape[w++] = ZYR_JSON_TAPE_ENTRY(t, 0);
                }
            }
            // Inside a container a scalar must be followed by a comma, a colon or a closer. This
            // is what refuses [1 2] and [1 [2]].
            if (c && i + 1 < n) {
                const zyr_json_struct_index_t &nx = idx[i + 1];
                bool ok = nx.kind == ZYR_JSON_TOKEN_STRUCTURAL &&
                          (nx.ch == '}' || nx.ch == ']' || nx.ch == ',' || nx.ch == ':');
                if (!ok) {
                    zj_error(TAG, "Missing comma between values at position %u", nx.offset);
                    return false;
                }
            }
            continue;
        }
        switch (e.ch) {
        case '{':
        case '[': {
            // Remembers where the start word lies so the closing bracket can fill in its target.
            if (nstart < ZYR_JSON_TAPE_MAX_DEPTH) starts[nstart++] = (uint32_t)w;
            tape[w++] = ZYR_JSON_TAPE_ENTRY(e.ch == '{' ? ZYR_JSON_TAPE_OBJECT_START : ZYR_JSON_TAPE_ARRAY_START, 0);
            // The new container is itself a value of its parent, so the parent's state is settled
            // before the child's context goes on top.
            if (nctx) {
                s_ctx &c = ctx[nctx - 1];
                c.comma = c.colon = 0;
                c.has_value = 1;
            }
            if (nctx < ZYR_JSON_TAPE_MAX_DEPTH) ctx[nctx++] = s_ctx{(uint8_t)(e.ch == '{'), 0, 0, 0};
            break;
        }
        case '}':
        case ']': {
            bool obj = e.ch == '}';
            if (nctx) {
                s_ctx c = ctx[--nctx];
                if (c.comma) {
                    zj_error(TAG, obj ? "Trailing comma before '}' at position %u" : "Trailing comma before ']' at position %u",
                             e.offset);
                    return false;
                }
                // Catches {"a":}, where the colon is still waiting for its value.
                if (obj && c.colon) {
                    zj_error(TAG, "Missing value after ':' at position %u", e.offset);
                    return false;
                }
            }
            size_t here = w;
            tape[w++] = ZYR_JSON_TAPE_ENTRY(obj ? ZYR_JSON_TAPE_OBJECT_END : ZYR_JSON_TAPE_ARRAY_END, 0);
            if (!nstart) {
                zj_error(TAG, obj ? "Bracket stack underflow at '}' position %u" : "Bracket stack underflow at ']' position %u",
                         e.offset);
                return false;
            }
            uint32_t s = starts[--nstart];
            // The start word is rewritten to hold the index of its end word, which lets a reader
            // skip the whole container. In [1] the start at word 1 receives 4.
            tape[s] = ZYR_JSON_TAPE_ENTRY(obj ? ZYR_JSON_TAPE_OBJECT_START : ZYR_JSON_TAPE_ARRAY_START, here);
            break;
        }
        case ',':
            if (nctx) {
                s_ctx &c = ctx[nctx - 1];
                // Refuses [,1]; the check after it refuses [1,,2], where the first comma is still
                // pending.
                if (!c.has_value) {
                    zj_error(TAG, "Leading comma at position %u", e.offset);
                    return false;
                }
                if (c.comma) {
                    zj_error(TAG, "Double comma at position %u", e.offset);
                    return false;
                }
                c.comma = 1;
            }
            break;
        case ':':
            if (nctx) {
                s_ctx &c = ctx[nctx - 1];
                if (c.colon) {
                    zj_error(TAG, "Double colon (::) at position %u", e.offset);
                    return false;
                }
                if (c.is_object) c.colon = 1;
            }
            break;
        default: break;
        }
    }
    // The root start points at this closing word, and count is one more than its index.
    tape[w] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT_END, 0);
    tape[0] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT, w);
    *count = w + 1;
    return true;
}

}  // namespace zyr_json_detail

extern "C" {

// Builds a tape in the thread's own arena. It stays valid until that arena is reset or freed or
// the thread ends, and earlier tapes stay valid beside it. On failure tape and count are not
// written.
bool zyr_json_build_tape(const zyr_json_stage1_t *stage1, uint64_t **tape, size_t *count)
{
    if (!stage1 || !tape || !count) {
        zj_error(TAG, "Invalid arguments to zyr_json_build_tape");
        return false;
    }
    if (!s_thread_tape_arena) {
        zyr_arena_opts_t o = {};
        o.initial_size = 65536;
        o.max_page_size = 16777216;
        o.growth_factor = 2.0;
        o.thread_local_ = true;
        s_thread_tape_arena = zyr_arena_new_opt(&o);
        if (!s_thread_tape_arena) {
            zj_error(TAG, "Failed to create thread-local tape arena");
            return false;
        }
        s_tape_guard.armed = true;  // constructs the guard, so its destructor runs at thread end
        zj_debug(debug_on(), TAG, "Created thread-local tape arena (64KB initial, 16MB max)");
    }
    size_t n = stage1->count;
    // Keeps (2 * n + 2) * 8 = 16 * n + 16 bytes from overflowing size_t; a count too large for
    // that is treated like a failed allocation.
    uint64_t *t = n > (SIZE_MAX / 16) - 2 ? nullptr
                                          : (uint64_t *)zyr_arena_alloc(s_thread_tape_arena, (2 * n + 2) * sizeof(uint64_t));
    if (!t) {
        zj_error(TAG, "Failed to allocate tape array from thread-local arena");
        return false;
    }
    size_t c = 0;
    if (!tape_build_into(stage1->indices, n, stage1->input, stage1->input_size, t, &c)) return false;
    zj_debug(debug_on(), TAG, "PHASE 3.0: Built tape with %zu entries (thread-local arena, ZERO malloc, direct Stage 1 copy!)", c);
    *tape = t;
    *count = c;
    return true;
}

// Checks the root markers and that openers and closers balance, without comparing their kinds.
bool zyr_json_tape_validate(const uint64_t *tape, size_t count)
{
    if (!tape || count < 2) return false;
    unsigned f = ZYR_JSON_TAPE_TYPE(tape[0]), l = ZYR_JSON_TAPE_TYPE(tape[count - 1]);
    if (f != ZYR_JSON_TAPE_ROOT || l != ZYR_JSON_TAPE_ROOT_END) {
        zj_error(TAG, "Tape validation: missing ROOT markers (first=%d, last=%d)", (int)f, (int)l);
        return false;
    }
    int depth = 0;
    // Stepping by width passes over a number's value word, whose bits could look like a bracket.
    for (size_t i = 0; i < count; i += ZYR_JSON_TAPE_WIDTH(tape[i])) {
        unsigned t = ZYR_JSON_TAPE_TYPE(tape[i]);
        if (t == 0 || t == 2 || t == 4) depth++;
        else if (t == 1 || t == 3 || t == 5) {
            if (--depth < 0) {
                zj_error(TAG, "Tape validation: unmatched closing bracket at %zu", i);
                return false;
            }
        }
    }
    if (depth) {
        zj_error(TAG, "Tape validation: unmatched brackets (depth=%d)", depth);
        return false;
    }
    return true;
}

// Invalidates every tape this thread has built so far but keeps the arena for the next one.
void zyr_json_tape_arena_reset(void)
{
    if (!s_thread_tape_arena) return;
    zyr_arena_reset(s_thread_tape_arena);
    zj_debug(debug_on(), TAG, "Reset thread-local tape arena (memory reclaimed)");
}

// Gives the memory back before the thread ends. The pointer is nulled so that the guard does not
// free it twice and the next build makes a new arena.
void zyr_json_tape_arena_free(void)
{
    if (!s_thread_tape_arena) return;
    zyr_arena_free(s_thread_tape_arena);
    s_thread_tape_arena = nullptr;
    zj_debug(debug_on(), TAG, "Freed thread-local tape arena (thread cleanup)");
}

// Does nothing, because a tape is part of an arena and has no allocation of its own.
void zyr_json_tape_free(uint64_t *tape) { (void)tape; }

void zyr_json_float_init(void) { (void)zyr_json_power5_init(); }

// Copies the constant table on the first call; later calls return the same address.
const zyr_json_power5_table_t *zyr_json_power5_init(void)
{
    if (!s_initialized) {
        s_power5 = power5;
        s_power5_table = &s_power5;
        s_initialized = true;
    }
    return s_power5_table;
}

const zyr_json_power5_table_t *zyr_json_power5_get_table(void)
{
    if (!s_initialized) {
        zj_log(ZYR_LOG_WARNING, TAG_P5, "Power-of-5 table accessed before initialization, initializing now");
        return zyr_json_power5_init();
    }
    return s_power5_table;
}

// Converts the whole text or fails. It is looser than JSON: a leading plus, .5 and 5. are
// accepted. The text is gathered as an integer mantissa and a power of ten, so 12.5 becomes 125
// and -1.
bool zyr_json_float_parse(const char *text, size_t len, double *out)
{
    if (!text || !out || !len) return false;
    const bool dbg = debug_on();
    size_t i = 0;
    bool neg = false;
    if (text[0] == '-' || text[0] == '+') {
        neg = text[0] == '-';
        i = 1;
        if (i >= len) {
            zj_debug(dbg, TAG_FLOAT, "zyr_json_float_parse: no digits after sign");
            return false;
        }
    }
    uint64_t mant = 0;
    int sig = 0;        // significant digits taken into the mantissa
    bool dropped = false;  // a non-zero digit did not fit the mantissa
    int64_t exp10 = 0;
    size_t digits = 0;
    // Integer digits, then fraction digits: leading zeros skipped, the first 19 significant
    // digits taken into the mantissa (eight at a time where they run that long), the rest
    // only noted.
    size_t at = i;
    i = digits_end((const uint8_t *)text, i, len);
    digits += i - at;
    while (at < i && text[at] == '0') at++;
    // Nineteen digits are the most that fit 64 bits whatever their values, as 10^19 is below 2^64.
    size_t take = i - at < 19 ? i - at : 19;
    for (; take >= 8; take -= 8, at += 8, sig += 8) mant = mant * 100000000 + parse_eight_digits((const uint8_t *)text + at);
    for (; take; take--, at++, sig++) mant = mant * 10 + (unsigned)(text[at] - '0');
    // Integer digits left out still count as places: a 20-digit integer keeps 19 digits and adds 1
    // to the exponent.
    exp10 += (int64_t)(i - at);
    for (; at < i && !dropped; at++) dropped = text[at] != '0';
    if (i < len && text[i] == '.') {
        at = ++i;
        i = digits_end((const uint8_t *)text, i, len);
        digits += i - at;
        // With nothing significant so far, zeros after the point only shift the exponent. 0.0012
        // skips two zeros, takes 12 and ends with exponent -4.
        if (!mant) {
            for (; at < i && text[at] == '0'; at++) exp10--;
        }
        // Fills whatever room the integer digits left. Fraction digits beyond it need no exponent
        // change, since they lie below the last digit kept.
        take = i - at < (size_t)(19 - sig) ? i - at : (size_t)(19 - sig);
        for (; take >= 8; take -= 8, at += 8, sig += 8, exp10 -= 8) mant = mant * 100000000 + parse_eight_digits((const uint8_t *)text + at);
        for (; take; take--, at++, sig++, exp10--) mant = mant * 10 + (unsigned)(text[at] - '0');
        for (; at < i && !dropped; at++) dropped = text[at] != '0';
    }
    if (!digits) {
        zj_debug(dbg, TAG_FLOAT, "zyr_json_float_parse: no digits found");
        return false;
    }
    if (i < len && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        if (i >= len) return false;
        bool eneg = false;
        if (text[i] == '+' || text[i] == '-') {
            eneg = text[i] == '-';
            i++;
            if (i >= len) return false;
        }
        if (!is_digit((uint8_t)text[i])) return false;
        int64_t e = 0;
        while (i < len && is_digit((uint8_t)text[i])) {
            if (e < 100000000) e = e * 10 + (text[i] - '0');  // saturates far beyond any double
            i++;
        }
        exp10 += eneg ? -e : e;
    }
    if (i != len) {
        zj_debug(dbg, TAG_FLOAT, "zyr_json_float_parse: unconsumed input! pos=%zu, len=%zu", i, len);
        return false;
    }
    // Settled before the range checks, so 0e999 is zero whatever its exponent, and the sign of a
    // negative zero is kept.
    if (!mant && !dropped) {
        *out = neg ? -0.0 : 0.0;
        return true;
    }
    // A dropped non-zero digit means the mantissa is no longer the exact value, so such numbers go
    // to the library. So do those that decimal_to_double declines.
    if (!dropped && exp10 >= -22 && exp10 <= 22 && decimal_to_double(mant, (int)exp10, neg, out)) {
        zj_debug(dbg, TAG_FLOAT, "zyr_json_float_parse: fast path mant=%llu exp=%lld", (unsigned long long)mant,
                 (long long)exp10);
        return true;
    }
    if (len > 255) return false;
    char buf[256];
    // The library needs a terminated string, and the input is a span with more text possibly
    // following.
    memcpy(buf, text, len);
    buf[len] = 0;
    char *end = nullptr;
    // Cleared first, because the library sets errno on a range error but does not reset it on
    // success.
    errno = 0;
    double v = c_strtod(buf, &end);
    if (end != buf + len) return false;
    // Overflow such as 1e999 is refused. Underflow may also report ERANGE, but its tiny or zero
    // result is finite and is accepted.
    if (errno == ERANGE && std::isinf(v)) return false;
    zj_debug(dbg, TAG_FLOAT, "zyr_json_float_parse: library conversion of '%s'", buf);
    *out = v;
    return true;
}

}  // extern "C"
