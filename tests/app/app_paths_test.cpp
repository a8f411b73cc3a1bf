// Wallet and node path constants.
#include "app/core/zyr_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace Zyr;

// Checks the wallet's and the node's folder layouts twice over: first through functions that take
// a made-up documents folder and return a whole tree, then through the constants the program
// itself uses. The constants are compared with ZYR_DOCUMENTS_DIR, so those tests need it set
// before the process starts. The last test also changes a process-wide variable, compiles a small
// QML file to see where its cache lands, and puts the variable back.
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
    // This one ends in a slash while dappsDownload, the same folder, does not; code that joins
    // file names to either relies on the difference.
    EXPECT_EQ(t.pluginsDownloadPath, "/home/u/docs/Vorteline-Wallet/dapps/download/");
    EXPECT_EQ(t.pluginsConfig, "/home/u/docs/Vorteline-Wallet/dapps/config_dApps.ini");
}

TEST(AppPathsTest, NodeTreeDefaultAndExplicitInstallFolder)
{
    using namespace UiSdkDefines;
    const std::string docs = "/srv/docs";
    // An empty install folder means the default: the node's base becomes "vorteline-node" under
    // the documents folder.
    const auto t = nodeTreeFor(docs, nodeBaseFor(docs, ""));
    EXPECT_EQ(t.config, "/srv/docs/vorteline-node/etc");
    EXPECT_EQ(t.defaultCa, "/srv/docs/vorteline-node/var/lib/ca");
    EXPECT_EQ(t.privCert, t.defaultCa);
    EXPECT_EQ(t.shareCa, "/srv/docs/vorteline-node/share/ca");
    EXPECT_EQ(t.log, "/srv/docs/vorteline-node/var/log");
    // The documents folder itself with a slash added, not a folder inside the node's tree.
    EXPECT_EQ(t.defaultData, "/srv/docs/");
    EXPECT_EQ(buildPath(docs, "etc"), "/srv/docs/vorteline-node/etc");

    // A given install folder is the base as it stands: "/opt/vorteline-node" yields
    // "/opt/vorteline-node/etc", with no second "vorteline-node" added and nothing taken from
    // docs.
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

// With a documents folder of its own (the test main names one), the toolkit's compiled-QML
// cache goes into the data folder, not ~/.cache; a cache path set by the user stays.
TEST(AppPathsTest, QmlCacheMovesIntoTheDataFolderWithTheDocumentsFolder)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("ZYR_DOCUMENTS_DIR"));
    const QByteArray before = qgetenv("QML_DISK_CACHE_PATH");
    // placeQmlCache leaves a path that is already set alone, so the variable must be absent for
    // the default to show.
    qunsetenv("QML_DISK_CACHE_PATH");
    const QString folder = WalletDefines::qmlCacheFolder();
    EXPECT_EQ(folder, WalletDefines::WalletStorage::DATA_PATH + "/qmlcache");
    WalletDefines::placeQmlCache();
    EXPECT_EQ(qEnvironmentVariable("QML_DISK_CACHE_PATH"), folder);

    // The toolkit writes there: a QML file compiled once leaves its cache file in the folder.
    QDir(folder).removeRecursively();
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    QFile qml(source.filePath("Probe.qml"));
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write("import QtQml\nQtObject { property int answer: 6 * 7 }\n");
    // Closing flushes the text to disk before the engine opens the file by its name.
    qml.close();
    {
        // The object, the component and the engine are destroyed in that order at the end of this
        // block, before the folder is looked at.
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl::fromLocalFile(qml.fileName()));
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        EXPECT_EQ(object->property("answer").toInt(), 42);
    }
    // Fails only when the folder has neither files nor subfolders, so a cache file placed directly
    // or in a subfolder both pass.
    EXPECT_FALSE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty() &&
                 QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "nothing cached in " << folder.toStdString();

    qputenv("QML_DISK_CACHE_PATH", "/elsewhere/cache");
    WalletDefines::placeQmlCache();
    EXPECT_EQ(qgetenv("QML_DISK_CACHE_PATH"), "/elsewhere/cache");
    // qgetenv gives an empty array for an unset variable, which is why empty is put back by
    // unsetting.
    if (before.isEmpty())
        qunsetenv("QML_DISK_CACHE_PATH");
    else
        qputenv("QML_DISK_CACHE_PATH", before);
}
