// Coin arithmetic: comparison, quotient and remainder, coin division and product, percentage,
// the two texts; expected values worked out with Python's integers.
#include <gtest/gtest.h>

#include "chain/node/base/zyr_dex_math.h"
#include "sdk/net/net_test_support.h"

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
