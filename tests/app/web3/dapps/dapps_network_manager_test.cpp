/*
 * Runs the dApps network manager against a fake HTTP server and checks the repository listing,
 * resumed downloads, bounded restarts, cancelling and the lock between two downloads. A typical
 * test scripts a path on the server, starts an operation, then turns the event loop with waitFor
 * until a signal spy has seen the result. The server's request records then show which Range
 * headers were really sent. The fixture shortens the manager's timings so that retries and
 * restarts take milliseconds.
 */
#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app_test_util.h"
#include "tests/fakenode/fakeupdate_client.h"

#include "web3/dapps/dapps_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zyrtest;

namespace {

// Predictable filler: the step of 7 modulo 26 gives a, h, o, v, c and so on, repeating after 26
// bytes. Neither 400 nor 1000 is a multiple of 26, so a piece written at a wrong resume offset
// does not match the expected bytes.
QByteArray s_archiveBytes(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char('a' + (i * 7) % 26));
    return b;
}

// Range headers of every GET of the path, in order ("" for none).
QStringList s_ranges(ZyrFakeUpdateServer& server, const QString& path) {
    QStringList out;
    // A request without a Range header still adds an entry, because a missing JSON key reads as an
    // empty string. The size of the list is therefore the number of requests for the path, and the
    // tests count on that.
    for (const auto& r : server.records()) {
        const QJsonObject o = r.toObject();
        if (o.value("path").toString() == path)
            out.append(o.value("headers").toObject().value("range").toString());
    }
    return out;
}

class DappsRepoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        downloads = tmp.path() + "/download/";
        QDir().mkpath(downloads);
        // The path ends in a slash because the tests, like the completion signal they check, form
        // a file's path as plain folder + name.
        manager = std::make_unique<ZyrDappsNetworkManager>(server.base(), downloads);
        ZyrDappsNetworkManager::Timing timing;
        timing.listingTimeoutMs = 2000;
        timing.lockRetryMs = 10;
        timing.lockTimeoutMs = 5000;
        timing.restartMs = 20;
        manager->setTiming(timing);
    }
    // Members are destroyed in reverse order, so the manager goes first, while the server and the
    // download folder it uses are still there.
    ZyrFakeUpdateServer server;
    QTemporaryDir tmp;
    QString downloads;
    std::unique_ptr<ZyrDappsNetworkManager> manager;
};

}  // namespace

