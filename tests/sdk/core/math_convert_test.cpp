/*
 * Exercises conversions between 256-bit unsigned amounts and text, both as a plain integer and as
 * coins with eighteen fractional digits, along with rounding, checked addition, narrowing to 64
 * bits and id parsing. Most cases are tables run through one loop. A refused amount scan returns
 * zero, which is also a valid amount, so those loops count logged problems to tell the two apart.
 * They create the log capture inside the loop, which clears the lines of the row before.
 */
#include "sdk/core/zyr_math_convert.h"

#include "log_capture_b.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One reference amount: its two 128-bit halves in hex, then the same value as integer text and as
// coin text.
struct AmountVector {
    const char *hi, *lo, *integer, *coins;
};

const AmountVector k_amounts[] = {
#include "vectors/foundation_b_amounts.inc"
};

// Takes digits and upper-case A to F only, without checking them. Each character shifts the value
// left by four bits: "1F" gives 1, then 16 + 15 = 31. Beyond 32 characters the leading ones are
// shifted out.
uint128_t hex128(const char *h) {
    uint128_t v = 0;
    for (; *h; h++)
        v = (v << 4) | (uint128_t)(*h <= '9' ? *h - '0' : *h - 'A' + 10);
    return v;
}

// Sets the halves by name, so callers do not depend on the order of the fields in memory.
uint256_t u256(uint128_t hi, uint128_t lo) {
    uint256_t v;
    v.hi = hi;
    v.lo = lo;
    return v;
}

uint256_t from_u64(uint64_t x) {
    return u256(0, x);
}

bool eq(uint256_t a, uint256_t b) {
    return a.hi == b.hi && a.lo == b.lo;
}

// Copies the returned text into a std::string, so that comparisons go by content. Null means the
// coin text is not wanted.
std::string str(uint256_t v) {
    return zyr_uint256_to_char(v, nullptr);
}

// One coin is 10^18 of the smallest unit.
const uint256_t k_coin = from_u64(1000000000000000000ull);
const char k_max_text[] = "115792089237316195423570985008687907853269984665640564039457584007913129639935";

TEST(Uint256TextTest, LayoutIsHighHalfFirstEachLittleEndian) {
    // Each half holds a small number, so only its lowest byte is non-zero: byte 0 for the high
    // half and byte 16 for the low one.
    uint256_t v = u256(1, 2);
    unsigned char bytes[32];
    static_assert(sizeof(uint256_t) == 32, "packed 32-byte amount");
    memcpy(bytes, &v, 32);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[16], 2);
    for (int i = 1; i < 32; i++) {
        if (i != 16) {
            EXPECT_EQ(bytes[i], 0) << i;
        }
    }
}

// Values and their texts come from Python's big integers.
TEST(Uint256TextTest, ReferenceValuesRoundTrip) {
    // Each row goes both ways: the value is printed in two forms, and each form must scan back to
    // the same halves.
    for (const auto &a : k_amounts) {
        uint256_t v = u256(hex128(a.hi), hex128(a.lo));
        const char *coins = nullptr;
        // One call yields both forms: the integer text is returned and the coin text comes back
        // through the pointer.
        EXPECT_STREQ(zyr_uint256_to_char(v, &coins), a.integer);
        EXPECT_STREQ(coins, a.coins);
        EXPECT_TRUE(eq(zyr_uint256_scan_uninteger(a.integer), v)) << a.integer;
        EXPECT_TRUE(eq(zyr_uint256_scan_decimal(a.coins), v)) << a.coins;
        // These two return heap strings that the caller has to free.
        char *dup_int = zyr_uint256_uninteger_to_char(v), *dup_coins = zyr_uint256_decimal_to_char(v);
        EXPECT_STREQ(dup_int, a.integer);
        EXPECT_STREQ(dup_coins, a.coins);
        free(dup_int);
        free(dup_coins);
    }
    EXPECT_STREQ(str(uint256_max).c_str(), k_max_text);
}

