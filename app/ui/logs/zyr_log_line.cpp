// Log line fields; see zyr_log_line.h.
#include "app/ui/logs/zyr_log_line.h"

#include <QRegularExpression>

namespace ZyrLogLine {

namespace {

const QRegularExpression& linePattern()
{
    // Groups: 1 date, 2 time, 3 level, 4 module tag, 5 message. The doubly bracketed tag is tried
    // first: for "[[Core]]" the plain form would stop at the first "]" and push the second one
    // into the message.
    static const QRegularExpression re(QStringLiteral(
        R"(^\[(\d{2}[\/\.]\d{2}[\/\.](?:\d{2}|\d{4}))-(\d{2}:\d{2}:\d{2})\]\s+\[\s*(\*|[A-Z]{3})\s*\]\s+\[(\[[^\]]*\]|[^\]]*)\](.*))"));
    return re;
}

const QRegularExpression& datePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{2})[\/\.](\d{2})[\/\.](\d{2}|\d{4})$)"));
    return re;
}

} // namespace

Fields parse(const QString& line)
{
    QString text = line;
    // Done before trimmed(), so NULs at either end go too and the pattern's start anchor meets the
    // bracket.
    text.replace(QChar(0), QChar(' '));
    text = text.trimmed();
    const QRegularExpressionMatch m = linePattern().match(text);
    if (!m.hasMatch())
        return {};
    Fields f;
    f.type = m.captured(3);
    f.info = m.captured(5).trimmed();
    // Older files hold some tags in a second pair of brackets ("[[CommandHistoryService]]").
    f.file = m.captured(4);
    if (f.file.size() >= 2 && f.file.startsWith(QLatin1Char('[')) && f.file.endsWith(QLatin1Char(']')))
        f.file = f.file.mid(1, f.file.size() - 2);
    f.time = m.captured(2);
    f.ok = true;
    const QString rawDate = m.captured(1);
    const QRegularExpressionMatch d = datePattern().match(rawDate);
    if (!d.hasMatch()) {
        f.date = rawDate;
    } else {
        const QString y = d.captured(3);
        // Two-digit years are all taken as 20xx.
        const QString year = y.size() == 2 ? QStringLiteral("20") + y : y;
        // A slash selects month first, otherwise day first: "03/04/25" becomes 2025-03-04 and
        // "03.04.25" becomes 2025-04-03.
        f.date = rawDate.contains(QLatin1Char('/')) ? year + '-' + d.captured(1) + '-' + d.captured(2)
                                                    : year + '-' + d.captured(2) + '-' + d.captured(1);
    }
    return f;
}

} // namespace ZyrLogLine
