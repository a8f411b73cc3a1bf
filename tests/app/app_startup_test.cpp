// The wallet program as a user starts it: files it creates, the single-instance guard,
// and the end through the staged shutdown. Each case runs the real program in its own
// temporary data folder with the offscreen platform.
#include "tests/support/zyr_test_paths.h"
#include "app/shell/zyr_startup.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/crypto/zyr_sign.h"

#include "tests/app/program_output.h"
#include "tests/support/zyr_other_user.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class AppStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        for (const char* sub : {"docs", "config", "run"})
            QDir().mkpath(m_home.filePath(sub));
        QFile::setPermissions(m_home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("ZYR_DOCUMENTS_DIR", m_home.filePath("docs"));
        m_env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        m_env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override
    {
        for (QProcess* p : m_started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }
    QProcess* start()
    {
        auto* p = new QProcess();
        m_started << p;
        p->setProcessEnvironment(m_env);
        p->setProcessChannelMode(QProcess::SeparateChannels);  // the tests read the standard error
        ZyrProgramOutput::toFile(*p, m_home.filePath(QStringLiteral("output-%1.txt").arg(m_started.size())));
        p->start(QString::fromStdString(zyr_test::wallet_binary()), {});
        EXPECT_TRUE(p->waitForStarted(60000));
        return p;
    }
    QString storage() const { return m_home.filePath("docs/Vorteline-Wallet"); }
    QString logFile() const
    {
        return storage() + "/log/Vorteline-WalletGUI_" + QDate::currentDate().toString("dd-MM-yyyy") + "(0).log";
    }
    QString logText() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Waits until the log holds `count` start-ups whose services run (they start once the
    // window has shown its first frame).
    bool waitReady(int count, int ms = 120000) const
    {
        QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
        while (!deadline.hasExpired()) {
            if (logText().count("[Startup] services started after the first frame") >= count)
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    static void expectInOrder(const QString& text, const QStringList& parts)
    {
        qsizetype at = 0;
        for (const QString& part : parts) {
            const qsizetype found = text.indexOf(part, at);
            EXPECT_GE(found, 0) << "missing, or out of order: " << part.toStdString();
            if (found >= 0)
                at = found + part.size();
        }
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QList<QProcess*> m_started;
};

}  // namespace

TEST_F(AppStartupTest, StartCreatesSettingsAndLogAndEndsThroughStagedShutdown)
{
    QProcess* wallet = start();
    ASSERT_TRUE(waitReady(1)) << wallet->readAllStandardError().toStdString();

    for (const char* dir : {"", "/log", "/dapps", "/dapps/download", "/data", "/data/wallet", "/data/wallet/node"})
        EXPECT_TRUE(QDir(storage() + dir).exists()) << dir;
    const QString conf = storage() + "/data/config.conf";
    ASSERT_TRUE(QFile::exists(conf));
    {
        QSettings settings(conf, QSettings::IniFormat);
        EXPECT_TRUE(settings.contains("Vorteline-Dashboard-migrate"));
        EXPECT_TRUE(settings.contains("Vorteline-Wallet-migrate"));
        EXPECT_EQ(settings.value("gui_mode").toString(), "horizontal");
        EXPECT_GT(settings.value("window_scale").toDouble(), 0.0);
    }
    EXPECT_TRUE(logText().contains(" [DBG] [ConfigDataManger] \"Migration Vorteline-Wallet was successful.\""));

    wallet->terminate();  // the session asks the program to end
    ASSERT_TRUE(wallet->waitForFinished(60000));
    EXPECT_EQ(wallet->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(wallet->exitCode(), 0);
    expectInOrder(logText(), {
        "[SignalHandler] QApplication::aboutToQuit received",
        " [INF] Starting graceful shutdown from main()",
        "[ShutdownManager] GRACEFUL SHUTDOWN INITIATED (exit code: 0 )",
        "[ShutdownManager] ======== PHASE: STOPPING_SERVICES ========",
        "[ShutdownManager] Executing handler: Stop Application Services",
        "[Shutdown] Calling zyr_events_stop_all()...",
        "[Shutdown] ZYR events stopped, stopping proc threads...",
        "[Shutdown] Proc threads stopped",
        "[ZyrTaskRunner] ZyrTaskRunner Shutting down thread pool, timeout: 500 ms",
        "[Shutdown] Application stopped successfully",
    });
    expectInOrder(logText(), {"ServiceController started",
                              "[ZyrApplication] Wallet signer installed for transaction composition",
                              "[ZyrApplication] Read node_mode from config: 2",
                              "[ZyrModulesController] Transaction queue initialized after Web3 sessions",
                              "[Startup] services started after the first frame"});
    // The window shows before the services start; the shutdown handler is there before both.
    expectInOrder(logText(), {"Registered handler: Stop Application Services",
                              "[FirstFrame] first frame shown, starting deferred work",
                              "ServiceController started"});
    EXPECT_FALSE(logText().contains("STOPPING_THREADS"));  // the handler ended the process
    EXPECT_EQ(logText().count("QApplication::aboutToQuit received"), 1);
}

// A first start on a phone-shaped screen (369 x 800) opens in the compact layout and keeps it;
// a desktop screen (1280 x 800) keeps the desktop one.
TEST_F(AppStartupTest, AFirstStartOnANarrowScreenOpensInTheCompactLayout)
{
    for (const auto& [width, layout] : {std::pair{369, "vertical"}, std::pair{1280, "horizontal"}}) {
        SCOPED_TRACE(width);
        QDir(storage()).removeRecursively();
        const QString config = m_home.filePath(QStringLiteral("screen-%1.json").arg(width));
        {
            QFile f(config);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral(R"({"screens": [{"name": "narrow", "x": 0, "y": 0, "width": %1, "height": 800,)"
                                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})").arg(width).toUtf8());
        }
        m_env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        QProcess* wallet = start();
        ASSERT_TRUE(waitReady(1)) << wallet->readAllStandardError().toStdString();
        const QString conf = storage() + "/data/config.conf";
        QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
        while (!deadline.hasExpired() && QSettings(conf, QSettings::IniFormat).value("gui_mode").toString().isEmpty())
            QThread::msleep(50);
        QSettings settings(conf, QSettings::IniFormat);
        EXPECT_EQ(settings.value("gui_mode").toString().toStdString(), layout);
        EXPECT_GE(settings.value("window_scale").toDouble(), 0.75);
        wallet->terminate();
        EXPECT_TRUE(wallet->waitForFinished(zyr_test::scaled_ms(60000)));
    }
}

// With ZYR_DOCUMENTS_DIR set, the native settings store (the window's tab states, the
// notification switches, the address history) moves into the data folder with the rest of the
// run: a start and a stop write nothing under $HOME/.config, and the store the migration reads
// is the moved one.
TEST_F(AppStartupTest, DocumentsFolderKeepsTheNativeSettingsOutOfTheHome)
{
    const QString home = m_home.filePath("home");
    QDir().mkpath(home);
    m_env.insert("HOME", home);
    m_env.remove("XDG_CONFIG_HOME");
    const QString moved = storage() + "/data/native-settings/Vorteline Network/Vorteline-Wallet.conf";
    {
        QSettings seeded(moved, QSettings::IniFormat);
        seeded.setValue("menuTabStates", "seeded");
    }
    QProcess* wallet = start();
    ASSERT_TRUE(waitReady(1)) << wallet->readAllStandardError().toStdString();
    wallet->terminate();
    ASSERT_TRUE(wallet->waitForFinished(60000));
    EXPECT_EQ(wallet->exitCode(), 0);

    QStringList written;
    QDirIterator it(home + "/.config", QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(moved));
    QSettings config(storage() + "/data/config.conf", QSettings::IniFormat);
    EXPECT_EQ(config.value("menuTabStates").toString(), "seeded") << "the migration read the moved store";
}

// The probe start quits at the first frame: the interface comes compiled with the program
// (nothing compiled into the cache folder), and the work that waits for the first frame
// (services, update check, wallet migration) has not started by then.
TEST_F(AppStartupTest, FirstFrameComesBeforeDeferredWorkWithTheInterfaceCompiledIn)
{
    m_env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    m_env.insert("ZYR_STARTUP_PROBE", QString::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec));
    QProcess* wallet = start();
    ASSERT_TRUE(wallet->waitForFinished(120000));
    const QString err = QString::fromUtf8(wallet->readAllStandardError());
    EXPECT_EQ(wallet->exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QRegularExpression("startup-probe first-frame-us=[1-9][0-9]* rss-kb=[1-9][0-9]*").match(err).hasMatch())
        << err.toStdString();
    QDirIterator cached(m_home.filePath("cache"), {"*.qmlc"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(cached.hasNext()) << "compiled at run time: " << cached.next().toStdString();
    const QString log = logText();
    EXPECT_TRUE(log.contains("[FirstFrame] first frame shown, starting deferred work")) << log.toStdString();
    EXPECT_FALSE(log.contains("command: \"ZyrMigrateWalletsCommand\""));
    EXPECT_FALSE(log.contains("[ZyrVersionController] Checking version"));
    EXPECT_FALSE(log.contains("ServiceController started"));  // the services wait for the frame too
}

// Without the probe the deferred work runs once the window has shown.
TEST_F(AppStartupTest, DeferredWorkRunsAfterTheFirstFrame)
{
    QProcess* wallet = start();
    ASSERT_TRUE(waitReady(1)) << wallet->readAllStandardError().toStdString();
    QDeadlineTimer deadline(zyr_test::scaled_ms(60000));
    while (!deadline.hasExpired() && !(logText().contains("[ZyrVersionController] Checking version") &&
                                       logText().contains("command: \"ZyrMigrateWalletsCommand\"")))
        QThread::msleep(50);
    expectInOrder(logText(), {"[FirstFrame] first frame shown, starting deferred work",
                              "[ZyrVersionController] Checking version"});
    expectInOrder(logText(), {"[FirstFrame] first frame shown, starting deferred work",
                              "command: \"ZyrMigrateWalletsCommand\""});
    wallet->terminate();
    ASSERT_TRUE(wallet->waitForFinished(60000));
    EXPECT_EQ(wallet->exitCode(), 0);
}

TEST_F(AppStartupTest, SimultaneousStartsLetExactlyOneThrough)
{
    QProcess* a = start();
    QProcess* b = start();
    QDeadlineTimer deadline(zyr_test::scaled_ms(120000));
    QProcess* refused = nullptr;
    while (!refused && !deadline.hasExpired()) {
        if (a->waitForFinished(100))
            refused = a;
        else if (b->waitForFinished(100))
            refused = b;
    }
    ASSERT_NE(refused, nullptr);
    QProcess* running = refused == a ? b : a;
    EXPECT_EQ(refused->exitCode(), 1);
    ASSERT_TRUE(waitReady(1));
    EXPECT_EQ(running->state(), QProcess::Running);
    running->terminate();
    ASSERT_TRUE(running->waitForFinished(60000));
    EXPECT_EQ(running->exitCode(), 0);
}

TEST_F(AppStartupTest, SecondInstanceIsRefusedAndACrashedOneDoesNotBlock)
{
    QProcess* first = start();
    ASSERT_TRUE(waitReady(1)) << first->readAllStandardError().toStdString();

    QProcess* second = start();
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(second->readAllStandardError())
                    .contains("The application 'Vorteline-Wallet' is already running."));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(logText().count("[ConfigDataManger] current keys"), 1);  // the refused copy touched nothing

    first->kill();  // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(first->waitForFinished(60000));

    const QString conf = storage() + "/data/config.conf";
    {
        QSettings settings(conf, QSettings::IniFormat);
        settings.setValue("gui_mode", "vertical");
        settings.setValue("walletName", "kept-wallet");
    }
    QProcess* third = start();
    ASSERT_TRUE(waitReady(2)) << third->readAllStandardError().toStdString();
    EXPECT_EQ(third->state(), QProcess::Running);
    // What was written survives the restart, and the migration does not run a second time.
    {
        QSettings settings(conf, QSettings::IniFormat);
        EXPECT_EQ(settings.value("gui_mode").toString(), "vertical");
        EXPECT_EQ(settings.value("walletName").toString(), "kept-wallet");
    }
    EXPECT_EQ(logText().count("Migration Vorteline-Wallet was successful."), 1);
    third->terminate();
    ASSERT_TRUE(third->waitForFinished(60000));
    EXPECT_EQ(third->exitCode(), 0);
}

TEST(AppSingleInstanceTest, LockIsInsideTheDataFolder)
{
    const QString path = singleInstanceLockPath("Vorteline-Wallet");
    EXPECT_EQ(path, qEnvironmentVariable("ZYR_DOCUMENTS_DIR") + "/Vorteline-Wallet/Vorteline-Wallet.instance.lock");
    EXPECT_NE(path, singleInstanceLockPath("Other"));
}

// One folder, five names for it: each second start is refused with its message, whatever the
// runtime folder of its session.
TEST_F(AppStartupTest, SecondStartUnderAnotherNameOfTheFolderIsRefused)
{
    QProcess* first = start();
    ASSERT_TRUE(waitReady(1)) << first->readAllStandardError().toStdString();
    const QString docs = m_home.filePath("docs");
    const QString link = m_home.filePath("docs-link");
    ASSERT_TRUE(QFile::link(docs, link));
    const QString otherRun = m_home.filePath("run2");
    QDir().mkpath(otherRun);
    QFile::setPermissions(otherRun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Name {
        const char* what;
        QString documents;
        QString runtime;
    };
    const QString run = m_home.filePath("run");
    for (const Name& n : {Name{"same path", docs, run}, Name{"trailing slash", docs + "/", run},
                          Name{"/./", m_home.path() + "/./docs", run}, Name{"symlink", link, run},
                          Name{"another runtime folder", docs, otherRun}}) {
        m_env.insert("ZYR_DOCUMENTS_DIR", n.documents);
        m_env.insert("XDG_RUNTIME_DIR", n.runtime);
        QProcess* second = start();
        ASSERT_TRUE(second->waitForFinished(60000)) << n.what;
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit) << n.what;
        EXPECT_EQ(second->exitCode(), 1) << n.what;
        EXPECT_TRUE(QString::fromLocal8Bit(second->readAllStandardError())
                        .contains("The application 'Vorteline-Wallet' is already running."))
            << n.what;
    }
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(logText().count("[ConfigDataManger] current keys"), 1);  // no refused copy touched the settings
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0);
}

// A second start from another process-id namespace (as sandboxing launchers give each start),
// where the first run's process id is gone: it is refused before it reads or sweeps anything,
// so the running program's working copies of the settings stay as they were and the refused
// start leaves no copy of its own. Needs `unshare -p` (root or user namespaces).
TEST_F(AppStartupTest, SecondStartFromAnotherPidNamespaceLeavesTheRunningCopiesAlone)
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {"-p", "-f", "true"});
    if (!probe.waitForFinished(zyr_test::scaled_ms(20000)) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "unshare -p is not available here (no new process-id namespace can be made)";
    QProcess* first = start();
    ASSERT_TRUE(waitReady(1)) << first->readAllStandardError().toStdString();
    const QDir work(m_home.filePath("run/vorteline-wallet"));
    // Each file's name, size and digest.
    const auto copies = [&work]() {
        std::vector<std::string> out;
        for (const QString& name : work.entryList(QDir::Files | QDir::Hidden)) {
            QFile f(work.filePath(name));
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
            out.push_back(QStringLiteral("%1 %2 B %3").arg(name).arg(bytes.size())
                              .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(12)))
                              .toStdString());
        }
        return out;
    };
    const std::vector<std::string> before = copies();
    ASSERT_FALSE(before.empty()) << "the running program has no working copy";

    auto* second = new QProcess();
    m_started << second;
    second->setProcessEnvironment(m_env);
    second->start(QStringLiteral("unshare"), {"-p", "-f", "--kill-child", QString::fromStdString(zyr_test::wallet_binary())});
    ASSERT_TRUE(second->waitForFinished(zyr_test::scaled_ms(60000)));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(second->readAllStandardError())
                    .contains("The application 'Vorteline-Wallet' is already running."));
    EXPECT_EQ(copies(), before) << "the refused start removed, changed or added working copies";
    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0);
}

