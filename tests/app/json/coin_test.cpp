// Coin amounts, amount text conversion, and a property check of the arithmetic against
// vectors made independently with Python's decimal (tests/vectors/amounts).
#include "tests/support/zyr_test_paths.h"
#include "app/json/coin.h"
#include "app/json/exp_convert.h"

#include "sdk/core/zyr_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 2^256 - 1, the largest amount. It has no point, so Coin reads it as mivanto and not as coins.
const std::string kMax = "115792089237316195423570985008687907853269984665640564039457584007913129639935";

// Collects the SDK log lines written while alive.
class LogLines {
public:
    LogLines()
    {
        // The list outlives each object, so lines left by an earlier capture would otherwise
        // satisfy contains().
        lines().clear();
        m_level = zyr_log_level_get();
        // Lowers the threshold so that records filtered at the earlier level also reach the hook.
        zyr_log_level_set(ZYR_LOG_DEBUG);
        m_prev = zyr_log_set_print_callback(&LogLines::hook);
    }
    // Puts back the earlier callback and level. Captures share one list for each thread, so they
    // are meant to be alive one at a time.
    ~LogLines()
    {
        zyr_log_set_print_callback(m_prev);
        zyr_log_level_set(m_level);
    }
    bool contains(const std::string& part) const
    {
        for (const auto& l : lines())
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    size_t count() const { return lines().size(); }

private:
    // A static function with a static list, because the hook gets no object pointer. Being
    // thread_local, it shows only the lines logged on the thread that asks.
    static std::vector<std::string>& lines()
    {
        static thread_local std::vector<std::string> v;
        return v;
    }
    // The line is stored by its given length, so it need not end in a NUL.
    static int hook(zyr_log_level, const char* line, size_t len)
    {
        lines().emplace_back(line, len);
        return 0;
    }
    zyr_log_level m_level;
    zyr_log_print_callback_t m_prev;
};

// Shows how the constructor read a text, as the exact integer amount.
std::string mivanto(const std::string& text) { return Zyr::Coin(text).toMivantoString(); }

}  // namespace

