// The Web3 module over recording protocols and a wallet stand-in: protocols and sessions,
// deep links, wallet lists and addresses, the background update, proposals, requests,
// held calls and blocked sites.
#include "app/core/config_data_manager.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_module_web3.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/web3/zyr_web3_site_manager.h"
#include "app/web3/zyr_web3_wallet_source.h"
#include "web3_module_fakes.h"
#include "web3_local_server_util.h"
#include "web3_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Web3::IWeb3Protocol;
using Web3::IWeb3Session;
using Web3::ZyrModuleWeb3;
using Web3Test::FakeSession;
using Web3Test::FakeWallets;
using Web3Test::RecordingProtocol;

class FakeNotifier : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void showSessionProposal(const QString& name, const QString& url, const QString& id)
    {
        shown << name + "\n" + url + " #" + id;
    }
    QStringList shown;
signals:
    void approvalNotificationClicked(const QString& requestId);
    void proposalNotificationClicked(const QString& proposalId);
};

// Takes over Qt's message handler for as long as it lives and swallows what is logged meanwhile. A
// message handler is a plain function pointer without a context, so `lines` has to be static; two
// captures alive at once would share that list, and the second would clear the first one's lines.
// Keep captures in scopes that do not overlap.
struct LogCapture {
    static inline QStringList lines;
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) { lines << msg; }
    // The list is emptied before the handler goes in, so a capture starts from zero and counts
    // what is logged after it.
    LogCapture() { lines.clear(); previous = qInstallMessageHandler(handler); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    // Counts messages that contain `part` anywhere, matching case; a message that holds it twice
    // still counts once.
    int count(const QString& part) const { return static_cast<int>(lines.filter(part).size()); }
    QtMessageHandler previous;
};

// Gives each test a new module over two recording protocols. The fakes are declared before
// `module`, so they would outlive it even without the reset in TearDown(); the module keeps
// pointers to them, and that order must stay.
class Web3ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // Blocked sites are kept in the settings and read at the start of a module, so
            // leftovers of another test have to go before the module is built. The inner block
            // closes this config object first.
            ConfigDataManger config;
            config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
        }
        // The factory runs while the constructor is still working, so `configs`, `http` and `wc`
        // are filled by the time the module exists. The protocols belong to the parent they are
        // given; the fixture's pointers merely observe them.
        module = std::make_unique<ZyrModuleWeb3>(nullptr, [this](const QString& id, const QVariantMap& cfg, QObject* parent) {
            configs.insert(id, cfg);
            auto* p = new RecordingProtocol(id, parent);
            (id == "http" ? http : wc) = p;
            return p;
        });
        // The wallet source comes after the protocols were made, so the module has to pass the
        // wallet and network lists on to protocols that already exist.
        module->setWalletSource(&wallets);
        module->setPlatformNotifier(&notifier);
    }
    void TearDown() override
    {
        // The module goes first, so that nothing it might save on its way out can outlast the
        // removal below.
        module.reset();
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
    }
    // Plays a dApp's connection request by emitting the protocol's own signal. The module reacts
    // within the emit, so a test can check the outcome on the next line without running an event
    // loop.
    void propose(RecordingProtocol* p, const QVariantMap& info) { emit p->proposalReceived(info); }

    FakeWallets wallets;
    FakeNotifier notifier;
    QMap<QString, QVariantMap> configs;
    RecordingProtocol* http = nullptr;
    RecordingProtocol* wc = nullptr;
    std::unique_ptr<ZyrModuleWeb3> module;
};

TEST(Web3ModulePort, FixedUnlessTheEnvironmentNamesAPort)
{
    const QByteArray saved = qgetenv("ZYR_WEB3_PORT");
    // 0 and 65535 are the accepted ends of the range, and 65536 is the first value past it. Blanks
    // around a number are dropped (" 9100 " gives 9100). A negative number, a word and an empty
    // value fall back to 8045, as does the variable when it is not set, which nullptr stands for.
    const std::pair<const char*, int> cases[] = {{nullptr, 8045}, {"0", 0}, {" 9100 ", 9100}, {"65535", 65535},
                                                 {"65536", 8045}, {"-1", 8045}, {"port", 8045}, {"", 8045}};
    for (const auto& [value, port] : cases) {
        if (value)
            qputenv("ZYR_WEB3_PORT", value);
        else
            qunsetenv("ZYR_WEB3_PORT");
        EXPECT_EQ(ZyrModuleWeb3::httpPort(), port) << (value ? value : "(unset)");
    }
    // An empty value reads like an unset one (the last case above), so putting back a variable
    // that did not exist before leaves the port at its default.
    qputenv("ZYR_WEB3_PORT", saved);
}

TEST_F(Web3ModuleTest, ProtocolsAreMadeInOrderConfiguredStartedAndListedHttpFirst)
{
    ASSERT_TRUE(http && wc);
    EXPECT_EQ(module->registeredProtocols(), QStringList({"http", "walletconnect"}));
    EXPECT_EQ(configs.value("http").value("port").toInt(), ZyrModuleWeb3::httpPort());
    EXPECT_TRUE(configs.value("walletconnect").contains("projectId"));
    // The whole call list is compared: a second start, or some other call made while the module
    // sets itself up, fails here too.
    EXPECT_EQ(http->calls, QStringList{"start"});
    EXPECT_EQ(http->availableWallets(), QStringList({"alpha", "beta"}));
    EXPECT_EQ(wc->availableNetworks(), QStringList({"Dunmoor", "Riftvale"}));
    EXPECT_EQ(Web3::Web3Method::s_web3Module, module.get());

    // The WalletConnect session is opened first on purpose. The order h1, w1 expected below can
    // then come from the order of the protocols alone, not from the time of connecting.
    wc->addSession("w1", "Zorb Pad", "https://zorb.example");
    http->addSession("h1", "Halvern", "http://localhost:3000");
    QStringList ids;
    for (const QVariant& s : module->activeSessions())
        ids << s.toMap().value("sessionId").toString();
    EXPECT_EQ(ids, QStringList({"h1", "w1"}));
    EXPECT_EQ(module->activeSessionCount(), 2);
    // An id that no protocol has gives empty answers instead of an error, so callers need not
    // check the id beforehand.
    EXPECT_EQ(module->getProtocolSessions("nope").size(), 0);
    EXPECT_TRUE(module->getProtocolStatus("nope").isEmpty());
    EXPECT_FALSE(module->isProtocolConnected("nope"));

    QSignalSpy changed(module.get(), &ZyrModuleWeb3::sessionsChanged);
    // No session has this id, so the list stays as it is and no change is announced. The known id
    // afterwards goes to its owner, whose one sessionClosed signal must come out as one
    // sessionsChanged.
    module->disconnectSession("unknown");
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(module->activeSessionCount(), 2);
    module->disconnectSession("w1");
    EXPECT_TRUE(wc->calls.contains("disconnect w1"));
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(Web3ModuleTest, DeepLinksRouteByExactScheme)
{
    QSignalSpy errors(module.get(), &ZyrModuleWeb3::errorOccurred);
    QSignalSpy links(module.get(), &ZyrModuleWeb3::deepLinkReceived);
    LogCapture log;
    // The scheme is matched by case, so "WC:" is an unknown scheme: it is logged and raises
    // neither signal. A known scheme with a bad remainder is different, as the next two links
    // show: those errors are meant for the user.
    module->handleDeepLinkUri("WC:abc@2");
    EXPECT_EQ(log.count("Unknown deep link scheme:"), 1);
    EXPECT_EQ(errors.size() + links.size(), 0);
    module->handleDeepLinkUri("vtw:x");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "Invalid Vorteline Wallet link");
    // The fake pairs URIs that begin with "wc:ok", which makes this the failing link and the next
    // one the link that gets through.
    module->handleDeepLinkUri("wc:bad");
    EXPECT_EQ(errors.at(1).at(0).toString(), "Invalid WalletConnect link");
    module->handleDeepLinkUri("wc:ok@2");
    EXPECT_EQ(links.size(), 1);
}

