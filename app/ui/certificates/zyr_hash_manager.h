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

#include <QObject>
#include <QStringList>
#include <QVariantList>

class QTimer;

class ZyrHashManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int maxWordsCount READ maxWordsCount WRITE setMaxWordsCount NOTIFY maxWordsCountChanged)
    Q_PROPERTY(QVariantList wordsModel READ wordsModel NOTIFY modelUpdated)
public:
    static constexpr int kClipboardMs = 60000;

    explicit ZyrHashManager(QObject* parent = nullptr);
    ~ZyrHashManager() override;

    Q_INVOKABLE void generateWords(int count);
    Q_INVOKABLE void copyWordsToClipboard();
    // The clipboard's text split at white space (at most maxWordsCount words) becomes the word
    // list; true.
    Q_INVOKABLE bool pasteWordsFromClipboard();
    Q_INVOKABLE void updateWord(const QString& word, int index);
    Q_INVOKABLE void clearData();
    Q_INVOKABLE QString getHash() const;

    int maxWordsCount() const { return m_maxWords; }
    void setMaxWordsCount(int count);
    QVariantList wordsModel() const;
    QStringList words() const { return m_words; }

signals:
    void maxWordsCountChanged();
    void modelUpdated();

private:
    void clearClipboard();

    QStringList m_words;
    int m_maxWords = 24;
    QString m_copied;  // what this object last put on the clipboard
    QTimer* m_clipboardTimer = nullptr;
};
