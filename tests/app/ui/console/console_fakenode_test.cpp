// The console module and its completion data end to end: dispatched as the application
// dispatches them, routed, run on the task runner against the fake node, the history file in
// the test's own data folder.
#include "app/commands/console/register_console_commands.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/ui/console/zyr_command_helper_controller.h"
#include "app/ui/console/zyr_help_dictionary_queries.h"
#include "app/ui/console/zyr_module_console.h"
#include "app/ui/wallet/zyr_wallets_manager.h"
#include "tests/app/commands/command_run_util.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Runs the console module and the completion controller through the command router against a fake
// node, then compares the lines the node received with what is shown, stored and logged. SetUp
// clears the node's record, gets the hub for its address, registers the console commands and
// points the history at a temporary folder. Commands finish asynchronously, so a test waits for a
// condition before it reads a result. Router, task runner and folder settings belong to the
// process, which is why SetUp may skip a test and TearDown resets the folders.
QStringList s_qtMessages;
void s_collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_qtMessages << text;
}

// The tests compare the whole list, so an extra or repeated line at the node fails them just as a
// missing one does.
QStringList s_lines(ZyrFakeNode& node)
{
    QStringList out;
    for (const std::string& line : fakeNodeLines(node))
        out << QString::fromStdString(line);
    return out;
}

// A file that cannot be opened reads as empty, so a wait on its content can start before the file
// exists.
QString s_read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ConsoleFakeNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        hub = NetworksTest::routerHub(s_node->url());
        if (!hub)
            GTEST_SKIP() << "the command router holds another provider in this process";
        registerConsoleCommands(ZyrWorkerFactory::instance());
        // The folder is set in two places, and they have to agree: a test finds the history file
        // through the module's own path.
        ZyrConsoleFiles::setPlaces({data.path().toStdString(), "", ""});
        ZyrModuleConsole::setDataFolderForTests(data.path());
    }
    void TearDown() override
    {
        ZyrConsoleFiles::resetPlaces();
        ZyrModuleConsole::setDataFolderForTests({});
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }

    QTemporaryDir data;
    ZyrDataManager* hub = nullptr;
};

}  // namespace

TEST_F(ConsoleFakeNode, ALineRunsAsTypedAndItsSecretIsKeptNowhere)
{
    const QString secret = QStringLiteral("s3cretPass");
    // Makes the node answer this line with the line itself, so the response shows what reached it.
    s_node->setSwitch(QStringLiteral("net list"), QStringLiteral("echo"));
    s_qtMessages.clear();
    // Installed before the console exists and removed after the history file is complete, so the
    // search for the secret covers the log of the whole run.
    const QtMessageHandler previous = qInstallMessageHandler(s_collect);
    LogCapture sdkLog;

    ZyrModuleConsole console(nullptr);
    console.setMode(1);
    QSignalSpy completed(&console, &ZyrModuleConsole::sigCommandCompleted);
    console.runCommand("wallet info -w a -password " + secret);
    // The second command waits for the first, which fixes the order of the lines at the node.
    ASSERT_TRUE(NetworksTest::waitFor([&] { return completed.size() == 1; }));
    // The outer blanks are trimmed and the inner ones collapse, so the node receives "net list".
    console.runCommand("  net   list ");
    ASSERT_TRUE(NetworksTest::waitFor([&] { return completed.size() == 2; }));
    const QString file = ZyrModuleConsole::historyFilePath();
    // Completion of a command does not show that its record is in the file, so the two line ends,
    // one per record, are waited for separately.
    ASSERT_TRUE(NetworksTest::waitFor([&] { return s_read(file).count('\n') == 2; }));
    qInstallMessageHandler(previous);

    // The node must get the real password or the command could not work; the mask applies to what
    // is kept.
    EXPECT_EQ(s_lines(*s_node), (QStringList{"wallet info -w a -password " + secret, "net list"}));
    ASSERT_EQ(console.transcript().size(), 2);
    EXPECT_EQ(console.transcript()[0].value<ZyrConsoleInfo>().query, "wallet info -w a -password <hidden>");
    EXPECT_EQ(console.transcript()[1].value<ZyrConsoleInfo>().response, "net list");
    // The history list has the newest first and the transcript the oldest, so index 1 here is
    // index 0 there.
    EXPECT_EQ(console.historyModel()->at(1).query, "wallet info -w a -password <hidden>");
    EXPECT_EQ(console.historyModel()->at(0).query, "net list");

    const QString history = s_read(file);
    EXPECT_TRUE(history.contains("] wallet info -w a -password <hidden>\n")) << history.toStdString();
    EXPECT_TRUE(history.contains("] net list\n"));
    EXPECT_FALSE(history.contains(secret));
    EXPECT_FALSE(s_qtMessages.join('\n').contains(secret));
    for (const std::string& line : sdkLog.lines())
        EXPECT_EQ(line.find(secret.toStdString()), std::string::npos) << line;

    // The list read back from the file, as the history panel opens it.
    ZyrModuleConsole reopened(nullptr);
    reopened.getHistoryCommand(20);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return reopened.historyModel()->size() == 2; }));
    QStringList queries;
    for (const ZyrConsoleHistoryItem& item : reopened.historyModel()->getItems())
        queries << item.query;
    // The size and the two lookups settle the content and leave the order open.
    EXPECT_EQ(queries.size(), 2);
    EXPECT_TRUE(queries.contains("wallet info -w a -password <hidden>"));
    EXPECT_TRUE(queries.contains("net list"));
}

