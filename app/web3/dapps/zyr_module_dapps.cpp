/*
 * Takes native dApps from an archive to an unpacked, active folder and keeps the registry in step
 * with the disk. The client, the registry and the download manager are made once, and the signals
 * of the last two are connected only while the screen is open. Activation looks for an unpacked
 * folder, then for an archive on disk, and only then starts a download, which ends in
 * onDownloadCompleted. A found archive, a finished download and a pick from disk all go through
 * unpackOwnFolder before the registry is changed, and publish then sends the new list out.
 */
#include "app/web3/dapps/zyr_module_dapps.h"

#include "app/core/zyr_private_files.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_module_host.h"
#include "app/core/zyr_paths.h"
#include "app/node/zyr_update_server.h"
#include "app/web3/dapps/zyr_dapps_download_manager.h"
#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app/web3/dapps/zyr_dapps_registry.h"
#include "app/web3/dapps/zyr_zip.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>

namespace DApps {

namespace {

// The interface's text for `text`, marked with QT_TRANSLATE_NOOP in the catalogues' context
// "ZyrModuledApps". The class's own tr() would look it up as "DApps::ZyrModuledApps", a context the catalogues
// never get from this file, and its words stayed English in every language.
QString s_tr(const char* text) { return QCoreApplication::translate("ZyrModuledApps", text); }

const QString kFilePrefix = QStringLiteral("file:///");

// The address setRepositoryAddress gave; empty while the configured one holds.
QString& s_repositoryOverride() {
    // Built on first use, so it does not depend on the order of other globals; the reference
    // returned lets setRepositoryAddress write it.
    static QString address;
    return address;
}

QString s_archiveName(const QString& name) {
    // "game" becomes "game.zip" and "game.ZIP" is kept, so the result always ends in four
    // characters that tryActivateInstalledPlugin can cut off.
    return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".zip");
}

QString s_withoutSlash(QString path) {
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) path.chop(1);
    return path;
}

}  // namespace

// The plugins path ends without a slash and the download path with one, whatever the constants
// hold; the methods below join names to them on that assumption.
ZyrModuledApps::ZyrModuledApps(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_pluginsPath(QDir::fromNativeSeparators(s_withoutSlash(Zyr::WalletDefines::DApps::PLUGINS_PATH))),
      m_downloadPath(QDir::fromNativeSeparators(s_withoutSlash(Zyr::WalletDefines::DApps::PLUGINS_DOWNLOAD_PATH)) +
                     QLatin1Char('/')) {
    ZYR_ASSERT_MAIN_THREAD();
    Zyr::PrivateFiles::makeFolder(m_pluginsPath);
    Zyr::PrivateFiles::makeFolder(m_downloadPath);
    // The client comes first, since the registry and the download manager are both built on it.
    m_client = QSharedPointer<ZyrDappsNetworkManager>::create(repositoryAddress(), m_downloadPath);
    m_registry = QSharedPointer<PluginManager>::create(m_client, nullptr, m_pluginsPath + QStringLiteral("/config_dApps.ini"));
    m_downloads = QSharedPointer<DownloadManager>::create(m_client);
    if (controller) connect(controller, &ZyrModuleHost::initDone, this, [this]() { setStatusInit(true); });
}

ZyrModuledApps::~ZyrModuledApps() = default;

QString ZyrModuledApps::repositoryAddress() {
    ZYR_ASSERT_MAIN_THREAD();
    if (!s_repositoryOverride().isEmpty()) return s_withoutSlash(s_repositoryOverride());
    return s_withoutSlash(Zyr::UpdateServer::configured("ZYR_DAPPS_REPOSITORY", "dapps_repository",
                                                        "http://dapps.vorteline.network"));
}

void ZyrModuledApps::setRepositoryAddress(const QString& address) {
    ZYR_ASSERT_MAIN_THREAD();
    // The client gets the new address when setStatusProcessing(true) next passes it on; nothing is
    // fetched here.
    s_repositoryOverride() = address.trimmed();
}

// The name becomes a folder, a file name and a "[name]" line of the registry, so separators, a
// colon, line breaks and NUL are refused. A name of 200 characters passes, one of 201 does not.
bool ZyrModuledApps::isSafeName(const QString& name) {
    if (name.isEmpty() || name.size() > 200) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) || name.contains(QChar(0))) return false;
    bool onlyDots = true;
    // Stays true only while each character is a dot, which catches "." and ".." (the plugins
    // folder and its parent) as well as "..."; "a.b" passes.
    for (QChar c : name) onlyDots &= c == QLatin1Char('.');
    if (onlyDots) return false;
    return name.compare(QLatin1String("download"), Qt::CaseInsensitive) != 0;
}