// The language picked by hand in "config.conf", as the docs say: the next start takes it, with
// no damage notice, no copy kept aside, and every other setting as it was.
TEST_F(AppStartupTest, HandEditedLanguageIsTakenWithoutADamageNotice)
{
    QProcess* first = start();
    ASSERT_TRUE(waitReady(1)) << first->readAllStandardError().toStdString();
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(60000));
    const QString conf = storage() + "/data/config.conf";
    ASSERT_TRUE(QFile::exists(storage() + "/data/config.digest"));
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    QMap<QString, QString> before;
    {
        QSettings settings(conf, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            before.insert(key, settings.value(key).toString());
    }
    const QByteArray line = "currentLanguageName=ru\n";
    {
        QString edited = QString::fromUtf8(text);
        edited.replace(QRegularExpression("currentLanguageName=[^\n]*\n"), QString());
        edited.replace("[General]\n", "[General]\n" + QString::fromUtf8(line));
        ASSERT_TRUE(edited.contains("currentLanguageName=ru"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(edited.toUtf8());
        file.close();
    }
    QProcess* second = start();
    ASSERT_TRUE(waitReady(2)) << second->readAllStandardError().toStdString();
    EXPECT_FALSE(logText().contains("does not read whole"));
    EXPECT_TRUE(QDir(storage() + "/data").entryList({"config.conf.damaged-*"}).isEmpty());
    second->terminate();
    ASSERT_TRUE(second->waitForFinished(60000));
    // The translator is set before the logger exists: its line goes to the standard error.
    const QString err = QString::fromLocal8Bit(second->readAllStandardError());
    EXPECT_TRUE(err.contains("QMLTranslator::setLanguage \"ru\"")) << "the language was not taken";
    EXPECT_FALSE(err.contains("Failed to load"));
    QSettings settings(conf, QSettings::IniFormat);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(settings.contains(it.key())) << it.key().toStdString();
    EXPECT_EQ(settings.value("currentLanguageName").toString(), "ru");
}

namespace {

QByteArray s_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void s_put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A whole wallet file, as the wallet writes one, named `name` in `folder`.
QByteArray s_wallet(const QString& folder, const char* name, uint8_t seedByte)
{
    const zyr_sign_type_t types[] = {ZYR_SIGN_TYPE_DILITHIUM};
    uint8_t seed[32] = {};
    seed[0] = seedByte;
    zyr_chain_wallet_t* w = zyr_chain_wallet_create_with_seed_multi(name, QFile::encodeName(folder).constData(), types,
                                                                    1, seed, sizeof seed, nullptr);
    EXPECT_NE(w, nullptr);
    if (w)
        zyr_chain_wallet_close(w);
    return s_bytes(folder + "/" + name + ".vwallet");
}


// The names in a folder, as the file system's bytes.
std::vector<std::string> s_entriesBytes(const std::string& folder)
{
    std::vector<std::string> out;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                out.emplace_back(e->d_name);
        ::closedir(dir);
    }
    return out;
}

}  // namespace

// A start on a data folder holding the user's own files whose names look like save leftovers
// ("w.vwallet.bak" another wallet, "config.conf.backup", "ZyrTrQueue.bin.backup",
// "wallet_cache.json.backup"): every one is there byte for byte afterwards. Real leftovers of
// the wallet's own writer are still swept, and one holding a whole wallet is kept under a
// name of its own and named in the log, never zeroed.
TEST_F(AppStartupTest, AStartLeavesTheUsersFilesAndSweepsOnlyItsOwnLeftovers)
{
    const QString data = storage() + "/data";
    const QString wallets = data + "/wallet";
    QDir().mkpath(wallets);
    s_wallet(wallets, "w", 1);
    const QByteArray otherWallet = s_wallet(data, "other", 2);
    ASSERT_FALSE(otherWallet.isEmpty());
    QFile::remove(data + "/other.vwallet");
    const QByteArray unsaved = s_wallet(data, "n", 3);
    QFile::remove(data + "/n.vwallet");
    const QMap<QString, QByteArray> users = {
        {wallets + "/w.vwallet.bak", otherWallet},
        {data + "/config.conf.backup", "[General]\nnode_mode=0\n"},
        {data + "/ZyrTrQueue.bin.backup", "{\"mJUUJk6Yk2gB\": []}\n"},
        {data + "/wallet_cache.json.backup", "{\"wallets\": []}\n"},
    };
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        s_put(it.key(), it.value());
    const QStringList ours = {data + "/.config.conf.zyrtmp.Ab12Cd", data + "/.ZyrTrQueue.bin.zyrtmp.Cd34Ef",
                              wallets + "/.w.vwallet.zyrtmp.Ef56Gh"};
    for (const QString& path : ours)
        s_put(path, "cut short");
    s_put(wallets + "/.n.vwallet.zyrtmp.Ww1Ww1", unsaved);

    QProcess* wallet = start();
    ASSERT_TRUE(waitReady(1)) << wallet->readAllStandardError().toStdString();
    wallet->terminate();
    ASSERT_TRUE(wallet->waitForFinished(60000));

    for (auto it = users.cbegin(); it != users.cend(); ++it)
        EXPECT_EQ(s_bytes(it.key()), it.value()) << it.key().toStdString();
    for (const QString& path : ours)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFile::exists(wallets + "/.n.vwallet.zyrtmp.Ww1Ww1"));
    EXPECT_EQ(s_bytes(wallets + "/n.vwallet.unsaved-Ww1Ww1"), unsaved) << "a whole wallet was not kept";
    EXPECT_TRUE(logText().contains("n.vwallet.unsaved-Ww1Ww1")) << "the kept wallet is not named";
}

