// Quotas, the quota factory, execution sessions and the session registry.
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/session_quota.h"
#include "app/commands/framework/session_registry.h"
#include "app/json/json_document.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <set>

using namespace CommandExecution;

namespace {

// Takes the approval before the category, the reverse of the constructor order, so that tests can
// leave out the category. The default "wallet" matters in SessionRights, where a session limited
// to "network" must refuse such a descriptor.
CommandDescriptor makeDescriptor(const std::string& name, CommandType type, ApprovalRequirement approval,
                                 std::vector<std::string> aliases = {}, const std::string& category = "wallet")
{
    return CommandDescriptor(name, type, category, approval, "", std::move(aliases), false, false, false);
}

ZyrJsonObject parseObject(const std::string& text) { return ZyrJsonDocument::fromJson(text).object(); }

// A plain session of the base: no quotas unless a test adds them.
class TestSession : public ExecutionSessionBase {
public:
    // The default id is non-empty and is kept as given. Passing "" makes the base generate an id,
    // which SessionIds relies on.
    explicit TestSession(const std::string& id = "test") : ExecutionSessionBase(id) {}
    // The source also supplies the fallback display name: SessionJson expects "Web3" until a name
    // is restored.
    SessionSource source() const override { return SessionSource::Web3; }
    std::string protocolId() const override { return "test"; }
    // Writes the state directly, so a test can suspend a session without going through
    // restoreFromJson.
    void setState(SessionState s) { m_state = s; }
};

// A quota with a fixed answer that counts how often it was asked.
class FixedQuota : public ISessionQuota {
public:
    FixedQuota(std::string type, QuotaDecision::Decision d, std::string message)
        : m_type(std::move(type)), m_answer{d, std::move(message)}
    {
    }
    std::string quotaType() const override { return m_type; }
    std::string description() const override { return "fixed"; }
    // Ignores the command and its parameters, so any difference in a session's result comes from
    // how the session combines answers.
    QuotaDecision check(const ICommandDescriptor*, const ZyrJsonObject&) const override
    {
        ++asked;
        return m_answer;
    }
    // Mutable because check is const in the interface but must still count its calls.
    mutable int asked = 0;

private:
    std::string m_type;
    QuotaDecision m_answer;
};

}  // namespace

// Pins which rule wins. The UI name list beats Always, the descriptor's own requirement beats an
// approving quota, and the system session approves everything it is asked in this test.
TEST(SessionDecision, DecisionTable)
{
    // A fresh UI session already carries a ReadOnlyAutoApprove quota, while the bare session has
    // none.
    UISession ui;
    SystemSession system;
    TestSession bare;
    const ZyrJsonObject params;
    // The empty message in "ui write/none" shows the quota at work: the descriptor needs no
    // approval, but ReadOnlyAutoApprove answers ApprovalRequired with no text for a write, and
    // that stricter answer replaces the approval. In "ui read/default" the same quota approves,
    // yet the default requirement stays.
    struct Case {
        const char* label;
        const IExecutionSession* session;
        CommandDescriptor descriptor;
        QuotaDecision::Decision decision;
        const char* message;
    } cases[] = {
        {"ui read/none", &ui, makeDescriptor("ZyrGetListNetworksCommand", CommandType::Read, ApprovalRequirement::None),
         QuotaDecision::AutoApproved, "No approval required by descriptor"},
        {"ui write/none", &ui, makeDescriptor("ZyrTxCommand", CommandType::Write, ApprovalRequirement::None),
         QuotaDecision::ApprovalRequired, ""},
        {"ui read/default", &ui, makeDescriptor("ZyrReadDefault", CommandType::Read, ApprovalRequirement::Default),
         QuotaDecision::ApprovalRequired, "Default: approval required"},
        {"ui read/always", &ui, makeDescriptor("ZyrReadAlways", CommandType::Read, ApprovalRequirement::Always),
         QuotaDecision::ApprovalRequired, "Always requires approval"},
        {"ui listed even when always", &ui,
         makeDescriptor("ZyrCreateWalletCommand", CommandType::Write, ApprovalRequirement::Always),
         QuotaDecision::AutoApproved, "UI session: user-initiated operation"},
        {"ui listed certificate", &ui,
         makeDescriptor("DeleteCertificateCommand", CommandType::Write, ApprovalRequirement::Default),
         QuotaDecision::AutoApproved, "UI session: user-initiated operation"},
        {"listed name only in UI", &bare,
         makeDescriptor("ZyrCreateWalletCommand", CommandType::Write, ApprovalRequirement::Default),
         QuotaDecision::ApprovalRequired, "Default: approval required"},
        {"system always", &system, makeDescriptor("ZyrTxCommand", CommandType::Write, ApprovalRequirement::Always),
         QuotaDecision::AutoApproved, "System session: auto-approved"},
    };
    for (const auto& c : cases) {
        const QuotaDecision d = c.session->checkQuotas(&c.descriptor, params);
        EXPECT_EQ(d.decision, c.decision) << c.label;
        EXPECT_EQ(d.message, c.message) << c.label;
    }
    // Each name is paired with Write and Always, the strictest combination, so approval can only
    // come from the name itself.
    for (const char* name : {"ZyrCreateWalletCommand", "ZyrCreateWalletNodeCommand", "ZyrCreatePassForWallet",
                             "ZyrWalletActivateOrDeactivateCommand", "CreateCertificateCommand",
                             "CreateCertificateDirectCommand", "CopyCertificateCommand", "DeleteCertificateCommand"}) {
        const auto listed = makeDescriptor(name, CommandType::Write, ApprovalRequirement::Always);
        EXPECT_EQ(ui.checkQuotas(&listed, params).decision, QuotaDecision::AutoApproved) << name;
    }
    // Aliases are not compared.
    const auto aliased = makeDescriptor("ZyrOther", CommandType::Write, ApprovalRequirement::Default,
                                        {"ZyrCreateWalletCommand"});
    EXPECT_EQ(ui.checkQuotas(&aliased, params).decision, QuotaDecision::ApprovalRequired);
    EXPECT_EQ(ui.checkQuotas(nullptr, params).message, "Unknown command");
    // The system session approves even a null descriptor, whereas the UI session answers "Unknown
    // command".
    EXPECT_EQ(system.checkQuotas(nullptr, params).decision, QuotaDecision::AutoApproved);
}

