// Texts from outside (a dApp's name, address and description, a site's origin) as the
// confirmation popups show them, so that what the user reads is what was sent:
// - every invisible format character (Unicode category Cf: bidirectional controls such as
//   U+202E, zero-width characters, the byte-order mark, tag characters) is written visibly
//   as "[U+202E]", so it can neither reorder nor hide what stands around it;
// - so is every letter or mark that draws nothing (Hangul fillers, the braille blank,
//   variation selectors and the like, outside Cf) and every blank other than the plain
//   space, the no-break space and the ideographic space;
// - a letter carries at most kMaxStackedMarks combining marks: the rest are written as
//   "[U+0301]" too, so a stack of them cannot draw over the rows above and below;
// - the line and paragraph separators U+2028 and U+2029 are written so in every text; a
//   single-line text (displayLine) also writes its other line breaks (CR, LF, VT, FF, NEL)
//   and control characters as "[U+000A]" and the like, so it cannot draw a row of its own,
//   and writes each run of two or more plain, no-break and ideographic spaces as one plain
//   space, so a
//   wrapped line cannot show a fake row under it; a description (displayDescription) keeps
//   its lines, collapses each run of blank lines into one and drops the blank lines at
//   either end;
// - a text is cut at a bound, with "…" in place of the rest;
// - the host of a web address is also given in its other form: the ASCII form ("xn--…")
//   beside an internationalised host whose labels pass the look-alike checks the browsers
//   use (Unicode's security mechanisms, through ICU's spoof checker: the highly restrictive
//   level, invisible characters, mixed digits, a label wholly of another script that looks
//   Latin, Latin mixed with Han, Kana or Hangul that reads as a Latin letter); a host that
//   fails them is shown in its ASCII form alone, its Unicode letters nowhere.
// No state; any thread.
#pragma once

#include <QString>

namespace Zyr {

// The bounds of what a dApp says of itself, in characters.
constexpr int kDisplayNameChars = 256;
constexpr int kDisplayUrlChars = 256;
constexpr int kDisplayDescriptionChars = 1024;

// `text` cut at `maxChars` characters with "…" (never inside a surrogate pair); no cut when
// maxChars <= 0 or the text is short enough.
QString cutText(const QString& text, int maxChars);
constexpr int kMaxStackedMarks = 2;

// `text` cut as cutText does, then every Cf character, invisible letter, odd blank and
// excess combining mark written as "[U+XXXX]".
QString displayText(const QString& text, int maxChars = 0);
// displayText with every line break and control character written as "[U+XXXX]" too.
QString displayLine(const QString& text, int maxChars = 0);
// displayText over the lines of a description, blank runs collapsed (see above).
QString displayDescription(const QString& text, int maxChars = 0);
// `text` as displayLine gives it; when it is an address whose host is internationalised,
// followed by " (" + the host's other form + ")": the ASCII form after a Unicode host, the
// Unicode form after an "xn--" host; a look-alike host (see above) in its ASCII form alone.
QString displayUrl(const QString& text, int maxChars = 0);

// The first character of `text` that cannot be seen or that turns the direction of what
// follows: a format character (zero-width spaces and joiners, direction marks, embeddings,
// overrides and isolates, the byte order mark), a control character or line break, a letter
// that draws nothing (the Hangul fillers); 0 when there is none. A name holding one looks like
// another name.
char32_t hiddenCharacter(const QString& text);

// Unicode's skeleton of `text` (ICU's confusable mapping): texts that look alike ("alice" in
// Latin, in Cyrillic "а" and Latin, in fullwidth letters) have one skeleton. `text` itself when
// the checker cannot be had.
QString lookalikeSkeleton(const QString& text);

}  // namespace Zyr
