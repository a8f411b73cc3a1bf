/*
 * Shared internals of the JSON engine (not part of the SDK's API): the engine's debug
 * switch and the helpers that several of its source files use.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/zyr_hex_digit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>  // the AVX2 parses' number conversion (scan_number_value_avx2)
#endif

namespace zyr_json_detail {

bool debug_on();

// Character classes of the scanner.
inline bool is_ws(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
inline int hex4(const uint8_t *p)
{
    int v = 0;
    for (int i = 0; i < 4; i++) {
        int h = zyr_hex_digit(p[i]);
        if (h < 0) return -1;
        v = (v << 4) | h;
    }
    return v;
}
// Appends the UTF-8 form of a code point (at most 0x10FFFF); returns the bytes written.
inline size_t put_utf8(uint8_t *o, uint32_t cp)
{
    if (cp < 0x80) { o[0] = (uint8_t)cp; return 1; }
    if (cp < 0x800) { o[0] = (uint8_t)(0xC0 | (cp >> 6)); o[1] = (uint8_t)(0x80 | (cp & 0x3F)); return 2; }
    if (cp < 0x10000) {
        o[0] = (uint8_t)(0xE0 | (cp >> 12)); o[1] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
        o[2] = (uint8_t)(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = (uint8_t)(0xF0 | (cp >> 18)); o[1] = (uint8_t)(0x80 | ((cp >> 12) & 0x3F));
    o[2] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F)); o[3] = (uint8_t)(0x80 | (cp & 0x3F));
    return 4;
}

// Faults of a UTF-8 sequence (utf8_sequence) and their descriptions.
enum utf8_fault : int {
    UTF8_BAD_START = 1,   // a continuation byte, or F8 to FF, where a character starts
    UTF8_CUT_SHORT,       // fewer continuation bytes than the lead byte announces
    UTF8_OVERLONG,        // C0, C1, E0 80-9F, F0 80-8F: a shorter form exists
    UTF8_SURROGATE,       // ED A0-BF: a UTF-16 surrogate code
    UTF8_TOO_LARGE,       // F4 90-BF, F5 to F7: above U+10FFFF
};
const char *utf8_fault_text(int fault);

// The length (2 to 4) of the well-formed UTF-8 sequence whose lead byte, 0x80 or above, is
// t[i], reading no byte at or past end; 0 when it is not one, with the fault in *fault.
inline size_t utf8_sequence(const uint8_t *t, size_t i, size_t end, int *fault)
{
    const uint8_t c = t[i];
    size_t len;
    uint8_t lo = 0x80, hi = 0xBF;  // the range of the byte after the lead
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        else if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        else if (c == 0xF4) hi = 0x8F;
    } else {
        *fault = c == 0xC0 || c == 0xC1 ? UTF8_OVERLONG : c >= 0xF5 && c <= 0xF7 ? UTF8_TOO_LARGE : UTF8_BAD_START;
        return 0;
    }
    for (size_t k = 1; k < len; k++) {
        if (i + k >= end || (t[i + k] & 0xC0) != 0x80) {
            *fault = UTF8_CUT_SHORT;
            return 0;
        }
    }
    if (t[i + 1] < lo || t[i + 1] > hi) {
        *fault = c == 0xED ? UTF8_SURROGATE : c == 0xF4 ? UTF8_TOO_LARGE : UTF8_OVERLONG;
        return 0;
    }
    return len;
}

// Bit 7 of each byte of a word that is no decimal digit (after adding 0x46 or subtracting
// 0x30 a digit stays below 0x80). Carries and borrows run only towards later bytes, so
// the lowest mark is exact.
inline uint64_t non_digits(uint64_t v)
{
    return ((v + 0x4646464646464646ULL) | (v - 0x3030303030303030ULL)) & 0x8080808080808080ULL;
}

// The end of the run of decimal digits at i (at most n), eight bytes at a time.
inline size_t digits_end(const uint8_t *p, size_t i, size_t n)
{
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        memcpy(&v, p + i, 8);
        if (non_digits(v)) break;
    }
    while (i < n && is_digit(p[i])) i++;
    return i;
}

// The value of the eight decimal digits of a little-endian word (each step halves the
// number of lanes).
inline uint32_t eight_digits_value(uint64_t v)
{
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    return (uint32_t)v;
}

// The value of the eight decimal digits at p (the bytes read as one little-endian word).
inline uint32_t parse_eight_digits(const uint8_t *p)
{
    uint64_t v;
    memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return eight_digits_value(v);
}

// Length of a number of the scanner's grammar at p (at most n bytes), 0 when none;
// *frac tells whether it has a fraction or an exponent.
inline size_t scan_number(const uint8_t *p, size_t n, bool *frac)
{
    size_t i = 0;
    if (i < n && p[i] == '-') i++;
    if (i >= n || !is_digit(p[i])) return 0;
    if (p[i] == '0') i++;
    else i = digits_end(p, i, n);
    if (i < n && p[i] == '.') {
        *frac = true;
        i++;
        if (i >= n || !is_digit(p[i])) return 0;
        i = digits_end(p, i, n);
    }
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        *frac = true;
        i++;
        if (i < n && (p[i] == '+' || p[i] == '-')) i++;
        if (i >= n || !is_digit(p[i])) return 0;
        while (i < n && is_digit(p[i])) i++;
    }
    return i;
}

inline size_t scan_number(const uint8_t *p, size_t n)
{
    bool frac = false;
    return scan_number(p, n, &frac);
}

// The normalised 128-bit powers of ten from 10^-22 to 10^22 (zyr_json_tape.cpp).
extern const zyr_json_power5_table_t power5;

// mant * 10^q for a mantissa of up to 19 digits and |q| <= 22, from the 128-bit
// normalised powers: the 128-bit product's top 54 bits are the result and its rounding
// bit. When the bits below them are all zeros or all ones, the truncation of the power
// could decide the rounding, and the caller converts through the C library instead.
// The power's lower word adds at most a carry of one to the upper word of the product with
// its upper word, so it is multiplied in only when that word's low nine bits are 0x1FE,
// 0x1FF or 0: elsewhere the carry can neither reach the result's bits nor bring them to a
// refusal. A rounding that carries out of the 53 bits carries on into the exponent field.
// The exponent needs no bound: |q| <= 22 keeps every such product far inside the doubles.
inline bool scaled_to_double(uint64_t mant, int q, bool neg, double *out)
{
    const uint64_t *pw = power5.pairs[q - power5.min_exponent];
    int lz = __builtin_clzll(mant);
    uint64_t w = mant << lz;
    unsigned __int128 first = (unsigned __int128)w * pw[0];
    uint64_t upper = (uint64_t)(first >> 64);
    if (__builtin_expect(((upper + 2) & 0x1FF) <= 2, 0)) {  // the low nine bits 0x1FE, 0x1FF or 0
        uint64_t lower = (uint64_t)first;
        uint64_t carry_in = (uint64_t)(((unsigned __int128)w * pw[1]) >> 64);
        lower += carry_in;
        if (lower < carry_in) upper++;
        if ((upper & 0x1FF) == 0x1FF || (upper & 0x1FF) == 0) return false;
    }
    uint64_t upperbit = upper >> 63;
    uint64_t m = upper >> (upperbit + 9);
    lz += (int)(1 ^ upperbit);
    m += m & 1;
    m >>= 1;
    int64_t exponent = ((((int64_t)152170 + 65536) * q) >> 16) + 1024 + 63 - lz;
    uint64_t bits = (m + ((uint64_t)(exponent - 1) << 52)) | ((uint64_t)neg << 63);
    memcpy(out, &bits, sizeof(bits));
    return true;
}

// mant x 10^exp10 correctly rounded, when it can be had without the C library (|exp10| at
// most 22); false otherwise. Inline: the parser converts every number it meets.
inline bool decimal_to_double(uint64_t mant, int exp10, bool neg, double *out)
{
    static const double p10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exp10 < -22 || exp10 > 22) return false;
    if (mant <= (1ULL << 53)) {
        // Both exact in a double: one IEEE operation rounds once.
        double v = (double)mant;
        v = exp10 < 0 ? v / p10[-exp10] : v * p10[exp10];
        *out = neg ? -v : v;
        return true;
    }
    return scaled_to_double(mant, exp10, neg, out);
}


constexpr uint64_t NUMBER_UNREAD = ZYR_JSON_TAPE_NUMBER_UNREAD;

// Whether the byte after a number ends it as a value: then the entry's mark alone tells
// an integer from a double, and the value the parse keeps is the one the text reads.
inline bool number_ends(const uint8_t *p, size_t at, size_t n)
{
    if (at >= n) return true;
    const uint8_t c = p[at];
    return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == 0;
}

// Takes the run of decimal digits at i (at most n) into m (m * 10 + digit each; it wraps
// past 19 digits, which the caller counts) and returns the run's end. Eight bytes at a
// time: a word's leading digits are the bytes below its first non-digit, and a word
// shifted to hold only them, with '0's filled in below, is their value.
inline size_t take_digits(const uint8_t *p, size_t i, size_t n, uint64_t &m)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static const uint64_t pow10[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        memcpy(&v, p + i, 8);
        const uint64_t other = non_digits(v);
        if (!other) {
            m = m * 100000000 + eight_digits_value(v);
            continue;
        }
        const unsigned k = (unsigned)__builtin_ctzll(other) >> 3;
        if (k) {
            v = (v << (64 - 8 * k)) | (0x3030303030303030ULL >> (8 * k));
            m = m * pow10[k] + eight_digits_value(v);
        }
        return i + k;
    }
#endif
    for (; i < n && is_digit(p[i]); i++) m = m * 10 + (unsigned)(p[i] - '0');
    return i;
}

// The number conversion's steps are inlined into each parse path (Clang's flatten reaches only
// its entry's direct calls, and left each step a call on texts of numbers).
#define ZYR_JSON_NUMBER_INLINE inline __attribute__((always_inline))

// A number of the scanner's grammar at p (at most n bytes) with its value: the length (0
// when none), *frac as scan_number gives it, and in *value the word the tape keeps after
// the entry: an integer form's int64, any other form's double (correctly rounded), or
// NUMBER_UNREAD where the text must decide (-0, beyond int64, over 19 digits, a power of
// ten beyond 22, or a rounding the quick conversion cannot settle).
ZYR_JSON_NUMBER_INLINE uint64_t number_word(uint64_t m, size_t digits, int64_t exp10, bool f, bool neg)
{
    uint64_t word = NUMBER_UNREAD;
    if (digits <= 19) {  // m is exact
        if (!f) {
            if (neg ? m && m <= (uint64_t)INT64_MAX : m <= (uint64_t)INT64_MAX) word = neg ? 0 - m : m;
        } else {
            double d;
            if (exp10 >= -22 && exp10 <= 22 && decimal_to_double(m, (int)exp10, neg, &d)) memcpy(&word, &d, 8);
        }
    }
    return word;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The value of the k (1 to 8) leading digits of a little-endian word, whatever follows them.
ZYR_JSON_NUMBER_INLINE uint64_t leading_digits_value(uint64_t v, unsigned k)
{
    if (k < 8) v = (v << (64 - 8 * k)) | (0x3030303030303030ULL >> (8 * k));
    return eight_digits_value(v);
}

// The run of digits at q taken into m (m * 10 + digit each) when it is at most 15 long, in
// two word reads (the 16 bytes at q must lie inside the text): its length, or 16 when the
// run goes on (m is then of no use).
ZYR_JSON_NUMBER_INLINE unsigned up_to_15_digits(const uint8_t *q, uint64_t &m)
{
    static const uint64_t pow10[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    uint64_t w;
    memcpy(&w, q, 8);
    uint64_t other = non_digits(w);
    if (other) {
        const unsigned k = (unsigned)__builtin_ctzll(other) >> 3;
        if (k) m = m * pow10[k] + leading_digits_value(w, k);
        return k;
    }
    m = m * 100000000 + eight_digits_value(w);  // wraps past 19 digits, which number_word refuses
    memcpy(&w, q + 8, 8);
    other = non_digits(w);
    if (!other) return 16;
    const unsigned k = (unsigned)__builtin_ctzll(other) >> 3;
    if (k) m = m * pow10[k] + leading_digits_value(w, k);
    return 8 + k;
}

// The runs of digits of short_number_value by word reads (on any processor).
struct word_runs {
    // The length (8 to 23) of the integer at q whose first eight bytes w are digits, its
    // value in m; 0 when it runs on.
    static ZYR_JSON_NUMBER_INLINE unsigned long_integer(const uint8_t *q, uint64_t w, uint64_t &m)
    {
        m = eight_digits_value(w);
        const unsigned k = up_to_15_digits(q + 8, m);
        return k == 16 ? 0 : 8 + k;
    }
    static ZYR_JSON_NUMBER_INLINE unsigned fraction(const uint8_t *q, uint64_t &m) { return up_to_15_digits(q, m); }
};

// The most common number forms, integers of up to 23 digits and [-]D{1,7}.D{1,15}, without
// an exponent and away from the text's end, in three word reads at most: the number's
// length with *frac and *value as scan_number_value gives them, or 0 for any other form
// (scan_number_value then decides). Runs: how the runs of digits are read (word_runs,
// or vector_runs in the AVX2 parses).
template <class Runs = word_runs>
ZYR_JSON_NUMBER_INLINE size_t short_number_value(const uint8_t *p, size_t n, bool neg, bool *frac, uint64_t *value)
{
    // The runs' steps through constant pointers (see ZYR_JSON_NUMBER_AVX2_STEP).
    constexpr auto long_integer = &Runs::long_integer;
    constexpr auto fraction = &Runs::fraction;
    if (n < 26) return 0;  // every read below stays inside the text
    const size_t s = neg;
    uint64_t w;
    memcpy(&w, p + s, 8);
    const uint64_t other = non_digits(w);
    if (!other) {  // eight digits or more: an integer (a fraction or exponent after them goes the long way)
        if (p[s] == '0') return 0;
        uint64_t m;
        const unsigned k = long_integer(p + s, w, m);
        const size_t i = s + k;
        if (!k || p[i] == '.' || (p[i] | 0x20) == 'e') return 0;
        *frac = false;
        *value = number_word(m, k, 0, false, neg);
        return i;
    }
    const unsigned k1 = (unsigned)__builtin_ctzll(other) >> 3;  // integer digits
    if (!k1 || (p[s] == '0' && k1 > 1)) return 0;
    uint64_t m = leading_digits_value(w, k1);
    size_t i = s + k1;
    if (p[i] != '.') {
        if ((p[i] | 0x20) == 'e') return 0;
        *frac = false;
        *value = number_word(m, k1, 0, false, neg);
        return i;
    }
    const unsigned kf = fraction(p + i + 1, m);  // fraction digits
    if (!kf || kf == 16) return 0;
    i += 1 + kf;
    if ((p[i] | 0x20) == 'e') return 0;
    *frac = true;
    *value = number_word(m, k1 + kf, -(int64_t)kf, true, neg);
    return i;
}
#endif

// scan_number_value's way for the forms the short ones leave (neg: p[0] is '-').
ZYR_JSON_NUMBER_INLINE size_t long_number_value(const uint8_t *p, size_t n, bool neg, bool *frac, uint64_t *value)
{
    size_t i = neg;
    if (i >= n || !is_digit(p[i])) return 0;
    uint64_t m = 0;
    const size_t int_at = i;
    if (p[i] == '0') i++;
    else i = take_digits(p, i, n, m);
    size_t digits = i - int_at;
    int64_t exp10 = 0;
    bool f = false;
    if (i < n && p[i] == '.') {
        f = true;
        const size_t at = ++i;
        if (i >= n || !is_digit(p[i])) return 0;
        i = take_digits(p, i, n, m);
        digits += i - at;
        exp10 = -(int64_t)(i - at);
    }
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        f = true;
        i++;
        bool eneg = false;
        if (i < n && (p[i] == '+' || p[i] == '-')) eneg = p[i++] == '-';
        if (i >= n || !is_digit(p[i])) return 0;
        int64_t e = 0;
        for (; i < n && is_digit(p[i]); i++)
            if (e < 100000000) e = e * 10 + (p[i] - '0');  // saturates far beyond any double
        exp10 += eneg ? -e : e;
    }
    *frac = f;
    *value = number_word(m, digits, exp10, f, neg);
    return i;
}

inline size_t scan_number_value(const uint8_t *p, size_t n, bool *frac, uint64_t *value)
{
    const bool neg = n && p[0] == '-';
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (const size_t len = short_number_value(p, n, neg, frac, value)) return len;
#endif
    return long_number_value(p, n, neg, frac, value);
}

#if defined(__x86_64__)
// The number conversion of the parses compiled for AVX2 (the block parse and the structural
// index): the same words as scan_number_value, with each run of up to 15 digits converted
// in one 16-byte register instead of two word reads and their chains of multiplies (the
// runs the word reads took at most). Its steps are inlined into their AVX2 callers only.
#define ZYR_JSON_NUMBER_AVX2 inline __attribute__((always_inline, target("avx2,bmi")))

// The value of the first k (0 to 16) lanes of d, each lane a digit's value: the lanes moved
// up to end at the last (those that come in below from outside are zeros), then paired
// twice over (10 and 1, 100 and 1) into four values of four digits, and those into two of
// eight.
ZYR_JSON_NUMBER_AVX2 uint64_t digit_lanes_value(__m128i d, unsigned k)
{
    const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    d = _mm_shuffle_epi8(d, _mm_add_epi8(iota, _mm_set1_epi8((char)(k - 16))));
    d = _mm_maddubs_epi16(d, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    d = _mm_madd_epi16(d, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    d = _mm_packus_epi32(d, d);
    d = _mm_madd_epi16(d, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const uint64_t x = (uint64_t)_mm_cvtsi128_si64(d);
    return (x & 0xFFFFFFFF) * 100000000 + (x >> 32);
}

// The length of the run of digits that the 16 bytes at q start with (16: all are digits),
// and in *d each byte less '0' (a digit's value; a byte that is none comes out above 9).
ZYR_JSON_NUMBER_AVX2 unsigned digit_lanes(const uint8_t *q, __m128i *d)
{
    *d = _mm_sub_epi8(_mm_loadu_si128((const __m128i *)q), _mm_set1_epi8('0'));
    return (unsigned)__builtin_ctz(~(unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(*d, _mm_set1_epi8(9)), *d)));
}

// up_to_15_digits in one register (the 16 bytes at q inside the text).
ZYR_JSON_NUMBER_AVX2 unsigned up_to_15_digits_avx2(const uint8_t *q, uint64_t &m)
{
    static const uint64_t pow10[16] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
                                       10000000000, 100000000000, 1000000000000, 10000000000000,
                                       100000000000000, 1000000000000000};
    __m128i d;
    const unsigned k = digit_lanes(q, &d);
    if (k == 16) return 16;
    m = m * pow10[k] + digit_lanes_value(d, k);
    return k;
}

// The runs of digits of short_number_value in a register: integers of 8 to 15 digits (those
// of 16 or more by words) and fractions. The integer part of a fraction, at most 7 digits,
// stays a word read: its length comes soonest so, and the fraction's read waits on it.
// Built by GCC they are not always_inline (GCC refuses that in callers without the target,
// short_number_value among them): the AVX2 parses' entries flatten them in. Clang's flatten
// reaches only the entry's own calls, and its cost model left the conversion a call from the
// states (the compact documents' parse + read 4-10 % slower so), so built by Clang they are
// always_inline, and the steps compiled without the target call them through constant
// pointers (scan_number_value_avx2_call, and short_number_value's): Clang refuses a direct
// call of such a function from a function without the target, even one that is itself inlined
// into an AVX2 entry; through the pointer the call is inlined once it stands in that entry.
#if defined(__clang__)
#define ZYR_JSON_NUMBER_AVX2_STEP inline __attribute__((always_inline, target("avx2,bmi")))
#else
#define ZYR_JSON_NUMBER_AVX2_STEP inline __attribute__((target("avx2,bmi")))
#endif
struct vector_runs {
    static ZYR_JSON_NUMBER_AVX2_STEP unsigned long_integer(const uint8_t *q, uint64_t w, uint64_t &m)
    {
        __m128i d;
        const unsigned k = digit_lanes(q, &d);
        if (k == 16) return word_runs::long_integer(q, w, m);
        m = digit_lanes_value(d, k);
        return k;
    }
    static ZYR_JSON_NUMBER_AVX2_STEP unsigned fraction(const uint8_t *q, uint64_t &m) { return up_to_15_digits_avx2(q, m); }
};

// scan_number_value for the AVX2 parses; the parses' steps call it as
// scan_number_value_avx2_call (see ZYR_JSON_NUMBER_AVX2_STEP).
ZYR_JSON_NUMBER_AVX2_STEP size_t scan_number_value_avx2(const uint8_t *p, size_t n, bool *frac, uint64_t *value)
{
    const bool neg = n && p[0] == '-';
    if (const size_t len = short_number_value<vector_runs>(p, n, neg, frac, value)) return len;
    return long_number_value(p, n, neg, frac, value);
}
#if defined(__clang__)
inline constexpr auto scan_number_value_avx2_call = &scan_number_value_avx2;
#else
#define scan_number_value_avx2_call scan_number_value_avx2
#endif
#endif

// Length of "true", "false" or "null" at p, 0 when none.
inline size_t scan_literal(const uint8_t *p, size_t n)
{
    if (n >= 4 && p[0] == 't' && p[1] == 'r' && p[2] == 'u' && p[3] == 'e') return 4;
    if (n >= 4 && p[0] == 'n' && p[1] == 'u' && p[2] == 'l' && p[3] == 'l') return 4;
    if (n >= 5 && p[0] == 'f' && p[1] == 'a' && p[2] == 'l' && p[3] == 's' && p[4] == 'e') return 5;
    return 0;
}

}  // namespace zyr_json_detail

namespace zyr_json_detail {
// Locale-independent number conversions: the application may run under a locale whose
// decimal separator is not '.', and JSON always uses '.'.
double c_strtod(const char *s, char **end);
int format_double(char *buf, size_t size, const char *fmt, double v);

// The first position at or after i that is not whitespace (n when none), 16 bytes at a
// time where the processor has SSE2.
inline size_t skip_ws(const uint8_t *t, size_t i, size_t n)
{
#if defined(__SSE2__)
    const __m128i sp = _mm_set1_epi8(' '), tb = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128((const __m128i *)(t + i));
        __m128i w = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sp), _mm_cmpeq_epi8(v, tb)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        unsigned m = ~(unsigned)_mm_movemask_epi8(w) & 0xFFFFu;
        if (m) return i + (size_t)__builtin_ctz(m);
    }
#endif
    while (i < n && is_ws(t[i])) i++;
    return i;
}

}  // namespace zyr_json_detail
