// Every method of the catalogue, called by an approved session whose grant names wallets, with
// wallets and networks in the wallet's data: once through the real local server (Connect,
// approval, the token, a call per method) and once through the dispatcher in a WalletConnect
// session. Each call is answered; none stops the program (the commands run on workers, which
// read their caller's session only through the copy they were handed).
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"
#include "app/web3/walletconnect/zyr_wc_protocol.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/zyr_web3_wallet_source.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_module_web3.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/web3/zyr_web3_method.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/web3/commands/web3_call_util.h"
#include "tests/app/web3/web3_local_server_util.h"
#include "tests/app/web3/web3_stub_protocol.h"
#include "tests/app/web3/web3_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/fakenode/fakerelay_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Test data, grants, sample parameters and chain ids all take the network from here. A second
// spelling elsewhere would make calls fail to find the wallet's network entry.
const QString kNetwork = QStringLiteral("Dunmoor");
const QString kGranted = QStringLiteral("Ledger main");

// Builds the two wallets alike except for the name, with one network, one address and a ZORB
// balance of 12.5 each. Since only the name differs, a test can tell the granted wallet from the
// ungranted one by name alone. TableWallets repeats these names and this address, so change both
// together.
ZyrWalletTable walletsOfTheDataFolder(const QString& folder)
{
    ZyrWalletTable table;
    for (const QString& name : {kGranted, QStringLiteral("Savings")}) {
        CommonWallet::WalletInfo info;
        info.walletName = name;
        info.status = QStringLiteral("Active");
        info.path = folder;
        info.isLoad = true;
        CommonWallet::WalletNetworkInfo net;
        net.address = QStringLiteral("Rj7J7MiX2bWy8sNyZLp3GQPBsinjVFT3Hxdr7bDpXb1i1avhHEp4");
        CommonWallet::WalletTokensInfo token;
        token.tokenName = QStringLiteral("ZORB");
        token.value = QStringLiteral("12.5");
        net.tokens.append(token);
        info.networks.insert(kNetwork, net);
        table.insert(name, info);
    }
    return table;
}

// A value of the parameter's type, the same for every method.
QJsonValue sampleValue(const Web3::ParamDef& def)
{
    // String is the one type that leaves the switch; the others return at once, whatever the
    // parameter is called. A Number parameter named walletIndex would therefore get 1, not a
    // wallet name.
    switch (def.type) {
    case Web3::ParamType::Number: return 1;
    case Web3::ParamType::Boolean: return false;
    case Web3::ParamType::Array: return QJsonArray();
    case Web3::ParamType::Object: return QJsonObject();
    case Web3::ParamType::String: break;
    }
    // Network names must match exactly, while the wallet and token checks below accept the word
    // anywhere in any case. The first match wins: walletName gives "Ledger main", tokenTicker
    // gives "ZORB", and a name holding both words gets the wallet.
    if (def.name == QLatin1String("network") || def.name == QLatin1String("net"))
        return kNetwork;
    if (def.name.contains(QLatin1String("wallet"), Qt::CaseInsensitive))
        return kGranted;
    if (def.name.contains(QLatin1String("token"), Qt::CaseInsensitive))
        return QStringLiteral("ZORB");
    // The fallback is text that also parses as a number, so it suits amounts passed as strings.
    return QStringLiteral("1");
}

// Fills in all parameters the method declares, so no call fails merely because one was left out.
QJsonObject sampleParams(const Web3::Web3Method& method)
{
    QJsonObject params;
    for (const Web3::ParamDef& def : method.parameters())
        params.insert(def.name, sampleValue(def));
    return params;
}

// The method names, the one that ends the session last.
QStringList methodsInCallOrder()
{
    QStringList names = Web3::Web3MethodRegistry::instance()->getMethodNames();
    const QString last = QStringLiteral("vorteline_disconnect");
    // The name is appended only if it was removed, so the list never gains a method the catalogue
    // lacks, which would fail the lookup in the tests. Called any earlier, it would leave the
    // remaining calls without a session.
    if (names.removeAll(last) > 0)
        names.append(last);
    return names;
}

