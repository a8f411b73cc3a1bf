/*
 * The fused document parser: one pass over UTF-8 text that tokenises, pairs brackets,
 * checks string contents and writes the tape, holding only the tape and a fixed stack.
 * It applies the same rules as the staged path (scanner, pairing pass, string check,
 * tape builder), so it accepts the same texts and writes the same tape; on any fault it
 * gives up without a message and the staged path reports the fault exactly.
 *
 * Most documents are plain JSON: one value with only whitespace around it. They take a
 * loop of states that each know what may come next (a key, a colon, a value, a comma or
 * a closing bracket), so the only per-token work is that one test. Anything else (the
 * lenient forms the staged path accepts, or a fault) makes it give up, and the general
 * loop, which tracks separators per open container, decides from the start; the states
 * accept only texts that loop accepts, with the same tape.
 *
 * Strings, where most bytes of a node reply are, and runs of whitespace (indentation)
 * are found through bit masks of 64-byte blocks, each block classified once with SSE2,
 * or AVX2 or AVX-512 where the processor has it (see s_block_scan, s_window_scan); the reference path
 * goes a byte at a time. No read passes the end of the text. Text that is not UTF-8 makes it give up
 * like any other fault: the byte and SSE2 scans check each string's sequences as they
 * meet them, the AVX2 path the whole text in one vector pass after the parse, the AVX-512
 * paths each window or block as they classify it (outside strings only ASCII passes the
 * parse, so that is the same check).
 *
 * Indented text on a processor with AVX-512 takes a structural index instead (see s_index):
 * every token's position found 64 bytes a step, the states then stepping from one to the next.
 */
#include "sdk/core/json/zyr_json_parse_fast.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define ZYR_JSON_X86_VECTOR 1
#endif

#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_tape.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json";

// The scans and the parse loops are inlined into each path's entry, so that they compile for
// that path's instructions (the AVX2 path's are compiled for AVX2 and its block masks inline
// into them). GCC's flatten on the entry did it alone; Clang's inlines only the entry's direct
// calls, which left each scan a call and each block's classification a call beyond it.
#define ZYR_JSON_FLAT inline __attribute__((always_inline))

// The kept tape of this thread: one block of at least s_keep_min bytes. Blocks this large
// are mapped by the allocator, and a tape shrunk to its length keeps the allocator's mapping
// threshold below the next like text's estimate: without the kept block every parse of
// such texts would map fresh pages and fault on each of them, several times the parse.
constexpr size_t s_keep_min = 64u << 10;
struct s_tape_keep {
    uint64_t *tape = nullptr;
    ~s_tape_keep() { free(tape); }
};
thread_local s_tape_keep t_keep;

// A fresh tape for a large text (from 4 MiB) is asked to be backed by huge pages where the
// system gives them on request: its first parse writes every page of it once, and on 4 KiB
// pages that is a fault every 512 entries (a fresh 130 MB tape took about half as long again
// as the parse itself); on 2 MiB pages it is one fault per 262,144 entries. Advice only: the
// tape works the same without it.
constexpr size_t s_huge_min = 4u << 20;
void s_advise_huge(void *p, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    if (bytes < s_huge_min) return;
    const uintptr_t page = 4096, from = ((uintptr_t)p + page - 1) & ~(page - 1);
    const uintptr_t to = ((uintptr_t)p + bytes) & ~(page - 1);
    if (to > from) (void)madvise((void *)from, to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

// A tape of at least `want` entries for a text; the kept block when it is of a fitting
// size (between an eighth and four times the estimate: a text like the last one needs no
// more than its tape, and a longer one grows it like any tape).
uint64_t *s_tape_take(size_t want, size_t *cap)
{
    if (t_keep.tape) {
        size_t have = malloc_usable_size(t_keep.tape) / sizeof(uint64_t);
        if (have >= want / 8 && have <= want * 4) {
            uint64_t *t = t_keep.tape;
            t_keep.tape = nullptr;
            *cap = have;
            return t;
        }
    }
    *cap = want;
    uint64_t *t = (uint64_t *)malloc(want * sizeof(uint64_t));
    if (t) s_advise_huge(t, want * sizeof(uint64_t));
    return t;
}

// The kernel the last parse of this thread ran (parse_fast_last_path), and whether its
// plain states gave the text to the general loop (parse_fast_last_general).
thread_local const char *t_last_path = "none";
thread_local bool t_last_general = false;

struct s_frame {
    uint32_t start;
    uint8_t obj, comma, has_value, colon;
};

// Scans of the parser over one text, positions only moving forward. `special(i)`: the
// first position at or after i holding a quote, a backslash or a byte below 0x20, and,
// on the byte and SSE2 scans, a byte of 0x80 or above;
// `blank(i)`: the first that is not whitespace; n when there is none. `key_at(i, ...)`:
// a shortcut for a plain key after whitespace, where the scan has one (see s_block_scan).
// A scan that stops at bytes of 0x80 and above has each string's sequences checked there
// (s_string); the AVX2 scan does not, and its parse checks the whole text afterwards.

struct s_no_store {};  // a scan's storage, for the scans that keep none

// A byte at a time (the reference path).
struct s_byte_scan {
    static constexpr bool avx2_numbers = false;  // see s_number_value
    const uint8_t *t;
    size_t n;
    using store = s_no_store;
    s_byte_scan(const uint8_t *text, size_t size, store * = nullptr) : t(text), n(size) {}
    ZYR_JSON_FLAT size_t special(size_t i) const
    {
        while (i < n) {
            uint8_t c = t[i];
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return i;
            i++;
        }
        return n;
    }
    ZYR_JSON_FLAT size_t blank(size_t i) const
    {
        while (i < n && is_ws(t[i])) i++;
        return i;
    }
    bool key_at(size_t, size_t *, size_t *) const { return false; }  // none: the scan decides
};

#if defined(ZYR_JSON_X86_VECTOR)
// Classifies the 64 bytes at p: a bit per byte that is special (above), and one per byte
// that is whitespace. The SSE2 masks mark bytes of 0x80 and above as special, so that each
// string's sequences are checked as the scan meets them; the AVX2 path checks the whole
// text once after the parse instead (utf8_text), and its masks leave those bytes plain.
struct s_sse2_masks {
    static constexpr bool avx2 = false;  // the parse's numbers by scan_number_value_avx2
    static void classify(const uint8_t *p, uint64_t *special, uint64_t *ws)
    {
        const __m128i q = _mm_set1_epi8('"'), bs = _mm_set1_epi8('\\'), lim = _mm_set1_epi8(0x1F);
        const __m128i sp = _mm_set1_epi8(' '), tb = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
        uint64_t s = 0, w = 0;
        for (int k = 0; k < 4; k++) {
            __m128i v = _mm_loadu_si128((const __m128i *)(p + 16 * k));
            __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, q), _mm_cmpeq_epi8(v, bs)),
                                     _mm_cmpeq_epi8(_mm_max_epu8(v, lim), lim));
            __m128i b = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sp), _mm_cmpeq_epi8(v, tb)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
            s |= (uint64_t)(unsigned)_mm_movemask_epi8(_mm_or_si128(m, v)) << (16 * k);
            w |= (uint64_t)(unsigned)_mm_movemask_epi8(b) << (16 * k);
        }
        *special = s;
        *ws = w;
    }
};

// The UTF-8 check's three lookup tables (see s_avx2_masks::utf8_faults), one 16-byte lane each,
// shared by the AVX2 and AVX-512 checks: for a byte's high nibble, for the byte before it, its
// high and its low nibble, the set of faults such a pair can show.
struct s_utf8_lookup {
    alignas(16) uint8_t byte1_high[16], byte1_low[16], byte2_high[16];
};
constexpr s_utf8_lookup s_make_utf8_tables()
{
    constexpr uint8_t TOO_SHORT = 1 << 0, TOO_LONG = 1 << 1, OVERLONG_3 = 1 << 2, TOO_LARGE = 1 << 3,
                      SURROGATE = 1 << 4, OVERLONG_2 = 1 << 5, TOO_LARGE_1000 = 1 << 6, OVERLONG_4 = 1 << 6;
    constexpr uint8_t TWO_CONTS = 1 << 7;
    constexpr uint8_t CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;
    constexpr uint8_t L0 = CARRY | OVERLONG_3 | OVERLONG_2 | OVERLONG_4, L1 = CARRY | OVERLONG_2, L4 = CARRY | TOO_LARGE,
                      L5 = CARRY | TOO_LARGE | TOO_LARGE_1000, LD = CARRY | TOO_LARGE | TOO_LARGE_1000 | SURROGATE;
    constexpr uint8_t C8 = TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE_1000 | OVERLONG_4,
                      C9 = TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE,
                      CA = TOO_LONG | OVERLONG_2 | TWO_CONTS | SURROGATE | TOO_LARGE;
    return s_utf8_lookup{
        {TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TWO_CONTS, TWO_CONTS, TWO_CONTS,
         TWO_CONTS, TOO_SHORT | OVERLONG_2, TOO_SHORT, TOO_SHORT | OVERLONG_3 | SURROGATE,
         TOO_SHORT | TOO_LARGE | TOO_LARGE_1000 | OVERLONG_4},
        {L0, L1, CARRY, CARRY, L4, L5, L5, L5, L5, L5, L5, L5, L5, LD, L5, L5},
        {TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, C8, C9, CA, CA, TOO_SHORT,
         TOO_SHORT, TOO_SHORT, TOO_SHORT},
    };
}
constexpr s_utf8_lookup s_utf8_tables = s_make_utf8_tables();

