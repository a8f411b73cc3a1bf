/*
 * Runs the dApps module against a local update server that plays the repository. A test serves a
 * listing, which the module turns into entries named after the archives; activating one downloads,
 * unpacks and registers it, and deleting it reverses that. Local archives take a shorter path
 * without the server. The repository address is static state, set before the module is made and
 * cleared after each test.
 */
#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app/web3/dapps/zyr_dapps_registry.h"
#include "app/web3/dapps/zyr_module_dapps.h"
#include "tests/fakenode/fakeupdate_client.h"
#include "web3/dapps/zip_builder.h"

#include "web3/dapps/dapps_test_util.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace zyrtest;

namespace {

// The layout the module accepts: one folder named like the archive, with a .qml of the same name
// in it. For "game" that is game/game.qml inside game.zip.
QByteArray s_dapp(const QByteArray& name) {
    return buildZip({dirEntry(name + "/"), {name + "/" + name + ".qml", "import QtQuick\nItem {}\n"}});
}

// Counts the recorded requests for exactly this path; the comparison adds 1 or 0.
int s_gets(ZyrFakeUpdateServer& server, const QString& path) {
    int n = 0;
    for (const auto& r : server.records()) n += r.toObject().value("path").toString() == path;
    return n;
}

class DappsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set in the module, not in the environment, which other threads read meanwhile.
        DApps::ZyrModuledApps::setRepositoryAddress(server.base());
        module = std::make_unique<DApps::ZyrModuledApps>(nullptr);
        module->setStatusInit(true);
    }
    void TearDown() override { DApps::ZyrModuledApps::setRepositoryAddress({}); }

    // Opens the screen with the repository offering these archives; waits for the list.
    void openWithListing(const QString& html) {
        // The route and the spy are in place before setStatusProcessing(true), which starts the
        // fetch. A failed ASSERT in here ends only this helper, and the test goes on.
        server.setRoute("/wallet/", 200, {}, html);
        QSignalSpy updated(module.get(), &DApps::ZyrModuledApps::pluginsUpdated);
        module->setStatusProcessing(true);
        ASSERT_TRUE(waitFor([&] { return updated.count() >= 1; }));
        EXPECT_TRUE(module->dataIsLoad());
    }
    // Empty when the name is not listed, so check the result before reading through it.
    std::optional<DApps::PluginManager::PluginInfo> entry(const QString& name) {
        return module->registry()->pluginByName(name);
    }

    // Declared before the module and so destroyed after it: the module does not outlive the server
    // it talks to.
    ZyrFakeUpdateServer server;
    std::unique_ptr<DApps::ZyrModuledApps> module;
    // The archives a test hands in: its own folder, as runs of the suite side by side share /tmp.
    QTemporaryDir scratch;
};

}  // namespace

// The address set for the process wins; cleared, the user's ZYR_DAPPS_REPOSITORY (the test
// main's closed port) holds again.
TEST_F(DappsModuleTest, TheRepositorySetForTheProcessWinsOverTheEnvironmentUntilCleared) {
    const auto address = [] { return DApps::ZyrModuledApps::repositoryAddress().toStdString(); };
    EXPECT_EQ(address(), server.base().toStdString());
    // The trailing slash is dropped, so paths can be appended to the address without doubling it.
    DApps::ZyrModuledApps::setRepositoryAddress(server.base() + "/");
    EXPECT_EQ(address(), server.base().toStdString());
    DApps::ZyrModuledApps::setRepositoryAddress({});
    EXPECT_EQ(address(), qEnvironmentVariable("ZYR_DAPPS_REPOSITORY").toStdString());
    EXPECT_EQ(address(), "http://127.0.0.1:1");
}

TEST_F(DappsModuleTest, WebDappsBridgeFirst) {
    const QVariantList web = module->webDapps();
    ASSERT_EQ(web.size(), 2);
    EXPECT_EQ(web[0].toMap().value("name").toString(), "Vorteline Bridge");
    EXPECT_EQ(web[0].toMap().value("icon").toString(), "icon_bridge.svg");
    EXPECT_EQ(web[1].toMap().value("name").toString(), "Vorteline WebDex");
}

