// Readers of pasted seed words and the stored address book; see zyr_seed_text.h.
#include "app/ui/wallet/zyr_seed_text.h"

#include "app/core/zyr_json_parses.h"

#include <QJsonDocument>
#include <QJsonParseError>

// Reduces pasted text to candidate words and checks that a stored address book is a JSON array;
// neither checks words or contacts any further.
QStringList ZyrSeedText::parseWords(const QString& text, int maxWords)
{
    QStringList words;
    // Needed for the limit below: with 0, the size after the first word is 1 and would never equal
    // maxWords.
    if (maxWords <= 0)
        return words;
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString word;
        // Numbering and punctuation fall away and case is kept: "1.Apple" gives "Apple", while
        // "12." gives nothing and does not count towards maxWords.
        for (const QChar c : part)
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-')
                word += c;
        if (word.isEmpty())
            continue;
        words << word;
        if (words.size() == maxWords)
            break;
    }
    return words;
}

bool ZyrSeedText::parseAddressBook(const QByteArray& stored, QJsonArray& out, QString& error)
{
    QJsonParseError parse;
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(stored, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = QStringLiteral("JSON parse error: ") + parse.errorString();
        return false;
    }
    if (!doc.isArray()) {
        error = QStringLiteral("Unexpected JSON root type, expected array");
        return false;
    }
    // Reached only on success, so `out` keeps its former content after a failure.
    out = doc.array();
    return true;
}
