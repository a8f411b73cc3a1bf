// Command-backed methods the whole way: the Web3 dispatcher, the command dispatcher, the
// command router (the user's approval, or a dApp signature in its place), the task runner and
// the real commands against the fake node.
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/json/certificate_interface.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_module_web3.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/app/commands/command_run_util.h"
#include "tests/app/commands/dapp_signature_util.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/web3/commands/web3_call_util.h"
#include "tests/app/web3/web3_stub_protocol.h"
#include "tests/app/web3/web3_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

using Web3::Web3Dispatcher;
using Web3Test::Reply;

namespace {

// Drives one request at a time through the real dispatchers and task runner. The node's log is
// emptied before each test, so the lines a test finds there come from its own calls. The user is
// played by a timer inside call(), which is why the tests need no second thread: the loop that
// waits for the reply also delivers the approval.
class Web3FakeNodeTest : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but TearDown still runs, as it does
        // after a failed ASSERT in this method. It must therefore cope with a session that was
        // never made.
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        ZyrCommandWiring::registerAllFamilies();
        DispatchTestProvider* provider = readyDispatchTo(s_node->url());
        ASSERT_TRUE(provider);
        provider->networks = {QStringLiteral("Dunmoor")};
        session = new Web3::HttpSession(&protocol, QStringLiteral("dapp-client"));
        // The session's list of methods this dApp may call. GetFee is left out, and the -32602
        // test below depends on that: adding it here would let that request through.
        session->setAllowedMethods({QStringLiteral("NodeAdd"), QStringLiteral("GetVersions"),
                                    QStringLiteral("vorteline_getNodeNetState"), QStringLiteral("NodeList"),
                                    QStringLiteral("CondTxInfo"), QStringLiteral("VotingList"),
                                    QStringLiteral("CreateCertificate")});
    }
    void TearDown() override
    {
        // An approval left open by a test that failed or ran out of time is refused here. The
        // manager is one per process, so a leftover request would otherwise be found and answered
        // by the next test's watcher.
        if (ZyrOperationUIManager::instance()->hasPending())
            ZyrOperationUIManager::instance()->userOperationApproved(false);
        // The poster is static state of the task runner and would outlast this fixture, so it is
        // taken out before the next test sets up its own.
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }

    // One call, answered within the time; `user` answers an approval the router asks for
    // (true: approve, false: refuse) and records that it was asked.
    Reply call(const QString& method, const QJsonObject& params, std::optional<bool> user = std::nullopt)
    {
        asked = false;
        Reply reply;
        // The counter gives each call of a test its own request id: n1, n2 and so on. The reply is
        // handed over by reference and filled in later, so it has to stay in place while the loop
        // below waits.
        const Web3Dispatcher::RequestContext ctx =
            Web3Test::callContext(QStringLiteral("n%1").arg(++m_id), method, params, session, reply);
        // Lines of earlier calls in the same test stay in the log, so "sent" is measured against
        // this count. In the signature test one line is already there when the later cases run,
        // and only a second one would count as sent.
        const size_t linesAtStart = fakeNodeLines(*s_node).size();
        QTimer watcher;
        // The approval request may appear some time after dispatch() has returned, so it is polled
        // for. The timer fires from the event loop on this thread, and being local it dies with
        // the call, together with the variables the lambda refers to.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!ZyrOperationUIManager::instance()->hasPending())
                return;
            watcher.stop();  // one answer per call
            asked = true;
            // Taken before the answer is given: after an approval the command may send its line at
            // any moment, and the check would no longer tell whether the node was reached too
            // early.
            sentBeforeAnswer = fakeNodeLines(*s_node).size() > linesAtStart;
            // When the caller expected no question, an unexpected one is refused. The call then
            // still ends in a reply, and the check on asked further down reports the real problem
            // instead of a timeout.
            ZyrOperationUIManager::instance()->userOperationApproved(user.value_or(false));
        });
        watcher.start(10);
        dispatcher.dispatch(ctx);
        QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
        // Handles pending events for at most 10 ms at a time, so that the deadline is looked at
        // between rounds. This loop is what lets the watcher fire and queued replies arrive;
        // without it nothing would answer.
        while (!reply.answered && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // EXPECT and not ASSERT, because a fatal assertion can return only from a void function
        // and this one returns the reply. After a timeout the caller gets an unanswered Reply and
        // its own checks fail too.
        EXPECT_TRUE(reply.answered) << method.toStdString();
        if (!user.has_value()) {
            EXPECT_FALSE(asked) << method.toStdString() << " asked the user";
        }
        return reply;
    }

    // Declared ahead of the dispatcher, so it is destroyed after it: the protocol and the session
    // it owns are still there while the dispatcher goes away.
    Web3Test::StubProtocol protocol;
    Web3::HttpSession* session = nullptr;  // a child of the protocol
    Web3Dispatcher dispatcher;
    bool asked = false;
    // Written only at the moment an approval is answered and not reset between calls, so read it
    // only after a call that left asked true.
    bool sentBeforeAnswer = false;

