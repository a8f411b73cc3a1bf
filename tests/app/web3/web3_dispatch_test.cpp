// The session and info methods, the dispatcher, command-backed execution and the Web3
// execution session. Commands run through the real command dispatcher with a stand-in
// handler in place of the router, so each test decides what the command answers.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/web3/zyr_web3_execution_session.h"
#include "app/web3/zyr_web3_info_methods.h"

#include "web3_test_util.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>

#include <list>

using CommandExecution::AppCommandDispatcher;
using CommandExecution::CommandRequest;
using CommandExecution::SessionRegistry;
using Web3::Web3Dispatcher;
using Web3::Web3ExecutionSession;

namespace {

// Each getter reads its public field when called, so a test can change `active`, `expired`,
// `local` or `name` halfway and see whether the code under test reads the session live or from a
// stored copy.
class FakeSession : public Web3::IWeb3Session {
public:
    explicit FakeSession(QString sessionIdText, QObject* parent = nullptr)
        : Web3::IWeb3Session(parent), id(std::move(sessionIdText))
    {
    }
    QString sessionId() const override { return id; }
    QString protocolId() const override { return QStringLiteral("walletconnect"); }
    // These sessions report a protocol id but have no protocol object, so code that handles them
    // here has to work with a null owner.
    Web3::IWeb3Protocol* ownerProtocol() const override { return nullptr; }
    QString peerName() const override { return name; }
    QString peerUrl() const override { return QStringLiteral("https://dunmoor.example"); }
    QString peerIcon() const override { return QStringLiteral("icon.png"); }
    bool isActive() const override { return active; }
    QDateTime connectedAt() const override { return {}; }
    bool isExpired() const override { return expired; }
    QStringList connectedChains() const override { return chains; }
    QStringList connectedWallets() const override { return wallets; }
    bool localProgram() const override { return local; }

    QString id;
    bool local = false;
    QString name = QStringLiteral("Dunmoor Swap");
    bool active = true;
    bool expired = false;
    QStringList chains;
    QStringList wallets;
};

// The module stand-in that the disconnect method calls.
class ModuleStandIn : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by name through the meta-object system, so a caller
    // needs only a QObject pointer. `closed` keeps the ids in call order, repeats included.
    Q_INVOKABLE void disconnectSession(const QString& id) { closed << id; }
    QStringList closed;
};

// A command-backed method of the tests, aimed at the stand-in command.
class ProbeMethod : public Web3::Web3Method {
public:
    ProbeMethod(QString name, QString command, bool approval)
        : m_name(std::move(name)), m_command(std::move(command)), m_approval(approval)
    {
    }
    QString methodName() const override { return m_name; }
    // For vorteline_probe this gives VORTELINE_PROBE and probe_vorteline_probe. The tests call
    // through both spellings and also expect this exact list, in this order, in the command's
    // parameters.
    QStringList methodAliases() const override { return {m_name.toUpper(), QStringLiteral("probe_") + m_name}; }
    bool requiresApproval() const override { return m_approval; }
    QString commandClass() const override { return m_command; }
    // The false on each entry leaves it optional, which is why many tests can pass an empty
    // object. The two underscored names are keys the command path also sets, so declaring them
    // lets a test send its own values and see which survive.
    QList<Web3::ParamDef> parameters() const override
    {
        return {Web3::ParamDef(QStringLiteral("network"), Web3::ParamType::String, false),
                Web3::ParamDef(QStringLiteral("count"), Web3::ParamType::Number, false),
                Web3::ParamDef(QStringLiteral("_signature"), Web3::ParamType::String, false),
                Web3::ParamDef(QStringLiteral("_web3MethodName"), Web3::ParamType::String, false)};
    }

private:
    QString m_name;
    QString m_command;
    bool m_approval;
};

// A success leaves `code` at 0, the same as no answer at all. Check `answered` to tell a held call
// from a completed one.
struct Reply {
    bool answered = false;
    QJsonValue result;
    int code = 0;
    QString message;
};

class Web3DispatchTest : public ::testing::Test {
protected:
    // Runs once for the whole suite because these registries are shared singletons. A test that
    // changed them would affect the tests after it, so everything that varies per test lives in
    // the fixture's fields.
    static void SetUpTestSuite()
    {
        auto& commands = CommandExecution::CommandRegistry::instance();
        commands.registerReadCommand("ZyrGetNodeVersionCommand", "network", "node version");
        commands.registerReadCommand("ZyrProbeReadCommand", "node", "probe read");
        // The stand-in handler answers in place of the command classes.
        for (const char* name : {"ZyrGetNodeVersionCommand", "ZyrProbeReadCommand"})
            ZyrWorkerFactory::instance().registerWorker(name, [](const std::string&) { return nullptr; });
        auto* registry = Web3::Web3MethodRegistry::instance();
        registry->registerMethod(std::make_unique<ProbeMethod>(QStringLiteral("vorteline_probe"),
                                                               QStringLiteral("ZyrProbeReadCommand"), false));
        // Declares approval while its command runs without asking, like the node-adding method.
        registry->registerMethod(std::make_unique<ProbeMethod>(QStringLiteral("vorteline_probeAdd"),
                                                               QStringLiteral("ZyrProbeReadCommand"), true));
        // ZyrProbeMissingCommand is left out of the command registry above on purpose: this method
        // can be found, but its command cannot.
        registry->registerMethod(std::make_unique<ProbeMethod>(QStringLiteral("vorteline_probeLost"),
                                                               QStringLiteral("ZyrProbeMissingCommand"), false));
    }

