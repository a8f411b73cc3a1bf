/*
 * 256-bit amounts to and from decimal text.
 *
 * Scanning works on a validated digit string: each digit k places from the
 * right adds digit * 10^k from a table of the 78 powers of ten that fit in 256
 * bits; any carry out of 256 bits refuses the text (never a wrapped value).
 * Printing divides by 10^19 limb by limb. Results that are texts live in
 * thread_local buffers, so every function is reentrant across threads.
 */
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_hex_digit.h"

#include <cstdlib>
#include <cstring>

#include "sdk/core/zyr_log.h"

#define LOG_TAG "zyr_math_convert"

namespace {

constexpr int k_dec_max = ZYR_UINT256_DEC_DIGITS_MAX;   // 78
constexpr int k_coin_max = ZYR_UINT256_COIN_TEXT_MAX;   // 79
constexpr int k_coin_frac = 18;
constexpr int k_round_buf = 81;

struct s_limbs {
    uint64_t w[4]; // w[0] least significant
};

s_limbs s_to_limbs(uint256_t v) {
    return {{(uint64_t)v.lo, (uint64_t)(v.lo >> 64), (uint64_t)v.hi, (uint64_t)(v.hi >> 64)}};
}

uint256_t s_from_limbs(const s_limbs &l) {
    uint256_t v;
    v.lo = ((uint128_t)l.w[1] << 64) | l.w[0];
    v.hi = ((uint128_t)l.w[3] << 64) | l.w[2];
    return v;
}

/* r = a + b; true on carry out of 256 bits. */
bool s_add_overflow(uint256_t a, uint256_t b, uint256_t *r) {
    uint128_t lo = a.lo + b.lo;
    uint128_t carry = lo < a.lo;
    uint128_t hi = a.hi + b.hi;
    bool over = hi < a.hi;
    uint128_t hi2 = hi + carry;
    over = over || hi2 < hi;
    r->lo = lo;
    r->hi = hi2;
    return over;
}

/* r = a * m; true when the product leaves 256 bits. */
bool s_mul_small_overflow(uint256_t a, uint64_t m, uint256_t *r) {
    s_limbs l = s_to_limbs(a), out;
    uint128_t carry = 0;
    for (int i = 0; i < 4; i++) {
        uint128_t p = (uint128_t)l.w[i] * m + carry;
        out.w[i] = (uint64_t)p;
        carry = p >> 64;
    }
    *r = s_from_limbs(out);
    return carry != 0;
}

/* v / 10^19 in place; returns the remainder. Nineteen digits per long division: one
 * division per digit made every printed amount cost a few thousand cycles. */
constexpr uint64_t k_pow19 = 10000000000000000000ull;
constexpr int k_pow19_digits = 19;

uint64_t s_divmod_pow19(s_limbs &l) {
    uint128_t rem = 0;
    for (int i = 3; i >= 0; i--) {
        if (!rem && !l.w[i])
            continue;
        uint128_t cur = (rem << 64) | l.w[i];
        l.w[i] = (uint64_t)(cur / k_pow19);
        rem = cur % k_pow19;
    }
    return (uint64_t)rem;
}

/* Decimal digits of v, no leading zeros ("0" for zero); out holds k_dec_max + 1 bytes. */
int s_to_dec(uint256_t v, char *out) {
    char rev[k_dec_max + k_pow19_digits];
    int n = 0;
    s_limbs l = s_to_limbs(v);
    bool more = true;
    while (more) {
        uint64_t part = s_divmod_pow19(l);
        more = (l.w[0] | l.w[1] | l.w[2] | l.w[3]) != 0;
        /* A part below the top one has all its 19 digits, leading zeros included. */
        for (int k = 0; k < k_pow19_digits && (more || part || k == 0); k++) {
            rev[n++] = (char)('0' + part % 10);
            part /= 10;
        }
    }
    if (n > k_dec_max)
        n = k_dec_max;
    for (int i = 0; i < n; i++)
        out[i] = rev[n - 1 - i];
    out[n] = '\0';
    return n;
}

struct s_pow10_table {
    uint256_t p[k_dec_max];
    s_pow10_table() {
        p[0] = uint256_1;
        for (int k = 1; k < k_dec_max; k++)
            s_mul_small_overflow(p[k - 1], 10, &p[k]);
    }
};

const s_pow10_table &s_pow10() {
    static const s_pow10_table table;
    return table;
}

bool s_is_digit(char c) {
    return c >= '0' && c <= '9';
}

/* Scans len digits (len <= 78). `text` is the caller's original text, for messages. */
uint256_t s_scan_digits(const char *digits, int len, const char *text) {
    for (int i = 0; i < len; i++)
        if (!s_is_digit(digits[i])) {
            log_it(ZYR_LOG_WARNING, "Incorrect input number");
            return uint256_0;
        }
    const s_pow10_table &pw = s_pow10();
    uint256_t sum = uint256_0;
    for (int k = 0; k < len; k++) {
        unsigned d = (unsigned)(digits[len - 1 - k] - '0');
        if (!d)
            continue;
        uint256_t term;
        if (s_mul_small_overflow(pw.p[k], d, &term)) {
            log_it(ZYR_LOG_WARNING, "Input number is too big");
            return uint256_0;
        }
        if (s_add_overflow(sum, term, &sum)) {
            char max_text[k_dec_max + 1];
            s_to_dec(uint256_max, max_text);
            log_it(ZYR_LOG_ERROR, "Too big number '%s', max number is '%s'", text, max_text);
            return uint256_0;
        }
    }
    return sum;
}

uint256_t s_scan_exponent(const char *text, const char *e) {
    size_t len = strlen(text);
    if (len >= 84) {
        log_it(ZYR_LOG_ERROR, "Too many digits in `%s` (%d > %d)", text, 84, 83);
        return uint256_0;
    }
    // The exponent: one optional '+', then decimal digits up to the end of the text.
    const char *q = e + 1;
    if (*q == '+')
        q++;
    long exponent = 0;
    bool exp_ok = s_is_digit(*q);
    for (; s_is_digit(*q); q++)
        if (exponent < 100000)
            exponent = exponent * 10 + (*q - '0');
    if (*q != '\0')
        exp_ok = false;
    if (!exp_ok || exponent == 0) {
        log_it(ZYR_LOG_ERROR, "Invalid exponent %s", e);
        return uint256_0;
    }
    const char *point = (const char *)memchr(text, '.', (size_t)(e - text));
    if (!point) {
        log_it(ZYR_LOG_ERROR, "Invalid number format with exponent %ld", exponent);
        return uint256_0;
    }
    int before = (int)(point - text);
    int e_index = (int)(e - text);
    if (before > 77 || e_index >= 83) {
        log_it(ZYR_LOG_ERROR, "Too many digits in '%s'", text);
        return uint256_0;
    }
    int after = e_index - before - 1;
    if (exponent < after) {
        log_it(ZYR_LOG_ERROR, "Invalid number format with exponent %ld and number count after dot %d", exponent,
               after);
        return uint256_0;
    }
    long zeros = exponent - after;
    long total = before + after + zeros;
    if (zeros > k_dec_max || total > k_dec_max) {
        log_it(ZYR_LOG_ERROR, "Too long number for 256 bit: `%s` (%ld > %d)", text, total, k_dec_max);
        return uint256_0;
    }
    char digits[k_dec_max + 1];
    memcpy(digits, text, (size_t)before);
    memcpy(digits + before, point + 1, (size_t)after);
    memset(digits + before + after, '0', (size_t)zeros);
    digits[total] = '\0';
    return s_scan_digits(digits, (int)total, text);
}

thread_local char s_int_text[k_dec_max + 1];
thread_local char s_coin_text[k_coin_max + 1];
thread_local char s_round_text[k_round_buf];

/* Coin text from the integer text of n digits. */
void s_coin_from_int(const char *int_text, int n, char *out) {
    char *p = out;
    if (n > k_coin_frac) {
        memcpy(p, int_text, (size_t)(n - k_coin_frac));
        p += n - k_coin_frac;
        *p++ = '.';
        memcpy(p, int_text + n - k_coin_frac, k_coin_frac);
        p += k_coin_frac;
    } else {
        *p++ = '0';
        *p++ = '.';
        memset(p, '0', (size_t)(k_coin_frac - n));
        p += k_coin_frac - n;
        memcpy(p, int_text, (size_t)n);
        p += n;
    }
    // Trailing zeros of the fraction go, but one digit always stays after the point.
    while (p[-1] == '0' && p[-2] != '.')
        p--;
    *p = '\0';
}

} // namespace