// A quota may make the descriptor's answer stricter but not looser. Quotas are asked in the order
// they were added, and the first denial ends the walk.
TEST(SessionDecision, QuotasTightenNeverRelaxAndStopAtDenial)
{
    TestSession session;
    auto deny = std::make_shared<FixedQuota>("deny", QuotaDecision::Denied, "limit reached");
    auto approve = std::make_shared<FixedQuota>("approve", QuotaDecision::AutoApproved, "fine");
    const auto write = makeDescriptor("ZyrTxCommand", CommandType::Write, ApprovalRequirement::Default);

    // Approves on its own, yet the Default requirement must still be reported in the next check.
    session.addQuota(approve);
    EXPECT_EQ(session.checkQuotas(&write, {}).message, "Default: approval required");

    // The order is now approve, deny, later, which makes "later" index 2 in the list read below.
    session.addQuota(deny);
    session.addQuota(std::make_shared<FixedQuota>("later", QuotaDecision::AutoApproved, ""));
    LogCapture log;
    const QuotaDecision d = session.checkQuotas(&write, {});
    EXPECT_EQ(d.decision, QuotaDecision::Denied);
    EXPECT_EQ(d.message, "limit reached");
    EXPECT_EQ(log.count("Quota deny denied ZyrTxCommand : limit reached"), 1);
    // The quota after the denying one is never asked.
    auto list = session.quotas();
    // The static_cast is valid because this test adds nothing but FixedQuota objects to the
    // session.
    EXPECT_EQ(static_cast<FixedQuota*>(list[2].get())->asked, 0);
    // The session has no category limits and its state was not changed, so the denial is what
    // makes this false.
    EXPECT_FALSE(session.canExecuteCommand(&write));

    // Always is answered before any quota is asked.
    const int before = deny->asked;
    const auto always = makeDescriptor("ZyrTxCommand", CommandType::Write, ApprovalRequirement::Always);
    // Had the denying quota been consulted, the message would be "limit reached".
    EXPECT_EQ(session.checkQuotas(&always, {}).message, "Always requires approval");
    EXPECT_EQ(deny->asked, before);
}

