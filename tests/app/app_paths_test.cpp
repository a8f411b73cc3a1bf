// Wallet and node path constants.
#include "app/core/zyr_paths.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Zyr;

TEST(AppPathsTest, WalletTreeUnderDocumentsFolder)
{
    const auto t = WalletDefines::storageFor(QStringLiteral("/home/u/docs"));
    EXPECT_EQ(t.storage, "/home/u/docs/Vorteline-Wallet");
    EXPECT_EQ(t.log, "/home/u/docs/Vorteline-Wallet/log");
    EXPECT_EQ(t.dapps, "/home/u/docs/Vorteline-Wallet/dapps");
    EXPECT_EQ(t.dappsDownload, "/home/u/docs/Vorteline-Wallet/dapps/download");
    EXPECT_EQ(t.data, "/home/u/docs/Vorteline-Wallet/data");
    EXPECT_EQ(t.wallet, "/home/u/docs/Vorteline-Wallet/data/wallet");
    EXPECT_EQ(t.walletNode, "/home/u/docs/Vorteline-Wallet/data/wallet/node");
    EXPECT_EQ(t.defaultCa, "/home/u/docs/Vorteline-Wallet/data/ca/private");
    EXPECT_EQ(t.shareCa, "/home/u/docs/Vorteline-Wallet/data/ca/share");
    EXPECT_EQ(t.pluginsPath, t.dapps);
    EXPECT_EQ(t.pluginsDownloadPath, "/home/u/docs/Vorteline-Wallet/dapps/download/");
    EXPECT_EQ(t.pluginsConfig, "/home/u/docs/Vorteline-Wallet/dapps/config_dApps.ini");
}

TEST(AppPathsTest, NodeTreeDefaultAndExplicitInstallFolder)
{
    using namespace UiSdkDefines;
    const std::string docs = "/srv/docs";
    const auto t = nodeTreeFor(docs, nodeBaseFor(docs, ""));
    EXPECT_EQ(t.config, "/srv/docs/vorteline-node/etc");
    EXPECT_EQ(t.defaultCa, "/srv/docs/vorteline-node/var/lib/ca");
    EXPECT_EQ(t.privCert, t.defaultCa);
    EXPECT_EQ(t.shareCa, "/srv/docs/vorteline-node/share/ca");
    EXPECT_EQ(t.log, "/srv/docs/vorteline-node/var/log");
    EXPECT_EQ(t.defaultData, "/srv/docs/");
    EXPECT_EQ(buildPath(docs, "etc"), "/srv/docs/vorteline-node/etc");

    const auto o = nodeTreeFor(docs, nodeBaseFor(docs, "/opt/vorteline-node"));
    EXPECT_EQ(o.config, "/opt/vorteline-node/etc");
    EXPECT_EQ(o.log, "/opt/vorteline-node/var/log");
}

TEST(AppPathsTest, ConstantsFollowTheEnvironmentOverride)
{
    // The test main points ZYR_DOCUMENTS_DIR at its temporary home before start.
    const QString docs = QDir::fromNativeSeparators(qEnvironmentVariable("ZYR_DOCUMENTS_DIR"));
    ASSERT_FALSE(docs.isEmpty());
    EXPECT_EQ(documentsFolder(), docs);
    EXPECT_EQ(WalletDefines::WalletStorage::DATA_PATH, docs + "/Vorteline-Wallet/data");
    EXPECT_EQ(WalletDefines::WalletStorage::LOG_PATH, docs + "/Vorteline-Wallet/log");
    EXPECT_EQ(QString::fromStdString(UiSdkDefines::VortelineNode::CONFIG_PATH), docs + "/vorteline-node/etc");
    EXPECT_TRUE(WalletDefines::DApps::PLUGINS_DOWNLOAD_PATH.endsWith('/'));
    EXPECT_FALSE(WalletDefines::WalletStorage::DAPPS_DOWNLOAD_PATH.endsWith('/'));
}
