// Plain, bounded texts for the confirmation popups; see zyr_display_text.h.
#include "app/core/zyr_display_text.h"

#include <QStringList>
#include <QUrl>

#include <unicode/uscript.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>

#include <memory>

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
    bool blankBefore = false;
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
        // In a single line a run of blanks is one plain space: it cannot push a fake row
        // under the text when the line wraps.
        const bool blank = code == 0x20 || code == 0xA0 || code == 0x3000;
        if (line && blank && blankBefore) {
            out[out.size() - 1] = QLatin1Char(' ');
            continue;
        }
        blankBefore = line && blank;
        if (category == QChar::Other_Format || separator || s_drawsNothing(code) || oddBlank ||
            (mark && marks > kMaxStackedMarks) || (line && (control || s_isBreak(code))))
            out += s_escape(code);
        else
            out += cut.mid(i, width);
        i += width - 1;
    }
    return out;
}

struct SpoofCloser {
    void operator()(USpoofChecker* c) const { uspoof_close(c); }
};

// One label of a host in its Unicode form: what the browsers' look-alike rules let through.
// The label keeps to one script, or to the combinations of Latin with Han, Hiragana,
// Katakana or Hangul (the highly restrictive level of Unicode's security mechanisms), has no
// invisible character and no digits of two systems, and is not written wholly in another
// script with letters that all look Latin (its skeleton is plain ASCII).
bool s_labelLooksSafe(const QString& label)
{
    bool ascii = true;
    for (const QChar c : label)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<USpoofChecker, SpoofCloser> checker(uspoof_open(&status));
    if (U_FAILURE(status) || !checker)
        return false;
    uspoof_setRestrictionLevel(checker.get(), USPOOF_HIGHLY_RESTRICTIVE);
    uspoof_setChecks(checker.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS, &status);
    if (U_FAILURE(status))
        return false;
    const auto* text = reinterpret_cast<const UChar*>(label.utf16());
    const int32_t length = static_cast<int32_t>(label.size());
    const int32_t found = uspoof_check2(checker.get(), text, length, nullptr, &status);
    if (U_FAILURE(status) || found != 0)
        return false;
    // A whole label in Cyrillic or Greek (say) made only of letters that look Latin; a label
    // with Latin letters passed the level check already.
    for (qsizetype i = 0; i < label.size(); ++i) {
        char32_t code = label.at(i).unicode();
        if (label.at(i).isHighSurrogate() && i + 1 < label.size()) {
            code = QChar::surrogateToUcs4(label.at(i), label.at(i + 1));
            ++i;
        }
        UErrorCode scriptStatus = U_ZERO_ERROR;
        if (uscript_getScript(static_cast<UChar32>(code), &scriptStatus) == USCRIPT_LATIN)
            return true;
    }
    UChar skeleton[256];
    status = U_ZERO_ERROR;
    const int32_t n = uspoof_getSkeleton(checker.get(), 0, text, length, skeleton, 256, &status);
    if (U_FAILURE(status) || n <= 0 || n > 256)
        return false;
    for (int32_t i = 0; i < n; ++i)
        if (skeleton[i] >= 0x80)
            return true;
    return false;
}

// Letters that pass the checks above but read as punctuation or as another Latin letter
// next to Latin ones (as browsers also hold): the long vowel mark and the Katakana "no", "n",
// "so" and middle dot, the ideograph "one", modifier colons, dotless i, script g, kra, the
// click letters, hyphens and slashes of other blocks.
bool s_readsAsSomethingElse(char32_t c)
{
    static constexpr char32_t kList[] = {0x30FC, 0x30CE, 0x30F3, 0x30BD, 0x30FB, 0x4E00, 0x4E36, 0x4E3F, 0x02D0,
                                         0x02D1, 0x0131, 0x0261, 0x0138, 0x01C0, 0x01C1, 0x01C2, 0x01C3, 0x05C3,
                                         0x0589, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2027, 0x2044,
                                         0x2215, 0x2571, 0x29F8, 0x3033, 0x30A0, 0xFF0D, 0xFF0E, 0xFF0F, 0x04CF};
    for (const char32_t listed : kList)
        if (c == listed)
            return true;
    return false;
}

bool s_isCjk(UScriptCode script)
{
    return script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA ||
           script == USCRIPT_HANGUL;
}

