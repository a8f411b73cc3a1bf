// The console completion data on a recording transport: when the help texts are asked for
// (nothing stored, a differing node version, one request at a time, refusals and silence),
// what a reply builds, and the live values gathered for the placeholders.
#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/console/zyr_command_helper_controller.h"
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_dictionary_queries.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QTest>

namespace {

// Drives the completion controller without a node: SetUp replaces the command transport with a
// lambda, and a request lands in calls together with its two callbacks, so a test decides when and
// how it is answered. Controllers made in one test share one temporary dictionary file, which is
// how a later one starts with a stored dictionary. Qt log output is gathered in s_messages,
// because some outcomes are checked by their log line. Entries in calls stand in the order of
// sending, and a test that starts a new phase clears the list so that index 0 is the new
// controller's first request.
struct Call {
    QString command;
    QVariantMap params;
    ZyrCommandClient::Session session;
    std::function<void(const QVariant&)> onReply;
    std::function<void(int, const QString&)> onError;
};

// At file level because qInstallMessageHandler takes a plain function pointer, which cannot carry
// the fixture. SetUp empties it so that one test does not see another's lines.
QStringList s_messages;
void s_collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_messages << text;
}

// A heading line and then two usages. The words info and list that the first test expects after
// "wallet " come from here.
const char kWalletHelp[] = "Wallet commands\n"
                           "wallet list [-net <net_name>]\n"
                           "wallet info -w <wallet_name> -net <net_name>\n";

QByteArray s_helpReply(const QString& version)
{
    return QJsonDocument(QJsonObject{{"helpData", QJsonObject{{"wallet", kWalletHelp}}}, {"nodeVersion", version}})
        .toJson(QJsonDocument::Compact);
}

class CommandHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be in place before make(), because the controller sends its first request while
        // it is being constructed. The lambda captures the fixture, so TearDown must take it out
        // again.
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& params,
                                              ZyrCommandClient::Session session,
                                              std::function<void(const ZyrJsonValue&)> onReplyValue,
                                              std::function<void(int, const QString&)> onError) {
            // The transport's callback takes a ZyrJsonValue, while the tests answer with a
            // QVariant; this adapts the one to the other.
            auto onReply = zyrTextReply(std::move(onReplyValue));
            calls.append({command, params, session, std::move(onReply), std::move(onError)});
        });
        s_messages.clear();
        m_previous = qInstallMessageHandler(s_collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        ZyrCommandClient::setTransport(nullptr);
        // The folders are static state, so without this reset the ones set by the last test would
        // carry over into later tests.
        ZyrCommandHelperController::setCertFoldersForTests({}, {});
    }
    std::unique_ptr<ZyrCommandHelperController> make(ZyrDataManager* hub = nullptr)
    {
        return std::make_unique<ZyrCommandHelperController>(hub, nullptr, dir.filePath("dictionary.bin"));
    }
    // A full request has no versionOnly parameter; value() then gives an invalid QVariant whose
    // toBool() is false, so it is counted under false.
    int helpRequests(bool versionOnly) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.command == "ZyrHelpDictionaryCommand" && c.params.value("versionOnly").toBool() == versionOnly;
        return n;
    }
    // A file that is absent or not JSON gives an empty object, so a lookup in it yields an empty
    // version.
    QJsonObject storedFile() const
    {
        QFile f(dir.filePath("dictionary.bin"));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }

    QTemporaryDir dir;
    QList<Call> calls;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

