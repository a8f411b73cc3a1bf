/*
 * The fused document parser: one pass over UTF-8 text that tokenises, pairs brackets,
 * checks string contents and writes the tape, holding only the tape and a fixed stack.
 * It applies the same rules as the staged path (scanner, pairing pass, string check,
 * tape builder), so it accepts the same texts and writes the same tape; on any fault it
 * gives up without a message and the staged path reports the fault exactly.
 *
 * Strings, where most bytes of a node reply are, are scanned 16 bytes at a time with
 * SSE2 where the processor has it.
 */
#include "sdk/core/json/zyr_json_parse_fast.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json";

// The kept tape of this thread: one block of at least s_keep_min bytes.
constexpr size_t s_keep_min = 4u << 20;
struct s_tape_keep {
    uint64_t *tape = nullptr;
    ~s_tape_keep() { free(tape); }
};
thread_local s_tape_keep t_keep;

// A tape of at least `want` entries for a text; the kept block when it is of a fitting
// size (between half and four times the estimate: it grows like any tape when short).
uint64_t *s_tape_take(size_t want, size_t *cap)
{
    if (t_keep.tape) {
        size_t have = malloc_usable_size(t_keep.tape) / sizeof(uint64_t);
        if (have >= want / 2 && have <= want * 4) {
            uint64_t *t = t_keep.tape;
            t_keep.tape = nullptr;
            *cap = have;
            return t;
        }
    }
    *cap = want;
    return (uint64_t *)malloc(want * sizeof(uint64_t));
}

struct s_frame {
    uint32_t start;
    uint8_t obj, comma, has_value, colon;
};

// Position of the first byte at or after i that is a quote, a backslash or below 0x20;
// n when there is none.
template <bool SIMD>
inline size_t s_find_special(const uint8_t *t, size_t i, size_t n)
{
#if defined(__SSE2__)
    if (SIMD) {
        const __m128i q = _mm_set1_epi8('"'), bs = _mm_set1_epi8('\\'), lim = _mm_set1_epi8(0x1F);
        while (i + 16 <= n) {
            __m128i v = _mm_loadu_si128((const __m128i *)(t + i));
            __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, q), _mm_cmpeq_epi8(v, bs)),
                                     _mm_cmpeq_epi8(_mm_max_epu8(v, lim), lim));
            unsigned mask = (unsigned)_mm_movemask_epi8(m);
            if (mask) return i + (size_t)__builtin_ctz(mask);
            i += 16;
        }
    }
#endif
    while (i < n) {
        uint8_t c = t[i];
        if (c == '"' || c == '\\' || c < 0x20) return i;
        i++;
    }
    return n;
}

inline size_t s_scalar_ws(const uint8_t *t, size_t i, size_t n)
{
    while (i < n && is_ws(t[i])) i++;
    return i;
}

// The first position at or after i that is not whitespace. One space (after a colon or
// comma) is the common case; longer runs (indentation) go a block at a time.
template <bool SIMD>
inline size_t s_skip_ws(const uint8_t *t, size_t i, size_t n)
{
    if (i < n && is_ws(t[i])) {
        i++;
        if (i < n && is_ws(t[i])) i = SIMD ? skip_ws(t, i, n) : s_scalar_ws(t, i, n);
    }
    return i;
}

// Skips a string from its opening quote at i with every check of the scan and the
// string check; returns the position after the closing quote, or 0 on any fault.
template <bool SIMD>
inline size_t s_string(const uint8_t *t, size_t i, size_t n, bool *escapes)
{
    size_t p = i + 1;
    for (;;) {
        p = s_find_special<SIMD>(t, p, n);
        if (p >= n) return 0;
        uint8_t c = t[p];
        if (c == '"') return p + 1;
        if (c < 0x20) {
            if (c == '\t' || c == '\n' || c == '\r') {
                p++;
                continue;
            }
            return 0;
        }
        // backslash
        *escapes = true;
        if (p + 1 >= n) return 0;
        uint8_t e = t[p + 1];
        switch (e) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            p += 2;
            continue;
        case 'u': break;
        default: return 0;
        }
        if (p + 5 >= n) return 0;
        int cp = hex4(t + p + 2);
        if (cp < 0) return 0;
        p += 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (p + 5 >= n || t[p] != '\\' || t[p + 1] != 'u') return 0;
            int lo = hex4(t + p + 2);
            if (lo < 0xDC00 || lo > 0xDFFF) return 0;
            p += 6;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return 0;
        }
    }
}

}  // namespace