// The fault bytes of the W-bit register `in` (W 256 or 512) from the bytes 1, 2 and 3 places
// back: the three lookups, a fault where all three have it, and the third and fourth bytes of a
// sequence, due where the lead two or three back is E0+ or F0+. One text for both widths; each
// width's check gives its own `table` (a lookup table in every 16-byte lane).
#define ZYR_JSON_UTF8_NIBBLE(W, x, high)                                                                          \
    _mm##W##_and_si##W((high) ? _mm##W##_srli_epi16(x, 4) : (x), _mm##W##_set1_epi8(0x0F))
#define ZYR_JSON_UTF8_FAULTS(W, in, prev1, prev2, prev3, table)                                                   \
    _mm##W##_xor_si##W(                                                                                         \
        _mm##W##_and_si##W(_mm##W##_or_si##W(_mm##W##_subs_epu8(prev2, _mm##W##_set1_epi8((char)(0xE0 - 0x80))), \
                                             _mm##W##_subs_epu8(prev3, _mm##W##_set1_epi8((char)(0xF0 - 0x80)))), \
                           _mm##W##_set1_epi8((char)0x80)),                                                     \
        _mm##W##_and_si##W(                                                                                     \
            _mm##W##_and_si##W(_mm##W##_shuffle_epi8(table(s_utf8_tables.byte1_high), ZYR_JSON_UTF8_NIBBLE(W, prev1, 1)), \
                               _mm##W##_shuffle_epi8(table(s_utf8_tables.byte1_low), ZYR_JSON_UTF8_NIBBLE(W, prev1, 0))), \
            _mm##W##_shuffle_epi8(table(s_utf8_tables.byte2_high), ZYR_JSON_UTF8_NIBBLE(W, in, 1))))

struct s_avx2_masks {
    static constexpr bool avx2 = true;  // the parse's numbers by scan_number_value_avx2

    // UTF-8 by table lookups over each byte and the three before it: the high nibble of
    // the byte before and both of its nibbles, and the high nibble of the byte itself,
    // each look up a set of the faults that such a pair can show (a lead byte without its
    // continuation, a continuation without a lead, an overlong form, a surrogate, a code
    // above U+10FFFF); a fault is in all three sets only where the pair has it. The third
    // and fourth bytes of a sequence are checked against the lead two and three bytes back.
    // Nonzero bytes of the result mark a fault.
    __attribute__((target("avx2,bmi"))) static __m256i utf8_faults(__m256i in, __m256i before)
    {
        // the bytes 1, 2 and 3 places back, the last ones of the block before included
        const __m256i joined = _mm256_permute2x128_si256(before, in, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(in, joined, 15);
        const __m256i prev2 = _mm256_alignr_epi8(in, joined, 14);
        const __m256i prev3 = _mm256_alignr_epi8(in, joined, 13);
        return ZYR_JSON_UTF8_FAULTS(256, in, prev1, prev2, prev3, table);
    }
    __attribute__((target("avx2,bmi"))) static __m256i table(const uint8_t *t)
    {
        return _mm256_broadcastsi128_si256(_mm_load_si128((const __m128i *)t));
    }

    // Whether the n bytes at t are UTF-8: one pass, 64 bytes a step, carrying the block
    // before and whether it ended inside a sequence.
    __attribute__((target("avx2,bmi"))) static bool utf8_text(const uint8_t *t, size_t n)
    {
        const __m256i ends = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, (char)(0xF0 - 1),
                                              (char)(0xE0 - 1), (char)(0xC0 - 1));
        __m256i faults = _mm256_setzero_si256(), prior = _mm256_setzero_si256(), open = _mm256_setzero_si256();
        auto step = [&](const uint8_t *p) __attribute__((target("avx2,bmi"))) {
            const __m256i a = _mm256_loadu_si256((const __m256i *)p), b = _mm256_loadu_si256((const __m256i *)(p + 32));
            if (!_mm256_movemask_epi8(_mm256_or_si256(a, b))) {
                faults = _mm256_or_si256(faults, open);
                open = _mm256_setzero_si256();
            } else {
                faults = _mm256_or_si256(faults, _mm256_or_si256(utf8_faults(a, prior), utf8_faults(b, a)));
                open = _mm256_subs_epu8(b, ends);
            }
            prior = b;
        };
        size_t i = 0;
        for (; i + 64 <= n; i += 64) step(t + i);
        if (i < n) {
            uint8_t tail[64];
            memset(tail, ' ', sizeof tail);
            memcpy(tail, t + i, n - i);
            step(tail);
        }
        faults = _mm256_or_si256(faults, open);
        return _mm256_testz_si256(faults, faults);
    }

    __attribute__((target("avx2,bmi"))) static void classify(const uint8_t *p, uint64_t *special, uint64_t *ws)
    {
        const __m256i q = _mm256_set1_epi8('"'), bs = _mm256_set1_epi8('\\'), lim = _mm256_set1_epi8(0x1F);
        // Whitespace by its low four bits: the table holds, at each, the one whitespace
        // byte with those bits (0x80 where there is none, which no byte there equals).
        const __m256i table = _mm256_setr_epi8(' ', -128, -128, -128, -128, -128, -128, -128, -128, '\t', '\n', -128,
                                               -128, '\r', -128, -128, ' ', -128, -128, -128, -128, -128, -128, -128,
                                               -128, '\t', '\n', -128, -128, '\r', -128, -128);
        uint64_t s = 0, w = 0;
        for (int k = 0; k < 2; k++) {
            __m256i v = _mm256_loadu_si256((const __m256i *)(p + 32 * k));
            __m256i m = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, q), _mm256_cmpeq_epi8(v, bs)),
                                        _mm256_cmpeq_epi8(_mm256_max_epu8(v, lim), lim));
            __m256i b = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v);
            s |= (uint64_t)(unsigned)_mm256_movemask_epi8(m) << (32 * k);
            w |= (uint64_t)(unsigned)_mm256_movemask_epi8(b) << (32 * k);
        }
        *special = s;
        *ws = w;
    }
};

// The UTF-8 check of the whole text on AVX-512 (F and BW): the AVX2 check's table lookups
// on one 64-byte register a step. The parse itself stays on the AVX2 masks: compiled for
// AVX-512, the whole parse came out slower on texts of numbers (more registers spilled),
// for a few per cent on texts of strings.
#define ZYR_JSON_AVX512 __attribute__((target("avx2,bmi,avx512f,avx512bw")))

// AVX-512 F and BW on the processor, and the system saving their registers (XCR0: SSE,
// AVX, the mask registers and both halves of the zmm file).
bool s_avx512_usable()
{
    static const bool ok = [] {
        if (!zyr_cpu_arch_is_available(ZYR_CPU_ARCH_AVX512) || !zyr_cpu_arch_is_available(ZYR_CPU_ARCH_AVX2)) return false;
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27))) return false;  // OSXSAVE
        if (__get_cpuid_max(0, nullptr) < 7) return false;
        __cpuid_count(7, 0, a, b, c, d);
        if (!(b & (1u << 8))) return false;  // BMI2
        unsigned lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        return (lo & 0xE6u) == 0xE6u;
    }();
    return ok;
}
struct s_avx512_masks {
    // A 16-byte table in each of the four lanes.
    ZYR_JSON_AVX512 static __m512i lanes(__m128i t) { return _mm512_maskz_broadcast_i32x4(0xFFFF, t); }

    // As s_avx2_masks::utf8_faults, on 64 bytes with the block before.
    ZYR_JSON_AVX512 static __m512i utf8_faults(__m512i in, __m512i before)
    {
        // each lane's lane before (the first lane's is the last of the block before)
        const __m512i joined = _mm512_maskz_alignr_epi64(0xFF, in, before, 6);
        const __m512i prev1 = _mm512_alignr_epi8(in, joined, 15);
        const __m512i prev2 = _mm512_alignr_epi8(in, joined, 14);
        const __m512i prev3 = _mm512_alignr_epi8(in, joined, 13);
        return ZYR_JSON_UTF8_FAULTS(512, in, prev1, prev2, prev3, table);
    }
    ZYR_JSON_AVX512 static __m512i table(const uint8_t *t) { return lanes(_mm_load_si128((const __m128i *)t)); }

    // The UTF-8 check's state from block to block: the faults seen, the block before, and
    // the bytes of its last three that open a sequence running past it. The structural
    // index steps it over each of its blocks, the block parse's windows over theirs.
    struct utf8_check {
        __m512i ends, faults, prior, open;
        ZYR_JSON_AVX512 explicit utf8_check(__m512i before = _mm512_setzero_si512(), __m512i opened = _mm512_setzero_si512())
            : faults(_mm512_setzero_si512()), prior(before), open(opened)
        {
            // the last three bytes of a block that open a sequence running past it
            ends = _mm512_mask_blend_epi8(
                0xE000000000000000ULL, _mm512_set1_epi8(-1),
                _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, (char)(0xF0 - 1),
                                                                   (char)(0xE0 - 1), (char)(0xC0 - 1))));
        }
        ZYR_JSON_AVX512 void step(__m512i a)
        {
            if (!_mm512_movepi8_mask(a)) {
                faults = _mm512_or_si512(faults, open);
                open = _mm512_setzero_si512();
            } else {
                faults = _mm512_or_si512(faults, utf8_faults(a, prior));
                open = _mm512_subs_epu8(a, ends);
            }
            prior = a;
        }
        ZYR_JSON_AVX512 bool faulty() const { return _mm512_test_epi8_mask(faults, faults) != 0; }
        // at the end of the text: no fault, and no sequence left open
        ZYR_JSON_AVX512 bool whole() const
        {
            const __m512i all = _mm512_or_si512(faults, open);
            return !_mm512_test_epi8_mask(all, all);
        }
    };
};

