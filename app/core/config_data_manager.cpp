// The settings file and its one-time migration from the native store; see config_data_manager.h.
#include "app/core/config_data_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_storage_alerts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <utility>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

ConfigDataManger::ConfigDataManger(QObject* parent)
    : ConfigDataManger(Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/config.conf"), parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

namespace {

// The file holds protected tokens: it is made owner-only before the settings
// object first writes it (rewrites keep the permissions of the file they
// replace), and a file left readable by others is tightened.
void keepOwnerOnly(const QString& filePath)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(filePath);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            file.close();
    }
    if (file.exists() && (file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) &&
        !file.setPermissions(ownerOnly))
        qWarning() << "[ConfigDataManger]" << "can't restrict permissions of" << filePath;
}

// --- integrity --------------------------------------------------------------------------
// The toolkit's ini reader drops what it cannot read and reports nothing, and the next save
// writes the rest back: one damaged byte could wipe the address book, the dApp sessions and
// every setting. So each save leaves the file's SHA-256 beside it ("<base>.digest"), and the
// first use of a file in a run checks the file against it (a file without one, as written by
// an earlier version or by hand, must at least read every key line it holds). A file that
// fails is copied aside as "<name>.damaged-<UTC>" before anything writes to it, and reported.
//
// The file and its digest are two renames: a save killed between them leaves a whole new file
// beside the digest of the old one. So each save first marks itself in progress
// ("<name>.in-save", a second name of the old file, removed once the digest follows); at the
// check, a file that does not match its digest is taken when every key line reads (a save's
// new file whose digest did not follow, or an edit by hand), and its digest written at once.
// A file of an earlier version (no digest at all) is kept once as "<name>.before-upgrade"
// before the first save can replace it. The toolkit's lock file of a
// killed save ("<name>.lock") is swept at the check when its owner is gone.

struct ZyrCfgIntegrityState {
    QMutex lock;
    QSet<QString> checked;                // files checked in this run
    QHash<QString, QByteArray> digests;   // the digest last written beside each file
    QStringList damaged;                  // kept-aside copies not yet taken by the caller
    QSet<QString> upgraded;               // files kept before the upgrade in this run, not yet saved
};

ZyrCfgIntegrityState& s_cfgIntegrity()
{
    static ZyrCfgIntegrityState state;
    return state;
}

QString s_cfgDigestPath(const QString& filePath)
{
    const QFileInfo info(filePath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".digest");
}

QByteArray s_cfgReadAll(const QString& path, bool* exists = nullptr)
{
    QFile file(path);
    const bool open = file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = open;
    return open ? file.readAll() : QByteArray();
}

QByteArray s_cfgDigestLine(const QByteArray& content)
{
    return "sha256 " + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + '\n';
}

// Key lines of an ini text, or -1 when a line is neither a key, a section nor a comment.
qsizetype s_cfgKeyLines(const QByteArray& content)
{
    qsizetype keyLines = 0;
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return -1;
            continue;
        }
        if (!line.contains('='))
            return -1;
        ++keyLines;
    }
    return keyLines;
}

// Each key the file holds sits on a line of its own ("key=value"; the writer escapes line
// breaks); comment lines start with ';' or '#', and "[section]" lines open a group.
bool s_cfgReadsWhole(const QString& filePath, const QByteArray& content)
{
    const qsizetype keyLines = s_cfgKeyLines(content);
    if (keyLines < 0)
        return false;
    QSettings probe(filePath, QSettings::IniFormat);
    return probe.status() == QSettings::NoError && probe.allKeys().size() == keyLines;
}

bool s_cfgWriteDigest(const QString& filePath, const QByteArray& line)
{
    if (Zyr::PrivateFiles::writeWhole(s_cfgDigestPath(filePath), line) == 0)
        return true;
    qWarning() << "[ConfigDataManger]" << "can't write" << s_cfgDigestPath(filePath);
    return false;
}

QString s_cfgSaveMarkPath(const QString& filePath)
{
    return filePath + QStringLiteral(".in-save");
}

