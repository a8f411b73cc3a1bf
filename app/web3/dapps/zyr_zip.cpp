/*
 * Reads zip archives through libzip and unpacks them under limits on size, entry count and
 * compression ratio. The archive is indexed on first use: scanFiles fills one list of entries, and
 * the listing, fileData and extractAll all work from it by position. libzip gives names, sizes and
 * content, while a separate walk of the central directory gives the fields it does not offer.
 * extractAll checks the declared sizes, writes into a scratch folder, syncs it and only then moves
 * the tree into place, so a damaged entry is found before installed files are touched.
 */
#include "app/web3/dapps/zyr_zip.h"

#include "sdk/core/zyr_file_utils.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace ZyrZip {

// Zip fields are little-endian and may lie at odd offsets, so they are put together byte by byte:
// 0x50 0x4B gives 0x4B50 on any host. The caller must make sure the bytes are there.
quint16 readUShort(const uchar* data) { return quint16(data[0] | (data[1] << 8)); }
quint32 readUInt(const uchar* data) { return quint32(readUShort(data)) | (quint32(readUShort(data + 2)) << 16); }
void writeUShort(uchar* data, quint16 value) {
    data[0] = uchar(value & 0xff);
    data[1] = uchar(value >> 8);
}
void writeUInt(uchar* data, quint32 value) {
    writeUShort(data, quint16(value & 0xffff));
    writeUShort(data + 2, quint16(value >> 16));
}

// The high half is the date (seven bits of year from 1980, four of month, five of day), the low
// half the time, with seconds halved. A year field of 45 is 2025 and a seconds field of 29 is 58.
// Impossible values, such as month 0, give a null QDateTime.
QDateTime readMSDosDate(const uchar* src) {
    const quint32 v = readUInt(src);
    const QDate date(int(v >> 25) + 1980, int((v >> 21) & 0x0F), int((v >> 16) & 0x1F));
    const QTime time(int((v >> 11) & 0x1F), int((v >> 5) & 0x3F), int(v & 0x1F) * 2);
    if (!date.isValid() || !time.isValid()) return QDateTime();
    return QDateTime(date, time);
}

// The inverse of readMSDosDate, with odd seconds rounded down: 59 is stored as 29 and reads back
// as 58. An invalid time is stored as 0, which reads back as null because its month and day are 0.
// The year field has room for 1980 to 2107.
void writeMSDosDate(uchar* dest, const QDateTime& dt) {
    if (!dt.isValid()) {
        writeUInt(dest, 0);
        return;
    }
    const QTime t = dt.time();
    const QDate d = dt.date();
    writeUShort(dest, quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2)));
    writeUShort(dest + 2, quint16(d.day() | (d.month() << 5) | ((d.year() - 1980) << 9)));
}

// Qt has separate flags for the owner and the current user, so each owner bit sets both: 0640
// gives read and write to those two and read to the group. Bits above the lowest nine, such as
// set-user-id, are dropped.
QFileDevice::Permissions modeToPermissions(quint32 mode) {
    QFileDevice::Permissions p;
    if (mode & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0020) p |= QFileDevice::WriteGroup;
    if (mode & 0010) p |= QFileDevice::ExeGroup;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0002) p |= QFileDevice::WriteOther;
    if (mode & 0001) p |= QFileDevice::ExeOther;
    return p;
}

quint32 permissionsToMode(QFileDevice::Permissions p) {
    quint32 m = 0;
    if (p & (QFileDevice::ReadOwner | QFileDevice::ReadUser)) m |= 0400;
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteUser)) m |= 0200;
    if (p & (QFileDevice::ExeOwner | QFileDevice::ExeUser)) m |= 0100;
    if (p & QFileDevice::ReadGroup) m |= 0040;
    if (p & QFileDevice::WriteGroup) m |= 0020;
    if (p & QFileDevice::ExeGroup) m |= 0010;
    if (p & QFileDevice::ReadOther) m |= 0004;
    if (p & QFileDevice::WriteOther) m |= 0002;
    if (p & QFileDevice::ExeOther) m |= 0001;
    return m;
}

