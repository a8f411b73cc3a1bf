// Owner-only files and folders, and the sweep of save leftovers; see zyr_private_files.h.
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_storage_alerts.h"
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_file_write.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDevice>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyr::PrivateFiles {

// A folder that is already there skips the making and the mayMakeFolder check, and only has its
// mode tightened. The data folder's presence therefore matters only when something would have to
// be made.
bool makeFolder(const QString& path)
{
    if (!QFileInfo(path).isDir()) {
        if (!mayMakeFolder(path))
            return false;
        // Each missing folder on the way is made 0700 whatever the umask (with 002 the
        // toolkit's mkpath made ~/.local and ~/.local/share 0775, writable by the group);
        // folders that are there already are left as they are.
        const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
        // Starting behind a leading slash keeps the first step from being empty. For "/a/b" the
        // search starts at 1, finds the slash at 2 and makes "/a"; from 3 no slash is left, so the
        // step is the whole "/a/b" and the loop ends.
        qsizetype from = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
        for (;;) {
            const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
            const QString step = slash < 0 ? clean : clean.left(slash);
            // EEXIST is accepted because parents usually exist and another process may make one at
            // the same moment. It also comes back when a plain file holds the name, which is why
            // isDir is asked again after the loop.
            if (!step.isEmpty() && ::mkdir(QFile::encodeName(step).constData(), 0700) != 0 && errno != EEXIST)
                return false;
            if (slash < 0)
                break;
            from = slash + 1;
        }
        if (!QFileInfo(path).isDir())
            return false;
    }
    // Only the last folder is tightened here, whether it was just made or found; parents that
    // existed keep their modes.
    return tighten(path);
}

bool mayMakeFolder(const QString& path)
{
    // The name is made absolute first, so a relative path is judged by where it really leads from
    // the working directory.
    if (zyr_data_folder_may_make(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData()))
        return true;
    qWarning().noquote() << "[PrivateFiles]" << "the data folder is gone; not made again for" << path;
    return false;
}

bool tighten(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // lstat looks at the name itself. A link is refused, because changing the mode through it
    // would alter whatever it points to, perhaps outside the wallet's folders.
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    // 077 covers every right of group and others: 0600 gives 0 and is done, 0640 gives 040 and
    // goes on.
    if (!(st.st_mode & 077))
        return true;
    // A folder gets full owner rights, since it needs the execute bit to be entered. A file only
    // loses bits: 0644 becomes 0600, 0755 becomes 0700, and 0400 is not widened.
    const mode_t mode = S_ISDIR(st.st_mode) ? 0700 : (st.st_mode & 0700);
    const int err = zyr_file_set_mode(name.constData(), mode);
    if (err == 0)
        return true;
    if (zyr_file_mode_unsupported(err)) {
        // A file system without modes (FAT): nothing to tighten; the folder is told once.
        ZyrStorageAlerts::instance()->reportModesRefused(S_ISDIR(st.st_mode) ? path + QStringLiteral("/.") : path, err);
        return true;
    }
    qWarning() << "[PrivateFiles]" << "can't restrict permissions of" << path;
    return false;
}

void ownerOnly(QFileDevice& file)
{
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

int sweepSaveTemporaries(const QString& filePath, qint64 minAgeSecs)
{
    const QFileInfo info(filePath);
    const QString prefix = QLatin1Char('.') + info.fileName() + QStringLiteral(ZYR_FILE_TMP_MARK);
    const QDateTime now = ZyrClock::nowUtc();
    // The names start with a dot, so without QDir::Hidden the listing would leave them out.
    const QFileInfoList entries =
        QDir(info.absolutePath()).entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    int removed = 0;
    for (const QFileInfo& entry : entries) {
        const QByteArray name = QFile::encodeName(entry.fileName());
        // The filter above is a wildcard match that ignores case, and a file name holding
        // characters such as "[" would be read as a pattern. The literal prefix is therefore
        // compared again before anything is deleted.
        const bool ours = entry.fileName().startsWith(prefix) && zyr_file_tmp_is_ours(name.constData());
        const qint64 age = entry.lastModified().toUTC().secsTo(now);
        // The age test spares a save that may still be running. With minAgeSecs 3600, ages of 600
        // and -600 seconds are skipped, while 7200 and -7200 are swept; with 0 the age is not
        // looked at.
        if (!ours || entry.isSymLink() || (minAgeSecs > 0 && age < minAgeSecs && age > -minAgeSecs))
            continue;
        if (QFile::remove(entry.absoluteFilePath())) {
            ++removed;
            qInfo() << "[PrivateFiles]" << "removed a save left over:" << entry.fileName();
        }
    }
    return removed;
}

bool keepBeforeUpgrade(const QString& filePath, const QByteArray& content)
{
    const QString keptAs = filePath + QStringLiteral(".before-upgrade");
    // Existence alone decides and the content is not compared, so the first copy stays even when
    // the file has changed since.
    if (QFileInfo::exists(keptAs))
        return true;
    if (writeWhole(keptAs, content) != 0) {
        qWarning() << "[PrivateFiles]" << "can't keep" << filePath << "as" << keptAs;
        return false;
    }
    qInfo() << "[PrivateFiles]" << filePath << "of an earlier version is kept as" << keptAs;
    return true;
}

bool keepNewerFormat(const QString& filePath, const QByteArray& content, int format, int ownFormat)
{
    // Copies are never replaced: each holds one content the newer version wrote.
    constexpr int kMaxCopies = 100;
    const QString first = filePath + QStringLiteral(".format-%1").arg(format);
    QString keptAs;
    // Looks for the first free name, passing over copies that hold other content. For format 3 the
    // names run ".format-3", ".format-3-2" and so on up to ".format-3-100"; at n = 101 it gives up
    // and the caller gets false.
    for (int n = 1; keptAs.isEmpty(); ++n) {
        if (n > kMaxCopies) {
            qWarning() << "[PrivateFiles]" << "can't keep" << filePath << ":" << kMaxCopies << "copies of format"
                       << format << "exist already";
            return false;
        }
        const QString name = n == 1 ? first : first + QStringLiteral("-%1").arg(n);
        if (!QFileInfo::exists(name)) {
            keptAs = name;
            break;
        }
        QFile had(name);
        // Sizes are compared first, so a copy of another length is passed over without being read.
        if (had.size() == content.size() && had.open(QIODevice::ReadOnly) && had.readAll() == content)
            return true;  // kept and told when this version first met it
    }
    if (const int err = writeWhole(keptAs, content)) {
        // Told: this version's next write would replace the newer file without its copy.
        qWarning() << "[PrivateFiles]" << "can't keep" << filePath << "as" << keptAs;
        ZyrStorageAlerts::instance()->reportWriteFailure(keptAs, err);
        return false;
    }
    qWarning().noquote() << "[PrivateFiles]" << filePath << "was written by a newer version (format" << format
                         << "; this version writes format" << ownFormat << "): kept as" << keptAs
                         << "before this version writes over it";
    ZyrStorageAlerts::instance()->reportKeptBeforeUpgrade(keptAs);
    return true;
}

int statedFormat(const QVariant& value)
{
    double n = 0;
    // Each numeric type goes through double, so one range check at the end serves them all. Types
    // not listed, a bool or an invalid value among them, count as format 1.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: n = value.toDouble(); break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        const bool digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        // A text longer than ten characters is not converted but set to 1e10, which the cap below
        // brings down. A text such as "1.5" or "-2" is not all digits, gives 0 and ends as 1.
        n = !digits ? 0 : text.size() > 10 ? 1e10 : text.toDouble();
        break;
    }
    default: return 1;
    }
    // The limits are applied before the cast, because converting a double outside the range of int
    // is undefined. 2.9 gives 2, -5 gives 1, 4294967295 gives 1000000000, and NaN fails both
    // comparisons and gives 1.
    return n >= 1e9 ? 1000000000 : n >= 1 ? int(n) : 1;
}