// Before the toolkit may write the file: the mark that a save is under way. The mark is a
// second name of the file as it is now (a hard link costs no space), so a save the toolkit
// reports as done but that left less on disk than it holds can be undone by a rename.
// True when the mark names the old file.
bool s_cfgBeforeSave(const QString& filePath)
{
    const QByteArray file = QFile::encodeName(filePath);
    const QByteArray mark = QFile::encodeName(s_cfgSaveMarkPath(filePath));
    ::unlink(mark.constData());
    if (::link(file.constData(), mark.constData()) == 0)
        return true;
    QFile empty(s_cfgSaveMarkPath(filePath));
    if (empty.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        empty.close();
    return false;
}

// Why the toolkit could not write the file: it says only that it could not.
int s_cfgGuessError(const QString& filePath)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(filePath).absolutePath());
    struct statvfs fs;
    if (::statvfs(dir.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return EROFS;
    if (::access(dir.constData(), W_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    if (::statvfs(dir.constData(), &fs) == 0 && fs.f_bavail == 0)
        return ENOSPC;
    return EIO;
}

// How many keys the file on disk holds, read by the toolkit itself but past its cache of
// the file (through a second name of it); -1 when there is no file.
qsizetype s_cfgKeysOnDisk(const QString& filePath)
{
    const QString alias = filePath + QStringLiteral(".check");
    const QByteArray file = QFile::encodeName(filePath);
    const QByteArray aliasName = QFile::encodeName(alias);
    ::unlink(aliasName.constData());
    if (::link(file.constData(), aliasName.constData()) != 0)
        return QFileInfo::exists(filePath) ? -1 : 0;
    qsizetype keys = -1;
    {
        QSettings probe(alias, QSettings::IniFormat);
        if (probe.status() != QSettings::AccessError)
            keys = probe.allKeys().size();
    }
    ::unlink(aliasName.constData());
    return keys;
}

// One write of the toolkit's settings object (a sync, or its destruction with what is still
// pending), checked: the file on disk must then hold every key the object holds. A write that
// failed, or that left a short file in place (the toolkit renames its temporary even when the
// last write into it failed on a full disk), is undone by putting the old file back, and
// reported. Files it creates (the toolkit's lock among them) are owner-only. True when the
// write went through; `settings` is null afterwards when destroy is set.
bool s_cfgSave(const QString& filePath, QSettings*& settings, bool destroy)
{
    const bool haveOld = s_cfgBeforeSave(filePath);
    qsizetype keys = settings->allKeys().size();
    bool ok = true;
    const mode_t mask = ::umask(077);
    if (destroy) {
        delete settings;
        settings = nullptr;
    } else {
        settings->sync();
        ok = settings->status() != QSettings::AccessError;  // a format error is of the file as read
        keys = settings->allKeys().size();
    }
    ::umask(mask);
    if (ok)
        ok = s_cfgKeysOnDisk(filePath) == keys;
    if (ok)
        return true;
    const int err = s_cfgGuessError(filePath);
    const QByteArray file = QFile::encodeName(filePath);
    const QByteArray mark = QFile::encodeName(s_cfgSaveMarkPath(filePath));
    if (haveOld && ::rename(mark.constData(), file.constData()) == 0)
        s_cfgBeforeSave(filePath);  // the mark stays until the digest is checked
    qWarning().noquote() << "[ConfigDataManger]" << "the settings could not be saved to" << filePath << "-"
                         << qt_error_string(err) << "- the file is kept as it was";
    ZyrStorageAlerts::instance()->reportWriteFailure(filePath, err);
    return false;
}

// The toolkit's lock file left by a killed save: taken (its owner is gone or it is older than
// the toolkit's stale time) and released, which removes it, or removed when it names no owner;
// a live owner's lock stays.
void s_cfgSweepStaleLock(const QString& filePath)
{
    const QString lockPath = filePath + QStringLiteral(".lock");
    if (!QFileInfo::exists(lockPath))
        return;
    QLockFile lock(lockPath);
    if (lock.tryLock(0)) {
        lock.unlock();
        return;
    }
    // A lock file cut short by a kill names no owner, so the toolkit would keep it until it is
    // old; no save of this file runs while it is checked (main thread, before any write).
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app))
        QFile::remove(lockPath);
}

// Once per file and run, before anything writes to it.
void s_cfgCheckOnce(const QString& filePath)
{
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    if (state.checked.contains(filePath))
        return;
    state.checked.insert(filePath);
    Zyr::PrivateFiles::sweepSaveTemporaries(filePath, 0);
    s_cfgSweepStaleLock(filePath);
    const bool saveWasCut = QFileInfo::exists(s_cfgSaveMarkPath(filePath));
    QFile::remove(s_cfgSaveMarkPath(filePath));
    bool exists = false;
    const QByteArray content = s_cfgReadAll(filePath, &exists);
    if (!exists)
        return;
    bool hasDigest = false;
    const QByteArray stored = s_cfgReadAll(s_cfgDigestPath(filePath), &hasDigest);
    if (content.isEmpty() && !hasDigest)
        return;
    if (!hasDigest)
    {
        const bool fresh = !QFileInfo::exists(filePath + QStringLiteral(".before-upgrade"));
        if (Zyr::PrivateFiles::keepBeforeUpgrade(filePath, content) && fresh)
            state.upgraded.insert(filePath);
    }
    const QByteArray actual = s_cfgDigestLine(content);
    bool whole = hasDigest ? stored == actual : s_cfgReadsWhole(filePath, content);
    if (!whole && hasDigest && s_cfgReadsWhole(filePath, content)) {
        // Every key line reads: either a save's new file went into place and its digest did
        // not follow, or someone edited the file (the docs say how to pick the language in
        // it). Neither is damage: the file is taken as it is, with a digest of its own.
        if (!saveWasCut)
            qInfo() << "[ConfigDataManger]" << filePath << "was changed outside the wallet; taken as it is";
        s_cfgWriteDigest(filePath, actual);
        whole = true;
    }
    if (whole) {
        if (hasDigest)
            state.digests.insert(filePath, actual);
        return;
    }
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString keptAs = filePath + QStringLiteral(".damaged-") + stamp;
    for (int i = 1; QFileInfo::exists(keptAs); ++i)
        keptAs = filePath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i);
    if (Zyr::PrivateFiles::writeWhole(keptAs, content) == 0) {
        qWarning() << "[ConfigDataManger]" << filePath << "does not read whole; the file is kept as" << keptAs;
        state.damaged.append(keptAs);
    } else {
        qWarning() << "[ConfigDataManger]" << filePath << "does not read whole and can't be kept aside as" << keptAs;
        state.damaged.append(filePath);
    }
}