TEST_F(ConsoleFakeNode, TheDictionaryIsBuiltFromTheNodesHelpAndRebuiltForANewVersion)
{
    const QString path = data.filePath(QStringLiteral("dictionary.bin"));
    CommonWallet::WalletInfo alpha;
    alpha.walletName = "alpha";
    CommonWallet::WalletInfo beta;
    beta.walletName = "beta";
    hub->configureManagers("remote", {}, {}, {});
    hub->getWalletManager()->setWalletsInfo({{"alpha", alpha}, {"beta", beta}});

    {
        // Each controller has a block of its own, so it is gone before the next one opens the same
        // file.
        ZyrCommandHelperController helper(hub, nullptr, path);
        ASSERT_TRUE(NetworksTest::waitFor([&] { return helper.isDictionary(); }));
        // A full build costs four lines: the general help, the help of the two commands, and the
        // version last.
        EXPECT_EQ(s_lines(*s_node), (QStringList{"help", "help wallet", "help net", "version"}));
        QList<QString> words = helper.queries().getListVariants("wallet ");
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, (QList<QString>{"info", "list", "new"}));
        EXPECT_EQ(helper.queries().getListVariants("wallet info -w "), (QList<QString>{"alpha", "beta"}));
        // alpha is already used in this line, so beta alone is left to offer.
        EXPECT_EQ(helper.queries().getListVariants("wallet info -w alpha -w "), QList<QString>{"beta"});
        // The option and its value before go must not hide the words that can follow go.
        QList<QString> states = helper.queries().getListVariants("net -net Dunmoor go ");
        std::sort(states.begin(), states.end());
        EXPECT_EQ(states, (QList<QString>{"offline", "online"}));
    }
    // Reads the file again at each call, which lets it serve as a wait condition.
    const auto storedVersion = [&] {
        return QJsonDocument::fromJson(s_read(path).toUtf8()).object().value("version").toString();
    };
    EXPECT_EQ(storedVersion(), "vorteline-node version 5.3.1");

    // The same node: only its version is asked for.
    s_node->clear();
    {
        ZyrCommandHelperController helper(hub, nullptr, path);
        // Checked without waiting, because the stored dictionary is loaded during construction.
        EXPECT_TRUE(helper.isDictionary());
        ASSERT_TRUE(NetworksTest::waitFor([&] { return s_lines(*s_node).size() == 1; }));
        // Absence cannot be waited for, so this pause gives an unwanted help request time to show
        // up.
        QTest::qWait(200);
        EXPECT_EQ(s_lines(*s_node), QStringList{"version"});
    }

    // An upgraded node: the help is fetched again and stored with the new version.
    s_node->clear();
    // Differs from the stored "vorteline-node version 5.3.1", and that difference sets off the
    // rebuild.
    s_node->setFixture(QStringLiteral("version"), QJsonObject{{"result", "vorteline-node 5.4.0"}});
    {
        ZyrCommandHelperController helper(hub, nullptr, path);
        ASSERT_TRUE(NetworksTest::waitFor([&] { return storedVersion() == "vorteline-node 5.4.0"; }));
        // The version is asked for twice: first by the check that finds the difference, then at
        // the end of the full build.
        EXPECT_EQ(s_lines(*s_node), (QStringList{"version", "help", "help wallet", "help net", "version"}));
    }
    // The node is shared by the suite, so the changed answer must not stay for later tests.
    s_node->removeFixture(QStringLiteral("version"));
}