// Empty allow lists mean no restriction. Once a list has entries, only exact matches pass.
TEST(SessionRights, StateCategoriesNetworksAndWallets)
{
    TestSession session;
    const auto read = makeDescriptor("ZyrRead", CommandType::Read, ApprovalRequirement::None);
    EXPECT_TRUE(session.canExecuteCommand(&read));
    EXPECT_FALSE(session.canExecuteCommand(nullptr));
    EXPECT_TRUE(session.canAccessNetwork(""));
    EXPECT_TRUE(session.canAccessWallet("anything"));

    // Fills all three lists at once, so the checks below cover networks, wallets and categories on
    // the same session.
    session.restoreFromJson(parseObject(
        R"({"allowedNetworks":["Dunmoor"],"allowedCategories":["network"],"allowedWallets":["w1"]})"));
    EXPECT_TRUE(session.canAccessNetwork("Dunmoor"));
    // Network names are compared with case.
    EXPECT_FALSE(session.canAccessNetwork("dunmoor"));
    EXPECT_FALSE(session.canAccessWallet("w2"));
    EXPECT_FALSE(session.canExecuteCommand(&read));  // category "wallet" is not allowed
    // Differs from the refused command in name and category; type and approval are the same, so
    // the category decides.
    const auto net = makeDescriptor("ZyrNet", CommandType::Read, ApprovalRequirement::None, {}, "network");
    EXPECT_TRUE(session.canExecuteCommand(&net));

    // This command was allowed just above, so the refusal comes from the state alone.
    session.setState(SessionState::Suspended);
    EXPECT_FALSE(session.canExecuteCommand(&net));
}

// The quota type acts as a key: adding a second quota of a type drops the old one and appends the
// new one, so a, b, a ends as b, a.
TEST(SessionQuotaList, OnePerTypeNewestLastAndCopiesSurviveClear)
{
    TestSession session;
    auto first = std::make_shared<FixedQuota>("a", QuotaDecision::AutoApproved, "");
    session.addQuota(first);
    session.addQuota(std::make_shared<FixedQuota>("b", QuotaDecision::AutoApproved, ""));
    auto second = std::make_shared<FixedQuota>("a", QuotaDecision::AutoApproved, "");
    session.addQuota(second);
    // A null quota is ignored, which the size of 2 below confirms.
    session.addQuota(nullptr);
    auto list = session.quotas();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->quotaType(), "b");
    // Both "a" quotas report the same type, so only the pointer tells the replacement from the
    // original.
    EXPECT_EQ(list[1].get(), second.get());

    LogCapture log;
    session.removeQuota("missing");
    // Removing an unknown type does nothing and logs no removal.
    EXPECT_EQ(log.count("Removed quota"), 0);
    session.clearQuotas();
    EXPECT_TRUE(session.quotas().empty());
    // The local list is a copy with its own shared pointers, so clearing the session leaves its
    // entries usable.
    EXPECT_EQ(list[1]->quotaType(), "a");
}

TEST(SessionJson, FormsAndRestore)
{
    UISession ui;
    // Compares the exact text: keys come out in alphabetical order and the unset allow lists are
    // left out.
    EXPECT_EQ(ZyrJsonDocument(ui.toJson()).toJson(),
              R"({"displayName":"Wallet UI","protocolId":"ui","quotas":[{"type":"ReadOnlyAutoApprove"}],)"
              R"("sessionId":"ui-session","source":"UI","state":"Active"})");
    SystemSession system;
    // The context writes the source as a number, while toJson writes it as a name such as "UI".
    EXPECT_EQ(ZyrJsonDocument(system.executionContext()).toJson(),
              R"({"sessionId":"system-session","sessionName":"System","sessionSource":2})");
    EXPECT_TRUE(system.quotas().empty());
    EXPECT_FALSE(system.supportsPersistence());
    EXPECT_TRUE(ui.supportsPersistence());

    TestSession session("s1");
    EXPECT_EQ(session.displayName(), "Web3");
    // Of the three quota entries only the first survives: 5 is not an object and "Nope" is not a
    // registered type. The bad entries are skipped without failing the restore.
    session.restoreFromJson(parseObject(R"({"displayName":"My dApp","state":"Suspended","allowedWallets":["w"],)"
                                        R"("quotas":[{"type":"TrustedMethods","methods":["m"]},5,{"type":"Nope"}]})"));
    EXPECT_EQ(session.displayName(), "My dApp");
    EXPECT_EQ(session.state(), SessionState::Suspended);
    ASSERT_EQ(session.quotas().size(), 1u);
    // No "allowedWallets" empties the list; no "quotas" keeps them; an unknown state is ignored.
    session.restoreFromJson(parseObject(R"({"state":"Sleeping"})"));
    EXPECT_TRUE(session.allowedWallets().empty());
    EXPECT_EQ(session.quotas().size(), 1u);
    EXPECT_EQ(session.state(), SessionState::Suspended);
    // Neither restored object contains an id, and the original one stays in place.
    EXPECT_EQ(session.sessionId(), "s1");
}

