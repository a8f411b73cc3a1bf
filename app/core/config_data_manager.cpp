// The settings file and its one-time migration from the native store; see config_data_manager.h.
#include "app/core/config_data_manager.h"

#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_json_parses.h"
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ConfigDataManger::ConfigDataManger(QObject* parent)
    : ConfigDataManger(Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/config.conf"), parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

namespace {

// The file holds protected tokens: it is made owner-only before the settings
// object first writes it (rewrites keep the permissions of the file they
// replace), and a file left readable by others is tightened. True when it made the file.
bool keepOwnerOnly(const QString& filePath)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(filePath);
    // Only the start makes the data folder: one that is gone (its disk went away) is not made
    // again, nor is a file put where it was.
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!Zyr::PrivateFiles::mayMakeFolder(folder))
        return false;
    bool made = false;
    if (!file.exists()) {
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return false;
        made = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
        if (made)
            file.close();
    }
    if (file.exists() && (file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) &&
        !file.setPermissions(ownerOnly))
        qWarning() << "[ConfigDataManger]" << "can't restrict permissions of" << filePath;
    return made;
}

// --- integrity ---------------------------------------------------------------------------
// The toolkit's ini reader drops what it cannot read and reports nothing, and the next save
// writes the rest back: one damaged byte could wipe the address book, the dApp sessions and
// every setting. So each save leaves the file's SHA-256 beside it ("<base>.digest", followed by
// the names of the keys the save wrote), and each use of a file checks it when the file is new
// to the run or was changed since the wallet last read or wrote it. A file that matches its
// digest is the wallet's own. One that does not was changed outside the wallet (or a save's new
// file went into place and its digest did not follow): it is taken only when every value in it
// still reads (every line a key, a section or a comment; every key of the last save still
// there; every value of a known key readable as what its reader takes, see s_cfgKinds). Then
// it is kept once as found ("<name>.as-found") before anything saves over it, so a hand edit can
// be undone too. When anything does not read, the file as found is kept as
// "<name>.damaged-<UTC>" and reported once (the window names the copy); the settings keep
// what still reads.
//
// The file and its digest are two renames: each save first leaves an empty mark
// ("<name>.in-save", removed once the digest follows), and a file that does not match its
// digest beside a mark is the save's own new file, taken without a check. A file of an earlier
// version (no digest at all) is kept once as "<name>.before-upgrade" before the first save can
// replace it. The toolkit's lock file of an earlier version's killed save ("<name>.lock") is
// swept at the first check when its owner is gone.
//
// Writing: the toolkit's settings object works on a copy of the file of its own (in the
// user's runtime folder, see s_cfgWorkPath) and never writes the file itself. A save takes the
// text the toolkit produced there, checks that it holds every key, and writes it with
// Zyr::PrivateFiles::writeWhole (a temporary of our own naming, every write, the sync and the
// close checked, then a rename): no step depends on hard links, and a failed save leaves the
// file and its digest byte for byte.

struct ZyrCfgStat {
    bool exists = false;
    qint64 size = 0;
    quint64 ino = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const ZyrCfgStat&) const = default;
};

struct ZyrCfgFileState {
    QByteArray digest;  // digest line of what the file held when the wallet last read or wrote it
    ZyrCfgStat stat;    // the file then
    QString work;       // the settings object's copy of it
    ZyrCfgStat workStat;     // that copy as this run last wrote it (the toolkit's sync included)
    QByteArray held;         // what the copy held then: what the program holds of the file
    bool workWhole = false;  // the copy holds the whole file (else no save replaces the file)
    int generation = 0;
};

struct ZyrCfgIntegrityState {
    QMutex lock;
    QHash<QString, ZyrCfgFileState> files;  // files used in this run
    QStringList damaged;                    // kept-aside copies not yet taken by the caller
    QSet<QString> upgraded;                 // files kept before the upgrade in this run, not yet saved
    QStringList works;                      // copies made in this run (the next start removes them)
    QHash<QString, ConfigDataManger::ValueCheck> checks;  // the stores' own readers, by key
    QHash<QString, int> runLocks;           // this run's lock files (held for its whole life), by path
    ~ZyrCfgIntegrityState()
    {
        for (const QString& work : works) {
            QFile::remove(work);
            QFile::remove(work + QStringLiteral(".lock"));
        }
        for (auto it = runLocks.cbegin(); it != runLocks.cend(); ++it) {
            QFile::remove(it.key());  // still held: no sweep can take it meanwhile
            ::close(it.value());
        }
    }
};

ZyrCfgIntegrityState& s_cfgIntegrity()
{
    static ZyrCfgIntegrityState state;
    return state;
}

ZyrCfgStat s_cfgStat(const QString& path)
{
    ZyrCfgStat out;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return out;
    out.exists = true;
    out.size = st.st_size;
    out.ino = st.st_ino;
    out.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return out;
}

QString s_cfgDigestPath(const QString& filePath)
{
    const QFileInfo info(filePath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".digest");
}

