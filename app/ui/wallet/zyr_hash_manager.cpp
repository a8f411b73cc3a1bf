// Seed-phrase words; see zyr_hash_manager.h.
#include "app/ui/wallet/zyr_hash_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_seed_text.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>

namespace {

QString s_word(quint32 index)
{
    static const char consonants[] = "bdfghjklmnprstvz";  // 16
    static const char vowels[] = "aeiou";                 // 5
    QString word;
    word += QLatin1Char(consonants[index % 16]);
    index /= 16;
    word += QLatin1Char(vowels[index % 5]);
    index /= 5;
    word += QLatin1Char(consonants[index % 16]);
    index /= 16;
    word += QLatin1Char(vowels[index % 5]);
    return word;
}

QClipboard* s_clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

ZyrHashManager::ZyrHashManager(QObject* parent) : QObject(parent), m_clipboardTimer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_clipboardTimer->setSingleShot(true);
    m_clipboardTimer->setInterval(kClipboardMs);
    connect(m_clipboardTimer, &QTimer::timeout, this, &ZyrHashManager::clearClipboard);
}

ZyrHashManager::~ZyrHashManager()
{
    clearClipboard();
}

void ZyrHashManager::generateWords(int count)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_words.clear();
    for (int i = 0; i < count; ++i)
        m_words << s_word(QRandomGenerator::system()->bounded(6400u));
    emit modelUpdated();
}

void ZyrHashManager::copyWordsToClipboard()
{
    ZYR_ASSERT_MAIN_THREAD();
    QClipboard* clipboard = s_clipboard();
    if (!clipboard)
        return;
    m_copied = m_words.join(QLatin1Char(' '));
    clipboard->setText(m_copied);
    m_clipboardTimer->start();
}

void ZyrHashManager::clearClipboard()
{
    m_clipboardTimer->stop();
    QClipboard* clipboard = s_clipboard();
    if (clipboard && !m_copied.isEmpty() && clipboard->text() == m_copied)
        clipboard->clear();
    m_copied.clear();
}

QStringList ZyrHashManager::parseWords(const QString& text, int maxWords)
{
    return ZyrSeedText::parseWords(text, maxWords);
}

bool ZyrHashManager::pasteWordsFromClipboard()
{
    ZYR_ASSERT_MAIN_THREAD();
    QClipboard* clipboard = s_clipboard();
    m_words = parseWords(clipboard ? clipboard->text() : QString(), m_maxWords);
    emit modelUpdated();
    return true;
}

void ZyrHashManager::updateWord(const QString& word, int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= 1024)
        return;
    while (m_words.size() <= index)
        m_words << QString();
    m_words[index] = word;
    emit modelUpdated();
}

void ZyrHashManager::setWords(const QStringList& words)
{
    m_words = words;
    emit modelUpdated();
}

void ZyrHashManager::clearData()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_words.clear();
    clearClipboard();
    emit modelUpdated();
}

QString ZyrHashManager::getHash() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return calculateSHA3Hash(m_words);
}

QString ZyrHashManager::calculateSHA3Hash(const QStringList& words)
{
    // No words is no seed: an empty answer, never the digest of nothing.
    if (words.isEmpty())
        return QString();
    return calculateSHA3Hash(words.join(QLatin1Char(' ')).toUtf8());
}

QString ZyrHashManager::calculateSHA3Hash(const QByteArray& bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha3_256);
    return QStringLiteral("0x") + QString::fromLatin1(digest.toHex().toUpper());
}

void ZyrHashManager::setMaxWardsCount(int count)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (count == m_maxWords)
        return;
    m_maxWords = count;
    emit maxWordsCountChanged();
}

QVariantList ZyrHashManager::wordsModel() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList list;
    for (const QString& w : m_words)
        list << w;
    return list;
}