TEST_F(Web3ModuleTest, WalletNamesAndAddressesFollowTheWalletData)
{
    // Asked through the getter the protocol holds, so this covers the way from a protocol through
    // the module to the wallet data.
    EXPECT_EQ(http->addressOf("alpha", "Dunmoor"), "addr-alpha-dunmoor");
    // Three ways to miss: a network without an address for this wallet, a name in other letters,
    // and a wallet that does not exist. Each gives an empty string.
    EXPECT_EQ(module->getWalletAddress("alpha", "Riftvale"), "");
    EXPECT_EQ(module->getWalletAddress("ALPHA", "Dunmoor"), "");
    EXPECT_EQ(module->getWalletAddress("nobody", "Dunmoor"), "");
    QSignalSpy walletsChanged(module.get(), &ZyrModuleWeb3::availableWalletsChanged);
    // Changing the data tells nobody. The module takes in the new list on the signal that follows,
    // hands it to the protocols and announces it once.
    wallets.wallets.insert("gamma", {});
    emit wallets.walletListChanged();
    EXPECT_EQ(walletsChanged.size(), 1);
    EXPECT_EQ(wc->availableWallets(), QStringList({"alpha", "beta", "gamma"}));
    wallets.networks = {"Dunmoor"};
    emit wallets.networkListChanged();
    EXPECT_EQ(http->availableNetworks(), QStringList{"Dunmoor"});

    // A factory may return null, and the module then registers nothing. No wallet source is set
    // either, so the getters must cope with its absence and answer with empty values.
    ZyrModuleWeb3 bare(nullptr, [](const QString&, const QVariantMap&, QObject*) { return nullptr; });
    EXPECT_TRUE(bare.registeredProtocols().isEmpty());
    EXPECT_TRUE(bare.getAvailableWallets().isEmpty());
    EXPECT_EQ(bare.getWalletAddress("alpha", "Dunmoor"), "");
}

TEST_F(Web3ModuleTest, FirstRequestStartsTheWalletUpdateAndTheLastCloseStopsItOnce)
{
    IWeb3Session* one = http->addSession("h1", "Halvern", "http://localhost:3000");
    http->addSession("h2", "Dunmoor Swap", "http://localhost:4000");
    // The fake counts starts without looking at whether an update runs. If the count is still 1
    // after the second request, the module itself has held back the second start.
    emit http->requestReceived(one, "r1", "vorteline_ping", {});
    EXPECT_EQ(wallets.starts, 1);
    EXPECT_TRUE(http->calls.contains("response h1 r1 pong"));
    emit http->requestReceived(one, "r2", "vorteline_ping", {});
    EXPECT_EQ(wallets.starts, 1);
    LogCapture log;
    // h2 is still connected, so the update goes on. Closing h2 leaves no session, and that is what
    // stops it; the single stop and the single log line show that the last close is handled once.
    http->closeSession("h1");
    EXPECT_TRUE(wallets.updating);
    http->closeSession("h2");
    EXPECT_FALSE(wallets.updating);
    EXPECT_EQ(wallets.stops, 1);
    EXPECT_EQ(log.count("All Web3 sessions closed"), 1);
}

TEST_F(Web3ModuleTest, RequestsAnswerTheOwnerEvenAfterTheirSessionClosed)
{
    IWeb3Session* s = http->addSession("h1", "Halvern", "http://localhost:3000");
    QSignalSpy done(module.get(), &ZyrModuleWeb3::requestCompleted);
    QSignalSpy held(module.get(), &ZyrModuleWeb3::directMethodApprovalRequired);
    // This method waits for the user, while vorteline_ping is answered at once, so it is the one
    // that brings a call into the held state.
    emit http->requestReceived(s, "r1", "vorteline_connect", {});
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(module->pendingDirectApprovalIds(), QStringList{"r1"});
    EXPECT_EQ(module->getDirectApprovalInfo("r1").value("method").toString(), "vorteline_connect");
    EXPECT_TRUE(module->getDirectApprovalInfo("nope").isEmpty());
    // The refusal travels back through the session's owner with both ids, h1 and r1.
    // requestCompleted then carries the success flag as its second argument and the message as its
    // third.
    module->rejectDirectMethod("r1");
    EXPECT_TRUE(http->calls.contains("error h1 r1 -32003 User rejected")) << http->calls.join('|').toStdString();
    ASSERT_EQ(done.size(), 1);
    EXPECT_FALSE(done.at(0).at(1).toBool());
    EXPECT_EQ(done.at(0).at(2).toString(), "User rejected");

    // A call still held when its session closes is answered to the protocol all the same,
    // and its popup is told to go.
    QSignalSpy withdrawn(module.get(), &ZyrModuleWeb3::directMethodApprovalWithdrawn);
    // `s` is destroyed by the closeSession() below, and the fake erases it before it emits
    // sessionClosed. The answer "error h1 r2" must therefore be built from ids and an owner kept
    // with the held call; reading them from the session at that point would touch freed memory.
    emit http->requestReceived(s, "r2", "vorteline_connect", {});
    http->closeSession("h1");
    EXPECT_TRUE(http->calls.contains("error h1 r2 -32003 Session closed")) << http->calls.join('|').toStdString();
    ASSERT_EQ(withdrawn.size(), 1);
    EXPECT_EQ(withdrawn.at(0).at(0).toString(), "r2");
    EXPECT_TRUE(module->pendingDirectApprovalIds().isEmpty());
    // Two completions in all: r1 refused by the user and r2 ended by the close. The count has to
    // stay there for the two requests that follow.
    EXPECT_EQ(done.size(), 2);

    // Null session or an owner that is gone: nobody is answered.
    emit http->requestReceived(nullptr, "r3", "vorteline_ping", {});
    FakeSession orphan("o1", nullptr, "x", "y");
    emit http->requestReceived(&orphan, "r4", "vorteline_ping", {});
    EXPECT_EQ(done.size(), 2);
}

