// The node's certificate folders; see vorteline_node_config.h.
#include "app/node/vorteline_node_config.h"

#include "app/core/zyr_paths.h"
#include "app/core/zyr_thread_checks.h"

#include <QDebug>

VortelineNodeConfig* VortelineNodeConfig::instance(const QString&)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Only the pointer is static and nothing deletes the object, so its QObject destructor never
    // runs during static destruction at exit.
    static VortelineNodeConfig* s_instance = new VortelineNodeConfig();
    return s_instance;
}

QString VortelineNodeConfig::getDefaultCADir()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "VortelineNodeConfig::getDefaultCADir";
    // Only the separators are converted; whether the folder exists is not checked, so callers must
    // handle a missing one.
    return QString::fromStdString(Zyr::UiSdkDefines::toNativeSeparators(Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR));
}

QString VortelineNodeConfig::getShareCADir()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "VortelineNodeConfig::getShareCADir";
    return QString::fromStdString(Zyr::UiSdkDefines::toNativeSeparators(Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR));
}

bool VortelineNodeConfig::parseConfig(QString)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The argument is never read, so true says nothing about whether that file exists or is valid.
    return true;
}
