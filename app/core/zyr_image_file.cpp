// Images read through the one reader; see zyr_image_file.h.
#include "app/core/zyr_image_file.h"

#include "app/core/zyr_display_text.h"
#include "app/core/zyr_private_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Zyr::ImageFiles {

namespace {

QString s_localPath(const QString& path)
{
    return path.startsWith(QLatin1String("file://")) ? QUrl(path).toLocalFile() : path;
}

}  // namespace

Result readImage(const QString& path, const Limits& limits)
{
    Result result;
    const QString local = s_localPath(path);
    // A size told by the file system spares reading a file far past the bound (stat opens
    // nothing, so it never waits on what the name holds).
    const QFileInfo info(local);
    // A negative maxBytes switches off this check and the one after the read. A size equal to the
    // bound passes: at 64 MiB, 67108864 bytes go on and 67108865 are refused. Whatever is not a
    // regular file falls through, for readRegular to classify.
    if (info.isFile() && limits.maxBytes >= 0 && info.size() > limits.maxBytes) {
        result.outcome = Outcome::TooLarge;
        return result;
    }
    QByteArray bytes;
    switch (Zyr::PrivateFiles::readRegular(local, &bytes, &result.err, limits.maxBytes)) {
    case Zyr::PrivateFiles::ReadResult::Read:
        break;
    case Zyr::PrivateFiles::ReadResult::Missing:
        result.outcome = Outcome::Missing;
        return result;
    case Zyr::PrivateFiles::ReadResult::NotRegular:
        result.outcome = Outcome::NotRegular;
        return result;
    case Zyr::PrivateFiles::ReadResult::Failed:
        result.outcome = Outcome::Failed;
        return result;
    }
    if (limits.maxBytes >= 0 && bytes.size() > limits.maxBytes) {
        result.outcome = Outcome::TooLarge;  // it grew since it was measured
        return result;
    }
    // The buffer refers to bytes without copying them, so bytes must stay alive and unchanged
    // until the reader is done.
    QBuffer buffer(&bytes);  // opened by the reader
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // The product is taken in 64 bits, since 100000 x 100000 overflows an int. An invalid QSize is
    // (-1, -1), whose product would be 1, hence the explicit 0.
    const qint64 pixels = size.isValid() ? qint64(size.width()) * qint64(size.height()) : 0;
    if (limits.maxPixels > 0 && pixels > limits.maxPixels) {
        result.outcome = Outcome::TooManyPixels;
        return result;
    }
    if (limits.scaleToPixels > 0 && pixels > limits.scaleToPixels) {
        // Both sides shrink by the square root of the pixel ratio, which keeps the proportions:
        // 4000 x 3000 with a target of 3000000 gives f = 0.5 and 2000 x 1500. The lower bound of 1
        // keeps a very thin image from getting a side of 0.
        const double f = std::sqrt(double(limits.scaleToPixels) / double(pixels));
        reader.setScaledSize(QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f))));
    }
    result.image = reader.read();
    result.outcome = result.image.isNull() ? Outcome::Undecodable : Outcome::Read;
    return result;
}

QString refusalText(const Result& result, const QString& path, const Limits& limits)
{
    const QString shown = Zyr::displayLine(s_localPath(path), 256);
    switch (result.outcome) {
    case Outcome::Read:
        return {};
    case Outcome::Missing:
        return QCoreApplication::translate("ZyrImageFiles", "File not found: %1").arg(shown);
    case Outcome::NotRegular:
        return QCoreApplication::translate("ZyrImageFiles", "%1 is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. "
                    "Choose an image file.")
            .arg(shown);
    case Outcome::TooLarge:
        // Whole division drops a fraction: a bound of 1.5 MiB is shown as 1. Both values go into
        // one arg() call, so a "%1" inside the file name is not taken for a placeholder.
        return QCoreApplication::translate("ZyrImageFiles", "Image file is too large (over %1 MiB): %2")
            .arg(QString::number(limits.maxBytes / (1024 * 1024)), shown);
    case Outcome::TooManyPixels:
        return QCoreApplication::translate("ZyrImageFiles", "Image is too large (over %1 megapixels): %2")
            .arg(QString::number(limits.maxPixels / (1000 * 1000)), shown);
    case Outcome::Undecodable:
        return QCoreApplication::translate("ZyrImageFiles", "Failed to load image: %1").arg(shown);
    case Outcome::Failed:
        break;
    }
    return QCoreApplication::translate("ZyrImageFiles", "The image %1 could not be read: %2").arg(shown, qt_error_string(result.err));
}

}  // namespace Zyr::ImageFiles
