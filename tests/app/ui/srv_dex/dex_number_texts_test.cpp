// The number texts of the DEX chart and statistics strip, and the fixed-point reciprocal.
#include "app/ui/srv_dex/zyr_dex_number_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

TEST(DexNumberTexts, NumberToText)
{
    // The name is there for the failure message, since a stored function cannot be printed.
    struct Case {
        std::function<QString(double)> format;
        const char* name;
        double x;
        const char* text;
    };
    const auto compact = &ZyrDexNumberTexts::formatCompact6;
    const auto volume = &ZyrDexNumberTexts::formatVolume;
    const auto full = &ZyrDexNumberTexts::formatFullPrecision;
    // The compact form rounds 1234.56 to one decimal but cuts 12345.9 down to 12345, and gives
    // "0.0" for negative and infinite input. The volume form picks its unit before it rounds, so
    // 9999.99 becomes "10000.0" without a K, while 12345.6 is divided by 1000.
    const Case cases[] = {
        {compact, "compact", 0.000012, "0.0"},  {compact, "compact", 1.23, "1.23"},
        {compact, "compact", 1234.56, "1234.6"}, {compact, "compact", 12345.9, "12345"},
        {compact, "compact", 1234567, "1.2M"},  {compact, "compact", -4, "0.0"},
        {compact, "compact", std::numeric_limits<double>::infinity(), "0.0"}, {volume, "volume", 20000, "20.0K"},
        {volume, "volume", 12345.6, "12.3456K"}, {volume, "volume", 9999.99, "10000.0"},
        {volume, "volume", 0, "0.0"},           {full, "full", 0.5, "0.5"},
        {full, "full", 0, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.x), QString::fromUtf8(c.text)) << c.name << " " << c.x;
}

TEST(DexNumberTexts, ExpandScientificNotation)
{
    // The point moves by the exponent: seven places left for 1.5e-7. A whole result gets ".0", but
    // a text without an exponent, such as "7", is returned untouched. A missing exponent counts as
    // 0, so "1e" is 1.0.
    const char* const cases[][2] = {
        {"1.5e-7", "0.00000015"}, {"2.5E3", "2500.0"}, {"-3e2", "-300.0"},
        {"1.25e1", "12.5"},       {"7", "7"},          {"1e", "1.0"},
        {"1e999999999", "1e999999999"}, // too long to write out: left as it came
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZyrDexNumberTexts::expandScientificNotation(c[0]), QString::fromUtf8(c[1])) << c[0];
}

TEST(DexNumberTexts, SmartElide)
{
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* value;
        int maxLength;
        QString text;
    };
    // Digits are cut, not rounded: "123456.789" at 8 becomes "123456.7". For a very small price
    // the run of zeros gives way to the ellipsis, so the 8 characters still show 1234. Whole
    // digits that do not fit end in an ellipsis to mark the loss. An exponent is expanded before
    // the length is judged, and a limit of 0 means no cutting.
    const Case cases[] = {
        {"0.0000012345", 8, "0.0" + ellipsis + "1234"},
        {"123456.789", 8, "123456.7"},
        {"-5", 8, "0.0"},
        {"1.50", 8, "1.5"},
        {"5", 8, "5.0"}, // a price without a point is whole coins
        {"123456789", 8, "1234567" + ellipsis},
        {"0.012345678", 6, "0.0123"},
        {"1.5e-7", 20, "0.00000015"},
        {"", 8, ""},
        {"3.14", 0, "3.14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrDexNumberTexts::smartElide(c.value, c.maxLength), c.text) << c.value << " " << c.maxLength;
}

TEST(DexNumberTexts, Reciprocal)
{
    EXPECT_DOUBLE_EQ(ZyrDexNumberTexts::reciprocal(3), 0.333333333333333333);
    EXPECT_DOUBLE_EQ(ZyrDexNumberTexts::reciprocal(4), 0.25);
    EXPECT_DOUBLE_EQ(ZyrDexNumberTexts::reciprocal(0.25), 4);
    EXPECT_EQ(ZyrDexNumberTexts::reciprocal(1e-20), 0); // its 18-decimal text is zero
    // A negative price has no useful reciprocal and gives 0, the same answer as one too small for
    // 18 decimals.
    EXPECT_EQ(ZyrDexNumberTexts::reciprocal(-2), 0);
}

} // namespace

namespace {

// Coin texts of counts of mivanto on both sides of 2^64 (a native division below it), of 2^82
// (one 64-bit division of the shifted count below it) and of 2^64 whole coins, up to 2^128 - 1.
TEST(DexNumberTexts, WriteFixedAcrossWordSizes)
{
    // Built by a shift because the value is one more than a 64-bit literal can hold.
    const uint128_t two64 = uint128_t(1) << 64;
    // 10^38 is the largest power of ten below 2^128, so the product does not wrap.
    uint128_t ten38 = 1;
    for (int i = 0; i < 38; ++i)
        ten38 *= 10;
    // The limits come in pairs, the last value below and the first at or above: 2^64 - 1 and 2^64,
    // 2^82 - 1 and 2^82. A wrong choice of division would show in the last digits. Trailing zeros
    // are dropped, but one decimal stays, as in "123.0".
    const struct {
        uint128_t mivanto;
        const char* text;
    } cases[] = {
        {0, "0.0"},
        {1, "0.000000000000000001"},
        {1500000000000000000ULL, "1.5"},
        {two64 - 1, "18.446744073709551615"},
        {two64, "18.446744073709551616"},
        {uint128_t(123) * 1000000000000000000ULL, "123.0"},
        {uint128_t(12345) * 1000000000000000000ULL + 100000000000000000ULL, "12345.1"},
        {(uint128_t(1) << 82) - 1, "4835703.278458516698824703"},
        {uint128_t(1) << 82, "4835703.278458516698824704"},
        {two64 * 1000000000000000000ULL - 1, "18446744073709551615.999999999999999999"},
        {two64 * 1000000000000000000ULL, "18446744073709551616.0"},
        {ten38, "100000000000000000000.0"},
        {~uint128_t(0), "340282366920938463463.374607431768211455"},
    };
    for (const auto& c : cases) {
        char buf[ZyrDexNumberTexts::kFixedTextSize];
        // The text is built from the returned length, so the buffer needs no closing zero. The
        // largest value takes 21 digits, a point and 18 decimals, 40 characters in all.
        EXPECT_EQ(std::string(buf, size_t(ZyrDexNumberTexts::writeFixed(c.mivanto, buf))), c.text);
    }
}

} // namespace