    // GoogleTest builds a new fixture object for each test, so the handler is installed again each
    // time to capture the current one. Otherwise the answers would come from the fields of an
    // earlier fixture.
    void SetUp() override
    {
        auto handler = [this](const CommandRequest& request, const CommandExecution::ICommandDescriptor*,
                              const CommandExecution::QuotaDecision&) {
            // Recorded before answering, so `requests` also counts commands that end in an error.
            // An unchanged size therefore proves that a call was stopped before it reached the
            // framework.
            requests << request;
            // Any non-zero `failCode` selects the framework error path, and `commandAnswer` is
            // then ignored. Set it back to 0 to get answers again.
            if (failCode)
                request.onError(failCode, failMessage);
            else
                request.onSuccess(zyrAnswerValue(commandAnswer));
        };
        AppCommandDispatcher::instance()->setReadCommandHandler(handler);
        AppCommandDispatcher::instance()->setWriteCommandHandler(handler);
        // Methods reach the dispatcher and the module through these static pointers. They point at
        // members of this fixture, so TearDown has to clear them before the members are destroyed.
        Web3::Web3Method::s_web3Dispatcher = &dispatcher;
        Web3::Web3Method::s_web3Module = &module;
    }
    void TearDown() override
    {
        Web3::Web3Method::s_web3Dispatcher = nullptr;
        Web3::Web3Method::s_web3Module = nullptr;
    }

    // Builds a request without sending it. Both callbacks write through `reply`, so that object
    // must stay alive and in place until the call is answered, which for a held call may be much
    // later.
    Web3Dispatcher::RequestContext call(const QString& id, const QString& method, const QJsonObject& params,
                                        Web3::IWeb3Session* session, Reply* reply)
    {
        Web3Dispatcher::RequestContext ctx;
        ctx.requestId = id;
        ctx.method = method;
        ctx.params = params;
        ctx.session = session;
        ctx.onResult = [reply](const QJsonValue& v) {
            reply->answered = true;
            reply->result = v;
        };
        ctx.onError = [reply](int c, const QString& m) {
            reply->answered = true;
            reply->code = c;
            reply->message = m;
        };
        return ctx;
    }
    // Only for calls that are answered before dispatch returns. The callbacks point at the local
    // `reply`, which is gone afterwards, so a call that waits for approval needs `call` with a
    // Reply owned by the test.
    Reply run(const QString& method, const QJsonObject& params, Web3::IWeb3Session* session,
              const QString& id = QStringLiteral("r1"))
    {
        Reply reply;
        dispatcher.dispatch(call(id, method, params, session, &reply));
        return reply;
    }

    ModuleStandIn module;
    // Sessions declared inside a test body are destroyed before this member, so the dispatcher is
    // still there to see each of them go.
    Web3Dispatcher dispatcher;
    QList<CommandRequest> requests;
    // Shaped as the node version command's answer, so the version test can run without setting it.
    // Tests that look at the result of another command replace it first.
    QVariant commandAnswer = QByteArray(R"({"result":{"lastVersion":"9.1-3"}})");
    int failCode = 0;
    QString failMessage;
    QList<std::pair<QString, bool>> completed;
};

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error. A typing mistake in a literal therefore shows up as a failed comparison or a missing
// parameter.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

}  // namespace