// The UTF-8 check of the whole text run ahead of the AVX2 block parse on the AVX-512 path,
// a window at a time, so that it reads each part of the text while the parse has it in
// cache (a second pass after the parse read a large text from memory again). The check goes
// through the text in order from its start whatever the parse's scans skip, and a parse that
// starts again from the start (the lenient loop) finds the part behind it checked.
struct s_utf8_ahead {
    static constexpr size_t WINDOW = 4096;  // bytes checked at a time, ahead of the parse (a power of 2)
    alignas(64) uint8_t faults[64], prior[64], open[64];
    const uint8_t *t = nullptr;
    size_t n = 0, checked = 0;  // [0, checked) is checked
};
thread_local s_utf8_ahead t_utf8_ahead;

// The check from where it stands up to `to` (a multiple of 64, or the end of the text).
__attribute__((noinline, target("avx2,bmi,avx512f,avx512bw"))) void s_utf8_ahead_to(s_utf8_ahead &a, size_t to)
{
    s_avx512_masks::utf8_check u(_mm512_load_si512((const void *)a.prior), _mm512_load_si512((const void *)a.open));
    u.faults = _mm512_load_si512((const void *)a.faults);
    size_t i = a.checked;
    for (; i + 64 <= to; i += 64) u.step(_mm512_loadu_si512((const void *)(a.t + i)));
    if (i < to) {  // the text's last, shorter block (to == n), read under a mask as spaces
        const __mmask64 m = ~0ULL >> (64 - (to - i));
        u.step(_mm512_mask_loadu_epi8(_mm512_set1_epi8(' '), m, a.t + i));
    }
    a.checked = to;
    _mm512_store_si512((void *)a.faults, u.faults);
    _mm512_store_si512((void *)a.prior, u.prior);
    _mm512_store_si512((void *)a.open, u.open);
}

// Starts the check over the text t (nothing checked), and tells whether all of it is UTF-8
// once the parse is done (checking what the parse left).
__attribute__((target("avx2,bmi,avx512f,avx512bw"))) void s_utf8_ahead_start(const uint8_t *t, size_t n)
{
    s_utf8_ahead &a = t_utf8_ahead;
    memset(a.faults, 0, 64);
    memset(a.prior, 0, 64);
    memset(a.open, 0, 64);
    a.t = t;
    a.n = n;
    a.checked = 0;
}
// The block masks of one window of the text (s_window_scan), classified on AVX-512 by the
// rules of s_avx2_masks::classify (a block's specials, and the bytes that are not whitespace),
// the UTF-8 check stepping over the same registers where it has reached the window: each byte
// of the window is read once for both, in a loop of its own, where the block parse classified
// each block inline (dozens of copies of the classification in the states, each building its
// constants again).
struct s_window_masks {
    uint64_t specials[s_utf8_ahead::WINDOW / 64], solids[s_utf8_ahead::WINDOW / 64];
    // The scans' block: its start and its masks, copied from the window's. They stay here,
    // not in registers: their loads wait on no position, so a scan does not wait on them,
    // and the states have three live values fewer for the number conversion.
    size_t base;
    uint64_t specials_now, solids_now;
};

__attribute__((noinline, target("avx2,bmi,avx512f,avx512bw"))) void s_window_classify(const uint8_t *t, size_t n, size_t w,
                                                                                   s_window_masks &m)
{
    s_utf8_ahead &a = t_utf8_ahead;
    if (a.checked < w) s_utf8_ahead_to(a, w);  // windows the scans went past
    const bool check = a.checked == w;  // else checked already (the lenient loop after the states)
    const size_t end = w + s_utf8_ahead::WINDOW < n ? w + s_utf8_ahead::WINDOW : n;
    const __m512i q = _mm512_set1_epi8('"'), bs = _mm512_set1_epi8('\\'), lim = _mm512_set1_epi8(0x1F);
    const __m512i table = s_avx512_masks::lanes(_mm_setr_epi8(' ', -128, -128, -128, -128, -128, -128, -128, -128, '\t',
                                                              '\n', -128, -128, '\r', -128, -128));
    s_avx512_masks::utf8_check u(_mm512_load_si512((const void *)a.prior), _mm512_load_si512((const void *)a.open));
    u.faults = _mm512_load_si512((const void *)a.faults);
    auto block = [&](__m512i v, size_t k) __attribute__((always_inline, target("avx2,bmi,avx512f,avx512bw"))) {
        m.specials[k] = _mm512_cmpeq_epi8_mask(v, q) | _mm512_cmpeq_epi8_mask(v, bs) | _mm512_cmple_epu8_mask(v, lim);
        m.solids[k] = ~_mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(table, v), v);
        if (check) u.step(v);
    };
    size_t i = w;
    for (; i + 64 <= end; i += 64) block(_mm512_loadu_si512((const void *)(t + i)), (i - w) / 64);
    if (i < end)  // the text's last, shorter block, read under a mask as spaces (the scans stop at n)
        block(_mm512_mask_loadu_epi8(_mm512_set1_epi8(' '), ~0ULL >> (64 - (end - i)), t + i), (i - w) / 64);
    if (check) {
        a.checked = end;
        _mm512_store_si512((void *)a.faults, u.faults);
        _mm512_store_si512((void *)a.prior, u.prior);
        _mm512_store_si512((void *)a.open, u.open);
    }
}

__attribute__((target("avx2,bmi,avx512f,avx512bw"))) bool s_utf8_ahead_finish()
{
    s_utf8_ahead &a = t_utf8_ahead;
    if (a.checked < a.n) s_utf8_ahead_to(a, a.n);
    s_avx512_masks::utf8_check u(_mm512_load_si512((const void *)a.prior), _mm512_load_si512((const void *)a.open));
    u.faults = _mm512_load_si512((const void *)a.faults);
    return u.whole();
}

// A key at the first byte after i that is not whitespace, with no backslash or byte
// below 0x20 (but tab, line feed or carriage return) inside, and both quotes in this
// block: its quotes' positions. Both quotes come from one mask of the bytes that are
// special and not whitespace, so the closing one does not wait on finding the opening
// one, nor on skipping the whitespace before it. False when any of that does not hold.
//
// A key that runs into the next block (about a third of the keys of an indented reply)
// is taken the same way when the rest of this block holds only whitespace, or the
// opening quote and bytes that are not special: the next block is loaded and its first
// special byte that is not whitespace must be the closing quote. When that fails the
// scan decides from i, reloading this block.
//
// For the block scans (s_block_scan, s_window_scan): S gives the block its scans are in
// (block_base, block_specials, block_solids) and loads the next one.
template <class S>
ZYR_JSON_FLAT bool s_key_across(S &sc, size_t i, size_t off, uint64_t marks, uint64_t so, size_t *open, size_t *close)
{
    const uint8_t *t = sc.t;
    const size_t n = sc.n, next = sc.block_base() + 64;
    if (next >= n) return false;
    size_t a;
    if (!marks) {
        if (so >> off) return false;
        sc.load(next);
        const uint64_t nso = sc.block_solids(), m = sc.block_specials() & nso;
        const uint64_t after = m & (m - 1);
        if (!after) return false;
        a = next + (size_t)__builtin_ctzll(m);
        const size_t b = next + (size_t)__builtin_ctzll(after);
        if (b >= n || t[a] != '"' || t[b] != '"' || (size_t)__builtin_ctzll(nso) != a - next) return false;
        *open = a;
        *close = b;
        return true;
    }
    a = i + (size_t)__builtin_ctzll(marks);
    if (t[a] != '"' || (size_t)__builtin_ctzll(so >> off) != a - i) return false;
    sc.load(next);
    const uint64_t m = sc.block_specials() & sc.block_solids();
    if (!m) return false;
    const size_t b = next + (size_t)__builtin_ctzll(m);
    if (b >= n || t[b] != '"') return false;
    *open = a;
    *close = b;
    return true;
}
template <class S>
ZYR_JSON_FLAT bool s_key_at(S &sc, size_t i, size_t *open, size_t *close)
{
    const uint8_t *t = sc.t;
    const size_t n = sc.n, off = i - sc.block_base();
    if (off >= 64) return false;
    const uint64_t so = sc.block_solids(), marks = (sc.block_specials() & so) >> off;
    const uint64_t after = marks & (marks - 1);
    if (__builtin_expect(!after, 0)) return s_key_across(sc, i, off, marks, so, open, close);
    const size_t a = i + (size_t)__builtin_ctzll(marks), b = i + (size_t)__builtin_ctzll(after);
    if (b >= n || t[a] != '"' || t[b] != '"' || (size_t)__builtin_ctzll(so >> off) != a - i) return false;
    *open = a;
    *close = b;
    return true;
}

// A 64-byte block at a time: each block is classified once into bit masks, and a scan
// within it is a shift and a count of trailing zeros, so finding the next token no longer
// waits on loading and comparing the bytes before it. A block is read in place only when
// it lies wholly inside the text; the last, shorter one is copied out first, and its bits
// past the end are set in both masks so that every scan stops at n.
template <class M>
struct s_block_scan {
    static constexpr bool avx2_numbers = M::avx2;  // see s_number_value
    const uint8_t *t;
    size_t n;
    size_t base = (size_t)-64;  // no block yet: every position is past it
    uint64_t specials = 0, solids = 0;  // solids: bytes that are not whitespace
    using store = s_no_store;
    s_block_scan(const uint8_t *text, size_t size, store * = nullptr) : t(text), n(size) {}

