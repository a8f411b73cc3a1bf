// Command requests and the dispatcher: ids, rights, existence, quotas, the history record,
// the hand-off to the handlers and the single outcome of every request.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/json/json_document.h"
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>

#include <vector>

using namespace CommandExecution;

namespace {

// Drives the process-wide dispatcher with capturing handlers in place of the real ones, so no
// command runs. An accepted request lands in the fixture's list with its wrapped callbacks and the
// approval decision, and the test then plays the command by calling those callbacks; a refused
// request answers its caller and never reaches the list. Handlers, validators and the history
// belong to the process, so the fixture installs its own before each test and takes them out
// afterwards, and history checks start from a count read beforehand.
class NoopCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
};

// A non-null factory is what gets a name past the "not available yet" refusal; the object it would
// make is not used by these tests.
ZyrAbstractCommand* makeNoop(const std::string& name) { return new NoopCommand(name); }

// Denies requests that carry "amount"; counts what it is told was executed.
class AmountQuota : public ISessionQuota {
public:
    std::string quotaType() const override { return "Amount"; }
    std::string description() const override { return "amount limit"; }
    QuotaDecision check(const ICommandDescriptor*, const ZyrJsonObject& params) const override
    {
        // Only the presence of the key counts, so the text "1" and the number 1 are both denied.
        if (params.contains("amount"))
            return {QuotaDecision::Denied, "Limit reached"};
        return {QuotaDecision::AutoApproved, ""};
    }
    // Called for accepted requests only, which lets a test tell a quota that was merely asked from
    // one that was used up.
    void recordExecution(const ICommandDescriptor*, const ZyrJsonObject&) override { ++executed; }
    int executed = 0;
};

class DappSession : public ExecutionSessionBase {
public:
    DappSession() : ExecutionSessionBase("dapp-test")
    {
        // The refusal texts list these names in this order, as in "[A, B]". Network "C" passes the
        // fixture's validator but is not listed here, so it separates a missing right from a
        // missing network.
        m_allowedNetworks = {"A", "B"};
        m_allowedWallets = {"w1"};
    }
    SessionSource source() const override { return SessionSource::Web3; }
    std::string protocolId() const override { return "web3"; }
};

// Holds a copy of the request, so its callbacks can still be called after dispatch has returned.
struct Handled {
    CommandRequest request;
    std::string command;
    QuotaDecision decision;
};

// What the callbacks of one request received.
struct Answers {
    std::vector<ZyrJsonValue> results;
    std::vector<std::pair<int, QString>> errors;
    CommandRequest::SuccessCallback ok()
    {
        // The callback points back to this object, so the object has to outlive every call made
        // through the captured request.
        return [this](const ZyrJsonValue& v) { results.push_back(v); };
    }
    CommandRequest::ErrorCallback err()
    {
        return [this](int code, const QString& m) { errors.emplace_back(code, m); };
    }
};

class DispatcherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registration is meant to happen once per process, while the suite may be set up again
        // when the tests are repeated.
        static bool once = false;
        if (once)
            return;
        once = true;
        registerCommandEntry("ZyrTestRead", makeNoop, CommandType::Read, "general", ApprovalRequirement::None, "", true,
                             false);
        registerCommandEntry("ZyrTestWrite", makeNoop, CommandType::Write, "wallet", ApprovalRequirement::Default, "",
                             false, false);
        // The last argument spares the command the test whether its network and wallet exist;
        // ZyrTestWrite is registered the same way without it.
        registerCommandEntry("ZyrTestSkipCheck", makeNoop, CommandType::Write, "wallet", ApprovalRequirement::Default,
                             "", false, true);
        // The arguments are the same as for ZyrTestWrite, so only the name sets this command
        // apart: wallet "ghost" is refused there and let through here.
        registerCommandEntry("ZyrCreateWalletTestCommand", makeNoop, CommandType::Write, "wallet",
                             ApprovalRequirement::Default, "", false, false);
        // The additional last argument marks the read as changing state, which makes it need
        // approval from a dApp although its requirement is None.
        registerCommandEntry("ZyrTestChanging", makeNoop, CommandType::Read, "node", ApprovalRequirement::None, "", true,
                             false, true);
        registerCommandEntry("ZyrTestNoClass", nullptr, CommandType::Read, "general", ApprovalRequirement::None, "",
                             true, false);
    }

    void SetUp() override
    {
        handled.clear();
        // Captures the fixture itself, so this handler must not stay in the dispatcher once the
        // test object is gone.
        auto capture = [this](const CommandRequest& r, const ICommandDescriptor* d, const QuotaDecision& q) {
            handled.push_back({r, d->commandName(), q});
        };
        dispatcher()->setReadCommandHandler(capture);
        // Reads and writes share one handler, so the list keeps the order of dispatch whatever the
        // command type.
        dispatcher()->setWriteCommandHandler(capture);
        // Every network exists except "Z", and every wallet except "ghost".
        dispatcher()->networkValidator = [](const QString& n) { return n != "Z"; };
        dispatcher()->walletValidator = [](const QString& w) { return w != "ghost"; };
    }
    void TearDown() override
    {
        // Handlers are replaced with one that does nothing because setting null is ignored and
        // would leave the capture of a destroyed fixture in place.
        auto none = [](const CommandRequest&, const ICommandDescriptor*, const QuotaDecision&) {};
        dispatcher()->setReadCommandHandler(none);
        dispatcher()->setWriteCommandHandler(none);
        // Unlike the handlers, the validators can be cleared; a null one switches its existence
        // test off.
        dispatcher()->networkValidator = nullptr;
        dispatcher()->walletValidator = nullptr;
    }
    static AppCommandDispatcher* dispatcher() { return AppCommandDispatcher::instance(); }

    std::vector<Handled> handled;
};

}  // namespace

TEST_F(DispatcherTest, GivesIdsRecordsHistoryAndHandsOverWrappedCallbacks)
{
    const int before = CommandHistoryService::instance().count();
    Answers a;
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestRead", {{"network", "A"}}, a.ok(), a.err()));
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestRead", {}, a.ok(), a.err()));
    CommandRequest named = CommandRequest::forSystem("ZyrTestWrite", {}, nullptr, nullptr);
    // An id given by the caller is kept, and the history entry is found under it below.
    named.requestId = "mine";
    dispatcher()->dispatch(named);
    ASSERT_EQ(handled.size(), 3u);

    // The form is a running number followed by the time in milliseconds, for example
    // req-7-1700000000000. Two requests in a row must differ by one in the first number, and the
    // time may be up to a minute off the clock.
    const QRegularExpression idForm("^req-(\\d+)-(\\d+)$");
    const auto m1 = idForm.match(handled[0].request.requestId);
    const auto m2 = idForm.match(handled[1].request.requestId);
    ASSERT_TRUE(m1.hasMatch() && m2.hasMatch());
    EXPECT_EQ(m2.captured(1).toInt(), m1.captured(1).toInt() + 1);
    EXPECT_NEAR(m1.captured(2).toLongLong(), QDateTime::currentMSecsSinceEpoch(), 60000);
    EXPECT_EQ(handled[2].request.requestId, "mine");

    EXPECT_EQ(handled[0].decision.decision, QuotaDecision::AutoApproved);
    EXPECT_EQ(handled[0].request.session, dispatcher()->uiSession());
    EXPECT_EQ(handled[2].request.session, SessionRegistry::instance()->systemSession());
    // The history is capped: with one free place left, three new requests still bring the count
    // only to the maximum.
    EXPECT_EQ(CommandHistoryService::instance().count(), std::min(before + 3, CommandHistoryService::kDefaultMaxSize));

    // The handler answers through the wrappers: the caller gets the result unchanged; the
    // history records a read's success with nothing of its result.
    handled[0].request.onSuccess(zyrJson(R"({"balance":"5"})"));
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0], zyrJson(R"({"balance":"5"})"));
    // A read's entry is complete as soon as the callback returns, so it can be looked up without
    // the wait that writes need.
    const CommandHistoryEntry entry =
        CommandHistoryService::instance().getByRequestId(handled[0].request.requestId.toStdString());
    EXPECT_TRUE(entry.completed && entry.success);
    EXPECT_TRUE(entry.response.isNull());
    EXPECT_EQ(entry.network, "A");

    handled[1].request.onSuccess(ZyrJsonValue("done"));
    EXPECT_EQ(a.results.back(), ZyrJsonValue("done"));
    EXPECT_TRUE(CommandHistoryService::instance()
                    .getByRequestId(handled[1].request.requestId.toStdString())
                    .response.isNull());

    // A request without callbacks still completes its history entry.
    handled[2].request.onError(-32001, "User rejected");
    const CommandHistoryEntry failed = CommandHistoryService::instance().getByRequestId("mine");
    EXPECT_TRUE(failed.completed);
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.errorCode, -32001);
}

