// The QML object ("configWorker") through which the node-settings panels read and edit
// the configuration of the locally installed node: its main file "vorteline-node.cfg"
// and one file per network under "network/". The files are found once, at construction;
// edits stay in memory until saveAllChanges() and are dropped on destruction.
//
// Unlisted network names are ignored by writes and answered with an empty text or false.
// Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

namespace Zyr {

class ConfigFile;

class ConfigWorker : public QObject {
    Q_OBJECT
public:
    // On the installed node's configuration folder.
    explicit ConfigWorker(QObject* parent = nullptr);
    // On the given configuration folder (the node's "etc" folder).
    explicit ConfigWorker(const QString& configPath, QObject* parent = nullptr);
    ~ConfigWorker() override;

    // Whether the node's main configuration file exists (a local node is installed here).
    Q_INVOKABLE bool hasNodeConfig() const;
    Q_INVOKABLE QStringList getNetworkList() const;
    Q_INVOKABLE QString readConfigValue(const QString& network, const QString& group, const QString& key) const;
    Q_INVOKABLE void writeConfigValue(const QString& network, const QString& group, const QString& key,
                                      const QString& value);
    Q_INVOKABLE QString readNodeValue(const QString& group, const QString& key) const;
    Q_INVOKABLE void writeNodeValue(const QString& group, const QString& key, const QString& value);
    Q_INVOKABLE void writeNodePyhonPath();
    Q_INVOKABLE bool getNetworkStatus(const QString& network) const;
    Q_INVOKABLE void setNetworkStatus(const QString& network, bool status);
    Q_INVOKABLE bool checkUpdate(bool node, const QString& network) const;
    Q_INVOKABLE bool updateFile(bool node, const QString& network);
    Q_INVOKABLE void saveAllChanges();
    Q_INVOKABLE void resetAllChanges();

    QString getConfigPath() const { ZYR_ASSERT_MAIN_THREAD(); return m_configPath; }

private:
    ConfigFile* network(const QString& name) const;

    QString m_configPath;
    std::map<QString, QString> m_networkPaths;
    std::map<QString, std::unique_ptr<ConfigFile>> m_networkFiles;
    std::unique_ptr<ConfigFile> m_nodeFile;
};

}  // namespace Zyr