TEST(ZyrCoin, TextRule)
{
    // A point decides the unit: "1.5" is coins and is scaled by 10^18, "15" is 15 mivanto.
    // "1.5e+3" is first written out as 1500, which has no point, and so counts as 1500 mivanto.
    // Text that cannot be read becomes 0 without an error, so the result alone does not separate
    // it from a real zero.
    struct Case {
        const char* text;
        const char* mivanto;
    } cases[] = {
        {"1.5", "1500000000000000000"},
        {"15", "15"},
        {"1.5e+3", "1500"},
        {"1.", "1000000000000000000"},
        {".5", "500000000000000000"},
        {"", "0"},
        {"abc", "0"},
        {" 1.5", "0"},
        {"1.5e3", "0"},
        {"1.5E+3", "0"},
        {"15e+2", "0"},
        {"0.0000000000000000001", "0"},  // 19 decimals
        {"-1.0", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mivanto(c.text), c.mivanto) << '"' << c.text << '"';
    // 15 mivanto divided by 10^18, with all 18 decimals written. Whole amounts keep one decimal,
    // as in "0.0" and "1.0".
    EXPECT_EQ(Zyr::Coin("15").toCoinsString(), "0.000000000000000015");
    EXPECT_EQ(Zyr::Coin().toCoinsString(), "0.0");
    EXPECT_EQ(Zyr::Coin("1000000000000000000").toCoinsString(), "1.0");
    EXPECT_EQ(Zyr::Coin().toMivantoString(), "0");
}

TEST(ZyrCoin, Assignment)
{
    Zyr::Coin c;
    // Assignment differs from the constructor here: Coin("5") would be 5 mivanto, while assigning
    // "5" gives 5 coins.
    c = std::string("5");  // a whole number of coins written without a point
    EXPECT_EQ(c.toCoinsString(), "5.0");
    c = std::string("5.0");
    EXPECT_EQ(c.toCoinsString(), "5.0");
    // Unreadable text sets the amount to zero; the earlier 5.0 is not kept.
    c = std::string("abc");
    EXPECT_EQ(c.toCoinsString(), "0.0");
    c = 3;
    EXPECT_EQ(c.toCoinsString(), "3.0");
    // A double passes through six decimals, so 0.1234567 is rounded to 0.123457 before it becomes
    // an amount.
    c = 0.1234567;
    EXPECT_EQ(c.toCoinsString(), "0.123457");
    {
        // The block limits the capture to these lines and restores the log callback at its end. A
        // negative number gives zero and a record, with six decimals for a double and none for an
        // int.
        LogLines log;
        c = -1.0;
        EXPECT_EQ(c.toCoinsString(), "0.0");
        EXPECT_TRUE(log.contains("Value is not valid: -1.000000"));
        c = -2;
        EXPECT_TRUE(log.contains("Value is not valid: -2"));
    }
}

TEST(ZyrCoin, Arithmetic)
{
    using Zyr::Coin;
    EXPECT_EQ((Coin("1.5") + Coin("2.25")).toCoinsString(), "3.75");
    // Past the largest amount a sum saturates (with its record), never wrapping to a small one.
    EXPECT_EQ((Coin(kMax) + Coin("1")).toMivantoString(), kMax);
    // The compound form saturates in the same way as the plain sum.
    Coin grown(kMax);
    grown += Coin("2");
    EXPECT_EQ(grown.toMivantoString(), kMax);
    // The checked sum refuses the carry and leaves its target as it was.
    Coin sum("7");
    // The target holds 7 beforehand, so an unchanged 7 shows that the refused sum wrote nothing to
    // it.
    EXPECT_FALSE(Coin(kMax).checkedAdd(Coin("1"), sum));
    EXPECT_EQ(sum.toMivantoString(), "7");
    // The boundary: the largest amount plus zero still fits and must not count as a carry.
    EXPECT_TRUE(Coin(kMax).checkedAdd(Coin("0"), sum));
    EXPECT_EQ(sum, Coin(kMax));
    EXPECT_TRUE(Coin("1.5").checkedAdd(Coin("2.25"), sum));
    EXPECT_EQ(sum.toCoinsString(), "3.75");
    // 3.75 + 3.75 = 7.5. Both operands have to be read in full before the target is written, or
    // the second half of the sum would use a changed value.
    EXPECT_TRUE(sum.checkedAdd(sum, sum));  // the target may be an operand
    EXPECT_EQ(sum.toCoinsString(), "7.5");
    uint256_t wide;
    // The pair is {high, low}, each of 128 bits. High 1 plus high 2^128 - 1 is 2^128, which no
    // longer fits in the high half.
    EXPECT_FALSE(Zyr::U256::addChecked(uint256_t{1, 0}, uint256_t{ZYR_UINT128_MAX, 0}, wide));  // carry out of hi
    // Here the carry starts in the low half and runs through a full high half.
    EXPECT_FALSE(Zyr::U256::addChecked(uint256_t{ZYR_UINT128_MAX, ZYR_UINT128_MAX}, uint256_1, wide));
    EXPECT_TRUE(Zyr::U256::addChecked(uint256_t{0, ZYR_UINT128_MAX}, uint256_1, wide));  // carry into hi
    EXPECT_EQ(Zyr::U256::compare(wide, uint256_t{1, 0}), 0);
    // A product is a * b / 10^18 in mivanto, cut down: 10^18 * 1 / 10^18 = 1, while 1 * 1 / 10^18
    // gives 0.
    EXPECT_EQ((Coin("1.0") * Coin("1")).toMivantoString(), "1");
    EXPECT_EQ((Coin("1") * Coin("1")).toMivantoString(), "0");
    EXPECT_EQ((Coin("0.5") * Coin("0.5")).toCoinsString(), "0.25");
    // A quotient is a * 10^18 / b, cut down: 10^36 / (3 * 10^18) = 333333333333333333.
    EXPECT_EQ((Coin("1.0") / Coin("3.0")).toMivantoString(), "333333333333333333");
    EXPECT_EQ((Coin("2.0") / Coin("0.5")).toCoinsString(), "4.0");
    // A plain integer divides the mivanto directly, without the scale: 10^19 / 3.
    EXPECT_EQ((Coin("10.0") / 3).toMivantoString(), "3333333333333333333");
    EXPECT_EQ((Coin("1.5") * 2).toCoinsString(), "3.0");
    // The product is exact where a * b needs more than 256 bits; past the largest amount it
    // saturates, and checkedMul refuses it leaving its target as it was.
    EXPECT_EQ((Coin(kMax) * Coin("1.0")).toMivantoString(), kMax);
    // The largest amount is odd, so the exact half ends in .5 and is cut to 2^255 - 1. The product
    // before the division is far wider than 256 bits.
    EXPECT_EQ((Coin(kMax) * Coin("0.5")).toMivantoString(),
              "57896044618658097711785492504343953926634992332820282019728792003956564819967");
    EXPECT_EQ((Coin(kMax) * Coin("2.0")).toMivantoString(), kMax);
    EXPECT_EQ((Coin(kMax) * 3).toMivantoString(), kMax);
    Coin product("7");
    // The factor is one mivanto above 1.0, which adds about kMax / 10^18 and so goes past the
    // limit.
    EXPECT_FALSE(Coin(kMax).checkedMul(Coin("1.000000000000000001"), product));
    EXPECT_EQ(product.toMivantoString(), "7");
    EXPECT_TRUE(Coin("1.5").checkedMul(Coin("1.5"), product));
    EXPECT_EQ(product.toCoinsString(), "2.25");
    // 2^256 is exactly one more than the largest value, while (2^128 - 1)^2 on the next line still
    // fits.
    EXPECT_FALSE(Zyr::U256::mulChecked(uint256_t{1, 0}, uint256_t{1, 0}, wide));  // 2^128 squared
    EXPECT_TRUE(Zyr::U256::mulChecked(uint256_t{0, ZYR_UINT128_MAX}, uint256_t{0, ZYR_UINT128_MAX}, wide));
    EXPECT_TRUE(Zyr::U256::mulChecked(uint256_t{0, ZYR_UINT128_MAX}, uint256_t{0, 2}, wide));
    // Doubling by multiplication must agree with adding the value to itself.
    EXPECT_EQ(Zyr::U256::compare(wide, Zyr::U256::add(uint256_t{0, ZYR_UINT128_MAX}, uint256_t{0, ZYR_UINT128_MAX})), 0);
    // The quotient is exact also where a * 10^18 needs more than 256 bits.
    EXPECT_EQ((Coin(kMax) / Coin("1.0")).toMivantoString(), kMax);
    EXPECT_EQ((Coin("0.0") / Coin("7.0")).toCoinsString(), "0.0");

    // Capture starts only here, after the saturating cases above, so their records cannot satisfy
    // the checks below.
    LogLines log;
    // Equal operands give a true zero without a record. This must be checked before the next
    // subtraction, which logs the very word searched for.
    EXPECT_EQ((Coin("1") - Coin("1")).toMivantoString(), "0");
    EXPECT_FALSE(log.contains("negative"));
    EXPECT_EQ((Coin("0") - Coin("1")).toMivantoString(), "0");
    EXPECT_TRUE(log.contains("[ZyrCoin] There is no support for negative numbers, the result is zero."));
    // Dividing by a zero amount gives zero and a record instead of a crash. The integer overload
    // logs another text, so a search of the log has to know which form was used.
    EXPECT_EQ((Coin("2.0") / Coin("0.0")).toCoinsString(), "0.0");
    EXPECT_TRUE(log.contains("An attempt to divide by zero."));
    EXPECT_EQ((Coin("2.0") / 0).toCoinsString(), "0.0");
    EXPECT_TRUE(log.contains("Value is not valid: 0"));
    EXPECT_EQ((Coin("2.0") * -1).toCoinsString(), "0.0");
    // The same saturation as above, repeated while the log is captured to check its record.
    EXPECT_EQ((Coin(kMax) * Coin("2.0")).toMivantoString(), kMax);
    EXPECT_TRUE(log.contains("[ZyrCoin] The product exceeds the largest amount"));
    EXPECT_EQ((Coin(kMax) + Coin("2.0")).toMivantoString(), kMax);
    EXPECT_TRUE(log.contains("[ZyrCoin] The sum exceeds the largest amount"));

    // Amounts are compared, not texts, so the coin form and the mivanto form of the same amount
    // are equal.
    EXPECT_TRUE(Coin("1.0") == Coin("1000000000000000000"));
    EXPECT_TRUE(Coin("1.0") < Coin("1.000000000000000001"));
    EXPECT_TRUE(Coin(kMax) > Coin("1.0"));
}

TEST(ZyrCoin, FromMivantoIsValidAndStream)
{
    LogLines log;
    Zyr::Coin c("1.0");
    // fromMivanto takes neither "0" nor leading zeros and keeps the old amount in both cases, so
    // it cannot be used to reset an amount to zero.
    c.fromMivanto("0");
    c.fromMivanto("007");
    EXPECT_EQ(c.toCoinsString(), "1.0");
    EXPECT_TRUE(log.contains("Value is not valid. mivanto: 007"));
    // Empty text has a message of its own, apart from the one for a malformed number.
    c.fromMivanto("");
    EXPECT_TRUE(log.contains("mivanto is empty"));
    c.fromMivanto("7");
    EXPECT_EQ(c.toMivantoString(), "7");

    // This checks form loosely: "abc12" and "-5" pass, so a true answer does not mean that the
    // text is a plain number.
    for (const char* t : {"1.5", ".5", "10", "abc12", "-5"})
        EXPECT_TRUE(c.isValid(t)) << t;
    for (const char* t : {"12.", "", "1e5x", "5\n"})
        EXPECT_FALSE(c.isValid(t)) << t;
    // The length limit is 72 characters; one more is refused even though every character is a
    // digit.
    EXPECT_TRUE(c.isValid(std::string(72, '1')));
    EXPECT_FALSE(c.isValid(std::string(73, '1')));

    std::ostringstream os;
    // The stream form holds both units, coins first and then mivanto, separated by a space.
    os << Zyr::Coin("1.5");
    EXPECT_EQ(os.str(), "1.5 1500000000000000000");
}

TEST(ZyrCoin, MatchesIndependentDecimalVectors)
{
    std::ifstream in(zyr_test::vectors_dir() + "/amounts/amounts.txt");
    ASSERT_TRUE(in.good());
    std::string op, a, b, expected;
    int checked = 0;
    // Each record is four fields separated by white space, so no field can be empty. Reading stops
    // at the first incomplete record.
    while (in >> op >> a >> b >> expected) {
        using Zyr::Coin;
        // An unknown operation leaves this empty, which never equals a field that was read, so a
        // misspelt line fails instead of being skipped.
        std::string got;
        if (op == "add")
            got = (Coin(a) + Coin(b)).toCoinsString();
        else if (op == "sub")
            got = (Coin(a) - Coin(b)).toCoinsString();
        else if (op == "mul")
            got = (Coin(a) * Coin(b)).toCoinsString();
        else if (op == "div")
            got = (Coin(a) / Coin(b)).toCoinsString();
        else if (op == "mivanto") {
            // Both readers must agree here, which works only for texts they read in the same unit:
            // "1" is 1 mivanto to Coin but 10^18 to coinsToMivanto.
            got = Coin(a).toMivantoString();
            EXPECT_EQ(ZyrExpConvert::coinsToMivanto(a), expected) << a;
        }
        EXPECT_EQ(got, expected) << op << ' ' << a << ' ' << b;
        checked++;
    }
    // Without this check a file with no records would pass having tested nothing.
    EXPECT_GT(checked, 0);
}

TEST(ZyrExpConvert, Predicates)
{
    // A mivanto text is a positive whole number without leading zeros. containsOnlyDigits below is
    // wider and accepts "007", but not empty text.
    EXPECT_TRUE(ZyrExpConvert::isMivanto("1"));
    EXPECT_TRUE(ZyrExpConvert::isMivanto("1500"));
    for (const char* t : {"", "0", "007", "1.5"})
        EXPECT_FALSE(ZyrExpConvert::isMivanto(t)) << t;
    EXPECT_TRUE(ZyrExpConvert::containsOnlyDigits("007"));
    EXPECT_FALSE(ZyrExpConvert::containsOnlyDigits(""));
    // The form needs a lower-case e, a signed exponent with digits and at least one digit in the
    // mantissa; that digit may stand on either side of the point.
    for (const char* t : {"1.5e+3", "15e-2", "1.e+1", ".5e+1"})
        EXPECT_TRUE(ZyrExpConvert::isExp(t)) << t;
    // Each text breaks one part of the form, such as a missing sign, a capital E, no exponent
    // digits, a second point or a leading minus.
    for (const char* t : {"1.5e3", "1.5E+3", "1e+", "e+5", ".e+1", "1.2.3e+1", "1e+5x", "1e5e+1", "-1e+5"})
        EXPECT_FALSE(ZyrExpConvert::isExp(t)) << t;
    EXPECT_EQ(ZyrExpConvert::mivantoToCoins("1500000000000000000"), "1.5");
    EXPECT_EQ(ZyrExpConvert::mivantoToCoins("1"), "0.000000000000000001");
    // Refused text gives the same "0.0" as a zero amount.
    for (const char* t : {"0", "007", ""})
        EXPECT_EQ(ZyrExpConvert::mivantoToCoins(t), "0.0") << t;
}

TEST(ZyrExpConvert, Rewrites)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Leading zeros go, and trailing zeros go only after a point, which is why "100" stays whole.
    // ".000" has nothing left and becomes empty, not "0".
    for (const Case& c : std::initializer_list<Case>{{"007", "7"}, {"00.5", "0.5"}, {"000", "0"}, {"1.500", "1.5"},
                                                     {"2.000", "2"}, {"0.0", "0"}, {".000", ""}, {"100", "100"}})
        EXPECT_EQ(ZyrExpConvert::removeNulls(c.in), c.out) << c.in;

    // The limit counts characters after the point. Shorter fractions are not padded, a limit of 0
    // still leaves the point, and a negative limit changes nothing.
    EXPECT_EQ(ZyrExpConvert::setLimitSymbols("1.2345", 2), "1.23");
    EXPECT_EQ(ZyrExpConvert::setLimitSymbols("1.2", 2), "1.2");
    EXPECT_EQ(ZyrExpConvert::setLimitSymbols("12", 2), "12");
    EXPECT_EQ(ZyrExpConvert::setLimitSymbols("12.5", 0), "12.");
    EXPECT_EQ(ZyrExpConvert::setLimitSymbols("12.5", -1), "12.5");

    const std::string zeros18(18, '0');
    // The point moves by the exponent: "12.345e+1" becomes 123.45, and "12e-2" gets a leading zero
    // as 0.12. Text outside the accepted form, such as "1.5e3", comes back unchanged.
    for (const Case& c : std::initializer_list<Case>{{"1.5e+3", "1500"},
                                                     {"1.5e-3", "0.0015"},
                                                     {"12.345e+1", "123.45"},
                                                     {"123e-2", "1.23"},
                                                     {"12e-2", "0.12"},
                                                     {"1e+0", "1"},
                                                     {"1e-0", "1"},
                                                     {"0.001e+2", "0.1"},
                                                     {".5e+1", "5"},
                                                     {"00012e+1", "120"},
                                                     {"1.5e3", "1.5e3"},
                                                     {"0e-30", "0"}})
        EXPECT_EQ(ZyrExpConvert::expToFixed(c.in), c.out) << c.in;
    // The digit would stand at the 20th decimal and only 18 are kept, so zeros remain. The same
    // limit keeps the huge negative exponent below from producing billions of characters.
    EXPECT_EQ(ZyrExpConvert::expToFixed("5e-20"), "0." + zeros18);
    EXPECT_EQ(ZyrExpConvert::expToFixed("5e-2147483647"), "0." + zeros18);
    // Exponents beyond 32 bits or beyond any amount are left as they are (and read as 0).
    EXPECT_EQ(ZyrExpConvert::expToFixed("1.5e+99999999999"), "1.5e+99999999999");
    // This exponent fits in 32 bits, but writing it out would take about two billion digits.
    EXPECT_EQ(ZyrExpConvert::expToFixed("1.5e+2000000000"), "1.5e+2000000000");
    EXPECT_EQ(Zyr::Coin(ZyrExpConvert::expToFixed("1.5e+2000000000")).toMivantoString(), "0");

    // The input always counts as coins, with or without a point, so "1" gives 10^18. The result
    // need not be whole: a 19th decimal survives as the .5 in "1.5".
    for (const Case& c : std::initializer_list<Case>{{"1.5", "1500000000000000000"},
                                                     {"1", "1000000000000000000"},
                                                     {"0.000000000000000001", "1"},
                                                     {"0", "0"},
                                                     {"", "0"},
                                                     {"1.5e+3", "1500000000000000000000"},
                                                     {"0.0000000000000000015", "1.5"}})
        EXPECT_EQ(ZyrExpConvert::coinsToMivanto(c.in), c.out) << c.in;
}

