/*
 * Checks arithmetic on coin amounts that are held as decimal texts, mostly through tables of
 * inputs and expected answers. Results are compared as exact strings, so their written form counts
 * as well as their value: a computed zero reads 0.0 and a computed whole number ends in .0. The
 * last two tests cover the reset of a pair record and the change signal of ZyrRegularTokenType.
 */
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_records.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using M = ZyrCommonDexMethods;

namespace {

// Holds a function pointer, so one table can run several methods of the same signature. The name
// is printed when a case fails.
struct TextCase {
    const char* name;
    QString (*fn)(const QString&, const QString&);
    const char* a;
    const char* b;
    const char* expected;
};

}  // namespace

TEST(ZyrCommonDexMethods, ArithmeticOnCoinTexts)
{
    // Subtraction stops at zero (5 - 7 gives 0.0), an empty text counts as zero, and dividing by
    // zero answers 0.0 instead of failing. 1 / 3 is cut after 18 decimals.
    const TextCase cases[] = {
        {"minus below zero", &M::minusCoins, "5", "7", "0.0"},
        {"minus zero keeps a as given", &M::minusCoins, "5", "0", "5"},
        {"minus from empty", &M::minusCoins, "", "3", "0.0"},
        {"minus", &M::minusCoins, "5.5", "2", "3.5"},
        {"mult", &M::multCoins, "2", "0.5", "1.0"},
        {"mult by zero", &M::multCoins, "2", "0.0", "0.0"},
        {"div", &M::divCoins, "1", "4", "0.25"},
        {"div by zero", &M::divCoins, "1", "0", "0.0"},
        {"div by a zero that is not written as one", &M::divCoins, "1", "0.000", "0.0"},
        {"div with a trace", &M::divCoins, "1", "3", "0.333333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(ZyrCommonDexMethods, DiffNumberAndInvert)
{
    // The answer is 1 for equal values, 2 when the first is greater and 0 when it is smaller.
    // Values are compared, not texts, so 1.5 equals 1.50. A second argument of 0 also answers 0.
    EXPECT_EQ(M::diffNumber("1.5", "1.50"), 1);
    EXPECT_EQ(M::diffNumber("2", "1"), 2);
    EXPECT_EQ(M::diffNumber("1", "2"), 0);
    EXPECT_EQ(M::diffNumber("5", "0"), 0);

    const std::pair<const char*, const char*> inverts[] = {
        {"4", "0.25"}, {".5", "2.0"}, {"5.", "0.2"}, {"0.0", "0.0"}, {"", "0.0"}, {"0.000", "0.0"}};
    for (const auto& [in, out] : inverts)
        EXPECT_EQ(M::invertValue(in), QString::fromUtf8(out)) << in;
}

TEST(ZyrCommonDexMethods, RoundCoinsDropsTracesOnly)
{
    // Three zeros in a row after the point are enough to drop what follows: 12.3400012 becomes
    // 12.34. Long runs of 9s or 8s carry upwards, through the whole part if needed, so
    // 9.999999999999999999 becomes 10.0. A long run of 3s stays, and so does a tiny value made
    // only of its last digits.
    const std::pair<const char*, const char*> cases[] = {
        {"1.500000000000000001", "1.5"},
        {"12.3400012", "12.34"},
        {"1.0001", "1.0"},
        {"0.000000000000000123", "0.000000000000000123"},
        {"2.999999999999999999", "3.0"},
        {"9.999999999999999999", "10.0"},
        {"5.888888888888888889", "6.0"},
        // Short runs of 8s and 9s are real values.
        {"5.89", "5.89"},
        {"5.99", "5.99"},
        {"5.8", "5.8"},
        {"0.333333333333333333", "0.333333333333333333"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(M::roundCoins(in), QString::fromUtf8(out)) << in;
}

TEST(ZyrCommonDexMethods, ValidValueMatchesTheWholeText)
{
    // Digits may be missing before the point but not after it, so .5 passes and 1. does not. A
    // sign is refused.
    const std::pair<const char*, bool> cases[] = {
        {"12", true}, {".5", true}, {"1.25", true}, {"abc12", false}, {"1.", false}, {"", false}, {"1.2.3", false},
        {"-1", false}};
    for (const auto& [in, ok] : cases)
        EXPECT_EQ(M::isValidValue(in), ok) << in;
}

TEST(ZyrCommonDexMethods, MinimumAmount)
{
    // Zero passes, and so does 0.0001, the smallest amount accepted above it. The written form
    // counts too: 3.0 passes while 5, which has no point, is refused.
    const std::pair<const char*, bool> cases[] = {
        {"0.0", true}, {"0.0001", true}, {"3.0", true}, {"0.00009", false}, {"5", false}};
    for (const auto& [in, ok] : cases)
        EXPECT_EQ(M::isCorrectAmount(in), ok) << in;
}

TEST(ZyrExchangeRecords, PairResetKeepsNetwork)
{
    DEX::InfoTokenPair p{"+1", "Dunmoor", "2.5", "ZORB", "KELT", "ZORB/KELT", 2.5, true};
    p.reset();
    EXPECT_EQ(p.network, "Dunmoor");
    EXPECT_TRUE(p.change.isEmpty() && p.rate.isEmpty() && p.token1.isEmpty() && p.token2.isEmpty() &&
                p.displayText.isEmpty());
    EXPECT_EQ(p.rateValue, 0.0);
    EXPECT_FALSE(p.isReadyData);
}

TEST(ZyrExchangeRecords, TokenTypeAnnouncesEveryWrite)
{
    QList<DEX::InfoTokenPair> pairs;
    ZyrRegularTokenType t(pairs);
    QSignalSpy spy(&t, &ZyrRegularTokenType::sellTokenChanged);
    t.setSellToken("ZORB");
    t.setSellToken("ZORB");
    // The second write repeats the value and still signals. An early return for an unchanged token
    // would make this 1.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(t.sellToken(), "ZORB");
}