private:
    int m_id = 0;
};

// Turns a JSON literal into parameters. Malformed text gives an empty object and no error, so a
// typo in a literal shows up as missing parameters in the reply.
QJsonObject object(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

}  // namespace

// None of these calls passes an answer for the user, so call() also checks that reads go through
// without an approval.
TEST_F(Web3FakeNodeTest, ReadsReachTheNodeAndAnswerInTheirShape)
{
    const Reply versions = call(QStringLiteral("GetVersions"), {});
    EXPECT_EQ(versions.result[QStringLiteral("vorteline-wallet")], QJsonValue(QStringLiteral("4.7-70")));

    const Reply state = call(QStringLiteral("vorteline_getNodeNetState"), object(R"({"net":"Dunmoor"})"));
    const QJsonObject six = state.result.toObject();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and the comparison
    // pins the exact set: a key added to or dropped from the reply fails here.
    EXPECT_EQ(six.keys(), (QStringList{"active_links_count", "links_count", "node_address", "state", "sync_percent",
                                       "target_state"}))
        << QJsonDocument(six).toJson().toStdString();
    EXPECT_EQ(six.value(QStringLiteral("state")).toString().isEmpty(), false);

    // The fixture is keyed by the leading words of the command, not by the whole line: "tx_cond
    // info" serves the request that arrives as "tx_cond info -net Dunmoor -tx 0xAB -H hex". It has
    // to be set before the call.
    s_node->setRawFixture(QStringLiteral("tx_cond info"),
                          R"({"result":[{"balance":"10","status":"active","token":"ZORB","errors":[]}]})");
    const Reply cond = call(QStringLiteral("CondTxInfo"), object(R"({"network":"Dunmoor","tx":"0xAB","H":"hex"})"));
    EXPECT_EQ(cond.result[QStringLiteral("message_key")],
              QJsonValue(QStringLiteral("Conditional transaction info retrieved")));

    const Reply polls = call(QStringLiteral("VotingList"), object(R"({"network":"Dunmoor"})"));
    EXPECT_TRUE(polls.result.isArray()) << polls.code << " " << polls.message.toStdString();

    const Reply nodes = call(QStringLiteral("NodeList"), object(R"({"net":"Dunmoor"})"));
    EXPECT_EQ(nodes.code, 0) << nodes.message.toStdString();

    // The lines are searched for one by one, as the other reads of this test leave lines in the
    // same log. The two requests name the network differently, "net" in one and "network" in the
    // other, and both must come out as -net Dunmoor.
    const std::vector<std::string> sent = fakeNodeLines(*s_node);
    for (const char* line : {"net -net Dunmoor get status", "tx_cond info -net Dunmoor -tx 0xAB -H hex"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), line), sent.end()) << line;
}

TEST_F(Web3FakeNodeTest, MethodsOutsideTheSessionsListAndBadParametersNeverReachTheNode)
{
    EXPECT_EQ(call(QStringLiteral("GetFee"), object(R"({"network":"Dunmoor"})")).code, -32602);
    // The missing address is noticed before the approval: no answer is given for the user here, so
    // being asked would fail inside call().
    EXPECT_EQ(call(QStringLiteral("NodeAdd"), object(R"({"network":"Dunmoor"})")).message,
              QStringLiteral("Missing required parameter: address"));
    EXPECT_TRUE(fakeNodeLines(*s_node).empty());
}

