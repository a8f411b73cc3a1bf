// Reader of dApp archives (zip). dApp archives arrive over plain HTTP or from a file the user
// picks, so everything here treats the archive as hostile:
// - entries are read through libzip, which checks every CRC-32 as the data is streamed;
// - an archive is refused before anything is written when it declares more than
//   kMaxEntries entries, more than kMaxTotalBytes of content, or a compression ratio above
//   kMaxRatio; the bytes actually produced are counted against the same bounds;
// - extraction goes to a scratch folder beside the destination and is moved in only when every
//   entry came out whole, so a failed extraction leaves nothing half-written;
// - entry paths are cleaned and kept inside the destination (".." that climbs out is skipped);
//   link entries are never written, and nothing is written through a link already on disk.
// Content of one entry (fileData) is held in memory and bounded by kMaxEntryBytes; extraction
// streams entries to disk in small pieces. One thread at a time per reader.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>

namespace ZyrZip {

inline constexpr qint64 kMaxEntries = 20000;
inline constexpr qint64 kMaxTotalBytes = qint64(1) << 30;       // 1 GiB unpacked per archive
inline constexpr qint64 kMaxEntryBytes = qint64(256) << 20;     // 256 MiB for one in-memory entry
inline constexpr qint64 kMaxRatio = 200;                        // unpacked / packed, whole archive
inline constexpr qint64 kRatioFloorBytes = qint64(16) << 20;    // ratio checked above this size

struct ZipFileInfo {
    QString filePath;  // cleaned path, empty for an unsupported entry
    bool isDir = false;
    bool isFile = false;
    bool isSymLink = false;
    QFileDevice::Permissions permissions;
    quint32 crc = 0;
    qint64 size = 0;
    QDateTime lastModified;
    bool isValid() const { return isDir || isFile || isSymLink; }
};

quint16 readUShort(const uchar* data);
quint32 readUInt(const uchar* data);
void writeUShort(uchar* data, quint16 value);
void writeUInt(uchar* data, quint32 value);
QDateTime readMSDosDate(const uchar* src);
void writeMSDosDate(uchar* dest, const QDateTime& dt);
QFileDevice::Permissions modeToPermissions(quint32 mode);
quint32 permissionsToMode(QFileDevice::Permissions perms);
// Removes "\" (as "/"), leading "." and "/" characters and trailing "/".
QString cleanEntryPath(const QString& raw);

class UnpackZipPrivate;

class UnpackZip {
    Q_DECLARE_TR_FUNCTIONS(UnpackZip)

public:
    enum Status { NoError = 0, FileReadError = 1, FileOpenError = 3, FilePermissionsError = 4, FileError = 5 };

    UnpackZip(const QString& archive, QIODevice::OpenMode mode);
    explicit UnpackZip(QIODevice* device);  // borrowed; must outlive the reader
    ~UnpackZip();
    UnpackZip(const UnpackZip&) = delete;
    UnpackZip& operator=(const UnpackZip&) = delete;

    bool isReadable() const;
    bool exists() const;
    int count() const;
    QList<ZipFileInfo> fileInfoList() const;
    ZipFileInfo entryInfoAt(int index) const;
    // Whole content of the first entry with this raw name; empty when absent, refused, corrupt
    // (CRC) or larger than kMaxEntryBytes.
    QByteArray fileData(const QString& name) const;
    // False, with what went wrong in `why` (a sentence part, when given), when the archive
    // cannot be unpacked whole; nothing is then left in the destination.
    bool extractAll(const QString& destinationDir, QString* why = nullptr) const;
    Status status() const;
    void close();
    QIODevice* device() const;

private:
    std::unique_ptr<UnpackZipPrivate> d;
};

// Opens the archive, creates the destination and unpacks every entry into it.
bool fileDecompression(QString archivePath, const QString& destinationDir, QString* why = nullptr);

}  // namespace ZyrZip