// A home folder whose name holds a byte that is not UTF-8 (a name made under another
// encoding): the toolkit would carry it as text with U+FFFD, a sibling folder the program
// would fill, so the program does not start and says why; nothing is written anywhere.
TEST_F(AppStartupTest, AHomeWhoseNameIsNotTextRefusesToStartAndWritesNothing)
{
    const std::string parent = QFile::encodeName(m_home.path()).toStdString();
    const std::string home = parent + "/h\xFF\xFE";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    for (const char* variable : {"ZYR_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        m_env.remove(variable);
    const std::vector<std::string> before = s_entriesBytes(parent);
    auto* p = new QProcess();
    m_started << p;
    p->setProcessEnvironment(m_env);
    // The environment of a QProcess is text: the shell puts the bytes into HOME.
    p->start("/bin/sh", {"-c", "HOME=\"$1$(printf '\\377\\376')\" exec \"$2\"", "sh", m_home.filePath("h"),
                         QString::fromStdString(zyr_test::wallet_binary())});
    ASSERT_TRUE(p->waitForStarted(60000));
    ASSERT_TRUE(p->waitForFinished(60000));
    const QString err = QString::fromUtf8(p->readAllStandardError());
    EXPECT_EQ(p->exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("cannot start: the folder named by HOME has a name that is not UTF-8 text"))
        << err.toStdString();
    EXPECT_TRUE(s_entriesBytes(home).empty()) << "something was written into the home folder";
    EXPECT_EQ(s_entriesBytes(parent).size(), before.size()) << "a folder was made beside it";
    for (const std::string& name : s_entriesBytes(parent))
        EXPECT_EQ(name.find("\xEF\xBF\xBD"), std::string::npos) << "a sibling folder named with U+FFFD: " << name;
    std::filesystem::remove_all(home);  // a name the toolkit's own removal cannot reach
}

// A data folder another user could swap: one writable by the group (made under umask 002 by
// someone else), or one that belongs to another user (who made it first). The program does
// not start, names the folder and says what to change; nothing is made inside.
TEST_F(AppStartupTest, ADataFolderOthersMayChangeRefusesToStartAndWritesNothing)
{
    const QString docs = m_home.filePath("docs");
    struct Case {
        const char* name;
        bool otherOwner;
        QString folder;
        const char* said;
    };
    std::vector<Case> cases{{"group-writable documents folder", false, docs, "can be changed by other users (its mode is 0775)"}};
    if (zyr_test::otherUserSkipReason().empty())
        cases.push_back({"data folder of another user", true, storage(),
                         "belongs to the user \"nobody\": started as root with another user's home: start it as that user"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(storage()));
        if (c.otherOwner) {
            const zyr_test::OtherUser other = zyr_test::otherUser();
            ASSERT_EQ(::chown(QFile::encodeName(storage()).constData(), other.uid, other.gid), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(storage()).constData(), 0777), 0);
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0775), 0);
        }
        QProcess* wallet = start();
        ASSERT_TRUE(wallet->waitForFinished(60000));
        const QString err = QString::fromUtf8(wallet->readAllStandardError());
        EXPECT_EQ(wallet->exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("The application 'Vorteline-Wallet' cannot start: the folder " + c.folder + " " + c.said))
            << err.toStdString();
        EXPECT_TRUE(QDir(storage()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << "something was made in the folder";
        ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0700), 0);
        ASSERT_TRUE(QDir(storage()).removeRecursively());
    }
    // Once it is the user's alone, the wallet starts there.
    QProcess* wallet = start();
    EXPECT_TRUE(waitReady(1)) << "the wallet did not start on a folder of its own";
    EXPECT_EQ(wallet->state(), QProcess::Running);
}

