// SDK configuration reader; see zyr_config_reader.h.
#include "app/node/zyr_config_reader.h"

#include "app/core/zyr_paths.h"
#include "sdk/core/zyr_config.h"

#include <QDebug>
#include <QFileInfo>

ZyrConfigReader::ZyrConfigReader()
{
    open(getConfigPath());
}

ZyrConfigReader::ZyrConfigReader(const QString& configFolder)
{
    open(configFolder);
}

QString ZyrConfigReader::getConfigPath()
{
    return QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH);
}

void ZyrConfigReader::open(const QString& folder)
{
    // Without a local node (remote and light modes, or not installed) there is no
    // configuration folder: nothing to read, and nothing wrong to report.
    if (!QFileInfo(folder).isDir()) {
        qDebug() << "[ZyrConfigReader] No node configuration folder" << folder;
        return;
    }
    const QByteArray local = folder.toLocal8Bit();
    if (zyr_config_init(local.constData()) != 0) {
        qDebug() << "Error in zyr_config_init!" << folder;
        return;
    }
    m_config = zyr_config_open("vorteline-node");
    if (!m_config) {
        qDebug() << "Error in zyr_config_open!";
        return;
    }
    m_status = true;
}

int ZyrConfigReader::getItemInt(const char* section, const char* key, int defaultValue) const
{
    if (!m_config)
        return defaultValue;
    return static_cast<int>(_zyr_config_get_item_int(m_config, section, key, defaultValue));
}

bool ZyrConfigReader::getItemBool(const char* section, const char* key, bool defaultValue) const
{
    if (!m_config)
        return defaultValue;
    return zyr_config_get_item_bool_default(m_config, section, key, defaultValue);
}

QString ZyrConfigReader::getItemString(const char* section, const char* key, const char* defaultValue) const
{
    if (!m_config)
        return defaultValue ? QString::fromUtf8(defaultValue) : QString();
    const char* value = zyr_config_get_item_str_default(m_config, section, key, defaultValue);
    return value ? QString::fromLatin1(value) : QString();
}
