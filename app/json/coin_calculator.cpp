// QML amount calculators (see coin_calculator.h).
#include "app/json/coin_calculator.h"

#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "sdk/core/zyr_math_convert.h"

#include <QQmlEngine>

#include <cstdlib>

namespace {

// The Coin constructor picks the unit from the point: "5.0" is five coins, "5" is five mivanto.
// Every ZyrCoinCalculator method that reads through here inherits that rule, and an empty text
// reads as zero.
Zyr::Coin s_coin(const QString& text) { return Zyr::Coin(text.toStdString()); }

QString s_coins(const Zyr::Coin& c) { return QString::fromStdString(c.toCoinsString()); }

QString s_text(const QVariant& v) { return v.toString(); }

// No choice of unit here, unlike s_coin: ZyrMathWorker's operands go straight to the integer
// scanner as mivanto counts. The temporary byte array lives until the call returns, so the pointer
// stays good for the scan.
uint256_t s_mivanto(const QString& text) { return zyr_uint256_scan_uninteger(text.toUtf8().constData()); }

// One count, two spellings: 1500000000000000000 comes out unchanged when getMivanto is true and as
// "1.5" otherwise.
QVariant s_result(const uint256_t& v, const QVariant& getMivanto)
{
    char* text = getMivanto.toBool() ? zyr_uint256_uninteger_to_char(v) : zyr_uint256_decimal_to_char(v);
    QString out = QString::fromUtf8(text ? text : "0");
    // The converter hands over a heap buffer; it is released only after QString has copied it, and
    // free accepts null.
    free(text);
    return QVariant(out);
}

const QVariant kZero = QVariant(QStringLiteral("0"));
// A product beyond 2^256 - 1 mivanto: an empty text, which no amount reads as, so a form
// can refuse it (a wrapped or zero result would pass for a small amount).
const QVariant kOverflow = QVariant(QString());

// Reads both arguments as mivanto counts; false when the answer is the early "0": an empty
// text, or (when zeroIsFinal) a text that is exactly "0".
bool s_operands(const QVariant& arg1, const QVariant& arg2, bool zeroIsFinal, uint256_t& a, uint256_t& b)
{
    const QString t1 = s_text(arg1), t2 = s_text(arg2);
    if (t1.isEmpty() || t2.isEmpty())
        return false;
    // An exact text match, so "00" or "0.0" goes on to the scanner. Callers that divide must
    // therefore still test the scanned value for zero.
    if (zeroIsFinal && (t1 == QLatin1String("0") || t2 == QLatin1String("0")))
        return false;
    a = s_mivanto(t1);
    b = s_mivanto(t2);
    return true;
}

}  // namespace

// ---- ZyrCoinCalculator ----------------------------------------------------------------

void ZyrCoinCalculator::registerQmlType()
{
    qmlRegisterType<ZyrCoinCalculator>("ZyrCoinCalculator", 1, 0, "ZyrCoinCalculator");
}

QString ZyrCoinCalculator::add(const QString& value1, const QString& value2) const
{
    // checkedAdd rather than operator+, which would return the saturated maximum as if it were a
    // real sum. On overflow the caller gets an empty string.
    Zyr::Coin sum;
    return s_coin(value1).checkedAdd(s_coin(value2), sum) ? s_coins(sum) : QString();
}

QString ZyrCoinCalculator::subtract(const QString& value1, const QString& value2) const
{
    return s_coins(s_coin(value1) - s_coin(value2));
}

QString ZyrCoinCalculator::multiply(const QString& value, const QString& multiplier) const
{
    // Both factors are fixed-point amounts: "1.5" by "2.0" is 1.5e18 * 2e18 / 10^18 = 3e18,
    // printed "3.0". A multiplier "2" without a point is 2 mivanto and gives
    // "0.000000000000000003".
    Zyr::Coin product;
    return s_coin(value).checkedMul(s_coin(multiplier), product) ? s_coins(product) : QString();
}

QString ZyrCoinCalculator::divide(const QString& value, const QString& divisor) const
{
    // The quotient is cut at 18 decimals: "1.0" by "3.0" gives "0.333333333333333333". A zero
    // divisor gives "0.0" and an error record.
    return s_coins(s_coin(value) / s_coin(divisor));
}

bool ZyrCoinCalculator::isGreater(const QString& value1, const QString& value2) const
{
    return s_coin(value1) > s_coin(value2);
}