TEST_F(Web3ModuleTest, ProposalsArePendingOnceAnsweredOnceAndBlockedSitesRefusedAtOnce)
{
    QSignalSpy shown(module.get(), &ZyrModuleWeb3::proposalReceived);
    // The same id is proposed twice and may be queued once. The first one has an empty name, so
    // the notification has to fall back to "dApp"; the name in the repeat comes too late for that
    // first text.
    propose(http, {{"id", "p1"}, {"protocol", "http"}, {"peerName", ""}, {"peerUrl", "http://localhost:5000"}});
    propose(http, {{"id", "p1"}, {"protocol", "http"}, {"peerName", "Halvern"}, {"peerUrl", "http://localhost:5000"}});
    EXPECT_EQ(notifier.shown.value(0), "dApp\nhttp://localhost:5000 #p1");
    EXPECT_EQ(module->pendingProposals().size(), 1);
    // A proposal starts the wallet update as a request does, and the repeat does not start it
    // again.
    EXPECT_EQ(wallets.starts, 1);
    {
        // This capture has a scope of its own because another one follows further down, and the
        // two would share one static list.
        LogCapture log;
        module->approveProposal("p1");
        // The first approval took p1 out of the queue, so this one finds nothing: it is logged,
        // and the protocol sees a single approve.
        module->approveProposal("p1");
        EXPECT_EQ(log.count("restricted wallets: false"), 1);
        EXPECT_EQ(log.count("Proposal not found: p1"), 1);
    }
    EXPECT_EQ(http->calls.filter("approve").size(), 1);

    propose(http, {{"id", "p2"}, {"protocol", "http"}});
    // It arrives through the http protocol but names walletconnect. The refusal of p3 must follow
    // the `protocol` field and show up in the calls of `wc`.
    propose(http, {{"id", "p3"}, {"protocol", "walletconnect"}});
    LogCapture log;
    // An approval that names wallets is logged as restricted; the one for p1 had no options and
    // was not. The options reach the protocol, whose log keeps their keys.
    module->approveProposal("p2", {{"wallets", QStringList{"alpha"}}});
    EXPECT_EQ(log.count("restricted wallets: true"), 1);
    EXPECT_TRUE(http->calls.contains("approve p2 wallets"));
    module->rejectProposal("p3");
    EXPECT_TRUE(wc->calls.contains("reject p3 User rejected"));

    // A proposal without an id is shown, never pending.
    propose(http, {{"protocol", "http"}, {"peerName", "Halvern"}});
    // p1, p2 and p3 have been answered by now, so an empty list can speak for the proposal without
    // an id.
    EXPECT_TRUE(module->pendingProposals().isEmpty());

    // Blocked by the host of its URL, though the name is new: refused, nothing shown.
    module->siteManager()->registerSite("", "https://zorb.example");
    module->siteManager()->setSiteEnabled(module->siteManager()->findSite("https://zorb.example"), false);
    const qsizetype shownBefore = shown.size();
    // The URL differs from the registered one in its capitals and its path, and both must be
    // ignored: what has to match is the host, zorb.example.
    propose(wc, {{"id", "p4"}, {"protocol", "walletconnect"}, {"peerName", "Fresh"}, {"peerUrl", "https://ZORB.example/app"}});
    EXPECT_TRUE(wc->calls.contains("reject p4 Site blocked by user"));
    EXPECT_EQ(shown.size(), shownBefore);
    EXPECT_TRUE(module->pendingProposals().isEmpty());

    // Blocked by the origin it connected from: a new name and URL of its choosing do not help.
    module->siteManager()->registerSite("Dunmoor Swap", "http://dunmoor.example:3000");
    module->siteManager()->setSiteEnabled(module->siteManager()->findSite("Dunmoor Swap"), false);
    // `site` is the origin the connection came from, while `peerName` and `peerUrl` are the dApp's
    // own word. Both rounds give another name and a harmless URL, and both must be refused by
    // `site`, again without regard to capitals.
    for (const char* name : {"Halvern Market", "Zorb Pad"})
        propose(http, {{"id", QString("p5") + name}, {"protocol", "http"}, {"peerName", name},
                       {"peerUrl", "http://localhost:3000"}, {"site", "http://DUNMOOR.example:3000"}});
    // This count runs on through the next step: two refusals here and a third for p6. The refusal
    // of p4 is not in it, since that one went to `wc`.
    EXPECT_EQ(http->calls.filter("Site blocked by user").size(), 2);
    // Its host on another port is blocked too; a subdomain is a site of its own.
    propose(http, {{"id", "p6"}, {"protocol", "http"}, {"peerName", "Zorb Pad"}, {"site", "http://dunmoor.example:3001"}});
    EXPECT_EQ(http->calls.filter("Site blocked by user").size(), 3);
    propose(http, {{"id", "p7"}, {"protocol", "http"}, {"peerName", "Dunmoor Swap"}, {"site", "http://app.dunmoor.example"}});
    // p7 bears the very name of the blocked site and waits all the same: when the origin is known,
    // an equal name is no reason to refuse.
    EXPECT_EQ(module->pendingProposals().size(), 1);
}

// An approval the protocol refuses tells the screens why, for that proposal; errors outside
// an approval do not.
TEST_F(Web3ModuleTest, AnApprovalTheProtocolRefusesIsReportedForItsProposal)
{
    QSignalSpy failed(module.get(), &ZyrModuleWeb3::proposalApprovalFailed);
    QSignalSpy errors(module.get(), &ZyrModuleWeb3::errorOccurred);
    propose(wc, {{"id", "w1"}, {"protocol", "walletconnect"}});
    propose(wc, {{"id", "w2"}, {"protocol", "walletconnect"}});
    // From here on the fake raises this error inside its approveProposal(), while the module is
    // still busy with the approval. That is how the text can be assigned to w1, though the signal
    // itself carries no proposal id.
    wc->approveError = "No wallet to grant";
    module->approveProposal("w1");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "w1");
    EXPECT_EQ(failed.at(0).at(1).toString(), "No wallet to grant");
    EXPECT_EQ(errors.count(), 1);
    // The same signal with no approval under way. It must not be pinned on w1, which has been
    // dealt with, nor on w2, which is still waiting.
    emit wc->error("Connection refused");
    EXPECT_EQ(failed.count(), 1);
    wc->approveError.clear();
    module->approveProposal("w2");
    EXPECT_EQ(failed.count(), 1);
    // The trailing blank is the fake's empty list of option keys: w2 was approved without options.
    EXPECT_TRUE(wc->calls.contains("approve w2 "));

    // Approve on a popup whose request its protocol let go meanwhile: the user is told.
    propose(wc, {{"id", "w3"}, {"protocol", "walletconnect"}});
    // The withdrawal takes w3 out of the queue, but a popup may still be open on the screen. The
    // failure that follows comes from the module itself, as approveError is empty by now and `wc`
    // gets no approve call.
    emit wc->proposalWithdrawn("w3");
    module->approveProposal("w3");
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(failed.at(1).at(0).toString(), "w3");
    EXPECT_TRUE(failed.at(1).at(1).toString().startsWith("This connection request is no longer waiting"));
    EXPECT_FALSE(wc->calls.contains("approve w3 "));

    // A protocol's notice reaches the windows as it is, and is no error of an action.
    QSignalSpy notices(module.get(), &ZyrModuleWeb3::noticeOccurred);
    // Earlier steps have already raised errors, so the notice is checked against the count at this
    // moment instead of zero.
    const qsizetype errorsBefore = errors.count();
    emit wc->notice("A dApp sends too much");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), "A dApp sends too much");
    EXPECT_EQ(errors.count(), errorsBefore);
}

// The words of a site that stopped waiting reach the screens in the interface's language (the
// class's own tr() looked them up under a context the catalogues do not have: English always).
TEST_F(Web3ModuleTest, ASiteThatStoppedWaitingIsToldInTheInterfacesLanguage)
{
    // Loads the Russian catalogue from the program's resources. The test cannot tell a missing
    // translation from a missing file, so it stops if the load fails.
    auto translator = std::make_unique<QTranslator>();
    ASSERT_TRUE(translator->load(QStringLiteral(":/translations/Translation_ru.qm")));
    QCoreApplication::installTranslator(translator.get());
    // Takes the translator out even when an ASSERT leaves the test early; otherwise later tests
    // would see Russian texts. It is declared after `translator`, so it runs before the translator
    // is destroyed.
    auto removed = qScopeGuard([&] { QCoreApplication::removeTranslator(translator.get()); });
    QSignalSpy gone(module.get(), &ZyrModuleWeb3::askerGone);
    propose(http, {{"id", "h1"}, {"protocol", "http"}, {"url", "http://shop.example"}});
    emit http->requestAbandoned("h1", "http://shop.example");
    ASSERT_EQ(gone.count(), 1);
    // The origin came with its scheme, but the sentence names the bare host, shop.example.
    EXPECT_EQ(gone.at(0).at(0).toString(), QString::fromUtf8("shop.example перестал ждать: сайт не подключён"));

    QSignalSpy failed(module.get(), &ZyrModuleWeb3::proposalApprovalFailed);
    propose(wc, {{"id", "w9"}, {"protocol", "walletconnect"}});
    emit wc->proposalWithdrawn("w9");
    module->approveProposal("w9");
    ASSERT_EQ(failed.count(), 1);
    // The opening words are enough to prove the language; the rest of the sentence may be reworded
    // without breaking the test.
    EXPECT_TRUE(failed.at(0).at(1).toString().startsWith(QString::fromUtf8("Этот запрос на подключение")))
        << failed.at(0).at(1).toString().toStdString();
}