// Leading dots and slashes all go, not just "./": "../a/b/" becomes "a/b" and ".hidden" becomes
// "hidden". A name made only of them becomes empty, which confinedPath refuses.
QString cleanEntryPath(const QString& raw) {
    QString p = raw;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    qsizetype start = 0;
    while (start < p.size() && (p[start] == QLatin1Char('.') || p[start] == QLatin1Char('/'))) ++start;
    p = p.mid(start);
    while (p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

namespace {

// The three signatures are written as readUInt returns them; in the file each starts with the
// bytes "PK".
constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;
constexpr qint64 kChunk = 64 * 1024;

struct Entry {
    QByteArray rawName;
    // These defaults stand when the central directory walk does not match libzip's list; 20 is the
    // highest version entryReadable accepts.
    quint16 versionNeeded = 20;
    quint16 flags = 0;
    quint8 opsys = 0;
    quint32 attributes = 0;
    quint16 method = 0;
    bool encrypted = false;
    quint32 crc = 0;
    qint64 size = 0;
    qint64 compSize = 0;
    QDateTime lastModified;
};

struct RawCentral {
    quint16 versionNeeded;
    quint16 flags;
    quint32 dosTime;
};

// A path below the destination, or empty when the entry must not be written there.
QString confinedPath(const QString& cleaned) {
    if (cleaned.isEmpty() || QDir::isAbsolutePath(cleaned) || cleaned.contains(QLatin1Char(':'))) return {};
    // cleanPath resolves inner parent steps: "a/../../b" becomes "../b" and is refused below.
    const QString norm = QDir::cleanPath(cleaned);
    if (norm.isEmpty() || norm == QLatin1String(".") || norm == QLatin1String("..") ||
        norm.startsWith(QLatin1String("../")))
        return {};
    return norm;
}

}  // namespace

// The index members are mutable because the public reading methods are const yet build the index
// on first use. Nothing here locks, so one object must not be used from two threads at once.
class UnpackZipPrivate {
public:
    QIODevice* device = nullptr;
    bool ownDevice = false;
    mutable bool dirtyFileTree = true;
    mutable bool refused = false;  // over a bound: nothing may be extracted
    mutable UnpackZip::Status status = UnpackZip::NoError;
    mutable zip_t* za = nullptr;
    mutable QByteArray buffer;  // archive bytes when the device is not a named file
    mutable QList<Entry> entries;

    ~UnpackZipPrivate() {
        // Runs before the members are destroyed, which matters for buffer: libzip may still be
        // reading from it.
        if (za) zip_discard(za);
    }

    QList<RawCentral> readRawCentral() const;
    void scanFiles() const;
    ZipFileInfo fillFileInfo(int index) const;
    bool readEntry(int index, const std::function<bool(const char*, qint64)>& sink) const;
    bool entryReadable(int index, bool quiet) const;
};

// The version-needed field and flags are not offered by libzip; they come from a bounded walk
// of the central directory (used only when it agrees with libzip's count).
QList<RawCentral> UnpackZipPrivate::readRawCentral() const {
    QList<RawCentral> out;
    const qint64 size = device->size();
    // The end record takes 22 bytes and is followed by a comment of at most 65535, so it must
    // start within this tail.
    const qint64 tail = qMin<qint64>(size, 22 + 65535);
    if (!device->seek(size - tail)) return out;
    const QByteArray t = device->read(tail);
    const auto* b = reinterpret_cast<const uchar*>(t.constData());
    qint64 at = -1;
    // Searched from the back, so the last signature wins. Starting 22 bytes before the end keeps
    // the field reads below inside the tail, and with fewer than 22 bytes the loop does not run.
    for (qint64 p = t.size() - 22; p >= 0; --p) {
        if (readUInt(b + p) == kEndSig) {
            at = p;
            break;
        }
    }
    if (at < 0) return out;
    const quint16 total = readUShort(b + at + 10);
    const quint32 offset = readUInt(b + at + 16);
    const quint16 commentLen = readUShort(b + at + 20);
    if (commentLen != t.size() - at - 22) qWarning() << "ZyrZip: failed to parse zip file.";
    qDebug().noquote() << QStringLiteral("start_of_directory at %1, num_dir_entries=%2").arg(offset).arg(total);
    if (!device->seek(offset)) return out;
    for (int i = 0; i < total; ++i) {
        const QByteArray h = device->read(46);
        // A short read or a foreign signature ends the walk early; scanFiles compares the count
        // with libzip's before it uses the records.
        if (h.size() < 46) break;
        const auto* hb = reinterpret_cast<const uchar*>(h.constData());
        if (readUInt(hb) != kCentralSig) break;
        out.append({readUShort(hb + 6), readUShort(hb + 8), readUInt(hb + 12)});
        // Name, extra field and comment follow the 46 fixed bytes; lengths of 8, 0 and 4 mean a
        // step of 12 to the next record.
        const qint64 skip = qint64(readUShort(hb + 28)) + readUShort(hb + 30) + readUShort(hb + 32);
        if (!device->seek(device->pos() + skip)) break;
    }
    return out;
}

// Builds the index. Trouble shows in three ways: status is set when the device cannot be opened or
// read, refused when a limit is passed, and data that does not parse as a zip leaves the list
// empty with status unchanged.
void UnpackZipPrivate::scanFiles() const {
    if (!dirtyFileTree) return;
    if (!device->isOpen()) {
        if (!device->open(QIODevice::ReadOnly)) {
            status = UnpackZip::FileOpenError;
            return;
        }
    } else if (!device->isReadable()) {
        status = UnpackZip::FileReadError;
        return;
    }
    // Cleared before parsing, so a bad archive is looked at once and keeps its empty list; the two
    // returns above leave it set, and the next call tries again.
    dirtyFileTree = false;
    device->seek(0);
    const QByteArray sig = device->read(4);
    // The data must begin with a local header, so an archive with something in front of it, or one
    // without entries, is not taken as a zip.
    if (sig.size() < 4 || readUInt(reinterpret_cast<const uchar*>(sig.constData())) != kLocalSig) {
        qWarning() << "ZyrZip: not a zip file!";
        return;
    }
    if (device->size() > kMaxTotalBytes) {
        qWarning() << "ZyrZip: archive larger than" << kMaxTotalBytes << "bytes refused";
        refused = true;
        return;
    }
    const QList<RawCentral> raw = readRawCentral();

    zip_error_t err;
    zip_error_init(&err);
    auto* file = qobject_cast<QFile*>(device);
    // libzip opens a named file by itself; the bytes of other devices are read whole into buffer.
    if (file && !file->fileName().isEmpty() && QFileInfo(file->fileName()).isFile()) {
        int code = 0;
        za = zip_open(QFile::encodeName(file->fileName()).constData(), ZIP_RDONLY, &code);
        zip_error_init_with_code(&err, code);
    } else {
        device->seek(0);
        buffer = device->readAll();
        // The 0 leaves the bytes with buffer, which must not change or go away while za is open.
        zip_source_t* src = zip_source_buffer_create(buffer.constData(), zip_uint64_t(buffer.size()), 0, &err);
        if (src) {
            za = zip_open_from_source(src, ZIP_RDONLY, &err);
            // libzip takes over the source only when the open succeeds; after a failure it is
            // still ours to free.
            if (!za) zip_source_free(src);
        }
    }
    if (!za) {
        qWarning() << "ZyrZip: EndOfDirectory not found" << zip_error_strerror(&err);
        zip_error_fini(&err);
        return;
    }
    zip_error_fini(&err);

    const zip_int64_t n = zip_get_num_entries(za, 0);
    if (n > kMaxEntries) {
        qWarning() << "ZyrZip: archive with" << n << "entries refused";
        refused = true;
        return;
    }
    // Records are matched by position, which needs both lists to have the same length.
    const bool rawAgrees = raw.size() == n;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Stopping here, rather than skipping the entry, keeps positions in entries equal to
        // libzip's indexes, which readEntry relies on.
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_UNCHANGED, &st) != 0) {
            qWarning() << "ZyrZip: Failed to read complete header, index may be incomplete";
            break;
        }
        Entry e;
        const char* name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        e.rawName = name ? QByteArray(name) : QByteArray();
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attr);
        e.opsys = opsys;
        e.attributes = attr;
        e.method = quint16(st.comp_method);
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.crc = st.crc;
        e.size = qint64(st.size);
        e.compSize = qint64(st.comp_size);
        if (rawAgrees) {
            e.versionNeeded = raw[i].versionNeeded;
            e.flags = raw[i].flags;
            uchar dos[4];
            writeUInt(dos, raw[i].dosTime);
            // The DOS time carries no zone, so it is taken as local time.
            e.lastModified = readMSDosDate(dos);
            if (e.flags & 1) e.encrypted = true;
        } else {
            e.lastModified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        }
        qDebug().noquote() << QStringLiteral("found file '%1'").arg(QString::fromLocal8Bit(e.rawName));
        entries.append(e);
    }
}