// After a save: the digest of what is on disk now, written when it changed.
void s_cfgAfterSave(const QString& filePath)
{
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    bool exists = false;
    const QByteArray content = s_cfgReadAll(filePath, &exists);
    if (!exists) {
        QFile::remove(s_cfgSaveMarkPath(filePath));
        return;
    }
    // An empty file without a digest reads as it is (the check takes it): a first start's
    // reads, which make the file, sync no digest of it to disk.
    const bool emptyWithoutDigest = content.isEmpty() && !state.digests.contains(filePath) &&
                                    !QFileInfo::exists(s_cfgDigestPath(filePath));
    const QByteArray line = s_cfgDigestLine(content);
    if (!emptyWithoutDigest && state.digests.value(filePath) != line) {
        s_cfgWriteDigest(filePath, line);
        state.digests.insert(filePath, line);
    }
    QFile::remove(s_cfgSaveMarkPath(filePath));
    Zyr::PrivateFiles::sweepSaveTemporaries(filePath, 60);
    // The first save after an upgrade: keys of the earlier version's file that it no longer
    // holds are in the kept copy only, so the user is told of that copy, once.
    if (state.upgraded.remove(filePath)) {
        const QString keptAs = filePath + QStringLiteral(".before-upgrade");
        QSettings earlier(keptAs, QSettings::IniFormat);
        QSettings now(filePath, QSettings::IniFormat);
        const QStringList present = now.allKeys();
        QStringList dropped;
        for (const QString& key : earlier.allKeys())
            if (!present.contains(key))
                dropped.append(key);
        if (!dropped.isEmpty()) {
            qInfo() << "[ConfigDataManger]" << "the first save after the upgrade dropped" << dropped.size()
                    << "key(s); the earlier file is kept as" << keptAs;
            ZyrStorageAlerts::instance()->reportKeptBeforeUpgrade(keptAs);
        }
    }
}

}  // namespace

