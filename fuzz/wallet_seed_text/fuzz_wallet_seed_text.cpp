// Arbitrary bytes as a recovery file, as pasted seed words and as the stored address book:
// no reader may crash, pasted words hold only letters and hyphens and never exceed the
// limit, and a book that reads is an array.
#include "app/core/zyr_random_file.h"
#include "app/ui/wallet/zyr_seed_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& recoveryPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.walletbackup"));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    {
        QFile file(recoveryPath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
            file.close();
            (void)Zyr::RandomFile().loadDataFromFile(recoveryPath());
        }
    }

    const int limit = size ? data[0] % 30 : 24;
    const QStringList words = ZyrSeedText::parseWords(QString::fromUtf8(bytes), limit);
    if (words.size() > limit)
        std::abort();
    for (const QString& w : words)
        for (const QChar c : w)
            if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-'))
                std::abort();

    QJsonArray book;
    QString error;
    if (!ZyrSeedText::parseAddressBook(bytes, book, error) && error.isEmpty())
        std::abort();
    return 0;
}