// Opened without blocking; only a regular file is read (see PrivateFiles::readRegular).
QByteArray s_cfgReadAll(const QString& path, bool* exists = nullptr)
{
    QByteArray content;
    const bool read = Zyr::PrivateFiles::readRegular(path, &content) == Zyr::PrivateFiles::ReadResult::Read;
    if (exists)
        *exists = read;
    return content;
}

// What is at filePath when it is not a regular file (a FIFO would block every reader, a link
// that names nothing would have its target made by the first save) is moved aside and told as
// a damaged file is; the file is then missing and made anew.
bool s_cfgSetAsideOdd(ZyrCfgIntegrityState& state, const QString& filePath)
{
    const QString keptAs = Zyr::PrivateFiles::setAsideIfNotRegular(filePath);
    if (keptAs.isEmpty())
        return false;
    state.damaged.append(keptAs);
    return keptAs != filePath;
}

QByteArray s_cfgDigestLine(const QByteArray& content)
{
    return "sha256 " + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + '\n';
}

// The digest file: its digest line, then "key <percent-encoded name>" per key the save wrote
// (a digest of an earlier version has the first line only).
QByteArray s_cfgDigestText(const QByteArray& line, const QStringList& keys)
{
    QByteArray text = line;
    for (const QString& key : keys)
        text += "key " + QUrl::toPercentEncoding(key) + '\n';
    return text;
}

QStringList s_cfgDigestKeys(const QByteArray& text)
{
    QStringList keys;
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith("key "))
            keys.append(QUrl::fromPercentEncoding(line.mid(4)));
    return keys;
}

QString s_cfgSaveMarkPath(const QString& filePath)
{
    return filePath + QStringLiteral(".in-save");
}

// Key lines of an ini text, or -1 when a line is neither a key, a section nor a comment
// (with `strict` off such lines are not counted: the toolkit writes back what it could not read
// of a file as it found it).
qsizetype s_cfgKeyLines(const QByteArray& content, bool strict = true)
{
    qsizetype keyLines = 0;
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']') && strict)
                return -1;
            continue;
        }
        if (!line.contains('=')) {
            if (strict)
                return -1;
            continue;
        }
        ++keyLines;
    }
    return keyLines;
}

// What each known key's reader takes; a key not listed is any text. One table for the whole
// file, so that every store in it is judged by the same rule.
enum class ZyrCfgKind { Int, Bool, Number, IntList, Map, JsonDocument, JsonObjects, JsonTexts, JsonSessions, SealedJson, Sites };

ZyrCfgKind s_cfgKindOf(const QString& key, bool* known)
{
    using namespace Zyr::SettingsKeys;
    static const QHash<QString, ZyrCfgKind> kinds = {
        {FILE_FORMAT, ZyrCfgKind::Int},
        {NODE_MODE, ZyrCfgKind::Int},
        {CONSOLE_MODE, ZyrCfgKind::Int},
        {ERROR_STAGE_MASTER_NODE, ZyrCfgKind::Int},
        {ERROR_MESSAGE_MASTER_NODE, ZyrCfgKind::Int},
        {DONT_SHOW_NODE_MODE, ZyrCfgKind::Bool},
        {NODE_ENABLE, ZyrCfgKind::Bool},
        {SHOW_WALLET_UPDATE_POPUP, ZyrCfgKind::Bool},
        {SHOW_NODE_UPDATE_POPUP, ZyrCfgKind::Bool},
        {SEND_DATA, ZyrCfgKind::Bool},
        {WINDOW_SCALE, ZyrCfgKind::Number},
        {START_STAGE_NODE, ZyrCfgKind::IntList},
        {START_INDEX_NODE, ZyrCfgKind::IntList},
        {FULL_STAGES_STAGE_NODE, ZyrCfgKind::IntList},
        {FULL_STAGES_INDEX_NODE, ZyrCfgKind::IntList},
        {CURRENT_START_MASTER, ZyrCfgKind::Map},
        {NODE_LIST_SELECTED, ZyrCfgKind::JsonDocument},
        {ADDRESS_BOOK, ZyrCfgKind::JsonObjects},
        {WEB3_HTTP_TOKENS, ZyrCfgKind::JsonTexts},
        {WEB3_HTTP_SESSIONS, ZyrCfgKind::JsonSessions},
        {WEB3_WC_SESSION, ZyrCfgKind::SealedJson},
        {WEB3_SITES, ZyrCfgKind::Sites},
    };
    const auto it = kinds.constFind(key);
    *known = it != kinds.constEnd();
    return *known ? *it : ZyrCfgKind::Int;
}

bool s_cfgIsText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

bool s_cfgBoolText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("false") || t == QLatin1String("1") ||
           t == QLatin1String("0");
}