TEST_F(Web3FakeNodeTest, NodeAddRunsOnlyAfterTheUserApproves)
{
    const QJsonObject add = object(R"({"net":"Dunmoor","addr":"AB::CD","port":"8079"})");
    // The refusal comes first, while the log is empty. That lets the last check of the test demand
    // exactly one line, which can then belong only to the approved call.
    const Reply refused = call(QStringLiteral("NodeAdd"), add, false);
    EXPECT_TRUE(asked);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(fakeNodeLines(*s_node).empty());

    // The same parameters again: the earlier refusal settles nothing for this request, and the
    // user is asked anew.
    const Reply approved = call(QStringLiteral("NodeAdd"), add, true);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(sentBeforeAnswer);
    EXPECT_EQ(approved.result, QJsonValue(QStringLiteral("successfully")))
        << approved.code << " " << approved.message.toStdString();
    EXPECT_EQ(fakeNodeLines(*s_node), std::vector<std::string>{"node add -net Dunmoor -port 8079"});
}

// The creation command's own refusals reach the dApp: no type, or a type it does not make.
TEST_F(Web3FakeNodeTest, CertificateCreationRefusesMissingAndUnknownTypes)
{
    // The user approves, so the error can only be the command's own refusal and not the user's.
    const Reply untyped = call(QStringLiteral("CreateCertificate"), object(R"({"name":"dapp1"})"), true);
    EXPECT_EQ(untyped.code, -32000);
    EXPECT_EQ(untyped.message, QStringLiteral("Signature type is required for certificate creation"));
    const Reply unknown = call(QStringLiteral("CreateCertificate"), object(R"({"name":"dapp1","type":"sig_bliss"})"), true);
    EXPECT_EQ(unknown.code, -32000);
    EXPECT_EQ(unknown.message,
              QStringLiteral("Unsupported signature type: sig_bliss. Supported types: sig_dil, sig_falcon, sig_sphincs"));
}

