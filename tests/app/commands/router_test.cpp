// The processor factory, the queued write processor's enrichment and the command router:
// routing to the worker pool and to the approval bridge, prepare failures and signed dApp
// requests.
#include "tests/app/command_answer.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/operation_processor_factory.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_base_manager_command.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/certificate_interface.h"
#include "app/json/json_document.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "qt_test_app.h"
#include "tests/app/commands/dapp_signature_util.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/support/zyr_test_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <vector>

using namespace CommandExecution;

namespace {

// Wallets "w1" (its own file) and "nodew" (held by the node), networks "Dunmoor" and "Ostrel".
class FakeSource : public ZyrEnrichmentSource {
public:
    bool ready() const override { return true; }
    QStringList networks() const override { return {"Dunmoor", "Ostrel"}; }
    Wallet wallet(const QString& name) const override
    {
        // The wallet has an address on Dunmoor and none on Ostrel. Asking for it on Ostrel
        // therefore passes the network check and fails later, at the address, with code 6.
        if (name == "w1")
            return {true, "/wallets/w1.dwallet", false, false, {{"Dunmoor", "ADDR1"}}};
        // The first of the two flags after the path is where this wallet differs from "w1". With
        // it set, the enrichment test expects `needsSign` to be false, while "w1" gives true.
        if (name == "nodew")
            return {true, "/node/nodew.dwallet", true, false, {{"Dunmoor", "ADDR2"}}};
        // A default-made wallet means that there is none of that name; the enrichment answers it
        // with code 5, as for "zz".
        return {};
    }
    QString walletNameByAddress(const QString& address) const override
    {
        // The match is exact. An unknown address gives a null string, which the enrichment reports
        // as "Wallet not found for address".
        return address == "ADDR1" ? "w1" : address == "ADDR2" ? "nodew" : QString();
    }
    Fee fee(const QString&) const override
    {
        // The first map ends up in `feeNet` and `feeNetAddr` of the operation context. The second
        // supplies the fee used when the request names none, and the native ticker.
        return {{{"fee_mivanto", "1000"}, {"fee_addr", "FEEADDR"}},
                {{"median_fee_mivanto", median}, {"fee_ticker", "ZYR"}}};
    }
    // Static because the factory makes a new source on each call, so a test has no object to set
    // it on. It keeps its value between tests, so whoever changes it must put "7" back.
    static inline QString median = "7";
};

// A Web3 session that can be tied to a dApp's key and to a list of wallets. It puts no
// "allowedMethods" into its context, and signed zyr_echo calls of such a session are accepted
// without one.
class LimitedSession : public ExecutionSessionBase {
public:
    explicit LimitedSession(const std::string& id) : ExecutionSessionBase(id) {}
    SessionSource source() const override { return SessionSource::Web3; }
    std::string protocolId() const override { return "web3"; }
    ZyrJsonObject executionContext() const override
    {
        ZyrJsonObject o = ExecutionSessionBase::executionContext();
        // Read at each call, so a test may set `certHash` after it has made the session.
        o.insert("pKeyHashCert", certHash);
        return o;
    }
    // With "nodew" as the one wallet listed, a request that reaches "w1" is refused with -32602,
    // also when it names just the address ADDR1.
    void allowWallet(const std::string& w) { m_allowedWallets.push_back(w); }
    std::string certHash;
};

// A session that may run only the listed methods with a signature.
class MethodListSession : public LimitedSession {
public:
    using LimitedSession::LimitedSession;
    ZyrJsonObject executionContext() const override
    {
        // Adds to the parent's context, so the key hash stays in it next to the method list.
        ZyrJsonObject o = LimitedSession::executionContext();
        ZyrJsonArray list;
        for (const std::string& m : allowedMethods)
            list.append(ZyrJsonValue(m));
        o.insert("allowedMethods", std::move(list));
        return o;
    }
    std::vector<std::string> allowedMethods;
};

// The signed data of a request: {"method", "params": {"text"}, "timestamp", "nonce"}.
std::string signedData(const char* method, const char* text, qint64 at, const char* nonce)
{
    // Joined by hand without escaping, so method, text and nonce must hold no quotes or
    // backslashes. For ("zyr_echo", "hi", 1700000000, "n2") it gives
    // {"method":"zyr_echo","params":{"text":"hi"},"timestamp":1700000000,"nonce":"n2"}. The time
    // is a number, in seconds.
    return std::string(R"({"method":")") + method + R"(","params":{"text":")" + text + R"("},"timestamp":)" +
           std::to_string(at) + R"(,"nonce":")" + nonce + "\"}";
}

// Hands back the "text" parameter alone, so a test can tell from the reply whose parameters the
// command ran with.
class EchoCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        ZyrJsonObject o;
        o.insert("echo", params.value("text"));
        return o;
    }
};

// Collects the answers of one request. Lists, not single values, so that a test can see an answer
// given twice or through the wrong callback.
struct Outcome {
    std::vector<ZyrJsonValue> successes;
    std::vector<std::pair<int, QString>> errors;
};

