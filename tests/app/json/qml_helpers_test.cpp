// The QML amount calculators and string/date helpers, directly and through a QML engine.
#include "app/json/coin_calculator.h"
#include "app/json/string_date_workers.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

namespace {

// This is 2^256 - 1, the largest value 256 bits can hold, so adding even 1 to it needs a wider
// number.
const QString kMax = QStringLiteral("115792089237316195423570985008687907853269984665640564039457584007913129639935");

}  // namespace

// The calculator reads a text with a point as coins and one without as mivanto, where 1 coin is
// 10^18 mivanto. Results come back as coins with at least one digit after the point.
TEST(ZyrCoinCalculator, ArithmeticAndComparison)
{
    ZyrCoinCalculator c;
    EXPECT_EQ(c.add("1.5", "2.25"), "3.75");
    // "5" has no point, so it adds 5 mivanto, which land in the 18th decimal place, and not 5
    // coins.
    EXPECT_EQ(c.add("1.5", "5"), "1.500000000000000005");
    EXPECT_EQ(c.add("1.50", "0.0"), "1.5");
    // One mivanto minus two coins is below zero, and the answer stops at "0.0".
    EXPECT_EQ(c.subtract("1", "2.0"), "0.0");
    EXPECT_EQ(c.divide("10.0", "4.0"), "2.5");
    EXPECT_EQ(c.divide("1.0", "0.0"), "0.0");
    EXPECT_EQ(c.multiply("1.5", "1.5"), "2.25");
    // The two are equal in value, and the winner is written anew in its shortest form instead of
    // being handed back as "1.50".
    EXPECT_EQ(c.max("1.50", "1.5"), "1.5");
    // "abc" counts as zero, which makes it the smaller of the two.
    EXPECT_EQ(c.min("2.0", "abc"), "0.0");
    EXPECT_TRUE(c.isEqual("1.0", "1000000000000000000"));
    EXPECT_TRUE(c.isGreater("1.000000000000000001", "1.0"));
    EXPECT_TRUE(c.isLessOrEqual("1.0", "1.0"));
    EXPECT_FALSE(c.isLess("1.0", "1.0"));
    EXPECT_TRUE(c.isGreaterOrEqual("2.0", "1"));

    // isValid judges the form of the text, not whether the arithmetic can read it: add takes
    // "1.50" above, yet isValid refuses it below. A zero at the end is accepted after the point
    // only when it is the sole decimal, as in "1.0".
    for (const char* t : {"0", "0.0", "1.5", "1.0", "0.25", "15", " 0.0"})
        EXPECT_TRUE(c.isValid(t)) << t;
    for (const char* t : {"1.10", "1.50", "01.5", "1.", ".5", "", "1.5e+3", "15e+2"})
        EXPECT_FALSE(c.isValid(t)) << t;

    // Digits past the precision are cut, not rounded: 2.999 at two places stays 2.99 and does not
    // become 3.0, so a shown amount never exceeds the real one.
    EXPECT_EQ(c.roundToPrecision("2.999", 2), "2.99");
    EXPECT_EQ(c.roundToPrecision("1.23456", 2), "1.23");
    EXPECT_EQ(c.roundToPrecision("1.99", 0), "1.0");
    EXPECT_EQ(c.roundToPrecision("0.001", 2), "0.0");
    EXPECT_EQ(c.roundToPrecision("1.5", 4), "1.5");
    // A negative precision acts like 0.
    EXPECT_EQ(c.roundToPrecision("1.99", -3), "1.0");
    EXPECT_EQ(c.toMivanto("1.5"), "1500000000000000000");
    EXPECT_EQ(c.fromMivanto("1500000000000000000"), "1.5");
    EXPECT_EQ(c.fromMivanto("0"), "0.0");

    // A sum or product past the largest amount is an empty text, never a wrapped small one.
    const QString maxCoins = QStringLiteral("115792089237316195423570985008687907853269984665640564039457.584007913129639935");
    // maxCoins is 2^256 - 1 mivanto and the other operand is 2 mivanto, so the sum is 2^256 + 1,
    // which would wrap to 1.
    EXPECT_EQ(c.add(maxCoins, "0.000000000000000002"), "");
    EXPECT_EQ(c.add(maxCoins, "0.0"), maxCoins);
    EXPECT_EQ(c.multiply(maxCoins, "2.0"), "");
    EXPECT_EQ(c.multiply(maxCoins, "1.0"), maxCoins);
    // Multiplying by 0.5 means multiplying by 5 * 10^17 and dividing by 10^18. The product in
    // between does not fit 256 bits though the result does, so it needs a wider intermediate. The
    // maximum is odd, and the half mivanto left over is dropped.
    EXPECT_EQ(c.multiply(maxCoins, "0.5"), "57896044618658097711785492504343953926634992332820282019728.792003956564819967");
}