// A signature stands in for the user only for the one request it names, once, made with the
// certificate the dApp registered at Connect.
TEST_F(Web3FakeNodeTest, OnlyAFreshSignatureOfThisRequestSkipsTheUser)
{
    // Two certificates of the same type, so that the "another certificate" case differs from the
    // accepted call in its key and not in the algorithm.
    auto own = ZyrCertificateInterface::createCertificate("web3-dapp", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    auto other = ZyrCertificateInterface::createCertificate("web3-other", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_TRUE(own.success && other.success);
    // Only the hash of the first certificate's public key is made known to the session; the second
    // stays a stranger to it.
    session->setPKeyHashCert(QString::fromStdString(ZyrCertificateInterface::getPublicKeyHash(own.certificate)));

    // Read once, so the signed texts share one current timestamp and differ only in nonce and
    // address.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The signed text says "vorteline_nodeAdd" and "network" where the request says "NodeAdd" and
    // "net". The first call below is accepted all the same, so the two spellings count as the same
    // request.
    const auto signedData = [now](const char* addr, const char* nonce) {
        return QStringLiteral(R"({"method":"vorteline_nodeAdd","params":{"network":"Dunmoor","addr":"%1"},)"
                              R"("timestamp":%2,"nonce":"%3"})")
            .arg(QString::fromLatin1(addr))
            .arg(now)
            .arg(QString::fromLatin1(nonce))
            .toUtf8();
    };
    // The address sent is passed apart from the signed text, which lets a case sign one address
    // and send another.
    const auto request = [](const QByteArray& data, const QString& signature, const char* addr) {
        QJsonObject params{{QStringLiteral("net"), QStringLiteral("Dunmoor")},
                           {QStringLiteral("addr"), QString::fromLatin1(addr)},
                           {QStringLiteral("_signature"), signature}};
        params.insert(QStringLiteral("_signedData"), QString::fromUtf8(data));
        return params;
    };

    const auto sign = [](const zyr_cert_t* cert, const QByteArray& data) { return signText(cert, data.toStdString()); };
    const QByteArray good = signedData("AB::CD", "n1");
    // No answer is given for the user, so this call passes only if the signature alone is enough.
    // The single line it leaves is the baseline for the refusals that follow.
    const Reply signedCall = call(QStringLiteral("NodeAdd"), request(good, sign(own.certificate, good), "AB::CD"));
    EXPECT_EQ(signedCall.result, QJsonValue(QStringLiteral("successfully")));
    EXPECT_EQ(fakeNodeLines(*s_node).size(), 1u);

    // The query text a dApp signs for the HTTP server names no time and no nonce.
    const QByteArray query = "method=NodeAdd&id=7&addr=AB%3A%3ACD&net=Dunmoor";
    // These two carry nonces not used before. Their refusal therefore comes from the changed
    // address or the foreign key and not from a repeated nonce.
    const QByteArray changed = signedData("AB::CD", "n2");
    const QByteArray foreign = signedData("AB::CD", "n3");
    struct Case {
        const char* name;
        QJsonObject params;
    };
    // Each case breaks one condition: nonce n1 is already spent, the query text lacks time and
    // nonce, AB::CD is signed but EF::01 sent, and the last is signed with the unregistered
    // certificate.
    const Case cases[] = {
        {"the same signature again", request(good, sign(own.certificate, good), "AB::CD")},
        {"the query text alone", request(query, sign(own.certificate, query), "AB::CD")},
        {"another parameter than signed", request(changed, sign(own.certificate, changed), "EF::01")},
        {"another certificate", request(foreign, sign(other.certificate, foreign), "AB::CD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A signature that does not count is no error in itself: the request falls back to asking
        // the user. The refusal given here is what stops it, so the log still holds one line at
        // the end.
        const Reply reply = call(QStringLiteral("NodeAdd"), c.params, false);
        EXPECT_TRUE(asked);
        EXPECT_FALSE(sentBeforeAnswer);
        EXPECT_NE(reply.code, 0);
    }
    EXPECT_EQ(fakeNodeLines(*s_node).size(), 1u);
    zyr_cert_delete(own.certificate);
    zyr_cert_delete(other.certificate);
}

// Each read method's request reaches the node as the command line its command makes from the
// method's keys: a key the method names differently from what its command reads leaves its
// option out here.
TEST(Web3NodeLines, ReadMethodsReachTheNodeWithEveryOptionTheyWereGiven)
{
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    ZyrFakeNode node;
    node.allowUnknownCommands();  // only the lines matter here, not the replies
    ZyrCommandWiring::registerAllFamilies();
    DispatchTestProvider* provider = readyDispatchTo(node.url());
    ASSERT_TRUE(provider);
    Web3Test::StubProtocol protocol;
    // No list of allowed methods is set on this session, and GetFee, which the fixture's list
    // keeps out, goes through here.
    auto* session = new Web3::HttpSession(&protocol, QStringLiteral("dapp-client"));
    Web3Dispatcher dispatcher;
    struct Row {
        const char* method;
        const char* request;
        const char* line;
    };
    // The lines pin both the order of options and their renaming. "hash" becomes -datum for
    // GetMempoolTxHash, while "hashTx" becomes -hash for GetLedgerTxHash; "tokenName" turns into
    // -price_token, and the JSON number in "unit":2 is written as -price_unit 2. CondTxList has
    // three rows because its ways of naming the owner use different keys.
    const Row rows[] = {
        {"GetFee", R"({"net":"Dunmoor"})", "net -net Dunmoor get fee"},
        {"GetNetId", R"({"net":"Dunmoor"})", "net -net Dunmoor get id"},
        {"NodeDump", R"({"net":"Dunmoor"})", "node dump -net Dunmoor"},
        {"GetLedgerTxHash", R"({"net":"Dunmoor","hashTx":"0xB"})", "ledger info -hash 0xB -net Dunmoor"},
        {"GetMempoolTxHash", R"({"net":"Dunmoor","hash":"0xC"})", "mempool check -net Dunmoor -datum 0xC"},
        {"GetMempoolList", R"({"net":"Dunmoor","wallet":"ADDRW","chain":"main"})",
         "mempool list -net Dunmoor -addr ADDRW -chain main"},
        {"GetTransactions", R"({"net":"Dunmoor","addr":"ADDRW"})", "tx_history -net Dunmoor -addr ADDRW"},
        {"CondTxList", R"({"net":"Dunmoor","w":"w1","status":"all","H":"hex","pkey_cert":"0xK"})",
         "tx_cond list -net Dunmoor -w w1 -status all -H hex -pkey_cert 0xK"},
        {"CondTxList", R"({"net":"Dunmoor","address":"ADDRW"})", "tx_cond list -net Dunmoor -addr ADDRW"},
        {"CondTxList", R"({"net":"Dunmoor","pkey":"0xP"})", "tx_cond list -net Dunmoor -pkey 0xP"},
        {"CondTxHistory", R"({"net":"Dunmoor","tx":"0xT","action":"refill","H":"hex"})",
         "tx_cond history -net Dunmoor -tx 0xT -action refill -H hex"},
        {"VotingDump", R"({"net":"Dunmoor","hashTx":"0xP"})", "poll dump -net Dunmoor -hash 0xP"},
        {"VotingList", R"({"net":"Dunmoor"})", "poll list -net Dunmoor"},
        {"GetOrdersList",
         R"({"net":"Dunmoor","direction":"sell","srv_uid":"1","unit":2,"tokenName":"ZORB","price_min":"1","price_max":"9"})",
         "net_srv -net Dunmoor order find -direction sell -srv_uid 1 -price_unit 2 -price_token ZORB -price_min 1 "
         "-price_max 9"},
    };
    int id = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        // Emptied for each row, so the comparison below can demand exactly one line: an extra
        // command fails it just as a missing option does.
        node.clear();
        Reply reply;
        dispatcher.dispatch(Web3Test::callContext(QStringLiteral("l%1").arg(++id), QString::fromLatin1(row.method),
                                                  object(row.request), session, reply));
        // Nobody answers approvals in this loop, so a method that began to ask the user would run
        // into the deadline.
        QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
        while (!reply.answered && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(reply.answered);
        EXPECT_EQ(fakeNodeLines(node), std::vector<std::string>{row.line});
    }
    // There is no fixture here to do this after the test.
    ZyrTaskRunner::setMainThreadPoster(nullptr);
}

// One local program keeps 300 public calls waiting on a node that takes 6 s: it gets its own
// share of held calls and the rest are answered at once, so another program's ping and a
// page's ping are answered within 2 s, through the whole module and the local server. The
// held calls end before the test does, so that no later test sees them reach the node.
TEST_F(Web3FakeNodeTest, OneProgramsHeldCallsOnASlowNodeLeaveTheOthersServed)
{
    s_node->setSwitch("version", "delay", {{"seconds", 6}});
    // The factory makes only the HTTP protocol and returns null for other ids. Port 0 lets the
    // system pick a free port, read back below, so parallel runs do not collide.
    Web3::ZyrModuleWeb3 module(nullptr, [](const QString& id, const QVariantMap&, QObject* parent) -> Web3::IWeb3Protocol* {
        return id == QLatin1String("http") ? new Web3::HttpProtocol(QVariantMap{{"port", 0}}, parent) : nullptr;
    });
    auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
    ASSERT_TRUE(http && http->isRunning());
    const quint16 port = http->server()->port();
    std::vector<std::unique_ptr<Web3Test::Client>> flood;
    for (int i = 0; i < 300; ++i) {
        flood.push_back(std::make_unique<Web3Test::Client>(port));
        flood.back()->send("GET /?method=vorteline_getVersions HTTP/1.1\r\n\r\n");
    }
    // The last client's refusal shows that the share is used up. It must come within 3 s, sooner
    // than the node's 6 s delay, so it cannot have waited for a held call to finish.
    EXPECT_TRUE(flood.back()->waitFor("Too many calls in flight from this client", zyr_test::scaled_ms(3000)));
    // Once as a program without an Origin header and once as a web page with one. The header text
    // brings its own line end, so with the empty one the request still closes with a blank line.
    for (const QByteArray& origin : {QByteArray(), QByteArray("Origin: http://dunmoor.example\r\n")}) {
        QElapsedTimer took;
        took.start();
        Web3Test::Client other(port);
        other.send("GET /?method=vorteline_ping HTTP/1.1\r\n" + origin + "\r\n");
        const QByteArray reply = other.untilClosed(zyr_test::scaled_ms(2000));
        EXPECT_TRUE(reply.contains("\"pong\"")) << origin.constData() << reply.constData();
        EXPECT_LT(took.elapsed(), zyr_test::scaled_ms(2000)) << origin.constData();
    }
    EXPECT_LE(http->pendingResponseCount(), Web3::HttpProtocol::kMaxCallsInFlight);
    // The delay goes off first, so calls the node has not yet taken up need not wait 6 s each. The
    // clients stay connected until the count is zero, which means it falls because calls end and
    // not because their callers left.
    s_node->setSwitch("version", "off");
    EXPECT_TRUE(QTest::qWaitFor([&] { return http->pendingResponseCount() == 0; }, zyr_test::scaled_ms(60000)));
    flood.clear();
}