// Both callbacks keep a reference to `out`, so the Outcome has to live until the last answer has
// come, including one still waiting in the event loop.
CommandRequest makeRequest(const QString& command, const QVariantMap& params, IExecutionSession* session,
                           Outcome& out)
{
    return CommandRequest::forSession(
        command, params, session, [&out](const ZyrJsonValue& v) { out.successes.push_back(v); },
        [&out](int code, const QString& message) { out.errors.emplace_back(code, message); });
}

// Whether the router takes a signed zyr_echo call of `session` whose signed data is `data`.
bool signedEchoValid(const zyr_cert_t* certificate, IExecutionSession& session, const std::string& data)
{
    // The check is not a pure question: a signature it accepts is recorded as used, and asking
    // again with the same data gives false. Method and text are fixed here, so `data` must be
    // signed for "zyr_echo" and "hi" to pass.
    Outcome out;
    CommandRequest r = makeRequest("RouterTestEcho",
                                   {{"text", "hi"},
                                    {"_web3MethodName", "zyr_echo"},
                                    {"_signedData", QString::fromStdString(data)},
                                    {"_signature", signText(certificate, data)}},
                                   &session, out);
    return CommandRouter::instance()->isSignatureValid(r);
}

// The router, the worker factory and the UI manager are singletons that outlive a test. SetUp
// therefore points them at this test's source, clock and record, and TearDown finishes what is
// open before it takes the source and the poster away again.
class RouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the poster below posts to the application object.
        ensureCoreApp();
        // Each call makes a new FakeSource, so what a test wants to vary has to sit in a static
        // member.
        ZyrEnrichmentSource::setFactory([](ZyrManagerProvider*) { return std::make_unique<FakeSource>(); });
        // The queued connection runs an answer when the main loop next turns, never inside the
        // worker's call. Outcomes are thus written on the main thread and need no lock, but a test
        // has to run the loop to see them.
        ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), task, Qt::QueuedConnection);
        });
        ZyrWorkerFactory::instance().registerCommandClass<EchoCommand>("RouterTestEcho");
        // One data manager for the whole process, made after the application object and never
        // deleted, so the router's pointer stays valid from test to test.
        static ZyrDataManager* dataManager = new ZyrDataManager();
        CommandRouter::instance()->initialize(dataManager);
        // The rules of time read a clock the test steps, from `clock`; each test starts with
        // a record of used signatures of its own.
        steppedClock = std::make_unique<zyr_test::stepped_clock>(zyr_nanotime_t(clock) * 1000000000ull);
        // Checked before the path is used. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(recordDir.isValid());
        CommandRouter::instance()->setUsedSignaturesPath(recordPath());
    }
    QString recordPath() const { return recordDir.filePath("dapp-signatures.json"); }
    // Sets the wall clock to `seconds` since the epoch (also backwards).
    void setWall(qint64 seconds) { zyr_clock_set_stepped(zyr_nanotime_t(seconds) * 1000000000ull); }
    void TearDown() override
    {
        // A call still waiting for the user would make the next test's call fail with "Another
        // operation is pending", so it is refused here.
        if (ZyrOperationUIManager::instance()->hasPending())
            ZyrOperationUIManager::instance()->userOperationApproved(false);
        // Runs posted answers and deferred deletions while the source and the poster are still
        // set.
        flushEvents();
        ZyrEnrichmentSource::setFactory(nullptr);
        ZyrTaskRunner::setMainThreadPoster(nullptr);
        steppedClock.reset();
    }

    // `read` and `write` name the same command and differ in type and approval, so the tests
    // compare the two routes with one command class. `route` gets pointers to these descriptors;
    // as fixture members they last through the flush in TearDown.
    CommandDescriptor read{"RouterTestEcho", CommandType::Read, "test", ApprovalRequirement::None, "", {},
                           false, false, true};
    CommandDescriptor write{"RouterTestEcho", CommandType::Write, "test", ApprovalRequirement::Default, "", {},
                            false, false, true};
    // The first of the three flags sends a write to the queue; the factory test below shows that
    // it decides between WriteQueued and WriteNoQueue.
    CommandDescriptor queued{"RouterTestQueued", CommandType::Write, "test", ApprovalRequirement::Default, "", {},
                             true, true, true};
    // The tests hand the quota decision straight to `route`, so no quota is counted on the way.
    QuotaDecision autoApproved{QuotaDecision::AutoApproved, ""};
    QuotaDecision needsApproval{QuotaDecision::ApprovalRequired, ""};
    // Seconds since the epoch. Signing times in the tests are given relative to it.
    qint64 clock = 1700000000;
    std::unique_ptr<zyr_test::stepped_clock> steppedClock;
    QTemporaryDir recordDir;
};

// The approval values run against the expected types: Always on the read, None on the queued
// write. If approval had a say, a row would show it. The read has the queue flag set and still
// counts as Read, so the flag matters for writes alone.
TEST(ProcessorFactory, TypeFollowsKindAndQueueFlagOnly)
{
    const CommandDescriptor readQueued{"R", CommandType::Read, "c", ApprovalRequirement::Always, "", {}, true, false,
                                       false};
    const CommandDescriptor writeNoQueue{"W", CommandType::Write, "c", ApprovalRequirement::Always, "", {}, false,
                                         false, false};
    const CommandDescriptor writeQueued{"Q", CommandType::Write, "c", ApprovalRequirement::None, "", {}, true, false,
                                        false};
    EXPECT_EQ(OperationProcessorFactory::determineType(&readQueued), OperationType::Read);
    EXPECT_EQ(OperationProcessorFactory::determineType(&writeNoQueue), OperationType::WriteNoQueue);
    EXPECT_EQ(OperationProcessorFactory::determineType(&writeQueued), OperationType::WriteQueued);
}

