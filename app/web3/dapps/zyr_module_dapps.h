// The dApps module ("dAppsModule"): lists native dApps (QML applications in zip archives,
// offered by the repository or picked from disk) and the built-in web dApps; downloads,
// unpacks, activates, deactivates and deletes native dApps; publishes the registry's list as
// rows [name, path, status "1"/"0", verifed "1"/"0"].
//
// Native dApps are not authenticated: the repository is plain HTTP and archives carry no
// signature; an installed dApp runs with the wallet's own rights. So the module keeps every
// dApp to its own folder: a dApp named N lives in <dApps directory>/N with N.qml as its main
// file; names that are empty, made of dots, hold a separator or name the download folder are
// refused; an archive is only unpacked when every entry lies under N/; Delete removes only
// that folder (checked on the canonical path) and the archive in the download folder.
// Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"

#include <QSharedPointer>
#include <QVariantList>

class ZyrDappsNetworkManager;

namespace DApps {

class PluginManager;
class DownloadManager;

class ZyrModuledApps : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QVariantList webDapps READ webDapps CONSTANT)
public:
    explicit ZyrModuledApps(ZyrModuleHost* controller);
    ~ZyrModuledApps() override;

    QVariantList webDapps() const;
    Q_INVOKABLE void updateListdApps();

    // The repository's address: the one set for the running process (setRepositoryAddress),
    // else ZYR_DAPPS_REPOSITORY, else "dapps_repository" in config.conf; read again each time
    // the screen opens.
    static QString repositoryAddress();
    // Replaces the repository's address for the running process (empty: back to the configured
    // one). A process that runs never writes its own environment for it: the worker threads
    // (the HTTP client's among them) read the environment meanwhile. Main thread.
    static void setRepositoryAddress(const QString& address);
    static bool isSafeName(const QString& name);

    PluginManager* registry() const { ZYR_ASSERT_MAIN_THREAD(); return m_registry.data(); }
    ZyrDappsNetworkManager* repository() const { ZYR_ASSERT_MAIN_THREAD(); return m_client.data(); }
    DownloadManager* downloads() const { ZYR_ASSERT_MAIN_THREAD(); return m_downloads.data(); }
    QString pluginsDirectory() const { ZYR_ASSERT_MAIN_THREAD(); return m_pluginsPath; }
    QString downloadDirectory() const { ZYR_ASSERT_MAIN_THREAD(); return m_downloadPath; }

public slots:
    void setStatusProcessing(bool processing) override;
    void addLocalPlugin(QVariant path);
    void activatePlugin(QString pluginName);
    void deactivatePlugin(QString pluginName);
    void deletePlugin(QString pluginName);
    void cancelDownload();
    void reloadDownload();

signals:
    void pluginsUpdated(const QVariantList& plugins);
    void rcvProgressDownload(bool isCompleted, QString error, QString progressPercent, QString fileName,
                             QString downloaded, QString total, QString timeRemain, QString speed);
    void rcvAbort();
    // An archive (picked from disk or downloaded) was not installed; `reason` is a sentence
    // for the user.
    void pluginRefused(const QString& archiveName, const QString& reason);

private slots:
    void onPluginManagerInit();
    void onDownloadCompleted(QString pluginFullPathToZip);
    void onDownloadProgress(bool isCompleted, QString error, QString progressPercent, QString fileName,
                            QString downloaded, QString total, QString timeRemain, QString speed);
    void onAborted();

private:
    bool tryActivateInstalledPlugin(const QString& name);
    void adopt(const QString& key, const QString& baseName);
    // False with the reason in `why` (a sentence for the user) when the archive is refused.
    bool unpackOwnFolder(const QString& archivePath, const QString& baseName, QString* why);
    QString mainFilePath(const QString& baseName) const;
    QString mainFileAddress(const QString& baseName) const;
    QString ownFolder(const QString& baseName) const;  // empty when it is not safely our own
    void publish();

    QString m_pluginsPath;
    QString m_downloadPath;
    QSharedPointer<ZyrDappsNetworkManager> m_client;
    QSharedPointer<PluginManager> m_registry;
    QSharedPointer<DownloadManager> m_downloads;
    QList<QMetaObject::Connection> m_screenConnections;
};

}  // namespace DApps