// Native settings files an earlier version wrote 0644 (the current product's and the former
// product's): once their values are in config.conf they are narrowed to 0600, said once in
// the log.
TEST_F(AppStartupTest, NativeSettingsOfAnEarlierVersionAreNarrowedOnceCopied)
{
    const QString native = storage() + "/data/native-settings/Vorteline Network";
    ASSERT_TRUE(QDir().mkpath(native));
    const QStringList files{native + "/Vorteline-Dashboard.conf", native + "/Vorteline-Wallet.conf"};
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nnetworkName=Dunmoor\n");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    }
    QProcess* wallet = start();
    ASSERT_TRUE(waitReady(1));
    for (const QString& file : files) {
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file.toStdString();
    }
    QSettings copied(storage() + "/data/config.conf", QSettings::IniFormat);
    EXPECT_EQ(copied.value("networkName").toString(), "Dunmoor");
    EXPECT_EQ(logText().count("of an earlier version was readable by other users"), 1) << logText().toStdString();
    wallet->kill();
    wallet->waitForFinished(10000);
    // Said once: a later start finds them 0600 and says nothing.
    start();
    ASSERT_TRUE(waitReady(2));
    EXPECT_EQ(logText().count("of an earlier version was readable by other users"), 1);
}

// A data folder whose path leaves no room for the instance lock's name: the program cannot
// tell a second copy, so it does not start, and says why (as it says so for a second copy).
TEST_F(AppStartupTest, ADataFolderTooLongForTheLockRefusesToStart)
{
    QString docs = m_home.filePath("docs");
    while (QFile::encodeName(docs).size() < 4060)
        docs += "/" + QString(qMin<qsizetype>(200, 4060 - QFile::encodeName(docs).size() - 1), QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(docs));
    m_env.insert("ZYR_DOCUMENTS_DIR", docs);
    QProcess* wallet = start();
    ASSERT_TRUE(wallet->waitForFinished(60000));
    const QString err = QString::fromUtf8(wallet->readAllStandardError());
    EXPECT_EQ(wallet->exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("The application 'Vorteline-Wallet' cannot start: the path of its data folder is too long"))
        << err.toStdString();
}