TEST_F(RouterTest, QueuedWriteEnrichment)
{
    // This session may use "nodew" and nothing else, which serves both the refused row (ADDR1
    // belongs to "w1") and the allowed one (ADDR2).
    LimitedSession limited("router-limited");
    limited.allowWallet("nodew");
    struct Case {
        const char* name;
        QVariantMap params;
        IExecutionSession* session;
        int code;  // 0: prepared
        const char* message;
    };
    IExecutionSession* ui = SessionRegistry::instance()->uiSession();
    // Each failing row passes the checks before the one it is about, so its code tells how far the
    // enrichment got. Network names are compared with their case. When wallet and address are both
    // given, the name is looked up first: "zz" with address "A" is reported as an unknown wallet,
    // not as a foreign address.
    const Case cases[] = {
        {"no wallet", {{"network", "Dunmoor"}}, ui, 2, "Wallet address is empty"},
        {"no network", {{"wallet", "w1"}}, ui, 3, "Network is empty"},
        {"network case", {{"network", "dunmoor"}, {"wallet", "w1"}}, ui, 4, "Network dunmoor not found"},
        {"unknown address", {{"network", "Dunmoor"}, {"wallet_address", "NOPE"}}, ui, 5, "Wallet not found for address"},
        {"unknown wallet", {{"network", "Dunmoor"}, {"wallet", "zz"}, {"wallet_address", "A"}}, ui, 5,
         "Wallet zz not found"},
        {"no address on network", {{"network", "Ostrel"}, {"wallet", "w1"}}, ui, 6, "Wallet address not found"},
        {"address of another wallet", {{"network", "Dunmoor"}, {"wallet", "w1"}, {"wallet_address", "ADDR2"}}, ui, 6,
         "Address ADDR2 does not belong to wallet w1"},
        {"wallet right checked on the wallet behind the address",
         {{"network", "Dunmoor"}, {"wallet_address", "ADDR1"}}, &limited, -32602,
         "Access to wallet w1 is not allowed"},
        {"allowed wallet by address", {{"network", "Dunmoor"}, {"wallet_address", "ADDR2"}}, &limited, 0, ""},
    };
    for (const Case& c : cases) {
        Outcome out;
        // On failure the processor disposes of itself through the event loop; on success it
        // belongs to the test, which deletes it. The QPointer tells the two apart without touching
        // a dead object.
        auto* p = new QueuedWriteProcessor(makeRequest("RouterTestQueued", c.params, c.session, out), &queued, {});
        QPointer<QueuedWriteProcessor> guard(p);
        const bool ok = p->prepare(CommandRouter::instance()->dataManager());
        if (c.code == 0) {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_TRUE(out.errors.empty()) << c.name;
            // These values belong to the single row with code 0, "nodew" reached through ADDR2.
            // Another succeeding row would need expectations of its own.
            EXPECT_EQ(p->operationContext().walletAddress, "ADDR2");
            EXPECT_FALSE(p->operationContext().needsSign);
            EXPECT_EQ(p->operationContext().walletPath, "");
            // The request gave just an address; the wallet's name has been filled in from it.
            EXPECT_EQ(p->effectiveParams().value("wallet"), "nodew");
            delete p;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        // Exactly one error: a failure must not be told twice, nor may later checks add theirs.
        ASSERT_EQ(out.errors.size(), 1u) << c.name;
        EXPECT_EQ(out.errors[0].first, c.code) << c.name;
        EXPECT_EQ(out.errors[0].second, c.message) << c.name;
        flushEvents();
        EXPECT_TRUE(guard.isNull()) << c.name;  // a failed enrichment ends the processor
    }
}

TEST_F(RouterTest, FeeEnrichment)
{
    struct Case {
        const char* fee;  // null: not given
        const char* median;
        const char* expected;  // null: "Fee not found"
    };
    // A given fee wins over the median. With a decimal point it counts as coins and is scaled by
    // 10^18: "0.1" becomes 100000000000000000. Without a point it is taken as smallest units:
    // "250" stays "250", and "0" stays "0". With no fee given, a median of "0" or "0.0" is
    // replaced by 50000000000000000, which is 0.05 coins, while "0.00" comes through unchanged.
    const Case cases[] = {
        {"0.1", "7", "100000000000000000"}, {"250", "7", "250"}, {"0", "7", "0"},
        {nullptr, "0", "50000000000000000"}, {nullptr, "0.0", "50000000000000000"}, {nullptr, "0.00", "0.00"},
        {nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        // Set before `prepare`, which is when the source is asked.
        FakeSource::median = c.median;
        QVariantMap params{{"network", "Dunmoor"}, {"wallet", "w1"}};
        // A null fee leaves the key out altogether, which is not the same as a fee of "0": the
        // first falls back to the median, the second is kept.
        if (c.fee)
            params.insert("fee", c.fee);
        Outcome out;
        auto* p = new QueuedWriteProcessor(
            makeRequest("RouterTestQueued", params, SessionRegistry::instance()->uiSession(), out), &queued, {});
        const bool ok = p->prepare(CommandRouter::instance()->dataManager());
        if (!c.expected) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(out.errors.size(), 1u);
            EXPECT_EQ(out.errors[0], std::make_pair(7, QString("Fee not found")));
            // The failed processor is on its way out through the loop, so `p` is not deleted here.
            flushEvents();
            continue;
        }
        ASSERT_TRUE(ok) << c.median;
        // A reference into the processor, valid until `delete p`.
        const OperationContext& ctx = p->operationContext();
        EXPECT_EQ(ctx.effectiveParams.at("fee"), c.expected);
        // The request named the wallet alone; its address on Dunmoor was added to the parameters.
        EXPECT_EQ(ctx.effectiveParams.at("wallet_address"), "ADDR1");
        EXPECT_EQ(ctx.walletAddress, "ADDR1");
        EXPECT_EQ(ctx.walletPath, "/wallets/w1.dwallet");
        EXPECT_TRUE(ctx.needsSign);
        EXPECT_EQ(ctx.feeNet, "1000");
        EXPECT_EQ(ctx.feeNetAddr, "FEEADDR");
        EXPECT_EQ(ctx.nativeTicker, "ZYR");
        EXPECT_TRUE(p->prepare(nullptr));  // a second prepare looks nothing up
        delete p;
    }
    // Later tests in this process read the same static value.
    FakeSource::median = "7";
}

TEST_F(RouterTest, CancelAndUnpreparedExecute)
{
    Outcome out;
    CommandRequest request = makeRequest("RouterTestQueued", {}, nullptr, out);
    // Without an error callback the processor has one way left to answer: the cancel below arrives
    // through `onSuccess`, as an object with "success" false.
    request.onError = nullptr;
    auto* p = new QueuedWriteProcessor(request, &queued, {});
    std::vector<ExecutionResult> results;
    // Execution without a successful prepare is refused at once with -32603. The refusal goes to
    // the completion callback given here; the request's own callback stays silent.
    p->execute([&results](const ExecutionResult& r) { results.push_back(r); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].errorCode, -32603);
    EXPECT_TRUE(out.successes.empty());
    p->cancel("");
    ASSERT_EQ(out.successes.size(), 1u);
    EXPECT_EQ(out.successes[0],
              zyrJson(R"({"error":"Transaction cancelled","errorCode":-32001,"success":false})"));
    // Lets what the cancel left in the event loop run while `out` still exists.
    flushEvents();
}

TEST_F(RouterTest, ReadRunsAndWriteWaitsForTheUser)
{
    Outcome read1;
    CommandRouter::instance()->route(
        makeRequest("RouterTestEcho", {{"text", "hi"}}, SessionRegistry::instance()->uiSession(), read1), &read,
        autoApproved);
    // `route` returns before the command has run; the reply comes from the worker pool through the
    // main loop.
    ASSERT_TRUE(processUntil([&] { return !read1.successes.empty(); }));
    EXPECT_EQ(read1.successes[0], zyrJson(R"({"echo":"hi"})"));

    // The signal asks the user interface to show an operation, so its count tells how often the
    // user was asked.
    QSignalSpy shown(ZyrOperationUIManager::instance(), &ZyrOperationUIManager::sendOperationData);
    Outcome write1, write2, auto1;
    CommandRouter::instance()->route(
        makeRequest("RouterTestEcho", {{"text", "w"}}, SessionRegistry::instance()->uiSession(), write1), &write,
        needsApproval);
    // The question is raised inside `route`, with no turn of the event loop, and nothing has run
    // yet.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(write1.successes.empty());
    // A second one needing approval is turned away; an auto-approved one still runs.
    CommandRouter::instance()->route(
        makeRequest("RouterTestEcho", {{"text", "w2"}}, SessionRegistry::instance()->uiSession(), write2), &write,
        needsApproval);
    // The refusal comes at once too. There is room for one waiting operation, and the first keeps
    // its place.
    ASSERT_EQ(write2.errors.size(), 1u);
    EXPECT_EQ(write2.errors[0], std::make_pair(-32001, QString("Another operation is pending")));
    CommandRouter::instance()->route(
        makeRequest("RouterTestEcho", {{"text", "a"}}, SessionRegistry::instance()->uiSession(), auto1), &write,
        autoApproved);
    ASSERT_TRUE(processUntil([&] { return !auto1.successes.empty(); }));

    // The approval carries no identifier: it goes to the one operation that is waiting, which is
    // still `write1`.
    ZyrOperationUIManager::instance()->userOperationApproved(true);
    ASSERT_TRUE(processUntil([&] { return !write1.successes.empty(); }));
    // "w" shows that the waiting call kept its own parameters while two others went through the
    // router.
    EXPECT_EQ(write1.successes[0], zyrJson(R"({"echo":"w"})"));
}

TEST_F(RouterTest, PrepareFailureAnswersInvalidParams)
{
    Outcome out;
    CommandRouter::instance()->route(
        makeRequest("RouterTestQueued", {{"wallet", "w1"}}, SessionRegistry::instance()->uiSession(), out), &queued,
        autoApproved);
    ASSERT_FALSE(out.errors.empty());
    // Asked directly, as in the enrichment test, the processor reports a missing network with its
    // own code 3. Through `route` the last answer carries -32602 with the same text.
    EXPECT_EQ(out.errors.back(), std::make_pair(-32602, QString("Network is empty")));
    flushEvents();
}

TEST_F(RouterTest, SignedRequestRunsOnceAndOnlyAsSigned)
{
    auto cert = ZyrCertificateInterface::createCertificate("dapp", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_TRUE(cert.success);
    LimitedSession dapp("router-dapp");
    // Reaches the router through the session's context as "pKeyHashCert", so the session is tied
    // to the key that signs below.
    dapp.certHash = ZyrCertificateInterface::getPublicKeyHash(cert.certificate);

    // The signed data and the text actually sent are separate arguments, so a row can make them
    // disagree.
    const auto request = [&](const std::string& signedData, const QString& text, Outcome& out) {
        return makeRequest("RouterTestEcho",
                           {{"text", text},
                            {"_web3MethodName", "zyr_echo"},
                            {"_signedData", QString::fromStdString(signedData)},
                            {"_signature", signText(cert.certificate, signedData)}},
                           &dapp, out);
    };
    const auto data = signedData;

    struct Case {
        const char* name;
        std::string signedData;
        QString text;
        bool runs;
    };
    // The rows share one record of used signatures, so their order counts: the second row is
    // refused because the first was accepted. The later rows that are about something else carry
    // nonces of their own, so reuse is not what stops them. The window is 300 s: signed 10 s ago
    // passes, 301 s ago does not.
    const Case cases[] = {
        {"signed as sent", data("zyr_echo", "hi", clock - 10, "n1"), "hi", true},
        {"the same signature again", data("zyr_echo", "hi", clock - 10, "n1"), "hi", false},
        {"another parameter value", data("zyr_echo", "hi", clock, "n2"), "bye", false},
        {"another method", data("zyr_other", "hi", clock, "n3"), "hi", false},
        {"too old", data("zyr_echo", "hi", clock - 301, "n4"), "hi", false},
        {"no nonce", data("zyr_echo", "hi", clock, ""), "hi", false},
        {"bare text", "hello", "hi", false},
    };
    for (const Case& c : cases) {
        Outcome out;
        CommandRequest r = request(c.signedData, c.text, out);
        EXPECT_EQ(CommandRouter::instance()->isSignatureValid(r), c.runs) << c.name;
    }
    // Accepted through route: it runs without the user.
    Outcome out;
    QSignalSpy shown(ZyrOperationUIManager::instance(), &ZyrOperationUIManager::sendOperationData);
    // The quota decision asks for approval, but the valid signature takes its place, so no
    // operation is shown to the user. Nonce "n9" is needed because "n1" is used up.
    CommandRouter::instance()->route(request(data("zyr_echo", "hi", clock, "n9"), "hi", out), &write, needsApproval);
    ASSERT_TRUE(processUntil([&] { return !out.successes.empty(); }));
    EXPECT_EQ(shown.count(), 0);
    zyr_cert_delete(cert.certificate);
}

// A used signature never runs again, whatever the wall clock reads afterwards and across a
// restart: set back an hour (the signing time is within the window again), forward past
// the window and back, and after the process starts again with its record. Fresh signatures
// still run throughout, and the record is on disk before the call runs.
TEST_F(RouterTest, UsedSignatureNeverRunsAgainWhenTheClockMovesOrAfterARestart)
{
    auto cert = ZyrCertificateInterface::createCertificate("dapp-clock", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_TRUE(cert.success);
    LimitedSession dapp("router-clock");
    dapp.certHash = ZyrCertificateInterface::getPublicKeyHash(cert.certificate);
    // Each accepted call also uses up its signature, so every line below changes the record as
    // well as testing it.
    const auto isValid = [&](const std::string& data) { return signedEchoValid(cert.certificate, dapp, data); };
    const qint64 t0 = clock;

    // Back one hour: a call used 3300 s ago was signed "5 minutes from now".
    const std::string early = signedData("zyr_echo", "hi", t0, "early");
    ASSERT_TRUE(isValid(early));
    EXPECT_TRUE(QFile::exists(recordPath()));
    steppedClock->step_s(3300);
    // A signature accepted 3300 s later must not make the record forget `early`.
    EXPECT_TRUE(isValid(signedData("zyr_echo", "hi", t0 + 3300, "meanwhile")));
    // t0 + 3300 - 3600 is t0 - 300, so `early`, signed at t0, lies 300 s ahead of the clock. Its
    // age no longer rules it out; the record has to.
    setWall(t0 + 3300 - 3600);
    EXPECT_FALSE(isValid(early)) << "clock set back one hour";

    // Forward 12 minutes and back.
    setWall(t0 + 10000);
    const std::string twice = signedData("zyr_echo", "hi", t0 + 10000, "twice");
    ASSERT_TRUE(isValid(twice));
    // 720 s is well past the 300 s window, so here age alone is enough to refuse it.
    steppedClock->step_s(720);
    EXPECT_FALSE(isValid(twice)) << "12 minutes later: outside the window";
    EXPECT_TRUE(isValid(signedData("zyr_echo", "hi", t0 + 10720, "later")));
    // `twice` is now 10 s old again, inside the window.
    setWall(t0 + 10010);
    EXPECT_FALSE(isValid(twice)) << "forward and back";
    // Signed at t0 + 10011, before the newest accepted time of t0 + 10720, and still taken: a
    // clock that ran ahead for a while does not lock out honest calls after it is put right.
    EXPECT_TRUE(isValid(signedData("zyr_echo", "hi", t0 + 10011, "fresh after the jump")));

    // A restart: the record is read again from its file.
    setWall(t0 + 20000);
    // 100 s old when it is used and 110 s old after the step below, so after the reload it is
    // still inside the window and can be refused only by what the file says.
    const std::string beforeRestart = signedData("zyr_echo", "hi", t0 + 19900, "before restart");
    ASSERT_TRUE(isValid(beforeRestart));
    // Setting the path, even to the same one, makes the router read the record anew, which is what
    // a restart does.
    CommandRouter::instance()->setUsedSignaturesPath(recordPath());
    steppedClock->step_s(10);
    EXPECT_FALSE(isValid(beforeRestart)) << "after a restart";
    // Again t0 - 300, now with the record taken from the file: the oldest entry has to have been
    // written and kept as well.
    setWall(t0 + 3300 - 3600);
    EXPECT_FALSE(isValid(early)) << "after a restart, clock set back";
    setWall(t0 + 20020);
    EXPECT_TRUE(isValid(signedData("zyr_echo", "hi", t0 + 20015, "after restart")));

    // A record that cannot be read is kept aside, and signed calls go to the user for one
    // window; a record that cannot be written turns the call to the user too.
    {
        // The inner block closes the file, which writes out its buffer, before the router reads
        // it.
        QFile damaged(recordPath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{not json");
    }
    CommandRouter::instance()->setUsedSignaturesPath(recordPath());
    EXPECT_TRUE(QFile::exists(recordPath() + ".unreadable"));
    // Nothing is wrong with this signature. It is refused because the lost record might have held
    // signatures from the last 300 s.
    EXPECT_FALSE(isValid(signedData("zyr_echo", "hi", t0 + 20020, "after damage")));
    // The window counted from the reading at t0 + 20020 ends at t0 + 20320, so a call signed at t0
    // + 20321 cannot have been in the lost record.
    steppedClock->step_s(301);
    EXPECT_TRUE(isValid(signedData("zyr_echo", "hi", t0 + 20321, "a window later")));
    // The directory "gone" does not exist, so the record cannot be saved, and a call whose use
    // cannot be saved is not accepted.
    CommandRouter::instance()->setUsedSignaturesPath(recordDir.filePath("gone/dapp-signatures.json"));
    EXPECT_FALSE(isValid(signedData("zyr_echo", "hi", t0 + 20321, "unsaved")));
    CommandRouter::instance()->setUsedSignaturesPath(recordPath());
    zyr_cert_delete(cert.certificate);
}

// The record of used signatures is taken only as it was written: edited so that it still
// parses (a nonce changed by one byte, its signing time moved back, the time written as a
// text), it fails its check, so the used signature does not run again and signed calls go to
// the user for one window, as for a record that cannot be read. A FIFO in its place holds
// nothing: it is set aside and counts the same.
TEST_F(RouterTest, AUsedSignatureRecordEditedOrNoRegularFileCountsAsBelowTheFloor)
{
    auto cert = ZyrCertificateInterface::createCertificate("dapp-record", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_TRUE(cert.success);
    LimitedSession dapp("router-record");
    dapp.certHash = ZyrCertificateInterface::getPublicKeyHash(cert.certificate);
    const auto isValid = [&](const std::string& data) { return signedEchoValid(cert.certificate, dapp, data); };
    // A file that cannot be opened gives an empty array, which the search for '{' below turns into
    // a failed assertion.
    const auto readRecord = [&] {
        QFile f(recordPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The record on disk is a digest line followed by JSON. `edit` changes the JSON and `head`
    // what stands before it; `head` leaves it alone unless a row says otherwise.
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> edit;  // of the record's JSON text
        std::function<QByteArray(QByteArray)> head = [](QByteArray h) { return h; };  // of its digest line
    };
    const auto same = [](QByteArray t) { return t; };
    // The time edits look for the number between ':' and '}', for example ":1700000000}", and turn
    // it into ":1}" or into a quoted text.
    const Case cases[] = {
        {"a nonce changed by one byte", [](QByteArray t) { return t.replace("\"used-0", "\"used-X"); }},
        {"its signing time moved back", [&](QByteArray t) {
             return t.replace(":" + QByteArray::number(clock) + "}", ":1}");
         }},
        {"its time written as a text", [&](QByteArray t) {
             return t.replace(":" + QByteArray::number(clock) + "}", ":\"" + QByteArray::number(clock) + "\"}");
         }},
        // The JSON as written, its digest line gone or emptied: a record that states no check is
        // no record of this version's, and cannot be told from an edited one.
        {"its digest line gone", same, [](QByteArray) { return QByteArray(); }},
        {"its digest line emptied", same, [](QByteArray) { return QByteArray("\n"); }},
    };
    qint64 now = clock;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftovers of the row before go first; otherwise its ".unreadable" file would satisfy
        // the check for this one.
        QFile::remove(recordPath());
        QFile::remove(recordPath() + ".unreadable");
        setWall(clock);
        // No file is there now, and that counts as an empty record, not a damaged one: the first
        // signature is accepted at once.
        CommandRouter::instance()->setUsedSignaturesPath(recordPath());
        const std::string used = signedData("zyr_echo", "hi", clock, "used-0");
        ASSERT_TRUE(isValid(used));
        const QByteArray written = readRecord();
        // The first brace marks where the JSON starts.
        const qsizetype json = written.indexOf('{');
        ASSERT_GE(json, 0);
        const QByteArray editedJson = c.edit(written.mid(json));
        const QByteArray edited = c.head(written.left(json)) + editedJson;
        // If the format changed so that an edit found nothing to replace, the record would go back
        // untouched and the row would prove nothing, so it stops here.
        ASSERT_NE(edited, written) << written.toStdString();
        // The edited text has to be good JSON, so that the digest check is what rejects it and not
        // the parser.
        ASSERT_TRUE(QJsonDocument::fromJson(editedJson).isObject()) << "the edit still parses";
        {
            QFile f(recordPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(edited);
        }
        // 10 to 14 s after the signing over the five rows, well inside the window, so age cannot
        // be what refuses `used`.
        now = clock + 10 + round++;
        setWall(now);
        CommandRouter::instance()->setUsedSignaturesPath(recordPath());
        EXPECT_FALSE(isValid(used)) << "the used signature ran again";
        EXPECT_TRUE(QFile::exists(recordPath() + ".unreadable"));
        // Never used before, but refused all the same: the record can no longer say what was used
        // in this window.
        EXPECT_FALSE(isValid(signedData("zyr_echo", "hi", now, "fresh within the window")));
    }

    // A FIFO or a socket as the record: read without blocking, set aside, and the same floor.
    const QByteArray name = QFile::encodeName(recordPath());
    int listening = -1;
    // Each function creates its object at the record's path and tells whether that worked.
    const std::pair<const char*, std::function<bool()>> kinds[] = {
        {"a FIFO", [&] { return ::mkfifo(name.constData(), 0600) == 0; }},
        {"a socket", [&] {
             sockaddr_un addr{};
             // `sun_path` is a short fixed array, and the name needs a closing zero after it,
             // hence >=. The zeroed structure supplies that zero.
             if (name.size() >= qsizetype(sizeof addr.sun_path))
                 return false;
             addr.sun_family = AF_UNIX;
             std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
             listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // `bind` creates the socket file; nothing listens on it. The descriptor stays open
             // until the end of the round.
             return listening >= 0 && ::bind(listening, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
         }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        // Qt lists FIFOs and sockets under the System filter. Removing the one kept from the round
        // before lets the count below speak for this round.
        for (const QString& k : QDir(recordDir.path()).entryList({"dapp-signatures.json.damaged-*"}, QDir::System))
            QFile::remove(recordDir.filePath(k));
        // `mkfifo` and `bind` both fail on a path that already exists.
        QFile::remove(recordPath());
        ASSERT_TRUE(make());
        // 400 s is past the 300 s window that the step before opened, so the refusal below is due
        // to this object and not to an earlier one.
        now += 400;
        setWall(now);
        CommandRouter::instance()->setUsedSignaturesPath(recordPath());
        EXPECT_FALSE(isValid(signedData("zyr_echo", "hi", now, "after a FIFO or a socket")));
        const QStringList kept = QDir(recordDir.path()).entryList({"dapp-signatures.json.damaged-*"}, QDir::System);
        // The object has been moved aside under a new name, not deleted and not left in place.
        EXPECT_EQ(kept.size(), 1);
        setWall(now + 301);
        EXPECT_TRUE(isValid(signedData("zyr_echo", "hi", now + 301, "a window later")));
        // `lstat` looks at the path itself without following a link.
        struct stat st {};
        ASSERT_EQ(::lstat(name.constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the record was not made anew";
        if (listening >= 0)
            ::close(listening);
        // Keeps a later round from closing the same descriptor twice.
        listening = -1;
    }
    CommandRouter::instance()->setUsedSignaturesPath(recordPath());
    zyr_cert_delete(cert.certificate);
}

// A session allowed one method: a signed request for another method passes only through an
// alias of the method table, never through aliases the caller lists in its own parameters.
TEST_F(RouterTest, OnlyTheMethodTableSuppliesAliasesOfAllowedMethods)
{
    auto cert = ZyrCertificateInterface::createCertificate("dapp-aliases", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_TRUE(cert.success);
    MethodListSession dapp("router-aliases");
    dapp.certHash = ZyrCertificateInterface::getPublicKeyHash(cert.certificate);
    dapp.allowedMethods = {"zyr_read"};
    struct Case {
        const char* name;
        const char* method;
        QStringList callerAliases;
        std::vector<std::string> tableAliases;  // of zyr_echo
        bool runs;
    };
    // The rows differ in who lists the aliases. In the last one the table gives zyr_echo the
    // aliases zyr_print and zyr_read; zyr_read is allowed, so the call passes. The same name
    // listed by the caller in row three changes nothing.
    const Case cases[] = {
        {"the allowed method", "zyr_read", {}, {}, true},
        {"another method", "zyr_echo", {}, {}, false},
        {"caller names the allowed method as an alias", "zyr_echo", {"zyr_read"}, {}, false},
        {"caller's alias, table lists others", "zyr_echo", {"zyr_read"}, {"zyr_print"}, false},
        {"the table's alias", "zyr_echo", {}, {"zyr_print", "zyr_read"}, true},
    };
    int nonce = 0;
    for (const Case& c : cases) {
        // The function given to the router holds its own copy of the list and does not depend on
        // the loop.
        const std::vector<std::string> table = c.tableAliases;
        CommandRouter::instance()->setMethodAliases([table](const std::string& method) {
            return method == "zyr_echo" ? table : std::vector<std::string>();
        });
        // Signed for the very method the request names and with a new nonce each round, so neither
        // a mismatch nor reuse can cause a refusal; the list of allowed methods decides.
        const std::string data = signedData(c.method, "hi", clock, std::to_string(++nonce).c_str());
        Outcome out;
        QVariantMap params{{"text", "hi"},
                           {"_web3MethodName", c.method},
                           {"_signedData", QString::fromStdString(data)},
                           {"_signature", signText(cert.certificate, data)}};
        if (!c.callerAliases.isEmpty())
            params.insert("_web3MethodAliases", c.callerAliases);
        EXPECT_EQ(CommandRouter::instance()->isSignatureValid(makeRequest("RouterTestEcho", params, &dapp, out)), c.runs)
            << c.name;
    }
    // The router outlives the test and would otherwise keep the last row's table.
    CommandRouter::instance()->setMethodAliases(nullptr);
    zyr_cert_delete(cert.certificate);
}

}  // namespace

namespace {

TEST_F(RouterTest, ManagerCommandsReachTheRoutersHubAndStopOnRequest)
{
    ZyrBaseManagerCommand command("ZyrGetListNetworkManager");
    ASSERT_NE(command.getManagerProvider(), nullptr);
    // The same object, not another of its kind: the command takes the hub that SetUp gave to the
    // router.
    EXPECT_EQ(command.getManagerProvider(), CommandRouter::instance()->dataManager());
    EXPECT_FALSE(command.stopRequested());
    command.forceStopAllOperations();
    // A second stop request must do no harm and leaves the command stopped.
    command.forceStopAllOperations();
    EXPECT_TRUE(command.stopRequested());
}

}  // namespace

namespace {

TEST_F(RouterTest, QueuedWriteReachesTheWalletsQueue)
{
    QTemporaryDir dir;
    // Drops a controller that an earlier test may have left, so the next line starts with a new
    // queue.
    ZyrTransactionQueueController::deleteTransactionController();
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    // Set before the first operation is added, so the queue saves into this test's directory.
    queue->setPathToSaves(dir.path(), true);
    OperationContext head;
    head.walletAddress = "ADDR1";
    head.queueHash = "0xHEAD";
    // A transaction hash marks the head as already sent. It still holds the first place, so the
    // next operation for ADDR1 has to wait behind it.
    head.txHash = "0xAB";
    ASSERT_TRUE(queue->addOperation(head, false));

    Outcome out;
    CommandRouter::instance()->route(
        makeRequest("RouterTestQueued", {{"network", "Dunmoor"}, {"wallet", "w1"}, {"fee", "0.1"}},
                    SessionRegistry::instance()->uiSession(), out),
        &queued, autoApproved);
    // The answer is there as soon as `route` returns: it says that the operation was queued, not
    // that it was carried out.
    ASSERT_EQ(out.successes.size(), 1u);
    const ZyrJsonObject answer =
        out.successes[0].toObject().value("result").toObject();
    EXPECT_TRUE(answer.value("toQueue").toBool());
    const auto ops = queue->operations("ADDR1");
    ASSERT_EQ(ops.size(), 2);
    // New operations go to the end, so index 1 is the one just routed, and the caller got its
    // queue hash to follow it by.
    EXPECT_EQ(answer.value("queueHash").toString(), ops[1].queueHash);
    // "0.1" has been converted before queuing, so the stored operation already holds the enriched
    // parameters.
    EXPECT_EQ(ops[1].effectiveParams.at("fee"), "100000000000000000");
    EXPECT_EQ(ops[1].sessionId, "ui-session");
    flushEvents();
    // Done while `dir` still exists, and so that later tests do not inherit this queue.
    ZyrTransactionQueueController::deleteTransactionController();
}

}  // namespace