ZipFileInfo UnpackZipPrivate::fillFileInfo(int index) const {
    ZipFileInfo info;
    const Entry& e = entries[index];
    const quint32 mode = e.attributes >> 16;
    switch (e.opsys) {
    case 0: case 6: case 11: case 14: {
        const quint32 a = e.attributes & 0xff;
        // 0x10 marks a folder, but only with 0x80 clear: 0x10 gives a folder and 0x90 a file.
        const bool dir = (a & 0x90) == 0x10;
        info.isDir = dir;
        info.isFile = !dir;
        info.permissions = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (!(a & 0x01))
            info.permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (dir)
            info.permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        break;
    }
    case 3:
        // The top four bits of the mode are the file type: 0x4000 a folder, 0xA000 a symbolic
        // link. Whatever else, a mode without type bits included, counts as a file.
        info.isDir = (mode & 0xF000) == 0x4000;
        info.isSymLink = (mode & 0xF000) == 0xA000;
        info.isFile = !info.isDir && !info.isSymLink;
        info.permissions = modeToPermissions(mode);
        break;
    default:
        qWarning().noquote() << QStringLiteral("ZyrZip: Zip entry format at %1 is not supported.").arg(index);
        // The empty info still takes its place in fileInfoList, so positions keep matching
        // entries; as it is neither file nor folder nor link, extractAll passes over it.
        return {};
    }
    // Flag 0x0800 marks the name as UTF-8; without it the local 8-bit encoding is assumed.
    const QString name = (e.flags & 0x0800) ? QString::fromUtf8(e.rawName) : QString::fromLocal8Bit(e.rawName);
    info.filePath = cleanEntryPath(name);
    info.crc = e.crc;
    info.size = e.size;
    info.lastModified = e.lastModified;
    return info;
}