// Printing goes by groups of nineteen digits: values at the group edges and with zero groups
// between non-zero ones keep every inner zero. Texts from Python's big integers.
TEST(Uint256TextTest, PrintsEveryDigitAcrossDigitGroups) {
    // The first three rows straddle 10^19, where a second group begins. Without zero padding of
    // the lower group, 10000000000000000001 would print as 11.
    const struct {
        const char *hi, *lo, *text;
    } cases[] = {
        {"00000000000000000000000000000000", "00000000000000008AC7230489E7FFFF", "9999999999999999999"},
        {"00000000000000000000000000000000", "00000000000000008AC7230489E80000", "10000000000000000000"},
        {"00000000000000000000000000000000", "00000000000000008AC7230489E80001", "10000000000000000001"},
        {"00000000000000000000000000000000", "4B3B4CA85A86C47A098A224000000001", "100000000000000000000000000000000000001"},
        {"000000000000000028C87CB5C89A2571", "EBFDCB54864ADA83D4C7230489E80000",
         "1000000000000000000000000000000000000010000000000000000000"},
        {"161BCCA7119915B50764B4ABE8652979", "7775A5F1719510000000000000000007",
         "10000000000000000000000000000000000000000000000000000000000000000000000000007"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(u256(hex128(c.hi), hex128(c.lo))), c.text);
}

// Length is limited as well as value: a long run of zeros ending in 1 is refused although its
// value is small. In exponent form the point is required, and the exponent must cover every digit
// after it: 1.55e2 is 155, but 1.55e1 would be 15.5 and is refused. A result can also be too large
// with an accepted exponent: 1.0e77 fits in 256 bits and 2.0e77 does not.
TEST(Uint256TextTest, ScanIntegerForm) {
    struct Case {
        const char *text;
        const char *expect; // decimal text of the result
        bool refused;       // exactly one warning or error logged
    } cases[] = {
        {"0", "0", false},
        {"", "0", false},
        {"000000000000000000000000000000000000000000000000000000000000000000000000000000", "0", false},
        {k_max_text, k_max_text, false},
        {"115792089237316195423570985008687907853269984665640564039457584007913129639936", "0", true},
        {"200000000000000000000000000000000000000000000000000000000000000000000000000000", "0", true},
        {"999999999999999999999999999999999999999999999999999999999999999999999999999999", "0", true}, // 79 chars
        {"0000000000000000000000000000000000000000000000000000000000000000000000000000001", "0", true},
        {"1.5e18", "1500000000000000000", false},
        {"1.5E18", "1500000000000000000", false},
        {"1.5e+18", "1500000000000000000", false},
        {"5.0e3", "5000", false},
        {"1.55e2", "155", false},
        {"1.5e0", "0", true},
        {"1.5e", "0", true},
        {"15e17", "0", true},
        {"1.55e1", "0", true},
        {"1.5e-18", "0", true},
        {"1.5e18x", "0", true},
        {"1.5e1e5", "0", true},
        {"-1.5e18", "0", true},
        {"1.2.3e5", "0", true},
        {"1.0e77", "100000000000000000000000000000000000000000000000000000000000000000000000000000", false},
        {"1.0e78", "0", true},
        {"2.0e77", "0", true},
        {"1.0e999999999999999999999", "0", true},
        // 71 digits before the point, one after, exponent 8: 79 digits after shifting.
        {"11111111111111111111111111111111111111111111111111111111111111111111111.1e8", "0", true},
        {"+5", "0", true},
        {" 5", "0", true},
        {"5 ", "0", true},
        {"-5", "0", true},
        {"12a", "0", true},
        {"0x10", "0", true},
        {"18446744073709551616", "18446744073709551616", false},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        uint256_t v = zyr_uint256_scan_uninteger(c.text);
        EXPECT_EQ(str(v), c.expect) << c.text;
        // A refusal must log exactly once, so a second message for the same text also fails the
        // row.
        EXPECT_EQ(log.problems(), c.refused ? 1u : 0u) << c.text;
    }
    LogCaptureB log;
    EXPECT_TRUE(eq(zyr_uint256_scan_uninteger(nullptr), uint256_0));
    EXPECT_TRUE(log.contains("NULL as an argument"));
}

// Coin text needs exactly one point, but digits may be missing on one side: .5 and 5. are accepted
// while 1 is refused. At most eighteen digits may follow the point, and a nineteenth is refused
// even when it is a zero. The exponent form is not accepted here.
TEST(Uint256TextTest, ScanCoinForm) {
    struct Case {
        const char *text;
        const char *expect;
        bool refused;
    } cases[] = {
        {"1.0", "1000000000000000000", false},
        {"0.0", "0", false},
        {".5", "500000000000000000", false},
        {"5.", "5000000000000000000", false},
        {"0.000000000000000001", "1", false},
        {"0.0000000000000000001", "0", true},
        {"1", "0", true},
        {"", "0", true},
        {"1.2.3", "0", true},
        {"1.5e3", "0", true},
        {"-1.0", "0", true},
        {" 1.0", "0", true},
        {"1,0", "0", true},
        {"1.0 ", "0", true},
        // 2^256 - 1 mivanto: 60 whole digits, 79 characters.
        {"115792089237316195423570985008687907853269984665640564039457.584007913129639935", k_max_text, false},
        {"115792089237316195423570985008687907853269984665640564039457.584007913129639936", "0", true},
        {"115792089237316195423570985008687907853269984665640564039457.5840079131296399350", "0", true},
        {"11579208923731619542357098500868790785326998466564056403945.7584007913129639935", "0", true},
        {"1000000000000000000000000000000000000000000000000000000000000.0", "0", true}, // 61 whole digits
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        uint256_t v = zyr_uint256_scan_decimal(c.text);
        EXPECT_EQ(str(v), c.expect) << c.text;
        EXPECT_EQ(log.problems(), c.refused ? 1u : 0u) << c.text;
    }
}

// Trailing zeros of the fraction are dropped down to the last digit, which stays even when it is
// zero: 1250000000000000000 prints as 1.25, and one whole coin as 1.0.
TEST(Uint256TextTest, PrintsCoinTextWithOneFractionalDigitKept) {
    struct Case {
        uint256_t v;
        const char *coins;
    } cases[] = {
        {uint256_0, "0.0"},
        {uint256_1, "0.000000000000000001"},
        {k_coin, "1.0"},
        {from_u64(1250000000000000000ull), "1.25"},
        {from_u64(100000000000000000ull), "0.1"},
        {zyr_uint256_decimal_from_uint64(12), "12.0"},
    };
    for (const auto &c : cases) {
        const char *coins = nullptr;
        zyr_uint256_to_char(c.v, &coins);
        EXPECT_STREQ(coins, c.coins);
    }
    // Whole coins are scaled by 10^18, so the product must be formed in a wider type; 64-bit
    // multiplication would wrap.
    EXPECT_EQ(str(zyr_uint256_decimal_from_uint64(UINT64_MAX)), "18446744073709551615000000000000000000");
}

TEST(Uint256TextTest, RoundsHalfUpOnOneDigit) {
    struct Case {
        const char *text;
        int position;
        const char *expect;
    } cases[] = {
        {"1.25", 1, "1.3"},  {"1.24", 1, "1.2"},    {"0.96", 1, "1.0"},  {"9.96", 1, "10.0"},
        {"9.5", 0, "10"},    {"2.4", 0, "2"},       {"1.249", 1, "1.2"}, {"99.99", 1, "100.0"},
        {"1.2", 3, "1.2"},   {"12", 1, "12"},       {"1.5", 18, "1.5"},  {"1.25", 2, "1.25"},
        {"0.05", 1, "0.1"},  {"1.5", -1, "1.5"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(zyr_uint256_char_to_round_char(c.text, c.position, false), c.expect)
            << c.text << " @" << c.position;
    // The same rounding starting from an amount: 1.96 coins carry into the whole part.
    EXPECT_STREQ(zyr_uint256_decimal_to_round_char(from_u64(1960000000000000000ull), 1, true), "2.0");
    // The longest coin text with a carry into a new leading digit still fits.
    std::string nines(60, '9');
    nines += ".999999999999999999";
    std::string expect = "1" + std::string(60, '0') + ".0";
    EXPECT_EQ(zyr_uint256_char_to_round_char(nines.c_str(), 1, false), expect);
    LogCaptureB log;
    EXPECT_EQ(zyr_uint256_char_to_round_char(nullptr, 1, false), nullptr);
    // The longest coin text has 60 + 1 + 18 = 79 characters, so 80 are refused with null.
    EXPECT_EQ(zyr_uint256_char_to_round_char(std::string(80, '1').c_str(), 1, false), nullptr);
}

TEST(Uint256TextTest, ToUint64) {
    LogCaptureB log;
    EXPECT_EQ(zyr_uint256_to_uint64(from_u64(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(log.problems(), 0u);
    // 2^64 is the first value that does not fit, and its low 64 bits are zero.
    EXPECT_EQ(zyr_uint256_to_uint64(u256(0, (uint128_t)1 << 64)), 0u);
    EXPECT_TRUE(log.contains("Can't convert balance to uint64_t. It's too big."));
    log.clear();
    // A non-zero high half is too big as well, yet the low 64 bits are still returned. The result
    // alone therefore does not reveal the overflow; the log does.
    EXPECT_EQ(zyr_uint256_to_uint64(u256(1, 7)), 7u);
    EXPECT_EQ(log.problems(), 1u);
}

// The checked sum: every carry out of 256 bits is refused and leaves the target alone.
TEST(Uint256TextTest, CheckedSumRefusesEveryCarryOut) {
    // All bits of one half set, so adding 1 wraps that half to 0 and produces a carry.
    const uint128_t M = ZYR_UINT128_MAX;
    struct Case {
        uint256_t a, b;
        int rc;
        uint256_t sum;
    } cases[] = {
        {{0, 1}, {0, 2}, 0, {0, 3}},
        {{0, M}, {0, 1}, 0, {1, 0}},                // carry from the low half into the high one
        {{M, M}, {0, 0}, 0, {M, M}},
        {{M, M}, {0, 1}, -1, {}},                   // the low carry runs out of the high half
        {{M, 0}, {1, 0}, -1, {}},                   // the high halves alone overflow
        {{(uint128_t)1 << 127, 0}, {(uint128_t)1 << 127, 0}, -1, {}},
        {{M - 1, M}, {0, 1}, 0, {M, 0}},
    };
    for (const Case &c : cases) {
        // No row expects 7, 7 as its sum, so a write made during a refusal would show.
        uint256_t out = {7, 7};
        EXPECT_EQ(zyr_uint256_add_checked(c.a, c.b, &out), c.rc);
        const uint256_t want = c.rc ? uint256_t{7, 7} : c.sum;
        EXPECT_TRUE(out.hi == want.hi && out.lo == want.lo);
    }
}

// A lower-case 0x prefix selects hex, with digits in either case; anything else is read as
// decimal. The whole text must be digits, so signs, spaces and trailing letters are refused.
// Values above 2^64 - 1 are refused rather than wrapped.
TEST(Uint256TextTest, ParsesIds) {
    struct Case {
        const char *text;
        int rc;
        uint64_t value;
    } cases[] = {
        {"0x1F", 0, 31},
        {"0x1f", 0, 31},
        {"42", 0, 42},
        {"0", 0, 0},
        {"0xFFFFFFFFFFFFFFFF", 0, UINT64_MAX},
        {"18446744073709551615", 0, UINT64_MAX},
        {"18446744073709551616", -1, 0},
        {"0x1FFFFFFFFFFFFFFFF", -1, 0},
        {"abc", -1, 0},
        {"", -1, 0},
        {"0x", -1, 0},
        {"0xZ1", -1, 0},
        {"-1", -1, 0},
        {" 42", -1, 0},
        {"42x", -1, 0},
        {"0X1F", -1, 0},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        // No row has this value, so it shows that a refused parse leaves the output alone.
        uint64_t v = 12345;
        EXPECT_EQ(zyr_id_uint64_parse(c.text, &v), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, 12345u) << c.text;
            EXPECT_TRUE(log.contains("Can't recognize")) << c.text;
        }
    }
    uint64_t v;
    EXPECT_EQ(zyr_id_uint64_parse(nullptr, &v), -1);
    EXPECT_EQ(zyr_id_uint64_parse("1", nullptr), -1);
}

} // namespace
