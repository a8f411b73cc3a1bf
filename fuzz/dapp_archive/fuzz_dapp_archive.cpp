// Fuzz target of the dApp archive reader: arbitrary bytes as an archive.
//  - listing and reading every entry never crashes and never returns more than the bound;
//  - extraction into a scratch folder writes nothing outside it, and leaves no link inside it.
#include "app/web3/dapps/zyr_zip.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_dapp_archive: %s\n", what);
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QBuffer buf(&bytes);
        ZyrZip::UnpackZip reader(&buf);
        const auto infos = reader.fileInfoList();
        for (int i = 0; i < infos.size() && i < 64; ++i)
            check(reader.fileData(infos[i].filePath).size() <= ZyrZip::kMaxEntryBytes, "entry beyond the bound");
    }
    QTemporaryDir outer;
    if (!outer.isValid())
        return 0;
    const QString archive = outer.filePath(QStringLiteral("a.zip"));
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(bytes);
    }
    const QString dest = outer.filePath(QStringLiteral("dest"));
    ZyrZip::fileDecompression(archive, dest);
    QDirIterator top(outer.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (top.hasNext()) {
        const QString name = QFileInfo(top.next()).fileName();
        check(name == QLatin1String("a.zip") || name == QLatin1String("dest"), "written outside the destination");
    }
    QDirIterator it(dest, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        check(!it.fileInfo().isSymLink(), "a link was written");
    }
    return 0;
}