    ZYR_JSON_FLAT void load(size_t b)  // b: a multiple of 64 below n
    {
        uint64_t ws;
        base = b;
        if (b + 64 <= n) {
            M::classify(t + b, &specials, &ws);
            solids = ~ws;
            return;
        }
        uint8_t tail[64];
        size_t k = n - b;
        memcpy(tail, t + b, k);
        memset(tail + k, ' ', 64 - k);
        M::classify(tail, &specials, &ws);
        const uint64_t past = ~0ULL << k;
        specials |= past;
        solids = ~ws | past;
    }
    template <uint64_t s_block_scan::*Mask>
    ZYR_JSON_FLAT size_t find(size_t i)
    {
        for (;;) {
            if (i - base >= 64) {
                if (i >= n) return n;
                load(i & ~(size_t)63);
            }
            uint64_t m = (this->*Mask) >> (i - base);
            if (m) return i + (size_t)__builtin_ctzll(m);
            i = base + 64;
        }
    }
    ZYR_JSON_FLAT size_t special(size_t i) { return find<&s_block_scan::specials>(i); }
    ZYR_JSON_FLAT size_t blank(size_t i) { return find<&s_block_scan::solids>(i); }

    // the block the scans are in (see s_key_at)
    ZYR_JSON_FLAT size_t block_base() const { return base; }
    ZYR_JSON_FLAT uint64_t block_specials() const { return specials; }
    ZYR_JSON_FLAT uint64_t block_solids() const { return solids; }
    ZYR_JSON_FLAT bool key_at(size_t i, size_t *open, size_t *close) { return s_key_at(*this, i, open, close); }
};

// The block scan of the AVX-512 path: s_block_scan's scans and keys over the masks of a
// window of the text (s_window_masks), classified a window at a time ahead of the scans.
// The window also runs the UTF-8 check ahead of the parse (s_utf8_ahead). The masks live in
// the states' frame; the scan keeps only the window's start. A window that no scan reaches
// (numbers and brackets only, as in runs of coordinates) is only checked for UTF-8.
struct s_window_scan {
    static constexpr bool avx2_numbers = true;  // see s_number_value
    static constexpr size_t WINDOW = s_utf8_ahead::WINDOW, BLOCKS = WINDOW / 64;
    const uint8_t *t;
    size_t n;
    size_t window = 0 - WINDOW;  // the masks' window's start (none yet: every position is past it)
    s_window_masks *m;
    using store = s_window_masks;
    s_window_scan(const uint8_t *text, size_t size, store *masks) : t(text), n(size), m(masks) { m->base = (size_t)-64; }

    ZYR_JSON_FLAT bool outside(size_t i) const { return i - window >= WINDOW; }
    ZYR_JSON_FLAT void load(size_t i)  // i below n: its block the scans' own
    {
        if (__builtin_expect(outside(i), 0)) {
            window = i & ~(WINDOW - 1);
            s_window_classify(t, n, window, *m);
        }
        const size_t k = (i / 64) % BLOCKS;
        m->base = i & ~(size_t)63;
        m->specials_now = m->specials[k];
        m->solids_now = m->solids[k];
    }

    template <bool Special>
    ZYR_JSON_FLAT size_t find(size_t i)
    {
        for (;;) {
            if (i - m->base >= 64) {
                if (i >= n) return n;
                load(i);
            }
            const uint64_t b = (Special ? m->specials_now : m->solids_now) >> (i - m->base);
            if (b) return i + (size_t)__builtin_ctzll(b);
            i = m->base + 64;
        }
    }
    ZYR_JSON_FLAT size_t special(size_t i) { return find<true>(i); }
    ZYR_JSON_FLAT size_t blank(size_t i) { return find<false>(i); }

    // the block the scans are in (see s_key_at)
    ZYR_JSON_FLAT size_t block_base() const { return m->base; }
    ZYR_JSON_FLAT uint64_t block_specials() const { return m->specials_now; }
    ZYR_JSON_FLAT uint64_t block_solids() const { return m->solids_now; }
    ZYR_JSON_FLAT bool key_at(size_t i, size_t *open, size_t *close) { return s_key_at(*this, i, open, close); }
};
#endif

// The first position at or after i that is not whitespace. None (compact text, or a
// value before its comma) and one space (after a colon) cost a test or two; a longer run
// goes through the scan. A byte below 0x21 that is not whitespace stops the skip like any
// other: the caller refuses it.
template <class S>
ZYR_JSON_FLAT size_t s_ws(S &sc, size_t i)
{
    if (i < sc.n && sc.t[i] > ' ') return i;
    if (i + 1 < sc.n && sc.t[i] == ' ' && sc.t[i + 1] > ' ') return i + 1;
    return sc.blank(i);
}

// Skips a string from its opening quote at i with every check of the scan and the
// string check; returns the position after the closing quote, or 0 on any fault.
template <class S>
ZYR_JSON_FLAT size_t s_string(S &sc, size_t i, bool *escapes)
{
    const uint8_t *t = sc.t;
    const size_t n = sc.n;
    size_t p = i + 1;
    for (;;) {
        p = sc.special(p);
        if (p >= n) return 0;
        uint8_t c = t[p];
        if (c == '"') return p + 1;
        if (c >= 0x80) {  // a scan that leaves UTF-8 to the string stops at each sequence
            int fault;
            size_t len = utf8_sequence(t, p, n, &fault);
            if (!len) return 0;
            p += len;
            continue;
        }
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

// Room on the tape for `words` more (a number takes two, anything else one) and the root's
// end, growing it when short. No more is asked than is written: a kept tape shrunk to the
// last text's length holds a like text exactly.
// The tape and its capacity go in and out by value: taken by reference, their addresses
// escaped the parse, which then kept both in memory and loaded the capacity again after
// every word it wrote to the tape (a word of the same type as the capacity).
struct s_grown {
    uint64_t *tape;  // null when the tape could not grow (the one given stays valid)
    size_t cap;
};
__attribute__((noinline)) s_grown s_grow(uint64_t *tape, size_t cap)
{
    size_t nc = cap * 2;
    uint64_t *nt = (uint64_t *)realloc(tape, nc * sizeof(uint64_t));
    if (!nt) return s_grown{nullptr, cap};
    s_advise_huge(nt, nc * sizeof(uint64_t));
    return s_grown{nt, nc};
}

ZYR_JSON_FLAT bool s_room(uint64_t *&tape, size_t &cap, size_t w, size_t words = 1)
{
    if (__builtin_expect(w + words + 1 <= cap, 1)) return true;
    const s_grown g = s_grow(tape, cap);
    if (!g.tape) return false;
    tape = g.tape;
    cap = g.cap;
    return true;
}

// The tape words of the scalar starting with byte c.
ZYR_JSON_FLAT size_t s_words(uint8_t c) { return c == '-' || is_digit(c) ? 2 : 1; }

// The number at p with its tape word (scan_number_value); where the scan is compiled for
// AVX2, with its runs of digits converted in a vector register (scan_number_value_avx2).
template <class S>
ZYR_JSON_FLAT size_t s_number_value(const uint8_t *p, size_t n, bool *frac, uint64_t *value)
{
#if defined(ZYR_JSON_X86_VECTOR)
    if constexpr (S::avx2_numbers) return scan_number_value_avx2_call(p, n, frac, value);
#endif
    return scan_number_value(p, n, frac, value);
}

// The string, number or literal at i onto the tape at w (which moves past it; there is
// room for two words), and in *next the position after it. False on a fault (or when no
// scalar starts there).
template <class S>
ZYR_JSON_FLAT bool s_scalar(S &sc, size_t i, uint64_t *tape, size_t &w, size_t *next)
{
    const uint8_t *t = sc.t;
    const size_t n = sc.n;
    const uint8_t c = t[i];
    if (c == '"') {
        bool escapes = false;
        size_t end = s_string(sc, i, &escapes);
        if (!end) return false;
        tape[w++] = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_STRING, i, end - i - 2, escapes);
        *next = end;
        return true;
    }
    if (c == '-' || is_digit(c)) {
        bool frac = false;
        uint64_t value;
        size_t len = s_number_value<S>(t + i, n - i, &frac, &value);
        if (!len) return false;
        if (len >= ZYR_JSON_TAPE_SPAN_LONG || !number_ends(t, i + len, n)) value = NUMBER_UNREAD;
        tape[w] = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_NUMBER, i, len, frac);
        tape[w + 1] = value;
        w += 2;
        *next = i + len;
        return true;
    }
    if (c == 't' || c == 'f' || c == 'n') {
        size_t len = scan_literal(t + i, n - i);
        if (!len) return false;
        tape[w++] = ZYR_JSON_TAPE_ENTRY(c == 't' ? ZYR_JSON_TAPE_TRUE : c == 'f' ? ZYR_JSON_TAPE_FALSE : ZYR_JSON_TAPE_NULL, 0);
        *next = i + len;
        return true;
    }
    return false;
}

// Where the states write: the next entry and the end of the tape's room, as pointers. An
// index into the tape took a register for the tape and one for the index through every
// state, and in the states' many live values the index went to memory, its store and load
// then on each value's way; the tape itself is read only where a container opens or closes.
struct s_out {
    uint64_t *at, *end;  // end: the tape's capacity past its start
};

// s_room for the states' pointers (the same test; the tape and its capacity change only
// when it grows).
ZYR_JSON_FLAT bool s_room_out(s_out &o, uint64_t *&tape, size_t &cap, size_t words = 1)
{
    if (__builtin_expect(o.at + words + 1 <= o.end, 1)) return true;
    size_t w = (size_t)(o.at - tape);
    if (!s_room(tape, cap, w, words)) return false;
    o.at = tape + w;
    o.end = tape + cap;
    return true;
}

