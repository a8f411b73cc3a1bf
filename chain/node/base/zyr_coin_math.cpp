/*
 * Coin arithmetic over 64-bit limbs (least significant first). Products are formed in full
 * (512 bits) so the overflow of a coin product is known exactly; the coin quotient is taken
 * by long division of the exact a * 10^18 (at most 316 bits), so no scaling loop can wrap.
 */
#include "chain/node/base/zyr_coin_math.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"

#include <cstring>

#define LOG_TAG "zyr_math_ops"

namespace {

constexpr uint64_t c_coin = 1000000000000000000ULL;

void s_to_limbs(uint256_t a_v, uint64_t *a_out)
{
    a_out[0] = (uint64_t)a_v.lo;
    a_out[1] = (uint64_t)(a_v.lo >> 64);
    a_out[2] = (uint64_t)a_v.hi;
    a_out[3] = (uint64_t)(a_v.hi >> 64);
}

uint256_t s_from_limbs(const uint64_t *a_in)
{
    uint256_t r;
    r.lo = ((uint128_t)a_in[1] << 64) | a_in[0];
    r.hi = ((uint128_t)a_in[3] << 64) | a_in[2];
    return r;
}

bool s_is_zero(uint256_t a)
{
    return !a.hi && !a.lo;
}

void s_div_by_zero()
{
    log_it(ZYR_LOG_ERROR, "An error occurred when trying to divide by 0.");
}

// (a_hi:a_lo) / a_div and its remainder, for a_hi < a_div (the quotient fits 64 bits): one
// hardware division where there is one, not the library's general 128-bit routine.
uint64_t s_div_2by1(uint64_t a_hi, uint64_t a_lo, uint64_t a_div, uint64_t *a_rem)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    uint64_t l_q, l_r;
    __asm__("divq %4" : "=a"(l_q), "=d"(l_r) : "a"(a_lo), "d"(a_hi), "rm"(a_div) : "cc");
    *a_rem = l_r;
    return l_q;
#else
    const unsigned __int128 l_n = ((unsigned __int128)a_hi << 64) | a_lo;
    *a_rem = (uint64_t)(l_n % a_div);
    return (uint64_t)(l_n / a_div);
#endif
}

// Bitwise long division of an n-limb numerator by a non-zero 4-limb divisor: quotient (n
// limbs) and remainder (4 limbs).
void s_long_div(const uint64_t *a_num, int a_n, const uint64_t *a_den, uint64_t *a_quot, uint64_t *a_rem)
{
    uint64_t r[4] = {};
    memset(a_quot, 0, sizeof(uint64_t) * a_n);
    if (a_den[0] && !a_den[1] && !a_den[2] && !a_den[3]) {
        // A one-limb divisor (most rates): limb by limb, the same quotient and remainder.
        for (int i = a_n - 1; i >= 0; i--)
            a_quot[i] = s_div_2by1(r[0], a_num[i], a_den[0], &r[0]);
        memcpy(a_rem, r, sizeof r);
        return;
    }
    for (int bit = a_n * 64 - 1; bit >= 0; bit--) {
        uint64_t l_carry = r[3] >> 63;
        for (int i = 3; i > 0; i--)
            r[i] = (r[i] << 1) | (r[i - 1] >> 63);
        r[0] = (r[0] << 1) | ((a_num[bit / 64] >> (bit % 64)) & 1);
        bool l_ge = l_carry != 0;
        if (!l_ge) {
            l_ge = true;
            for (int i = 3; i >= 0; i--)
                if (r[i] != a_den[i]) {
                    l_ge = r[i] > a_den[i];
                    break;
                }
        }
        if (l_ge) {
            uint64_t l_borrow = 0;
            for (int i = 0; i < 4; i++) {
                unsigned __int128 l_d = (unsigned __int128)r[i] - a_den[i] - l_borrow;
                r[i] = (uint64_t)l_d;
                l_borrow = (uint64_t)(l_d >> 64) & 1;
            }
            a_quot[bit / 64] |= 1ULL << (bit % 64);
        }
    }
    memcpy(a_rem, r, sizeof r);
}

// The full 512-bit product.
void s_mul_full(uint256_t a_a, uint256_t a_b, uint64_t *a_p /* 8 limbs */)
{
    uint64_t a[4], b[4];
    s_to_limbs(a_a, a);
    s_to_limbs(a_b, b);
    memset(a_p, 0, 8 * sizeof(uint64_t));
    // Zero top limbs add nothing: amounts and rates mostly fill one or two.
    int l_na = 4, l_nb = 4;
    while (l_na && !a[l_na - 1])
        l_na--;
    while (l_nb && !b[l_nb - 1])
        l_nb--;
    for (int i = 0; i < l_na; i++) {
        unsigned __int128 l_carry = 0;
        for (int j = 0; j < l_nb; j++) {
            unsigned __int128 l_cur = (unsigned __int128)a[i] * b[j] + a_p[i + j] + l_carry;
            a_p[i + j] = (uint64_t)l_cur;
            l_carry = l_cur >> 64;
        }
        a_p[i + l_nb] = (uint64_t)l_carry;
    }
}

// The low 256 bits of a product (p[0..3]) divided by a 64-bit divisor. Leading zero limbs
// give zero quotient limbs without a division.
uint256_t s_low_div(const uint64_t *p /* 8 limbs */, uint64_t a_div)
{
    uint64_t q[4] = {};
    int i = 3;
    while (i >= 0 && !p[i])
        i--;
    uint64_t l_rem = 0;
    for (; i >= 0; i--)
        q[i] = s_div_2by1(l_rem, p[i], a_div, &l_rem);
    return s_from_limbs(q);
}
uint256_t s_low_product_div(uint256_t a_a, uint256_t a_b, uint64_t a_div)
{
    uint64_t p[8];
    s_mul_full(a_a, a_b, p);
    return s_low_div(p, a_div);
}

} // namespace

