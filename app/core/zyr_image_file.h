// Images read from a path (a QR code's picture the user picks, an image a screen asks for by
// its path): through the one reader, so that a FIFO, a socket or a device under the name never
// holds a thread and is refused at once, at most maxBytes of it, and decoded from those bytes
// in memory with a bound on its pixels (read scaled down above scaleToPixels). Nothing here
// opens the path another way. Any thread: it touches only the path given; the caller decides
// where a large image is decoded (never on the window's thread).
#pragma once

#include <QImage>
#include <QString>

namespace Zyr::ImageFiles {

struct Limits {
    qint64 maxBytes = 64LL * 1024 * 1024;
    qint64 maxPixels = 50LL * 1000 * 1000;
    qint64 scaleToPixels = 0;  // 0: read at its own size
};

enum class Outcome { Read, Missing, NotRegular, TooLarge, TooManyPixels, Undecodable, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    QImage image;  // null unless Read
    int err = 0;   // the errno of a failed read
};

// The image at path (a local path, or a "file://" URL's text as a file dialog gives it).
Result readImage(const QString& path, const Limits& limits = {});

// What an outcome other than Read means to the user, naming the file (shown as plain text).
QString refusalText(const Result& result, const QString& path, const Limits& limits = {});

}  // namespace Zyr::ImageFiles
