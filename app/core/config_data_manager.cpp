// The settings file and its one-time migration from the native store; see config_data_manager.h.
#include "app/core/config_data_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"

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
#include <QSaveFile>
#include <QSet>
#include <QSettings>

#include <utility>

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
// ("<name>.in-save", an empty file removed once the digest follows); at the check, a file that
// does not match its digest while that mark is left is taken when it is the old one or when
// every key line reads (the toolkit writes the new one whole through its own rename), and its
// digest is written at once. A file of an earlier version (no digest at all) is kept once as
// "<name>.before-upgrade" before the first save can replace it. The toolkit's lock file of a
// killed save ("<name>.lock") is swept at the check when its owner is gone.

struct ZyrCfgIntegrityState {
    QMutex lock;
    QSet<QString> checked;                // files checked in this run
    QHash<QString, QByteArray> digests;   // the digest last written beside each file
    QStringList damaged;                  // kept-aside copies not yet taken by the caller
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

// Each key the file holds sits on a line of its own ("key=value"; the writer escapes line
// breaks); comment lines start with ';' or '#', and "[section]" lines open a group.
bool s_cfgReadsWhole(const QString& filePath, const QByteArray& content)
{
    qsizetype keyLines = 0;
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return false;
            continue;
        }
        if (!line.contains('='))
            return false;
        ++keyLines;
    }
    QSettings probe(filePath, QSettings::IniFormat);
    return probe.status() == QSettings::NoError && probe.allKeys().size() == keyLines;
}

void s_cfgWriteDigest(const QString& filePath, const QByteArray& line)
{
    QSaveFile out(s_cfgDigestPath(filePath));
    if (!out.open(QIODevice::WriteOnly) || out.write(line) != line.size() || !out.commit())
        qWarning() << "[ConfigDataManger]" << "can't write" << s_cfgDigestPath(filePath);
    else
        QFile::setPermissions(s_cfgDigestPath(filePath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString s_cfgSaveMarkPath(const QString& filePath)
{
    return filePath + QStringLiteral(".in-save");
}

// Before the toolkit may write the file: the mark that a save is under way.
void s_cfgBeforeSave(const QString& filePath)
{
    QFile mark(s_cfgSaveMarkPath(filePath));
    if (mark.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        mark.close();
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
        Zyr::PrivateFiles::keepBeforeUpgrade(filePath, content);
    const QByteArray actual = s_cfgDigestLine(content);
    bool whole = hasDigest ? stored == actual : s_cfgReadsWhole(filePath, content);
    if (!whole && hasDigest && saveWasCut && s_cfgReadsWhole(filePath, content)) {
        // The new file went into place, its digest did not follow.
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
    QSaveFile copy(keptAs);
    if (copy.open(QIODevice::WriteOnly) && copy.write(content) == content.size() && copy.commit()) {
        QFile::setPermissions(keptAs, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    s_cfgBeforeSave(m_filePath);
    delete settings;
    s_cfgAfterSave(m_filePath);
}

bool ConfigDataManger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == settings && event->type() == QEvent::UpdateRequest) {
        s_cfgBeforeSave(m_filePath);
        settings->sync();
        s_cfgAfterSave(m_filePath);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ConfigDataManger::sync()
{
    s_cfgBeforeSave(m_filePath);
    settings->sync();
    s_cfgAfterSave(m_filePath);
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
