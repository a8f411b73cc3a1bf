// DEX screen arithmetic on decimal texts; see zyr_srv_dex_number_ops.h.
#include "app/ui/srv_dex/zyr_srv_dex_number_ops.h"

#include "app/json/coin.h"

#include <QRegularExpression>

namespace {

// A signed decimal split into its sign and a coin text with a point ("3" -> "3.0").
struct Decimal {
    // Stays false for a text that is no number or has too many integer digits; callers test it
    // before they use coin.
    bool ok = false;
    bool negative = false;
    Zyr::Coin coin;
};

Decimal s_decimal(const QString& text)
{
    Decimal d;
    if (!ZyrSrvDexNumbers::isValidNumber(text))
        return d;
    QString digits = text;
    // The coin holds only the magnitude; the sign travels beside it and s_fixed8 puts it back.
    if (digits.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        digits.remove(0, 1);
    }
    // The number pattern lets ".5" through, which becomes "0.5" here; "-.5" arrives without its
    // sign.
    if (digits.startsWith(QLatin1Char('.')))
        digits.prepend(QLatin1Char('0'));
    if (!digits.contains(QLatin1Char('.')))
        digits.append(QStringLiteral(".0"));
    // More than 18 fraction digits are cut: the coin keeps 18.
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (digits.size() - point - 1 > 18)
        digits.truncate(point + 19);
    // At most 20 integer digits, so the 256-bit product of two amounts cannot wrap.
    if (point > 20)
        return d;
    // Each amount is below 10^20 coins, or 10^38 units of the 18th digit, so a product stays below
    // 10^76, under 2^256 (about 1.16 * 10^77). Leading zeros count as integer digits too.
    d.coin = Zyr::Coin(digits.toStdString());
    d.ok = true;
    return d;
}

// A coin text with exactly 8 fraction digits (cut, not rounded), signed.
QString s_fixed8(const Zyr::Coin& coin, bool negative)
{
    QString text = QString::fromStdString(coin.toCoinsString());
    qsizetype point = text.indexOf(QLatin1Char('.'));
    // A text without a point gets one at its end, so "5" is padded to "5.00000000" below.
    if (point < 0) {
        text.append(QLatin1Char('.'));
        point = text.size() - 1;
    }
    const qsizetype fraction = text.size() - point - 1;
    if (fraction > 8)
        text.truncate(point + 9);
    else
        text.append(QString(8 - fraction, QLatin1Char('0')));
    // Zero gets no minus sign. The test is on the coin with its 18 digits, not on the cut text.
    const bool zero = coin == Zyr::Coin();
    return negative && !zero ? QLatin1Char('-') + text : text;
}

}  // namespace

namespace ZyrSrvDexNumbers {

bool isValidNumber(const QString& value)
{
    // The first alternative takes "7", the second "12.5" and ".5"; "12." fails both because a
    // digit must follow the point. The pattern is built once, on the first call.
    static const QRegularExpression pattern(QStringLiteral("^-?(?:\\d+|\\d*\\.\\d+)$"));
    return pattern.match(value).hasMatch();
}

QString stringDivideBy100(const QString& value)
{
    if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("0.0"))
        return QStringLiteral("0.0");
    QString text = value;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    if (!text.contains(QLatin1Char('.')))
        text.append(QStringLiteral(".0"));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString integer = text.left(point);
    QString digits = integer + text.mid(point + 1);
    // The new place of the point, two digits to the left: "12345.0" gives digits "123450" and k =
    // 3, so "123.450".
    qsizetype k = integer.size() - 2;
    // Each zero put in front moves the point one place right, which keeps the value and leaves a
    // digit before the point: "5.0" starts at k = -1 and ends as "0050" with k = 1, so "0.050".
    while (k < 1) {
        digits.prepend(QLatin1Char('0'));
        ++k;
    }
    QString result = digits.left(k) + QLatin1Char('.') + digits.mid(k);
    static const QRegularExpression leadingZeros(QStringLiteral("^0+(\\d)"));
    const QRegularExpressionMatch match = leadingZeros.match(result);
    if (match.hasMatch())
        result.replace(0, match.capturedLength(0), match.captured(1));
    if (result.startsWith(QLatin1Char('.')))
        result.prepend(QLatin1Char('0'));
    result = cutFraction18(result);
    // Runs after the cut, which can itself leave zeros at the end. One zero stays after the point:
    // "100" gives "1.000" and then "1.0".
    while (result.endsWith(QLatin1Char('0')) && !result.endsWith(QLatin1String(".0")))
        result.chop(1);
    return negative ? QLatin1Char('-') + result : result;
}

QString cutFraction18(const QString& value)
{
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    if (point >= 0 && value.size() - point - 1 > 18)
        return value.left(point + 19);
    return value;
}

QString invertPrice(const QString& price)
{
    const Decimal p = s_decimal(price);
    // Zero is turned away before the division below; "3" gives "0.33333333".
    if (!p.ok || p.coin == Zyr::Coin())
        return QStringLiteral("0");
    return s_fixed8(Zyr::Coin(std::string("1.0")) / p.coin, p.negative);
}

QString calculateTotal(const QString& price, const QString& amount)
{
    const Decimal p = s_decimal(price), a = s_decimal(amount);
    if (!p.ok || !a.ok)
        return QStringLiteral("0");
    // The result is negative when exactly one factor is: "-2" and "1.5" give "-3.00000000".
    return s_fixed8(a.coin * p.coin, p.negative != a.negative);
}

QString calculateAmount(const QString& total, const QString& price)
{
    const Decimal t = s_decimal(total), p = s_decimal(price);
    if (!t.ok || !p.ok || p.coin == Zyr::Coin())
        return QStringLiteral("0");
    return s_fixed8(t.coin / p.coin, t.negative != p.negative);
}

}  // namespace ZyrSrvDexNumbers