// Whether a value, as the toolkit read it from the file, is one its reader takes whole.
bool s_cfgValueReads(ZyrCfgKind kind, const QVariant& v)
{
    bool ok = false;
    switch (kind) {
    case ZyrCfgKind::Int:
        if (s_cfgIsText(v))
            v.toString().trimmed().toLongLong(&ok);
        return ok || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
    case ZyrCfgKind::Bool:
        return v.typeId() == QMetaType::Bool || (s_cfgIsText(v) && s_cfgBoolText(v.toString()));
    case ZyrCfgKind::Number:
        if (s_cfgIsText(v))
            v.toString().trimmed().toDouble(&ok);
        return ok || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int;
    case ZyrCfgKind::IntList: {
        if (!v.isValid())
            return true;  // the toolkit's empty list
        const QStringList items = s_cfgIsText(v) ? QStringList{v.toString()} : v.toStringList();
        if (!s_cfgIsText(v) && v.typeId() != QMetaType::QStringList && v.typeId() != QMetaType::QVariantList)
            return false;
        for (const QString& item : items) {
            item.trimmed().toLongLong(&ok);
            if (!ok)
                return false;
        }
        return true;
    }
    case ZyrCfgKind::Map:
        return v.typeId() == QMetaType::QVariantMap;
    case ZyrCfgKind::JsonDocument:
        return v.typeId() == QMetaType::QJsonDocument || v.canConvert<QJsonDocument>();
    case ZyrCfgKind::JsonObjects:
    case ZyrCfgKind::JsonTexts:
    case ZyrCfgKind::JsonSessions: {
        if (!s_cfgIsText(v))
            return false;
        QJsonParseError error;
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(v.toByteArray(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            return false;
        for (const QJsonValue& item : doc.array()) {
            const bool whole = kind == ZyrCfgKind::JsonTexts     ? item.isString()
                               : kind == ZyrCfgKind::JsonObjects ? item.isObject()
                                                                 : item.toObject().value(QStringLiteral("clientId")).isString();
            if (!whole)
                return false;
        }
        return true;
    }
    case ZyrCfgKind::SealedJson: {
        if (!s_cfgIsText(v))
            return false;
        const QByteArray text = v.toByteArray();
        if (text.startsWith("zw1:")) {
            const auto decoded = QByteArray::fromBase64Encoding(text.mid(4), QByteArray::AbortOnBase64DecodingErrors);
            return decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok && decoded.decoded.size() > 40;
        }
        QJsonParseError error;
        return Zyr::JsonParses::fromQtJson(text, &error).isObject() && error.error == QJsonParseError::NoError;
    }
    case ZyrCfgKind::Sites:
        if (!s_cfgIsText(v))
            return false;
        // A site is "<site>,<enabled>" or "<site>,<enabled>,<origin>": a part with more fields is
        // two sites run together (a separator damaged), which the reader would take as one.
        for (const QString& part : v.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList fields = part.split(QLatin1Char(','));
            if (fields.size() < 2 || fields.size() > 3 || fields.at(0).trimmed().isEmpty() ||
                !s_cfgBoolText(fields.at(1)))
                return false;
        }
        return true;
    }
    return false;
}

// What in a file that is not the wallet's own does not read: "(line)" for a line that is no
// key, "(file)" when the toolkit refuses the file, "(dropped)" for a key line the toolkit
// drops, and the names of keys of the last save that are gone or whose values do not read.
// `probePath` holds the same bytes and is new to the toolkit's cache.
QStringList s_cfgUnreadable(const QString& probePath, const QByteArray& content, const QStringList& lastKeys,
                            const QHash<QString, ConfigDataManger::ValueCheck>& checks)
{
    QStringList bad;
    const qsizetype keyLines = s_cfgKeyLines(content);
    if (keyLines < 0)
        bad.append(QStringLiteral("(line)"));
    // Every save ends the file with a line break: a file that stops without one was cut short
    // (the start of a value would read as a whole one).
    if (!content.isEmpty() && !content.endsWith('\n'))
        bad.append(QStringLiteral("(cut)"));
    // The wallet writes the file as UTF-8: other bytes are damage (the reader would take them
    // as replacement characters, and the next save would write those).
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(utf8.decode(content));
        if (utf8.hasError())
            bad.append(QStringLiteral("(encoding)"));
    }
    QSettings probe(probePath, QSettings::IniFormat);
    if (probe.status() != QSettings::NoError)
        bad.append(QStringLiteral("(file)"));
    const QStringList keys = probe.allKeys();
    if (keyLines >= 0 && keys.size() != keyLines)
        bad.append(QStringLiteral("(dropped)"));
    const QSet<QString> present(keys.begin(), keys.end());
    for (const QString& key : lastKeys)
        if (!present.contains(key))
            bad.append(key);
    for (const QString& key : keys) {
        bool known = false;
        const ZyrCfgKind kind = s_cfgKindOf(key, &known);
        const QVariant value = probe.value(key);
        const auto check = checks.constFind(key);
        if ((known && !s_cfgValueReads(kind, value)) || (check != checks.constEnd() && *check && !(*check)(value)))
            bad.append(key);
    }
    return bad;
}

bool s_cfgWriteDigest(const QString& filePath, const QByteArray& text)
{
    if (Zyr::PrivateFiles::writeWhole(s_cfgDigestPath(filePath), text) == 0)
        return true;
    qWarning() << "[ConfigDataManger]" << "can't write" << s_cfgDigestPath(filePath);
    return false;
}

bool s_cfgUsableFolder(const QString& dir)
{
    struct stat st;
    return ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           !(st.st_mode & 077);
}

// A run's working copies are named with a token of its own ("settings-<run>-…"), and the run
// proves it is alive by an exclusive lock on "run-<run>.lock" beside them (the same prefix as
// the copies beside the file), taken before its first copy is made and held for its whole life;
// the kernel releases it when the run ends, also by a crash or a kill. A process id proves
// nothing (a launcher may give each start its own process-id namespace), so it is not part of
// the proof: a sweep removes another run's copies only after taking that run's lock, and while
// it holds it.
QString s_cfgRunToken()
{
    static const QString token = [] {
        QByteArray bytes(8, '\0');
        QFile random(QStringLiteral("/dev/urandom"));
        if (!random.open(QIODevice::ReadOnly) || random.read(bytes.data(), bytes.size()) != bytes.size()) {
            const quint64 mix = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000003u ^ quint64(::getpid());
            bytes = QByteArray::number(mix, 16).rightJustified(16, '0').left(16);
            return QString::fromLatin1(bytes);
        }
        return QString::fromLatin1(bytes.toHex());
    }();
    return token;
}

bool s_cfgIsToken(const QString& text)
{
    return text.size() == 16 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

// The lock file of the run `token` among the files of `prefix` in dir.
QString s_cfgRunLockPath(const QString& dir, const QString& prefix, const QString& token)
{
    QString lockPrefix = prefix;
    lockPrefix.chop(QStringLiteral("settings-").size());
    return dir + QLatin1Char('/') + lockPrefix + QStringLiteral("run-") + token + QStringLiteral(".lock");
}

// Takes (once) and keeps this run's lock among the files of `prefix` in dir: false when it
// cannot be held, and then no copy is made there.
bool s_cfgHoldRunLock(ZyrCfgIntegrityState& state, const QString& dir, const QString& prefix)
{
    const QString path = s_cfgRunLockPath(dir, prefix, s_cfgRunToken());
    if (state.runLocks.contains(path))
        return true;
    // Read-only: a lock needs no write access, and a file open for writing would keep the data
    // folder's file system from being made read-only.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    state.runLocks.insert(path, fd);
    return true;
}

// A working copy the wallet can have made: a plain file of this user with no other name (a
// hard link named like a copy is the user's other name for a file, not ours).
bool s_cfgOwnCopy(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Removes the copies (and their toolkit locks) of runs that ended, among the names
// prefix + "<run>-" + rest + ".ini[.lock]" in dir: a run's copies only once its lock is taken
// here, its lock file last, still held. A copy without a lock file to take (an earlier
// version's) stays.
void s_cfgSweepEndedRuns(const QString& dir, const QString& prefix)
{
    QHash<QString, QStringList> byRun;
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& name : QDir(dir).entryList({prefix + QStringLiteral("*")}, filters)) {
        if (!name.endsWith(QStringLiteral(".ini")) && !name.endsWith(QStringLiteral(".ini.lock")))
            continue;
        const QString token = name.mid(prefix.size(), 16);
        if (s_cfgIsToken(token) && name.mid(prefix.size() + 16, 1) == QLatin1String("-") && token != s_cfgRunToken())
            byRun[token].append(name);
    }
    // A run killed before it made a copy leaves its lock file alone.
    const QString lockName = QFileInfo(s_cfgRunLockPath(dir, prefix, s_cfgRunToken())).fileName();
    const QString lockPrefix = lockName.left(lockName.size() - 16 - 5);
    for (const QString& name : QDir(dir).entryList({lockPrefix + QStringLiteral("*.lock")}, filters)) {
        const QString token = name.mid(lockPrefix.size(), 16);
        if (name.size() == lockName.size() && s_cfgIsToken(token) && token != s_cfgRunToken() && !byRun.contains(token))
            byRun.insert(token, QStringList());
    }
    for (auto it = byRun.cbegin(); it != byRun.cend(); ++it) {
        const QString lockPath = s_cfgRunLockPath(dir, prefix, it.key());
        if (!s_cfgOwnCopy(lockPath))
            continue;
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            for (const QString& name : it.value())
                if (s_cfgOwnCopy(dir + QLatin1Char('/') + name))
                    QFile::remove(dir + QLatin1Char('/') + name);
            QFile::remove(lockPath);
        }
        ::close(fd);
    }
}

// The folder of the settings objects' copies: the user's runtime folder (memory, owner-only),
// else an owner-only folder of ours in the system's temporary folder; empty when neither is
// usable or this run's lock cannot be held there. Copies of runs that ended are removed the
// first time (the start holds the single-instance guard by then).
QString s_cfgWorkFolder()
{
    static const QString folder = [] {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QString dir = !runtime.isEmpty() && s_cfgUsableFolder(runtime)
                          ? runtime + QStringLiteral("/vorteline-wallet")
                          : QDir::tempPath() + QStringLiteral("/vorteline-wallet-%1").arg(::geteuid());
        ::mkdir(QFile::encodeName(dir).constData(), 0700);
        if (!s_cfgUsableFolder(dir) || !s_cfgHoldRunLock(s_cfgIntegrity(), dir, QStringLiteral("settings-")))
            return QString();
        s_cfgSweepEndedRuns(dir, QStringLiteral("settings-"));
        return dir;
    }();
    return folder;
}

// A new copy's name for the file: new to the toolkit's cache, so it reads what is written.
QString s_cfgWorkPath(const QString& filePath, int generation)
{
    const QByteArray id = QCryptographicHash::hash(filePath.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name =
        QStringLiteral("settings-%1-%2-%3.ini").arg(s_cfgRunToken(), QString::fromLatin1(id)).arg(generation);
    const QString folder = s_cfgWorkFolder();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + name;
    const QFileInfo info(filePath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") + name;
}

// The prefix of the copies beside the file (made when the runtime folder had no room).
QString s_cfgBesidePrefix(const QString& filePath)
{
    return QStringLiteral(".") + QFileInfo(filePath).fileName() + QStringLiteral(".settings-");
}

// The toolkit's lock file left by a killed save of an earlier version: taken (its owner is
// gone or it is older than the toolkit's stale time) and released, which removes it, or
// removed when it names no owner; a live owner's lock stays.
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
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app))
        QFile::remove(lockPath);
}