namespace {

// A tree another user of the machine owns: its home with the documents, configuration, cache
// and runtime folders the wallet is started with, inside a folder that user may enter.
class OtherUserTree {
public:
    OtherUserTree()
    {
        m_user = zyr_test::otherUser();
        ::chmod(QFile::encodeName(m_base.path()).constData(), 0755);
        for (const char* sub : {"home", "home/docs", "home/config", "home/cache", "home/run"})
            own(m_base.filePath(sub));
    }
    bool isValid() const { return m_base.isValid(); }
    QString home() const { return m_base.filePath("home"); }
    QString storage() const { return home() + "/docs/Vorteline-Wallet"; }
    // Makes `path` a folder of the other user's, 0700.
    void own(const QString& path) const
    {
        QDir().mkpath(path);
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), m_user.uid, m_user.gid), 0) << path.toStdString();
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0700), 0) << path.toStdString();
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("ZYR_DOCUMENTS_DIR", home() + "/docs");
        env.insert("XDG_CONFIG_HOME", home() + "/config");
        env.insert("XDG_CACHE_HOME", home() + "/cache");
        env.insert("XDG_RUNTIME_DIR", home() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // The wallet as that user (the child switches before it runs the program).
    void runAsThatUser(QProcess& p) const
    {
        const zyr_test::OtherUser user = m_user;
        p.setChildProcessModifier([user]() {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
                ::setresuid(user.uid, user.uid, user.uid) != 0)
                ::_exit(111);
        });
    }
    QString logText() const
    {
        QFile f(storage() + "/log/Vorteline-WalletGUI_" + QDate::currentDate().toString("dd-MM-yyyy") + "(0).log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_base;
    zyr_test::OtherUser m_user;
};

QStringList s_treeEntries(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(root.size());
    entries.sort();
    return entries;
}

// The started `wallet` ends refused as root in the other user's `home`, which still holds
// what it held `before`.
void s_expectRootRefusedIn(QProcess* wallet, const QString& home, const QStringList& before)
{
    ASSERT_TRUE(wallet->waitForFinished(60000));
    const QString err = QString::fromUtf8(wallet->readAllStandardError());
    EXPECT_EQ(wallet->exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("The application 'Vorteline-Wallet' cannot start: the folder " + home +
                             " belongs to the user \"nobody\": started as root with another user's home: start it "
                             "as that user"))
        << err.toStdString();
    EXPECT_FALSE(err.contains("chown")) << err.toStdString();
    EXPECT_EQ(s_treeEntries(home), before) << "something was made in the user's home";
}

}  // namespace

