// Plain, bounded texts for the confirmation popups; see zyr_display_text.h.
#include "app/core/zyr_display_text.h"

#include <QStringList>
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

namespace {

// Letters and marks that draw nothing although they are no format character.
bool s_drawsNothing(char32_t code)
{
    switch (code) {
    case 0x115F: case 0x1160: case 0x3164: case 0xFFA0:  // Hangul fillers
    case 0x2800:                                          // braille blank
    case 0x034F:                                          // combining grapheme joiner
    case 0x17B4: case 0x17B5:                             // Khmer inherent vowels
    case 0x180B: case 0x180C: case 0x180D: case 0x180F:   // Mongolian variation selectors
    case 0x1D159:                                         // musical null notehead
        return true;
    default:
        return (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF);
    }
}

bool s_isBreak(char32_t code)
{
    return code == 0x0A || code == 0x0B || code == 0x0C || code == 0x0D || code == 0x85 || code == 0x2028 ||
           code == 0x2029;
}

QString s_escape(char32_t code)
{
    return QStringLiteral("[U+%1]").arg(QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// The text (already cut) with what cannot be seen written visibly; `line` also escapes
// line breaks and other control characters, otherwise they are kept as they are.
QString s_visible(const QString& cut, bool line)
{
    QString out;
    out.reserve(cut.size());
    int marks = 0;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        char32_t code = cut.at(i).unicode();
        qsizetype width = 1;
        if (cut.at(i).isHighSurrogate() && i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(cut.at(i), cut.at(i + 1));
            width = 2;
        }
        const QChar::Category category = QChar::category(code);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
                          category == QChar::Mark_SpacingCombining;
        marks = mark ? marks + 1 : 0;
        const bool oddBlank = category == QChar::Separator_Space && code != 0x20 && code != 0xA0 && code != 0x3000;
        // U+2028 and U+2029 break a line wherever they stand, and nobody types them.
        const bool separator = category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        const bool control = category == QChar::Other_Control;
        if (category == QChar::Other_Format || separator || s_drawsNothing(code) || oddBlank ||
            (mark && marks > kMaxStackedMarks) || (line && (control || s_isBreak(code))))
            out += s_escape(code);
        else
            out += cut.mid(i, width);
        i += width - 1;
    }
    return out;
}

}  // namespace

QString displayText(const QString& text, int maxChars)
{
    return s_visible(cutText(text, maxChars), false);
}

QString displayLine(const QString& text, int maxChars)
{
    return s_visible(cutText(text, maxChars), true);
}

QString displayDescription(const QString& text, int maxChars)
{
    QString normal = cutText(text, maxChars);
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t breakChar : {u'\r', u'\v', u'\f', char16_t(0x85), char16_t(0x2028), char16_t(0x2029)})
        normal.replace(QChar(breakChar), QLatin1Char('\n'));
    QStringList lines;
    bool blankBefore = true;  // drops the blank lines at the start
    for (const QString& l : normal.split(QLatin1Char('\n'))) {
        const QString shown = s_visible(l, true);
        const bool blank = l.trimmed().isEmpty();
        if (blank && blankBefore)
            continue;
        lines << (blank ? QString() : shown);
        blankBefore = blank;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

QString displayUrl(const QString& text, int maxChars)
{
    const QString shown = displayLine(text, maxChars);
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
    return shown + QStringLiteral(" (") + displayLine(textIsAscii ? unicode : ascii) + QLatin1Char(')');
}

}  // namespace Zyr