TEST(DappsListingTest, ArchiveNamesFromAListingPage) {
    // Repeated names are dropped and the first order is kept. A match may end inside a longer
    // word, so "tool.zipper" gives "tool.zip", and a space cannot be part of a name, so "my
    // dapp.zip" gives "dapp.zip".
    const struct { const char* html; QStringList names; } cases[] = {
        {"a.zip a.zip b.zip", {"a.zip", "b.zip"}},
        {"<a href=\"tool.zipper\">", {"tool.zip"}},
        {"my dapp.zip", {"dapp.zip"}},
        {"<html>nothing</html>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ZyrDappsNetworkManager::parseListing(c.html), c.names) << c.html;
    // The name becomes part of a local path, so separators, a leading dot and another final suffix
    // are refused, as is an empty name.
    for (const char* bad : {"../x.zip", ".hidden.zip", "a/b.zip", "a.zip.exe", ""})
        EXPECT_FALSE(ZyrDappsNetworkManager::isArchiveName(bad)) << bad;
    EXPECT_TRUE(ZyrDappsNetworkManager::isArchiveName("game-1.2_x.zip"));
}

TEST_F(DappsRepoTest, FetchesTheListingAndSkipsWhilePaused) {
    server.setRoute("/wallet/", 200, {}, "<a href=\"game.zip\">game.zip</a> <a href=\"chess.zip\">chess.zip</a>");
    QSignalSpy fetched(manager.get(), &ZyrDappsNetworkManager::sigPluginsListFetched);
    manager->fetchPluginsList();
    ASSERT_TRUE(waitFor([&] { return fetched.count() == 1; }));
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(manager->pluginsList(), (QStringList{"game.zip", "chess.zip"}));

    manager->pauseOperations();
    // pluginsList() hands out the manager's own list. Emptying it here makes a fetch that ran in
    // spite of the pause visible as a refilled list.
    manager->pluginsList().clear();
    manager->fetchPluginsList();
    // The condition cannot come true, so this just runs the event loop for the given time and lets
    // an unwanted reply arrive before the checks.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(fetched.count(), 1);
    EXPECT_TRUE(manager->pluginsList().isEmpty());
}

TEST(DappsRepoEmptyHostTest, EmptyHostEndsWithAnEmptyResponse) {
    ZyrDappsNetworkManager manager("http://", QDir::tempPath() + "/");
    ZyrDappsNetworkManager::Timing timing;
    timing.listingTimeoutMs = 100;
    manager.setTiming(timing);
    MessageCapture log;
    QSignalSpy fetched(&manager, &ZyrDappsNetworkManager::sigPluginsListFetched);
    manager.fetchPluginsList();
    // Checked before the event loop has run, so the host error must be logged within the call
    // itself. The fetched signal may come later and is waited for, so a caller still gets an end
    // to its request.
    EXPECT_TRUE(log.contains("HTTP ERROR: Host is empty!"));
    ASSERT_TRUE(waitFor([&] { return fetched.count() == 1; }));
    EXPECT_TRUE(log.contains("Empty response received"));
}

TEST_F(DappsRepoTest, DownloadsFreshResumesAndRestartsFromZeroWhenRangeIsIgnored) {
    const QByteArray data = s_archiveBytes(3000);
    // The Range start is the length of the local file: with 1000 of 3000 bytes on disk the request
    // asks for "bytes=1000-", while a missing or empty file sends no Range. In the last case the
    // server answers with the whole file, so the 1000 'X' bytes must be thrown away; appending
    // would leave 4000 bytes.
    const struct { const char* what; QByteArray local; bool ranges; QString expectRange; } cases[] = {
        {"fresh", {}, true, ""},
        {"empty local file restarts", QByteArray(), true, ""},
        {"resume", data.left(1000), true, "bytes=1000-"},
        {"server ignores Range", QByteArray(1000, 'X'), false, "bytes=1000-"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own name, so neither a file nor a request record of an earlier case
        // can affect it.
        const QString name = QStringLiteral("game%1.zip").arg(n++);
        server.setFile("/wallet/" + name, data, c.ranges);
        if (QByteArray(c.what) != "fresh") writeFile(downloads + name, c.local);
        QSignalSpy done(manager.get(), &ZyrDappsNetworkManager::sigDownloadCompleted);
        manager->downloadFile(name);
        ASSERT_TRUE(waitFor([&] { return done.count() >= 1; })) << c.what;
        // Leaves time for a second completion signal, which the exact count below would catch.
        waitFor([] { return false; }, 50);
        EXPECT_EQ(done.count(), 1) << c.what;
        EXPECT_EQ(done.at(0).at(0).toString(), downloads + name);
        EXPECT_EQ(readFile(downloads + name), data) << c.what;
        EXPECT_EQ(s_ranges(server, "/wallet/" + name), QStringList{c.expectRange}) << c.what;
    }
}

TEST_F(DappsRepoTest, ACutTransferIsResumedUntilWhole) {
    const QByteArray data = s_archiveBytes(1000);
    // Each answer is cut after 400 bytes, so the 1000 bytes need three pieces: 0 to 399, 400 to
    // 799 and the last 200.
    server.setFile("/wallet/game.zip", data, true, 400);
    QSignalSpy done(manager.get(), &ZyrDappsNetworkManager::sigDownloadCompleted);
    QSignalSpy progress(manager.get(), &ZyrDappsNetworkManager::sigDownloadProgress);
    manager->downloadFile("game.zip");
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(readFile(downloads + "game.zip"), data);
    // The network stack itself may send a request again when its connection closes early; a
    // repeated range is that retry. What counts is that each resume starts where the file ends.
    QStringList ranges = s_ranges(server, "/wallet/game.zip");
    // std::unique removes neighbouring repeats and nothing else, so a resume that went back to an
    // earlier offset would still show in the list.
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    EXPECT_EQ(ranges, (QStringList{"", "bytes=400-", "bytes=800-"}));
    bool sawReconnect = false;
    for (const auto& p : progress) sawReconnect |= p.at(3).toString() == "Error. Reconnecting";
    EXPECT_TRUE(sawReconnect);
}

TEST_F(DappsRepoTest, ErrorsRestartABoundedNumberOfTimesThenFail) {
    QSignalSpy failed(manager.get(), &ZyrDappsNetworkManager::sigDownloadFailed);
    manager->downloadFile("missing.zip");
    ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
    // The first attempt is not a restart, hence the one added to the bound.
    EXPECT_EQ(s_ranges(server, "/wallet/missing.zip").size(), ZyrDappsNetworkManager::kMaxErrorRestarts + 1);
    EXPECT_FALSE(manager->downloading());

    QSignalSpy refused(manager.get(), &ZyrDappsNetworkManager::sigDownloadFailed);
    manager->downloadFile("../game.zip");
    // No event loop runs between the call and this check: a bad name is refused within
    // downloadFile.
    EXPECT_EQ(refused.count(), 1);
}

TEST_F(DappsRepoTest, CancelStopsAtOnceAndRestartsNothing) {
    server.setHang("/wallet/slow.zip");
    QSignalSpy progress(manager.get(), &ZyrDappsNetworkManager::sigDownloadProgress);
    manager->downloadFile("slow.zip");
    // Waits until the server has the request, so that the cancel meets a transfer that is really
    // open.
    ASSERT_TRUE(waitFor([&] { return s_ranges(server, "/wallet/slow.zip").size() == 1; }));
    manager->cancelDownload(true, false);
    EXPECT_FALSE(manager->downloading());
    ASSERT_GE(progress.count(), 1);
    EXPECT_EQ(progress.last().at(3).toString(), "Cancelled");
    // Restarts are set to 20 ms in the fixture, so one left pending after the cancel would reach
    // the server well within this wait.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(s_ranges(server, "/wallet/slow.zip").size(), 1);
}

TEST_F(DappsRepoTest, ASecondDownloadRetriesTheLockThenForcesIt) {
    server.setHang("/wallet/slow.zip");
    const QByteArray data = s_archiveBytes(500);
    server.setFile("/wallet/game.zip", data);
    QSignalSpy done(manager.get(), &ZyrDappsNetworkManager::sigDownloadCompleted);
    MessageCapture log;
    // This download hangs and keeps the lock, so the next one has to go through its retries. At 10
    // ms each, twenty of them take about 200 ms, far below the limit of waitFor.
    manager->downloadFile("slow.zip");
    manager->downloadFile("game.zip");
    EXPECT_TRUE(log.contains("Another HTTP request is in progress, retry 1 for: \"game.zip\""));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_TRUE(log.contains("retry 20 for:"));
    EXPECT_FALSE(log.contains("retry 21 for:"));
    EXPECT_TRUE(log.contains("Download lock stuck after retries, forcing release for:"));
    EXPECT_EQ(readFile(downloads + "game.zip"), data);
}