// The approval queue holds 16 requests of all protocols together; a withdrawn one leaves it
// and frees its place, and answering it afterwards reaches no protocol.
TEST_F(Web3ModuleTest, ApprovalQueueIsBoundedAndWithdrawnRequestsLeaveIt)
{
    QSignalSpy withdrawn(module.get(), &ZyrModuleWeb3::proposalWithdrawn);
    // Ten requests here and eight below make 18. Each has a site or a pairing topic of its own, so
    // no single share fills up and the bound on the whole queue is the one that acts.
    for (int i = 0; i < 10; ++i)
        propose(http, {{"id", QStringLiteral("h%1").arg(i)}, {"protocol", "http"}, {"peerName", "Dunmoor"},
                       {"site", QStringLiteral("http://dunmoor%1.example").arg(i)}});
    for (int i = 0; i < 8; ++i)
        propose(wc, {{"id", QStringLiteral("w%1").arg(i)}, {"protocol", "walletconnect"}, {"peerName", "Zorb"},
                     {"pairingTopic", QStringLiteral("pairing%1").arg(i)}});
    EXPECT_EQ(module->pendingProposals().size(), ZyrModuleWeb3::kMaxPendingProposals);
    // Every share holds one: each newcomer takes the place of the oldest request of all.
    const QString oldest = " " + QString::fromLatin1(Web3::kZyrWeb3OldestRefusal);
    // h0 to h9 and w0 to w5 fill the 16 places. w6 is the 17th and pushes out h0, w7 is the 18th
    // and pushes out h1. Both refusals go to http, the protocol that brought the displaced
    // requests, and not to that of the newcomers.
    EXPECT_EQ(http->calls.filter("reject"), (QStringList{"reject h0" + oldest, "reject h1" + oldest}));
    EXPECT_TRUE(wc->calls.filter("reject").isEmpty());

    emit http->proposalWithdrawn("h3");
    emit http->proposalWithdrawn("unknown");
    // Three withdrawals: h0 and h1, which were pushed out, and h3, which its protocol let go. The
    // unknown id adds none.
    ASSERT_EQ(withdrawn.size(), 3);
    EXPECT_EQ(withdrawn.at(2).at(0).toString(), "h3");
    EXPECT_EQ(module->pendingProposals().size(), ZyrModuleWeb3::kMaxPendingProposals - 1);
    // Cleared so that the empty list below speaks for the two late answers and not for the
    // refusals above.
    http->calls.clear();
    module->approveProposal("h3");
    module->rejectProposal("h3");
    EXPECT_TRUE(http->calls.isEmpty());

    // Fifteen are waiting, so w9 takes the free place and nobody has to give way: the queue is
    // back at 16, and the approval of w9 reaches its protocol.
    propose(wc, {{"id", "w9"}, {"protocol", "walletconnect"}, {"peerName", "Zorb"}, {"pairingTopic", "pairing9"}});
    EXPECT_EQ(module->pendingProposals().size(), ZyrModuleWeb3::kMaxPendingProposals);
    module->approveProposal("w9");
    EXPECT_TRUE(wc->calls.contains("approve w9 "));
}

// The site key of the queue's shares: the registrable domain under the whole public suffix
// list (a provider's names in its private section are sites of their own, as browsers have
// them), a trailing dot folded, an IPv6 host by its /48.
TEST(Web3SiteKey, RegistrableDomainTrailingDotsAndAddresses)
{
    Web3Test::SuffixListFixture list;
    ASSERT_TRUE(list.loaded());
    // Scheme and port drop out of the key. Under the loaded list co.example and tunnels.example
    // are suffixes, so one more label is kept: a.b.shop.co.example gives shop.co.example, while
    // shop.halvern.example gives halvern.example. A bare suffix is its own key. An IPv6 address
    // keeps its first three groups, 48 bits, so 2001:db8:1:2 and 2001:db8:1:3 meet and
    // 2001:db8:2:3 does not; one that wraps an IPv4 address gives that address. What is no web
    // address stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"https://shop.halvern.example", "halvern.example"},
        {"https://halvern.example:8443", "halvern.example"},
        {"https://a.b.shop.co.example", "shop.co.example"},
        {"https://free-7.tunnels.example", "free-7.tunnels.example"},
        {"https://a.free-7.tunnels.example", "free-7.tunnels.example"},
        {"https://tunnels.example", "tunnels.example"},
        {"https://HALVERN.example.", "halvern.example"},
        {"http://shop.halvern.example.:8080", "halvern.example"},
        {"https://co.example", "co.example"},
        {"http://localhost:3000", "localhost"},
        {"http://127.0.0.1:3000", "127.0.0.1"},
        {"http://[2001:db8:1:2::a]:3000", "2001:db8:1::/48"},
        {"http://[2001:DB8:1:2:ffff:1:2:3]", "2001:db8:1::/48"},
        {"http://[2001:db8:1:3::a]", "2001:db8:1::/48"},
        {"http://[2001:db8:2:3::a]", "2001:db8:2::/48"},
        {"http://[::ffff:192.0.2.7]", "192.0.2.7"},
        {"chrome-extension://abcdef", "chrome-extension://abcdef"},
        {"not a url", "not a url"},
        {"", ""},
    };
    for (const auto& [origin, key] : cases)
        EXPECT_EQ(Web3::zyrWeb3SiteKey(origin), QString(key)) << origin;
    // A file that cannot be read returns false and must leave the loaded list in force. Without
    // the list's entry for tunnels.example, the key in the next check would shrink to
    // tunnels.example.
    EXPECT_FALSE(Web3::zyrWeb3UsePublicSuffixFile("/nonexistent/zyr-psl.dat"));
    EXPECT_EQ(Web3::zyrWeb3SiteKey("https://free-7.tunnels.example"), "free-7.tunnels.example");
}

