/*
 * Keeps the list of dApps in memory as a map by name and mirrors it in a small text file of
 * groups, and has helpers that format times and sizes. The PluginManager constructor reads the
 * file once, putting a copy aside when it can't be read whole or has a newer format; from then on
 * the map leads and the methods that change an entry rewrite the file. Fetched archive names come
 * in through the network manager's signal: onPluginsFetched merges them into the map, saves and
 * emits isFetched.
 */
#include "app/web3/dapps/zyr_dapps_registry.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app/web3/dapps/zyr_zip.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace DApps {

namespace {

// Any text other than empty, "0" or "false" counts as true, even "yes"; the reader marks such
// unusual texts as inexact.
bool s_textToBool(const QString& text) {
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// Splits at the first equals sign only, so "path = /a=b" gives "/a=b".
QString s_afterEquals(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

QString s_boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// Returns all entries that can be made out, even from a flawed file; whole then turns false, which
// tells the caller that saving the result would lose something. Both pointers may be null.
QMap<QString, PluginManager::PluginInfo> readPluginsFile(QString path, bool* whole, int* format) {
    QMap<QString, PluginManager::PluginInfo> out;
    bool exact = true;
    if (format) *format = 1;
    // A FIFO or any other file that is not a regular one would block or mislead the read: the
    // reader sets it aside.
    QByteArray bytes;
    Zyr::PrivateFiles::readDataFile(path, &bytes);
    // Empty counts as whole: a file just created by the constructor has no entry to lose.
    if (bytes.isEmpty()) {
        if (whole) *whole = true;
        return out;
    }
    // The "format = N" line before the first group.
    int stated = 0;
    // The group being read and the keys it has had.
    QString name;
    bool inGroup = false;
    PluginManager::PluginInfo info;
    // A bit mask of the keys seen in the current group: 7 means all three, while 3 means that
    // verifed is missing.
    unsigned seen = 0;  // 1 path, 2 status, 4 verifed
    const auto flag = [&exact](const QString& text) {
        static const QStringList known = {QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("1"),
                                          QStringLiteral("0")};
        if (!known.contains(text.toLower())) exact = false;
        return s_textToBool(text);
    };
    // Stores the group read so far. It runs at each new header and once after the loop, since no
    // header follows the last group. Of two groups with one name the later replaces the earlier,
    // and the file no longer counts as whole.
    const auto close = [&] {
        if (!inGroup) return;
        if (seen != 7 || out.contains(name)) exact = false;
        out.insert(name, info);
    };
    for (qsizetype at = 0; at < bytes.size();) {
        // A last line without a line break is taken up to the end of the data, and a CR before the
        // break is dropped.
        const qsizetype eol = bytes.indexOf('\n', at);
        QByteArray l = bytes.mid(at, eol < 0 ? -1 : eol - at);
        at = eol < 0 ? bytes.size() : eol + 1;
        if (l.endsWith('\r')) l.chop(1);
        const QString line = QString::fromUtf8(l);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            close();
            name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            inGroup = true;
            info = PluginManager::PluginInfo{};
            seen = 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        const QString value = s_afterEquals(line);
        // Accepted only ahead of the groups. Once a number has been taken, a second such line
        // falls through to the unknown keys below and marks the file inexact.
        if (!inGroup && stated == 0 && key == QLatin1String("format")) {
            stated = Zyr::PrivateFiles::statedFormat(value);
            // A value that is no number of 1 or more is not known: the file is kept as found.
            static const QRegularExpression kNumber(QStringLiteral("^0*[1-9][0-9]*$"));
            if (!kNumber.match(value.trimmed()).hasMatch())
                exact = false;
            continue;
        }
        const unsigned bit = key == QLatin1String("path") ? 1 : key == QLatin1String("status") ? 2
                             : key == QLatin1String("verifed") ? 4 : 0;
        // An unknown key, or a line outside any group, is skipped. A repeated key is not: its
        // later value wins, and the file is marked inexact because the earlier value would vanish
        // at the next save.
        if (!inGroup || bit == 0 || (seen & bit)) {
            exact = false;
            if (!inGroup || bit == 0) continue;
        }
        seen |= bit;
        if (bit == 1) info.path = value;
        else if (bit == 2) info.status = flag(value);
        else info.verifed = flag(value);
    }
    close();
    // A file without a format line is taken as format 1.
    if (format) *format = std::max(stated, 1);
    // A newer version's lines are its own, not a damage (the file is kept as found, see the
    // registry's opening).
    if (stated > PluginManager::kFormat) exact = true;
    if (!exact) qWarning() << "[dApps] config file is not correct";
    if (whole) *whole = exact;
    return out;
}

bool checkHttps(QString text) { return text.contains(QLatin1String("http://")); }

// Units start at the largest that is not zero, and later zeros are left out: 90061 gives "1d 1h 1m
// 1s", 3605 gives "1h 5s". Seconds may always lead, so 0 gives "0s" and not an empty text.
QString transformTime(quint64 seconds) {
    const quint64 d = seconds / 86400, h = (seconds % 86400) / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    QStringList parts;
    bool first = true;
    const auto add = [&](quint64 v, const char* unit, bool lead) {
        if (lead && first) {
            parts << QString::number(v) + QLatin1String(unit);
            first = false;
        } else if (!first && v != 0) {
            parts << QString::number(v) + QLatin1String(unit);
        }
    };
    add(d, "d", d > 0);
    add(h, "h", h > 0);
    add(m, "m", m > 0);
    add(s, "s", true);
    return parts.join(QLatin1Char(' '));
}

QString transformUnit(double bytes, bool perSecond) {
    // Negative values and NaN both fail the comparison and show as 0.
    double value = bytes > 0 ? bytes : 0.0;
    QString unit;
    // The unit is chosen before rounding: 1536 gives "1.50 KB", but 1048575 is still below the MB
    // limit and gives "1024.00 KB". Beyond GB there is no larger unit, so the number just grows.
    if (value < 1024.0) {
        unit = QStringLiteral(" B");
    } else if (value < 1048576.0) {
        value /= 1024.0;
        unit = QStringLiteral(" KB");
    } else if (value < 1073741824.0) {
        value /= 1048576.0;
        unit = QStringLiteral(" MB");
    } else {
        value /= 1073741824.0;
        unit = QStringLiteral(" GB");
    }
    if (perSecond) unit += QStringLiteral("/S");
    return QString::number(value, 'f', 2) + unit;
}

bool zipManage(QString& archivePath, QString targetDirectory, QString* why) {
    return ZyrZip::fileDecompression(archivePath, targetDirectory, why);
}

PluginManager::PluginManager(QSharedPointer<ZyrDappsNetworkManager> client, QObject* parent, const QString& configPath)
    : QObject(parent),
      m_client(std::move(client)),
      m_configPath(configPath.isEmpty() ? Zyr::WalletDefines::DApps::PLUGINS_CONFIG : configPath) {
    ZYR_ASSERT_MAIN_THREAD();
    // The registry names the user's dApps: owner-only (0600), also when an older version
    // left it readable by others.
    if (!QFile::exists(m_configPath)) {
        QFile f(m_configPath);
        // The permissions are passed to open(), so a new file has them from its creation and there
        // is no moment when others could read it.
        f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    Zyr::PrivateFiles::tighten(m_configPath);
    Zyr::PrivateFiles::sweepSaveTemporaries(m_configPath);
    bool whole = true;
    int format = 1;
    m_plugins = readPluginsFile(m_configPath, &whole, &format);
    if (format > kFormat) {
        // Its lines of the newer format are in that copy only: without it, kept as damaged.
        QByteArray found;
        // The copy is tried only if the read succeeded. If either step fails, whole turns false
        // and the block below makes its own attempt to keep the file.
        if (Zyr::PrivateFiles::readRegular(m_configPath, &found) != Zyr::PrivateFiles::ReadResult::Read ||
            !Zyr::PrivateFiles::keepNewerFormat(m_configPath, found, format, kFormat))
            whole = false;
    }
    if (!whole) {
        // The next save would write only what could be read: keep the file as it was.
        const QString keptAs = m_configPath + QStringLiteral(".damaged-") +
                               QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        QString target = keptAs;
        // The time stamp is exact to the second only, so a second copy within it gets "-1", then
        // "-2", until a free name is found.
        for (int i = 1; QFileInfo::exists(target); ++i)
            target = keptAs + QLatin1Char('-') + QString::number(i);
        QByteArray asFound;
        const bool read = Zyr::PrivateFiles::readRegular(m_configPath, &asFound) == Zyr::PrivateFiles::ReadResult::Read;
        // Written whole and owner-only, never over a file that appears meanwhile.
        if (read && Zyr::PrivateFiles::writeNew(target, asFound) == 0)
            qWarning() << "[dApps] the registry file does not read whole; kept as" << target;
        else
            qWarning() << "[dApps] the registry file does not read whole and can't be kept as" << target;
        m_damagedCopy = target;
    }
    // The client may be null; the registry then works on the local file alone.
    if (m_client)
        connect(m_client.data(), &ZyrDappsNetworkManager::sigPluginsListFetched, this, &PluginManager::onPluginsFetched);
}

std::optional<PluginManager::PluginInfo> PluginManager::pluginByName(const QString& name) const {
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_plugins.constFind(name);
    if (it == m_plugins.cend()) return std::nullopt;
    return *it;
}

QList<QVariant> PluginManager::getPluginsList() const {
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "getPluginsList called. Total plugins in registry:" << m_plugins.size();
    QList<QVariant> out;
    // Each row is name, path, status and verifed in this order, with the flags as "1" or "0";
    // callers depend on the positions. QMap iterates by key, so the rows are sorted by name.
    for (auto it = m_plugins.cbegin(); it != m_plugins.cend(); ++it) {
        out.append(QVariant(QStringList{it.key(), it->path, it->status ? QStringLiteral("1") : QStringLiteral("0"),
                                        it->verifed ? QStringLiteral("1") : QStringLiteral("0")}));
    }
    qDebug() << "getPluginsList returning" << out.size() << "items";
    return out;
}

// An existing entry of the same name is replaced, and both of its flags go back to false.
void PluginManager::addLocalPlugin(QString name, QString path) {
    ZYR_ASSERT_MAIN_THREAD();
    m_plugins.insert(name, {path, false, false});
    savePluginsToFile();
}

void PluginManager::changeName(QString oldName, QString newName) {
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_plugins.find(oldName);
    if (it == m_plugins.end()) return;
    // Copied first, since erase() invalidates the iterator. If newName is already taken, that
    // entry is overwritten.
    const PluginInfo info = *it;
    m_plugins.erase(it);
    m_plugins.insert(newName, info);
    savePluginsToFile();
}

void PluginManager::changePath(QString name, QString path) {
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_plugins.find(name);
    if (it == m_plugins.end()) return;
    it->path = path;
    savePluginsToFile();
}

// An unknown name is ignored without writing the file, as in changePath and changeName.
void PluginManager::changeActivation(QString name, bool status) {
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_plugins.find(name);
    if (it == m_plugins.end()) return;
    it->status = status;
    savePluginsToFile();
}

void PluginManager::removePlugin(QString name) {
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_plugins.remove(name)) return;
    savePluginsToFile();
    // If the removed dApp is also in the repository, the new listing brings it back as an entry to
    // download, through onPluginsFetched. The fetch ends later, after this method has returned.
    if (m_client) m_client->fetchPluginsList();
}

// Writes the whole map each time. On failure the map keeps its change, so memory and file differ
// until a later save succeeds; the result is returned and also held in m_lastWriteError.
bool PluginManager::savePluginsToFile() {
    ZYR_ASSERT_MAIN_THREAD();
    Zyr::PrivateFiles::sweepSaveTemporaries(m_configPath);
    QByteArray text = "format = " + QByteArray::number(kFormat) + "\n";
    for (auto it = m_plugins.cbegin(); it != m_plugins.cend(); ++it) {
        // Entries with a plain HTTP path live in memory only and come back with the next listing.
        if (checkHttps(it->path)) continue;
        // A line break would shift every later group of the positional format.
        const auto breaks = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
        if (breaks(it.key()) || breaks(it->path)) {
            qWarning() << "[dApps] entry with a line break not saved";
            continue;
        }
        text += "[" + it.key().toUtf8() + "]\n";
        text += "path = " + it->path.toUtf8() + "\n";
        text += "status = " + s_boolText(it->status).toUtf8() + "\n";
        text += "verifed = " + s_boolText(it->verifed).toUtf8() + "\n";
    }
    // Whole or not at all: a failed save keeps the list on disk as it was.
    m_lastWriteError = Zyr::PrivateFiles::writeWhole(m_configPath, text);
    if (m_lastWriteError != 0)
        qWarning().noquote() << "dApps Config not saved:" << Zyr::PrivateFiles::writeFailureText(m_lastWriteError);
    return m_lastWriteError == 0;
}

void PluginManager::addFetchedPlugins() {
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_client) return;
    // A reference to the client's own list, so the clear() at the end empties it there and a
    // second call does not add the same names again.
    QStringList& names = m_client->pluginsList();
    qDebug() << "addFetchedPlugins: Buffer size:" << names.size();
    if (names.isEmpty()) {
        qWarning() << "No dApps in repository";
        return;
    }
    for (const QString& archive : std::as_const(names)) {
        qDebug() << "Processing plugin from repository:" << archive;
        // Fetched entries are stored under the archive name, such as "game.zip", but the check for
        // an installed one looks for "game". It counts as installed only with both flags set.
        const QString base = archive.left(archive.indexOf(QLatin1String(".zip")));
        const auto it = m_plugins.constFind(base);
        if (it != m_plugins.cend() && it->status && it->verifed) {
            qDebug() << "Plugin already installed:" << base;
            continue;
        }
        const QString url = m_client->repoAddress() + QStringLiteral("/wallet/") + archive;
        // insert() replaces an entry left by an earlier fetch, so repeated fetches don't pile up
        // duplicates.
        m_plugins.insert(archive, {url, false, true});
        qDebug() << "Added plugin to list:" << archive << "with full URL:" << url;
    }
    qDebug() << "Total plugins in registry after processing:" << m_plugins.size();
    names.clear();
}

void PluginManager::onPluginsFetched() {
    ZYR_ASSERT_MAIN_THREAD();
    addFetchedPlugins();
    savePluginsToFile();
    // Emitted even when the listing was empty or the save failed, so a listener that waits for the
    // fetch is released in each case.
    emit isFetched();
}

}  // namespace DApps
