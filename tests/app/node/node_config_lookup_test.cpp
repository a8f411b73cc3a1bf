// Lookups of the node's configuration as QML asks them: a missing configuration folder
// answers empty texts, and the certificate folders lie under the node's folder.
#include "app/core/zyr_paths.h"
#include "app/node/vorteline_node_config.h"
#include "app/node/zyr_config_worker.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(NodeConfigLookup, MissingFilesAnswerEmptyTexts)
{
    QTemporaryDir dir;
    Zyr::ConfigWorker worker(dir.path() + "/missing/etc");
    EXPECT_EQ(worker.readNodeValue("server", "enabled"), "");
    EXPECT_EQ(worker.readConfigValue("Dunmoor", "general", "node-role"), "");
    EXPECT_TRUE(worker.getNetworkList().isEmpty());
}

TEST(NodeConfigLookup, CertificateFoldersOfTheNode)
{
    VortelineNodeConfig* config = VortelineNodeConfig::instance("ignored");
    EXPECT_EQ(config, VortelineNodeConfig::instance());
    const QString node = QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH).section('/', 0, -2);
    EXPECT_EQ(config->getDefaultCADir(), node + "/var/lib/ca");
    EXPECT_EQ(config->getShareCADir(), node + "/share/ca");
    EXPECT_TRUE(config->parseConfig("anything"));
}
