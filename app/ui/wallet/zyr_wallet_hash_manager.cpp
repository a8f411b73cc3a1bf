// Wallet seed material; see zyr_wallet_hash_manager.h.
#include "app/ui/wallet/zyr_wallet_hash_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_random_file.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QDebug>
#include <QFileInfo>
#include <QQmlContext>
#include <QSet>

WalletHashManager::WalletHashManager(QObject* parent) : ZyrHashManager(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    setMaxWardsCount(24);
}

void WalletHashManager::setContext(QQmlContext* context)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_context = context;
    forceWordsModelUpdate();
    emit setHashString(m_hash);
}

void WalletHashManager::forceWordsModelUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    // m_context is a QPointer and turns null when the context is destroyed, so this covers both a
    // context never set and one already gone.
    if (m_context)
        m_context->setContextProperty(QStringLiteral("wordsModel"), QVariant(words()));
}

// Switches the hashing rule but leaves the held hash as it is; getHashForWords or getHashForFile
// must run again to give the hash of the new version.
void WalletHashManager::setWalletVersion(int version)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (version == m_version)
        return;
    m_version = version;
    emit walletVersionChanged();
}

void WalletHashManager::setWordsNumber(int count)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_wordsNumber = count;
    setMaxWardsCount(count);
}

void WalletHashManager::generateNewWords(const QString& password)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An empty draw (the random source failed) leaves no words, and so no hash.
    setWords(Zyr::RandomWords().getRandomWords(m_wordsNumber));
    getHashForWords(password);
}

// Works from the list, the password and m_version, and leaves storing the result to the caller. In
// version 1 the words "ab" and "cd" with password "x" are hashed as the bytes of "abcdx"; a
// version other than 1 or 2 gives an empty string.
QString WalletHashManager::calculateHash(const QStringList& wordList, const QString& password) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (wordList.isEmpty())
        return QString();
    if (m_version == 1) {
        QByteArray bytes = wordList.join(QString()).toUtf8();
        if (!password.isEmpty())
            bytes += password.toUtf8();
        if (bytes.isEmpty())
            return QString();
        return QStringLiteral("0x") +
               QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    if (m_version == 2)
        return calculateSHA3Hash(wordList);
    return QString();
}

void WalletHashManager::getHashForWords(const QString& password)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "Hash is generated for " << words().size() << "words";
    m_hash = calculateHash(words(), password);
    forceWordsModelUpdate();
    emit setHashString(m_hash);
}

// Drops the words and the hash but keeps m_data, so getHashForFile can still hash recovery data
// held from before.
void WalletHashManager::clearWords()
{
    ZYR_ASSERT_MAIN_THREAD();
    clearData();
    m_hash.clear();
    forceWordsModelUpdate();
    emit setHashString(m_hash);
}

bool WalletHashManager::pasteClipboardWords()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Read before clearing: clearing takes the words this object copied off the clipboard,
    // and those may be the very words being pasted.
    const QClipboard* clipboard =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    const QString text = clipboard ? clipboard->text() : QString();
    clearWords();
    // No hash is computed here: clearWords has just emptied it, and getHashForWords has to be
    // called for the pasted words.
    setWords(parseWords(text, maxWordsCount()));
    forceWordsModelUpdate();
    return true;
}

bool WalletHashManager::isListWord(const QString& word)
{
    // Loaded once: the list is a resource of the program and never changes while it runs.
    static const QSet<QString> s_list = [] {
        const QStringList words = Zyr::RandomWords().words();
        return QSet<QString>(words.cbegin(), words.cend());
    }();
    return !word.isEmpty() && s_list.contains(word);
}

// Empty places are skipped but still count in the numbering: held words "" and "qqq", with "qqq"
// not in the list, give the single place 2.
QVariantList WalletHashManager::wordsOutsideList() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList places;
    const QStringList held = words();
    for (qsizetype i = 0; i < held.size(); ++i) {
        const QString word = held.at(i).trimmed();
        if (!word.isEmpty() && !isListWord(word))
            places.append(static_cast<int>(i + 1));
    }
    return places;
}

void WalletHashManager::generateNewFile(const QString& password)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_data = Zyr::RandomFile().generateRandomData();
    getHashForFile(password);
}

// Shares m_hash with the word path, so whichever of the two was computed last is what hash()
// returns.
void WalletHashManager::getHashForFile(const QString& password)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_data.isEmpty()) {
        m_hash.clear();  // no recovery data (a failed draw or load): no seed
    } else {
        QCryptographicHash hasher(QCryptographicHash::Sha256);
        hasher.addData(m_data);
        if (m_version == 1 && !password.isEmpty())
            hasher.addData(password.toUtf8());
        m_hash = QStringLiteral("0x") + QString::fromLatin1(hasher.result().toHex());
    }
    emit setHashString(m_hash);
}

QString WalletHashManager::s_localPath(const QString& fileName)
{
    QString path = fileName;
    path.remove(QStringLiteral("file:///"));
    // What remains of a Unix file URL lost its leading slash with the scheme.
    if (fileName.startsWith(QLatin1String("file:///")) && !path.startsWith(QLatin1Char('/')) &&
        !(path.size() > 1 && path.at(1) == QLatin1Char(':')))
        path.prepend(QLatin1Char('/'));
    return path;
}

void WalletHashManager::saveFile(const QString& fileName)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString path = s_localPath(fileName);
    // With no data held the write is not even tried, so a file already at that path is not
    // replaced by an empty one.
    if (!m_data.isEmpty() && Zyr::RandomFile().saveDataToFile(path, m_data))
        emit setFileName(path);
    else
        emit fileError();
}

// Only loads: the password is unused, and m_hash still belongs to the former material until
// getHashForFile is called.
void WalletHashManager::openFile(const QString& fileName, const QString& password)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(password);
    const QString path = s_localPath(fileName);
    const QFileInfo info(path);
    // Checked before reading, so an oversized file is not pulled into memory; exactly 65536 bytes
    // still passes.
    if (!info.isFile() || info.size() > kMaxRecoveryFileBytes) {
        qWarning() << "[WalletHashManager] not a recovery file (missing or over 64 KiB)";
        emit fileError();
        return;
    }
    // Kept in a local until it proves non-empty, so a failed load leaves the earlier m_data in
    // place.
    const QByteArray data = Zyr::RandomFile().loadDataFromFile(path);
    if (data.isEmpty()) {
        emit fileError();
        return;
    }
    emit setFileName(path);
    m_data = data;
}

void WalletHashManager::saveFileIOS(const QString& walletName)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(walletName);
    qDebug() << "[WalletHashManager::saveFileIOS] Not iOS platform, ignoring";
}

void WalletHashManager::openFileIOS(const QString& password)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(password);
    qDebug() << "[WalletHashManager::openFileIOS] Not iOS platform, ignoring";
}