// s_scalar at the states' pointer, which moves past what it wrote.
template <class S>
ZYR_JSON_FLAT bool s_scalar_out(S &sc, size_t i, s_out &o, size_t *next)
{
    size_t k = 0;
    if (!s_scalar(sc, i, o.at, k, next)) return false;
    o.at += k;
    return true;
}

// The scalar at i onto the tape, i moved past it.
template <class S>
ZYR_JSON_FLAT bool s_put_scalar(S &sc, size_t &i, s_out &o, uint64_t *&tape, size_t &cap)
{
    size_t next;
    if (!s_room_out(o, tape, cap, s_words(sc.t[i])) || !s_scalar_out(sc, i, o, &next)) return false;
    i = next;
    return true;
}

// After a value in a container closed by `close`: 1 at a comma (i moved past it), 2 at the
// closing bracket (i on it), 0 at anything else.
template <class S>
ZYR_JSON_FLAT int s_after_value(S &sc, size_t &i, uint8_t close)
{
    i = s_ws(sc, i);
    if (i >= sc.n) return 0;
    if (sc.t[i] == ',') {
        i++;
        return 1;
    }
    return sc.t[i] == close ? 2 : 0;
}

// A key at the first byte after i that is not whitespace, found through the block masks
// where it can be (see key_at), onto the tape; i moves past it. False when it cannot be:
// the scan then decides.
template <class S>
ZYR_JSON_FLAT bool s_plain_key(S &sc, size_t &i, s_out &o, uint64_t *&tape, size_t &cap)
{
    size_t open, close;
    if (!sc.key_at(i, &open, &close) || !s_room_out(o, tape, cap, 3)) return false;
    // ZYR_JSON_TAPE_SCALAR's entry, without its bound on the length: both quotes lie in
    // two blocks, so the key is shorter than 128 bytes.
    *o.at++ = ((uint64_t)ZYR_JSON_TAPE_STRING << 56) | ((uint64_t)(close - open - 1) << 32) | (open & 0xFFFFFFFFULL);
    i = close + 1;
    return true;
}

struct s_open {
    uint32_t start;  // the container's first tape entry
    bool obj;
};

// Opens the container whose bracket is at i: i moves past it.
template <class S>
ZYR_JSON_FLAT bool s_open_container(S &sc, size_t &i, s_open *stack, size_t &depth, s_out &o, uint64_t *&tape, size_t &cap)
{
    if (depth == ZYR_JSON_MAX_DEPTH || !s_room_out(o, tape, cap)) return false;
    stack[depth++] = s_open{(uint32_t)(o.at - tape), sc.t[i] == '{'};
    *o.at++ = 0;
    i++;
    return true;
}

// Plain JSON: one loop state per place in the grammar, so each token is met by the one
// test of what may stand there. Gives up (false) at anything else; the tape and its
// capacity stay the caller's either way.
template <class S>
ZYR_JSON_FLAT bool s_parse_strict(const uint8_t *t, size_t n, uint64_t *&tape, size_t &cap, size_t *count_out)
{
    alignas(64) typename S::store store;
    S sc(t, n, &store);
    s_open stack[ZYR_JSON_MAX_DEPTH];
    size_t depth = 0;
    s_out o{tape + 1, tape + cap};
    size_t i = s_ws(sc, 0);
    if (i >= n) return false;
    if (t[i] == '{') goto object_open;
    if (t[i] == '[') goto array_open;
    if (!s_put_scalar(sc, i, o, tape, cap)) return false;
    goto done;

object_open:  // t[i] is '{'
    if (!s_open_container(sc, i, stack, depth, o, tape, cap)) return false;
    if (s_plain_key(sc, i, o, tape, cap)) goto key_done;
    i = s_ws(sc, i);
    if (i >= n) return false;
    if (t[i] == '}') goto close;
    goto object_field;
object_key:  // after a comma
    if (s_plain_key(sc, i, o, tape, cap)) goto key_done;
    i = s_ws(sc, i);
    if (i >= n) return false;
object_field:  // a key, a colon and a value
    {
        size_t next;
        if (t[i] != '"' || !s_room_out(o, tape, cap, 3) || !s_scalar_out(sc, i, o, &next)) return false;
        i = next;
    }
key_done:
    // The colon straight after the key, and after it one space (indented text) or none
    // (compact), take one bound and a test or two; anything else goes through the scans.
    if (i + 2 < n && t[i] == ':') {
        if (t[i + 1] == ' ' && t[i + 2] > ' ') i += 2;
        else if (t[i + 1] > ' ') i += 1;
        else i = s_ws(sc, i + 1);
    } else {
        i = s_ws(sc, i);
        if (i >= n || t[i] != ':') return false;
        i = s_ws(sc, i + 1);
    }
    if (i >= n) return false;
    if (t[i] == '{') goto object_open;
    if (t[i] == '[') goto array_open;
    {
        size_t next;  // the key asked room for its value
        if (!s_scalar_out(sc, i, o, &next)) return false;
        i = next;
    }
object_next:  // after a member: a comma and the next key, or the end of the object
    switch (s_after_value(sc, i, '}')) {
    case 1: goto object_key;
    case 2: goto close;
    default: return false;
    }

array_open:  // t[i] is '['
    if (!s_open_container(sc, i, stack, depth, o, tape, cap)) return false;
    i = s_ws(sc, i);
    if (i >= n) return false;
    if (t[i] == ']') goto close;
array_value:
    if (t[i] == '{') goto object_open;
    if (t[i] == '[') goto array_open;
    if (!s_put_scalar(sc, i, o, tape, cap)) return false;
array_next:  // after an element: a comma and the next one, or the end of the array
    switch (s_after_value(sc, i, ']')) {
    case 1:
        i = s_ws(sc, i);
        if (i >= n) return false;
        goto array_value;
    case 2: goto close;
    default: return false;
    }

close:  // t[i] closes the innermost container (the state that came here checked which)
    if (!s_room_out(o, tape, cap)) return false;
    depth--;
    tape[stack[depth].start] =
        ZYR_JSON_TAPE_ENTRY(stack[depth].obj ? ZYR_JSON_TAPE_OBJECT_START : ZYR_JSON_TAPE_ARRAY_START, o.at - tape);
    *o.at++ = ZYR_JSON_TAPE_ENTRY(stack[depth].obj ? ZYR_JSON_TAPE_OBJECT_END : ZYR_JSON_TAPE_ARRAY_END, 0);
    i++;
    if (depth) {
        if (stack[depth - 1].obj) goto object_next;
        goto array_next;
    }
done:  // the root value is complete: only whitespace may follow
    if (s_ws(sc, i) != n) return false;
    const size_t w = (size_t)(o.at - tape);
    tape[w] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT_END, 0);
    tape[0] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT, w);
    *count_out = w + 1;
    return true;
}

// The general loop: every token through one switch, with the separators seen so far kept
// per open container. It accepts the lenient forms the staged path accepts (a colon in an
// array, a key without a value, values one after another at the top).
template <class S>
ZYR_JSON_FLAT bool s_parse_lenient(const uint8_t *t, size_t n, uint64_t *&tape, size_t &cap, size_t *count_out)
{
    alignas(64) typename S::store store;
    S sc(t, n, &store);
    s_frame stack[ZYR_JSON_MAX_DEPTH];
    size_t depth = 0, w = 1, i = 0;
    bool need_sep = false, any = false;
    for (;;) {
        i = s_ws(sc, i);
        if (i >= n) break;
        if (!s_room(tape, cap, w)) goto fail;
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
                i = s_ws(sc, i);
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
        size_t next;
        if (!s_room(tape, cap, w, s_words(c)) || !s_scalar(sc, i, tape, w, &next)) goto fail;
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
            i = s_ws(sc, i);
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
    *count_out = w + 1;
    return true;
fail:
    return false;
}


// A tape for a text of n bytes filled by parse(tape, cap, &count) (false: given back).
template <class F>
ZYR_JSON_FLAT bool s_tape_of(size_t n, uint64_t **tape_out, size_t *count_out, F parse)
{
    size_t cap = 0, count = 0;
    uint64_t *tape = s_tape_take(n / 6 + 16, &cap);
    if (!tape) return false;
    if (!parse(tape, cap, &count)) {
        tape_release(tape);
        return false;
    }
    // A tape as large as a kept one gives back what it did not use (numbers fill more of
    // the estimate than other values, so all but a sixteenth); smaller ones are freed soon.
    if (cap * sizeof(uint64_t) > s_keep_min && cap > count + count / 16) {
        uint64_t *nt = (uint64_t *)realloc(tape, count * sizeof(uint64_t));
        if (nt) tape = nt;
    }
    *tape_out = tape;
    *count_out = count;
    return true;
}

// Plain JSON through the states, anything else through the general loop from the start.
template <class S>
ZYR_JSON_FLAT bool s_parse(const uint8_t *t, size_t n, uint64_t **tape_out, size_t *count_out)
{
    return s_tape_of(n, tape_out, count_out, [&](uint64_t *&tape, size_t &cap, size_t *count) __attribute__((always_inline)) {
        if (s_parse_strict<S>(t, n, tape, cap, count)) return true;
        t_last_general = true;
        return s_parse_lenient<S>(t, n, tape, cap, count);
    });
}

#if defined(ZYR_JSON_X86_VECTOR)
// The structural index (the AVX-512 path): the text is classified 64 bytes a step into the
// positions of its tokens, a chunk at a time, and the grammar's states then go from one
// position to the next instead of scanning for each token. A position is indexed when it
// holds, outside strings, a bracket, a colon or a comma; any quote that is not escaped
// (the opening and the closing quote of each string, so a string's length needs no scan);
// or the first byte of any other run of bytes that are not whitespace (a number, a literal,
// or a stray byte that the grammar then refuses). So the position after a token that is
// not whitespace is either the next indexed one or, after a number or literal, the first
// byte past it, which must then be whitespace. A string's inside is found by the quotes
// that are not escaped: a quote is escaped when an odd run of backslashes comes before it,
// and the bytes inside strings are a running parity of the quotes (a carry-less multiply
// by all ones gives each bit the parity of the quote bits at and below it). The blocks also
// give the closing quotes of strings that hold a backslash (their escapes are then checked
// one by one, as the scan checks them) and whether a string holds a control byte other
// than tab, line feed or carriage return, or is left open at the end: then the path gives
// up and the block parse decides. Only plain JSON is taken (the states of s_parse_strict,
// with the same tape); any other text gives up the same way.
#define ZYR_JSON_INDEX_TARGET __attribute__((target("avx2,bmi,bmi2,pclmul,avx512f,avx512bw,avx512vbmi,avx512vbmi2")))

// The processor runs the index: AVX-512 usable (with VBMI and VBMI2) and the carry-less multiply.
bool s_index_usable()
{
    static const bool ok = [] {
        if (!s_avx512_usable()) return false;
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 1))) return false;  // PCLMULQDQ
        __cpuid_count(7, 0, a, b, c, d);
        return (c & (1u << 1)) != 0 && (c & (1u << 6)) != 0;  // AVX512_VBMI, AVX512_VBMI2
    }();
    return ok;
}

