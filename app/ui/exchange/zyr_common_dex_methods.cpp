/*
 * Does decimal arithmetic on texts by converting them to Zyr::Coin and back. The operations first
 * sort out zero texts, then complete the rest with a point, compute, and pass computed results
 * through roundCoins. Results are texts again, so calls can be chained.
 */
#include "app/ui/exchange/zyr_common_dex_methods.h"

#include "app/json/coin.h"

#include <QRegularExpression>

namespace {

Zyr::Coin coinOf(const QString& text)
{
    return Zyr::Coin(text.toStdString());
}

QString textOf(const Zyr::Coin& coin)
{
    return QString::fromStdString(coin.toCoinsString());
}

}  // namespace

bool ZyrCommonDexMethods::isZeroText(const QString& text)
{
    // Compares spelling, not value: "0.00" is not caught here, which is why the divisions also
    // test the parsed divisor.
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0.0");
}

QString ZyrCommonDexMethods::normalized(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return text + QLatin1String(".0");
    if (text.endsWith(QLatin1Char('.')))
        return text + QLatin1Char('0');
    return text;
}

QString ZyrCommonDexMethods::minusCoins(const QString& a, const QString& b)
{
    if (isZeroText(a))
        return QStringLiteral("0.0");
    // Returned as typed, without completion or rounding: "5" minus "0" stays "5".
    if (isZeroText(b))
        return a;
    const Zyr::Coin ca = coinOf(normalized(a));
    const Zyr::Coin cb = coinOf(normalized(b));
    if (cb > ca)
        return QStringLiteral("0.0");
    return roundCoins(textOf(ca - cb));
}

QString ZyrCommonDexMethods::multCoins(const QString& a, const QString& b)
{
    if (isZeroText(a) || isZeroText(b))
        return QStringLiteral("0.0");
    Zyr::Coin product;
    // The empty text differs from "0.0" only for the caller; passed back into these functions, it
    // counts as zero.
    if (!coinOf(normalized(a)).checkedMul(coinOf(normalized(b)), product))
        return QString();  // beyond the largest amount: the field refuses it
    return roundCoins(textOf(product));
}

QString ZyrCommonDexMethods::divCoins(const QString& a, const QString& b)
{
    if (isZeroText(a) || isZeroText(b))
        return QStringLiteral("0.0");
    const Zyr::Coin divisor = coinOf(normalized(b));
    if (divisor == Zyr::Coin())
        return QStringLiteral("0.0");
    return roundCoins(textOf(coinOf(normalized(a)) / divisor));
}

int ZyrCommonDexMethods::diffNumber(const QString& a, const QString& b)
{
    if (isZeroText(a) || isZeroText(b))
        return 0;
    const Zyr::Coin ca = coinOf(normalized(a));
    const Zyr::Coin cb = coinOf(normalized(b));
    if (ca > cb)
        return 2;
    return ca == cb ? 1 : 0;
}

QString ZyrCommonDexMethods::invertValue(const QString& price)
{
    if (isZeroText(price))
        return QStringLiteral("0.0");
    QString divisor = price;
    if (!price.contains(QLatin1Char('.'))) {
        divisor = price + QLatin1String(".0");
    } else {
        // The text contains a point, so split yields at least two parts and parts[1] exists.
        const QStringList parts = price.split(QLatin1Char('.'));
        if (!parts[0].isEmpty() && parts[1].isEmpty())
            divisor = parts[0] + QLatin1String(".0");
        else if (parts[0].isEmpty())
            divisor = QLatin1String("0.") + parts[1];
    }
    const Zyr::Coin d = coinOf(divisor);
    if (d == Zyr::Coin())
        return QStringLiteral("0.0");
    return roundCoins(textOf(coinOf(QStringLiteral("1.0")) / d));
}

QString ZyrCommonDexMethods::roundCoins(const QString& text)
{
    static const QRegularExpression trailingTrace(QStringLiteral("(\\d+\\.\\d*?)0{3,}\\d{1,17}$"));
    // Only a long run counts as a floating-point trace: 5.89 is a real price.
    static const QRegularExpression ninesTrace(QStringLiteral("\\.[89]{15,}$"));
    const QRegularExpressionMatch m = trailingTrace.match(text);
    // The lazy group stops before the first run of three or more zeros that has 1 to 17 digits
    // after it up to the end: "1.250000000000000001" gives "1.25", and so does "1.250001".
    if (m.hasMatch()) {
        QString c = m.captured(1);
        // Keeps small amounts: "0.0001" would otherwise shrink to zero.
        if (c == QLatin1String("0."))
            return text;
        // "2.0000000000000001" captures "2.", which needs a digit to become "2.0".
        if (c.endsWith(QLatin1Char('.')))
            c += QLatin1Char('0');
        return c;
    }
    if (ninesTrace.match(text).hasMatch()) {
        const QString integer = text.section(QLatin1Char('.'), 0, 0);
        // The integer part may exceed 64 bits; add one in decimal.
        QString digits = integer.isEmpty() ? QStringLiteral("0") : integer;
        // Carries by hand from the right: "199" turns to "200", while "99" turns to "00" and gets
        // a leading 1.
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
        return digits + QLatin1String(".0");
    }
    return text;
}

bool ZyrCommonDexMethods::isValidValue(const QString& value)
{
    // Accepts "5" and ".5"; refuses "5.", an empty text, signs and exponents.
    static const QRegularExpression pattern(QStringLiteral("^(?=.*[0-9])(?:\\d+|\\d*\\.\\d+)$"));
    return pattern.match(value).hasMatch();
}

bool ZyrCommonDexMethods::isCorrectAmount(const QString& amount)
{
    return isCorrectAmountText(amount.toStdString());
}

bool ZyrCommonDexMethods::isCorrectAmountText(const std::string& amount)
{
    static const Zyr::Coin minimum = coinOf(QStringLiteral("0.0001"));
    const Zyr::Coin c(amount);
    // Below the minimum only zero passes: "0.0" is accepted, "0.00005" is not.
    if (c < minimum)
        return !(c > Zyr::Coin());
    return true;
}
