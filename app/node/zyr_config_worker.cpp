// The node configuration worker; see zyr_config_worker.h.
#include "app/node/zyr_config_worker.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "app/node/zyr_config_file.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Zyr {

ConfigWorker::ConfigWorker(QObject* parent)
    : ConfigWorker(QString::fromUtf8(UiSdkDefines::VortelineNode::CONFIG_PATH), parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

ConfigWorker::ConfigWorker(const QString& configPath, QObject* parent) : QObject(parent), m_configPath(configPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString folder = QDir::toNativeSeparators(m_configPath + QStringLiteral("/network/"));
    const QStringList entries = QDir(folder).entryList({QStringLiteral("*.cfg")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        m_networkPaths[entry.chopped(4)] = QDir::toNativeSeparators(folder + entry);
    for (const auto& [name, path] : m_networkPaths)
        m_networkFiles[name] = std::make_unique<ConfigFile>(path);
    m_nodeFile = std::make_unique<ConfigFile>(QDir::toNativeSeparators(m_configPath + QStringLiteral("/vorteline-node.cfg")));
    qDebug() << "ConfigWorker::getNetworkList" << getNetworkList();
}

ConfigWorker::~ConfigWorker() = default;

ConfigFile* ConfigWorker::network(const QString& name) const
{
    const auto it = m_networkFiles.find(name);
    return it == m_networkFiles.end() ? nullptr : it->second.get();
}

bool ConfigWorker::hasNodeConfig() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return QFileInfo(m_configPath + QStringLiteral("/vorteline-node.cfg")).isFile();
}

QStringList ConfigWorker::getNetworkList() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QStringList names;
    for (const auto& entry : m_networkPaths)
        names.append(entry.first);
    return names;
}

QString ConfigWorker::readConfigValue(const QString& networkName, const QString& group, const QString& key) const
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "ConfigWorker::readConfigValue" << networkName;
    const ConfigFile* file = network(networkName);
    if (!file)
        return QString();
    const QString value = file->readGroupValue(group, key);
    qDebug() << "ConfigWorker::readConfigValue" << networkName << key << value;
    return value;
}

void ConfigWorker::writeConfigValue(const QString& networkName, const QString& group, const QString& key,
                                    const QString& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ConfigFile* file = network(networkName))
        file->writeGroupValue(group, key, value);
}

QString ConfigWorker::readNodeValue(const QString& group, const QString& key) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_nodeFile ? m_nodeFile->readGroupValue(group, key) : QString();
}

void ConfigWorker::writeNodeValue(const QString& group, const QString& key, const QString& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_nodeFile->writeGroupValue(group, key, value);
}

void ConfigWorker::writeNodePyhonPath()
{
    ZYR_ASSERT_MAIN_THREAD();
    QString base = QDir::fromNativeSeparators(m_configPath);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.endsWith(QStringLiteral("/etc")))
        base.chop(4);
    m_nodeFile->writeGroupValue(QStringLiteral("plugins"), QStringLiteral("py_path"),
                                QDir::toNativeSeparators(base + QStringLiteral("/var/lib/plugins")));
}

bool ConfigWorker::getNetworkStatus(const QString& networkName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const ConfigFile* file = network(networkName);
    if (!file)
        return false;
    const bool status = file->getNetworkStatus();
    qDebug() << "ConfigWorker::getNetworkStatus" << networkName << (status ? "true" : "false");
    return status;
}

void ConfigWorker::setNetworkStatus(const QString& networkName, bool status)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ConfigFile* file = network(networkName))
        file->setNetworkStatus(status);
}

bool ConfigWorker::checkUpdate(bool node, const QString& networkName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (node)
        return m_nodeFile->checkUpdate();
    const ConfigFile* file = network(networkName);
    return file && file->checkUpdate();
}

bool ConfigWorker::updateFile(bool node, const QString& networkName)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (node)
        return m_nodeFile->updateFile();
    ConfigFile* file = network(networkName);
    return file && file->updateFile();
}

void ConfigWorker::saveAllChanges()
{
    ZYR_ASSERT_MAIN_THREAD();
    for (auto& entry : m_networkFiles)
        entry.second->saveFile();
    m_nodeFile->saveFile();
}

void ConfigWorker::resetAllChanges()
{
    ZYR_ASSERT_MAIN_THREAD();
    for (auto& entry : m_networkFiles)
        entry.second->resetChanges();
    m_nodeFile->resetChanges();
}

}  // namespace Zyr
