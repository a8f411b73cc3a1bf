// Plain, bounded texts for the confirmation popups; see zyr_display_text.h.
#include "app/core/zyr_display_text.h"

#include <QUrl>

namespace Zyr {

QString cutText(const QString& text, int maxChars)
{
    if (maxChars <= 0 || text.size() <= maxChars)
        return text;
    qsizetype end = maxChars - 1;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

QString displayText(const QString& text, int maxChars)
{
    const QString cut = cutText(text, maxChars);
    QString out;
    out.reserve(cut.size());
    for (qsizetype i = 0; i < cut.size(); ++i) {
        char32_t code = cut.at(i).unicode();
        qsizetype width = 1;
        if (cut.at(i).isHighSurrogate() && i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(cut.at(i), cut.at(i + 1));
            width = 2;
        }
        if (QChar::category(code) == QChar::Other_Format)
            out += QStringLiteral("[U+%1]").arg(
                QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += cut.mid(i, width);
        i += width - 1;
    }
    return out;
}

QString displayUrl(const QString& text, int maxChars)
{
    const QString shown = displayText(text, maxChars);
    const QUrl url(cutText(text, maxChars).trimmed(), QUrl::TolerantMode);
    const QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return shown;
    const QString ascii = QString::fromLatin1(QUrl::toAce(host, QUrl::IgnoreIDNWhitelist)).toLower();
    const QString unicode = QUrl::fromAce(ascii.toLatin1(), QUrl::IgnoreIDNWhitelist);
    if (ascii.isEmpty() || ascii == unicode)
        return shown;
    // The other form of what the text itself shows.
    const bool textIsAscii = text.contains(ascii, Qt::CaseInsensitive);
    return shown + QStringLiteral(" (") + displayText(textIsAscii ? unicode : ascii) + QLatin1Char(')');
}

}  // namespace Zyr