namespace {

// Sorts what zyr_file_open_regular returned: a descriptor, ZYR_FILE_NOT_REGULAR, or a negated
// errno. A missing file also sets failure, to ENOENT, while NotRegular leaves it 0, so callers
// must go by the result and not by the errno alone.
ReadResult s_openResult(int fd, int* failure)
{
    *failure = fd < 0 && fd != ZYR_FILE_NOT_REGULAR ? -fd : 0;
    if (fd >= 0)
        return ReadResult::Read;
    if (fd == ZYR_FILE_NOT_REGULAR)
        return ReadResult::NotRegular;
    return fd == -ENOENT ? ReadResult::Missing : ReadResult::Failed;
}

}  // namespace

ReadResult readRegular(const QString& path, QByteArray* out, int* err, qint64 maxBytes)
{
    out->clear();
    int failure = 0;
    const int fd = zyr_file_open_regular(QFile::encodeName(path).constData(), 0);
    ReadResult r = s_openResult(fd, &failure);
    if (fd >= 0) {
        // A bound reads one byte past it, so that the caller sees a file longer than it takes.
        const qint64 cap = maxBytes < 0 ? -1 : maxBytes + 1;
        char buf[65536];
        for (;;) {
            // With maxBytes 100 the cap is 101. A 500-byte file fills out to 101 bytes, room falls
            // to 0 and the loop stops; the caller sees 101 > 100 and knows the file is too long.
            const qint64 room = cap < 0 ? qint64(sizeof buf) : std::min<qint64>(sizeof buf, cap - out->size());
            if (room <= 0)
                break;
            const ssize_t n = ::read(fd, buf, size_t(room));
            if (n > 0) {
                out->append(buf, n);
                continue;
            }
            // A signal that interrupts the read is no failure; the same read is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failure = errno;
                // What was read before the error is dropped, so that a caller cannot take part of
                // a file for the whole.
                out->clear();
                r = ReadResult::Failed;
            }
            break;
        }
        ::close(fd);
    }
    if (err)
        *err = failure;
    return r;
}