struct s_index {
    static constexpr size_t CHUNK = 4096;  // text bytes classified at a time (a multiple of 64, below 65535)
    static constexpr uint16_t END = 0xFFFF;  // after the chunk's positions (none is that far into it)
    const uint8_t *t;
    size_t n;
    size_t at = 0;  // the next block to classify
    size_t chunk = 0;  // where the chunk of the positions starts
    const uint16_t *cur, *end;  // positions within the chunk, the last followed by END
    const uint32_t *esc;  // the next closing quote of a string with a backslash
    // carried from block to block
    uint64_t carry_escaped = 0;  // the next block's first byte is escaped
    uint64_t carry_inside = 0;   // all ones when the next block starts inside a string
    uint64_t carry_run = 0;      // the last byte was part of a run of other bytes
    bool carry_backslash = false;  // the open string holds a backslash
    bool carry_hex = false;        // and a \u
    bool bad = false;            // a control byte inside a string, or a string left open
    size_t blanks = 0;           // whitespace outside strings in the first chunk
    // the UTF-8 check's last block and its open sequences, carried between the chunks
    // (its faults go into bad)
    alignas(64) uint8_t utf8_prior[64] = {};
    alignas(64) uint8_t utf8_open[64] = {};
    uint16_t pos[CHUNK + 64];
    uint32_t escs[CHUNK / 2 + 2];

    s_index(const uint8_t *text, size_t size) : t(text), n(size), cur(pos), end(pos), esc(escs)
    {
        pos[0] = END;
        escs[0] = UINT32_MAX;
    }

    __attribute__((noinline)) ZYR_JSON_INDEX_TARGET void refill();
};

// The states' reading of the index: the current chunk's positions held apart from the
// index itself, so that they stay in registers between the chunks. Built by GCC the
// chunk's end is found by the END after its positions, not by a pointer to it: one
// register fewer across the states (GCC kept the pointer on the stack), the parse of the
// citm-like document 3 % faster; Clang's states ran 2-3 % slower so, and keep the pointer.
struct s_tokens {
    s_index &ix;
    const uint8_t *t;
    size_t n;
    size_t chunk;
    const uint16_t *cur;
#if defined(__clang__)
    const uint16_t *end;
#endif
    const uint32_t *esc;
    explicit s_tokens(s_index &index)
        : ix(index), t(index.t), n(index.n), chunk(0), cur(index.pos),
#if defined(__clang__)
          end(index.end),
#endif
          esc(index.escs)
    {
    }
    ZYR_JSON_FLAT size_t next()
    {
#if defined(__clang__)
        if (__builtin_expect(cur == end, 0)) refill();
        return chunk + *cur++;
#else
        size_t at = *cur++;
        if (__builtin_expect(at == s_index::END, 0)) {
            refill();
            at = *cur++;
        }
        return chunk + at;
#endif
    }
    ZYR_JSON_FLAT void refill()
    {
        ix.refill();
        chunk = ix.chunk;
        cur = ix.cur;
#if defined(__clang__)
        end = ix.end;
#endif
        esc = ix.esc;
    }
    // Whether the string closing at `close` holds a backslash (strings are asked in order),
    // and in *hex whether it holds a \u.
    ZYR_JSON_FLAT bool escaped(size_t close, bool *hex)
    {
        if (__builtin_expect((*esc & 0x7FFFFFFFu) != close, 1)) return false;
        *hex = *esc++ >> 31;
        return true;
    }
};

// The escape letters by the low seven bits of a byte: entry i is i for " \ / b f n r t u,
// else i ^ 1, which neither i nor i | 0x80 equals.
struct s_letters {
    alignas(64) uint8_t at[128];
    constexpr s_letters() : at()
    {
        for (unsigned i = 0; i < 128; i++) at[i] = (uint8_t)(i ^ 1);
        for (const char c : {'"', '\\', '/', 'b', 'f', 'n', 'r', 't', 'u'}) at[(uint8_t)c] = (uint8_t)c;
    }
};
constexpr s_letters s_escape_letters;

