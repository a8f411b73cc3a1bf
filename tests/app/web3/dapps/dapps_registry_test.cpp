/*
 * Checks the registry of installed and offered dApps, the file that keeps it, and the texts shown
 * for sizes, times and download progress. The network client here makes no requests: tests fill
 * its list and emit its signals by hand, and the registry or download manager connected to it
 * reacts within the emit. File tests write a registry file, let a PluginManager load and save it,
 * then read it back with readPluginsFile, whose second argument reports whether the file was
 * whole. Damage must end either in a complete list or in a copy of the file as it was found.
 */
#include "app/web3/dapps/zyr_dapps_download_manager.h"
#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app/web3/dapps/zyr_dapps_registry.h"
#include "app_test_util.h"

#include "web3/dapps/dapps_test_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

using DApps::PluginManager;

using namespace zyrtest;

namespace {

// Gives each test its own folder, a path for a registry file that does not exist yet, and a client
// for a host under the reserved .invalid domain, which cannot resolve.
class DappsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = QSharedPointer<ZyrDappsNetworkManager>::create("http://repo.example.invalid:8080", tmp.path() + "/download/");
        config = tmp.path() + "/config_dApps.ini";
    }
    QTemporaryDir tmp;
    QSharedPointer<ZyrDappsNetworkManager> client;
    QString config;
};

}  // namespace

TEST(DappsTextsTest, UnitsTimesAndRemoteAddresses) {
    // Units step at 1024, so 1023 stays in bytes and 1536 becomes 1.50 KB. A negative amount is
    // shown as zero.
    const struct { double bytes; bool perSecond; const char* text; } units[] = {
        {-5, false, "0.00 B"}, {0, false, "0.00 B"}, {1023, false, "1023.00 B"}, {1024, false, "1.00 KB"},
        {1536, true, "1.50 KB/S"}, {1048576, false, "1.00 MB"}, {1073741824, false, "1.00 GB"},
    };
    for (const auto& u : units) EXPECT_EQ(DApps::transformUnit(u.bytes, u.perSecond), u.text) << u.bytes;
    // Parts that are zero are left out, so 3601 gives "1h 1s" with no minutes. 90061 is 86400 +
    // 3600 + 60 + 1 and shows all four parts; zero itself still gives "0s".
    const struct { quint64 s; const char* text; } times[] = {
        {0, "0s"}, {59, "59s"}, {60, "1m"}, {61, "1m 1s"}, {3600, "1h"}, {3601, "1h 1s"}, {3660, "1h 1m"},
        {86400, "1d"}, {86461, "1d 1m 1s"}, {90061, "1d 1h 1m 1s"},
    };
    for (const auto& t : times) EXPECT_EQ(DApps::transformTime(t.s), t.text) << t.s;
    EXPECT_TRUE(DApps::checkHttps("http://repo.example.invalid/wallet/game.zip"));
    EXPECT_TRUE(DApps::checkHttps("x http://y"));
    for (const char* no : {"https://repo.example.invalid", "HTTP://repo", "file:///tmp/game/game.qml"})
        EXPECT_FALSE(DApps::checkHttps(no)) << no;
}

TEST_F(DappsRegistryTest, WritesOnlyInstalledEntriesAndReadsThemBack) {
    PluginManager reg(client, nullptr, config);
    EXPECT_TRUE(QFile::exists(config));
    EXPECT_TRUE(reg.getPluginsList().isEmpty());
    // The offered archive goes into the client's list directly, as a fetch would leave it. It
    // appears in the registry's list below but not in the file, which keeps installed entries.
    client->pluginsList() = {"game.zip"};
    reg.addFetchedPlugins();
    reg.addLocalPlugin("other", "file:///dapps/other/other.qml");
    // The name and the path both contain the file's own syntax. Reading them back works if a key
    // line is split at its first " = " and a header is taken up to its last bracket.
    reg.addLocalPlugin("a [path] = b", "file:///x/path = [y]/a.qml");
    EXPECT_EQ(readFile(config),
              "format = 2\n"
              "[a [path] = b]\npath = file:///x/path = [y]/a.qml\nstatus = false\nverifed = false\n"
              "[other]\npath = file:///dapps/other/other.qml\nstatus = false\nverifed = false\n");
    const auto back = DApps::readPluginsFile(config);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.value("a [path] = b").path, "file:///x/path = [y]/a.qml");
    const QList<QVariant> list = reg.getPluginsList();
    ASSERT_EQ(list.size(), 3);
    // A row is name, path, status and verifed, with the flags as "0" or "1". Rows are ordered by
    // name, so the bracketed entry comes first, then game.zip, then other.
    EXPECT_EQ(list[2].toStringList(),
              (QStringList{"other", "file:///dapps/other/other.qml", "0", "0"}));
    EXPECT_EQ(list[1].toStringList(),
              (QStringList{"game.zip", "http://repo.example.invalid:8080/wallet/game.zip", "0", "1"}));
    // No temporary of the atomic write is left behind.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"config_dApps.ini"});
}