// The approval queue's shares, row by row: what waits before, the newcomer, and what becomes
// of it. A URL a dApp merely claims never counts against that site; the proposals of one
// WalletConnect pairing share one share whatever address they give; a provider's names are
// sites of their own; a name with a trailing dot and the addresses of one IPv6 /48 are one
// site; the local programs share one share whatever Origin they name; a full queue lets a
// newcomer of a site with fewer waiting take the place of the oldest request of the site with
// the most, and when every site holds one the oldest request of all gives way.
TEST(Web3ModuleQueueShares, WhoCountsAgainstWhichShare)
{
    Web3Test::SuffixListFixture list;
    ASSERT_TRUE(list.loaded());
    // The three builders differ in the fields that decide the share. A page has the origin it
    // connected from in `site`; a program has that too but is marked `localProgram`, which
    // outweighs the origin; a claim has no `site`, just an address it gives itself and the topic
    // of its pairing.
    const auto page = [](const QString& id, const QString& origin) {
        return QVariantMap{{"id", id}, {"protocol", "http"}, {"peerName", "Dunmoor"}, {"site", origin}};
    };
    const auto program = [](const QString& id, const QString& origin) {
        return QVariantMap{{"id", id}, {"protocol", "http"}, {"site", origin}, {"localProgram", true}};
    };
    const auto claim = [](const QString& id, const QString& url, const QString& pairing) {
        return QVariantMap{{"id", id}, {"protocol", "walletconnect"}, {"peerUrl", url}, {"pairingTopic", pairing}};
    };
    // Ids are the prefix and the position, so pages("t", ...) makes t0, t1 and so on, in the order
    // in which they are sent.
    const auto pages = [&](const QString& prefix, const QStringList& origins) {
        QList<QVariantMap> out;
        for (int i = 0; i < origins.size(); ++i)
            out << page(prefix + QString::number(i), origins.at(i));
        return out;
    };
    // Writes out the counts site by site: {"a", 2}, {"b", 4} becomes a0, a1, b0, b1, b2, b3, with
    // a0 coming from app0.a.example. A site's entry 0 is thus its oldest request, and a site named
    // earlier in the list has the older ones; the expected outcomes depend on this order.
    const auto sites = [&](const QList<std::pair<QString, int>>& counts) {
        QList<QVariantMap> out;
        for (const auto& [site, n] : counts)
            for (int i = 0; i < n; ++i)
                out << page(site + QString::number(i), QStringLiteral("https://app%1.%2.example").arg(i).arg(site));
        return out;
    };
    QStringList tunnels;
    // Fifteen, one short of the bound: the newcomer t15 takes the last place and must be shown
    // without pushing anyone out.
    for (int i = 0; i < 15; ++i)
        tunnels << QStringLiteral("https://free-%1.tunnels.example").arg(i);
    QStringList tenSites;
    // Sixteen different sites fill the queue with one request each, the state in which no site
    // holds more than another.
    for (int i = 0; i < 16; ++i)
        tenSites << QStringLiteral("https://site%1.example").arg(i);

    // The outcome is text so that one string can carry both the kind and the id that gives way.
    // Where every site holds one, even a newcomer of a site already waiting gets in, and s0 leaves
    // with the "oldest" reason; with larger equal shares such a newcomer is refused as "full".
    struct Row {
        const char* what;
        QList<QVariantMap> before;
        QVariantMap newcomer;
        QString outcome;  // "shown", "share", "full", "replaces <id>" or "oldest <id>"
        int waiting;  // the queue's length afterwards
    };
    // A share holds four, so the fifth request of one is refused and four stay. When all 16 places
    // are taken, the sizes decide. With a 2, b 4, c 4, d 4 and e 2, the most is four, and b0 is
    // the oldest among the sites that have four; a0 is older but its site has two. With a 4 and d
    // 3, a newcomer of d has fewer than four, so a0 goes. With five sites at three, a newcomer of
    // b has as many as the most and is refused.
    const Row rows[] = {
        {"claimed URLs never use the real site's share",
         {claim("w0", "https://victim7.example", "p1"), claim("w1", "https://victim7.example", "p1"),
          claim("w2", "https://victim7.example", "p2"), claim("w3", "https://victim7.example", "p3")},
         page("real", "https://victim7.example"), "shown", 5},
        {"empty and made-up addresses share their pairing's share",
         {claim("w0", "", "p1"), claim("w1", "not a url", "p1"), claim("w2", "https://a.example", "p1"),
          claim("w3", "https://b.example", "p1")},
         claim("w4", "", "p1"), "share", 4},
        {"another pairing has a share of its own",
         {claim("w0", "", "p1"), claim("w1", "", "p1"), claim("w2", "", "p1"), claim("w3", "", "p1")},
         claim("w4", "", "p2"), "shown", 5},
        {"names under one provider's domain are sites of their own", pages("t", tunnels),
         page("t15", "https://free-15.tunnels.example"), "shown", 16},
        {"a trailing dot is the same site",
         pages("d", {"https://dunmoor.example", "https://shop.dunmoor.example", "https://dunmoor.example:8443",
                     "https://app.dunmoor.example"}),
         page("dot", "https://DUNMOOR.example."), "share", 4},
        {"the addresses of one IPv6 /48 are one site",
         pages("v", {"http://[2001:db8:1:2::1]", "http://[2001:db8:1:3::2]", "http://[2001:db8:1:ffff::3]:3000",
                     "http://[2001:db8:1:2:ffff::4]"}),
         page("v4", "http://[2001:db8:1:aaaa:bbbb:cccc:dddd:eeee]"), "share", 4},
        {"another /48 is another site",
         pages("v", {"http://[2001:db8:1:2::1]", "http://[2001:db8:1:2::2]", "http://[2001:db8:1:2::3]",
                     "http://[2001:db8:1:2::4]"}),
         page("v4", "http://[2001:db8:2:2::1]"), "shown", 5},
        {"local programs share one share whatever Origin they name",
         {program("l0", "https://p0.example"), program("l1", "https://p1.example"), program("l2", "127.0.0.1"),
          program("l3", "127.0.0.77")},
         program("l4", "https://p4.example"), "share", 4},
        {"an Origin a local program names never uses that site's share",
         {program("l0", "https://p1.example"), program("l1", "https://p1.example"),
          program("l2", "https://p1.example"), program("l3", "https://p1.example")},
         page("real", "https://p1.example"), "shown", 5},
        {"a full queue: a newcomer takes the place of the oldest of the site with the most",
         sites({{"a", 2}, {"b", 4}, {"c", 4}, {"d", 4}, {"e", 2}}), page("new", "https://new.example"),
         "replaces b0", 16},
        {"sixteen sites of one each: the oldest request gives way", pages("s", tenSites),
         page("new", "https://new.example"), "oldest s0", 16},
        {"sixteen sites of one each: also for a newcomer of one of them", pages("s", tenSites),
         page("again", "https://shop.site3.example"), "oldest s0", 16},
        {"a full queue: one less than the most is fewer",
         sites({{"a", 4}, {"b", 4}, {"c", 4}, {"d", 3}, {"e", 1}}), page("d3", "https://app3.d.example"),
         "replaces a0", 16},
        {"a full queue: as many as the most is refused",
         sites({{"a", 3}, {"b", 3}, {"c", 3}, {"d", 3}, {"e", 3}, {"f", 1}}), page("b3", "https://app3.b.example"),
         "full", 16},
        {"a full queue: a pairing with fewer takes the place of a site's oldest",
         sites({{"a", 4}, {"b", 4}, {"c", 4}, {"d", 4}}), claim("w0", "https://a.example", "p1"), "replaces a0",
         16},
    };
    const QString shareText = QString::fromLatin1(Web3::kZyrWeb3ShareRefusal);
    const QString fullText = QString::fromLatin1(Web3::kZyrWeb3QueueFullRefusal);
    const QString replacedText = QString::fromLatin1(Web3::kZyrWeb3ReplacedRefusal);
    const QString oldestText = QString::fromLatin1(Web3::kZyrWeb3OldestRefusal);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordingProtocol* http = nullptr;
        RecordingProtocol* wc = nullptr;
        // A module of its own for each row, so no queue carries over. The factory fills both
        // pointers during construction, which is why they can be used right after it.
        ZyrModuleWeb3 module(nullptr, [&](const QString& id, const QVariantMap&, QObject* parent) {
            auto* p = new RecordingProtocol(id, parent);
            (id == "http" ? http : wc) = p;
            return p;
        });
        // A request has to come out of the protocol it names, because the refusals are read from
        // the calls of that protocol.
        const auto from = [&](const QVariantMap& info) { return info.value("protocol") == "http" ? http : wc; };
        for (const QVariantMap& info : row.before)
            emit from(info)->proposalReceived(info);
        // The spies are made, and the calls cleared, after the queue has been filled. What they
        // hold below is the effect of the newcomer alone.
        QSignalSpy withdrawn(&module, &ZyrModuleWeb3::proposalWithdrawn);
        QSignalSpy shown(&module, &ZyrModuleWeb3::proposalReceived);
        http->calls.clear();
        wc->calls.clear();
        emit from(row.newcomer)->proposalReceived(row.newcomer);
        const QString id = row.newcomer.value("id").toString();
        QStringList waiting;
        for (const QVariant& v : module.pendingProposals())
            waiting << v.toMap().value("id").toString();
        // Both protocols are read together because the two sides may differ: in the last row w0
        // comes over walletconnect and the displaced a0 belongs to http.
        const QStringList rejects = http->calls.filter("reject") + wc->calls.filter("reject");
        // A refused newcomer is answered with the reason and leaves no trace for the user: it is
        // not shown and does not wait.
        if (row.outcome == "share" || row.outcome == "full") {
            EXPECT_EQ(rejects, QStringList{"reject " + id + " " + (row.outcome == "share" ? shareText : fullText)});
            EXPECT_FALSE(waiting.contains(id));
            EXPECT_EQ(shown.count(), 0);
        } else {
            EXPECT_TRUE(waiting.contains(id));
            EXPECT_EQ(shown.count(), 1);
            if (row.outcome == "shown") {
                EXPECT_TRUE(rejects.isEmpty()) << rejects.join('\n').toStdString();
                EXPECT_EQ(withdrawn.count(), 0);
            } else {
                // Takes what follows the first blank: "replaces b0" gives "b0". The first word
                // selects which of the two texts the displaced request is given.
                const QString gone = row.outcome.section(' ', 1);
                const QString why = row.outcome.startsWith("oldest") ? oldestText : replacedText;
                EXPECT_EQ(rejects, QStringList{"reject " + gone + " " + why});
                // The displaced request is refused at its protocol and also reported as withdrawn,
                // once, so a window that still shows it can close.
                ASSERT_EQ(withdrawn.count(), 1);
                EXPECT_EQ(withdrawn.at(0).at(0).toString(), gone);
                EXPECT_FALSE(waiting.contains(gone));
            }
        }
        EXPECT_EQ(waiting.size(), row.waiting);
    }
}