bool UnpackZipPrivate::entryReadable(int index, bool quiet) const {
    const Entry& e = entries[index];
    // The low byte is ten times the version: 20 (2.0) passes and 45 (4.5) does not.
    if ((e.versionNeeded & 0xff) > 20) {
        if (!quiet)
            qWarning().noquote()
                << QStringLiteral("ZyrZip: .ZIP format version %1 implementation is needed to extract the data.")
                       .arg(e.versionNeeded);
        return false;
    }
    if (e.encrypted) {
        if (!quiet) qWarning() << "ZyrZip: Unsupported encryption method is needed to extract the data.";
        return false;
    }
    if (e.method != ZIP_CM_STORE && e.method != ZIP_CM_DEFLATE) {
        if (!quiet)
            qWarning().noquote()
                << QStringLiteral("ZyrZip: Unsupported compression method %1 is needed to extract the data.").arg(e.method);
        return false;
    }
    return true;
}

// Streams one entry's content; libzip checks the CRC-32 when the last byte is read.
bool UnpackZipPrivate::readEntry(int index, const std::function<bool(const char*, qint64)>& sink) const {
    zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!zf) {
        qWarning() << "ZyrZip: Z_DATA_ERROR: Input data is corrupted" << zip_error_strerror(zip_get_error(za));
        return false;
    }
    QByteArray chunk(kChunk, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(zf, chunk.data(), zip_uint64_t(chunk.size()));
        // Damage or a wrong checksum can show up after earlier chunks have gone to the sink, so a
        // caller must throw away what it received when this method returns false.
        if (got < 0) {
            qWarning() << "ZyrZip: Z_DATA_ERROR: Input data is corrupted" << zip_error_strerror(zip_file_get_error(zf));
            ok = false;
            break;
        }
        if (got == 0) break;
        if (!sink(chunk.constData(), got)) {
            ok = false;
            break;
        }
    }
    zip_fclose(zf);
    return ok;
}