int compare256(uint256_t a, uint256_t b)
{
    if (a.hi != b.hi)
        return a.hi > b.hi ? 1 : -1;
    if (a.lo != b.lo)
        return a.lo > b.lo ? 1 : -1;
    return 0;
}

void divmod_impl_256(uint256_t a, uint256_t b, uint256_t *quotient, uint256_t *remainder)
{
    uint256_t q = uint256_0, r = uint256_0;
    if (s_is_zero(b)) {
        s_div_by_zero();
    } else if (compare256(a, b) < 0) {
        r = a;
    } else if (compare256(a, b) == 0) {
        q = uint256_1;
    } else {
        uint64_t l_num[4], l_den[4], l_q[4], l_r[4];
        s_to_limbs(a, l_num);
        s_to_limbs(b, l_den);
        s_long_div(l_num, 4, l_den, l_q, l_r);
        q = s_from_limbs(l_q);
        r = s_from_limbs(l_r);
    }
    if (quotient)
        *quotient = q;
    if (remainder)
        *remainder = r;
}

namespace {

// floor(a * 10^18 / b) for non-zero a and b: the low 256 bits, and whether the quotient
// reached 2^256.
bool s_div_coin(uint256_t a, uint256_t b, uint256_t *a_out)
{
    // a * 10^18 in five limbs.
    uint64_t l_a[4], l_num[5] = {}, l_den[4], l_q[5], l_r[4];
    s_to_limbs(a, l_a);
    unsigned __int128 l_carry = 0;
    for (int i = 0; i < 4; i++) {
        unsigned __int128 l_cur = (unsigned __int128)l_a[i] * c_coin + l_carry;
        l_num[i] = (uint64_t)l_cur;
        l_carry = l_cur >> 64;
    }
    l_num[4] = (uint64_t)l_carry;
    s_to_limbs(b, l_den);
    s_long_div(l_num, 5, l_den, l_q, l_r);
    *a_out = s_from_limbs(l_q); // the quotient's low 256 bits
    return l_q[4] != 0;
}

} // namespace

void DIV_256_COIN(uint256_t a, uint256_t b, uint256_t *result)
{
    if (!result)
        return;
    *result = uint256_0;
    if (s_is_zero(a))
        return;
    if (s_is_zero(b)) {
        s_div_by_zero();
        return;
    }
    s_div_coin(a, b, result);
}

int _MULT_256_COIN(uint256_t a, uint256_t b, uint256_t *result)
{
    uint64_t p[8];
    s_mul_full(a, b, p);
    int l_overflow = (p[4] | p[5] | p[6] | p[7]) ? 1 : 0;
    if (result)
        *result = s_low_div(p, c_coin);
    return l_overflow;
}

uint256_t s_calc_pct(uint256_t value, uint64_t pct, uint8_t scale_idx)
{
    if (!pct || s_is_zero(value))
        return uint256_0;
    uint64_t l_div = 100;
    for (uint8_t i = 0; i < scale_idx && i < 16; i++)
        l_div *= 10;
    return s_low_product_div(value, uint256_t{0, pct}, l_div);
}

bool zyr_dex_coin_mul_fits(uint256_t a, uint256_t b, uint256_t *out)
{
    uint256_t l_r;
    if (_MULT_256_COIN(a, b, &l_r))
        return false;
    if (out)
        *out = l_r;
    return true;
}

bool zyr_dex_coin_div_fits(uint256_t a, uint256_t b, uint256_t *out)
{
    if (s_is_zero(b))
        return false;
    uint256_t l_r = uint256_0;
    if (!s_is_zero(a) && s_div_coin(a, b, &l_r))
        return false;
    if (out)
        *out = l_r;
    return true;
}

bool zyr_dex_sum_fits(uint256_t a, uint256_t b, uint256_t *out)
{
    uint256_t l_r;
    if (zyr_uint256_add_checked(a, b, &l_r))
        return false;
    if (out)
        *out = l_r;
    return true;
}

bool zyr_dex_order_priced(uint256_t value, uint256_t rate, int side, uint256_t *base, uint256_t *quote)
{
    if (s_is_zero(rate))
        return false;
    uint256_t l_base = value, l_quote = value;
    if (side) {
        // A bid's fills are repriced from base: the base worth of the whole value must also
        // multiply back without a carry.
        if (!zyr_dex_coin_div_fits(value, rate, &l_base) || !zyr_dex_coin_mul_fits(l_base, rate, nullptr))
            return false;
    } else if (!zyr_dex_coin_mul_fits(value, rate, &l_quote)) {
        return false;
    }
    if (base)
        *base = l_base;
    if (quote)
        *quote = l_quote;
    return true;
}

zyr_dex_uint256_text_t zyr_uint256_to_char_ex(uint256_t value)
{
    zyr_dex_uint256_text_t l_ret;
    memset(&l_ret, 0, sizeof l_ret);
    const char *l_coins = nullptr;
    const char *l_int = zyr_uint256_to_char(value, &l_coins);
    if (l_int)
        strncpy(l_ret.int_str, l_int, sizeof l_ret.int_str - 1);
    if (l_coins)
        strncpy(l_ret.coin_str, l_coins, sizeof l_ret.coin_str - 1);
    return l_ret;
}