TEST_F(Web3ModuleTest, BlockingASiteEndsItsSessionsAndRefusesItsOriginUntilAllowed)
{
    // The http side is the real protocol here, because its own block list is being checked;
    // walletconnect stays a recorder. Port 0 lets the system choose a free port. The return type
    // is written out since the two branches return different classes, from which a lambda cannot
    // deduce one.
    ZyrModuleWeb3 withHttp(nullptr, [](const QString& id, const QVariantMap&, QObject* parent) -> IWeb3Protocol* {
        if (id == "http")
            return new Web3::HttpProtocol(QVariantMap{{"port", 0}, {"blockList", "http://old.example"}}, parent);
        return new RecordingProtocol(id, parent);
    });
    auto* local = qobject_cast<Web3::HttpProtocol*>(withHttp.protocol("http"));
    // RecordingProtocol has no Q_OBJECT of its own, so qobject_cast cannot be used for it. The
    // factory above made this object, which is what makes the static_cast correct.
    auto* relay = static_cast<RecordingProtocol*>(withHttp.protocol("walletconnect"));
    ASSERT_TRUE(local && relay);
    relay->addSession("w1", "Halvern", "https://halvern.example");
    relay->addSession("w2", "Other", "https://other.example");
    Web3::Web3SiteManager* sites = withHttp.siteManager();
    // Nobody registered this site by hand: the session established above put it in the list. A
    // negative row would mean that it is not there.
    const int row = sites->findSite("Halvern");
    ASSERT_GE(row, 0);
    sites->setSiteEnabled(row, false);
    EXPECT_TRUE(relay->calls.contains("disconnect w1"));
    EXPECT_FALSE(relay->calls.contains("disconnect w2"));
    EXPECT_TRUE(local->isBlocked("https://halvern.example"));
    // This origin comes from the protocol's configuration and not from the user's list. It has to
    // stay blocked while Halvern is blocked and after Halvern is allowed, so updating the user's
    // blocks must not overwrite it.
    EXPECT_TRUE(local->isBlocked("http://old.example"));
    sites->setSiteEnabled(row, true);
    EXPECT_FALSE(local->isBlocked("https://halvern.example"));
    EXPECT_TRUE(local->isBlocked("http://old.example"));

    // A site without a live session is refused at the server by the origin it came from.
    sites->registerSite("Dunmoor Swap", "http://dunmoor.example:3000");
    sites->setSiteEnabled(sites->findSite("Dunmoor Swap"), false);
    EXPECT_TRUE(local->isBlocked("http://dunmoor.example:3000"));
}

TEST_F(Web3ModuleTest, ABusyPortRaisesTheStartErrorOncePerOutage)
{
    QSignalSpy errors(module.get(), &ZyrModuleWeb3::errorOccurred);
    QSignalSpy startErrors(module.get(), &ZyrModuleWeb3::serverStartError);
    // Each report raises errorOccurred, while serverStartError is raised for the first one of an
    // outage and then held back.
    emit http->serverStartError("Address in use");
    emit http->serverStartError("Address in use");  // the retry a few seconds later
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(startErrors.size(), 1);
    // A status change alone does not end the outage; the module has to look at isRunning(). The
    // flag is set by hand because the fake emits nothing when it changes.
    http->running = false;
    emit http->statusChanged();  // still down: the same outage
    emit http->serverStartError("Address in use");
    EXPECT_EQ(startErrors.size(), 1);
    // Now the protocol runs, so the outage is over and the next failure is a new one: the count
    // goes from 1 to 2.
    http->running = true;
    emit http->statusChanged();
    emit http->serverStartError("Address in use");
    EXPECT_EQ(startErrors.size(), 2);
}

// The real local protocol on a free port: a dApp's Connect becomes a proposal the user
// approves, the token it receives carries a call through the dispatcher and back, and a
// blocked site is refused without a proposal.
TEST(Web3ModuleLocalServerTest, ConnectApproveAndCallEndToEnd)
{
    const std::unique_ptr<ZyrModuleWeb3> made = Web3Test::localServerModule();
    ZyrModuleWeb3& module = *made;
    auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    const quint16 port = http->server()->port();
    // A page's request, with its browser's marks beside the Origin.
    const auto get = [](const QByteArray& query) {
        return "GET /?" + query + " HTTP/1.1\r\nOrigin: http://localhost:3000\r\nSec-Fetch-Site: cross-site\r\n"
                                  "Sec-Fetch-Mode: cors\r\n\r\n";
    };
    // The body begins four bytes after the start of the blank line. A reply without one gives an
    // empty object, so the checks that follow fail on a missing value instead of reading out of
    // range.
    const auto body = [](const QByteArray& reply) {
        const qsizetype at = reply.indexOf("\r\n\r\n");
        return QJsonDocument::fromJson(at < 0 ? QByteArray() : reply.mid(at + 4)).object();
    };

    QSignalSpy proposals(&module, &ZyrModuleWeb3::proposalReceived);
    Web3Test::Client dapp(port);
    dapp.send(get("method=Connect&name=Halvern%20Market"));
    ASSERT_TRUE(proposals.wait(3000));
    const QString id = proposals.at(0).at(0).toMap().value("id").toString();
    ASSERT_EQ(module.pendingProposals().size(), 1);
    // The server keeps the connection open until the user decides, so the approval has to come
    // before the reply is read; untilClosed() would otherwise wait for an answer that is not due
    // yet.
    module.approveProposal(id);
    const QString token = body(dapp.untilClosed()).value("data").toObject().value("id").toString();
    ASSERT_TRUE(token.startsWith("0x")) << token.toStdString();
    EXPECT_EQ(module.activeSessionCount(), 1);
    // The approved site is the first in the list. The steps below block and allow it as row 0.
    EXPECT_EQ(module.siteManager()->findSite("Halvern Market"), 0);

    Web3Test::Client call(port);
    call.send(get("method=ping&id=" + token.toUtf8()));
    const QJsonObject pong = body(call.untilClosed());
    EXPECT_EQ(pong.value("status").toString(), "ok") << QJsonDocument(pong).toJson().constData();

    // Blocking the site ends its session; a new Connect from it is refused without asking.
    module.siteManager()->setSiteEnabled(0, false);
    EXPECT_EQ(module.activeSessionCount(), 0);
    proposals.clear();
    Web3Test::Client again(port);
    // The name is written in small letters and with "+" for the blank. The refusal must not depend
    // on how the name is spelled.
    again.send(get("method=Connect&name=halvern+market"));
    // Its origin is now refused at the server: the connection ends without a token.
    const QJsonObject refused = body(again.untilClosed());
    EXPECT_FALSE(refused.value("data").toObject().contains("id"));
    EXPECT_EQ(proposals.size(), 0);
    EXPECT_TRUE(module.pendingProposals().isEmpty());

    // Allowed again: its Connect reaches the user once more.
    module.siteManager()->setSiteEnabled(0, true);
    Web3Test::Client back(port);
    back.send(get("method=Connect&name=Halvern%20Market"));
    EXPECT_TRUE(proposals.wait(3000));
    EXPECT_EQ(module.pendingProposals().size(), 1);

    // A program on this computer that names the same origin: its session is a program's in
    // the sessions list and in each call held in it, and it is no known site.
    proposals.clear();
    // Nothing but the missing browser marks and the name sets this Connect apart from the page's;
    // the Origin is the same.
    Web3Test::Client program(port);
    program.send("GET /?method=Connect&name=Ledger%20tool HTTP/1.1\r\nOrigin: http://localhost:3000\r\n\r\n");
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_TRUE(proposals.at(0).at(0).toMap().value("localProgram").toBool());
    module.approveProposal(proposals.at(0).at(0).toMap().value("id").toString());
    const QString programToken = body(program.untilClosed()).value("data").toObject().value("id").toString();
    ASSERT_TRUE(programToken.startsWith("0x"));
    // The page's session ended with the block, and the Connect of `back` was not approved. The one
    // session left is therefore the program's.
    ASSERT_EQ(module.activeSessions().size(), 1);
    const QVariantMap listed = module.activeSessions().at(0).toMap();
    EXPECT_EQ(listed.value("peerName").toString(), "Ledger tool");
    EXPECT_TRUE(listed.value("localProgram").toBool());
    // A negative row means not found: approving a program adds no site under its name, unlike the
    // page's approval above.
    EXPECT_LT(module.siteManager()->findSite("Ledger tool"), 0);
    Web3Test::Client held(port);
    // Small "connect" with an id is a call inside a session, while "Connect" asks for a new
    // session. This one is held for the user, which is where the program's mark can be read.
    held.send("GET /?method=connect&id=" + programToken.toUtf8() +
              " HTTP/1.1\r\nOrigin: http://localhost:3000\r\n\r\n");
    // The call comes in over a socket, so the event loop has to run until the module holds it;
    // unlike with the fakes, nothing has happened yet when send() returns.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !module.pendingDirectApprovalIds().isEmpty(); }, zyr_test::scaled_ms(3000)));
    const QVariantMap info = module.getDirectApprovalInfo(module.pendingDirectApprovalIds().at(0));
    EXPECT_TRUE(info.value("sessionLocalProgram").toBool());
    EXPECT_EQ(info.value("sessionUrl").toString(), "http://localhost:3000");
}

