/*
 * Turns amounts, prices and volumes into display texts, from compact forms with K or M to plain
 * decimals of up to 18 places. Texts that stand for exact amounts go through Zyr::Coin, while the
 * compact forms work on doubles. The double formatters answer "0.0" for zero, negative, NaN and
 * infinite input, and share trimZeros to drop padding. smartElide combines the text helpers: it
 * expands an exponent, limits the decimals, normalizes the amount and then fits it to a length.
 * Nothing here keeps state between calls.
 */
#include "app/ui/dexchart/zyr_dex_number_texts.h"

#include "app/json/coin.h"

#include <cmath>

namespace {

// Empty text is refused, so amountText doesn't make ".0" of it. Only ASCII digits count; a sign or
// a point makes the answer false.
bool s_isPlainDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// A whole number gets ".0" before Coin reads it, so "12" is passed on as "12.0".
QString ZyrDexNumberTexts::amountText(const QString& text)
{
    std::string s = text.trimmed().toStdString();
    if (s_isPlainDigits(QString::fromStdString(s)))
        s += ".0";
    return QString::fromStdString(Zyr::Coin(s).toCoinsString());
}

// Stops at ".0", so "1.500" becomes "1.5" and "2.000" becomes "2.0". The text must hold a decimal
// point, since zeros of a whole number would be cut as well.
QString ZyrDexNumberTexts::trimZeros(QString text)
{
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

QString ZyrDexNumberTexts::formatCompact6(double x)
{
    // Written as !(x > 0) so that NaN, for which every comparison is false, is caught too.
    if (!(x > 0) || !std::isfinite(x))
        return QStringLiteral("0.0");
    // Counts the digits before the point, which choose the form: 1234567 gives "1.2M", 12345.6
    // gives "12345" and 12.34567 gives "12.346".
    const int digits = int(QString::number(std::trunc(x), 'f', 0).size());
    if (digits >= 7)
        return QString::number(x / 1000000, 'f', 1) + QLatin1Char('M');
    if (digits >= 5)
        return QString::number(std::trunc(x), 'f', 0);
    return trimZeros(QString::number(x, 'f', 5 - digits));
}

QString ZyrDexNumberTexts::formatVolume(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return QStringLiteral("0.0");
    // 12345.678 becomes "12.3457K"; 9999.5 is still below the limit and goes to formatCompact6.
    if (x >= 10000)
        return trimZeros(QString::number(x / 1000, 'f', 4)) + QLatin1Char('K');
    return formatCompact6(x);
}

QString ZyrDexNumberTexts::formatFullPrecision(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return QStringLiteral("0.0");
    return trimZeros(QString::number(x, 'f', 18));
}

// Moves the decimal point by text alone, so no digit is lost to rounding. Text without an exponent
// comes back unchanged, and an unreadable exponent counts as 0.
QString ZyrDexNumberTexts::expandScientificNotation(const QString& s)
{
    const qsizetype e = s.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    bool ok = false;
    qint64 exponent = s.mid(e + 1).toInt(&ok);
    if (!ok)
        exponent = 0;
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const QString intDigits = point < 0 ? mantissa : mantissa.left(point);
    const QString fracDigits = point < 0 ? QString() : mantissa.mid(point + 1);
    const QString digits = intDigits + fracDigits;
    // q is the point's place within the joined digits. "1.5e-7" gives "15" and q = -6, so
    // "0.00000015"; "1.25e1" gives q = 2 and "12.5"; "1.5e3" gives q = 4 and "1500.0".
    const qint64 q = exponent + intDigits.size();
    const qint64 length = digits.size();
    // Bounds the run of zeros built below, so a huge exponent can't ask for a huge string.
    if (q < -kMaxExpandedLength || q > kMaxExpandedLength)
        return s;

    QString out;
    if (q <= 0)
        out = QStringLiteral("0.") + QString(qsizetype(-q), QLatin1Char('0')) + digits;
    else if (q < length)
        out = digits.left(q) + QLatin1Char('.') + digits.mid(q);
    else
        out = digits + QString(qsizetype(q - length), QLatin1Char('0')) + QStringLiteral(".0");
    return negative ? QLatin1Char('-') + out : out;
}

QString ZyrDexNumberTexts::smartElide(const QString& value, int maxLength)
{
    if (value.isEmpty() || maxLength <= 0)
        return value;
    QString v = value;
    if (v.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        v = expandScientificNotation(v);
    const qsizetype point = v.indexOf(QLatin1Char('.'));
    // Decimals past the 18th are cut off, not rounded, before Coin reads the text.
    if (point >= 0 && v.size() - point - 1 > 18)
        v.truncate(point + 1 + 18);
    if (v.startsWith(QLatin1Char('-')))
        return QStringLiteral("0.0");
    QString t = amountText(v);
    if (t.contains(QLatin1Char('.')))
        t = trimZeros(t);
    if (t.size() <= maxLength)
        return t;

    const QChar ellipsis(0x2026);
    const qsizetype tPoint = t.indexOf(QLatin1Char('.'));
    if (tPoint < 0)
        return t.left(maxLength - 1) + ellipsis;
    const QString intPart = t.left(tPoint);
    const QString frac = t.mid(tPoint + 1);
    if (intPart == QLatin1String("0")) {
        qsizetype z = 0;
        while (z < frac.size() && frac.at(z) == QLatin1Char('0'))
            ++z;
        // More than three leading zeros are folded into the ellipsis to leave room for significant
        // digits: "0.00001234" with a limit of 8 becomes "0.0…1234".
        if (z > 3) {
            QString out = QStringLiteral("0.0") + ellipsis;
            if (maxLength > 4)
                out += frac.mid(z, maxLength - 4);
            return out;
        }
        if (maxLength <= 2)
            return QStringLiteral("0");
        return QStringLiteral("0.") + frac.left(maxLength - 2);
    }
    const qsizetype L = intPart.size();
    if (L >= maxLength)
        return intPart.left(maxLength - 1) + ellipsis;
    // The whole part is kept and decimals fill what is left after the point: "1234567.891" with a
    // limit of 9 gives "1234567.8". With room for the point alone, the whole part stands by
    // itself.
    if (maxLength - L - 1 > 0)
        return intPart + QLatin1Char('.') + frac.left(maxLength - L - 1);
    return intPart;
}

// A negative number brings its own sign, so only the plus is added: 5 gives "+5.00%".
QString ZyrDexNumberTexts::percentText(double p)
{
    return (p >= 0 ? QStringLiteral("+") : QString()) + QString::number(p, 'f', 2) + QLatin1Char('%');
}

// Divides as Coin amounts and converts to double only at the end. Input without a usable
// reciprocal gives 0.
double ZyrDexNumberTexts::reciprocal(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 0;
    QString text = trimZeros(QString::number(x, 'f', 18));
    if (text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('0');
    const Zyr::Coin q = Zyr::Coin(std::string("1.0")) / Zyr::Coin(text.toStdString());
    return QString::fromStdString(q.toCoinsString()).toDouble();
}