ZYR_JSON_INDEX_TARGET void s_index::refill()
{
    __m512i quote = _mm512_set1_epi8('"'), bslash = _mm512_set1_epi8('\\'), colon = _mm512_set1_epi8(':'),
            comma = _mm512_set1_epi8(','), open = _mm512_set1_epi8('{'), close = _mm512_set1_epi8('}'),
            x20 = _mm512_set1_epi8(0x20);
    // whitespace by its low four bits (see s_avx2_masks::classify), in each 16-byte lane
    __m512i ws_table = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(' ', -128, -128, -128, -128, -128, -128, -128, -128, '\t', '\n', -128, -128, '\r', -128, -128));
    __m512i lane = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42,
                                   41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20,
                                   19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
            x64 = _mm512_set1_epi16(64);
    const __m512i esc_lo = _mm512_load_si512((const void *)s_escape_letters.at),
                  esc_hi = _mm512_load_si512((const void *)(s_escape_letters.at + 64));
    // the constants held in registers over the loop (left to itself the compiler makes
    // each anew in every step)
    __asm__("" : "+v"(quote), "+v"(bslash), "+v"(colon), "+v"(comma), "+v"(open), "+v"(close), "+v"(x20), "+v"(ws_table),
            "+v"(lane), "+v"(x64));
    uint16_t *out = pos;
    uint32_t *eout = escs;
    // the carries in registers while the blocks run
    uint64_t escaped_first = carry_escaped, inside = carry_inside, run = carry_run;
    bool backslash = carry_backslash, hex = carry_hex;
    // the text's UTF-8 checked here, each block while it is loaded
    s_avx512_masks::utf8_check utf8(_mm512_load_si512((const void *)utf8_prior), _mm512_load_si512((const void *)utf8_open));
    // A control byte other than tab, line feed or carriage return, in a string or out of
    // one (where no JSON has it either), and an escape that is not one: the text is bad.
    __m512i controls = _mm512_setzero_si512();  // nonzero where a block had such a byte or escape
    // One block: v its bytes, at p in the text, base its start within the chunk in each
    // 16-bit lane; blank (the first chunk's only) counts its whitespace outside strings.
    const uint8_t *const text = t;
    // With escapes false the block is known to hold no backslash and to follow a block that
    // leaves nothing escaped and no string with a backslash open: its escape carries are then
    // neither read nor set (see the loops below).
    auto block = [&](auto escapes, __m512i v, const uint8_t *p, __m512i base, size_t *blank)
                     ZYR_JSON_INDEX_TARGET __attribute__((always_inline)) {
        utf8.step(v);
        uint64_t qt = _mm512_cmpeq_epi8_mask(v, quote);
        uint64_t escaped = 0, unicode = 0, bs = 0;
        if constexpr (decltype(escapes)::value) {
            bs = _mm512_cmpeq_epi8_mask(v, bslash);
            // the bytes escaped by a backslash: a backslash that is not itself escaped
            // escapes the byte after it, so the byte after a run of backslashes is escaped
            // when the run is odd, and inside a run every second one. Adding the start bit
            // of each run that starts on an odd bit to the backslashes carries past those
            // runs' ends; the even bits, flipped past them, mark the escaped bytes by the
            // parity of each run's start and length, with no loop over the backslashes.
            escaped = escaped_first;
            if (bs | escaped_first) {
                const uint64_t even = 0x5555555555555555ULL;
                const uint64_t live = bs & ~escaped_first;  // a backslash escaped by the last block's escapes nothing
                const uint64_t follows = live << 1 | escaped_first;
                unsigned long long ends;
                escaped_first = _addcarry_u64(0, live & ~even & ~follows, live, &ends);
                escaped = (even ^ (ends << 1)) & follows;
            }
            // an escape other than the single-letter ones and \u fails the text here; a
            // string with a \u has its escapes checked one by one (its hex digits, its
            // surrogates) by the states
            if (escaped) {
                // each byte looked up by its low seven bits in a table of 128 that holds the
                // escape letters (u among them) at their own place and elsewhere a byte that no
                // byte with those low bits equals
                // (a byte escaped that is no letter marks the block like a control byte: the
                // text's faults gathered in one vector register, none in a general one)
                const __mmask64 wrong =
                    _mm512_mask_cmpneq_epi8_mask(escaped, _mm512_permutex2var_epi8(esc_lo, v, esc_hi), v);
                unicode = escaped & _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('u'));
                controls = _mm512_mask_mov_epi8(controls, wrong, x20);
            }
            qt &= ~escaped;
        }
        // inside a string: from its opening quote up to, not with, its closing one
        const uint64_t in =
            (uint64_t)_mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_set_epi64x(0, (long long)qt), _mm_set1_epi8((char)0xFF), 0)) ^
            inside;
        inside = (uint64_t)((int64_t)in >> 63);
        const __m512i folded = _mm512_or_si512(v, x20);  // '[' and ']' fold onto '{' and '}'
        const uint64_t ops = (_mm512_cmpeq_epi8_mask(folded, open) | _mm512_cmpeq_epi8_mask(folded, close) |
                              _mm512_cmpeq_epi8_mask(v, colon) | _mm512_cmpeq_epi8_mask(v, comma)) &
                             ~in;
        const __m512i looked = _mm512_shuffle_epi8(ws_table, v);
        const uint64_t ws = _mm512_cmpeq_epi8_mask(looked, v);
        if (blank) *blank += (size_t)__builtin_popcountll(ws & ~in);
        // a control byte: below 0x20 (0x20 less the byte is not zero) and not whitespace
        // (the byte found for it is another); in vector registers throughout, where a masked
        // compare under the whitespace's mask cost two mask steps more a block
        controls = _mm512_or_si512(controls, _mm512_min_epu8(_mm512_subs_epu8(x20, v), _mm512_xor_si512(looked, v)));
        const uint64_t other = ~(ws | ops | qt | in);
        const uint64_t starts = other & ~(other << 1 | run);
        run = other >> 63;
        // strings holding a backslash: their closing quotes, in order (marked in the
        // top bit when they also hold a \u). Adding a string's backslashes to its run
        // of inside bits carries into the bit past the run, its closing quote, exactly
        // when there is one; the carry in is the open string's own from the last block,
        // and the carry out is the next block's.
        const uint64_t inner_bs = bs & in;
        if (decltype(escapes)::value && (inner_bs | backslash)) {
            unsigned long long with_bs, with_hex;
            const bool open_bs = _addcarry_u64((unsigned char)backslash, in, inner_bs, &with_bs);
            hex = _addcarry_u64((unsigned char)hex, in, unicode & in, &with_hex);
            backslash = open_bs;
            uint64_t closes = with_bs & ~in;
            const uint64_t closes_hex = with_hex & ~in;
            const size_t b = (size_t)(p - text);
            while (closes) {
                const unsigned k = (unsigned)__builtin_ctzll(closes);
                closes &= closes - 1;
                *eout++ = (uint32_t)(b + k) | (uint32_t)((closes_hex >> k & 1) << 31);
            }
        }
        // the positions within the chunk: the block's offsets of the set bits by one
        // compress of bytes, widened to 16 bits and moved to the block's start, 32 at a
        // time (a second store only for a block with more than 32)
        const uint64_t s = ops | qt | starts;
        const __m512i offs = _mm512_maskz_compress_epi8(s, lane);
        const unsigned count = (unsigned)__builtin_popcountll(s);
        _mm512_storeu_si512((void *)out, _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(offs)), base));
        if (__builtin_expect(count > 32, 0))
            _mm512_storeu_si512((void *)(out + 32),
                                _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(offs, 1)), base));
        out += count;
    };
    // chunks until one has a position (one of whitespace or a string's inside has none)
    while (out == pos && at < n) {
        const size_t from = at, stop = at + CHUNK < n ? at + CHUNK : n;
        const size_t whole = from + ((stop - from) & ~(size_t)63);  // the end of the blocks wholly in the text
        chunk = from;
        __m512i base = _mm512_setzero_si512();
        // the blocks by a pointer to the next and one to the end of those wholly in the text
        // (one register fewer in the loop than an offset and its base)
        const uint8_t *p = text + from, *const p_whole = text + whole;
        // the first chunk, the one the choice of kernel is made on, counts its whitespace
        // outside strings; the others run without the count
        size_t spaces_out = 0, *const blank = from == 0 ? &spaces_out : nullptr;
        if (blank) {
            for (; p < p_whole; p += 64, base = _mm512_add_epi16(base, x64))
                block(std::true_type(), _mm512_loadu_si512((const void *)p), p, base, blank);
        } else {
            // Two loops: the plain one for the blocks without a backslash while no escape or
            // string with a backslash is carried into them (most blocks), the one with the
            // escapes from a block with a backslash on, back to the plain one once its
            // carries are clear again. The plain loop neither reads nor sets the escape
            // carries (they are zero on its every way out), so they take no registers there.
            if (escaped_first | (uint64_t)backslash | (uint64_t)hex) goto escapes;
        plain:
            for (; p < p_whole; p += 64, base = _mm512_add_epi16(base, x64)) {
                const __m512i v = _mm512_loadu_si512((const void *)p);
                if (__builtin_expect(_mm512_cmpeq_epi8_mask(v, bslash) != 0, 0)) {
                    escaped_first = 0;
                    backslash = hex = false;
                    goto escapes;
                }
                block(std::false_type(), v, p, base, nullptr);
            }
            escaped_first = 0;
            backslash = hex = false;
            goto blocks_done;
        escapes:
            while (p < p_whole) {
                block(std::true_type(), _mm512_loadu_si512((const void *)p), p, base, nullptr);
                p += 64;
                base = _mm512_add_epi16(base, x64);
                if (!(escaped_first | (uint64_t)backslash | (uint64_t)hex)) goto plain;
            }
        }
    blocks_done:
        const size_t b = whole;
        if (b < stop)  // the last, shorter block, read under a mask (never past the text) as spaces
            block(std::true_type(), _mm512_mask_loadu_epi8(_mm512_set1_epi8(' '), ~0ULL >> (64 - (n - b)), text + b),
                  text + b, base, blank);
        blanks += spaces_out;
        at = stop;
    }
    if (_mm512_test_epi8_mask(controls, controls)) bad = true;
    carry_escaped = escaped_first;
    carry_inside = inside;
    carry_run = run;
    carry_backslash = backslash;
    carry_hex = hex;
    _mm512_store_si512((void *)utf8_prior, utf8.prior);
    _mm512_store_si512((void *)utf8_open, utf8.open);
    if (utf8.faulty()) bad = true;
    if (out == pos) {  // past the end: the end position, as often as asked
        if (inside || !utf8.whole()) bad = true;
        chunk = n;
        *out++ = 0;
    }
    *out = END;
    *eout = UINT32_MAX;
    esc = escs;
    cur = pos;
    end = out;
}

// Whether the escapes of the string between from and its closing quote are whole (the
// scan's rules: the single-letter ones, \u with four hex digits, surrogates in pairs).
ZYR_JSON_FLAT bool s_escapes_ok(const uint8_t *t, size_t from, size_t close)
{
    for (size_t p = from; p < close; p++) {
        const void *at = memchr(t + p, '\\', close - p);
        if (!at) break;
        p = (size_t)((const uint8_t *)at - t);
        const uint8_t e = t[p + 1];  // p + 1 < close: the closing quote is not escaped
        switch (e) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            p++;
            continue;
        case 'u': break;
        default: return false;
        }
        if (p + 5 >= close) return false;
        const int cp = hex4(t + p + 2);
        if (cp < 0) return false;
        p += 5;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (p + 6 >= close || t[p + 1] != '\\' || t[p + 2] != 'u') return false;
            const int lo = hex4(t + p + 3);
            if (lo < 0xDC00 || lo > 0xDFFF) return false;
            p += 6;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// The string, number or literal at the indexed position i onto the tape (room for two
// words asked), and in i the next indexed position. False on a fault.
ZYR_JSON_FLAT bool s_index_scalar(s_tokens &ix, size_t &i, uint64_t *tape, size_t &w)
{
    const uint8_t *t = ix.t;
    const size_t n = ix.n;
    const uint8_t c = t[i];
    if (c == '"') {
        const size_t close = ix.next();
        if (close >= n) return false;
        bool hex = false;
        const bool escapes = ix.escaped(close, &hex);
        if (hex && !s_escapes_ok(t, i + 1, close)) return false;
        tape[w++] = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_STRING, i, close - i - 1, escapes);
        i = ix.next();
        return true;
    }
    size_t len;
    if (c == '-' || is_digit(c)) {
        bool frac = false;
        uint64_t value;
        len = scan_number_value_avx2_call(t + i, n - i, &frac, &value);
        if (!len) return false;
        if (len >= ZYR_JSON_TAPE_SPAN_LONG || !number_ends(t, i + len, n)) value = NUMBER_UNREAD;
        tape[w] = ZYR_JSON_TAPE_SCALAR(ZYR_JSON_TAPE_NUMBER, i, len, frac);
        tape[w + 1] = value;
        w += 2;
    } else if (c == 't' || c == 'f' || c == 'n') {
        len = scan_literal(t + i, n - i);
        if (!len) return false;
        tape[w++] = ZYR_JSON_TAPE_ENTRY(c == 't' ? ZYR_JSON_TAPE_TRUE : c == 'f' ? ZYR_JSON_TAPE_FALSE : ZYR_JSON_TAPE_NULL, 0);
    } else {
        return false;
    }
    // the run of other bytes must end with the value: the next byte is indexed or whitespace
    const size_t e = i + len;
    i = ix.next();
    return i == e || is_ws(t[e]);
}