UnpackZip::UnpackZip(const QString& archive, QIODevice::OpenMode mode) : d(std::make_unique<UnpackZipPrivate>()) {
    auto* f = new QFile(archive);
    d->device = f;
    d->ownDevice = true;
    // Archives are only read, the one way every file is: a FIFO picked as an archive would
    // hold the unpacking for ever.
    const int fd = (mode & QIODevice::WriteOnly) ? -EINVAL : zyr_file_open_regular(QFile::encodeName(archive).constData(), 0);
    if (fd >= 0 && f->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        d->status = NoError;
        return;
    }
    if (fd >= 0)
        ::close(fd);
    // A write mode skips the open and leaves -EINVAL, which goes on to the switch and ends as
    // FileError; other failures are sorted by errno here.
    if (fd != -EINVAL) {
        d->status = fd == -EACCES || fd == -EPERM ? FilePermissionsError : FileOpenError;
        return;
    }
    switch (f->error()) {
    case QFileDevice::ReadError: d->status = FileReadError; break;
    case QFileDevice::OpenError: d->status = FileOpenError; break;
    case QFileDevice::PermissionsError: d->status = FilePermissionsError; break;
    default: d->status = FileError; break;
    }
}

// The device is borrowed: the destructor closes it but does not delete it, so it must outlive this
// object.
UnpackZip::UnpackZip(QIODevice* device) : d(std::make_unique<UnpackZipPrivate>()) {
    d->device = device;
}

UnpackZip::~UnpackZip() {
    if (d->za) {
        // The null keeps the private class's destructor from discarding the archive a second time.
        zip_discard(d->za);
        d->za = nullptr;
    }
    if (d->device) d->device->close();
    if (d->ownDevice) delete d->device;
}

bool UnpackZip::isReadable() const { return d->device->isReadable(); }

bool UnpackZip::exists() const {
    if (auto* f = qobject_cast<QFile*>(d->device)) return f->exists();
    return true;
}

int UnpackZip::count() const {
    d->scanFiles();
    return int(d->entries.size());
}

QList<ZipFileInfo> UnpackZip::fileInfoList() const {
    d->scanFiles();
    QList<ZipFileInfo> out;
    out.reserve(d->entries.size());
    for (int i = 0; i < d->entries.size(); ++i) out.append(d->fillFileInfo(i));
    return out;
}

ZipFileInfo UnpackZip::entryInfoAt(int index) const {
    d->scanFiles();
    if (index < 0 || index >= d->entries.size()) return {};
    return d->fillFileInfo(index);
}

// Compares the stored name, decoded as local 8-bit and not cleaned, so "./a.txt" is not found as
// "a.txt". The first match wins. An empty result can mean an absent, refused, damaged or simply
// empty entry.
QByteArray UnpackZip::fileData(const QString& name) const {
    d->scanFiles();
    for (int i = 0; i < d->entries.size(); ++i) {
        if (QString::fromLocal8Bit(d->entries[i].rawName) != name) continue;
        if (!d->entryReadable(i, false)) return {};
        if (d->entries[i].size > kMaxEntryBytes) {
            qWarning() << "ZyrZip: entry larger than" << kMaxEntryBytes << "bytes not read";
            return {};
        }
        QByteArray out;
        const bool ok = d->readEntry(i, [&](const char* p, qint64 n) {
            if (out.size() + n > kMaxEntryBytes) return false;
            out.append(p, n);
            return true;
        });
        return ok ? out : QByteArray();
    }
    return {};
}

