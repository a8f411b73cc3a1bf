// The secret material of wallet creation and recovery: a block of random bytes kept in a
// recovery file the user chooses, and random words drawn from an English word list.
//
// Recovery file: the line "VorteLine-Wallet wallet recovery file\n" (38 bytes), then the
// data in standard Base64 on one line with no final line end. Files with the former
// product's header "VorteLine-Dashboard wallet recovery file\n" are read as well; only the
// current header is ever written. The file holds a wallet seed: it is created 0600
// through a temporary file that is flushed to disk and renamed over the target, so a
// crash leaves either the old file or the whole new one.
//
// Every random byte and every word index comes from the operating system's random source.
// The data is never logged. GUI thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zyr {

class RandomFile {
public:
    RandomFile() = default;

    static const QByteArray kHeader;        // current header line, with its line end
    static const QByteArray kFormerHeader;  // the former product's header line

    // 1024 random bytes (256 big-endian 32-bit values); empty when the system source fails.
    QByteArray generateRandomData();
    // Writes the recovery file; true when the whole file is in place. Empty data is refused.
    bool saveDataToFile(const QString& path, const QByteArray& data);
    // The data of a recovery file; empty for a missing file, an unknown header or no body.
    QByteArray loadDataFromFile(const QString& path);
};

class RandomWords {
public:
    // Loads the word list resource; an unreadable resource leaves the list empty.
    RandomWords();
    // On a given word list file (one word a line).
    explicit RandomWords(const QString& listPath);

    // `count` words drawn independently and uniformly (repetition possible); empty when
    // count is 0 or less, the list is empty, or the system source fails.
    QStringList getRandomWords(int count) const;
    const QStringList& words() const { return m_words; }

private:
    QStringList m_words;
};

}  // namespace Zyr