TEST(ZyrMathWorker, MivantoOperations)
{
    ZyrMathWorker m;
    // The last argument picks only the unit of the result; the operands of sumCoins are mivanto
    // either way.
    const QVariant coins(false), mivanto(true);
    EXPECT_EQ(m.sumCoins("1000000000000000000", "500000000000000000", coins).toString(), "1.5");
    EXPECT_EQ(m.sumCoins("1000000000000000000", "500000000000000000", mivanto).toString(), "1500000000000000000");
    // An empty operand makes the whole sum "0"; it is not skipped to give "5".
    EXPECT_EQ(m.sumCoins("", "5", mivanto).toString(), "0");
    // A difference below zero is 0 (with Zyr::Coin's error record), never the wrapped-around
    // 2^256 - (b - a) whose length once told callers it was negative.
    struct {
        QString a, b;
        bool inMivanto;
        const char* difference;
    } differences[] = {
        {"1", "2", true, "0"},
        {"1", "2", false, "0.0"},
        {"1000000000000000000", "3000000000000000000", false, "0.0"},
        {"2", "2", true, "0"},
        {"3", "2", true, "1"},
        {"5", "0", true, "5"},
        {"", "5", true, "0"},
        {kMax, "1", true, "115792089237316195423570985008687907853269984665640564039457584007913129639934"},
        {"0", kMax, true, "0"},
    };
    for (const auto& d : differences)
        EXPECT_EQ(m.subCoins(d.a, d.b, QVariant(d.inMivanto)).toString().toStdString(), d.difference) << d.a.toStdString() << " - " << d.b.toStdString();
    // divCoins scales the quotient by 10^18 before cutting it to a whole number, which is where
    // the 18 decimals come from.
    EXPECT_EQ(m.divCoins("1000000000000000000", "3000000000000000000", coins).toString(), "0.333333333333333333");
    // A zero divisor gives a bare "0" even when coins are asked for, not the "0.0" of the
    // calculator. "00" and "x" count as zero too.
    EXPECT_EQ(m.divCoins("5", "0", coins).toString(), "0");
    EXPECT_EQ(m.divCoins("5", "00", coins).toString(), "0");
    EXPECT_EQ(m.divCoins("5", "x", coins).toString(), "0");
    // divMivanto divides the plain integers without scaling, so 7 / 2 is cut to 3.
    EXPECT_EQ(m.divMivanto("7", "2", mivanto).toString(), "3");
    // A product past the largest amount is an empty text; a quotient of 2^256 or more keeps
    // its low 256 bits.
    EXPECT_EQ(m.multMivanto(kMax, kMax, mivanto).toString(), "");
    EXPECT_EQ(m.multMivanto(kMax, "1", mivanto).toString(), kMax);
    EXPECT_EQ(m.multCoins(kMax, "2000000000000000000", mivanto).toString(), "");
    EXPECT_EQ(m.multCoins(kMax, "1000000000000000000", mivanto).toString(), kMax);
    // The scaled quotient is (2^256 - 1) * 10^18, whose low 256 bits are 2^256 - 10^18, the number
    // expected here.
    EXPECT_EQ(m.divCoins(kMax, "1", mivanto).toString(),
              "115792089237316195423570985008687907853269984665640564039456584007913129639936");
    EXPECT_EQ(m.multMivanto("0", "123", coins).toString(), "0");
    // multCoins divides the raw product by 10^18: 2 * 10^18 times 3 * 10^18 becomes 6 * 10^18
    // mivanto, or 6 coins.
    EXPECT_EQ(m.multCoins("2000000000000000000", "3000000000000000000", coins).toString(), "6.0");
    EXPECT_EQ(m.sumCoins(QVariant(15), QVariant(5), mivanto).toString(), "20");  // numbers arrive as text

    EXPECT_TRUE(m.isEqual("", "5").toBool());
    EXPECT_TRUE(m.isEqual("05", "5").toBool());
    EXPECT_FALSE(m.isEqual("4", "5").toBool());
    EXPECT_EQ(m.balanceToCoins("1500000000000000000").toString(), "1.5");
    // Unreadable text is formatted as zero coins, while empty text gives a bare "0".
    EXPECT_EQ(m.balanceToCoins("abc").toString(), "0.0");
    EXPECT_EQ(m.balanceToCoins("").toString(), "0");
    EXPECT_EQ(m.coinsToBalance("1.5").toString(), "1500000000000000000");
    // Here a number without a point is whole coins, unlike in the calculator's add.
    EXPECT_EQ(m.coinsToBalance("2").toString(), "2000000000000000000");
    EXPECT_EQ(m.coinsToBalance("5.").toString(), "5000000000000000000");
    // The result has 36 digits, more than a double can carry exactly.
    EXPECT_EQ(m.coinsToBalance("123456789012345678").toString(), "123456789012345678000000000000000000");
    EXPECT_EQ(m.coinsToBalance("1e3").toString(), "1000000000000000000000");
    EXPECT_EQ(m.coinsToBalance("abc").toString(), "0");
    // This is a tenth of one mivanto, too small to keep.
    EXPECT_EQ(m.coinsToBalance("0.0000000000000000001").toString(), "0");
    EXPECT_EQ(m.summDouble("1", "0.5"), "1.5");
    EXPECT_EQ(m.summDouble("1.25", "0.1"), "1.35");
    EXPECT_TRUE(m.summDouble("x", "1").isNull());
}