bool ZyrCoinCalculator::isLess(const QString& value1, const QString& value2) const
{
    return s_coin(value1) < s_coin(value2);
}

bool ZyrCoinCalculator::isEqual(const QString& value1, const QString& value2) const
{
    // Amounts are compared, not spellings, so "1.5" equals "1.50". The unit rule applies here too:
    // "1" is one mivanto and is less than "0.1".
    return s_coin(value1) == s_coin(value2);
}

bool ZyrCoinCalculator::isGreaterOrEqual(const QString& value1, const QString& value2) const
{
    return s_coin(value1) >= s_coin(value2);
}

bool ZyrCoinCalculator::isLessOrEqual(const QString& value1, const QString& value2) const
{
    return s_coin(value1) <= s_coin(value2);
}

QString ZyrCoinCalculator::max(const QString& value1, const QString& value2) const
{
    Zyr::Coin a = s_coin(value1), b = s_coin(value2);
    // The winner is printed anew as coin text, not returned as it was typed: "5" comes back as
    // "0.000000000000000005".
    return s_coins(a >= b ? a : b);
}

QString ZyrCoinCalculator::min(const QString& value1, const QString& value2) const
{
    Zyr::Coin a = s_coin(value1), b = s_coin(value2);
    return s_coins(a <= b ? a : b);
}

bool ZyrCoinCalculator::isValid(const QString& value) const
{
    // Validity is a round trip: the text must equal what the parsed amount prints. "1.50" fails
    // because the amount prints as "1.5", and "01" fails as a mivanto count.
    const Zyr::Coin a = s_coin(value);
    const std::string trimmed = value.trimmed().toStdString();
    if (value.contains(QLatin1Char('.')))
        return a.toCoinsString() == trimmed;
    // An exponent text cannot equal plain digits, so here a nonzero amount is enough.
    if (value.contains(QLatin1Char('e')))
        return a.toCoinsString() != "0.0";
    return a.toMivantoString() == trimmed;
}

// Extra decimals are cut, not rounded: "1.239" with 2 places gives "1.23".
QString ZyrCoinCalculator::roundToPrecision(const QString& value, int decimalPlaces) const
{
    // A negative count is taken as 0: the cut never falls before the point.
    const size_t places = decimalPlaces > 0 ? static_cast<size_t>(decimalPlaces) : 0;
    std::string text = s_coin(value).toCoinsString();
    size_t point = text.find('.');
    if (point == std::string::npos) {
        if (places > 0)
            text += "." + std::string(places, '0');
    } else {
        size_t after = text.size() - point - 1;
        if (after > places)
            text.resize(point + 1 + places);
        else
            text.append(places - after, '0');
    }
    // The kept point makes the constructor read coins rather than mivanto. Printing again drops
    // trailing zeros, so "1.5" with 4 places stays "1.5".
    return QString::fromStdString(Zyr::Coin(text).toCoinsString());
}

QString ZyrCoinCalculator::toMivanto(const QString& coinValue) const
{
    return QString::fromStdString(s_coin(coinValue).toMivantoString());
}

QString ZyrCoinCalculator::fromMivanto(const QString& mivantoValue) const
{
    // c starts at zero and a refused text leaves it so; such a text, "0" included, gives "0.0".
    Zyr::Coin c;
    c.fromMivanto(mivantoValue.toStdString());
    return s_coins(c);
}

// ---- ZyrMathWorker --------------------------------------------------------------------

QVariant ZyrMathWorker::sumCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const
{
    uint256_t a, b;
    // Zero is not final in a sum or difference: "0" plus "5" must still give 5.
    if (!s_operands(arg1, arg2, false, a, b))
        return kZero;
    uint256_t sum;
    if (!Zyr::U256::addChecked(a, b, sum)) {
        ZyrLogMessage(ZYR_LOG_ERROR, "ZyrMathWorker") << "sumCoins: the sum exceeds the largest amount";
        return kZero;  // the answer of every sum that cannot be made
    }
    return s_result(sum, getMivanto);
}

QVariant ZyrMathWorker::subCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const
{
    uint256_t a, b;
    if (!s_operands(arg1, arg2, false, a, b))
        return kZero;
    // Zyr::Coin's difference: a greater subtrahend gives 0 with its error record.
    return s_result((Zyr::Coin(a) - Zyr::Coin(b)).value(), getMivanto);
}