// Fixture that points command dispatch at the fake node, gives the provider two wallets, and
// undoes this after each test. The provider and the operation manager outlive a single test, so
// state left in them would reach the next one.
class Web3AllMethodsTest : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // A skip here bypasses the test body, but GoogleTest still runs TearDown, which is why
        // m_provider is checked for null there.
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        ASSERT_TRUE(m_data.isValid());
        s_node->clear();
        // The calls are about answering at all, not about what each node command returns.
        s_node->allowUnknownCommands();
        ZyrCommandWiring::registerAllFamilies();
        m_provider = readyDispatchTo(s_node->url());
        ASSERT_TRUE(m_provider);
        m_provider->networks = {kNetwork};
        m_provider->dataPath = m_data.path();
        m_provider->setWallets(walletsOfTheDataFolder(m_data.path()));
    }
    void TearDown() override
    {
        // A test that stopped early can leave a confirmation waiting in the shared manager. It is
        // refused here so that the next test does not start with it.
        if (ZyrOperationUIManager::instance()->hasPending())
            ZyrOperationUIManager::instance()->userOperationApproved(false);
        if (m_provider) {
            // The temporary folder goes away with the fixture object, so the provider must not
            // keep wallets or a data path that point into it.
            m_provider->setWallets({});
            m_provider->dataPath.clear();
        }
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }

    // Refuses what asks the user meanwhile (the operation confirmation, a held call) until
    // `done` holds or the time is up.
    bool answerUserUntil(Web3::ZyrModuleWeb3* module, Web3::Web3Dispatcher* dispatcher,
                         const std::function<bool()>& done)
    {
        // The time limit covers one call of this helper, not a whole run through the catalogue.
        // Pass either a module or a dispatcher; the dispatcher is used only when the module is
        // null, and must then be valid.
        QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
        while (!done() && !deadline.hasExpired()) {
            if (ZyrOperationUIManager::instance()->hasPending())
                ZyrOperationUIManager::instance()->userOperationApproved(false);
            // The ids are held in a local list, so rejecting a call, which changes what is
            // pending, does not disturb the loop over them.
            const QStringList held = module ? module->pendingDirectApprovalIds() : dispatcher->pendingDirectApprovalIds();
            for (const QString& id : held) {
                if (module)
                    module->rejectDirectMethod(id);
                else
                    dispatcher->rejectDirectMethod(id);
            }
            // Socket traffic and results posted to this thread arrive only while its events are
            // processed. Sleeping here instead would keep the awaited answer from ever coming.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // The condition is checked once more, so an answer delivered in the last pass before the
        // deadline still counts.
        return done();
    }

    QTemporaryDir m_data;
    // Not owned by the fixture; stays null when SetUp skips.
    DispatchTestProvider* m_provider = nullptr;
};

// The wallet data as the Web3 module sees it: the table's wallets on the one network.
class TableWallets : public Web3::Web3WalletSource {
public:
    QStringList walletNames() const override { return {kGranted, QStringLiteral("Savings")}; }
    QStringList networkNames() const override { return {kNetwork}; }
    QString walletAddress(const QString& wallet, const QString& network) const override
    {
        // A wallet or network outside the table yields a null string rather than an address.
        return walletNames().contains(wallet) && network == kNetwork
                   ? QStringLiteral("Rj7J7MiX2bWy8sNyZLp3GQPBsinjVFT3Hxdr7bDpXb1i1avhHEp4")
                   : QString();
    }
    bool allWalletsUpdateRunning() const override { return false; }
    void updateAllWallets() override {}
    void stopAllWalletsUpdate() override {}
};

QJsonObject bodyOf(const QByteArray& reply)
{
    // The body starts four bytes after the start of the blank-line separator: with "HTTP/1.1 200
    // OK" alone before it, the separator is at 15 and the body at 19. A reply without a separator,
    // or whose body is not a JSON object, gives an empty object, so callers see missing keys.
    const qsizetype at = reply.indexOf("\r\n\r\n");
    return QJsonDocument::fromJson(at < 0 ? QByteArray() : reply.mid(at + 4)).object();
}

}  // namespace