TEST(ZyrStringWorker, TextRewritesAndComparisons)
{
    ZyrStringWorker s;
    EXPECT_EQ(s.clearZeros("007"), "7");
    // Zeros are stripped from the front and, after a point, from the end, but the point itself
    // stays. Without a point the end is left alone, so "100" keeps its value.
    EXPECT_EQ(s.clearZeros("0.500"), ".5");
    EXPECT_EQ(s.clearZeros("1.000"), "1.");
    EXPECT_EQ(s.clearZeros("000"), "");
    EXPECT_EQ(s.clearZeros("100"), "100");
    EXPECT_EQ(s.compareStringNumbers1("10", "9"), 1);
    // The longer text wins before any digit is looked at, so leading zeros count: "099" beats
    // "99". Only texts of equal length are compared digit by digit.
    EXPECT_EQ(s.compareStringNumbers1("099", "99"), 1);
    EXPECT_EQ(s.compareStringNumbers1("09", "10"), -1);
    EXPECT_EQ(s.compareStringNumbers1("12", "13"), -1);
    EXPECT_EQ(s.compareStringNumbers1("5", "5"), 0);
    // This variant uses plain text order, where "1" sorts before "9" and a prefix sorts before the
    // longer text.
    EXPECT_EQ(s.compareStringNumbers2("10", "9"), -1);
    EXPECT_EQ(s.compareStringNumbers2("ab", "abc"), -1);
    EXPECT_EQ(s.compareStringNumbers2("b", "abc"), 1);
    EXPECT_EQ(s.toMivanto("1.5"), "1500000000000000000");
    EXPECT_EQ(s.toMivanto("1"), "1000000000000000000");
    EXPECT_EQ(s.toMivanto("0.000000000000000001"), "1");
    // Zero comes back as an empty text, not "0", so callers have to expect it.
    EXPECT_EQ(s.toMivanto("0"), "");
    EXPECT_EQ(s.toMivanto("0.0"), "");
}