bool UnpackZip::extractAll(const QString& destinationDir, QString* why) const {
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    // Fetched before the tests below, because the scan behind it is what sets refused and may
    // change status.
    const QList<ZipFileInfo> infos = fileInfoList();
    if (d->refused) return fail(tr("it is over the size or entry limits of a dApp archive"));
    if (d->status != NoError) return fail(tr("the file cannot be read"));

    qint64 declared = 0;
    qint64 packed = 0;
    for (const Entry& e : d->entries) {
        declared += e.size;
        packed += e.compSize;
    }
    // The ratio counts only above kRatioFloorBytes, so small archives that pack well are let
    // through. A packed size of 0 is taken as 1, which keeps the limit above zero.
    if (declared > kMaxTotalBytes || (declared > kRatioFloorBytes && declared > kMaxRatio * qMax<qint64>(packed, 1))) {
        qWarning() << "ZyrZip: archive declares" << declared << "bytes from" << packed << "and is refused";
        return fail(tr("it unpacks to more than a dApp archive may hold"));
    }

    const QString cannotWrite = tr("the dApps folder cannot be written");
    if (!QDir().mkpath(destinationDir)) return fail(cannotWrite);
    const QString dest = QFileInfo(destinationDir).canonicalFilePath();
    if (dest.isEmpty()) return fail(cannotWrite);
    // Leading dots are cleaned off every entry path, so no entry can name the scratch folder.
    QTemporaryDir scratch(dest + QStringLiteral("/.zyrzip-XXXXXX"));
    // The scratch folder lies inside the destination, so the renames at the end stay within one
    // folder tree; QTemporaryDir removes it with whatever is left on each return.
    if (!scratch.isValid()) return fail(cannotWrite);
    const QString stage = scratch.path();
    const QDir stageDir(stage);

    for (const ZipFileInfo& info : infos) {
        if (!info.isDir) continue;
        const QString rel = confinedPath(info.filePath);
        if (rel.isEmpty()) {
            qWarning().noquote() << "ZyrZip: entry outside the destination skipped:" << info.filePath;
            continue;
        }
        if (!stageDir.mkpath(rel)) return fail(cannotWrite);
    }
    for (const ZipFileInfo& info : infos) {
        if (info.isSymLink) qWarning().noquote() << "ZyrZip: link entry not written:" << info.filePath;
    }
    // Runs over all files together and is not reset per entry, as the limits are for the whole
    // archive.
    qint64 produced = 0;
    for (int i = 0; i < infos.size(); ++i) {
        const ZipFileInfo& info = infos[i];
        if (!info.isFile) continue;
        const QString rel = confinedPath(info.filePath);
        if (rel.isEmpty()) {
            qWarning().noquote() << "ZyrZip: entry outside the destination skipped:" << info.filePath;
            continue;
        }
        // Many zip tools write no entries for folders: a file's folders are made as needed
        // (inside the scratch folder, since the path is confined).
        QFile out(stage + QLatin1Char('/') + rel);
        const int slash = int(rel.lastIndexOf(QLatin1Char('/')));
        if (slash > 0 && !stageDir.mkpath(rel.left(slash))) return fail(cannotWrite);
        // With Truncate, a later entry of the same path replaces the earlier one.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(cannotWrite);
        if (d->entryReadable(i, false)) {
            bool over = false;
            const bool ok = d->readEntry(i, [&](const char* p, qint64 n) {
                produced += n;
                // Declared sizes may lie: what actually comes out is held to the same bounds.
                if (produced > kMaxTotalBytes ||
                    (produced > kRatioFloorBytes && produced > kMaxRatio * qMax<qint64>(packed, 1))) {
                    qWarning() << "ZyrZip: archive produces more than it declares and is refused";
                    over = true;
                    return false;
                }
                return out.write(p, n) == n;
            });
            // Both causes make readEntry return false, so the limit is asked first to give the
            // user the right reason.
            if (over) return fail(tr("it unpacks to more than a dApp archive may hold"));
            if (!ok) return fail(tr("the entry %1 is damaged or cannot be written").arg(info.filePath));
        }
        // A full disk fails the unpacking here instead of leaving a short file among the dApp's.
        if (!out.flush()) return false;
        out.close();
        // A write error can still surface when the file is closed. Like a failed flush, this
        // returns without a text in why, so callers must cope with an empty reason.
        if (out.error() != QFileDevice::NoError) return false;
        // The owner's read and write flags are added to those of the archive, so 0444 becomes 0644
        // and the file can be read and changed later.
        out.setPermissions(info.permissions | QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                           QFileDevice::WriteUser);
    }

    // Every entry came out whole and is on disk (one sync of the file system for the whole
    // tree): move the tree in, never following a link on disk.
    {
        // syncfs takes any descriptor on the file system. Without this step a crash after the
        // renames could leave files in place whose content was not yet written.
        const int fd = ::open(QFile::encodeName(stage).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced) {
            qWarning() << "ZyrZip: the unpacked files could not be synced to disk";
            return false;
        }
    }
    // The paths are all gathered before the moving starts, so the renames do not disturb the
    // iteration; Hidden brings in names with a leading dot.
    QDirIterator it(stage, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    QStringList dirs;
    while (it.hasNext()) {
        const QString p = it.next();
        (it.fileInfo().isDir() ? dirs : files).append(stageDir.relativeFilePath(p));
    }
    // A parent's path is shorter than the paths below it, so sorting by length puts "game" before
    // "game/qml"; mkdir makes one level only and needs that order.
    std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    for (const QString& rel : dirs) {
        const QString target = dest + QLatin1Char('/') + rel;
        const QFileInfo ti(target);
        // A link in the place of a folder would lead the files elsewhere, so it stops the move. A
        // real folder is reused, and files in it that the archive does not name stay.
        if (ti.isSymLink() || (ti.exists() && !ti.isDir())) {
            qWarning().noquote() << "ZyrZip: not writing through" << target;
            return fail(tr("%1 is in the way in the dApps folder").arg(rel));
        }
        if (!ti.exists() && !QDir().mkdir(target)) return fail(cannotWrite);
    }
    for (const QString& rel : files) {
        const QString target = dest + QLatin1Char('/') + rel;
        const QFileInfo ti(target);
        if (QFileInfo(ti.absolutePath()).isSymLink() || (ti.isDir() && !ti.isSymLink()))
            return fail(tr("%1 is in the way in the dApps folder").arg(rel));
        // QFile::rename does not overwrite, so the old file goes first. A broken link fails
        // exists(), hence isSymLink; remove deletes the link and not its target.
        if ((ti.exists() || ti.isSymLink()) && !QFile::remove(target)) return fail(cannotWrite);
        if (!QFile::rename(stage + QLatin1Char('/') + rel, target)) return fail(cannotWrite);
    }
    return true;
}

// Tells whether the file could be opened and read, not whether it is a zip: a readable text file
// keeps NoError and has a count of 0.
UnpackZip::Status UnpackZip::status() const { return d->status; }

void UnpackZip::close() {
    if (d->device) d->device->close();
}

QIODevice* UnpackZip::device() const { return d->device; }

bool fileDecompression(QString archivePath, const QString& destinationDir, QString* why) {
    UnpackZip reader(archivePath, QIODevice::ReadOnly);
    if (reader.status() != UnpackZip::NoError) {
        qWarning() << "ZyrZip: open archive error";
        reader.close();
        if (why) *why = UnpackZip::tr("the file cannot be read");
        return false;
    }
    QDir().mkpath(destinationDir);
    return reader.extractAll(destinationDir, why);
}

}  // namespace ZyrZip