// Root started with another user's HOME kept (what sudo -E does): with no data folder yet,
// and with the one the user made, the program is refused before it makes anything in that
// home, and is told to start as that user (never to take the folder with chown).
TEST_F(AppStartupTest, ARootStartWithAnotherUsersHomeIsRefusedBeforeAnythingIsMade)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    for (const bool withDataFolder : {false, true}) {
        SCOPED_TRACE(withDataFolder ? "the user's data folder is there" : "a fresh account");
        OtherUserTree tree;
        ASSERT_TRUE(tree.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(tree.home()).constData(), 0755), 0);
        if (withDataFolder) {
            tree.own(tree.home() + "/.local");
            tree.own(tree.home() + "/.local/share");
            tree.own(tree.home() + "/.local/share/Vorteline-Wallet");
        }
        const QStringList before = s_treeEntries(tree.home());
        for (const char* variable : {"ZYR_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            m_env.remove(variable);
        m_env.insert("HOME", tree.home());
        s_expectRootRefusedIn(start(), tree.home(), before);
    }
}

// sudo without -E: root's own HOME, but a folder variable kept from the user's session names
// a place in the user's home that is not there yet (ZYR_DOCUMENTS_DIR, XDG_DATA_HOME, or
// XDG_CONFIG_HOME beside a data folder of root's). Refused, the user's home named, nothing
// made there.
TEST_F(AppStartupTest, ARootStartWithItsOwnHomeAndAFolderKeptInAnotherUsersHomeIsRefused)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    struct Case {
        const char* name;
        const char* value;  // below the user's home
    };
    // The last one with the data folder in root's own home.
    const Case cases[] = {
        {"ZYR_DOCUMENTS_DIR", "/wallets"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CONFIG_HOME", "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OtherUserTree tree;
        ASSERT_TRUE(tree.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(tree.home()).constData(), 0755), 0);
        const QStringList before = s_treeEntries(tree.home());
        for (const char* variable : {"ZYR_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            m_env.remove(variable);
        m_env.insert("HOME", m_home.path());
        m_env.insert(c.name, tree.home() + c.value);
        s_expectRootRefusedIn(start(), tree.home(), before);
    }
}

// The single-instance lock: one that cannot be opened is a refusal that says why (never a
// start without the guard); a read-only lock file the user owns is locked read-only; a
// symbolic link as the lock is not followed (nothing is made where it points).
TEST_F(AppStartupTest, ALockThatCannotBeOpenedIsARefusalAndOneOpenedReadOnlyStillGuards)
{
    // A dangling symbolic link in place of the lock: followed, it would make its target.
    ASSERT_TRUE(QDir().mkpath(storage()));
    ASSERT_EQ(::chmod(QFile::encodeName(storage()).constData(), 0700), 0);
    const QString target = m_home.filePath("elsewhere.lock");
    ASSERT_TRUE(QFile::link(target, storage() + "/Vorteline-Wallet.instance.lock"));
    {
        QProcess* wallet = start();
        ASSERT_TRUE(wallet->waitForFinished(60000));
        const QString err = QString::fromUtf8(wallet->readAllStandardError());
        EXPECT_EQ(wallet->exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("The application 'Vorteline-Wallet' cannot start: its single-instance lock " + storage() +
                                 "/Vorteline-Wallet.instance.lock cannot be opened ("))
            << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << "the link was followed";
    }

    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    OtherUserTree tree;
    ASSERT_TRUE(tree.isValid());
    tree.own(tree.storage());
    const QString lock = tree.storage() + "/Vorteline-Wallet.instance.lock";
    const auto startAsThatUser = [this, &tree]() {
        auto* p = new QProcess();
        m_started << p;
        p->setProcessEnvironment(tree.environment());
        tree.runAsThatUser(*p);
        p->start(QString::fromStdString(zyr_test::wallet_binary()), {});
        EXPECT_TRUE(p->waitForStarted(60000));
        return p;
    };
    // A lock file root made in the user's folder: the user can open it in no way.
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0600), 0);
    {
        QProcess* wallet = startAsThatUser();
        ASSERT_TRUE(wallet->waitForFinished(60000));
        const QString err = QString::fromUtf8(wallet->readAllStandardError());
        EXPECT_EQ(wallet->exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("its single-instance lock " + lock + " cannot be opened (Permission denied)"))
            << err.toStdString();
        EXPECT_TRUE(tree.logText().isEmpty()) << "it started without its guard";
    }
    // The user's own lock file, read-only: locked as it is, and a second start is refused.
    const zyr_test::OtherUser user = zyr_test::otherUser();
    ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), user.uid, user.gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0400), 0);
    QProcess* first = startAsThatUser();
    QDeadlineTimer deadline(zyr_test::scaled_ms(120000));
    while (!deadline.hasExpired() && !tree.logText().contains("[Startup] services started after the first frame"))
        if (first->waitForFinished(50))
            break;  // refused, or ended
    ASSERT_TRUE(tree.logText().contains("[Startup] services started after the first frame"))
        << first->readAllStandardError().toStdString();
    QProcess* second = startAsThatUser();
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second->readAllStandardError()).contains("The application 'Vorteline-Wallet' is already running."));
    EXPECT_EQ(first->state(), QProcess::Running);
}