// Plain JSON over the index: the states of s_parse_strict, each token's position the next
// indexed one. False on anything else (the block parse then decides).
ZYR_JSON_FLAT bool s_parse_indexed(const uint8_t *t, size_t n, uint64_t *&tape, size_t &cap, size_t *count_out, bool always)
{
    s_index index(t, n);
    s_tokens ix(index);
    s_open stack[ZYR_JSON_MAX_DEPTH];
    size_t depth = 0, w = 1;
    size_t i = ix.next();
    // Compact text (under one byte of whitespace outside strings in 32, in the first chunk)
    // goes through the block parse: there the next token nearly always stands right after
    // the last, and the index only adds its own pass.
    if (!always && index.blanks * 32 < index.at) return false;
    if (i >= n) return false;
    if (t[i] == '{') goto object_open;
    if (t[i] == '[') goto array_open;
    if (!s_room(tape, cap, w, s_words(t[i])) || !s_index_scalar(ix, i, tape, w)) return false;
    goto done;

object_open:  // t[i] is '{'
    if (depth == ZYR_JSON_MAX_DEPTH || !s_room(tape, cap, w)) return false;
    stack[depth++] = s_open{(uint32_t)w, true};
    tape[w++] = 0;
    i = ix.next();
    if (i >= n) return false;
    if (t[i] == '}') goto close;
    goto object_field;
object_key:  // after a comma
    i = ix.next();
    if (i >= n) return false;
object_field:  // a key, a colon and a value
    if (t[i] != '"' || !s_room(tape, cap, w, 3) || !s_index_scalar(ix, i, tape, w)) return false;
    if (i >= n || t[i] != ':') return false;
    i = ix.next();
    if (i >= n) return false;
    if (t[i] == '{') goto object_open;
    if (t[i] == '[') goto array_open;
    if (!s_index_scalar(ix, i, tape, w)) return false;  // the key asked room for its value
object_next:  // i: the token after a member
    if (i >= n) return false;
    if (t[i] == ',') goto object_key;
    if (t[i] == '}') goto close;
    return false;

array_open:  // t[i] is '['
    if (depth == ZYR_JSON_MAX_DEPTH || !s_room(tape, cap, w)) return false;
    stack[depth++] = s_open{(uint32_t)w, false};
    tape[w++] = 0;
    i = ix.next();
    if (i >= n) return false;
    if (t[i] == ']') goto close;
array_value:
    if (t[i] == '{') goto object_open;
    if (t[i] == '[') goto array_open;
    if (!s_room(tape, cap, w, s_words(t[i])) || !s_index_scalar(ix, i, tape, w)) return false;
array_next:  // i: the token after an element
    if (i >= n) return false;
    if (t[i] == ',') {
        i = ix.next();
        if (i >= n) return false;
        goto array_value;
    }
    if (t[i] == ']') goto close;
    return false;

close:  // t[i] closes the innermost container (the state that came here checked which)
    if (!s_room(tape, cap, w)) return false;
    depth--;
    tape[stack[depth].start] = ZYR_JSON_TAPE_ENTRY(stack[depth].obj ? ZYR_JSON_TAPE_OBJECT_START : ZYR_JSON_TAPE_ARRAY_START, w);
    tape[w++] = ZYR_JSON_TAPE_ENTRY(stack[depth].obj ? ZYR_JSON_TAPE_OBJECT_END : ZYR_JSON_TAPE_ARRAY_END, 0);
    i = ix.next();
    if (depth) {
        if (stack[depth - 1].obj) goto object_next;
        goto array_next;
    }
done:  // the root value is complete: only whitespace may follow, and no string fault was seen
    if (i < n || index.bad) return false;
    tape[w] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT_END, 0);
    tape[0] = ZYR_JSON_TAPE_ENTRY(ZYR_JSON_TAPE_ROOT, w);
    *count_out = w + 1;
    return true;
}
#undef ZYR_JSON_INDEX_TARGET
#endif

#if defined(ZYR_JSON_X86_VECTOR)
// flatten: the scans and the loops are compiled together for AVX2.
__attribute__((target("avx2,bmi"), flatten, noinline)) bool s_parse_avx2_blocks(const uint8_t *t, size_t n,
                                                                                 uint64_t **tape, size_t *count)
{
    return s_parse<s_block_scan<s_avx2_masks>>(t, n, tape, count);
}

__attribute__((target("avx2,bmi"))) bool s_parse_avx2(const uint8_t *t, size_t n, uint64_t **tape, size_t *count)
{
    if (!s_parse_avx2_blocks(t, n, tape, count)) return false;
    if (s_avx2_masks::utf8_text(t, n)) return true;
    tape_release(*tape);
    *tape = nullptr;
    return false;
}

// The AVX2 block parse with the UTF-8 check running ahead of it (the AVX-512 path).
__attribute__((target("avx2,bmi"), flatten, noinline, aligned(64))) bool s_parse_avx2_blocks_ahead(const uint8_t *t, size_t n,
                                                                                       uint64_t **tape, size_t *count)
{
    return s_parse<s_window_scan>(t, n, tape, count);
}

// The index's states, compiled for AVX2 like the block parse (the index's chunks are
// classified in their own AVX-512 function): a tape as s_parse takes it, false and nothing
// kept when the text is not plain JSON within the index's rules. Both states' functions
// start on a 64-byte line: the twitter-like parse alone moved by 5 % with nothing changed in
// the index but its states' start 32 bytes off the line (the code before it had grown).
__attribute__((target("avx2,bmi"), flatten, noinline, aligned(64))) bool s_parse_indexed_tape(const uint8_t *t, size_t n,
                                                                                  uint64_t **tape_out, size_t *count_out,
                                                                                  bool always)
{
    return s_tape_of(n, tape_out, count_out, [&](uint64_t *&tape, size_t &cap, size_t *count) __attribute__((always_inline)) {
        return s_parse_indexed(t, n, tape, cap, count, always);
    });
}

// The structural index where the processor runs it (and the text's offsets fit its 32-bit
// positions), its blocks checked for UTF-8 as they are classified; else and for any text it
// gives up on (text that is not UTF-8 included) the AVX2 block parse, then the UTF-8 check
// of the whole text on AVX-512. `index`: 0 the index where it pays (indented text), 1 on
// every text, -1 never (the tests' way to the block parse as a processor without VBMI2 runs it).
ZYR_JSON_AVX512 bool s_parse_avx512(const uint8_t *t, size_t n, uint64_t **tape, size_t *count, int index)
{
    if (index >= 0 && n < (1ULL << 31) && s_index_usable() && s_parse_indexed_tape(t, n, tape, count, index > 0)) {
        t_last_path = "AVX-512 structural index";
        return true;  // the index checked the UTF-8 in its blocks (a fault sends the text here below)
    }
    t_last_path = "AVX2 block parse, AVX-512 UTF-8 check";
    s_utf8_ahead_start(t, n);
    const bool parsed = s_parse_avx2_blocks_ahead(t, n, tape, count);
    const bool utf8 = s_utf8_ahead_finish();
    if (!parsed) return false;
    if (utf8) return true;
    tape_release(*tape);
    *tape = nullptr;
    return false;
}
#undef ZYR_JSON_AVX512
#endif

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
        if (c >= 0x80) {
            // JSON between systems is UTF-8: a text that is not stops here, before its
            // bytes reach anyone's strings.
            int fault = 0;
            size_t len = utf8_sequence(t, i, end, &fault);
            if (!len) {
                zj_error(TAG, "Invalid UTF-8 in string at position %u: %s (byte 0x%02X at position %zu)",
                         (unsigned)quote, utf8_fault_text(fault), c, i);
                return false;
            }
            i += len;
            continue;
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

const char *parse_fast_last_path()
{
    return t_last_path;
}

bool parse_fast_last_general()
{
    return t_last_general;
}

const uint64_t *tape_kept()
{
    return t_keep.tape;
}

void tape_cache_drop()
{
    free(t_keep.tape);
    t_keep.tape = nullptr;
}

bool parse_fast(const uint8_t *t, size_t n, uint64_t **tape_out, size_t *count_out, int path)
{
    t_last_general = false;
    if (path < 0) {
        zyr_cpu_arch_t arch = zyr_cpu_arch_get();
        path = arch == ZYR_CPU_ARCH_REFERENCE ? 0 : arch == ZYR_CPU_ARCH_SSE2 ? 1 : arch == ZYR_CPU_ARCH_AVX2 ? 2 : 3;
    }
#if defined(ZYR_JSON_X86_VECTOR)
    if (path >= 3 && s_avx512_usable()) return s_parse_avx512(t, n, tape_out, count_out, path == 4 ? 1 : path == 5 ? -1 : 0);
    if (path >= 2 && zyr_cpu_arch_is_available(ZYR_CPU_ARCH_AVX2)) {
        t_last_path = "AVX2 block parse";
        return s_parse_avx2(t, n, tape_out, count_out);
    }
    if (path >= 1) {
        t_last_path = "SSE2 block parse";
        return s_parse<s_block_scan<s_sse2_masks>>(t, n, tape_out, count_out);
    }
#endif
    t_last_path = "byte scan";
    return s_parse<s_byte_scan>(t, n, tape_out, count_out);
}

}  // namespace zyr_json_detail
