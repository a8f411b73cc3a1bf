// Texts from outside as the approval popups show them: cut at a bound, format characters
// written visibly, an internationalised host in both forms.
#include "app/core/zyr_display_text.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <QString>

namespace {

const QChar kEllipsis(0x2026);

TEST(DisplayText, CutsAtTheBoundWithoutSplittingACharacter)
{
    EXPECT_EQ(Zyr::cutText("Dunmoor", 0), "Dunmoor");
    EXPECT_EQ(Zyr::cutText("Dunmoor", 7), "Dunmoor");
    EXPECT_EQ(Zyr::cutText("Dunmoor", 4), QString("Dun") + kEllipsis);
    // A character outside the basic plane is two code units: never cut in half.
    const QString astral = QString("ab") + QString::fromUcs4(U"\U0001F600") + "cd";
    EXPECT_EQ(Zyr::cutText(astral, 4), QString("ab") + kEllipsis);
    EXPECT_EQ(Zyr::cutText(astral, 5), QString("ab") + QString::fromUcs4(U"\U0001F600") + kEllipsis);
}

TEST(DisplayText, FormatCharactersAreWrittenVisibly)
{
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QString("Swap") + QChar(0x202E) + "exe.", "Swap[U+202E]exe."},
        {QString(QChar(0x200B)) + QChar(0x200D) + QChar(0xFEFF) + QChar(0x2066) + QChar(0x061C),
         "[U+200B][U+200D][U+FEFF][U+2066][U+061C]"},
        {QString("x") + QString::fromUcs4(U"\U000E0041"), "x[U+E0041]"},
        // Letters of other scripts and emoji stay as they are.
        {QString::fromUtf8("D\xd1\x83nmoor \xf0\x9f\x98\x80"), QString::fromUtf8("D\xd1\x83nmoor \xf0\x9f\x98\x80")},
        {"Swap[U+202E]", "Swap[U+202E]"},  // already visible: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zyr::displayText(c.in), c.out) << c.out.toStdString();
    // The bound counts the text as sent, before the escapes.
    EXPECT_EQ(Zyr::displayText(QString(300, QChar(0x202E)), 256).size(), 255 * 8 + 1);
}

