// Arbitrary bytes as the image file a user picks for a QR scan.
#include "app/ui/qrscanner/zyr_barcode_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Both live until the process ends: destroying Qt's application object from an exit handler
// after libFuzzer has finished crashes inside Qt.
QCoreApplication* s_app = nullptr;
QTemporaryDir* s_dir = nullptr;
// So the folder goes at exit all the same (its object never ends, see above).
std::string s_dirPath;
void removeDir()
{
    std::error_code ec;
    std::filesystem::remove_all(s_dirPath, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    s_app = new QCoreApplication(*argc, *argv);
    s_dir = new QTemporaryDir();
    s_dirPath = s_dir->path().toStdString();
    std::atexit(removeDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = s_dir->filePath(QStringLiteral("input.img"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ZyrQrScanner::ZyrBarcodeReader reader;
    const ZyrQrScanner::Barcode barcode = reader.decodeFromFile(QStringLiteral("file://") + path);
    // A decoded barcode always carries its format; an invalid one carries nothing.
    if (barcode.isValid == (barcode.format == ZyrQrScanner::BarcodeFormat::None))
        __builtin_trap();
    QFile::remove(path);
    return 0;
}
