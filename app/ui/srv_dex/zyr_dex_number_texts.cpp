/*
 * Turns amounts, prices and percentages into short display texts and computes reciprocals in fixed
 * point. The unit behind it is 10^-18 of a coin, hence the 18 decimals throughout. The formatters
 * for doubles share one guard and trimZeros, while smartElide takes text through expansion, a cut
 * to 18 decimals and amountText before it shortens. reciprocal reads its quotient back from the
 * text that writeFixed produces.
 */
#include "app/ui/srv_dex/zyr_dex_number_texts.h"

#include "app/json/coin.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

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

QString ZyrDexNumberTexts::amountText(const QString& text)
{
    std::string s = text.trimmed().toStdString();
    // Whole numbers get a fraction before they reach Coin: "5" is passed as "5.0".
    if (s_isPlainDigits(QString::fromStdString(s)))
        s += ".0";
    return QString::fromStdString(Zyr::Coin(s).toCoinsString());
}

// Keeps one decimal: "1.500" becomes "1.5" and "2.000" becomes "2.0". Text without a point would
// lose real digits ("100" becomes "1"), so callers must pass a fraction.
QString ZyrDexNumberTexts::trimZeros(QString text)
{
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

QString ZyrDexNumberTexts::formatCompact6(double x)
{
    // Written as a negation so that NaN, which fails every comparison, is caught as well.
    if (!(x > 0) || !std::isfinite(x))
        return QStringLiteral("0.0");
    // Counts the digits of the whole part, 1 for values below 1. 12.3456 has two, leaving 3
    // decimals: "12.346". 1234567 gives "1.2M", and 0.00001 rounds away to "0.0".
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
    // Larger volumes stay in thousands, so 2500000 reads "2500.0K"; formatCompact6 gets just the
    // values below 10000.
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

QString ZyrDexNumberTexts::expandScientificNotation(const QString& s)
{
    const qsizetype e = s.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    bool ok = false;
    // An exponent that does not read as an int counts as 0. The 64-bit type keeps the sum with the
    // digit count below from overflowing.
    qint64 exponent = s.mid(e + 1).toInt(&ok);
    if (!ok)
        exponent = 0;
    // The sign is taken off first, as it would otherwise count as a whole digit and shift the
    // point.
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const QString intDigits = point < 0 ? mantissa : mantissa.left(point);
    const QString fracDigits = point < 0 ? QString() : mantissa.mid(point + 1);
    const QString digits = intDigits + fracDigits;
    // The place of the decimal point within digits. "1.5e-3" has q = -2 and gives "0.0015";
    // "12.345e1" has q = 3 and gives "123.45"; "1.5e3" has q = 4 and gives "1500.0".
    const qint64 q = exponent + intDigits.size();
    const qint64 length = digits.size();
    // Bounds the zeros added below before any are allocated; such a text is returned in its
    // exponent form.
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
    // A limit of 0 or less means no shortening, not an empty text.
    if (value.isEmpty() || maxLength <= 0)
        return value;
    QString v = value;
    if (v.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        v = expandScientificNotation(v);
    const qsizetype point = v.indexOf(QLatin1Char('.'));
    // Decimals beyond the 18th are cut, not rounded.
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
        // A long run of zeros is replaced by an ellipsis so that significant digits stay visible.
        // With maxLength 8, "0.00001234" becomes "0.0…1234"; the prefix takes 4 of the 8
        // characters.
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
    // Here the whole part itself is shortened: "1234567.5" with maxLength 6 becomes "12345…".
    if (L >= maxLength)
        return intPart.left(maxLength - 1) + ellipsis;
    // The point takes one character, so "123.456789" with maxLength 7 keeps 3 decimals. When there
    // is room for the point alone, the whole part stands by itself.
    if (maxLength - L - 1 > 0)
        return intPart + QLatin1Char('.') + frac.left(maxLength - L - 1);
    return intPart;
}

QString ZyrDexNumberTexts::percentText(double p)
{
    return (p >= 0 ? QStringLiteral("+") : QString()) + QString::number(p, 'f', 2) + QLatin1Char('%');
}

namespace {

// The decimal digits of 0..99 in pairs.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// v must be below 100, or the lookup runs past the pair table; 7 is written as "07".
void s_twoDigits(unsigned v, char* out)
{
    out[0] = kDigitPairs[2 * v];
    out[1] = kDigitPairs[2 * v + 1];
}

// v (below 10^8) as eight digits, leading zeros included; split in halves and quarters so
// that the divisions do not wait on each other.
void s_eightDigits(unsigned v, char* out)
{
    // 12345678 splits into 1234 and 5678, then into the pairs 12, 34, 56 and 78.
    const unsigned high = v / 10000;
    const unsigned low = v % 10000;
    s_twoDigits(high / 100, out);
    s_twoDigits(high % 100, out + 2);
    s_twoDigits(low / 100, out + 4);
    s_twoDigits(low % 100, out + 6);
}

// v as decimal digits into out; returns their count.
int s_wholeDigits(unsigned long long v, char* out)
{
    // The largest 64-bit value has 20 digits. They are filled in from the end, as the lowest pair
    // is found first: 12345 gives 45, 23, then 1.
    char tmp[20];
    char* const end = tmp + sizeof tmp;
    char* p = end;
    for (; v >= 100; v /= 100) {
        p -= 2;
        s_twoDigits(unsigned(v % 100), p);
    }
    // The last one or two digits are written without a leading zero, and v = 0 still gives "0".
    if (v >= 10) {
        p -= 2;
        s_twoDigits(unsigned(v), p);
    } else {
        *--p = char('0' + v);
    }
    std::copy(p, end, out);
    return int(end - p);
}

} // namespace

// Writes without a terminating zero and returns the length, so callers must use that. The longest
// text has 40 characters: 21 whole digits, the point and 18 decimals. 1500000000000000000 gives
// "1.5", and 0 gives "0.0".
int ZyrDexNumberTexts::writeFixed(uint128_t mivanto, char* buf)
{
    // Divisions by constants on 64 bits wherever the value allows: a 128-bit division is a
    // library call, and a book writes three texts per level. 10^18 is 2^18 * 5^18, so the
    // whole coins are (mivanto >> 18) / 5^18, one 64-bit division below 2^82 mivanto (about
    // 4.8 million coins).
    constexpr unsigned long long kMivantoPerCoin = 1000000000000000000ULL;
    constexpr unsigned long long kFivePow18 = 3814697265625ULL;
    uint128_t whole = 0;
    unsigned long long frac = 0;
    if (mivanto >> 64 == 0) {
        const auto v = static_cast<unsigned long long>(mivanto);
        whole = v / kMivantoPerCoin;
        frac = v % kMivantoPerCoin;
    } else if (mivanto >> 82 == 0) {
        // Dropping the low 18 bits does not change the whole quotient, but it does lose part of
        // the remainder, so frac is taken from the full mivanto.
        const auto w = static_cast<unsigned long long>(mivanto >> 18) / kFivePow18;
        whole = w;
        frac = static_cast<unsigned long long>(mivanto - uint128_t(w) * kMivantoPerCoin);
    } else {
        whole = mivanto / kMivantoPerCoin;
        frac = static_cast<unsigned long long>(mivanto - whole * kMivantoPerCoin);
    }
    char* p = buf;
    if (whole >> 64 == 0) {
        p += s_wholeDigits(static_cast<unsigned long long>(whole), p);
    } else {
        char tmp[kFixedTextSize];
        char* const end = tmp + sizeof tmp;
        char* q = end;
        for (; whole != 0; whole /= 10)
            *--q = char('0' + int(whole % 10));
        p = std::copy(q, end, p);
    }
    *p++ = '.';
    // The 18 fraction digits as 2 + 8 + 8, then the trailing zeros dropped (one digit kept).
    const auto top = unsigned(frac / 10000000000000000ULL);
    const unsigned long long rest = frac % 10000000000000000ULL;
    // p stays on the first decimal while the three groups are written behind it, so that the
    // trimming below can index from there.
    s_twoDigits(top, p);
    s_eightDigits(unsigned(rest / 100000000ULL), p + 2);
    s_eightDigits(unsigned(rest % 100000000ULL), p + 10);
    int digits = 18;
    while (digits > 1 && p[digits - 1] == '0')
        --digits;
    return int(p - buf) + digits;
}

double ZyrDexNumberTexts::reciprocal(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 0;
    // x with 18 fixed decimals as a count of mivanto; 1 / x is then floor(10^36 / m) mivanto,
    // the amounts' fixed-point quotient, read back through its coin text.
    char text[400];
    // The largest double has 309 whole digits; with the point and 18 decimals that is 328
    // characters, within the buffer.
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 18);
    const char* point = std::find(text, written.ptr, '.');
    // At most 20 whole digits and 18 decimals keep m below 10^38, which fits 128 bits. Longer
    // values take the Coin division below.
    if (written.ec == std::errc() && point != written.ptr && point - text <= 20) {
        uint128_t m = 0;
        for (const char* c = text; c != written.ptr; ++c)
            if (*c != '.')
                m = m * 10 + uint128_t(*c - '0');
        // A tiny x can round to 18 zero decimals, and the division below would then be by zero.
        if (m == 0)
            return 0;
        const uint128_t ten18 = 1000000000000000000ULL;
        char out[kFixedTextSize];
        // For x = 4, m is 4 * 10^18 and the quotient 25 * 10^16, written as "0.25".
        const int len = writeFixed(ten18 * ten18 / m, out);
        double value = 0;
        std::from_chars(out, out + len, value);
        return value;
    }
    QString fallback = trimZeros(QString::number(x, 'f', 18));
    const Zyr::Coin q = Zyr::Coin(std::string("1.0")) / Zyr::Coin(fallback.toStdString());
    return QString::fromStdString(q.toCoinsString()).toDouble();
}