// Han, Kana and Hangul shapes that read as a Latin letter or digit beside Latin ones although
// Unicode's confusables map them to another CJK shape, or to themselves (as browsers also
// hold): the box and ro for o, the stick for l, the work sign and e for I, the Hangul ieung
// for o and i and eu for l and a dash.
bool s_cjkReadsAsLatin(char32_t c)
{
    static constexpr char32_t kList[] = {0x53E3, 0x30ED, 0x56D7, 0x4E28, 0x5DE5, 0x30A8,
                                         0x3147, 0x110B, 0x3163, 0x1175, 0x3161, 0x1173};
    for (const char32_t listed : kList)
        if (c == listed)
            return true;
    return false;
}

// Whether a label mixes Latin letters with Han, Kana or Hangul of which any reads as a Latin
// letter or digit: one whose skeleton under Unicode's confusables is ASCII (the ideographic
// zero for O), or one of the shapes above.
bool s_latinWithLookalikeCjk(const QString& label)
{
    bool latin = false;
    QList<char32_t> cjk;
    for (const char32_t c : label.toUcs4()) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (script == USCRIPT_LATIN)
            latin = true;
        else if (s_isCjk(script))
            cjk.append(c);
    }
    if (!latin || cjk.isEmpty())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<USpoofChecker, SpoofCloser> checker(uspoof_open(&status));
    if (U_FAILURE(status) || !checker)
        return true;
    for (const char32_t c : std::as_const(cjk)) {
        if (s_cjkReadsAsLatin(c))
            return true;
        UChar in[2];
        int32_t length = 0;
        U16_APPEND_UNSAFE(in, length, static_cast<UChar32>(c));
        UChar skeleton[32];
        status = U_ZERO_ERROR;
        const int32_t n = uspoof_getSkeleton(checker.get(), 0, in, length, skeleton, 32, &status);
        if (U_FAILURE(status) || n <= 0 || n > 32)
            return true;
        bool ascii = true;
        for (int32_t i = 0; i < n; ++i)
            ascii = ascii && skeleton[i] < 0x80;
        if (ascii)
            return true;
    }
    return false;
}

// Whether a label is written wholly in Cyrillic or Greek (no Latin letter), the scripts whose
// letters most often copy Latin ones whole.
bool s_wholeCyrillicOrGreek(const QString& label)
{
    bool any = false;
    for (const char32_t c : label.toUcs4()) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (script == USCRIPT_CYRILLIC || script == USCRIPT_GREEK)
            any = true;
        else if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED)
            return false;
    }
    return any;
}

// Whether every label of an internationalised host (in its Unicode form) looks safe. Under a
// top-level label in ASCII, a label wholly in Cyrillic or Greek is shown in its ASCII form too:
// its look-alikes of Latin names are too many to list (a site of such a script usually has a
// top-level label of its own script).
bool s_hostLooksSafe(const QString& unicodeHost)
{
    const QStringList labels = unicodeHost.split(QLatin1Char('.'));
    bool asciiTop = true;
    for (const QChar c : labels.isEmpty() ? QString() : labels.last())
        asciiTop = asciiTop && c.unicode() < 0x80;
    for (const QString& label : labels) {
        if (!s_labelLooksSafe(label))
            return false;
        for (const char32_t c : label.toUcs4())
            if (s_readsAsSomethingElse(c))
                return false;
        if (asciiTop && s_wholeCyrillicOrGreek(label))
            return false;
        if (s_latinWithLookalikeCjk(label))
            return false;
    }
    return true;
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
    const bool textIsAscii = text.contains(ascii, Qt::CaseInsensitive);
    // A look-alike is shown in its ASCII form alone, never in the letters that pose.
    if (!s_hostLooksSafe(unicode)) {
        if (textIsAscii)
            return shown;
        QUrl encoded = url;
        encoded.setHost(ascii);
        return displayLine(QString::fromLatin1(encoded.toEncoded()), maxChars);
    }
    // The other form of what the text itself shows.
    return shown + QStringLiteral(" (") + displayLine(textIsAscii ? unicode : ascii) + QLatin1Char(')');
}

char32_t hiddenCharacter(const QString& text)
{
    for (const char32_t code : text.toUcs4()) {
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_Format || category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || s_drawsNothing(code) || s_isBreak(code))
            return code;
    }
    return 0;
}

QString lookalikeSkeleton(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<USpoofChecker, SpoofCloser> checker(uspoof_open(&status));
    if (U_FAILURE(status) || !checker)
        return text;
    const auto* in = reinterpret_cast<const UChar*>(text.utf16());
    const int32_t length = static_cast<int32_t>(text.size());
    status = U_ZERO_ERROR;
    const int32_t n = uspoof_getSkeleton(checker.get(), 0, in, length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return text;
    QString skeleton(n, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(checker.get(), 0, in, length, reinterpret_cast<UChar*>(skeleton.data()), n, &status);
    return U_FAILURE(status) ? text : skeleton;
}

}  // namespace Zyr