QVariant ZyrMathWorker::multCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const
{
    uint256_t a, b;
    if (!s_operands(arg1, arg2, true, a, b))
        return kZero;
    Zyr::Coin product;
    // Two coin amounts held as mivanto: 2e18 by 3e18 gives 6e18, six coins. checkedMul writes the
    // overflow record itself.
    if (!Zyr::Coin(a).checkedMul(Zyr::Coin(b), product))
        return kOverflow;
    return s_result(product.value(), getMivanto);
}

QVariant ZyrMathWorker::divCoins(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const
{
    uint256_t a, b;
    // The order matters: b is set only once s_operands has returned true.
    if (!s_operands(arg1, arg2, true, a, b) || Zyr::U256::isZero(b))
        return kZero;
    return s_result(Zyr::U256::divCoin(a, b), getMivanto);
}

QVariant ZyrMathWorker::multMivanto(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const
{
    uint256_t a, b;
    if (!s_operands(arg1, arg2, true, a, b))
        return kZero;
    uint256_t product;
    // A plain integer product without the 10^18 scale, for an amount times a count: 1.5e18 by 2
    // gives 3e18. U256 does not log, so the record is written here.
    if (!Zyr::U256::mulChecked(a, b, product)) {
        ZyrLogMessage(ZYR_LOG_ERROR, "ZyrMathWorker") << "multMivanto: the product exceeds the largest amount";
        return kOverflow;
    }
    return s_result(product, getMivanto);
}

QVariant ZyrMathWorker::divMivanto(const QVariant& arg1, const QVariant& arg2, const QVariant& getMivanto) const
{
    uint256_t a, b;
    if (!s_operands(arg1, arg2, true, a, b) || Zyr::U256::isZero(b))
        return kZero;
    // Unscaled floor division: 7 by 2 gives 3, whereas divCoins would give 3.5e18.
    return s_result(Zyr::U256::div(a, b), getMivanto);
}

QVariant ZyrMathWorker::isEqual(const QVariant& arg1, const QVariant& arg2) const
{
    const QString t1 = s_text(arg1), t2 = s_text(arg2);
    // An empty text on either side answers true before anything is scanned.
    if (t1.isEmpty() || t2.isEmpty())
        return QVariant(true);
    return QVariant(Zyr::U256::compare(s_mivanto(t1), s_mivanto(t2)) == 0);
}

QVariant ZyrMathWorker::balanceToCoins(const QVariant& balance) const
{
    const QString t = s_text(balance);
    if (t.isEmpty())
        return kZero;
    return s_result(s_mivanto(t), QVariant(false));
}

QVariant ZyrMathWorker::coinsToBalance(const QVariant& coins) const
{
    const QString t = s_text(coins);
    if (t.isEmpty())
        return kZero;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString coinText;
    // A point with something after it is passed on as typed; "5" and "5." both take the other
    // branch and become "5.0".
    if (point >= 0 && point != t.size() - 1) {
        coinText = t;
    } else {
        // Whole coins written as digits are read exactly; a double would lose every digit
        // beyond about fifteen. Other forms (such as "1e3") still pass through a double.
        QString whole = point < 0 ? t : t.left(point);
        bool digits = !whole.isEmpty();
        for (QChar c : whole)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // "1e3" becomes 1000 as a double and is written "1000.0".
        coinText = digits ? whole + QStringLiteral(".0") : QString::number(coins.toDouble(), 'f', 1);
    }
    return s_result(zyr_uint256_scan_decimal(coinText.toUtf8().constData()), QVariant(true));
}

// Binary floating point, unlike the exact amounts above. The result is printed with the larger
// decimal count of the two texts, which hides the binary error: "0.1" plus "0.2" gives "0.3", and
// "1.25" plus "0.5" gives "1.75".
QString ZyrMathWorker::summDouble(const QString& value, const QString& step) const
{
    bool ok1 = false, ok2 = false;
    const double a = value.toDouble(&ok1), b = step.toDouble(&ok2);
    if (!ok1 || !ok2)
        return QString();
    auto decimals = [](const QString& s) -> qsizetype {
        const qsizetype p = s.indexOf(QLatin1Char('.'));
        return p < 0 ? 0 : s.size() - p - 1;
    };
    qsizetype n = decimals(value);
    if (step.contains(QLatin1Char('.')) && decimals(step) > n)
        n = decimals(step);
    return QString::number(a + b, 'f', static_cast<int>(n));
}