TEST_F(Web3AllMethodsTest, EveryMethodThroughTheLocalServerAnswersAnApprovedSession)
{
    const std::unique_ptr<Web3::ZyrModuleWeb3> made = Web3Test::localServerModule();
    Web3::ZyrModuleWeb3& module = *made;
    auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    const quint16 port = http->server()->port();
    // Each header ends its own line, so a request needs just one more line break to close the
    // header block. Connect and the later calls send the same marks and so come from one origin.
    const QByteArray marks = "Origin: http://localhost:3000\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\n";

    // The spy must exist before the request is sent, or the proposal signal could pass unseen.
    QSignalSpy proposals(&module, &Web3::ZyrModuleWeb3::proposalReceived);
    Web3Test::Client dapp(port);
    dapp.send("GET /?method=Connect&name=Halvern%20Market HTTP/1.1\r\n" + marks + "\r\n");
    ASSERT_TRUE(proposals.wait(zyr_test::scaled_ms(3000)));
    module.approveProposal(proposals.at(0).at(0).toMap().value("id").toString(),
                           QVariantMap{{"wallets", QStringList{kGranted}}});
    // The Connect reply is read after the approval because it carries the session token. Any
    // missing level in the JSON ends as an empty string, which the next check rejects.
    const QString token = bodyOf(dapp.untilClosed()).value("data").toObject().value("id").toString();
    ASSERT_TRUE(token.startsWith("0x")) << token.toStdString();

    for (const QString& name : methodsInCallOrder()) {
        const Web3::Web3Method* method = Web3::Web3MethodRegistry::instance()->findMethod(name);
        ASSERT_TRUE(method);
        QJsonObject request = sampleParams(*method);
        // Inserted after the sample parameters, because insert replaces an existing key: a
        // declared parameter called "id" or "method" must give way to the token and the method
        // name.
        request.insert("method", name);
        request.insert("id", token);
        const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
        Web3Test::Client call(port);
        // The size is taken from the encoded bytes, not from characters, as Content-Length
        // requires.
        call.send("POST / HTTP/1.1\r\n" + marks + "Content-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // The server closing the connection is the sign of an answer, so each method gets a client
        // of its own.
        ASSERT_TRUE(answerUserUntil(&module, nullptr,
                                    [&] { return call.socket().state() == QAbstractSocket::UnconnectedState; }))
            << name.toStdString() << " was not answered";
        const QJsonObject answer = bodyOf(call.untilClosed());
        // Any status passes, including a refusal, since confirmations are turned down along the
        // way.
        EXPECT_TRUE(answer.contains("status")) << name.toStdString() << ": " << call.received().left(300).constData();
        if (name == QLatin1String("vorteline_getWallets")) {
            // The grant names one wallet of the two: the dApp sees that one only.
            const QByteArray data = QJsonDocument(answer).toJson(QJsonDocument::Compact);
            // The whole answer is searched as text, so a wallet name is found at any depth.
            EXPECT_TRUE(data.contains(kGranted.toUtf8())) << data.constData();
            EXPECT_FALSE(data.contains("Savings")) << data.constData();
        }
    }
}

TEST_F(Web3AllMethodsTest, EveryMethodAnswersAWalletConnectSession)
{
    Web3Test::StubProtocol protocol;
    auto* session = new Web3::WcSession(&protocol);
    session->topic = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");
    session->peer.name = QStringLiteral("Halvern Market");
    session->peer.url = QStringLiteral("https://halvern.example");
    session->wallets = {kGranted};
    session->expiry = QDateTime::currentDateTimeUtc().addDays(1);
    Web3::WcSession::Namespace space;
    space.chains = {QStringLiteral("vorteline:") + kNetwork};
    // The session is granted the whole catalogue, so no method is left out of its namespace.
    space.methods = Web3::Web3MethodRegistry::instance()->getMethodNames();
    session->namespaces.insert(QStringLiteral("vorteline"), space);
    Web3::Web3Dispatcher dispatcher;

    int n = 0;
    for (const QString& name : methodsInCallOrder()) {
        const Web3::Web3Method* method = Web3::Web3MethodRegistry::instance()->findMethod(name);
        ASSERT_TRUE(method);
        Web3Test::Reply reply;
        // Every call gets its own id, "wc1", "wc2" and so on, because held calls are rejected by
        // id.
        dispatcher.dispatch(
            Web3Test::callContext(QStringLiteral("wc%1").arg(++n), name, sampleParams(*method), session, reply));
        // A non-fatal check, so one silent method does not hide the results of those after it.
        EXPECT_TRUE(answerUserUntil(nullptr, &dispatcher, [&] { return reply.answered; }))
            << name.toStdString() << " was not answered";
    }
    delete session;
}

// The same through WalletConnect the whole way: a dApp on the relay stand-in pairs, the user
// grants one wallet, and the dApp sends every method of the catalogue as a session request;
// each comes back answered on the session topic.
TEST_F(Web3AllMethodsTest, EveryMethodThroughTheRelayAnswersAWalletConnectSession)
{
    {
        // Clears the stored session and record before the module is built, so the test starts
        // without a session from an earlier run. The block also closes the settings object first.
        ConfigDataManger config;
        config.settings->remove(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION));
        QFile::remove(Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/walletconnect-record.json"));
    }
    // Declared before the module so that it is destroyed after it and the protocol never outlives
    // its relay.
    ZyrFakeRelay relay;
    Web3::WcProtocol* wc = nullptr;
    Web3::ZyrModuleWeb3 module(nullptr, [&](const QString& id, const QVariantMap&, QObject* parent) -> Web3::IWeb3Protocol* {
        if (id != "walletconnect")
            return nullptr;
        wc = new Web3::WcProtocol(QVariantMap{{"projectId", "5b0c19fe2d6a04c7f3e91b58d02a6cf4"}}, relay.url(), parent);
        return wc;
    });
    // The factory has to run inside the module's constructor; wc is set there and used from here
    // on.
    ASSERT_TRUE(wc);
    TableWallets wallets;
    module.setWalletSource(&wallets);

    QSignalSpy proposals(&module, &Web3::ZyrModuleWeb3::proposalReceived);
    const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
    ASSERT_TRUE(module.initiatePairing("walletconnect", pairing["uri"].toString()));
    // The proposal goes out only once the wallet has subscribed to the pairing topic, so that
    // there is a subscriber to receive it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonObject& sub : relay.sent("irn_subscribe"))
            if (sub["params"]["topic"].toString() == pairing["topic"].toString())
                return true;
        return false;
    }, zyr_test::scaled_ms(10000)));
    // It requires the network this wallet offers (a required network it lacks is refused).
    relay.command({{"op", "dapp_propose"},
                   {"id", QJsonValue(qint64(1765000000000700))},
                   {"required", QJsonObject{{"vorteline", QJsonObject{{"chains", QJsonArray{"vorteline:" + kNetwork}},
                                                                     {"methods", QJsonArray{"vorteline_ping"}}}}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000)));
    module.approveProposal(proposals.at(0).at(0).toMap().value("id").toString(),
                           QVariantMap{{"wallets", QStringList{kGranted}}});
    // Requests need a settled session, so wait until the dApp side reports one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.command({{"op", "dapp_state"}})["settled"].isObject(); },
                                zyr_test::scaled_ms(8000)));
    // A copy taken while the session is live; the loop still needs it when the disconnect call
    // comes.
    const QStringList granted = wc->session()->approvedMethods();
    EXPECT_TRUE(granted.contains("vorteline_getWallets"));
    EXPECT_TRUE(granted.contains("vorteline_getWalletsWithData"));

    // Ids rise by one per request sent, from 1765000000001001, above the proposal's id, so an
    // earlier reply cannot match. They stay below 2^53, so they survive JSON's double numbers
    // exactly.
    qint64 id = 1765000000001000;
    for (const QString& name : methodsInCallOrder()) {
        const Web3::Web3Method* method = Web3::Web3MethodRegistry::instance()->findMethod(name);
        ASSERT_TRUE(method);
        if (!granted.contains(name))
            continue;  // refused by the protocol before the dispatcher; not a method of this path
        ++id;
        relay.command({{"op", "dapp_request"}, {"id", QJsonValue(id)}, {"method", name}, {"params", sampleParams(*method)},
                       {"chainId", "vorteline:" + kNetwork}});
        const auto answered = [&] {
            // Matches on the id alone, so an error reply counts as an answer too.
            for (const QJsonValue& v : relay.inbox())
                if (v["payload"]["id"].toVariant().toLongLong() == id)
                    return true;
            return false;
        };
        EXPECT_TRUE(answerUserUntil(&module, nullptr, answered)) << name.toStdString() << " was not answered";
    }
    // The difference is the number of requests sent. It guards against a loop that skips nearly
    // everything: with 41 granted, 41 / 2 is 20, so at least 21 must have gone out. An empty grant
    // fails as well, as 0 is not greater than 0.
    EXPECT_GT(id - 1765000000001000, granted.size() / 2) << "of " << granted.size() << " granted";
}