QVariantList ZyrModuledApps::webDapps() const {
    ZYR_ASSERT_MAIN_THREAD();
    const QString bridge = Zyr::UpdateServer::configured("ZYR_WEB_BRIDGE_URL", "web_bridge_url",
                                                         "https://bridge.vorteline.network");
    const QString webdex = Zyr::UpdateServer::configured("ZYR_WEB_DEX_URL", "web_dex_url",
                                                         "https://webdex.vorteline.network");
    return {
        QVariantMap{
            {"name", s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "Vorteline Bridge"))},
            {"description", s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "Cross-chain bridge for Vorteline Network"))},
            {"url", bridge},
            {"icon", QStringLiteral("icon_bridge.svg")}},
        QVariantMap{
            {"name", s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "Vorteline WebDex"))},
            {"description", s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "Decentralized exchange for Vorteline Network"))},
            {"url", webdex},
            {"icon", QStringLiteral("icon_webdex.svg")}},
    };
}

void ZyrModuledApps::updateListdApps() { ZYR_ASSERT_MAIN_THREAD(); m_client->fetchPluginsList(); }


void ZyrModuledApps::setStatusProcessing(bool processing) {
    ZYR_ASSERT_MAIN_THREAD();
    if (processing) {
        // The address is read anew and the client resumed before the fetch below, so a changed
        // repository is used from this opening on.
        m_client->setRepoAddress(repositoryAddress());
        m_client->resumeOperations();
        // Old connections are dropped first; otherwise a second call with true would make each
        // signal arrive twice.
        for (const auto& c : std::as_const(m_screenConnections)) disconnect(c);
        m_screenConnections = {
            connect(m_registry.data(), &PluginManager::isFetched, this, &ZyrModuledApps::onPluginManagerInit),
            connect(m_downloads.data(), &DownloadManager::downloadCompleted, this, &ZyrModuledApps::onDownloadCompleted),
            connect(m_downloads.data(), &DownloadManager::downloadProgress, this, &ZyrModuledApps::onDownloadProgress),
            connect(m_downloads.data(), &DownloadManager::isAborted, this, &ZyrModuledApps::onAborted),
        };
        if (statusInit()) m_client->fetchPluginsList();
    } else {
        m_client->pauseOperations();
        // Cleared so that the next opening counts as not loaded until isFetched arrives and
        // onPluginManagerInit sets it again.
        setDataIsLoad(false);
        for (const auto& c : std::as_const(m_screenConnections)) disconnect(c);
        m_screenConnections.clear();
    }
    ZyrAbstractModule::setStatusProcessing(processing);
}

void ZyrModuledApps::publish() { emit pluginsUpdated(m_registry->getPluginsList()); }

void ZyrModuledApps::onPluginManagerInit() {
    setDataIsLoad(true);
    publish();
}

QString ZyrModuledApps::mainFilePath(const QString& baseName) const {
    return m_pluginsPath + QLatin1Char('/') + baseName + QLatin1Char('/') + baseName + QStringLiteral(".qml");
}

// The registry holds this file URL, not a plain path; for "game" it ends in "/game/game.qml".
QString ZyrModuledApps::mainFileAddress(const QString& baseName) const {
    return QUrl::fromLocalFile(mainFilePath(baseName)).toString();
}

// Gives the canonical path of a dApp's folder, or an empty text when the name is refused, the
// folder is missing or it is not a real folder directly below the plugins folder. deletePlugin
// removes what this returns, so an empty result must be taken as "leave it alone".
QString ZyrModuledApps::ownFolder(const QString& baseName) const {
    if (!isSafeName(baseName)) return {};
    const QString root = QFileInfo(m_pluginsPath).canonicalFilePath();
    const QString folder = m_pluginsPath + QLatin1Char('/') + baseName;
    const QFileInfo fi(folder);
    // isDir follows links and is true for a link to a folder, so links need their own test.
    if (root.isEmpty() || fi.isSymLink() || !fi.isDir()) return {};
    const QString canonical = fi.canonicalFilePath();
    // Both sides are canonical, so a plugins folder that is itself reached through a link still
    // compares equal.
    if (QFileInfo(canonical).absolutePath() != root) return {};
    return canonical;
}