QString s_cfgDamagedName(const QString& filePath)
{
    const QString stamp = ZyrClock::nowUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString keptAs = filePath + QStringLiteral(".damaged-") + stamp;
    // A name is taken by anything there, a link that names nothing too (a FIFO or a link set
    // aside in the same second): the copy never goes over another kept one.
    const auto taken = [](const QString& path) {
        struct stat st{};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    };
    for (int i = 1; taken(keptAs); ++i)
        keptAs = filePath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i);
    return keptAs;
}

// The copies kept of damaged finds of the file: the first one and the few latest distinct ones.
constexpr int kCfgLatestDamagedCopies = 4;

// Names of the kept copies of filePath's damaged finds, oldest first (the names sort by time).
QStringList s_cfgDamagedCopies(const QString& filePath)
{
    const QFileInfo info(filePath);
    QStringList names = QDir(info.absolutePath())
                            .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden,
                                       QDir::Name);
    QStringList out;
    for (const QString& name : names)
        if (s_cfgOwnCopy(info.absolutePath() + QLatin1Char('/') + name))
            out.append(info.absolutePath() + QLatin1Char('/') + name);
    return out;
}

// Keeps the first copy and the latest few: starts that each meet a damaged file never fill the
// disk with copies (which would then make the saves fail).
void s_cfgPruneDamagedCopies(const QString& filePath)
{
    const QStringList copies = s_cfgDamagedCopies(filePath);
    for (qsizetype i = 1; i + kCfgLatestDamagedCopies < copies.size(); ++i)
        QFile::remove(copies.at(i));
}