TEST(ZyrStringWorker, TestAmountComparesByValue)
{
    ZyrStringWorker s;
    // Decimals compare by place, so 1.5 covers 1.05 although 5 is less than 05 read as a longer
    // number. Text that is not a plain unsigned number on either side is never covered, not even
    // "" by "" or -1 by 1.
    struct Case {
        const char* balance;
        const char* amount;
        bool covers;
    } cases[] = {
        {"10", "9.99", true},   {"1.5", "1.50", true},  {"1.5", "1.05", true},  {"0.5", "0.25", true},
        {"0.0", "0", true},     {"5", "5.0", true},     {"5.0", "5", true},     {"5.", "5", true},
        {"007", "7", true},     {"1.05", "1.5", false}, {"5", "5.1", false},    {"0.5", "1", false},
        {"0.0", "100", false},  {"abc", "1", false},    {"1", "-1", false},     {"", "", false},
        {"1.2.3", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.testAmount(c.balance, c.amount), c.covers) << c.balance << " vs " << c.amount;
}

TEST(ZyrDateWorker, Labels)
{
    ZyrDateWorker d;
    // "Today" and "Yesterday" depend on the clock, so their inputs are built from the current
    // date.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(d.getDateString(today.toString("yyyy-MM-dd")), "Today");
    EXPECT_EQ(d.getDateString(today.addDays(-1).toString("yyyy-MM-dd")), "Yesterday");
    // Unreadable text is labelled "Today", whereas getDate answers an invalid date such as month
    // 13 with an empty text.
    EXPECT_EQ(d.getDateString("not a date"), "Today");
    const QDate tomorrow = today.addDays(1);
    // Other days in the interface language's own long date, without a comma after the month.
    EXPECT_EQ(d.getDateString(tomorrow.toString("yyyy-MM-dd")),
              QLocale(QLocale::English, QLocale::UnitedStates).toString(tomorrow, "MMMM d, yyyy"));
    EXPECT_EQ(d.getDateString("2026-12-29"), "December 29, 2026");
    EXPECT_EQ(d.getDate("2024-03-05", "MMMM, d, yyyy"), "March, 5, 2024");
    EXPECT_EQ(d.getDate("2024-03-05", "dd MMM yyyy"), "05 Mar 2024");
    EXPECT_EQ(d.getDate("2024-13-05", "dd MMM yyyy"), "");
    // An empty format falls back to yyyy-MM-dd, the form getDateString reads; the QML test below
    // chains the two.
    EXPECT_EQ(d.getCurrentDate(""), today.toString("yyyy-MM-dd"));
}

TEST(ZyrQmlHelpers, CallableFromQml)
{
    // Published the way the application publishes them: context properties for the shared
    // workers, and the creatable ZyrCoinCalculator type.
    ZyrCoinCalculator::registerQmlType();
    QQmlEngine engine;
    ZyrMathWorker math;
    ZyrStringWorker strings;
    ZyrDateWorker dates;
    // The context properties must be set before create(), which evaluates the bindings that use
    // them. The engine does not own these stack objects.
    engine.rootContext()->setContextProperty("mathWorker", &math);
    engine.rootContext()->setContextProperty("stringWorker", &strings);
    engine.rootContext()->setContextProperty("dateWorker", &dates);

    QQmlComponent component(&engine);
    // The typed properties also check that each QVariant result converts to a QML string. The
    // argument of balanceToCoins is a JavaScript number, so it arrives as a double and not as
    // text.
    component.setData(R"(
        import QtQuick
        import ZyrCoinCalculator
        Item {
            property ZyrCoinCalculator calc: ZyrCoinCalculator {}
            property string sum: calc.add("1.5", "2.25")
            property bool valid: calc.isValid("1.50")
            property string diff: mathWorker.subCoins("1", "2", true)
            property string coins: mathWorker.balanceToCoins(1500000000000000000)
            property bool covers: stringWorker.testAmount("5", "5.0")
            property string today: dateWorker.getDateString(dateWorker.getCurrentDate(""))
        })",
                      QUrl());
    // The caller owns the created object. Declared last, it is destroyed first, while the workers
    // and the engine its bindings refer to still exist.
    std::unique_ptr<QObject> obj(component.create());
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    EXPECT_EQ(obj->property("sum").toString(), "3.75");
    EXPECT_FALSE(obj->property("valid").toBool());
    EXPECT_EQ(obj->property("diff").toString(), "0");
    EXPECT_EQ(obj->property("coins").toString(), "1.5");
    EXPECT_TRUE(obj->property("covers").toBool());
    EXPECT_EQ(obj->property("today").toString(), "Today");
}