// Every entry of the archive must lie in the dApp's own folder N/, so one dApp can never
// write into another's folder, the download folder or the registry file.
bool ZyrModuledApps::unpackOwnFolder(const QString& archivePath, const QString& baseName, QString* why) {
    // The reason is written without a null test, so callers must pass a valid pointer.
    auto refuse = [why](const QString& text) {
        *why = text;
        qWarning().noquote() << "dApp archive refused:" << text;
        return false;
    };
    if (!isSafeName(baseName))
        return refuse(s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "\"%1\" cannot be the name of a dApp.")).arg(baseName));
    {
        ZyrZip::UnpackZip reader(archivePath, QIODevice::ReadOnly);
        if (reader.status() != ZyrZip::UnpackZip::NoError)
            return refuse(s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "The file cannot be read.")));
        // A file without a zip signature opens without an error and shows up here as an empty
        // list.
        const auto infos = reader.fileInfoList();
        if (infos.isEmpty())
            return refuse(s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "The file is not a zip archive, or it is empty.")));
        // Only where the entries lie matters: archives written without folder entries
        // (as many zip tools write them) are taken like the others.
        const QString prefix = baseName + QLatin1Char('/');
        // The slash in the prefix makes "game2/x" fail for "game"; the bare "game" is the folder's
        // own entry, whose trailing slash was cleaned off. An entry from an unsupported host has
        // an empty path and so refuses the whole archive.
        for (const auto& info : infos) {
            if (info.filePath != baseName && !info.filePath.startsWith(prefix))
                return refuse(
                    s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "The archive holds \"%1\" outside the folder \"%2\": "
                                                             "every entry of the dApp %3 must lie under %2."))
                        .arg(info.filePath, prefix, baseName));
        }
    }
    // A folder from an earlier install is accepted and unpacked over; a plain file or a link to
    // something that exists stops the install.
    const QFileInfo existing(m_pluginsPath + QLatin1Char('/') + baseName);
    if (existing.exists() && ownFolder(baseName).isEmpty())
        return refuse(
            s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps",
                                   "Something named \"%1\" that is not a dApp's folder is in the dApps folder."))
                .arg(baseName));
    // zipManage takes the path by non-const reference, so it gets a copy and archivePath stays as
    // given.
    QString archive = archivePath;
    QString cause;
    if (!zipManage(archive, m_pluginsPath, &cause))
        return refuse(s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "The archive cannot be unpacked: %1."))
                          .arg(cause.isEmpty() ? s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "unknown error")) : cause));
    return true;
}

// Turns an archive's entry into that of an unpacked dApp. The path is changed under the old key,
// then the entry is renamed, then activated under the new key; in another order the lookups would
// miss it. "game.zip" ends as "game", active, with the address of its main file.
void ZyrModuledApps::adopt(const QString& key, const QString& baseName) {
    if (m_registry->pluginByName(key)) m_registry->changePath(key, mainFileAddress(baseName));
    if (key != baseName) m_registry->changeName(key, baseName);
    if (m_registry->pluginByName(baseName)) m_registry->changeActivation(baseName, true);
    publish();
}

// Returns false both when nothing usable is on disk and when the archive found there is refused;
// activatePlugin then goes on to the download.
bool ZyrModuledApps::tryActivateInstalledPlugin(const QString& name) {
    const QString archive = s_archiveName(name);
    const QString base = archive.left(archive.size() - 4);
    if (!isSafeName(base)) return false;
    if (QFileInfo::exists(mainFilePath(base)) && !ownFolder(base).isEmpty()) {
        qDebug() << "Plugin already extracted locally, activating:" << base;
        adopt(name, base);
        return true;
    }
    const QFileInfo zip(m_downloadPath + archive);
    // An empty file or a link does not count as an archive.
    if (zip.isFile() && !zip.isSymLink() && zip.size() > 0) {
        qDebug() << "Found local zip, extracting:" << zip.filePath();
        QString why;
        if (unpackOwnFolder(zip.filePath(), base, &why)) {
            adopt(archive, base);
            return true;
        }
        emit pluginRefused(archive, why);
    }
    return false;
}

void ZyrModuledApps::activatePlugin(QString pluginName) {
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "activatePlugin called with pluginName:" << pluginName;
    auto info = m_registry->pluginByName(pluginName);
    // The dApp may be listed under its archive name: "game" is tried first, then "game.zip", and
    // from there on pluginName is the key that was found.
    if (!info) {
        if (pluginName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
            qWarning() << "Extension search error - plugin not found:" << pluginName;
            return;
        }
        pluginName += QStringLiteral(".zip");
        info = m_registry->pluginByName(pluginName);
        if (!info) {
            qWarning() << "Extension search error - plugin not found:" << pluginName;
            return;
        }
    }
    qDebug() << "Plugin found. Path:" << info->path << "isActivated:" << info->status;
    if (info->status) {
        qDebug() << "Plugin is already activated:" << pluginName;
        return;
    }
    // A path that checkHttps does not accept is taken as one on disk, so there is nothing to fetch
    // and only the flag changes.
    if (!checkHttps(info->path)) {
        qDebug() << "Plugin path is local, activating directly...";
        m_registry->changeActivation(pluginName, true);
        publish();
        return;
    }
    if (tryActivateInstalledPlugin(pluginName)) {
        qDebug() << "Plugin activated from local files:" << pluginName;
        return;
    }
    const QString archive = s_archiveName(pluginName);
    qDebug() << "Plugin requires download, starting:" << archive;
    // This only starts the transfer; the entry becomes active in onDownloadCompleted.
    m_downloads->startDownload(archive);
}