TEST_F(CommandHelper, WithoutAStoredDictionaryItAsksOnceAndBuildsFromTheReply)
{
    auto helper = make();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].command, "ZyrHelpDictionaryCommand");
    EXPECT_TRUE(calls[0].params.isEmpty());
    EXPECT_EQ(calls[0].session, ZyrCommandClient::Session::System);
    // The first request is still unanswered here, so this call sends nothing and leaves just a log
    // line.
    helper->requestHelpDictionary();
    EXPECT_EQ(calls.size(), 1);
    EXPECT_TRUE(s_messages.contains("[CommandHelperController] requestHelpDictionary skipped (already requested)"));

    calls[0].onReply(s_helpReply("vorteline-node 5.3.1"));
    EXPECT_FALSE(helper->requestInFlight());
    EXPECT_TRUE(helper->isDictionary());
    QList<QString> words = helper->queries().getListVariants("wallet ");
    // Sorted so that the check holds whatever order the variants come in.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (QList<QString>{"info", "list"}));
    EXPECT_EQ(storedFile().value("version").toString(), "vorteline-node 5.3.1");
    // Like every file of the data folder, owner-only.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("dictionary.bin")).constData(), &st), 0);
    // The mask drops the file type bits that st_mode carries beside the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    helper->requestHelpDictionary();  // answered: the next one goes out
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(CommandHelper, AStoredDictionaryIsUsedAndCheckedAgainstTheNodeVersion)
{
    // The reply is handed straight to the controller, which is destroyed at the end of the
    // statement; the file is what remains. Its own request is still in calls, hence the clear.
    make()->onHelpDictionaryReceived(s_helpReply("5.3.1"));  // stores it
    calls.clear();

    auto same = make();
    EXPECT_TRUE(same->isDictionary());
    EXPECT_EQ(helpRequests(false), 0);
    ASSERT_EQ(helpRequests(true), 1);
    // filter matches substrings, so a size of 1 shows that the line was logged, and logged once.
    EXPECT_TRUE(s_messages.filter("loadDictionary: loaded from cache, version: \"5.3.1\"").size() == 1);
    calls[0].onReply(QByteArray(R"({"nodeVersion":"5.3.1"})"));
    EXPECT_EQ(helpRequests(false), 0);

    // An upgraded node: the texts are fetched again and stored with the new version.
    calls.clear();
    auto newer = make();
    // 5.4.0 differs from the stored 5.3.1, so the full request goes out while this reply is
    // handled and becomes calls[1].
    calls[0].onReply(QByteArray(R"({"nodeVersion":"5.4.0"})"));
    ASSERT_EQ(helpRequests(false), 1);
    calls[1].onReply(s_helpReply("5.4.0"));
    EXPECT_EQ(storedFile().value("version").toString(), "5.4.0");

    // A node that does not say its version leaves the stored dictionary alone.
    calls.clear();
    auto silent = make();
    calls[0].onReply(QByteArray(R"({"error":"Error. Can't get version","errorCode":-32000})"));
    EXPECT_EQ(helpRequests(false), 0);
}

TEST_F(CommandHelper, ARefusalOrSilenceFreesTheNextRequest)
{
    auto helper = make();
    // The refusal comes as a reply holding an error object, not through onError, and still has to
    // end the request.
    calls[0].onReply(QByteArray(R"({"error":"Permission denied","errorCode":-32602})"));
    EXPECT_FALSE(helper->requestInFlight());
    helper->requestHelpDictionary();
    ASSERT_EQ(calls.size(), 2);

    // Set after the second request has gone out, so the new timeout must reach a request already
    // under way. That request gets no answer; the longer wait below is just an upper bound.
    helper->setRequestTimeoutMs(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !helper->requestInFlight(); }, zyr_test::scaled_ms(5000)));
    helper->requestHelpDictionary();
    EXPECT_EQ(calls.size(), 3);
}