TEST_F(Web3DispatchTest, InfoMethodsAnswer)
{
    FakeSession session(QStringLiteral("wc-1"));
    const Reply first = run(QStringLiteral("ping"), {}, &session);
    const Reply second = run(QStringLiteral("Ping"), {}, &session);
    EXPECT_TRUE(first.result[QStringLiteral("pong")].toBool());
    // Less-or-equal, because two pings in quick succession can carry the same timestamp.
    EXPECT_LE(first.result[QStringLiteral("timestamp")].toInteger(), second.result[QStringLiteral("timestamp")].toInteger());

    const Reply methods = run(QStringLiteral("GetMethods"), {}, &session);
    const QJsonObject details = methods.result[QStringLiteral("details")].toObject();
    // Entries in `details` are keyed by the main name followed by the aliases in brackets, so
    // renaming an alias or changing their order breaks this lookup.
    const QJsonObject ping = details.value(QStringLiteral("vorteline_ping (ping, Ping)")).toObject();
    EXPECT_EQ(ping.value(QStringLiteral("signature")).toString(), QStringLiteral("ping()"));
    // Compares the two values with each other and not with a fixed number, so registering another
    // method does not break the test.
    EXPECT_EQ(methods.result[QStringLiteral("count")].toInteger(),
              methods.result[QStringLiteral("methods")].toArray().size());

    // An unknown method is a normal result with allowed set to false, not an error reply. A site
    // can therefore ask about any name without handling a failure.
    const Reply unknown = run(QStringLiteral("checkPermission"), parse(R"({"method":"NoSuchThing","params":[1]})"), &session);
    EXPECT_EQ(unknown.result, QJsonValue(parse(R"({"allowed":false,"approval":"denied",
        "reason":"Unknown method: NoSuchThing","method":"NoSuchThing"})")));
    // The method asked about is given by its alias, and its own parameters come as an array
    // instead of an object. The reason is printed on failure because it says why the approval was
    // not automatic.
    const Reply asArray = run(QStringLiteral("checkMethodPermission"),
                              parse(R"({"method":"probe_vorteline_probe","params":["x"]})"), &session);
    EXPECT_EQ(asArray.result[QStringLiteral("approval")].toString(), QStringLiteral("auto"))
        << asArray.result[QStringLiteral("reason")].toString().toStdString();
    // The command behind this method is a plain read, so "required" can only come from the
    // method's own declaration.
    const Reply needsUser = run(QStringLiteral("checkMethodPermission"), parse(R"({"method":"vorteline_probeAdd"})"), &session);
    EXPECT_EQ(needsUser.result[QStringLiteral("approval")].toString(), QStringLiteral("required"));
    const Reply noMethod = run(QStringLiteral("checkMethodPermission"), {}, &session);
    EXPECT_EQ(noMethod.code, -32602);  // the parameter rule comes first

    // Executed directly because the dispatcher would hold a connect call for approval. The answer
    // repeats the name and the lifetime but not the icons.
    Web3::ConnectMethod connect;
    Reply echoed;
    connect.execute(parse(R"({"name":"Dunmoor Swap","icons":["a.png"],"lifetimeDays":3})"), &session,
                    [&](const QJsonValue& v) { echoed.result = v; }, {});
    EXPECT_EQ(echoed.result, QJsonValue(parse(R"({"success":true,"message":"Connection request received",
        "name":"Dunmoor Swap","lifetimeDays":3})")));
}

TEST_F(Web3DispatchTest, VersionsReshapeTheNodeVersionCommand)
{
    FakeSession session(QStringLiteral("wc-1"));
    // The command's lastVersion becomes vorteline-node, and the wallet adds its own version beside
    // it. The undeclared "extra" parameter is still passed on to the command.
    const Reply reply = run(QStringLiteral("GetVersions"), parse(R"({"extra":"kept"})"), &session);
    EXPECT_EQ(reply.result, QJsonValue(parse(R"({"vorteline-wallet":"4.7-70","vorteline-node":"9.1-3"})")));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().params.value(QStringLiteral("extra")).toString(), QStringLiteral("kept"));

    // Here the missing node is reported inside a successful result, as a message with no
    // lastVersion. The reply then leaves the vorteline-node key out instead of filling it with an
    // empty value or the error text.
    commandAnswer = QByteArray(R"({"result":{"message":"Error. Can't get version of node"}})");
    const Reply noNode = run(QStringLiteral("vorteline_getVersions"), {}, &session, QStringLiteral("r2"));
    EXPECT_EQ(noNode.result, QJsonValue(parse(R"({"vorteline-wallet":"4.7-70"})")));
}

TEST_F(Web3DispatchTest, UnknownMethodAndHeldDirectMethods)
{
    QObject::connect(&dispatcher, &Web3Dispatcher::requestCompleted,
                     [this](const QString& id, bool ok) { completed << std::make_pair(id, ok); });
    FakeSession session(QStringLiteral("wc-1"));
    const Reply unknown = run(QStringLiteral("vorteline_nothing"), {}, &session, QStringLiteral("u1"));
    EXPECT_EQ(unknown.code, -32601);
    EXPECT_EQ(unknown.message, QStringLiteral("Method not found: vorteline_nothing"));
    EXPECT_EQ(completed.last(), std::make_pair(QStringLiteral("u1"), false));

    Reply held, anonymous, replaced;
    dispatcher.dispatch(call(QStringLiteral("c1"), QStringLiteral("connect"), parse(R"({"name":"A"})"), &session, &held));
    // With no session there is nothing to describe the asker, so the information for this call has
    // 4 entries where the one with a session has 11. Adding an entry means updating these sizes.
    dispatcher.dispatch(call(QStringLiteral("c2"), QStringLiteral("Connect"), {}, nullptr, &anonymous));
    EXPECT_FALSE(held.answered);
    EXPECT_EQ(dispatcher.pendingDirectApprovalIds(), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(dispatcher.getDirectApprovalInfo(QStringLiteral("c1")).size(), 11);
    EXPECT_EQ(dispatcher.getDirectApprovalInfo(QStringLiteral("c1")).value("sessionProtocol").toString(), session.protocolId());
    EXPECT_FALSE(dispatcher.getDirectApprovalInfo(QStringLiteral("c1")).value("sessionLocalProgram").toBool());
    // A program on this computer's session says so in each of its held calls.
    session.local = true;
    // The session changed after c1 was held, and the new value still appears, so the approval
    // information is built when it is asked for and not saved with the call.
    EXPECT_TRUE(dispatcher.getDirectApprovalInfo(QStringLiteral("c1")).value("sessionLocalProgram").toBool());
    EXPECT_FALSE(dispatcher.getDirectApprovalInfo(QStringLiteral("c1")).value("sessionAskerUnknown").toBool());
    session.local = false;
    EXPECT_EQ(dispatcher.getDirectApprovalInfo(QStringLiteral("c2")).size(), 4);

    // Reusing a held id answers the first call instead of leaving it hanging.
    dispatcher.dispatch(call(QStringLiteral("c2"), QStringLiteral("connect"), {}, nullptr, &replaced));
    EXPECT_EQ(anonymous.code, -32003);
    EXPECT_FALSE(replaced.answered);

    // Approving or rejecting an id that is not held does nothing, so a late or repeated click
    // leaves the other held calls waiting.
    dispatcher.approveDirectMethod(QStringLiteral("nope"));
    dispatcher.rejectDirectMethod(QStringLiteral("nope"));
    EXPECT_EQ(dispatcher.pendingDirectApprovalIds().size(), 2);

    // Approval runs the method at once with the parameters held since dispatch, which is why the
    // name "A" comes back here without an event loop.
    dispatcher.approveDirectMethod(QStringLiteral("c1"));
    EXPECT_EQ(held.result[QStringLiteral("name")].toString(), QStringLiteral("A"));
    dispatcher.rejectDirectMethod(QStringLiteral("c2"));
    EXPECT_EQ(replaced.code, -32003);
    EXPECT_EQ(replaced.message, QStringLiteral("User rejected"));
    EXPECT_TRUE(dispatcher.pendingDirectApprovalIds().isEmpty());
    EXPECT_TRUE(dispatcher.getDirectApprovalInfo(QStringLiteral("c1")).isEmpty());

    Reply reasoned;
    dispatcher.dispatch(call(QStringLiteral("c3"), QStringLiteral("connect"), {}, &session, &reasoned));
    // A reason given by the caller replaces the default "User rejected" text; an earlier rejection
    // in this test shows the default.
    dispatcher.rejectDirectMethod(QStringLiteral("c3"), QStringLiteral("Not now"));
    EXPECT_EQ(reasoned.message, QStringLiteral("Not now"));
}

TEST_F(Web3DispatchTest, HeldCallsAreBoundedAndAnsweredWhenTheSessionCloses)
{
    auto* session = new FakeSession(QStringLiteral("wc-close"));
    // One more than the limit, and sized in advance so that the list never grows. The held calls
    // keep pointers to its elements, and growing could move them.
    QList<Reply> replies(Web3Dispatcher::kMaxPendingApprovalsPerSession + 1);
    for (int i = 0; i < replies.size(); ++i)
        dispatcher.dispatch(call(QStringLiteral("h%1").arg(i), QStringLiteral("connect"), {}, session, &replies[i]));
    EXPECT_EQ(dispatcher.pendingDirectApprovalIds().size(), Web3Dispatcher::kMaxPendingApprovalsPerSession);
    // The call over the limit is refused straight away, and the earlier ones keep waiting; the
    // newest call does not push out the oldest.
    EXPECT_EQ(replies.last().code, -32003);

    dispatcher.getExecutionSession(session);
    // No events are processed between this and the checks, so the held calls have to be answered
    // while the session is being destroyed, not by a queued signal later.
    delete session;
    EXPECT_TRUE(dispatcher.pendingDirectApprovalIds().isEmpty());
    EXPECT_EQ(replies.first().code, -32003);
    EXPECT_EQ(replies.first().message, QStringLiteral("Session closed"));
}

TEST_F(Web3DispatchTest, ExecutionSessionsFollowTheirWeb3Session)
{
    auto* session = new FakeSession(QStringLiteral("wc-life"));
    // Any dispatched call will do here: it makes the dispatcher create the execution session and
    // register it under the Web3 session's id.
    run(QStringLiteral("checkMethodPermission"), parse(R"({"method":"vorteline_probe"})"), session);
    ASSERT_TRUE(dispatcher.knowsSession(QStringLiteral("wc-life")));
    auto* registry = SessionRegistry::instance();
    EXPECT_NE(registry->findSession("wc-life"), nullptr);
    delete session;
    EXPECT_FALSE(dispatcher.knowsSession(QStringLiteral("wc-life")));
    EXPECT_EQ(registry->findSession("wc-life"), nullptr);

    // The same id comes back with a different object. The new execution session must point at this
    // object, since one kept from before would refer to the deleted session.
    FakeSession again(QStringLiteral("wc-life"));
    Web3ExecutionSession* fresh = dispatcher.getExecutionSession(&again);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->web3Session(), &again);
    EXPECT_EQ(dispatcher.getExecutionSession(nullptr), nullptr);
}

TEST_F(Web3DispatchTest, CommandPathAddsReservedKeysAndMapsErrors)
{
    FakeSession session(QStringLiteral("wc-cmd"));
    commandAnswer = QByteArray(R"({"result":{"ok":1}})");
    // Called by an alias, with an empty signature and a method name of the caller's own. The
    // command must see the main name vorteline_probe whatever the caller wrote, and an empty
    // signature counts as none, so neither signature key is sent.
    const Reply plain = run(QStringLiteral("probe_vorteline_probe"),
                            parse(R"({"network":"Dunmoor","_signature":"","_web3MethodName":"vorteline_nodeAdd"})"),
                            &session);
    EXPECT_EQ(plain.result, QJsonValue(parse(R"({"ok":1})")));
    ASSERT_EQ(requests.size(), 1);
    const QVariantMap sent = requests.first().params;
    EXPECT_EQ(requests.first().commandName, QStringLiteral("ZyrProbeReadCommand"));
    EXPECT_EQ(requests.first().requestId, QStringLiteral("r1"));
    EXPECT_EQ(sent.value(QStringLiteral("_web3MethodName")).toString(), QStringLiteral("vorteline_probe"));
    EXPECT_EQ(sent.value(QStringLiteral("_web3MethodAliases")).toStringList(),
              (QStringList{QStringLiteral("VORTELINE_PROBE"), QStringLiteral("probe_vorteline_probe")}));
    EXPECT_FALSE(sent.contains(QStringLiteral("_signature")));
    EXPECT_FALSE(sent.contains(QStringLiteral("_signedData")));

    // A signature that is not empty is passed on unchanged, and _signedData is added beside it.
    run(QStringLiteral("vorteline_probe"), parse(R"({"_signature":"c2ln"})"), &session, QStringLiteral("r2"));
    EXPECT_EQ(requests.last().params.value(QStringLiteral("_signature")).toString(), QStringLiteral("c2ln"));
    EXPECT_TRUE(requests.last().params.contains(QStringLiteral("_signedData")));

    const int before = static_cast<int>(requests.size());
    // "12abc" starts with digits but is not a number as a whole, so it is refused with the
    // parameter code before the command is sent.
    const Reply bad = run(QStringLiteral("vorteline_probe"), parse(R"({"count":"12abc"})"), &session, QStringLiteral("r3"));
    EXPECT_EQ(bad.code, -32602);
    EXPECT_EQ(requests.size(), before);

    struct Case {
        const char* answer;
        int code;  // 0: success
        const char* message;
    };
    // A result normally wins over an error beside it, unless that result itself says success is
    // false; then the error's message is used. errorMessage comes before message but is skipped
    // when empty. Status counts as a failure only when it is exactly "FAIL" and comes with an
    // errorMessage, so "fail" passes. A list at the top level is not searched for errors.
    const QList<Case> cases = {
        {R"({"error":"x"})", -32000, "x"},
        {R"({"error":{"errorMessage":"","message":"y"}})", -32000, "y"},
        {R"({"error":{"errorMessage":"w","message":"y"}})", -32000, "w"},
        {R"({"error":"x","result":{"a":1}})", 0, ""},
        {R"({"result":{"status":"FAIL","errorMessage":"z"}})", -32000, "z"},
        {R"({"result":{"status":"fail","errorMessage":"z"}})", 0, ""},
        {R"({"result":{"status":"FAIL"}})", 0, ""},
        {R"([{"error":"x"}])", 0, ""},
        // An operation that did not go out is the site's failure too, never "ok".
        {R"({"result":{"success":false,"message":"Refused by the wallet: locked"}})", -32000, "Refused by the wallet: locked"},
        {R"({"error":{"message":"m"},"result":{"success":false}})", -32000, "m"},
        {R"({"result":{"success":false}})", -32000, "The operation failed"},
        {R"({"result":{"success":true,"toQueue":true}})", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        commandAnswer = QByteArray(c.answer);
        const Reply reply = run(QStringLiteral("vorteline_probe"), {}, &session, QStringLiteral("r4"));
        EXPECT_TRUE(reply.answered);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
    }
    // Errors raised by the framework keep their own code and text. Only failures found inside a
    // command's answer are turned into -32000.
    failCode = -32602;
    failMessage = QStringLiteral("Network 'Halvern' not found");
    const Reply framework = run(QStringLiteral("vorteline_probe"), {}, &session, QStringLiteral("r5"));
    EXPECT_EQ(framework.code, -32602);
    EXPECT_EQ(framework.message, failMessage);
    // Every call above, successful or failed, must have left the table of active requests; a
    // leftover entry would show here.
    EXPECT_EQ(dispatcher.activeRequestCount(), 0);

    failCode = 0;
    const int sentBefore = static_cast<int>(requests.size());
    const Reply lost = run(QStringLiteral("vorteline_probeLost"), {}, &session, QStringLiteral("r6"));
    EXPECT_EQ(lost.code, -32603);
    EXPECT_EQ(requests.size(), sentBefore);  // never handed to the framework
}

TEST_F(Web3DispatchTest, ApprovalMethodWithFreeCommandWaitsForTheUser)
{
    FakeSession session(QStringLiteral("wc-add"));
    // A bare string with no JSON envelope. It has to reach the site as a JSON string with the same
    // text.
    commandAnswer = QStringLiteral("successfully");
    Reply approved, rejected;
    dispatcher.dispatch(call(QStringLiteral("a1"), QStringLiteral("vorteline_probeAdd"), {}, &session, &approved));
    // The command would run without asking anyone, so the wait has to happen in the dispatcher
    // before the command is sent. An empty list here proves that it does.
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(dispatcher.pendingDirectApprovalIds(), QStringList{QStringLiteral("a1")});
    dispatcher.approveDirectMethod(QStringLiteral("a1"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(approved.result, QJsonValue(QStringLiteral("successfully")));

    dispatcher.dispatch(call(QStringLiteral("a2"), QStringLiteral("vorteline_probeAdd"), {}, &session, &rejected));
    dispatcher.rejectDirectMethod(QStringLiteral("a2"));
    EXPECT_EQ(rejected.code, -32003);
    // Still 1 from the approved call: a rejected one never reaches the command.
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(Web3DispatchTest, SessionAllowListIsEnforced)
{
    Web3Test::StubProtocol protocol;
    auto* session = new Web3::HttpSession(&protocol, QStringLiteral("client"));
    // One entry is an alias and the other a main name, while the calls below use other spellings
    // of both. The list must match the method behind the name, not the text.
    session->setAllowedMethods({QStringLiteral("Ping"), QStringLiteral("vorteline_probe")});
    EXPECT_TRUE(run(QStringLiteral("vorteline_ping"), {}, session).result[QStringLiteral("pong")].toBool());
    EXPECT_FALSE(run(QStringLiteral("VORTELINE_PROBE"), {}, session).message.contains(QStringLiteral("not allowed")));
    // The refusal repeats the name as the caller wrote it. "connect" would otherwise be held for
    // approval, so its immediate refusal shows that the list is checked first and that the user is
    // not asked.
    for (const char* method : {"GetMethods", "vorteline_probeAdd", "connect"}) {
        SCOPED_TRACE(method);
        const Reply refused = run(QString::fromLatin1(method), {}, session);
        EXPECT_EQ(refused.code, -32602);
        EXPECT_EQ(refused.message, QStringLiteral("Method '%1' is not allowed for this session").arg(method));
    }
    EXPECT_TRUE(dispatcher.pendingDirectApprovalIds().isEmpty());
}

TEST_F(Web3DispatchTest, DisconnectClosesOnlyTheCallersSession)
{
    FakeSession caller(QStringLiteral("wc-me"));
    FakeSession other(QStringLiteral("wc-other"));
    // Makes the dispatcher know this session. That separates the two cases below: a known session
    // of someone else is refused, while an unknown id succeeds because there is nothing left to
    // close.
    dispatcher.getExecutionSession(&other);
    const Reply own = run(QStringLiteral("disconnect"), parse(R"({"sessionId":"wc-me"})"), &caller);
    EXPECT_EQ(own.result[QStringLiteral("message")].toString(), QStringLiteral("Session disconnected"));
    const Reply foreign = run(QStringLiteral("disconnect"), parse(R"({"sessionId":"wc-other"})"), &caller);
    EXPECT_EQ(foreign.code, -32602);
    const Reply unknown = run(QStringLiteral("disconnect"), parse(R"({"sessionId":"wc-gone"})"), &caller);
    EXPECT_TRUE(unknown.result[QStringLiteral("success")].toBool());
    const Reply empty = run(QStringLiteral("disconnect"), {}, &caller);
    EXPECT_EQ(empty.message, QStringLiteral("Session ID is required"));
    // The call to the module may be queued, so pending events are delivered before its list is
    // read. Only the caller's own id may be there, not even the unknown one that was answered with
    // success.
    QCoreApplication::processEvents();
    EXPECT_EQ(module.closed, QStringList{QStringLiteral("wc-me")});

    Web3::Web3Method::s_web3Module = nullptr;
    EXPECT_EQ(run(QStringLiteral("disconnect"), parse(R"({"sessionId":"wc-me"})"), &caller).code, -32603);
}

TEST(Web3ExecutionSessionTest, AnswersFromItsWeb3Session)
{
    using CommandExecution::SessionState;
    FakeSession wc(QStringLiteral("wc-x"));
    // Five entries give two networks. The part after the prefix is taken, the repeated Dunmoor
    // counts once, and neither the bare name nor the empty one after the colon adds an entry.
    wc.chains = {QStringLiteral("vorteline:Dunmoor"), QStringLiteral("vorteline:Dunmoor"),
                 QStringLiteral("vorteline:Halvern"), QStringLiteral("Dunmoor"), QStringLiteral("vorteline:")};
    wc.wallets = {QStringLiteral("main")};
    Web3ExecutionSession session(&wc);
    EXPECT_EQ(session.source(), CommandExecution::SessionSource::Web3);
    EXPECT_EQ(session.sessionId(), "wc-x");
    EXPECT_EQ(session.allowedNetworks(), (std::vector<std::string>{"Dunmoor", "Halvern"}));
    EXPECT_TRUE(session.canAccessWallet("main"));
    EXPECT_FALSE(session.canAccessWallet("other"));
    // These two keys belong to HTTP sessions, as the second half of the test shows, so a session
    // of another kind must not carry them even as empty values.
    const ZyrJsonObject context = session.executionContext();
    EXPECT_FALSE(context.contains("pKeyHashCert"));
    EXPECT_FALSE(context.contains("allowedMethods"));
    EXPECT_EQ(session.state(), SessionState::Active);
    // State is read from the Web3 session on each call, without a sync. Expiry outranks
    // inactivity: both hold at the last check, and the answer is Terminated.
    wc.active = false;
    EXPECT_EQ(session.state(), SessionState::Suspended);
    wc.expired = true;
    EXPECT_EQ(session.state(), SessionState::Terminated);
    wc.name.clear();
    EXPECT_EQ(session.displayName(), "Dunmoor Swap");  // the stored name until the next set-up
    session.syncFromWeb3Session();
    EXPECT_EQ(session.displayName(), "Web3");

    Web3Test::StubProtocol protocol;
    Web3::HttpSession http(&protocol, QStringLiteral("client"));
    Web3ExecutionSession httpSession(&http);
    const ZyrJsonObject httpContext = httpSession.executionContext();
    EXPECT_TRUE(httpContext.contains("pKeyHashCert"));
    EXPECT_TRUE(httpContext.contains("allowedMethods"));
    EXPECT_EQ(httpContext.value("sessionSource").toInt(), 1);
    // The bearer token never becomes the framework's (logged) session id.
    EXPECT_EQ(httpSession.sessionId().find(http.sessionId().toStdString()), std::string::npos);
    // rfind with position 0 looks only at the start of the text, so this checks for the prefix.
    EXPECT_EQ(httpSession.sessionId().rfind("http-", 0), 0u);
}

#include "web3_dispatch_test.moc"

// A dApp that keeps sixteen approvals waiting and tops them up as the user rejects them: after
// three rejections in a row (an approval starts the count again; another session's do not
// count) its held calls leave the screen and its new ones wait off it until the user answers
// the offer to disconnect it, which is made once per session. Kept, its calls come back;
// disconnected, they are refused.
TEST_F(Web3DispatchTest, RejectionsInARowOfferToDisconnectAndHoldTheRestUntilAnswered)
{
    auto* noisy = new FakeSession(QStringLiteral("wc-noisy"));
    auto* calm = new FakeSession(QStringLiteral("wc-calm"));
    QSignalSpy shown(&dispatcher, &Web3Dispatcher::directMethodApprovalRequired);
    QSignalSpy hidden(&dispatcher, &Web3Dispatcher::directMethodApprovalWithdrawn);
    QSignalSpy offers(&dispatcher, &Web3Dispatcher::rejectionOfferRequired);
    // A list never moves its elements when it grows, so the pointers kept in `replyOf` and in the
    // held callbacks stay valid as more calls are made.
    std::list<Reply> replies;
    QMap<QString, Reply*> replyOf;
    int n = 0;
    // Lists one session's waiting calls in the dispatcher's own order, including those taken off
    // the screen. It is computed anew each time, so `held(noisy).at(0)` is a different call after
    // each answer.
    const auto held = [&](Web3::IWeb3Session* session) {
        QStringList out;
        for (const QString& id : dispatcher.pendingDirectApprovalIds())
            if (dispatcher.getDirectApprovalInfo(id).value("sessionId") == session->sessionId())
                out << id;
        return out;
    };
    const auto ask = [&](Web3::IWeb3Session* session) {
        // The counter is shared by all sessions, so no id repeats and no held call gets replaced.
        // Padding to three digits, as in wc-noisy-001, makes sorting by text agree with the order
        // of asking.
        const QString id = QStringLiteral("%1-%2").arg(session->sessionId()).arg(++n, 3, 10, QLatin1Char('0'));
        replyOf.insert(id, &replies.emplace_back());
        dispatcher.dispatch(call(id, QStringLiteral("connect"), {}, session, replyOf.value(id)));
        return id;
    };
    const auto refill = [&](Web3::IWeb3Session* session) {
        // Stops exactly at the limit, so none of these calls is refused for being one too many.
        // Hidden calls count towards the limit too.
        while (held(session).size() < Web3Dispatcher::kMaxPendingApprovalsPerSession)
            ask(session);
    };
    const auto shownIds = [&] {
        QStringList out;
        for (const QList<QVariant>& args : std::as_const(shown))
            out << args.at(0).toString();
        return out;
    };

    refill(noisy);
    const QString calmCall = ask(calm);
    EXPECT_EQ(shown.count(), Web3Dispatcher::kMaxPendingApprovalsPerSession + 1);
    // The count for the noisy session goes 1, 2, stays at 2 when the calm one is rejected, returns
    // to 0 with the approval, then goes 1, 2 again without an offer. The next rejection makes 3
    // and brings it.
    dispatcher.rejectDirectMethod(held(noisy).at(0));
    dispatcher.rejectDirectMethod(held(noisy).at(0));
    dispatcher.rejectDirectMethod(calmCall);
    dispatcher.approveDirectMethod(held(noisy).at(0));
    dispatcher.rejectDirectMethod(held(noisy).at(0));
    dispatcher.rejectDirectMethod(held(noisy).at(0));
    EXPECT_EQ(offers.count(), 0);
    dispatcher.rejectDirectMethod(held(noisy).at(0));
    ASSERT_EQ(offers.count(), 1);
    const QVariantMap offer = offers.at(0).at(0).toMap();
    EXPECT_EQ(offer.value("sessionId").toString(), "wc-noisy");
    EXPECT_EQ(offer.value("sessionName").toString(), "Dunmoor Swap");
    EXPECT_EQ(offer.value("sessionProtocol").toString(), "walletconnect");
    EXPECT_EQ(offer.value("rejected").toInt(), Web3Dispatcher::kRejectionsBeforeOffer);
    QStringList hiddenIds;
    for (const QList<QVariant>& args : std::as_const(hidden))
        hiddenIds << args.at(0).toString();
    // Six of the sixteen calls were answered by now, so ten are withdrawn from the screen. They
    // are still held, and in the same order.
    EXPECT_EQ(hiddenIds, held(noisy));

    // Meanwhile the dApp tops up: held, not shown, and never answered; other sessions go on.
    shown.clear();
    // Adds six calls to reach the limit again. They are held without a signal, so only the calm
    // session's new call is announced.
    refill(noisy);
    const QString calmAgain = ask(calm);
    EXPECT_EQ(shownIds(), QStringList{calmAgain});
    for (const QString& id : held(noisy))
        EXPECT_FALSE(replyOf.value(id)->answered) << id.toStdString();

    // Kept: every held call is shown again, oldest first; the offer is not made again.
    shown.clear();
    dispatcher.answerRejectionOffer(QStringLiteral("wc-noisy"), true);
    // All sixteen are announced, including the six that were never on the screen.
    EXPECT_EQ(shownIds(), held(noisy));
    // Six rejections in a row would be enough for two more offers, so the count staying at 1 shows
    // that keeping the session ends the offers for it.
    for (int i = 0; i < 2 * Web3Dispatcher::kRejectionsBeforeOffer; ++i)
        dispatcher.rejectDirectMethod(held(noisy).at(0));
    EXPECT_EQ(offers.count(), 1);

    // Another dApp, disconnected at the offer: its held calls are refused at once.
    auto* second = new FakeSession(QStringLiteral("wc-second"));
    refill(second);
    for (int i = 0; i < Web3Dispatcher::kRejectionsBeforeOffer; ++i)
        dispatcher.rejectDirectMethod(held(second).at(0));
    ASSERT_EQ(offers.count(), 2);
    // Saved before the answer because the calls leave the held list at once. Thirteen of sixteen
    // remain after three rejections, and each must be answered with the disconnect text, not the
    // ordinary rejection.
    const QStringList waiting = held(second);
    ASSERT_FALSE(waiting.isEmpty());
    dispatcher.answerRejectionOffer(QStringLiteral("wc-second"), false);
    EXPECT_TRUE(held(second).isEmpty());
    for (const QString& id : waiting)
        EXPECT_EQ(replyOf.value(id)->message, "Session disconnected by the user") << id.toStdString();
    // Deleted while `replies` still exists: calls of the first two sessions are still held, and
    // closing a session answers them through pointers into that list.
    delete noisy;
    delete calm;
    delete second;
}