namespace zyr_json_detail {

bool check_string(const uint8_t *t, size_t quote, size_t end)
{
    for (size_t i = quote + 1; i < end;) {
        uint8_t c = t[i];
        if (c < 0x20) {
            if (c == '\t' || c == '\n' || c == '\r') {
                i++;
                continue;
            }
            // A raw zero byte is refused like every other control character: it would
            // silently cut the decoded text.
            zj_error(TAG, "Unescaped control character 0x%02X in string at position %u", c, (unsigned)quote);
            return false;
        }
        if (c != '\\') {
            i++;
            continue;
        }
        if (i + 1 >= end) return true;
        if (t[i + 1] != 'u') {
            i += 2;
            continue;
        }
        if (i + 5 >= end) {
            zj_error(TAG, "Incomplete Unicode escape at position %u", (unsigned)quote);
            return false;
        }
        int cp = hex4(t + i + 2);
        if (cp < 0) {
            zj_error(TAG, "Invalid hex digit in Unicode escape");
            return false;
        }
        i += 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 5 >= end || t[i] != '\\' || t[i + 1] != 'u') {
                zj_error(TAG, "Unpaired high surrogate U+%04X at position %zu", cp, i - 1);
                return false;
            }
            int lo = hex4(t + i + 2);
            if (lo < 0) {
                zj_error(TAG, "Invalid hex in low surrogate");
                return false;
            }
            if (lo < 0xDC00 || lo > 0xDFFF) {
                zj_error(TAG, "Invalid low surrogate U+%04X after high U+%04X", lo, cp);
                return false;
            }
            i += 6;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            zj_error(TAG, "Unpaired low surrogate U+%04X at position %zu", cp, i - 1);
            return false;
        }
    }
    return true;
}

