// Coin arithmetic: comparison, quotient and remainder, coin division and product, percentage,
// the two texts; expected values worked out with Python's integers.
#include <gtest/gtest.h>

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/net/net_test_support.h"

#include <algorithm>
#include <random>

namespace dex_math_test {
namespace {

constexpr uint64_t c_coin = 1000000000000000000ULL;

uint256_t m(uint128_t a_v)
{
    return {0, a_v};
}

bool eq(uint256_t a, uint256_t b)
{
    return a.hi == b.hi && a.lo == b.lo;
}

std::string show(uint256_t a)
{
    return zyr_uint256_to_char_ex(a).int_str;
}

TEST(DexMath, Compare)
{
    EXPECT_EQ(compare256({5, 1}, {5, 2}), -1);  // only the low halves differ
    EXPECT_EQ(compare256({5, 9}, {5, 2}), 1);
    EXPECT_EQ(compare256({5, 9}, {5, 9}), 0);
    EXPECT_EQ(compare256({1, 0}, {0, ZYR_UINT128_MAX}), 1);  // the high half decides first
}

TEST(DexMath, DivMod)
{
    struct {
        uint256_t a, b, q, r;
    } cases[] = {
        {m(7), m(7), m(1), m(0)},
        {m(6), m(7), m(0), m(6)},
        {m(100), m(7), m(14), m(2)},
        {{1, 5}, {0, 2}, {0, ((uint128_t)1 << 127) + 2}, m(1)},  // (2^128 + 5) / 2
        {uint256_max, {1, 0}, {0, ZYR_UINT128_MAX}, {0, ZYR_UINT128_MAX}},
    };
    for (auto &c : cases) {
        uint256_t q, r;
        divmod_impl_256(c.a, c.b, &q, &r);
        EXPECT_TRUE(eq(q, c.q)) << show(c.a) << " / " << show(c.b) << " = " << show(q);
        EXPECT_TRUE(eq(r, c.r)) << show(c.a) << " % " << show(c.b) << " = " << show(r);
    }
}

TEST(DexMath, DivideByZeroLogsAndGivesZero)
{
    net_test::LogCapture l_log;
    uint256_t q = m(9), r = m(9), d = m(9);
    divmod_impl_256(m(5), uint256_0, &q, &r);
    DIV_256_COIN(m(5), uint256_0, &d);
    EXPECT_TRUE(eq(q, uint256_0) && eq(r, uint256_0) && eq(d, uint256_0));
    EXPECT_EQ(l_log.count("[zyr_math_ops] An error occurred when trying to divide by 0."), 2u) << l_log.dump();
    uint256_t z = m(9);
    DIV_256_COIN(uint256_0, uint256_0, &z);  // a zero dividend divides nothing
    EXPECT_TRUE(eq(z, uint256_0));
}

TEST(DexMath, CoinDivision)
{
    const uint128_t c_a = ~(uint128_t)0 / 3 * 2;  // 0xaaaa...aa
    struct {
        uint256_t a, b, expect;
    } cases[] = {
        {m(c_coin), m(3 * c_coin), m(333333333333333333ULL)},
        {m(1), m(3), m(333333333333333333ULL)},
        {uint256_0, m(12345), uint256_0},
        {m(2 * c_coin), m(c_coin), m(2 * c_coin)},
        {m(1), m(c_coin), m(1)},
        // A divisor near 2^256: the exact floor, 10^18 (a x10 scaling loop would wrap here).
        {uint256_max, {ZYR_UINT128_MAX, ZYR_UINT128_MAX - 1}, m(c_coin)},
        {{ZYR_UINT128_MAX, ZYR_UINT128_MAX - 1}, uint256_max, m(c_coin - 1)},
        // A quotient past 2^256 keeps its low 256 bits: 2^255 * 10^18 / 3 mod 2^256.
        {{(uint128_t)1 << 127, 0}, m(3), {c_a, c_a}},
    };
    for (auto &c : cases) {
        uint256_t r = m(77);
        DIV_256_COIN(c.a, c.b, &r);
        EXPECT_TRUE(eq(r, c.expect)) << show(c.a) << " / " << show(c.b) << " = " << show(r);
    }
}

TEST(DexMath, CoinProduct)
{
    struct {
        uint256_t a, b, expect;
        int overflow;
    } cases[] = {
        {m(c_coin + c_coin / 2), m(2 * c_coin), m(3 * c_coin), 0},
        {m(1), m(1), uint256_0, 0},
        {{0, (uint128_t)1 << 127}, m(2), {0, ZYR_UINT128_MAX / c_coin}, 0},  // 2^128 crosses the halves
        {{1, 0}, {1, 0}, uint256_0, 1},                // exactly 2^256: reported, wraps to 0
        {uint256_max, uint256_max, uint256_0, 1},      // (2^256-1)^2 mod 2^256 = 1 -> 0
    };
    for (auto &c : cases) {
        uint256_t r = m(77);
        EXPECT_EQ(_MULT_256_COIN(c.a, c.b, &r), c.overflow) << show(c.a) << " * " << show(c.b);
        EXPECT_TRUE(eq(r, c.expect)) << show(c.a) << " * " << show(c.b) << " = " << show(r);
    }
    uint256_t l_last = uint256_0;
    // Just below 2^256 is no overflow.
    EXPECT_EQ(_MULT_256_COIN({ZYR_UINT128_MAX, ZYR_UINT128_MAX}, m(1), &l_last), 0);
}

// Bit-by-bit reference of the three operations over n-limb numbers (least significant limb
// first), slow and plain, to hold the library's faster paths to.
struct ref {
    static void limbs(uint256_t v, uint64_t *o)
    {
        o[0] = (uint64_t)v.lo, o[1] = (uint64_t)(v.lo >> 64), o[2] = (uint64_t)v.hi, o[3] = (uint64_t)(v.hi >> 64);
    }
    static uint256_t value(const uint64_t *l)
    {
        return {((uint128_t)l[3] << 64) | l[2], ((uint128_t)l[1] << 64) | l[0]};
    }
    // Five-limb helpers of the long division below.
    static bool at_least(const uint64_t *a, const uint64_t *b)
    {
        int i = 4;
        while (i > 0 && a[i] == b[i])
            i--;
        return a[i] >= b[i];
    }
    static void take(uint64_t *a, const uint64_t *b)
    {
        bool borrow = false;
        for (int i = 0; i < 5; i++) {
            const uint64_t before = a[i];
            a[i] = before - b[i] - borrow;
            borrow = before < b[i] || (borrow && before == b[i]);
        }
    }
    static void push_bit(uint64_t *a, uint64_t bit)
    {
        for (int i = 4; i > 0; i--)
            a[i] = (a[i] << 1) | (a[i - 1] >> 63);
        a[0] = (a[0] << 1) | bit;
    }
    // num / den over n limbs, one bit of the quotient at a time; den non-zero, 4 limbs.
    static void div(const uint64_t *num, int n, const uint64_t *den4, uint64_t *q, uint64_t *r4)
    {
        uint64_t r[5] = {}, d[5] = {den4[0], den4[1], den4[2], den4[3], 0};
        std::fill(q, q + n, 0);
        for (int bit = n * 64 - 1; bit >= 0; bit--) {
            push_bit(r, (num[bit / 64] >> (bit % 64)) & 1);
            if (at_least(r, d)) {
                take(r, d);
                q[bit / 64] |= 1ULL << (bit % 64);
            }
        }
        std::copy(r, r + 4, r4);
    }
    // a x b column by column: the partial products of each output limb summed in 192 bits.
    static void mul(const uint64_t *a, int na, const uint64_t *b, int nb, uint64_t *p)
    {
        unsigned __int128 acc = 0;
        uint64_t over = 0;
        for (int k = 0; k < na + nb; k++) {
            for (int i = std::max(0, k - nb + 1); i <= std::min(k, na - 1); i++) {
                const unsigned __int128 t = (unsigned __int128)a[i] * b[k - i];
                acc += t;
                over += acc < t;
            }
            p[k] = (uint64_t)acc;
            acc = (acc >> 64) | ((unsigned __int128)over << 64);
            over = 0;
        }
    }
};

// Random amounts of every width, most of them with a one-limb divisor as rates usually are:
// quotients, coin quotients and coin products agree with the reference bit for bit.
TEST(DexMath, AgreesWithBitwiseReference)
{
    std::mt19937_64 l_rng(0x5eed);
    auto l_amount = [&](int a_limbs) {
        uint64_t l[4] = {};
        for (int i = 0; i < a_limbs; i++)
            l[i] = l_rng();
        if (a_limbs && l_rng() % 4 == 0)
            l[a_limbs - 1] >>= l_rng() % 64;  // also short top limbs
        return ref::value(l);
    };
    const uint64_t c_coin_limb[1] = {c_coin};
    for (int k = 0; k < 4000; k++) {
        const uint256_t a = l_amount((int)(l_rng() % 5)), b = l_amount(1 + (int)(l_rng() % 4) * (k % 3 == 0));
        if (!a.hi && !a.lo)
            continue;
        uint64_t la[4], lb[4], q[5], r[4];
        ref::limbs(a, la);
        ref::limbs(b, lb);
        if (b.hi || b.lo) {
            uint256_t q1, r1;
            divmod_impl_256(a, b, &q1, &r1);
            ref::div(la, 4, lb, q, r);
            ASSERT_TRUE(eq(q1, ref::value(q)) && eq(r1, ref::value(r))) << show(a) << " / " << show(b);
            uint64_t num[5];
            ref::mul(la, 4, c_coin_limb, 1, num);
            ref::div(num, 5, lb, q, r);
            uint256_t d = m(77);
            DIV_256_COIN(a, b, &d);
            ASSERT_TRUE(eq(d, ref::value(q))) << show(a) << " /coin " << show(b);
        }
        uint64_t p[8], low[4], coin4[4] = {c_coin, 0, 0, 0};
        ref::mul(la, 4, lb, 4, p);
        for (int i = 0; i < 4; i++)
            low[i] = p[i];
        ref::div(low, 4, coin4, q, r);
        uint256_t x = m(77);
        const int l_over = _MULT_256_COIN(a, b, &x);
        ASSERT_EQ(l_over, (p[4] | p[5] | p[6] | p[7]) ? 1 : 0) << show(a) << " * " << show(b);
        ASSERT_TRUE(eq(x, ref::value(q))) << show(a) << " * " << show(b);
        const uint64_t l_pct = 1 + l_rng() % 100;
        ASSERT_TRUE(eq(s_calc_pct(a, l_pct, 0), [&] {
            uint64_t pl[1] = {l_pct}, pp[5], d100[4] = {100, 0, 0, 0};
            ref::mul(la, 4, pl, 1, pp);
            ref::div(pp, 4, d100, q, r);
            return ref::value(q);
        }())) << show(a) << " pct " << l_pct;
    }
}

TEST(DexMath, PercentAndTexts)
{
    EXPECT_TRUE(eq(s_calc_pct(m((uint128_t)250 * c_coin), 10, 0), m((uint128_t)25 * c_coin)));
    EXPECT_TRUE(eq(s_calc_pct(m((uint128_t)250 * c_coin), 0, 0), uint256_0));
    EXPECT_TRUE(eq(s_calc_pct(uint256_0, 10, 0), uint256_0));
    EXPECT_TRUE(eq(s_calc_pct(m(c_coin), 5, 16), m(5)));  // divisor 10^18
    EXPECT_TRUE(eq(s_calc_pct(m(999), 1, 0), m(9)));       // truncated

    zyr_dex_uint256_text_t t = zyr_uint256_to_char_ex(m(c_coin));
    EXPECT_STREQ(t.int_str, "1000000000000000000");
    EXPECT_STREQ(t.coin_str, "1.0");
    t = zyr_uint256_to_char_ex(m(1));
    EXPECT_STREQ(t.int_str, "1");
    EXPECT_STREQ(t.coin_str, "0.000000000000000001");
    t = zyr_uint256_to_char_ex(uint256_max);
    EXPECT_EQ(strlen(t.int_str), 78u);
    EXPECT_EQ(t.int_str[sizeof t.int_str - 1], 0);
}

} // namespace
} // namespace dex_math_test