extern "C" {

uint256_t zyr_uint256_scan_uninteger(const char *text) {
    if (!text) {
        log_it(ZYR_LOG_ERROR, "NULL as an argument");
        return uint256_0;
    }
    const char *e = strchr(text, 'e');
    if (!e)
        e = strchr(text, 'E');
    if (e)
        return s_scan_exponent(text, e);
    size_t len = strlen(text);
    if (len >= (size_t)k_dec_max + 1) {
        log_it(ZYR_LOG_ERROR, "Too many digits in `%s` (%d > %d)", text, k_dec_max + 1, k_dec_max);
        return uint256_0;
    }
    return s_scan_digits(text, (int)len, text);
}

uint256_t zyr_uint256_scan_decimal(const char *text) {
    if (!text) {
        log_it(ZYR_LOG_ERROR, "NULL as an argument");
        return uint256_0;
    }
    size_t len = strnlen(text, (size_t)k_coin_max + 1);
    if (len > (size_t)k_coin_max) {
        log_it(ZYR_LOG_WARNING, "Incorrect balance format of '%s' - too long (%d > %d)", text, k_coin_max + 1,
               k_coin_max);
        return uint256_0;
    }
    const char *point = strchr(text, '.');
    if (!point) {
        log_it(ZYR_LOG_WARNING, "Incorrect balance format of '%s' - no precision mark", text);
        return uint256_0;
    }
    int before = (int)(point - text);
    int after = (int)len - before - 1;
    if (after > k_coin_frac) {
        log_it(ZYR_LOG_WARNING, "Incorrect balance format of '%s' - too much precision", text);
        return uint256_0;
    }
    // Only digits around the one point: an 'e' or a second point would otherwise
    // reach the integer scanner as something else than a plain number.
    for (int i = 0; i < (int)len; i++)
        if (i != before && !s_is_digit(text[i])) {
            log_it(ZYR_LOG_WARNING, "Incorrect input number");
            return uint256_0;
        }
    char digits[k_coin_max + k_coin_frac + 1];
    memcpy(digits, text, (size_t)before);
    memcpy(digits + before, point + 1, (size_t)after);
    memset(digits + before + after, '0', (size_t)(k_coin_frac - after));
    int total = before + k_coin_frac;
    digits[total] = '\0';
    if (total > k_dec_max) {
        log_it(ZYR_LOG_ERROR, "Too many digits in `%s` (%d > %d)", digits, k_dec_max + 1, k_dec_max);
        return uint256_0;
    }
    return s_scan_digits(digits, total, text);
}

const char *zyr_uint256_to_char(uint256_t value, const char **coin_text_out) {
    int n = s_to_dec(value, s_int_text);
    if (coin_text_out) {
        s_coin_from_int(s_int_text, n, s_coin_text);
        *coin_text_out = s_coin_text;
    }
    return s_int_text;
}

char *zyr_uint256_uninteger_to_char(uint256_t value) {
    char *r = strdup(zyr_uint256_to_char(value, nullptr));
    if (!r)
        zyr_log_alloc_error();
    return r;
}

char *zyr_uint256_decimal_to_char(uint256_t value) {
    const char *coins = nullptr;
    zyr_uint256_to_char(value, &coins);
    char *r = strdup(coins);
    if (!r)
        zyr_log_alloc_error();
    return r;
}

const char *zyr_uint256_char_to_round_char(const char *text, int position, bool flag) {
    (void)flag;
    zyr_return_val_if_fail(text, nullptr);
    size_t len = strnlen(text, k_round_buf);
    if (len >= k_round_buf - 1) {
        log_it(ZYR_LOG_WARNING, "Incorrect balance format of '%.*s...' - too long", 20, text);
        return nullptr;
    }
    char *out = s_round_text;
    memcpy(out, text, len + 1);
    const char *point = strchr(text, '.');
    if (!point || position < 0 || position > 17)
        return out;
    size_t pi = (size_t)(point - text);
    size_t frac = len - pi - 1;
    if (frac < (size_t)position)
        return out;
    // Keep `position` fractional digits (and drop the point when none stay).
    size_t keep = position ? pi + 1 + (size_t)position : pi;
    bool up = frac > (size_t)position && text[pi + 1 + position] >= '5';
    out[keep] = '\0';
    if (!up)
        return out;
    ptrdiff_t i = (ptrdiff_t)keep - 1;
    for (; i >= 0; i--) {
        if (out[i] == '.')
            continue;
        if (out[i] == '9') {
            out[i] = '0';
            continue;
        }
        if (s_is_digit(out[i]))
            out[i]++;
        else {
            // Carry runs into a non-digit prefix: the new leading '1' goes after it.
            memmove(out + i + 2, out + i + 1, keep - (size_t)i);
            out[i + 1] = '1';
        }
        return out;
    }
    memmove(out + 1, out, keep + 1);
    out[0] = '1';
    return out;
}

const char *zyr_uint256_decimal_to_round_char(uint256_t value, int position, bool flag) {
    const char *coins = nullptr;
    zyr_uint256_to_char(value, &coins);
    return zyr_uint256_char_to_round_char(coins, position, flag);
}

int zyr_uint256_add_checked(uint256_t a, uint256_t b, uint256_t *out) {
    uint256_t sum;
    if (s_add_overflow(a, b, &sum))
        return -1;
    if (out)
        *out = sum;
    return 0;
}

uint256_t zyr_uint256_decimal_from_uint64(uint64_t coins) {
    uint256_t r = uint256_0;
    r.lo = (uint128_t)coins * 1000000000000000000ull;
    return r;
}

uint64_t zyr_uint256_to_uint64(uint256_t value) {
    if (value.hi || (value.lo >> 64))
        log_it(ZYR_LOG_ERROR, "Can't convert balance to uint64_t. It's too big.");
    return (uint64_t)value.lo;
}

int zyr_id_uint64_parse(const char *text, uint64_t *out) {
    bool ok = false;
    uint64_t v = 0;
    if (text && out) {
        if (text[0] == '0' && text[1] == 'x') {
            const char *p = text + 2;
            int n = 0;
            for (; p[n]; n++) {
                int d = zyr_hex_digit(p[n]);
                if (d < 0)
                    break;
                v = (v << 4) | (unsigned)d;
            }
            ok = n >= 1 && n <= 16 && p[n] == '\0';
        } else {
            int n = 0;
            ok = true;
            for (; text[n]; n++) {
                unsigned d = (unsigned)(text[n] - '0');
                if (!s_is_digit(text[n]) || v > (UINT64_MAX - d) / 10) {
                    ok = false;
                    break;
                }
                v = v * 10 + d;
            }
            ok = ok && n >= 1;
        }
    }
    if (!ok) {
        log_it(ZYR_LOG_ERROR, "Can't recognize '%s' string as 64-bit id, hex or dec", text ? text : "(null)");
        return -1;
    }
    *out = v;
    return 0;
}

} // extern "C"