// A write's result is kept in the history as its size and first bytes, made off the caller's
// thread: a large answer's whole text is never written, and the caller has it at once.
TEST_F(DispatcherTest, HistoryKeepsABoundedSummaryOfAWritesResult)
{
    // Each element takes 58 bytes as compact text, so the whole answer comes to about 1.18 million
    // bytes, far above what the history may keep.
    ZyrJsonArray orders;
    for (int i = 0; i < 20000; ++i)
        orders.append(zyrJson(R"({"order_hash":"0x0abc","amount":"1.5","network":"Dunmoor"})"));
    ZyrJsonObject big;
    big.insert("orders", orders);
    const ZyrJsonValue large(big);
    const std::string largeText = ZyrJsonDocument(large).toJson(false);

    struct Case {
        const char* name;
        ZyrJsonValue result;
        long long bytes;
        std::string head;
    };
    // Objects are measured as compact JSON, 34 bytes for the small one. A plain string is measured
    // without quotes, so "queued" counts 6 and not 8, and null counts as the four letters of its
    // text.
    const Case cases[] = {
        {"small object", zyrJson(R"({"hash":"0xC0FFEE","success":true})"), 34, R"({"hash":"0xC0FFEE","success":true})"},
        {"text", ZyrJsonValue("queued"), 6, "queued"},
        {"null", ZyrJsonValue(), 4, "null"},
        {"large object", large, (long long)largeText.size(), largeText.substr(0, CommandHistoryService::kResponseLimit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers a;
        // Dropping the previous case's request keeps the current one at index 0.
        handled.clear();
        dispatcher()->dispatch(CommandRequest::forUI("ZyrTestWrite", {}, a.ok(), a.err()));
        ASSERT_EQ(handled.size(), 1u);
        const std::string id = handled[0].request.requestId.toStdString();
        handled[0].request.onSuccess(c.result);
        ASSERT_EQ(a.results.size(), 1u);
        // Checked before the wait on purpose: the caller has the full result even if the summary
        // is not made yet.
        EXPECT_EQ(a.results[0], c.result);
        // The entry is completed on another thread, so the test polls for it, for up to five
        // seconds.
        ASSERT_TRUE(zyr_test::wait_until(
            [&] { return CommandHistoryService::instance().getByRequestId(id).completed; },
            std::chrono::milliseconds(5000)));
        const CommandHistoryEntry entry = CommandHistoryService::instance().getByRequestId(id);
        EXPECT_TRUE(entry.success);
        EXPECT_GE(entry.durationMs, 0);
        const ZyrJsonObject summary = entry.response.toObject();
        EXPECT_EQ(summary.size(), 2);
        EXPECT_EQ(summary.value("bytes").toInt64(), c.bytes);
        EXPECT_EQ(summary.value("head").toString(), c.head);
        // The limit covers the whole entry with its other fields, not just the head.
        EXPECT_LE(ZyrJsonDocument(entry.toJson()).toJson(false).size(), 8192u);
    }
}

TEST(CommandHistorySummary, CutsTheHeadAtAWholeCharacter)
{
    const size_t limit = CommandHistoryService::kResponseLimit;
    // "€" is three bytes: one that would straddle the limit is left out whole.
    for (size_t before : {limit - 1, limit - 2, limit - 3}) {
        SCOPED_TRACE(before);
        // The sign takes the bytes from before to before + 2, so it fits only when before is limit
        // - 3. The tail makes the text longer than the limit in all three cases.
        const std::string text = std::string(before, 'a') + "\xE2\x82\xAC" + "tail";
        const ZyrJsonObject summary = CommandHistoryService::resultSummary(ZyrJsonValue(text)).toObject();
        // The size is that of the full text, before + 7 bytes here, however short the head is.
        EXPECT_EQ(summary.value("bytes").toInt64(), (long long)text.size());
        const std::string head = summary.value("head").toString();
        // For limit - 3 the head ends right after the sign and is exactly limit bytes long. For
        // limit - 1 and limit - 2 it stops in front of the sign and stays one or two bytes short.
        EXPECT_EQ(head, text.substr(0, before == limit - 3 ? limit : before));
    }
    // Quotes and escapes are counted as the compact text writes them.
    const ZyrJsonValue escaped = zyrJson(R"({"a\"b":["x\ny",1.5,null]})");
    const std::string text = ZyrJsonDocument(escaped).toJson(false);
    const ZyrJsonObject summary = CommandHistoryService::resultSummary(escaped).toObject();
    EXPECT_EQ(summary.value("bytes").toInt64(), (long long)text.size());
    // This text is shorter than the limit, so the head is all of it.
    EXPECT_EQ(summary.value("head").toString(), text);
}

TEST_F(DispatcherTest, RefusalsAnswerAtOnceWithoutHistoryOrQuotaUse)
{
    DappSession dapp;
    // The test keeps its own pointer to the quota to read the counter after the session has used
    // it.
    auto quota = std::make_shared<AmountQuota>();
    dapp.addQuota(quota);
    IExecutionSession* ui = dispatcher()->uiSession();
    struct Case {
        const char* command;
        QVariantMap params;
        IExecutionSession* session;
        int code;
        QString message;
    };
    // Names must match exactly, so a different case or a trailing space is not found. For a dApp
    // the session's rights are tested before existence: "ghost" gives the rights message here and
    // "not found" for the UI.
    const Case cases[] = {
        {"NoSuchCommand", {}, ui, -32601, "Command 'NoSuchCommand' not found"},
        {"zyrtestread", {}, ui, -32601, "Command 'zyrtestread' not found"},
        {"ZyrTestRead ", {}, ui, -32601, "Command 'ZyrTestRead ' not found"},
        {"ZyrTestNoClass", {}, ui, -32601, "Command 'ZyrTestNoClass' is not available yet"},
        {"ZyrTestRead", {{"network", "Z"}}, ui, -32602, "Network 'Z' not found"},
        {"ZyrTestRead",
         {{"network", "C"}},
         &dapp,
         -32602,
         "Network 'C' is not available for this session. Available networks: [A, B]"},
        {"ZyrTestWrite", {{"wallet", "ghost"}}, ui, -32602, "Wallet 'ghost' not found"},
        {"ZyrTestWrite",
         {{"wallet", "w2"}},
         &dapp,
         -32602,
         "Wallet 'w2' is not available for this session. Available wallets: [w1]"},
        // A site naming a wallet it has no right to is told only that, whether the wallet
        // exists or not: it never learns the names of the user's other wallets.
        {"ZyrTestWrite",
         {{"wallet", "ghost"}},
         &dapp,
         -32602,
         "Wallet 'ghost' is not available for this session. Available wallets: [w1]"},
        // The skip flag spares the existence test, never the session's own rights.
        {"ZyrTestSkipCheck",
         {{"network", "Z"}},
         &dapp,
         -32602,
         "Network 'Z' is not available for this session. Available networks: [A, B]"},
        {"ZyrTestRead", {{"amount", "1"}}, &dapp, -32000, "Limit reached"},
        {"ZyrTestRead", {}, nullptr, -32602, "Command 'ZyrTestRead' is not allowed without a session"},
    };
    QStringList completed;
    // The slot writes to a local list, so it has to be disconnected before the test ends.
    QObject::connect(dispatcher(), &AppCommandDispatcher::commandCompleted, dispatcher(),
                     [&completed](const QString& id, bool ok) { completed << (ok ? "ok:" : "failed:") + id; });
    const int historyBefore = CommandHistoryService::instance().count();
    for (const Case& c : cases) {
        Answers a;
        dispatcher()->dispatch(CommandRequest::forSession(c.command, c.params, c.session, a.ok(), a.err()));
        ASSERT_EQ(a.errors.size(), 1u) << c.command;
        EXPECT_EQ(a.errors[0].first, c.code) << c.command;
        EXPECT_EQ(a.errors[0].second, c.message);
        EXPECT_TRUE(a.results.empty());
    }
    // With no slot named, this removes every connection of the signal whose receiver is the
    // dispatcher itself.
    QObject::disconnect(dispatcher(), &AppCommandDispatcher::commandCompleted, dispatcher(), nullptr);
    // A refusal is also reported by the signal, once per request and as failed.
    EXPECT_EQ(completed.size(), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(completed.filter("ok:").isEmpty());
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(CommandHistoryService::instance().count(), historyBefore);
    // The quota denied one of these requests, and being asked does not count as an execution.
    EXPECT_EQ(quota->executed, 0);

    // Accepted requests are counted by the session's quotas.
    dispatcher()->dispatch(CommandRequest::forSession("ZyrTestRead", {{"network", "A"}}, &dapp, nullptr, nullptr));
    EXPECT_EQ(handled.size(), 1u);
    // The execution is counted at the hand-off: the capturing handler has not answered, and the
    // counter is already at one.
    EXPECT_EQ(quota->executed, 1);
}

TEST_F(DispatcherTest, PassesWhatTheRulesLetThrough)
{
    // One collector serves all four requests, so a refusal of any of them would show in the single
    // check for errors.
    Answers a;
    // Wallet creation names a wallet that does not exist yet; the System session is not
    // restricted by network or wallet; a descriptor may skip the existence tests.
    dispatcher()->dispatch(CommandRequest::forUI("ZyrCreateWalletTestCommand", {{"wallet", "ghost"}}, a.ok(), a.err()));
    dispatcher()->dispatch(CommandRequest::forSystem("ZyrTestWrite", {{"network", "Z"}, {"wallet", "ghost"}}, a.ok(),
                                                     a.err()));
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestSkipCheck", {{"network", "Z"}, {"wallet", "ghost"}}, a.ok(),
                                                 a.err()));
    // Without validators nothing is tested for existence.
    dispatcher()->networkValidator = nullptr;
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestRead", {{"network", "Z"}}, a.ok(), a.err()));
    EXPECT_TRUE(a.errors.empty());
    ASSERT_EQ(handled.size(), 4u);
    // Both are writes with the Default requirement. The UI session needs the user's approval for
    // its write, the System session does not.
    EXPECT_EQ(handled[0].decision.decision, QuotaDecision::ApprovalRequired);
    EXPECT_EQ(handled[1].decision.decision, QuotaDecision::AutoApproved);
}