// The strict reading of a user's amount: exact, or refused (never 0), and never past 2^256 - 1.
TEST(Coin, ParseCoinsReadsExactlyOrRefuses)
{
    // The limit is tried from both sides: a last digit of 5 is exactly 2^256 - 1 and is read, 6 is
    // one too many. A 19th decimal is refused, not cut off.
    const struct {
        const char* text;
        const char* mivanto;  // nullptr: refused
    } cases[] = {
        {"1.5", "1500000000000000000"},
        {"10", "10000000000000000000"},
        {".5", "500000000000000000"},
        {"0.000000000000000001", "1"},
        {"0", "0"},
        {"115792089237316195423570985008687907853269984665640564039457.584007913129639935",
         "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
        {"115792089237316195423570985008687907853269984665640564039457.584007913129639936", nullptr},
        {"115792089237316195423570985008687907853269984665640564039458", nullptr},
        {"1e21", nullptr},
        {"-1", nullptr},
        {"+1", nullptr},
        {" 1", nullptr},
        {"1.", nullptr},
        {".", nullptr},
        {"", nullptr},
        {"0.0000000000000000001", nullptr},
        {"1,5", nullptr},
    };
    for (const auto& c : cases) {
        // Starts at 7 mivanto, an amount that no accepted case produces, so a refused text must
        // leave 7 behind.
        Zyr::Coin out(std::string("7"));
        const bool ok = Zyr::Coin::parseCoins(c.text, out);
        EXPECT_EQ(ok, c.mivanto != nullptr) << c.text;
        EXPECT_EQ(out.toMivantoString(), c.mivanto ? c.mivanto : "7") << c.text;
    }
}
