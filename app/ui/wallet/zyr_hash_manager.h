// The seed-phrase words of a certificate made from a seed ("certSeedManager"): random words
// for a new certificate, or the words the user types or pastes to recover one, and their
// digest, which is all that leaves this object ("0x" and the 64 upper-case hexadecimal digits
// of SHA3-256 over the words joined by single blanks).
//
// The words are secrets: they are never logged. Words this object put on the clipboard are
// taken off it again after 60 s, and when the words are cleared (the end of the flow), unless
// the clipboard has changed since. New words are drawn from the system's random source out of
// 6400 made-up four-letter words (about 12.6 bits each). Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QStringList>
#include <QVariantList>

class QTimer;

class ZyrHashManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int maxWordsCount READ maxWordsCount WRITE setMaxWardsCount NOTIFY maxWordsCountChanged)
    Q_PROPERTY(QVariantList wordsModel READ wordsModel NOTIFY modelUpdated)
public:
    static constexpr int kClipboardMs = 60000;

    explicit ZyrHashManager(QObject* parent = nullptr);
    ~ZyrHashManager() override;

    Q_INVOKABLE void generateWords(int count);
    Q_INVOKABLE void copyWordsToClipboard();
    // The clipboard's text split at white space, each part reduced to ASCII letters and
    // hyphens, empty parts dropped, at most maxWordsCount kept, becomes the word list; true.
    Q_INVOKABLE bool pasteWordsFromClipboard();
    Q_INVOKABLE void updateWord(const QString& word, int index);
    Q_INVOKABLE void clearData();
    // The digest of the current words; empty for no words.
    Q_INVOKABLE QString getHash() const;
    // "0x" and the upper-case SHA3-256 hex of the words (UTF-8) joined by single blanks;
    // empty for an empty list.
    Q_INVOKABLE static QString calculateSHA3Hash(const QStringList& words);
    static QString calculateSHA3Hash(const QByteArray& bytes);
    Q_INVOKABLE QVariant getWords() const { ZYR_ASSERT_MAIN_THREAD(); return m_words; }

    int maxWordsCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_maxWords; }
    // The spelling is the screens' interface.
    Q_INVOKABLE void setMaxWardsCount(int count);
    void setMaxWordsCount(int count) { ZYR_ASSERT_MAIN_THREAD(); setMaxWardsCount(count); }
    QVariantList wordsModel() const;
    QStringList words() const { ZYR_ASSERT_MAIN_THREAD(); return m_words; }

    // The clipboard part of the pasting rule, for the screens' checks and the fuzzer.
    static QStringList parseWords(const QString& text, int maxWords);

signals:
    void maxWordsCountChanged();
    void modelUpdated();

protected:
    void setWords(const QStringList& words);
    void clearClipboard();

private:

    QStringList m_words;
    int m_maxWords = 24;
    QString m_copied;  // what this object last put on the clipboard
    QTimer* m_clipboardTimer = nullptr;
};
