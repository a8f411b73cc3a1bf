// QML string and date helpers (see string_date_workers.h).
#include "app/json/string_date_workers.h"

#include "app/core/qml_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kDefaultFormat = QStringLiteral("yyyy-MM-dd");

// Digits with at most one point and at least one digit ("5", "5.", ".5", "0.25").
bool s_isPlainDecimal(const QString& s)
{
    // The digit flag refuses the empty text and a lone point; signs, blanks and exponents fail in
    // the loop.
    bool digit = false, point = false;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// QString::compare promises only the sign of its result, not its size; this brings it to 1, 0 or
// -1 for the callers in QML.
int s_sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

// ---- ZyrStringWorker ------------------------------------------------------------------

QString ZyrStringWorker::clearZeros(const QString& str) const
{
    // All leading zeros go, even the one before a point, and the point itself stays: "0.50" gives
    // ".5", "5.0" gives "5." and "0" gives the empty text. Without a point, trailing zeros are
    // kept, as they carry value: "100" stays "100".
    qsizetype start = 0;
    while (start < str.size() && str[start] == QLatin1Char('0'))
        start++;
    QString out = str.mid(start);
    if (out.contains(QLatin1Char('.'))) {
        qsizetype end = out.size();
        while (end > 0 && out[end - 1] == QLatin1Char('0'))
            end--;
        out.truncate(end);
    }
    return out;
}

int ZyrStringWorker::compareStringNumbers1(const QString& str1, const QString& str2) const
{
    // Length decides only because testAmount has stripped the leading zeros: "10" is then longer,
    // and so greater, than "9". With zeros left in, "09" would rank above "9".
    if (str1.size() != str2.size())
        return str1.size() > str2.size() ? 1 : -1;
    return s_sign(QString::compare(str1, str2, Qt::CaseSensitive));
}

int ZyrStringWorker::compareStringNumbers2(const QString& str1, const QString& str2) const
{
    return s_sign(QString::compare(str1, str2, Qt::CaseSensitive));
}

bool ZyrStringWorker::testAmount(const QString& balance, const QString& amount) const
{
    qDebug().noquote() << "[ZyrStringWorker] testAmount" << balance << amount;
    if (!s_isPlainDecimal(balance) || !s_isPlainDecimal(amount))
        return false;
    // After clearZeros neither part carries a superfluous zero, so a missing fraction and an
    // empty one are the same value ("5" and "5.0").
    const QStringList b = clearZeros(balance).split(QLatin1Char('.'));
    const QStringList a = clearZeros(amount).split(QLatin1Char('.'));
    // A whole part of zero is empty on both sides by now, and split still gives one element for an
    // empty text, so index 0 exists.
    const int whole = compareStringNumbers1(b[0], a[0]);
    if (whole != 0)
        return whole > 0;
    const QString bf = b.size() > 1 ? b[1] : QString();
    const QString af = a.size() > 1 ? a[1] : QString();
    // Fractions compare from the left, not by length: for 1.5 against 1.45, "5" is above "45". A
    // fraction that is the start of the other is the smaller, so "5" is below "51".
    return compareStringNumbers2(bf, af) >= 0;
}

QString ZyrStringWorker::toMivanto(const QString& str) const
{
    QString out = str;
    const qsizetype point = out.indexOf(QLatin1Char('.'));
    if (point < 0) {
        out += QString(18, QLatin1Char('0'));
    } else {
        // The digits already behind the point count toward the 18 places: "1.5" has one, gets 17
        // zeros, and without its point reads 1500000000000000000.
        const qsizetype d = out.size() - point - 1;
        if (d < 18)
            out += QString(18 - d, QLatin1Char('0'));
        qDebug().noquote() << "[ZyrStringWorker] toMivanto" << out.left(point) << out.mid(point + 1);
        out.remove(point, 1);
    }
    // Stripped last, once the point is gone, so that "0.5" loses its leading zero too. A zero
    // amount ends as the empty text.
    qsizetype start = 0;
    while (start < out.size() && out[start] == QLatin1Char('0'))
        start++;
    return out.mid(start);
}

// ---- ZyrDateWorker --------------------------------------------------------------------

QString ZyrDateWorker::getCurrentDate(const QString& format) const
{
    return QDateTime::currentDateTime().toString(format.isEmpty() ? kDefaultFormat : format);
}

QString ZyrDateWorker::getDate(const QString& date, const QString& format) const
{
    const QDate d = QDate::fromString(date, kDefaultFormat);
    if (!d.isValid())
        return QString();
    // The locale is fixed, so month and day names come out in English whatever the interface
    // language is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, format);
}

QString ZyrDateWorker::getDateString(const QString& date) const
{
    const QDate d = QDate::fromString(date, kDefaultFormat);
    // Days from today to the date, so yesterday is -1 and later dates are positive. An unreadable
    // date counts as 0 and takes the "Today" label.
    const qint64 days = d.isValid() ? QDate::currentDate().daysTo(d) : 0;
    if (days == -1)
        return tr("Yesterday");
    if (days == 0)
        return tr("Today");
    // The interface language's own long date, without the weekday ("December 29, 2026",
    // "29 декабря 2026 г.").
    const QLocale locale = QMLTranslator::interfaceLocale();
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes out the weekday with its punctuation, at either end of the pattern: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy".
    format.remove(QRegularExpression(QStringLiteral("^dddd[,.]?\\s*|[,.]?\\s*dddd$")));
    return locale.toString(d, format.trimmed());
}