// The judgment of a file found as `content` that the wallet did not write last (see above);
// `probePath` holds the same bytes. The file's digest is what the wallet reads now.
void s_cfgJudge(ZyrCfgIntegrityState& state, const QString& filePath, const QByteArray& content,
                const QString& probePath)
{
    const bool saveWasCut = QFileInfo::exists(s_cfgSaveMarkPath(filePath));
    QFile::remove(s_cfgSaveMarkPath(filePath));
    bool hasDigest = false;
    const QByteArray stored = s_cfgReadAll(s_cfgDigestPath(filePath), &hasDigest);
    if (content.isEmpty() && !hasDigest)
        return;
    if (!hasDigest) {
        const bool fresh = !QFileInfo::exists(filePath + QStringLiteral(".before-upgrade"));
        if (Zyr::PrivateFiles::keepBeforeUpgrade(filePath, content) && fresh)
            state.upgraded.insert(filePath);
    }
    const QByteArray actual = s_cfgDigestLine(content);
    if (hasDigest && stored.left(stored.indexOf('\n') + 1) == actual)
        return;  // the wallet's own file, as its last save left it
    // A save's own new file (its mark is there) is whole: the writer never renames a short one.
    const QStringList unreadable =
        saveWasCut ? QStringList()
                   : s_cfgUnreadable(probePath, content, hasDigest ? s_cfgDigestKeys(stored) : QStringList(), state.checks);
    if (unreadable.isEmpty()) {
        if (hasDigest && !saveWasCut) {
            const QString asFound = filePath + QStringLiteral(".as-found");
            qInfo() << "[ConfigDataManger]" << filePath << "was changed outside the wallet; every value reads, so it is "
                                                           "taken, and kept as found as" << asFound;
            Zyr::PrivateFiles::writeWhole(asFound, content);
        }
        if (hasDigest) {
            QSettings probe(probePath, QSettings::IniFormat);
            s_cfgWriteDigest(filePath, s_cfgDigestText(actual, probe.allKeys()));
        }
        return;
    }
    // A find byte for byte like one kept already is not kept again: that copy is the one told.
    for (const QString& kept : s_cfgDamagedCopies(filePath)) {
        if (QFileInfo(kept).size() == content.size() && s_cfgReadAll(kept) == content) {
            qWarning() << "[ConfigDataManger]" << filePath << "does not read whole (" << unreadable.join(QLatin1Char(' '))
                       << "); it is as kept already in" << kept;
            state.damaged.append(kept);
            return;
        }
    }
    const QString keptAs = s_cfgDamagedName(filePath);
    if (Zyr::PrivateFiles::writeWhole(keptAs, content) == 0) {
        s_cfgPruneDamagedCopies(filePath);
        qWarning() << "[ConfigDataManger]" << filePath << "does not read whole (" << unreadable.join(QLatin1Char(' '))
                   << "); the file is kept as" << keptAs;
        state.damaged.append(keptAs);
    } else {
        qWarning() << "[ConfigDataManger]" << filePath << "does not read whole and can't be kept aside as" << keptAs;
        state.damaged.append(filePath);
    }
}

