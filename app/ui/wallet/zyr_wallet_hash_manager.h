// The seed material of wallet creation and restore ("walletHashManager"): seed words or a
// recovery file, and the recovery hash the screens hand to wallet creation as the new
// wallet's seed. The same words or file must always give the same hash, so both rules stay
// as wallets were made with them:
//   version 1: "0x" + lower-case SHA-256 of the words joined with nothing, then the password;
//   version 2: "0x" + upper-case SHA3-256 of the words joined by single blanks (no password).
// The words of a new wallet come from the English word list; a restore checks each typed or
// pasted word against that list (isListWord, wordsOutsideList) so a typo is caught before it
// makes another, empty wallet. The check never changes the hash: a phrase of list words
// hashes as it always did. A swap of two list words cannot be caught (the phrase carries no
// checksum).
// A recovery file hashes as "0x" + lower-case SHA-256 of its data (plus the password in
// version 1 only). Words and password are read as UTF-8.
//
// Empty material never gives a hash: when the random source fails, or no words or recovery
// data are held, the hash is empty and the screens cannot create a wallet from it. The
// words, the password, the recovery data and the hash are never logged. Main thread only.
#pragma once

#include "app/ui/wallet/zyr_hash_manager.h"
#include "app/core/zyr_thread_checks.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class QQmlContext;

class WalletHashManager : public ZyrHashManager {
    Q_OBJECT
    Q_PROPERTY(int walletVersion READ walletVersion WRITE setWalletVersion NOTIFY walletVersionChanged)
public:
    static constexpr qint64 kMaxRecoveryFileBytes = 64 * 1024;

    explicit WalletHashManager(QObject* parent = nullptr);

    // Borrowed; publishes the words as "wordsModel" there.
    void setContext(QQmlContext* context);
    Q_INVOKABLE void forceWordsModelUpdate();

    int walletVersion() const { ZYR_ASSERT_MAIN_THREAD(); return m_version; }
    void setWalletVersion(int version);

    Q_INVOKABLE void setWordsNumber(int count);
    Q_INVOKABLE void generateNewWords(const QString& password);
    Q_INVOKABLE void getHashForWords(const QString& password);
    QString calculateHash(const QStringList& words, const QString& password) const;
    Q_INVOKABLE void clearWords();
    Q_INVOKABLE bool pasteClipboardWords();
    // Whether `word` is a word of the English word list, exactly as written (the list is in
    // lower case); false for an empty word.
    Q_INVOKABLE static bool isListWord(const QString& word);
    // The places (1-based, in order) of the held words that are not in the word list; a
    // place not typed yet (an empty word) is not counted.
    Q_INVOKABLE QVariantList wordsOutsideList() const;

    Q_INVOKABLE void generateNewFile(const QString& password);
    Q_INVOKABLE void getHashForFile(const QString& password);
    Q_INVOKABLE void saveFile(const QString& fileName);
    Q_INVOKABLE void openFile(const QString& fileName, const QString& password);
    // Documented no-ops outside iOS.
    Q_INVOKABLE void saveFileIOS(const QString& walletName);
    Q_INVOKABLE void openFileIOS(const QString& password);

    QString hash() const { ZYR_ASSERT_MAIN_THREAD(); return m_hash; }
    QByteArray recoveryData() const { ZYR_ASSERT_MAIN_THREAD(); return m_data; }

signals:
    void setHashString(const QString& hash);
    void fileError();
    void setFileName(const QString& fileName);
    void walletVersionChanged();
    void clipboardError();
    void fileSaved();
    void fileOpened();

private:
    static QString s_localPath(const QString& fileName);

    QPointer<QQmlContext> m_context;
    QString m_hash;
    QByteArray m_data;
    int m_version = 2;
    int m_wordsNumber = 24;
};