TEST_F(DappsModuleTest, RunDownloadsUnpacksActivatesAndDeleteOffersItAgain) {
    server.setFile("/wallet/game.zip", s_dapp("game"));
    openWithListing("<a href=\"game.zip\">game.zip</a>");
    // Before the download the entry carries the archive's name and points at the server. After
    // unpacking, "game" takes its place and points at the local .qml file.
    ASSERT_TRUE(entry("game.zip"));
    EXPECT_EQ(entry("game.zip")->path, server.base() + "/wallet/game.zip");

    QSignalSpy updated(module.get(), &DApps::ZyrModuledApps::pluginsUpdated);
    module->activatePlugin("game.zip");
    // The download runs through the event loop, so the result has to be waited for.
    ASSERT_TRUE(waitFor([&] { return entry("game").has_value(); }));
    const QString qml = module->pluginsDirectory() + "/game/game.qml";
    EXPECT_TRUE(QFile::exists(qml));
    EXPECT_EQ(entry("game")->path, QUrl::fromLocalFile(qml).toString());
    EXPECT_TRUE(entry("game")->status);
    // Set for a dApp that came from the repository; the local puzzle archive below stays without
    // it.
    EXPECT_TRUE(entry("game")->verifed);
    EXPECT_FALSE(entry("game.zip"));
    EXPECT_GE(updated.count(), 1);
    // The archive is kept after unpacking, so deletion has two things to remove, the file and the
    // folder. Note that downloadDirectory() ends with a slash and pluginsDirectory() does not.
    EXPECT_TRUE(QFile::exists(module->downloadDirectory() + "game.zip"));

    module->deletePlugin("game");
    EXPECT_FALSE(QFile::exists(module->downloadDirectory() + "game.zip"));
    EXPECT_FALSE(QDir(module->pluginsDirectory() + "/game").exists());
    EXPECT_FALSE(entry("game"));
    ASSERT_TRUE(waitFor([&] { return entry("game.zip").has_value(); }));  // offered again
    EXPECT_TRUE(QFile::exists(module->pluginsDirectory() + "/config_dApps.ini"));
}

