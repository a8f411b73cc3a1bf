// The registry of native dApps: archives the repository offers (in memory only, keyed by the
// archive name "game.zip") and dApps unpacked on disk (keyed by the folder name "game", written
// to "config_dApps.ini"). The file is four lines per dApp ("[name]", "path = ...",
// "status = true|false", "verifed = true|false"), read by position, and always replaced whole
// through a temporary file and a rename so a crash never leaves half a registry.
// "verifed" only records that the repository listed the archive; it is no authentication.
// The file opens with "format = 2" (kFormat; a file without that line is of format 1). A file
// of a newer format is kept once as found ("config_dApps.ini.format-<N>") before this version
// first saves over it, and told once; what of it this version does not know (lines of its
// own) is in that copy, not a damage.
// Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <optional>

class ZyrDappsNetworkManager;

namespace DApps {

class PluginManager : public QObject {
    Q_OBJECT
public:
    struct PluginInfo {
        QString path;
        bool status = false;
        bool verifed = false;
        bool operator==(const PluginInfo&) const = default;
    };

    // The format this version writes.
    static constexpr int kFormat = 2;

    // configPath empty: the wallet's registry file.
    PluginManager(QSharedPointer<ZyrDappsNetworkManager> client, QObject* parent = nullptr,
                  const QString& configPath = QString());

    std::optional<PluginInfo> pluginByName(const QString& name) const;
    // Items of four texts: name, path, status "1"/"0", verifed "1"/"0"; in name order.
    QList<QVariant> getPluginsList() const;
    void addLocalPlugin(QString name, QString path);
    void changeName(QString oldName, QString newName);
    void changePath(QString name, QString path);
    void changeActivation(QString name, bool status);
    void removePlugin(QString name);
    // Replaces the file whole; false (the file kept as it was) when it cannot be written, with
    // lastWriteError() the errno.
    bool savePluginsToFile();
    int lastWriteError() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastWriteError; }
    void addFetchedPlugins();
    QString configPath() const { ZYR_ASSERT_MAIN_THREAD(); return m_configPath; }

public slots:
    void onPluginsFetched();

signals:
    void isFetched();

public:
    // The copy kept aside when the file did not read whole at load, else empty.
    QString damagedCopy() const { ZYR_ASSERT_MAIN_THREAD(); return m_damagedCopy; }

private:
    QString m_damagedCopy;
    int m_lastWriteError = 0;
    QMap<QString, PluginInfo> m_plugins;
    QSharedPointer<ZyrDappsNetworkManager> m_client;
    QString m_configPath;
};

// The registry file: groups "[name]" with the keys "path", "status" and "verifed" (each
// "key = value"), read by key. *whole (when given) is false when the file holds anything it
// cannot read exactly: a line of no group or key, an unknown or repeated key, a group that
// lacks a key or comes twice, a flag that is not true/false/1/0; what was read is returned.
// format (when given) is set to the format the file states (1 when it states none).
QMap<QString, PluginManager::PluginInfo> readPluginsFile(QString path, bool* whole = nullptr, int* format = nullptr);
bool checkHttps(QString text);
QString transformTime(quint64 seconds);
QString transformUnit(double bytes, bool perSecond = false);
bool zipManage(QString& archivePath, QString targetDirectory, QString* why = nullptr);

}  // namespace DApps