// The registry names the user's dApps: 0600 when made, after each save, and when an older
// version left it 0644.
TEST_F(DappsRegistryTest, RegistryFileIsOwnerOnly) {
    // The mask drops the file type bits and leaves the permissions. A failed stat gives -1, which
    // equals no mode, so a missing file fails the check.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const int ownerOnly = 0600;
    {
        // The inner scope ends this manager before the permissions are loosened, so the mode found
        // at the end is the work of the second one.
        PluginManager reg(client, nullptr, config);
        EXPECT_EQ(mode(config), ownerOnly);
        reg.addLocalPlugin("other", "file:///dapps/other/other.qml");
        EXPECT_EQ(mode(config), ownerOnly);
    }
    ASSERT_TRUE(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
    // Loading alone must tighten the mode; the test makes no change that would cause a save.
    PluginManager again(client, nullptr, config);
    EXPECT_EQ(mode(config), ownerOnly);
}

TEST_F(DappsRegistryTest, ReadsFlagsByPositionAndToleratesACutFile) {
    const struct { const char* value; bool on; } flags[] = {
        {"1", true}, {"TRUE", true}, {"true", true}, {"0", false}, {"False", false}, {"", false}, {"yes", true},
    };
    // The value and the damage report are separate results: "yes" reads as on and an empty value
    // as off, yet both mark the file as not whole.
    for (const auto& f : flags) {
        writeFile(config, QByteArray("[game]\npath = p\nstatus = ") + f.value + "\nverifed = " + f.value + "\n");
        bool whole = false;
        const auto m = DApps::readPluginsFile(config, &whole);
        EXPECT_EQ(m.value("game").status, f.on) << f.value;
        EXPECT_EQ(m.value("game").verifed, f.on) << f.value;
        // The writer writes only true and false: anything but those and 1/0 is damage.
        EXPECT_EQ(whole, QByteArray(f.value) != "" && QByteArray(f.value) != "yes") << f.value;
    }
    // Read by key: the keys of a group in any order, blank lines between groups.
    writeFile(config, "[game]\nverifed = true\n\npath = p\nstatus = false\n\n[b]\npath = q\nstatus = 1\nverifed = 0\n");
    bool whole = false;
    const auto byKey = DApps::readPluginsFile(config, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(byKey.value("game"), (PluginManager::PluginInfo{"p", false, true}));
    EXPECT_EQ(byKey.value("b"), (PluginManager::PluginInfo{"q", true, false}));
    // When a group appears twice, the later one replaces the earlier.
    writeFile(config, "[game]\npath = a\nstatus = true\nverifed = true\n[game]\npath = b\nstatus = false\nverifed = false\n");
    EXPECT_EQ(DApps::readPluginsFile(config).value("game").path, "b");

    MessageCapture log;
    // An empty file is a valid empty list and logs nothing. A header without keys, tested next,
    // logs a warning but keeps the entry with default values, so the name is not lost.
    writeFile(config, "");
    EXPECT_TRUE(DApps::readPluginsFile(config).isEmpty());
    EXPECT_FALSE(log.contains("config file is not correct"));
    writeFile(config, "[game]\n");
    const auto cut = DApps::readPluginsFile(config);
    EXPECT_TRUE(log.contains("[dApps] config file is not correct"));
    ASSERT_TRUE(cut.contains("game"));
    EXPECT_EQ(cut.value("game"), PluginManager::PluginInfo{});
    EXPECT_TRUE(DApps::readPluginsFile(tmp.path() + "/absent.ini").isEmpty());
}

// One bit flipped at every byte and the file cut at every length: the registry reads by key,
// so after its load and next save either every entry is back as it was, or the file as found
// is kept aside ("<name>.damaged-<UTC>"); never fewer entries written back silently.
TEST_F(DappsRegistryTest, DamagedFileSweepKeepsTheFileOrEveryEntry) {
    const QByteArray valid = "[game]\npath = file:///d/game/game.qml\nstatus = true\nverifed = true\n"
                             "[local]\npath = file:///d/local/local.qml\nstatus = false\nverifed = false\n";
    writeFile(config, valid);
    const auto expected = DApps::readPluginsFile(config);
    ASSERT_EQ(expected.size(), 2);
    std::vector<QByteArray> cases;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        QByteArray flipped = valid;
        // The bit moves with the position, so all eight bits get their turn along the file. At
        // byte 0, flipping bit 0 turns '[' into 'Z', and the first header is no longer one.
        flipped[i] = char(flipped[i] ^ (1 << (i % 8)));
        cases.push_back(flipped);
    }
    // Cuts start at one byte, because a file cut to nothing is a valid empty registry and could
    // not be told from one. They follow the flips in the vector, so an index below valid.size()
    // means a flip.
    for (qsizetype n = 1; n < valid.size(); ++n) cases.push_back(valid.left(n));
    int keptAside = 0;
    for (size_t c = 0; c < cases.size(); ++c) {
        // A file for each case keeps one case's damaged copy from being taken for another's.
        const QString path = tmp.path() + QStringLiteral("/r%1.ini").arg(c);
        writeFile(path, cases[c]);
        {
            // Load happens in the constructor and the save follows at once, the order in which a
            // bad load could overwrite good entries. No client is needed for that.
            PluginManager reg(nullptr, nullptr, path);
            reg.savePluginsToFile();
            if (!reg.damagedCopy().isEmpty()) {
                ++keptAside;
                // The copy must hold the damaged bytes exactly, so that a user can still recover
                // entries from it.
                EXPECT_EQ(readFile(reg.damagedCopy()), cases[c]) << "case " << c;
                continue;
            }
        }
        bool whole = false;
        // This reads what the save wrote, so it must be whole whatever the input was.
        const auto now = DApps::readPluginsFile(path, &whole);
        EXPECT_TRUE(whole) << "case " << c;
        if (c < size_t(valid.size())) {
            // Without a copy kept, a flip changed at most a name or a path in place (the file
            // carries no checksum): every entry and key is back.
            EXPECT_EQ(now.size(), expected.size()) << "case " << c << ":\n" << cases[c].constData();
        } else {
            // A cut that reads whole fell between two groups (or took only the last line
            // break): nothing of a group was lost.
            const QByteArray rest = valid.mid(cases[c].size());
            EXPECT_TRUE(rest.startsWith("[") || rest.startsWith("\n[") || rest == "\n") << "cut at " << cases[c].size();
        }
    }
    // Keeps the sweep from passing on a reader that reports no damage at all.
    EXPECT_GT(keptAside, 0);
}

// A format line whose value is no number of 1 or more is not known: the list as found is kept
// aside before the next save writes this version's line over it.
TEST_F(DappsRegistryTest, AnUnreadableFormatValueKeepsTheFileAside) {
    const QByteArray entry = "[game]\npath = file:///d/game/game.qml\nstatus = true\nverifed = true\n";
    const struct {
        // The value must be plain digits of at least 1: "+2" is refused although a usual number
        // conversion would accept it. Both 1 and 2 are known formats.
        const char* format;
        bool keptAside;
    } cases[] = {{"format = 2", false}, {"format = 1", false}, {"format = abc", true}, {"format = -3", true},
                 {"format = 0", true},  {"format =", true},    {"format = +2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The hash turns texts with spaces and signs into a usable file name, different for each
        // case.
        const QString path = tmp.path() + QStringLiteral("/f-%1.ini").arg(QString::number(qHash(QByteArray(c.format))));
        const QByteArray text = QByteArray(c.format) + "\n" + entry;
        writeFile(path, text);
        PluginManager reg(nullptr, nullptr, path);
        reg.savePluginsToFile();
        EXPECT_EQ(!reg.damagedCopy().isEmpty(), c.keptAside);
        if (c.keptAside)
            EXPECT_EQ(readFile(reg.damagedCopy()), text);
        EXPECT_EQ(DApps::readPluginsFile(path).size(), 1) << "the entry is read either way";
    }
}

TEST_F(DappsRegistryTest, MergesTheRepositoryListOnce) {
    // The three entries differ in their flags because an offered archive is hidden just when the
    // installed entry of that name is both active and verified. So game.zip is left out, while
    // local.zip (not verified) and off.zip (not active) are listed.
    writeFile(config, "[game]\npath = file:///d/game/game.qml\nstatus = true\nverifed = true\n"
                    "[local]\npath = file:///d/local/local.qml\nstatus = true\nverifed = false\n"
                    "[off]\npath = file:///d/off/off.qml\nstatus = false\nverifed = true\n");
    PluginManager reg(client, nullptr, config);
    QSignalSpy fetched(&reg, &PluginManager::isFetched);
    client->pluginsList() = {"game.zip", "local.zip", "off.zip"};
    emit client->sigPluginsListFetched();
    EXPECT_EQ(fetched.count(), 1);
    EXPECT_FALSE(reg.pluginByName("game.zip").has_value());
    ASSERT_TRUE(reg.pluginByName("local.zip").has_value());
    EXPECT_EQ(reg.pluginByName("off.zip")->path, "http://repo.example.invalid:8080/wallet/off.zip");
    EXPECT_TRUE(reg.pluginByName("off.zip")->verifed);
    // The merge takes the names out of the client's list, so a second merge finds nothing and says
    // so in the log instead of adding them again.
    EXPECT_TRUE(client->pluginsList().isEmpty());
    MessageCapture log;
    reg.addFetchedPlugins();
    EXPECT_TRUE(log.contains("No dApps in repository"));

    // Rename, activation and removal act only on names that are there.
    reg.changeName("off.zip", "off2");
    EXPECT_FALSE(reg.pluginByName("off.zip").has_value());
    reg.changeActivation("off2", true);
    EXPECT_TRUE(reg.pluginByName("off2")->status);
    // The file is compared byte for byte, so an unknown name may neither create an entry nor alter
    // what is stored.
    const QByteArray before = readFile(config);
    reg.changeActivation("absent", true);
    reg.changePath("absent", "x");
    reg.removePlugin("absent");
    EXPECT_EQ(readFile(config), before);
    reg.removePlugin("local");
    EXPECT_FALSE(DApps::readPluginsFile(config).contains("local"));
}

TEST(DappsDownloadManagerTest, ProgressTexts) {
    auto client = QSharedPointer<ZyrDappsNetworkManager>::create("http://repo.example.invalid", QDir::tempPath() + "/");
    DApps::DownloadManager dm(client);
    QSignalSpy spy(&dm, &DApps::DownloadManager::downloadProgress);
    // Reads from the newest signal, so it must be called after the emit it checks. The arguments
    // are the finished flag, status, percent, name, received, total, time left and speed.
    const auto arg = [&](int i) { return spy.last().at(i); };

    // With a total of zero no share can be computed; the percent must be "0.00" and not the result
    // of a division by zero.
    emit client->sigDownloadProgress(0, 0, "game.zip", "Cancelled");  // before any total
    EXPECT_EQ(arg(2).toString(), "0.00");

    emit client->sigDownloadProgress(1000, 10000000, "game.zip", "Connected");
    QThread::msleep(510);  // past the sample interval
    // 5000000 / 1048576 is 4.77 and 10000000 / 1048576 is 9.54, so "MB" here counts in steps of
    // 1024.
    emit client->sigDownloadProgress(5000000, 10000000, "game.zip", "Connected");
    EXPECT_FALSE(arg(0).toBool());
    EXPECT_EQ(arg(2).toString(), "50.00");
    EXPECT_EQ(arg(4).toString(), "4.77 MB");
    EXPECT_EQ(arg(5).toString(), "9.54 MB");
    // The figure depends on the real time that passed, so just its ending is checked and the text
    // is kept for the next comparison.
    const QString speed = arg(7).toString();
    EXPECT_TRUE(speed.endsWith("/S"));
    emit client->sigDownloadProgress(6000000, 10000000, "game.zip", "Connected");  // within 500 ms
    EXPECT_EQ(arg(2).toString(), "60.00");
    // Between two samples the percent follows each signal, but the speed stays as last measured,
    // which keeps it from jumping on short intervals.
    EXPECT_EQ(arg(7).toString(), speed);

    emit client->sigDownloadProgress(10000000, 10000000, "game.zip", "Connected");
    EXPECT_TRUE(arg(0).toBool());
    EXPECT_EQ(arg(2).toString(), "50.00");  // the last sample's figures

    // Received equals total here, both zero, and that must not count as finished. The speed falls
    // back to zero, and with it the time left becomes "Infinity".
    emit client->sigDownloadProgress(0, 0, "game.zip", "Error. Reconnecting");
    EXPECT_FALSE(arg(0).toBool());
    EXPECT_EQ(arg(1).toString(), "Error. Reconnecting");
    EXPECT_EQ(arg(6).toString(), "Infinity");
    EXPECT_EQ(arg(7).toString(), "0.00 B/S");

    // The client gave up: the failure stays on the panel as a transfer that is not over.
    emit client->sigDownloadFailed("game.zip", "Download failed after 6 attempts");
    EXPECT_FALSE(arg(0).toBool());
    EXPECT_EQ(arg(1).toString(), "Download failed after 6 attempts");
    EXPECT_EQ(arg(3).toString(), "game.zip");
}