TEST(SessionIds, FreshIdsAreRandomVersion4Uuids)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // The empty id asks the base to generate one.
        TestSession session("");
        const std::string id = session.sessionId();
        // ASSERT rather than EXPECT, because the fixed positions read below need all 36
        // characters.
        ASSERT_EQ(id.size(), 36u);
        for (size_t p = 0; p < id.size(); ++p) {
            // Hyphens split the text into groups of 8, 4, 4, 4 and 12 hex digits, which puts them
            // at 8, 13, 18 and 23.
            if (p == 8 || p == 13 || p == 18 || p == 23)
                EXPECT_EQ(id[p], '-');
            else
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[p])) || (id[p] >= 'a' && id[p] <= 'f')) << id;
        }
        // The first digit of the third group holds the UUID version.
        EXPECT_EQ(id[14], '4');
        // The first digit of the fourth group holds the variant: its top two bits are 1 and 0,
        // which leaves 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 200 means no id was repeated.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(QuotaFactory, BuildsBuiltinsByNameFromJson)
{
    QuotaFactory factory;
    // A new factory knows both built-in types without any registration, and lists them in sorted
    // order.
    EXPECT_EQ(factory.registeredTypes(), (std::vector<std::string>{"ReadOnlyAutoApprove", "TrustedMethods"}));

    // The unknown "extra" key is accepted but does not reappear when the quota is written back.
    auto readOnly = factory.createFromJson(parseObject(R"({"type":"ReadOnlyAutoApprove","extra":1})"));
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(ZyrJsonDocument(readOnly->toJson()).toJson(), R"({"type":"ReadOnlyAutoApprove"})");
    EXPECT_TRUE(readOnly->usageInfo().isEmpty());

    const auto read = makeDescriptor("ZyrRead", CommandType::Read, ApprovalRequirement::None);
    const auto write = makeDescriptor("ZyrWrite", CommandType::Write, ApprovalRequirement::None, {"wr"});
    // When both the name and an alias are listed, the name match decides the message. Matching is
    // case-sensitive, and a "methods" value that is missing or not an array trusts nothing. The
    // descriptors need no approval themselves, yet a quota that does not match still answers
    // ApprovalRequired.
    struct Case {
        const char* json;
        const ICommandDescriptor* descriptor;
        QuotaDecision::Decision decision;
        const char* message;
    } cases[] = {
        {R"({"type":"ReadOnlyAutoApprove"})", &read, QuotaDecision::AutoApproved, "Read operation auto-approved"},
        {R"({"type":"ReadOnlyAutoApprove"})", &write, QuotaDecision::ApprovalRequired, ""},
        {R"({"type":"ReadOnlyAutoApprove"})", nullptr, QuotaDecision::ApprovalRequired, ""},
        {R"({"type":"TrustedMethods","methods":["ZyrWrite","wr"]})", &write, QuotaDecision::AutoApproved,
         "Trusted method auto-approved"},
        {R"({"type":"TrustedMethods","methods":["wr"]})", &write, QuotaDecision::AutoApproved,
         "Trusted method (alias) auto-approved"},
        {R"({"type":"TrustedMethods","methods":["zyrwrite"]})", &write, QuotaDecision::ApprovalRequired, ""},
        {R"({"type":"TrustedMethods","methods":"ZyrWrite"})", &write, QuotaDecision::ApprovalRequired, ""},
        {R"({"type":"TrustedMethods"})", &read, QuotaDecision::ApprovalRequired, ""},
    };
    for (const auto& c : cases) {
        auto quota = factory.createFromJson(parseObject(c.json));
        ASSERT_TRUE(quota) << c.json;
        const QuotaDecision d = quota->check(c.descriptor, {});
        EXPECT_EQ(d.decision, c.decision) << c.json;
        EXPECT_EQ(d.message, c.message) << c.json;
    }

    // Entries that are not strings are converted rather than dropped: 7 becomes "7" and null
    // becomes an empty string.
    auto trusted = factory.createFromJson(parseObject(R"({"type":"TrustedMethods","methods":["a",7,null]})"));
    EXPECT_EQ(ZyrJsonDocument(trusted->toJson()).toJson(), R"({"methods":["a","7",""],"type":"TrustedMethods"})");
}