// Each use of a file, before anything reads it: when the file is new to the run or changed
// since the wallet last read or wrote it, it is judged and the settings object gets a new copy
// of it. The copy's path. `madeEmpty`: the caller has just made the file, empty, where none was.
QString s_cfgUse(const QString& filePath, bool madeEmpty = false)
{
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    const ZyrCfgStat now = s_cfgStat(filePath);
    auto it = state.files.find(filePath);
    // The copy must still be the one this run wrote: a copy removed or changed under the run
    // (a cleaner of the runtime folder, the end of the login session) would read as less than
    // the file holds, and a save would write only that. A new copy is then made of the file,
    // which is what this run last read or wrote (its own state has not changed).
    if (it != state.files.end() && it->stat == now && !it->work.isEmpty()) {
        if (s_cfgStat(it->work) == it->workStat)
            return it->work;
        qWarning() << "[ConfigDataManger]" << "the working copy of" << filePath
                   << "was removed or changed outside the wallet; a new one is made from the file";
    }
    if (it == state.files.end()) {
        // A file missing at the run's first use was removed between runs (by the user, to
        // start the settings anew): the digest left beside it describes nothing now, and would
        // judge the empty file made in its place as a damaged one.
        if (madeEmpty)
            QFile::remove(s_cfgDigestPath(filePath));
        Zyr::PrivateFiles::sweepSaveTemporaries(filePath, 0);
        s_cfgSweepStaleLock(filePath);
        s_cfgSweepEndedRuns(QFileInfo(filePath).absolutePath(), s_cfgBesidePrefix(filePath));
        it = state.files.insert(filePath, ZyrCfgFileState());
    }
    // What was set aside is kept and told; the digest of the file that stood there before
    // would judge the settings made anew in its place as damaged.
    if (s_cfgSetAsideOdd(state, filePath))
        QFile::remove(s_cfgDigestPath(filePath));
    bool exists = false;
    const QByteArray content = s_cfgReadAll(filePath, &exists);
    // Every save ends the file with a line break: a last line without one was cut short and is
    // not taken as a value (the file as found is kept and told, see s_cfgJudge).
    QByteArray taken = content;
    if (!taken.isEmpty() && !taken.endsWith('\n'))
        taken.truncate(taken.lastIndexOf('\n') + 1);
    if (!it->work.isEmpty()) {
        QFile::remove(it->work);
        QFile::remove(it->work + QStringLiteral(".lock"));
        state.works.removeAll(it->work);
    }
    // The copy, in the runtime folder or else beside the file. Without a whole copy the settings
    // read less than the file holds, so no save may replace the file in this run's use of it.
    const auto writeCopy = [&taken](const QString& path) {
        QFile work(path);
        const bool ok = work.open(QIODevice::WriteOnly | QIODevice::Truncate,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                        work.write(taken) == taken.size() && work.flush();
        work.close();
        return ok && QFileInfo(path).size() == taken.size();
    };
    ++it->generation;
    it->work = s_cfgWorkPath(filePath, it->generation);
    it->workWhole = writeCopy(it->work);
    if (!it->workWhole) {
        QFile::remove(it->work);
        const QFileInfo info(filePath);
        it->work = info.absolutePath() + QLatin1Char('/') + s_cfgBesidePrefix(filePath) +
                   QStringLiteral("%1-%2.ini").arg(s_cfgRunToken()).arg(it->generation);
        it->workWhole = s_cfgHoldRunLock(state, info.absolutePath(), s_cfgBesidePrefix(filePath)) && writeCopy(it->work);
        if (!it->workWhole)
            qWarning() << "[ConfigDataManger]" << "can't make a working copy of" << filePath
                       << "- the settings are read as far as they can be and not saved over it";
    }
    state.works.append(it->work);
    if (exists)
        s_cfgJudge(state, filePath, content, it->work);
    // A newer version's file: kept as found before this version first saves over it (which
    // it may do in any later use of the file).
    if (exists && !taken.isEmpty()) {
        QSettings probe(it->work, QSettings::IniFormat);
        const int format = Zyr::PrivateFiles::statedFormat(probe.value(QLatin1String(Zyr::SettingsKeys::FILE_FORMAT)));
        if (format > ConfigDataManger::kFormat)
            Zyr::PrivateFiles::keepNewerFormat(filePath, content, format, ConfigDataManger::kFormat);
    }
    it->digest = s_cfgDigestLine(content);
    it->stat = s_cfgStat(filePath);
    it->workStat = s_cfgStat(it->work);
    it->held = taken;
    return it->work;
}

// One save: the text the toolkit made of the settings object (a sync of its copy), checked to
// hold every key and written with writeWhole, then its digest. Nothing is written when the
// text is what the file holds. True when the file holds the settings afterwards; on a failure
// the file and its digest stay as they were and the failure is reported to ZyrStorageAlerts.
bool s_cfgSave(const QString& filePath, QSettings* settings)
{
    // What is saved is what the program holds: when the copy under the settings object was
    // removed or changed outside the wallet, it is written again from what this run last held
    // before the toolkit adds its changes to it (the toolkit reads a changed copy again and
    // puts its pending changes over it); when that cannot be done, nothing is saved.
    {
        ZyrCfgIntegrityState& state = s_cfgIntegrity();
        QMutexLocker locker(&state.lock);
        ZyrCfgFileState& file = state.files[filePath];
        if (settings->fileName() == file.work && !file.work.isEmpty() && !(s_cfgStat(file.work) == file.workStat)) {
            qWarning() << "[ConfigDataManger]" << "the working copy of" << filePath
                       << "was removed or changed outside the wallet; it is written again from what the wallet holds";
            QFile work(file.work);
            const bool restored = work.open(QIODevice::WriteOnly | QIODevice::Truncate,
                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                                  work.write(file.held) == file.held.size() && work.flush();
            work.close();
            if (!restored || QFileInfo(file.work).size() != file.held.size()) {
                qWarning().noquote() << "[ConfigDataManger]" << "the working copy of" << filePath
                                     << "can't be written again - the file is kept as it was";
                ZyrStorageAlerts::instance()->reportWriteFailure(filePath, EIO);
                return false;
            }
        }
    }
    // Every save states the format it writes; settings with no key at all stay an empty file.
    const QString formatKey = QLatin1String(Zyr::SettingsKeys::FILE_FORMAT);
    if (settings->value(formatKey).toString() != QString::number(ConfigDataManger::kFormat)) {
        const QStringList held = settings->allKeys();
        if (held.size() > 1 || (held.size() == 1 && held.first() != formatKey))
            settings->setValue(formatKey, ConfigDataManger::kFormat);
    }
    const mode_t mask = ::umask(077);
    settings->sync();
    ::umask(mask);
    const QStringList keys = settings->allKeys();
    bool read = false;
    const QByteArray bytes = s_cfgReadAll(settings->fileName(), &read);
    if (settings->status() == QSettings::AccessError || !read || s_cfgKeyLines(bytes, false) < keys.size() ||
        (!bytes.isEmpty() && !bytes.endsWith('\n'))) {
        qWarning().noquote() << "[ConfigDataManger]" << "the settings could not be put in writing for" << filePath
                             << "- the file is kept as it was";
        ZyrStorageAlerts::instance()->reportWriteFailure(filePath, EIO);
        return false;
    }
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    ZyrCfgFileState& file = state.files[filePath];
    if (settings->fileName() == file.work) {
        file.workStat = s_cfgStat(file.work);
        file.held = bytes;
    }
    const QByteArray line = s_cfgDigestLine(bytes);
    if (line == file.digest)
        return true;
    if (!file.workWhole) {
        qWarning().noquote() << "[ConfigDataManger]" << "no whole working copy of" << filePath
                             << "- the file is kept as it was";
        ZyrStorageAlerts::instance()->reportWriteFailure(filePath, EIO);
        return false;
    }
    // Changed outside the wallet since it was read: kept as found before it is saved over.
    const ZyrCfgStat now = s_cfgStat(filePath);
    if (now.exists && !(now == file.stat)) {
        const QByteArray found = s_cfgReadAll(filePath);
        if (s_cfgDigestLine(found) != file.digest) {
            const QString asFound = filePath + QStringLiteral(".as-found");
            qInfo() << "[ConfigDataManger]" << filePath << "was changed outside the wallet while it ran; kept as found as"
                    << asFound << "before the save";
            Zyr::PrivateFiles::writeWhole(asFound, found);
        }
    }
    if (!Zyr::PrivateFiles::mayMakeFolder(QFileInfo(filePath).absolutePath())) {
        ZyrStorageAlerts::instance()->reportWriteFailure(filePath, ENOENT);
        return false;
    }
    {
        QFile mark(s_cfgSaveMarkPath(filePath));
        if (mark.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            mark.close();
    }
    if (Zyr::PrivateFiles::writeWhole(filePath, bytes) != 0) {
        QFile::remove(s_cfgSaveMarkPath(filePath));
        return false;
    }
    file.digest = line;
    file.stat = s_cfgStat(filePath);
    s_cfgWriteDigest(filePath, s_cfgDigestText(line, keys));
    QFile::remove(s_cfgSaveMarkPath(filePath));
    Zyr::PrivateFiles::sweepSaveTemporaries(filePath, 60);
    // The first save after an upgrade: keys of the earlier version's file that it no longer
    // holds are in the kept copy only, so the user is told of that copy, once.
    if (state.upgraded.remove(filePath)) {
        const QString keptAs = filePath + QStringLiteral(".before-upgrade");
        QSettings earlier(keptAs, QSettings::IniFormat);
        QStringList dropped;
        for (const QString& key : earlier.allKeys())
            if (!keys.contains(key))
                dropped.append(key);
        if (!dropped.isEmpty()) {
            qInfo() << "[ConfigDataManger]" << "the first save after the upgrade dropped" << dropped.size()
                    << "key(s); the earlier file is kept as" << keptAs;
            ZyrStorageAlerts::instance()->reportKeptBeforeUpgrade(keptAs);
        }
    }
    return true;
}

}  // namespace

ConfigDataManger::ConfigDataManger(const QString& filePath, QObject* parent)
    : QObject(parent), m_filePath(filePath)
{
    ZYR_ASSERT_MAIN_THREAD();
    const bool made = keepOwnerOnly(filePath);
    settings = new QSettings(s_cfgUse(filePath, made), QSettings::IniFormat);
    // The copy is scratch: the toolkit may write it in place (the file itself is written only
    // by s_cfgSave).
    settings->setAtomicSyncRequired(false);
    // The toolkit also saves on its own from the event loop: done here, so the file follows.
    settings->installEventFilter(this);
}

ConfigDataManger::~ConfigDataManger()
{
    // Saved here, checked; after a failed save the copy keeps the changes, and the next save
    // of the file writes them.
    sync();
    delete settings;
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
    return s_cfgSave(m_filePath, settings);
}

QStringList ConfigDataManger::takeDamagedFiles()
{
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    return std::exchange(state.damaged, QStringList());
}

QVariant ConfigDataManger::readFromAnyThread(const QString& key)
{
    QString work;
    {
        ZyrCfgIntegrityState& state = s_cfgIntegrity();
        QMutexLocker locker(&state.lock);
        const auto it = state.files.constFind(Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/config.conf"));
        if (it != state.files.constEnd() && it->workWhole)
            work = it->work;
    }
    if (work.isEmpty())
        return {};
    const QSettings copy(work, QSettings::IniFormat);
    return copy.value(key);
}

void ConfigDataManger::setValueCheck(const QString& key, ValueCheck check)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrCfgIntegrityState& state = s_cfgIntegrity();
    QMutexLocker locker(&state.lock);
    state.checks.insert(key, std::move(check));
}

void ConfigDataManger::setAsideOddNativeStores()
{
    for (const QString& brand : {QStringLiteral("Vorteline-Wallet"), QStringLiteral("Vorteline-Dashboard")}) {
        const QString keptAs = Zyr::PrivateFiles::setAsideIfNotRegular(Zyr::WalletDefines::nativeStoreFile(brand));
        if (keptAs.isEmpty())
            continue;
        ZyrCfgIntegrityState& state = s_cfgIntegrity();
        QMutexLocker locker(&state.lock);
        state.damaged.append(keptAs);
    }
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
    qDebug() << "[ConfigDataManger]" << "file " << m_filePath;
    settings->setFallbacksEnabled(false);
    qDebug() << "[ConfigDataManger]" << "current keys " << settings->allKeys();
    sync();
    if (!settings->contains(m_formerProductName + m_migrateSuffix))
        migrateBrand(m_formerProductName);
    if (!settings->contains(m_productName + m_migrateSuffix))
        migrateBrand(m_productName);
    // A native file an earlier version wrote 0644 (the former product's among them) still
    // told any local user the wallet's name, network and node addresses once its values were
    // in config.conf: it is narrowed to the user alone, and that is said once (a file already
    // 0600 is left as it is). Done also for a copy made by an earlier run.
    if (sync())
        for (const QString& brand : {m_formerProductName, m_productName})
            if (settings->contains(brand + m_migrateSuffix))
                narrowCopiedNative(brand);
}

void ConfigDataManger::narrowCopiedNative(const QString& brand)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString path = QSettings(QStringLiteral("Vorteline Network"), brand).fileName();
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !(st.st_mode & 077))
        return;
    if (::chmod(name.constData(), st.st_mode & 0600) == 0)
        qInfo().noquote() << "[ConfigDataManger] The settings file" << path << "of an earlier version was readable by"
                          << "other users; its values are in" << m_filePath << "and it is now readable by you alone (0600)";
    else
        qWarning().noquote() << "[ConfigDataManger] can't restrict permissions of" << path << ":" << strerror(errno);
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