// What is found as config.conf but is not a regular file: a FIFO (which blocked the start for
// ever in open(), before any window) and a symbolic link that names nothing (whose target the
// first save made); a FIFO as the native store, the wallet cache, the dApps list, the
// WalletConnect record or the transaction queue; a socket as the WalletConnect record. (The
// record of used dApp signatures, read at a dApp's first signed call, is in
// RouterTest.AUsedSignatureRecordEditedOrNoRegularFileCountsAsBelowTheFloor; a file without read
// rights, which only another user than root can try, in AppOneReaderTest.) The start
// goes on; each is moved aside as a damaged file is and named in the log, and the settings are
// made anew; a link's target is never made.
TEST_F(AppStartupTest, AFileReadAtStartThatIsNoRegularFileIsSetAsideAndTheStartGoesOn)
{
    const QString data = storage() + "/data";
    const QString conf = data + "/config.conf";
    const QString target = m_home.filePath("elsewhere.conf");
    const QString native = data + "/native-settings/Vorteline Network/Vorteline-Wallet.conf";
    const auto s_fifo = [](const QString& path) {
        return QDir().mkpath(QFileInfo(path).path()) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    int listening = -1;
    const auto s_socket = [&](const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un addr{};
        if (!QDir().mkpath(QFileInfo(path).path()) || name.size() >= qsizetype(sizeof addr.sun_path))
            return false;
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return listening >= 0 && ::bind(listening, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(listening, 1) == 0;
    };
    struct Case {
        const char* name;
        QString file;
        std::function<bool()> make;
        mode_t kept;  // the file type kept aside
    };
    const Case cases[] = {
        {"a FIFO", conf, [&] { return ::mkfifo(QFile::encodeName(conf).constData(), 0600) == 0; }, S_IFIFO},
        {"a link that names nothing", conf, [&] { return QFile::link(target, conf); }, S_IFLNK},
        // The native store the settings are migrated from, read by the toolkit itself.
        {"a FIFO as the native store", native, [&] { return s_fifo(native); }, S_IFIFO},
        {"a FIFO as the wallet cache", data + "/wallet_cache.json", [&] { return s_fifo(data + "/wallet_cache.json"); },
         S_IFIFO},
        {"a FIFO as the dApps list", storage() + "/dapps/config_dApps.ini",
         [&] { return s_fifo(storage() + "/dapps/config_dApps.ini"); }, S_IFIFO},
        // The WalletConnect record (which held the start before any window) and the queue.
        {"a FIFO as the WalletConnect record", data + "/walletconnect-record.json",
         [&] { return s_fifo(data + "/walletconnect-record.json"); }, S_IFIFO},
        {"a FIFO as the transaction queue", data + "/ZyrTrQueue.bin", [&] { return s_fifo(data + "/ZyrTrQueue.bin"); },
         S_IFIFO},
        // A socket a program left listening under the record's name.
        {"a socket as the WalletConnect record", data + "/walletconnect-record.json",
         [&] { return s_socket(data + "/walletconnect-record.json"); }, S_IFSOCK},
    };
    int starts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(data));
        QFile::remove(c.file);
        ASSERT_TRUE(c.make());
        QProcess* wallet = start();
        ASSERT_TRUE(waitReady(++starts, 60000)) << "the start did not go on";
        const QString folder = QFileInfo(c.file).path();
        // Each reader sets it aside when it first reads the file (some after the first frame).
        const auto keptCopies = [&] {
            return QDir(folder).entryList({QFileInfo(c.file).fileName() + ".damaged-*"}, QDir::AllEntries | QDir::System);
        };
        QDeadlineTimer deadline(zyr_test::scaled_ms(30000));
        while (keptCopies().isEmpty() && !deadline.hasExpired())
            QThread::msleep(50);
        const QStringList kept = keptCopies();
        ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(folder + "/" + kept.first()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kept);
        EXPECT_FALSE(QFileInfo::exists(target)) << "the link's target was made";
        wallet->terminate();
        ASSERT_TRUE(wallet->waitForFinished(60000));
        EXPECT_EQ(wallet->exitCode(), 0);
        // Said before the log file is open: on the standard error.
        const QString said = QString::fromUtf8(wallet->readAllStandardError()) + logText();
        EXPECT_TRUE(said.contains(c.file + " is not a regular file")) << said.right(2000).toStdString();
        ASSERT_EQ(::lstat(QFile::encodeName(conf).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the settings were not made anew";
        QFile::remove(folder + "/" + kept.first());
        if (listening >= 0)
            ::close(listening);
        listening = -1;
    }
}

// A refusal's message box is a window drawn with OpenGL: on a real display (an X server of its
// own, Mesa's software renderer) the box of a refused start leaves nothing in the user's cache
// folder (Mesa wrote ~/.cache/mesa_shader_cache there, root-owned when root was refused with a
// user's XDG_CACHE_HOME), nor a window that comes up later. Needs Xvfb.
TEST_F(AppStartupTest, ARefusalsWindowLeavesNoShaderCacheInTheUsersFolders)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xwininfo";
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray display;
    QDeadlineTimer shown(zyr_test::scaled_ms(30000));
    // The server writes its number once it is up, which a loaded machine takes a while to be:
    // each read waits a step, and only the deadline (or the server's end) stops the wait.
    while (!display.contains('\n') && !shown.hasExpired() && server.state() == QProcess::Running) {
        server.waitForReadyRead(200);
        display += server.readAllStandardOutput();
    }
    display += server.readAllStandardOutput();
    display = display.trimmed();
    ASSERT_FALSE(display.isEmpty()) << "no X server";
    const QString cache = m_home.filePath("cache");
    ASSERT_TRUE(QDir().mkpath(cache));
    m_env.insert("XDG_CACHE_HOME", cache);
    m_env.insert("DISPLAY", ":" + QString::fromLatin1(display));
    m_env.insert("QT_QPA_PLATFORM", "xcb");
    m_env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    // Asked for by the user's own settings: kept off all the same.
    m_env.insert("MESA_SHADER_CACHE_DISABLE", "false");
    m_env.insert("MESA_SHADER_CACHE_DIR", cache + "/mesa");
    const QString docs = m_home.filePath("docs");
    ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0775), 0);
    // The box is up once the server lists its window.
    const auto boxShown = [&] {
        QProcess list;
        list.setProcessEnvironment(m_env);
        list.start("xwininfo", {"-root", "-tree"});
        list.waitForFinished(10000);
        return QString::fromUtf8(list.readAllStandardOutput()).contains("\"Warning\"");
    };
    // Each step waits on the program itself, so its end (it cannot reach the display, say) ends
    // the wait: the process's state is only read anew by its own waits. On a loaded machine the
    // server refused a client now and then (1 start in 10 beside 6 busy loops on 2 cores): the
    // program then ends at once, saying it could not connect to the display, and is started
    // again, at most twice.
    QProcess* wallet = nullptr;
    QByteArray errors;
    for (int attempt = 0; attempt < 3; ++attempt) {
        wallet = start();
        QDeadlineTimer deadline(zyr_test::scaled_ms(60000));
        while (!boxShown() && !deadline.hasExpired() && !wallet->waitForFinished(50))
            ;
        if (wallet->state() == QProcess::Running)
            break;
        errors = wallet->readAllStandardError();
        if (!errors.contains("could not connect to display"))
            break;
    }
    EXPECT_TRUE(boxShown()) << "the refusal's box did not show: " << errors.right(2000).toStdString();
    wallet->kill();
    wallet->waitForFinished(10000);
    server.terminate();
    server.waitForFinished(10000);
    errors += wallet->readAllStandardError();
    EXPECT_TRUE(QString::fromUtf8(errors).contains("cannot start: the folder " + docs));
    QStringList made;
    for (QDirIterator it(cache, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        made << it.next();
    EXPECT_TRUE(made.isEmpty()) << made.join(' ').toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0700), 0);
}