TEST(QuotaFactory, RefusesBadEntriesWithWarnings)
{
    QuotaFactory factory;
    LogCapture log;
    // One good entry, one non-object and one unregistered type give one quota and two different
    // warnings; a bad entry does not stop the rest.
    const auto quotas = factory.createFromJsonArray(
        ZyrJsonDocument::fromJson(R"([{"type":"TrustedMethods","methods":["x"]},5,{"type":"Unregistered"}])").array());
    EXPECT_EQ(quotas.size(), 1u);
    EXPECT_EQ(log.count("Invalid quota entry in array (not an object)"), 1);
    EXPECT_EQ(log.count("Unknown quota type: Unregistered"), 1);

    EXPECT_FALSE(factory.createFromJson(parseObject("{}")));
    // Type names are case-sensitive. This entry has a type, so the count of missing-type warnings
    // below stays at 1.
    EXPECT_FALSE(factory.createFromJson(parseObject(R"({"type":"readonlyautoapprove"})")));
    EXPECT_EQ(log.count("createFromJson: Missing quota type in JSON"), 1);

    // A name that is already taken is refused, so the null creator must not replace the built-in
    // one. The last line of this test proves that by still building the quota.
    factory.registerQuotaType("ReadOnlyAutoApprove", nullptr);
    EXPECT_EQ(log.count("Quota type already registered: ReadOnlyAutoApprove"), 1);
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // factory must catch the exception, log its text and return null.
    factory.registerQuotaType("Throwing", [](const ZyrJsonObject&) -> std::shared_ptr<ISessionQuota> {
        throw std::runtime_error("broken");
    });
    EXPECT_FALSE(factory.createFromJson(parseObject(R"({"type":"Throwing"})")));
    EXPECT_EQ(log.count("Failed to create quota Throwing : broken"), 1);
    EXPECT_TRUE(factory.createFromJson(parseObject(R"({"type":"ReadOnlyAutoApprove"})")));
}

TEST(SessionRegistry, BuiltinsRegistrationAndLookup)
{
    // The registry is one shared instance, so the exact id list below holds only if other tests
    // leave no sessions registered.
    SessionRegistry* registry = SessionRegistry::instance();
    EXPECT_EQ(registry->registeredSessionIds(), (std::vector<std::string>{"system-session", "ui-session"}));
    EXPECT_EQ(registry->findSession("ui-session"), registry->uiSession());
    EXPECT_EQ(registry->systemSession()->sessionId(), SessionRegistry::SYSTEM_SESSION_ID);

    // The registry receives raw pointers to these stack objects, so they must outlive their
    // registration. unregisterAllSessions below removes dapp before it goes out of scope.
    TestSession dapp("dapp-1");
    TestSession clash("ui-session");
    LogCapture log;
    registry->registerSession(&dapp);
    // The first registration of an id wins; the clash is logged and lookup still returns the
    // built-in session.
    registry->registerSession(&clash);
    EXPECT_EQ(log.count("Session already registered: ui-session"), 1);
    EXPECT_EQ(registry->findSession("ui-session"), registry->uiSession());
    EXPECT_EQ(registry->findSession("dapp-1"), &dapp);

    dapp.setState(SessionState::Suspended);
    // A suspended session is hidden from lookup although it has not been unregistered.
    EXPECT_EQ(registry->findSession("dapp-1"), nullptr);
    EXPECT_FALSE(registry->isSessionActive("dapp-1"));
    // Counted after both calls, so the lookup and the activity check together log this warning
    // once.
    EXPECT_EQ(log.count("Session found but not active: dapp-1"), 1);

    // The request is refused with a log entry rather than an error to the caller.
    registry->unregisterSession("ui-session");
    EXPECT_EQ(log.count("Cannot unregister UI session"), 1);
    registry->unregisterAllSessions();
    // Clearing removes added sessions but keeps the two built-in ones, which returns the registry
    // to the state this test started from.
    EXPECT_EQ(registry->registeredSessionIds(), (std::vector<std::string>{"system-session", "ui-session"}));
    EXPECT_EQ(registry->findSession("dapp-1"), nullptr);
}