TEST_F(DappsModuleTest, FilesAlreadyOnDiskSkipTheDownload) {
    // Two stages of a finished download: chess is already unpacked, cards is there only as an
    // archive. Neither needs the server, so the entries can be checked right after activation
    // without waiting.
    writeFile(module->pluginsDirectory() + "/chess/chess.qml", "Item {}");
    writeFile(module->downloadDirectory() + "cards.zip", s_dapp("cards"));
    openWithListing("chess.zip cards.zip");
    module->activatePlugin("chess.zip");
    module->activatePlugin("cards");  // registered only with ".zip"
    ASSERT_TRUE(entry("chess"));
    EXPECT_TRUE(entry("chess")->status);
    ASSERT_TRUE(entry("cards"));
    EXPECT_TRUE(entry("cards")->status);
    EXPECT_TRUE(QFile::exists(module->pluginsDirectory() + "/cards/cards.qml"));
    EXPECT_EQ(s_gets(server, "/wallet/chess.zip") + s_gets(server, "/wallet/cards.zip"), 0);

    module->deactivatePlugin("chess");
    EXPECT_FALSE(entry("chess")->status);
    QSignalSpy updated(module.get(), &DApps::ZyrModuledApps::pluginsUpdated);
    // An unknown name still announces an update. The spy was made after chess was deactivated, so
    // the one signal belongs to this call.
    module->deactivatePlugin("absent");
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(DappsModuleTest, ArchivesAndNamesThatLeaveTheirOwnFolderAreRefused) {
    ASSERT_TRUE(scratch.isValid());
    module->setStatusProcessing(true);
    const QString dir = module->pluginsDirectory();
    writeFile(dir + "/victim/victim.qml", "Item {}");
    // The file is called zyr-dapps-test-evil.zip, so only a folder of that name would be its own.
    // Both evil/ and victim/ lie outside it, and the archive is refused as a whole: nothing is
    // unpacked, not even the new folder.
    const QByteArray sneaky = buildZip({dirEntry("evil/"), {"evil/evil.qml", "Item {}"},
                                        dirEntry("victim/"), {"victim/victim.qml", "replaced"}});
    const QString local = scratch.path() + "/zyr-dapps-test-evil.zip";
    writeFile(local, sneaky);
    module->addLocalPlugin(QUrl::fromLocalFile(local).toString());
    EXPECT_FALSE(entry("evil"));
    EXPECT_FALSE(QDir(dir + "/evil").exists());
    QFile victim(dir + "/victim/victim.qml");
    victim.open(QIODevice::ReadOnly);
    // The dApp already installed keeps its content and is not overwritten with "replaced".
    EXPECT_EQ(victim.readAll(), QByteArray("Item {}"));
    QFile::remove(local);

    // Refused are the empty name, the two dot names, both kinds of path separator, and "download"
    // whatever its case.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "download", "DOWNLOAD"})
        EXPECT_FALSE(DApps::ZyrModuledApps::isSafeName(bad)) << bad;
    EXPECT_TRUE(DApps::ZyrModuledApps::isSafeName("game-1.2"));

    // A local archive is unpacked and registered, not activated, not from the repository.
    const QString good = scratch.path() + "/puzzle.zip";
    writeFile(good, s_dapp("puzzle"));
    module->addLocalPlugin(QUrl::fromLocalFile(good).toString());
    ASSERT_TRUE(entry("puzzle"));
    EXPECT_FALSE(entry("puzzle")->status);
    EXPECT_FALSE(entry("puzzle")->verifed);
    QFile::remove(good);

    // An archive with no folder entries (only "solo/solo.qml", as common zip tools write it)
    // is taken like any other.
    const QString solo = scratch.path() + "/solo.zip";
    writeFile(solo, buildZip({{"solo/solo.qml", "import QtQuick\nItem {}\n"}}));
    // Made after the first refusal above, so it starts at zero and shows that solo.zip raised
    // none.
    QSignalSpy refused(module.get(), &DApps::ZyrModuledApps::pluginRefused);
    module->addLocalPlugin(QUrl::fromLocalFile(solo).toString());
    ASSERT_TRUE(entry("solo"));
    EXPECT_TRUE(QFile::exists(dir + "/solo/solo.qml"));
    EXPECT_EQ(refused.count(), 0);
    // Every refusal says why, naming what is wrong.
    const QString notZip = scratch.path() + "/notzip.zip";
    writeFile(notZip, "plain text, not an archive");
    const QString stray = scratch.path() + "/stray.zip";
    writeFile(stray, buildZip({{"stray/stray.qml", "Item {}"}, {"other/x.qml", "Item {}"}}));
    // Each row gives the file, the name the signal must carry and a part of the reason. The last
    // archive is well formed and fails only because "solo" was registered a few lines up.
    const struct { QString file; QString archive; QString says; } refusals[] = {
        {local, "zyr-dapps-test-evil.zip", "outside the folder \"zyr-dapps-test-evil/\""},
        {notZip, "notzip.zip", "not a zip archive"},
        {stray, "stray.zip", "\"other/x.qml\" outside the folder \"stray/\""},
        {solo, "solo.zip", "already listed"},
    };
    for (const auto& r : refusals) {
        // The file was removed earlier and the first row needs it again.
        writeFile(local, sneaky);
        // Emptied for each row, so a count of 1 means this archive was refused exactly once.
        refused.clear();
        module->addLocalPlugin(QUrl::fromLocalFile(r.file).toString());
        ASSERT_EQ(refused.count(), 1) << r.archive.toStdString();
        EXPECT_EQ(refused.at(0).at(0).toString(), r.archive);
        EXPECT_TRUE(refused.at(0).at(1).toString().contains(r.says)) << refused.at(0).at(1).toString().toStdString();
    }
    for (const QString& f : {solo, notZip, stray, local}) QFile::remove(f);

    // A registry entry whose path points elsewhere still only loses its own folder.
    writeFile(scratch.path() + "/zyr-dapps-keep/keep.qml", "keep");
    // The entry's path leads into the scratch folder. Deletion goes by the name under the plugins
    // folder and not by this path, so keep.qml must survive.
    module->registry()->addLocalPlugin("keep", QUrl::fromLocalFile(scratch.path() + "/zyr-dapps-keep/keep.qml").toString());
    module->deletePlugin("keep");
    EXPECT_TRUE(QFile::exists(scratch.path() + "/zyr-dapps-keep/keep.qml"));
    QDir(scratch.path() + "/zyr-dapps-keep").removeRecursively();
}