void ZyrModuledApps::onDownloadCompleted(QString path) {
    qDebug() << "onDownloadCompleted called with path:" << path;
    const QString archive = QFileInfo(path).fileName();
    const QString base = archive.left(archive.indexOf(QLatin1String(".zip")));
    QString why;
    // A refusal leaves the registry untouched, so the entry stays under its archive name and can
    // be activated again.
    if (!unpackOwnFolder(path, base, &why)) {
        qWarning() << "Zip extraction failed for:" << path;
        emit pluginRefused(archive, why);
        return;
    }
    qDebug() << "Zip extraction successful";
    if (m_registry->pluginByName(archive)) {
        // Path and status are set under the archive's key, because changeName below moves the
        // entry to the folder's name.
        m_registry->changePath(archive, mainFileAddress(base));
        m_registry->changeActivation(archive, true);
    }
    m_registry->changeName(archive, base);
    qDebug() << "Emitting pluginsUpdated signal";
    publish();
}

void ZyrModuledApps::deactivatePlugin(QString pluginName) {
    ZYR_ASSERT_MAIN_THREAD();
    // The name must be the exact key, as no ".zip" variant is tried; the list is published either
    // way.
    if (m_registry->pluginByName(pluginName)) m_registry->changeActivation(pluginName, false);
    publish();
}

void ZyrModuledApps::deletePlugin(QString pluginName) {
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_registry->pluginByName(pluginName)) return;
    // Being listed is not enough: the name is about to become part of paths that are deleted, so
    // it is checked again here.
    if (!isSafeName(pluginName)) {
        qWarning() << "dApp name refused for deletion:" << pluginName;
        return;
    }
    const QFileInfo zip(m_downloadPath + pluginName + QStringLiteral(".zip"));
    // exists() follows links and is false for a broken one, hence isSymLink; remove takes away the
    // link, not its target.
    if (zip.exists() || zip.isSymLink()) QFile::remove(zip.filePath());
    const QString folder = ownFolder(pluginName);
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
    m_registry->removePlugin(pluginName);
}

void ZyrModuledApps::addLocalPlugin(QVariant path) {
    ZYR_ASSERT_MAIN_THREAD();
    const QString address = path.toString();
    // The pick may come as a file URL or as a plain path, and unpacking needs the plain path.
    const QString local = QUrl(address).isLocalFile() ? QUrl(address).toLocalFile() : address;
    const QString archiveName = address.section(QLatin1Char('/'), -1);
    QString name = archiveName;
    if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) name.chop(4);
    if (!isSafeName(name)) {
        qWarning() << "dApp name refused:" << name;
        emit pluginRefused(archiveName,
                           s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "\"%1\" cannot be the name of a dApp.")).arg(name));
        return;
    }
    // Tested before unpacking, so a second archive of the same name does not overwrite the files
    // of a listed dApp.
    if (m_registry->pluginByName(name)) {
        emit pluginRefused(
            archiveName, s_tr(QT_TRANSLATE_NOOP("ZyrModuledApps", "A dApp named \"%1\" is already listed.")).arg(name));
        return;
    }
    QString why;
    if (!unpackOwnFolder(local, name, &why)) {
        emit pluginRefused(archiveName, why);
        return;
    }
    // Registered only after unpacking has succeeded, so a refused archive leaves no entry.
    m_registry->addLocalPlugin(name, mainFileAddress(name));
    publish();
}

void ZyrModuledApps::cancelDownload() { ZYR_ASSERT_MAIN_THREAD(); m_downloads->cancelDownload(); }

void ZyrModuledApps::reloadDownload() { ZYR_ASSERT_MAIN_THREAD(); m_downloads->reloadDownload(); }

void ZyrModuledApps::onDownloadProgress(bool isCompleted, QString error, QString progressPercent, QString fileName,
                                        QString downloaded, QString total, QString timeRemain, QString speed) {
    emit rcvProgressDownload(isCompleted, error, progressPercent, fileName, downloaded, total, timeRemain, speed);
}

void ZyrModuledApps::onAborted() { emit rcvAbort(); }

}  // namespace DApps
