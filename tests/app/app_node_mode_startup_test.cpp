// The wallet program started with Local mode stored (twice, with a stand-in node install) and
// with Remote mode stored (against the fake node): each start reaches its window and keeps
// running for some seconds with the thread checks of the test build on. Work that touches
// main-thread objects from a worker ends such a run with an abort, and the timer warning
// below is the sign of one that does not abort.
#include "tests/support/zyr_test_paths.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

namespace {

class AppNodeModeStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        for (const char* sub : {"docs", "config", "run"})
            QDir().mkpath(m_home.filePath(sub));
        QFile::setPermissions(m_home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(storage() + "/data");
        m_node.allowUnknownCommands();  // the program asks for much more than these tests look at
    }

    QString storage() const { return m_home.filePath("docs/Vorteline-Wallet"); }
    QString logText() const
    {
        QFile f(storage() + "/log/Vorteline-WalletGUI_" + QDate::currentDate().toString("dd-MM-yyyy") + "(0).log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void storeMode(int mode, const QString& remote = {})
    {
        QSettings settings(storage() + "/data/config.conf", QSettings::IniFormat);
        settings.setValue("node_mode", mode);
        settings.setValue("dontShowNodeModeFlag", true);
        if (!remote.isEmpty())
            settings.setValue("rpc_address_remote", remote);
    }

    // Starts the program, waits for its first frame, lets it run `runMs`, then ends it as the
    // session does; the start's log, as the program wrote it.
    void runOnce(const QProcessEnvironment& env, int starts, int runMs = 5000)
    {
        QProcess wallet;
        wallet.setProcessEnvironment(env);
        wallet.setProcessChannelMode(QProcess::MergedChannels);
        wallet.start(QString::fromStdString(zyr_test::wallet_binary()), {});
        ASSERT_TRUE(wallet.waitForStarted(60000));
        auto finish = qScopeGuard([&] {
            if (wallet.state() != QProcess::NotRunning) {
                wallet.kill();
                wallet.waitForFinished(10000);
            }
        });
        QDeadlineTimer deadline(zyr_test::scaled_ms(120000));
        while (!deadline.hasExpired() && wallet.state() == QProcess::Running &&
               logText().count("[FirstFrame] first frame shown") < starts)
            wallet.waitForFinished(100);
        ASSERT_EQ(wallet.state(), QProcess::Running)
            << "ended before its window: " << wallet.readAll().right(3000).toStdString();
        ASSERT_GE(logText().count("[FirstFrame] first frame shown"), starts) << logText().right(3000).toStdString();
        wallet.waitForFinished(runMs);  // runs on; returns early only when it ends
        ASSERT_EQ(wallet.state(), QProcess::Running)
            << "ended while running: " << wallet.readAll().right(3000).toStdString();
        wallet.terminate();
        ASSERT_TRUE(wallet.waitForFinished(60000));
        EXPECT_EQ(wallet.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(wallet.exitCode(), 0);
        const QString output = QString::fromUtf8(wallet.readAll()) + logText();
        for (const char* sign : {"Timers cannot be stopped from another thread", "is main thread only",
                                 "Cannot send events to objects owned by a different thread"})
            EXPECT_FALSE(output.contains(QLatin1String(sign))) << sign;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZYR_DOCUMENTS_DIR", m_home.filePath("docs"));
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZYR_PUBLIC_RPC_HOST", QString::fromStdString(m_node.url()));
        return env;
    }

    QTemporaryDir m_home;
    ZyrFakeNode m_node;
};

}  // namespace

TEST_F(AppNodeModeStartupTest, LocalModeWithAnInstalledNodeStartsTwice)
{
    ZyrFakeInstall install(m_home.filePath("vorteline-node"), m_node.rpcPort(), m_node.notifyPort());
    storeMode(0);
    QProcessEnvironment env = environment();
    env.insert("ZYR_NODE_DIR", install.root());
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        runOnce(env, start);
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(logText().contains("[ZyrApplication] Read node_mode from config: 0"));
}

TEST_F(AppNodeModeStartupTest, RemoteModeStarts)
{
    storeMode(1, QStringLiteral("http://localhost:%1").arg(m_node.rpcPort()));
    runOnce(environment(), 1);
    EXPECT_TRUE(logText().contains("[ZyrApplication] Read node_mode from config: 1"));
}