TEST_F(DispatcherTest, StateChangingReadsNeedApprovalOutsideTheWalletAndSystem)
{
    DappSession dapp;
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestChanging", {}, nullptr, nullptr));
    dispatcher()->dispatch(CommandRequest::forSystem("ZyrTestChanging", {}, nullptr, nullptr));
    dispatcher()->dispatch(CommandRequest::forSession("ZyrTestChanging", {}, &dapp, nullptr, nullptr));
    dispatcher()->dispatch(CommandRequest::forSession("ZyrTestRead", {}, &dapp, nullptr, nullptr));
    ASSERT_EQ(handled.size(), 4u);
    EXPECT_EQ(handled[0].decision.decision, QuotaDecision::AutoApproved);
    EXPECT_EQ(handled[1].decision.decision, QuotaDecision::AutoApproved);
    // The requirement None does not help here; the state-changing mark and the Web3 source
    // together ask for approval. The plain read that follows comes from the same session and
    // passes.
    EXPECT_EQ(handled[2].decision.decision, QuotaDecision::ApprovalRequired);
    EXPECT_EQ(handled[3].decision.decision, QuotaDecision::AutoApproved);
}

TEST_F(DispatcherTest, EveryRequestEndsInExactlyOneCallback)
{
    // A caller with only a success callback gets a refusal as the object {"error", "errorCode"}.
    DappSession dapp;
    dapp.addQuota(std::make_shared<AmountQuota>());
    Answers refused;
    // With no error callback, the refusal has to come through the success callback, so it counts
    // as a result below.
    dispatcher()->dispatch(CommandRequest::forSession("ZyrTestRead", {{"amount", 1}}, &dapp, refused.ok(), nullptr));
    ASSERT_EQ(refused.results.size(), 1u);
    EXPECT_EQ(refused.results[0], zyrJson(R"({"error":"Limit reached","errorCode":-32000})"));

    // A failure later on the road (router, processor) reaches a UI caller that gave no
    // error callback, once; whatever is reported after the first outcome is dropped.
    Answers later;
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestWrite", {}, later.ok(), nullptr));
    ASSERT_EQ(handled.size(), 1u);
    // The caller gave no error callback, but the handler finds one anyway, because the dispatcher
    // hands over wrappers and not the caller's own functions.
    EXPECT_TRUE(handled[0].request.onError);
    // Only this first outcome may reach the caller; the second error and the late success are
    // dropped although they come through different wrappers.
    handled[0].request.onError(-32001, "User rejected the operation");
    handled[0].request.onError(-32602, "Failed to prepare");
    handled[0].request.onSuccess(ZyrJsonValue("late"));
    ASSERT_EQ(later.results.size(), 1u);
    EXPECT_EQ(later.results[0], zyrJson(R"({"error":"User rejected the operation","errorCode":-32001})"));

    Answers both;
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestRead", {}, both.ok(), both.err()));
    // Index 1, because the write dispatched above is still at the front of the list.
    handled[1].request.onSuccess(ZyrJsonValue("first"));
    handled[1].request.onError(-32001, "too late");
    EXPECT_EQ(both.results.size(), 1u);
    EXPECT_TRUE(both.errors.empty());
}

TEST_F(DispatcherTest, HandlersAreReplacedButNeverCleared)
{
    int calls = 0;
    dispatcher()->setReadCommandHandler(nullptr);
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestRead", {}, nullptr, nullptr));
    // The null was ignored, so the fixture's capture still received the request.
    EXPECT_EQ(handled.size(), 1u);
    dispatcher()->setReadCommandHandler(
        [&calls](const CommandRequest&, const ICommandDescriptor*, const QuotaDecision&) { ++calls; });
    dispatcher()->dispatch(CommandRequest::forUI("ZyrTestRead", {}, nullptr, nullptr));
    EXPECT_EQ(calls, 1);
    // The earlier handler got nothing more, so a new handler takes the place of the old one and is
    // not added to it.
    EXPECT_EQ(handled.size(), 1u);
}