// Letters that draw nothing, odd blanks and stacks of marks are written visibly everywhere;
// a single-line text writes its line breaks too, a description keeps them but collapses
// its blank runs.
TEST(DisplayText, InvisibleLettersBreaksAndStackedMarks)
{
    const QString acute(QChar(0x0301));
    struct Case {
        QString in;
        QString text;  // displayText
        QString line;  // displayLine
    } cases[] = {
        {QString("Zorb") + QChar(0x3164) + QChar(0x115F) + QChar(0xFFA0) + QChar(0x2800) + QChar(0xFE0F),
         "Zorb[U+3164][U+115F][U+FFA0][U+2800][U+FE0F]", "Zorb[U+3164][U+115F][U+FFA0][U+2800][U+FE0F]"},
        {QString("a") + QChar(0x2003) + "b" + QChar(0x00A0) + "c" + QChar(0x3000) + "d", QString("a[U+2003]b") + QChar(0x00A0) + "c" + QChar(0x3000) + "d",
         QString("a[U+2003]b") + QChar(0x00A0) + "c" + QChar(0x3000) + "d"},
        {"e" + acute.repeated(5), "e" + acute.repeated(2) + "[U+0301][U+0301][U+0301]",
         "e" + acute.repeated(2) + "[U+0301][U+0301][U+0301]"},
        // Vietnamese keeps its two marks.
        {QString("Vi") + QChar(0x1EC7) + "t e" + QChar(0x0323) + QChar(0x0302),
         QString("Vi") + QChar(0x1EC7) + "t e" + QChar(0x0323) + QChar(0x0302),
         QString("Vi") + QChar(0x1EC7) + "t e" + QChar(0x0323) + QChar(0x0302)},
        // A run of blanks in a single line is one space; a single blank stays as it is.
        {QString("Zorb   Pad") + QChar(0x3000) + QChar(0x3000) + QChar(0x00A0) + "x" + QChar(0x3000) + "y",
         QString("Zorb   Pad") + QChar(0x3000) + QChar(0x3000) + QChar(0x00A0) + "x" + QChar(0x3000) + "y",
         QString("Zorb Pad x") + QChar(0x3000) + "y"},
        {QString("Halvern\nRequested by:") + QChar(0x2028) + "x\r" + QChar(0x2029) + "\t" + QChar(0x85),
         QString("Halvern\nRequested by:[U+2028]x\r[U+2029]\t") + QChar(0x85),
         "Halvern[U+000A]Requested by:[U+2028]x[U+000D][U+2029][U+0009][U+0085]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zyr::displayText(c.in), c.text) << c.line.toStdString();
        EXPECT_EQ(Zyr::displayLine(c.in), c.line) << c.line.toStdString();
    }
    EXPECT_EQ(Zyr::displayUrl("http://halvern.example/\nRequested by: x"), "http://halvern.example/[U+000A]Requested by: x");
    EXPECT_EQ(Zyr::displayUrl(QString("http://halvern.example/") + QChar(0x2028)), "http://halvern.example/[U+2028]");

    EXPECT_EQ(Zyr::displayDescription(QString(600, '\n') + "Trades ZORB" + QString(600, '\n') + "  \t\n" +
                                      QChar(0x2028) + "on Dunmoor\r\nline 2" + QString(50, '\n')),
              "Trades ZORB\n\non Dunmoor\nline 2");
    EXPECT_EQ(Zyr::displayDescription(QString(600, '\n')), "");
    EXPECT_EQ(Zyr::displayDescription(QString("a") + QChar(0x202E) + "\tb"), "a[U+202E][U+0009]b");
}

// An internationalised host that passes the look-alike checks shows both forms; one that
// fails them (letters of two scripts, a whole label of look-alike letters) shows its ASCII
// form alone, also when the text gives it in Unicode.
TEST(DisplayText, InternationalisedHostsShowTheirOtherFormUnlessTheyLookAlike)
{
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"http://m\xc3\xbcnchen.example/a", "http://m\xc3\xbcnchen.example/a (xn--mnchen-3ya.example)"},
        {"http://xn--mnchen-3ya.example", "http://xn--mnchen-3ya.example (m\xc3\xbcnchen.example)"},
        // A label wholly in Cyrillic under an ASCII top-level label: its ASCII form alone; under
        // a Cyrillic one, its own form.
        {"https://\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.example", "https://xn--e1afmkfd.example"},
        {"https://\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.\xd1\x80\xd1\x84",
         "https://\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.\xd1\x80\xd1\x84 (xn--e1afmkfd.xn--p1ai)"},
        // Latin with Cyrillic o, with Greek omicron, a third label of Cyrillic look-alikes.
        {"http://dunm\xd0\xbe\xd0\xber.example:3000/swap", "http://xn--dunmr-myea.example:3000/swap"},
        {"http://xn--dunmr-myea.example", "http://xn--dunmr-myea.example"},
        {"http://dunm\xce\xbf\xce\xbfr.example", "http://xn--dunmr-ucea.example"},
        {"https://\xd0\xb0\xd1\x80\xd1\x80\xd3\x8f\xd0\xb5.example/", "https://xn--80ak6aa92e.example/"},
        {"https://pay.\xd0\xb0\xd1\x80\xd1\x80\xd3\x8f\xd0\xb5.example", "https://pay.xn--80ak6aa92e.example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zyr::displayUrl(QString::fromUtf8(c.in)), QString::fromUtf8(c.shown)) << c.in;
    // Letters that read as punctuation or as another Latin letter: the ASCII form alone.
    for (const char* host : {"dunmoor.example\xe3\x83\x8e" "login.evil7.example", "dunmoor\xe3\x83\xbc" "example.example",
                             "dunmoor\xe4\xb8\x80" "example.example", "dunmoor\xcb\x90" "example.example",
                             "d\xc4\xb1nmoor.example", "\xc9\xa1" "unmoor.example",
                             "\xd0\xb0\xd1\x80\xd1\x80\xd3\x8f\xd0\xb5\xd1\x88.example"}) {
        const QString unicode = QString::fromUtf8(host);
        const QString ace = QString::fromLatin1(QUrl::toAce(unicode));
        ASSERT_FALSE(ace.isEmpty()) << host;
        EXPECT_EQ(Zyr::displayUrl("https://" + unicode), "https://" + ace) << host;
    }
    // Latin with Han, Kana or Hangul that reads as a Latin letter (the ideographic zero, the
    // Katakana ro and the Han stick, the Hangul ieung): the ASCII form alone. Latin with Han
    // or Kana that reads as none shows both forms, and so does a label of Han alone.
    for (const char* host : {"dunm\u3007\u3007r.example", "dunm\u30ed\u30edr.example", "ha\u4e28vern.example",
                             "dunm\u3147\u3147r.example", "xn--dunmr-5u3da.example"}) {
        const QString unicode = QString::fromUtf8(host);
        const QString ace = QString::fromLatin1(QUrl::toAce(unicode));
        ASSERT_FALSE(ace.isEmpty()) << host;
        EXPECT_EQ(Zyr::displayUrl("https://" + unicode), "https://" + ace) << host;
    }
    for (const char* host : {"\u6771\u4eacshop.example", "zorb\u3072\u3089\u304c\u306a.example", "\u65e5\u672c.example"}) {
        const QString unicode = QString::fromUtf8(host);
        const QString ace = QString::fromLatin1(QUrl::toAce(unicode));
        EXPECT_EQ(Zyr::displayUrl("https://" + unicode), "https://" + unicode + " (" + ace + ")") << host;
    }
    for (const char* plain : {"http://dunmoor.example", "http://localhost:3000", "127.0.0.1", "null", ""})
        EXPECT_EQ(Zyr::displayUrl(plain), plain);
    EXPECT_EQ(Zyr::displayUrl(QString("http://evil.example/") + QChar(0x202E)), "http://evil.example/[U+202E]");
}

}  // namespace