ConfigDataManger::ConfigDataManger(const QString& filePath, QObject* parent)
    : QObject(parent), m_filePath(filePath)
{
    ZYR_ASSERT_MAIN_THREAD();
    s_cfgCheckOnce(filePath);
    keepOwnerOnly(filePath);
    settings = new QSettings(filePath, QSettings::IniFormat);
    // Each save writes a temporary file beside it, syncs it to disk and renames it over the
    // old one, so a crash mid-save leaves the former settings whole (the toolkit's default,
    // kept explicit: no direct write into the file when the folder refuses a temporary file).
    settings->setAtomicSyncRequired(true);
    // The toolkit also saves on its own from the event loop: done here, so the digest follows.
    settings->installEventFilter(this);
}

ConfigDataManger::~ConfigDataManger()
{
    // Saved here, checked, so the toolkit's own save as the object goes finds nothing left to
    // write; after a failed save it tries again, and that try is checked as well.
    if (sync()) {
        delete settings;
        return;
    }
    s_cfgSave(m_filePath, settings, true);
    s_cfgAfterSave(m_filePath);
}

bool ConfigDataManger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == settings && event->type() == QEvent::UpdateRequest) {
        sync();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ConfigDataManger::sync()
{
    ZYR_ASSERT_MAIN_THREAD();
    const bool ok = s_cfgSave(m_filePath, settings, false);
    s_cfgAfterSave(m_filePath);
    return ok;
}

QStringList ConfigDataManger::takeDamagedFiles()
{
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    return std::exchange(state.damaged, QStringList());
}

QString ConfigDataManger::keepNativeStorePrivate()
{
    const QString filePath =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorteline Network"),
                  QStringLiteral("Vorteline-Wallet"))
            .fileName();
    const QString own = Zyr::WalletDefines::nativeSettingsFolder();
    if (!own.isEmpty())
        Zyr::PrivateFiles::makeFolder(own);
    if (!Zyr::PrivateFiles::makeFolder(QFileInfo(filePath).absolutePath()))
        qWarning() << "[ConfigDataManger]" << "can't make the folder of" << filePath;
    keepOwnerOnly(filePath);
    return filePath;
}

void ConfigDataManger::migrateNativeToFile()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ConfigDataManger]" << "file " << settings->fileName();
    settings->setFallbacksEnabled(false);
    qDebug() << "[ConfigDataManger]" << "current keys " << settings->allKeys();
    sync();
    if (!settings->contains(m_formerProductName + m_migrateSuffix))
        migrateBrand(m_formerProductName);
    if (!settings->contains(m_productName + m_migrateSuffix))
        migrateBrand(m_productName);
}

void ConfigDataManger::migrateBrand(const QString& brand)
{
    ZYR_ASSERT_MAIN_THREAD();
    QSettings native(QStringLiteral("Vorteline Network"), brand);
    native.setFallbacksEnabled(false);
    const QStringList keys = native.allKeys();
    qDebug() << "[ConfigDataManger]" << "file " << native.fileName();
    qDebug() << "[ConfigDataManger]" << "brand " << brand << " keys " << keys;
    bool copied = false;
    for (const QString& key : keys) {
        if (!settings->contains(key)) {
            settings->setValue(key, native.value(key));
            copied = true;
        }
    }
    // What was copied is on disk before the marker that says so (a first start has nothing
    // to copy: its marker goes with the next save, one synced write fewer).
    if (copied)
        sync();
    settings->setValue(brand + m_migrateSuffix, QString());
    qDebug() << "[ConfigDataManger]" << QStringLiteral("Migration %1 was successful.").arg(brand);
}