namespace {

// A page's request from `origin`, as a browser sends it.
QByteArray s_pageGet(const QByteArray& origin, const QByteArray& query)
{
    // The origin goes in byte for byte, so a test can send capitals, a final dot or a port just as
    // written. The query has to be percent-encoded by the caller.
    return "GET /?" + query + " HTTP/1.1\r\nOrigin: " + origin +
           "\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\n\r\n";
}

QJsonObject s_replyBody(const QByteArray& reply)
{
    // As in the test above, a reply without a blank line becomes an empty object and not a failure
    // to parse.
    const qsizetype at = reply.indexOf("\r\n\r\n");
    return QJsonDocument::fromJson(at < 0 ? QByteArray() : reply.mid(at + 4)).object();
}

// Connects `origin` as `name` and approves it; the session's token.
QString s_connect(ZyrModuleWeb3& module, quint16 port, const QByteArray& origin, const QByteArray& name)
{
    // The spy is in place before the request goes out, so the proposal cannot slip by. It sees
    // whichever proposal arrives first, so nothing else should be connecting at the time.
    QSignalSpy proposals(&module, &ZyrModuleWeb3::proposalReceived);
    Web3Test::Client dapp(port);
    dapp.send(s_pageGet(origin, "method=Connect&name=" + name));
    // When no proposal comes, the token is empty, and the callers' check for "0x" at its start
    // fails.
    if (!proposals.wait(3000))
        return {};
    module.approveProposal(proposals.at(0).at(0).toMap().value("id").toString());
    return s_replyBody(dapp.untilClosed()).value("data").toObject().value("id").toString();
}

}  // namespace