ReadResult openRegular(const QString& path, QFile& file, int* err)
{
    int failure = 0;
    const int fd = zyr_file_open_regular(QFile::encodeName(path).constData(), 0);
    ReadResult r = s_openResult(fd, &failure);
    // AutoCloseHandle passes the descriptor to file, which closes it from then on. If the open is
    // refused, for instance because file is open already, the descriptor is still ours to close.
    if (fd >= 0 && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        // QFile gives no errno for this, so a general one stands in and err is not left at 0.
        failure = EIO;
        r = ReadResult::Failed;
    }
    if (err)
        *err = failure;
    return r;
}

ReadResult readDataFile(const QString& path, QByteArray* out, QString* keptAs, int* err, qint64 maxBytes)
{
    if (keptAs)
        keptAs->clear();
    const ReadResult r = readRegular(path, out, err, maxBytes);
    // The result stays NotRegular even after a successful move; only a later read finds the name
    // Missing.
    if (r == ReadResult::NotRegular) {
        const QString aside = setAsideIfNotRegular(path);
        if (keptAs)
            *keptAs = aside;
    }
    return r;
}

QByteArray readResource(const QString& path)
{
    // QFile would open a disk path just as readily, without the regular-file check, so anything
    // but a resource name is turned away.
    if (!path.startsWith(QLatin1String(":/")))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString setAsideIfNotRegular(const QString& path)
{
    struct stat lst{};
    struct stat st{};
    const QByteArray name = QFile::encodeName(path);
    // Nothing is moved when the name is absent, is a regular file, or is a link that leads to one.
    // For a link that names nothing lstat succeeds and stat fails, so the link goes aside.
    if (::lstat(name.constData(), &lst) != 0 || S_ISREG(lst.st_mode) ||
        (S_ISLNK(lst.st_mode) && ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode)))
        return {};
    const QString stamp = ZyrClock::nowUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString keptAs = path + QStringLiteral(".damaged-") + stamp;
    // rename would replace a file already at the target, and the stamp only counts seconds, so
    // "-1", "-2" and so on are tried until a name is free. lstat also counts a dangling link as
    // taken.
    for (int i = 1; ::lstat(QFile::encodeName(keptAs).constData(), &lst) == 0; ++i)
        keptAs = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i);
    if (::rename(name.constData(), QFile::encodeName(keptAs).constData()) != 0) {
        qWarning().noquote() << "[PrivateFiles]" << path << "is not a regular file and can't be moved aside -"
                             << qt_error_string(errno);
        return path;
    }
    qWarning().noquote() << "[PrivateFiles]" << path << "is not a regular file (a FIFO, a socket, a device, a folder "
                                                       "or a link that names nothing); it is kept aside as" << keptAs;
    return keptAs;
}

int writeWhole(const QString& path, const QByteArray& bytes, unsigned mode)
{
    ZyrStorageAlerts::instance();  // hears of folders that cannot keep modes
    // The SDK call returns 0 or a negated errno; the sign is turned below, so callers get a plain
    // positive errno.
    const int rc = zyr_file_replace(QFile::encodeName(path).constData(), bytes.constData(),
                                    static_cast<size_t>(bytes.size()), mode);
    if (rc == 0)
        return 0;
    const int err = -rc;
    qWarning().noquote() << "[PrivateFiles]" << "can't write" << path << "-" << qt_error_string(err)
                         << "- the file is kept as it was";
    ZyrStorageAlerts::instance()->reportWriteFailure(path, err);
    return err;
}

int writeNew(const QString& path, const QByteArray& bytes, unsigned mode)
{
    ZyrStorageAlerts::instance();  // hears of folders that cannot keep modes
    const int rc = zyr_file_create(QFile::encodeName(path).constData(), bytes.constData(),
                                   static_cast<size_t>(bytes.size()), mode);
    // An existing file is an expected answer here, so EEXIST goes back without a log line or an
    // alert.
    if (rc == 0 || rc == -EEXIST)
        return -rc;
    const int err = -rc;
    qWarning().noquote() << "[PrivateFiles]" << "can't write" << path << "-" << qt_error_string(err)
                         << "- nothing was changed";
    ZyrStorageAlerts::instance()->reportWriteFailure(path, err);
    return err;
}

QString writeFailureText(int err)
{
    // A used-up quota is told as a full disk, since the remedy for the user is the same: free some
    // space.
    if (err == ENOSPC || err == EDQUOT)
        return QCoreApplication::translate("ZyrFiles", "There is not enough space on the disk. Nothing was changed.");
    if (err == EROFS || err == EACCES || err == EPERM)
        return QCoreApplication::translate("ZyrFiles", "The folder cannot be written to. Nothing was changed.");
    // The number is filled in after the lookup, so the translation is found by the fixed text with
    // its %1.
    return QCoreApplication::translate("ZyrFiles", "The file could not be written (%1). Nothing was changed.")
        .arg(qt_error_string(err));
}

QString writeUnsureText(int err)
{
    return QCoreApplication::translate("ZyrFiles", "The file could not be written whole (%1); it may hold part of the change.")
        .arg(qt_error_string(err));
}

}  // namespace Zyr::PrivateFiles