template <bool SIMD>
bool s_parse_fast(const uint8_t *t, size_t n, uint64_t **tape_out, size_t *count_out)
{
    size_t cap = 0;
    uint64_t *tape = s_tape_take(n / 6 + 16, &cap);
    if (!tape) return false;
    s_frame stack[ZYR_JSON_MAX_DEPTH];
    size_t depth = 0, w = 1, i = 0;
    bool need_sep = false, any = false;
    for (;;) {
        i = s_skip_ws<SIMD>(t, i, n);
        if (i >= n) break;
        if (w + 2 > cap) {
            size_t nc = cap * 2;
            uint64_t *nt = (uint64_t *)realloc(tape, nc * sizeof(uint64_t));
            if (!nt) goto fail;
            tape = nt;
            cap = nc;
        }
        any = true;
        uint8_t c = t[i];
        if (need_sep) {
            if (c != '}' && c != ']' && c != ',' && c != ':') goto fail;
            need_sep = false;
        }
        switch (c) {
        case '{':
        case '[':
            if (depth >= ZYR_JSON_MAX_DEPTH) goto fail;
            if (depth) {
                s_frame &f = stack[depth - 1];
                f.comma = f.colon = 0;
                f.has_value = 1;
            }
            stack[depth++] = s_frame{(uint32_t)w, (uint8_t)(c == '{'), 0, 0, 0};
            tape[w++] = 0;
            i++;
            continue;
        case '}':
        case ']': {
            if (!depth) goto fail;
            s_frame &f = stack[depth - 1];
            bool obj = c == '}';
            if (f.obj != obj || f.comma || (obj && f.colon)) goto fail;
            tape[f.start] = ZYR_JSON_TAPE_ENTRY(obj ? ZYR_JSON_TAPE_OBJECT_START : ZYR_JSON_TAPE_ARRAY_START, w);
            tape[w++] = ZYR_JSON_TAPE_ENTRY(obj ? ZYR_JSON_TAPE_OBJECT_END : ZYR_JSON_TAPE_ARRAY_END, 0);
            depth--;
            i++;
            // A comma after a closed container, as after any value (its parent has a value
            // and no pending comma since the container opened).
            if (depth) {
                i = s_skip_ws<SIMD>(t, i, n);
                if (i < n && t[i] == ',') {
                    stack[depth - 1].comma = 1;
                    i++;
                }
            }
            continue;
        }
        case ',':
            if (depth) {
                s_frame &f = stack[depth - 1];
                if (!f.has_value || f.comma) goto fail;
                f.comma = 1;
            }
            i++;
            continue;
        case ':':
            if (depth) {
                s_frame &f = stack[depth - 1];
                if (f.colon) goto fail;
                if (f.obj) f.colon = 1;
            }
            i++;
            continue;
        default: break;
        }
        // A scalar: a key when it stands where an object expects one.
        uint64_t entry;
        size_t next;
        if (c == '"') {
            bool escapes = false;
            next = s_string<SIMD>(t, i, n, &escapes);
            if (!next) goto fail;
            entry = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_STRING, i, next - i - 2, escapes);
        } else if (c == '-' || is_digit(c)) {
            bool frac = false;
            size_t len = scan_number(t + i, n - i, &frac);
            if (!len) goto fail;
            next = i + len;
            entry = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_NUMBER, i, len, frac);
        } else if (c == 't' || c == 'f' || c == 'n') {
            size_t len = scan_literal(t + i, n - i);
            if (!len) goto fail;
            next = i + len;
            entry = ZYR_JSON_TAPE_ENTRY(c == 't' ? ZYR_JSON_TAPE_TRUE : c == 'f' ? ZYR_JSON_TAPE_FALSE : ZYR_JSON_TAPE_NULL, 0);
        } else {
            goto fail;
        }
        tape[w++] = entry;
        i = next;
        if (depth) {
            s_frame &f = stack[depth - 1];
            const bool key = f.obj && !f.colon;
            if (key) {
                if (c != '"') goto fail;
                f.comma = 0;
                f.has_value = 1;
            } else {
                f.comma = f.colon = 0;
                f.has_value = 1;
            }
            // The separator that nearly always follows (a colon after a key, a comma after
            // a value) is taken here, by the rules the loop's top applies to it.
            i = s_skip_ws<SIMD>(t, i, n);
            if (i < n && t[i] == (key ? ':' : ',')) {
                if (key) f.colon = 1;
                else f.comma = 1;
                i++;
                continue;
            }
            need_sep = true;
        }
    }
    if (depth || !any) goto fail;
    tape[w] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT_END, 0);
    tape[0] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT, w);
    if (cap > 8192 && cap > (w + 1) + (w + 1) / 4) {
        uint64_t *nt = (uint64_t *)realloc(tape, (w + 1) * sizeof(uint64_t));
        if (nt) tape = nt;
    }
    *tape_out = tape;
    *count_out = w + 1;
    return true;
fail:
    tape_release(tape);
    return false;
}

void tape_release(uint64_t *tape)
{
    if (!tape) return;
    if (malloc_usable_size(tape) < s_keep_min) {
        free(tape);
        return;
    }
    free(t_keep.tape);
    t_keep.tape = tape;
}

void tape_cache_drop()
{
    free(t_keep.tape);
    t_keep.tape = nullptr;
}

bool parse_fast(const uint8_t *t, size_t n, uint64_t **tape_out, size_t *count_out, int path)
{
    if (path < 0) path = zyr_cpu_arch_get() == ZYR_CPU_ARCH_REFERENCE ? 0 : 1;
    return path ? s_parse_fast<true>(t, n, tape_out, count_out) : s_parse_fast<false>(t, n, tape_out, count_out);
}

}  // namespace zyr_json_detail