TEST_F(CommandHelper, TypingAsksAgainWhenTheNodeWasOutOfReach)
{
    auto helper = make();
    calls[0].onReply(QByteArray(R"({"helpData":{},"nodeVersion":""})"));  // the node did not answer
    helper->tryListGetting("wal", 3);
    EXPECT_EQ(calls.size(), 1);  // not at every keystroke
    // With no pause between attempts, the next keystroke may ask at once and the test need not
    // wait.
    helper->setRetryAfterMs(0);
    helper->tryListGetting("wall", 4);
    // Two in all: the one from construction and the one this keystroke caused.
    ASSERT_EQ(helpRequests(false), 2);
    calls[1].onReply(s_helpReply("5.3.1"));
    helper->tryListGetting("walle", 5);
    EXPECT_EQ(calls.size(), 2);  // built: nothing more to ask

    // A stored dictionary whose version the node did not confirm is checked again.
    calls.clear();
    // The 5.3.1 reply above was stored, so this controller starts with a version check instead of
    // a full request.
    auto stored = make();
    ASSERT_EQ(helpRequests(true), 1);
    calls[0].onReply(QByteArray(R"({"error":"offline","errorCode":-32000})"));
    stored->setRetryAfterMs(0);
    stored->tryListGetting("w", 1);
    ASSERT_EQ(helpRequests(true), 2);
    // The answer matches the stored version and settles the check, so the next keystroke sends
    // nothing although the pause is still zero.
    calls[1].onReply(QByteArray(R"({"nodeVersion":"5.3.1"})"));
    stored->tryListGetting("wa", 2);
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(CommandHelper, RepliesThatBuildNothing)
{
    auto helper = make();
    calls[0].onReply(QVariant(QStringLiteral("error")));
    EXPECT_TRUE(s_messages.filter("Failed to parse JSON, isNull: true first 200 bytes: \"error\"").size() == 1)
        << s_messages.join('\n').toStdString();
    EXPECT_FALSE(helper->isDictionary());

    // 300 bytes against a limit of 200: the closing quote right after the 200th x in the expected
    // text shows the cut.
    const QByteArray longText(300, 'x');
    helper->onHelpDictionaryReceived(longText);
    EXPECT_TRUE(s_messages.filter("first 200 bytes: \"" + QString(200, 'x') + "\"").size() == 1);

    // An empty object is valid JSON, so it gets past the parse error and ends as a count of zero
    // commands.
    helper->onHelpDictionaryReceived(QByteArray("{}"));
    EXPECT_TRUE(s_messages.contains("[CommandHelperController] helpData commands: 0"));

    // Texts without a node version build nothing; chains and mempool tickers still arrive.
    helper->onHelpDictionaryReceived(QByteArray(R"({"helpData":{"wallet":"x\nwallet list"},)"
                                                R"("chains":{"Dunmoor":["main","zero"]},"mempoolTokens":{"Dunmoor":["ZORB"]}})"));
    EXPECT_FALSE(helper->isDictionary());
    EXPECT_TRUE(s_messages.filter("buildDictionaryFromRawData returned empty,").size() == 1);
    // The reply maps a name to a list; here it comes out as an array of objects with key and data.
    EXPECT_EQ(helper->completionData().value("chains").toArray(),
              (QJsonArray{QJsonObject{{"key", "Dunmoor"}, {"data", QJsonArray{"main", "zero"}}}}));
    EXPECT_EQ(helper->completionData().value("mempoolTokensTicker").toArray(),
              (QJsonArray{QJsonObject{{"key", "Dunmoor"}, {"data", QJsonArray{"ZORB"}}}}));

    QSignalSpy lists(helper.get(), &ZyrCommandHelperController::helpListGeted);
    helper->tryListGetting("wal", 3);
    ASSERT_EQ(lists.size(), 1);  // also without a dictionary, before returning
    EXPECT_TRUE(lists[0][0].toStringList().isEmpty());
}

TEST_F(CommandHelper, CompletionDataFromWalletsNetworksAndCertificateFolders)
{
    QTemporaryDir share;
    QTemporaryDir priv;
    // The suffix is dropped from the certificate names, while notes.txt is still listed, under its
    // full name.
    for (const char* name : {"a.vcert", "B.vcert", "notes.txt", ".hidden.vcert"}) {
        QFile f(share.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A directory with the certificate suffix must not show up among the names.
    ASSERT_TRUE(QDir(share.path()).mkdir("folder.vcert"));
    ZyrCommandHelperController::setCertFoldersForTests(share.path(), priv.path());

    // Declared before the helper and so destroyed after it, since the helper keeps using this
    // pointer.
    ZyrDataManager hub;
    hub.configureManagers("remote", {}, {}, {});
    ASSERT_NE(hub.getWalletManager(), nullptr);
    ASSERT_NE(hub.getNetworkManager(), nullptr);
    auto helper = make(&hub);

    CommonWallet::WalletInfo alpha;
    alpha.walletName = "alpha";
    CommonWallet::WalletNetworkInfo dunmoor;
    dunmoor.network = "Dunmoor";
    dunmoor.address = "addrA";
    CommonWallet::WalletTokensInfo zorb;
    zorb.ticker = "ZORB";
    CommonWallet::WalletTokensInfo blank;
    // The blank ticker is left out and the duplicate stays, so zorb, blank, zorb becomes ZORB,
    // ZORB.
    dunmoor.tokens = {zorb, blank, zorb};
    CommonWallet::WalletNetworkInfo ostrel;
    ostrel.network = "Ostrel";
    // With a blank ticker and no address, Ostrel gets no entry at all in the two lists, rather
    // than one with empty data.
    ostrel.tokens = {blank};
    alpha.networks = {{"Dunmoor", dunmoor}, {"Ostrel", ostrel}};
    CommonWallet::WalletInfo beta;
    beta.walletName = "beta";
    // Filled after the helper was made, so the values must be current ones and not a copy from
    // construction. The names go in out of order and are expected sorted.
    hub.getWalletManager()->setWalletsInfo({{"beta", beta}, {"alpha", alpha}});
    hub.getNetworkManager()->setNetList({"Ostrel", "Dunmoor"});

    const QJsonObject data = helper->completionData();
    EXPECT_EQ(data.value("wallets").toArray(), (QJsonArray{"alpha", "beta"}));
    EXPECT_EQ(data.value("networks").toArray(), (QJsonArray{"Dunmoor", "Ostrel"}));
    // The order ignores case: a comes before B, where plain byte order would put B first.
    EXPECT_EQ(data.value("pubCertName").toArray(), (QJsonArray{".hidden", "a", "B", "notes.txt"}));
    EXPECT_EQ(data.value("privCertName").toArray(), QJsonArray());
    EXPECT_EQ(data.value("tokensTicker").toArray(),
              (QJsonArray{QJsonObject{{"wallet", "alpha"}, {"network", "Dunmoor"}, {"data", QJsonArray{"ZORB", "ZORB"}}}}));
    EXPECT_EQ(data.value("walletAddresses").toArray(),
              (QJsonArray{QJsonObject{{"wallet", "alpha"}, {"network", "Dunmoor"}, {"data", QJsonArray{"addrA"}}}}));
    // The queries draw on the same live values: the placeholder resolves to alpha's one address.
    EXPECT_EQ(helper->queries().getListParamrtrs("alpha", "", {"<addr>"}), QList<QString>{"addrA"});
}
