// Texts from outside as the approval popups show them: cut at a bound, format characters
// written visibly, an internationalised host in both forms.
#include "app/core/zyr_display_text.h"

#include <gtest/gtest.h>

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

TEST(DisplayText, InternationalisedHostsShowTheirOtherForm)
{
    const QString unicode = QString::fromUtf8("http://dunm\xd0\xbe\xd0\xber.example:3000/swap");
    EXPECT_EQ(Zyr::displayUrl(unicode), unicode + " (xn--dunmr-myea.example)");
    EXPECT_EQ(Zyr::displayUrl("http://xn--dunmr-myea.example"),
              QString::fromUtf8("http://xn--dunmr-myea.example (dunm\xd0\xbe\xd0\xber.example)"));
    for (const char* plain : {"http://dunmoor.example", "http://localhost:3000", "127.0.0.1", "null", ""})
        EXPECT_EQ(Zyr::displayUrl(plain), plain);
    EXPECT_EQ(Zyr::displayUrl(QString("http://evil.example/") + QChar(0x202E)), "http://evil.example/[U+202E]");
}

}  // namespace