// A blocked site is not asked about again under another spelling of its origin: with the
// final dot, on https or another port, in capitals; at the next start too. A subdomain is a
// site of its own and still reaches the user.
TEST(Web3ModuleLocalServerTest, ABlockHoldsForTheHostUnderEverySpelling)
{
    const QList<QByteArray> spellings{"http://blocked.example.", "https://blocked.example", "http://blocked.example:8080",
                                      "HTTP://BLOCKED.EXAMPLE", "https://blocked.example.:8443"};
    // Runs the same refusals against a module that has just blocked the site and against one that
    // read the block at its start.
    const auto refusedEverywhere = [&](ZyrModuleWeb3& module, quint16 port) {
        QSignalSpy proposals(&module, &ZyrModuleWeb3::proposalReceived);
        for (const QByteArray& origin : spellings) {
            // One client after another, each read to the end, so a spelling has been dealt with
            // before the next one is sent.
            Web3Test::Client again(port);
            again.send(s_pageGet(origin, "method=Connect&name=Blocked%20Shop"));
            EXPECT_FALSE(s_replyBody(again.untilClosed()).value("data").toObject().contains("id")) << origin.constData();
        }
        // Lets the event loop run a little longer, so that a proposal raised late would still be
        // caught by the count of zero.
        QTest::qWait(50);
        EXPECT_EQ(proposals.size(), 0);
        EXPECT_TRUE(module.pendingProposals().isEmpty());
    };
    {
        // This block ends the first module and its server before the second start. What the second
        // one knows of the site must then come from the settings.
        const std::unique_ptr<ZyrModuleWeb3> made = Web3Test::localServerModule();
        ZyrModuleWeb3& module = *made;
        auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
        ASSERT_TRUE(http && http->isRunning());
        const quint16 port = http->server()->port();
        // The approval is given to one spelling alone, plain http without a port. The five in the
        // list are not approved anywhere, so their refusal has to come from the shared host.
        ASSERT_TRUE(s_connect(module, port, "http://blocked.example", "Blocked%20Shop").startsWith("0x"));
        ASSERT_EQ(module.siteManager()->count(), 1);
        module.siteManager()->setSiteEnabled(0, false);
        EXPECT_EQ(module.activeSessionCount(), 0);
        refusedEverywhere(module, port);

        QSignalSpy proposals(&module, &ZyrModuleWeb3::proposalReceived);
        Web3Test::Client sub(port);
        // The subdomain uses the blocked site's own name, so a block that went by the name would
        // show up here.
        sub.send(s_pageGet("http://www.blocked.example", "method=Connect&name=Blocked%20Shop"));
        EXPECT_TRUE(proposals.wait(3000));
    }
    // The next start: the block is read from the settings.
    const std::unique_ptr<ZyrModuleWeb3> restarted = std::make_unique<ZyrModuleWeb3>(
        nullptr, [](const QString& id, const QVariantMap&, QObject* parent) -> Web3::IWeb3Protocol* {
            // Only the local server is needed for the check, so the other protocol is left out by
            // returning null.
            return id == "http" ? new Web3::HttpProtocol(QVariantMap{{"port", 0}}, parent) : nullptr;
        });
    auto* http = qobject_cast<Web3::HttpProtocol*>(restarted->protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    refusedEverywhere(*restarted, http->server()->port());
}

// Two origins that call themselves by one name are two sites: two rows, each marked as
// sharing its name with the other; blocking one ends its session alone, and the other keeps
// its session and still reaches the user.
TEST(Web3ModuleLocalServerTest, TwoOriginsWithOneNameAreTwoSites)
{
    const std::unique_ptr<ZyrModuleWeb3> made = Web3Test::localServerModule();
    ZyrModuleWeb3& module = *made;
    auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    const quint16 port = http->server()->port();
    // The order of these two calls settles the rows: swap-one becomes row 0 and swap-two row 1.
    const QString first = s_connect(module, port, "http://swap-one.example", "Same%20Name%20Swap");
    const QString second = s_connect(module, port, "https://swap-two.example:8443", "Same%20Name%20Swap");
    ASSERT_TRUE(first.startsWith("0x") && second.startsWith("0x"));

    Web3::Web3SiteManager* sites = module.siteManager();
    ASSERT_EQ(sites->count(), 2);
    const auto role = [&](int row, int r) { return sites->data(sites->index(row), r); };
    EXPECT_EQ(role(0, Web3::Web3SiteManager::SiteRole).toString(), "Same Name Swap");
    EXPECT_EQ(role(1, Web3::Web3SiteManager::SiteRole).toString(), "Same Name Swap");
    EXPECT_EQ(role(0, Web3::Web3SiteManager::OriginRole).toString(), "http://swap-one.example");
    EXPECT_EQ(role(1, Web3::Web3SiteManager::OriginRole).toString(), "https://swap-two.example:8443");
    EXPECT_TRUE(role(0, Web3::Web3SiteManager::SharesNameRole).toBool());
    EXPECT_TRUE(role(1, Web3::Web3SiteManager::SharesNameRole).toBool());

    sites->setSiteEnabled(0, false);
    // Both sessions go by the same name, so a block applied by name would leave none. The peerUrl
    // of the one that remains proves that the right session was ended.
    ASSERT_EQ(module.activeSessions().size(), 1);
    EXPECT_EQ(module.activeSessions().at(0).toMap().value("peerUrl").toString(), "https://swap-two.example:8443");
    Web3Test::Client call(port);
    // The token of the second site is used after the block, which shows that the session still
    // works and is not merely listed.
    call.send(s_pageGet("https://swap-two.example:8443", "method=ping&id=" + second.toUtf8()));
    EXPECT_EQ(s_replyBody(call.untilClosed()).value("status").toString(), "ok");
    QSignalSpy proposals(&module, &ZyrModuleWeb3::proposalReceived);
    Web3Test::Client again(port);
    // Same name, origin not blocked: the request must reach the user even though the other row is
    // blocked.
    again.send(s_pageGet("https://swap-two.example:8443", "method=Connect&name=Same%20Name%20Swap"));
    EXPECT_TRUE(proposals.wait(3000));
}

// A long-used data folder: 3,000 stored sessions of 3,000 sites (two of them going by one
// name). The start restores them all, lists their sites in one pass with one save (each site
// marked when another origin shares its name) and the server answers a restored session, all
// well within the bound (the list was scanned anew for every site, and saved after each: 3,000
// sessions held the server down for minutes).
TEST(Web3ModuleLocalServerTest, AStartWithThousandsOfStoredSessionsAnswersAtOnce)
{
    constexpr int kSessions = 3000;
    QJsonArray records;
    QJsonArray tokens;
    // Makes "0x" and 64 hexadecimal digits, filled with zeros on the left, so each index has a
    // token of its own: 2999 ends in "bb7".
    const auto tokenOf = [](int i) { return "0x" + QString::number(i, 16).rightJustified(64, QLatin1Char('0')); };
    for (int i = 0; i < kSessions; ++i) {
        const QString token = tokenOf(i);
        // Records 0 and 1 have the same name and different origins, and the others have names of
        // their own. Rows 0 and 1 should thus be marked as sharing a name, and row 2 is the
        // counter-check.
        records.append(QJsonObject{{"clientId", token},
                                   {"peerName", i < 2 ? QStringLiteral("Same Name Swap") : QStringLiteral("Site %1").arg(i)},
                                   {"peerUrl", QStringLiteral("http://site-%1.example").arg(i)},
                                   {"active", true},
                                   {"connectedAt", QDateTime::currentSecsSinceEpoch()},
                                   {"lifetimeDays", 30},
                                   {"pKeyHashCert", "0x" + QString(64, QLatin1Char('c'))}});
        tokens.append(token);
    }
    {
        // Everything is written before the module exists, because the sessions are restored while
        // it starts. The stored sites are removed, so the list checked below has to be built from
        // the sessions.
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
        // A session is stored in two places: its record here and its token in the list below,
        // where `clientId` and the token are the same string.
        config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS, QJsonDocument(records).toJson(QJsonDocument::Compact));
        config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS, QJsonDocument(tokens).toJson(QJsonDocument::Compact));
    }
    // The clock starts after the settings are written, so it measures the module and not the
    // preparation. One bound covers both the start and the first answer further down, and it is
    // scaled for slower machines.
    const QDeadlineTimer bound(zyr_test::scaled_ms(30000));
    const std::unique_ptr<ZyrModuleWeb3> module = std::make_unique<ZyrModuleWeb3>(
        nullptr, [](const QString& id, const QVariantMap&, QObject* parent) -> Web3::IWeb3Protocol* {
            return id == "http" ? new Web3::HttpProtocol(QVariantMap{{"port", 0}}, parent) : nullptr;
        });
    auto* http = qobject_cast<Web3::HttpProtocol*>(module->protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    EXPECT_FALSE(bound.hasExpired()) << "the start took longer than its bound";
    EXPECT_EQ(module->activeSessionCount(), kSessions);
    Web3::Web3SiteManager* sites = module->siteManager();
    ASSERT_EQ(sites->count(), kSessions);
    EXPECT_TRUE(sites->data(sites->index(0), Web3::Web3SiteManager::SharesNameRole).toBool());
    EXPECT_TRUE(sites->data(sites->index(1), Web3::Web3SiteManager::SharesNameRole).toBool());
    EXPECT_FALSE(sites->data(sites->index(2), Web3::Web3SiteManager::SharesNameRole).toBool());
    // The last row holds the last record, so the sites are listed in the order in which the
    // sessions were stored, and none was dropped on the way.
    EXPECT_EQ(sites->data(sites->index(kSessions - 1), Web3::Web3SiteManager::OriginRole).toString(),
              QStringLiteral("http://site-%1.example").arg(kSessions - 1));
    {
        ConfigDataManger config;
        // Sites are separated by ";" in the settings, so 3,000 entries have 2,999 separators. A
        // new config object is used to read what was saved.
        EXPECT_EQ(config.settings->value(Zyr::SettingsKeys::WEB3_SITES).toString().count(QLatin1Char(';')), kSessions - 1)
            << "the sites were not saved";
    }
    Web3Test::Client call(http->server()->port());
    // Calls with the last session stored, so the answer depends on the whole list having been
    // restored.
    call.send(s_pageGet("http://site-2999.example", "method=ping&id=" + tokenOf(kSessions - 1).toUtf8()));
    EXPECT_EQ(s_replyBody(call.untilClosed()).value("status").toString(), "ok");
    EXPECT_FALSE(bound.hasExpired()) << "the server did not answer within the bound";
    {
        // Clears all three keys, so that a later test does not start with 3,000 sessions and
        // sites.
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
        config.settings->remove(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS);
        config.settings->remove(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
    }
}

// 300 dApps that send Connect and hang up: the queue never holds more than its bound and is
// empty once they are gone; an honest Connect afterwards is shown and approved.
TEST(Web3ModuleLocalServerTest, ConnectAndCloseLeavesNoProposalQueued)
{
    const std::unique_ptr<ZyrModuleWeb3> made = Web3Test::localServerModule();
    ZyrModuleWeb3& module = *made;
    auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    const quint16 port = http->server()->port();
    // Sends an Origin without the browser's Sec-Fetch lines, as the program in the end-to-end test
    // does.
    const auto connectFrom = [](const QByteArray& origin) {
        return "GET /?method=Connect&name=Dunmoor HTTP/1.1\r\nOrigin: " + origin + "\r\n\r\n";
    };
    qsizetype most = 0;
    // Measured whenever a proposal is shown, when the queue has just grown. A look after each
    // batch could miss the peak, since requests leave the queue again when their clients hang up.
    QObject::connect(&module, &ZyrModuleWeb3::proposalReceived, &module,
                     [&] { most = std::max(most, module.pendingProposals().size()); });
    QSignalSpy received(&module, &ZyrModuleWeb3::proposalReceived);
    QSignalSpy withdrawn(&module, &ZyrModuleWeb3::proposalWithdrawn);

    for (int batch = 0; batch < 10; ++batch) {
        std::vector<std::unique_ptr<Web3Test::Client>> dapps;
        for (int i = 0; i < 30; ++i) {
            dapps.push_back(std::make_unique<Web3Test::Client>(port));
            // batch * 30 + i runs from 0 to 299, so no origin is used twice.
            dapps.back()->send(connectFrom("http://dapp-" + QByteArray::number(batch * 30 + i) + ".example"));
        }
        (void)QTest::qWaitFor([&] { return module.pendingProposals().size() >= 16; }, zyr_test::scaled_ms(1000));
        // Destroying the clients closes their connections while the requests may still be waiting,
        // which is the hang-up under test.
        dapps.clear();
    }
    // The server learns of a closed connection through the event loop, so the queue empties a
    // little later and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return module.pendingProposals().isEmpty(); }, zyr_test::scaled_ms(5000)));
    // Guards the two checks below, which would also hold if no proposal had arrived at all.
    EXPECT_GT(received.size(), 0);
    EXPECT_LE(most, ZyrModuleWeb3::kMaxPendingProposals);
    // Nothing has been approved so far, so each proposal that was shown must have been withdrawn
    // exactly once for the two counts to agree.
    EXPECT_EQ(withdrawn.size(), received.size());

    // Emptied so that entry 0 is the honest dApp's proposal and its id is the one approved.
    received.clear();
    Web3Test::Client honest(port);
    honest.send(connectFrom("http://localhost:3000"));
    ASSERT_TRUE(received.wait(3000));
    ASSERT_EQ(module.pendingProposals().size(), 1);
    module.approveProposal(received.at(0).at(0).toMap().value("id").toString());
    const QByteArray reply = honest.untilClosed();
    // The raw reply is searched instead of being parsed, so the blank after the colon is part of
    // what must match. A value beginning with 0x is the token of an approved session.
    EXPECT_TRUE(reply.contains("\"id\": \"0x")) << reply.constData();
}

}  // namespace

#include "web3_module_test.moc"
