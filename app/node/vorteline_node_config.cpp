// The node's certificate folders; see vorteline_node_config.h.
#include "app/node/vorteline_node_config.h"

#include "app/core/zyr_paths.h"

#include <QDebug>

VortelineNodeConfig* VortelineNodeConfig::instance(const QString&)
{
    static VortelineNodeConfig* s_instance = new VortelineNodeConfig();
    return s_instance;
}

QString VortelineNodeConfig::getDefaultCADir()
{
    qDebug() << "VortelineNodeConfig::getDefaultCADir";
    return QString::fromStdString(Zyr::UiSdkDefines::toNativeSeparators(Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR));
}

QString VortelineNodeConfig::getShareCADir()
{
    qDebug() << "VortelineNodeConfig::getShareCADir";
    return QString::fromStdString(Zyr::UiSdkDefines::toNativeSeparators(Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR));
}

bool VortelineNodeConfig::parseConfig(QString)
{
    return true;
}
