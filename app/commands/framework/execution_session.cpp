/*
 * Decides whether a caller may run a command and with which approval, and turns the caller's
 * record into JSON and back. Two questions are kept apart: canExecuteCommand looks at state,
 * category and quota denials, while checkQuotas says whether the command runs at once, waits for
 * the user or is refused. The interface answers through its virtual accessors and so serves every
 * session class; ExecutionSessionBase adds stored lists and quotas, and the UI and system sessions
 * put their own approvals first. Quotas learn of a finished run only through recordExecution.
 */
#include "app/commands/framework/execution_session.h"

#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/command_names.h"
#include "app/commands/framework/framework_log.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace CommandExecution {

namespace {
const char kTag[] = "[ExecutionSession]";

ZyrLogMessage sessionLog(zyr_log_level level) { return taggedLog(level, kTag); }

// An empty list means no limit, not no rights. Otherwise the match is exact and case-sensitive:
// with the list {"Main"}, "main" is refused.
bool listAllows(const std::vector<std::string>& allowed, const std::string& name)
{
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), name) != allowed.end();
}

ZyrJsonArray toJsonArray(const std::vector<std::string>& list)
{
    ZyrJsonArray array;
    for (const auto& item : list)
        array.append(item);
    return array;
}

std::vector<std::string> stringList(const ZyrJsonValue& value)
{
    std::vector<std::string> list;
    // Held in a named local because, if elements() returns a reference, looping over it on the
    // temporary from toArray() would read a destroyed array.
    const ZyrJsonArray array = value.toArray();
    for (const auto& element : array.elements())
        list.push_back(element.toString());
    return list;
}

void insertListIfAny(ZyrJsonObject& json, const char* key, const std::vector<std::string>& list)
{
    if (!list.empty())
        json.insert(key, toJsonArray(list));
}

void insertQuotasIfAny(ZyrJsonObject& json, const QuotaList& quotas)
{
    if (quotas.empty())
        return;
    ZyrJsonArray array;
    for (const auto& quota : quotas)
        array.append(quota->toJson());
    json.insert("quotas", array);
}

// The approval decision shared by the interface (silent) and the session base (logged).
QuotaDecision decide(const ICommandDescriptor* descriptor, const ZyrJsonObject& params, const QuotaList& quotas,
                     bool log)
{
    // An unknown command is left to the user's approval rather than denied; it is
    // canExecuteCommand that turns a null descriptor away.
    if (!descriptor)
        return {QuotaDecision::ApprovalRequired, "Unknown command"};
    const ApprovalRequirement requirement = descriptor->approvalRequirement();
    // This ends the decision before any quota is asked, so a quota's denial of such a command
    // shows only in ExecutionSessionBase::canExecuteCommand.
    if (requirement == ApprovalRequirement::Always)
        return {QuotaDecision::ApprovalRequired, "Always requires approval"};
    QuotaDecision current = requirement == ApprovalRequirement::None
                                ? QuotaDecision{QuotaDecision::AutoApproved, "No approval required by descriptor"}
                                : QuotaDecision{QuotaDecision::ApprovalRequired, "Default: approval required"};
    for (const auto& quota : quotas) {
        // The list may come from the quotas() of any session class, so a null entry is possible
        // here; addQuota keeps m_quotas free of them.
        if (!quota)
            continue;
        const QuotaDecision answer = quota->check(descriptor, params);
        // Decisions compare by their enum values, and only a lower one replaces the current
        // answer. On a tie the earlier message stays, so the order of the quotas decides which
        // reason the user sees.
        if (answer.decision < current.decision)
            current = answer;
        // A denial is final: later quotas are not asked, and at most one denial is logged per
        // call.
        if (current.decision == QuotaDecision::Denied) {
            if (log)
                sessionLog(ZYR_LOG_WARNING) << "Quota" << quota->quotaType() << "denied"
                                            << descriptor->commandName() << ":" << current.message;
            return current;
        }
    }
    return current;
}

const std::vector<std::string>& uiAutoApprovedCommands()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = {
        ZyrCommandName::kCreateWallet,       ZyrCommandName::kCreateWalletNode,
        ZyrCommandName::kCreatePassForWallet, ZyrCommandName::kWalletActivateOrDeactivate,
        ZyrCommandName::kCreateCertificate,  ZyrCommandName::kCreateCertificateDirect,
        ZyrCommandName::kCopyCertificate,    ZyrCommandName::kDeleteCertificate,
    };
    return names;
}
}  // namespace

// The numbers repeat the values of SessionSource; a source added there but not here would be
// written as "Unknown".
std::string sessionSourceText(int source)
{
    switch (source) {
    case 0: return "UI";
    case 1: return "Web3";
    case 2: return "Internal";
    case 3: return "Script";
    default: return "Unknown";
    }
}

// restoreFromJson compares with these exact words, so changing one here without the other would
// make a saved state go unrecognised.
std::string sessionStateText(int state)
{
    switch (state) {
    case 0: return "Active";
    case 1: return "Suspended";
    case 2: return "Terminated";
    default: return "Unknown";
    }
}

std::string generateSessionId()
{
    // Every bit comes from the system's random source, so ids cannot be predicted from
    // earlier ones.
    quint32 r[4];
    QRandomGenerator::system()->fillRange(r, 4);
    // Room for 36 characters (8+4+4+4+12 digits and four hyphens) and the terminating zero.
    char text[37];
    // The literal 4 is the UUID version, and 0x8000 sets the variant bits, so the fourth group
    // begins with 8, 9, a or b. The halves of r[2] serve two groups: 0x1234ffff gives "bfff" as
    // the fourth group and "1234" as the last four digits. That leaves 122 random bits.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%08x%04x", static_cast<unsigned>(r[0]),
                  static_cast<unsigned>(r[1] & 0xFFFFu), static_cast<unsigned>((r[1] >> 16) & 0x0FFFu),
                  static_cast<unsigned>(0x8000u | (r[2] & 0x3FFFu)), static_cast<unsigned>(r[3]),
                  static_cast<unsigned>(r[2] >> 16));
    return std::string(text, 36);
}

// Asks each accessor once, so it must run on the thread the source session belongs to. The rights
// checks inherited from the interface then work on the copies; a later suspension of the source
// session does not reach them.
SessionSnapshot::SessionSnapshot(const IExecutionSession& session)
    : m_sessionId(session.sessionId()),
      m_source(session.source()),
      m_protocolId(session.protocolId()),
      m_displayName(session.displayName()),
      m_state(session.state()),
      m_peerMetadata(session.peerMetadata()),
      m_allowedNetworks(session.allowedNetworks()),
      m_allowedWallets(session.allowedWallets()),
      m_allowedCategories(session.allowedCategories()),
      m_executionContext(session.executionContext())
{
}

bool IExecutionSession::canExecuteCommand(const ICommandDescriptor* descriptor) const
{
    if (!descriptor || state() != SessionState::Active)
        return false;
    return listAllows(allowedCategories(), descriptor->category());
}

bool IExecutionSession::canAccessNetwork(const std::string& network) const
{
    return listAllows(allowedNetworks(), network);
}

bool IExecutionSession::canAccessWallet(const std::string& wallet) const
{
    return listAllows(allowedWallets(), wallet);
}

// Takes the quotas through the virtual quotas(), so a class that keeps none gets the descriptor's
// requirement alone.
QuotaDecision IExecutionSession::checkQuotas(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const
{
    return decide(descriptor, params, quotas(), false);
}

// The descriptive part without quotas, which toJson adds on top. Empty metadata and empty lists
// are left out.
ZyrJsonObject IExecutionSession::toSessionInfoJson() const
{
    ZyrJsonObject json;
    json.insert("sessionId", sessionId());
    json.insert("displayName", displayName());
    json.insert("source", sessionSourceText(static_cast<int>(source())));
    json.insert("state", sessionStateText(static_cast<int>(state())));
    const ZyrJsonObject metadata = peerMetadata();
    if (!metadata.isEmpty())
        json.insert("peerMetadata", metadata);
    insertListIfAny(json, "allowedNetworks", allowedNetworks());
    insertListIfAny(json, "allowedWallets", allowedWallets());
    insertListIfAny(json, "allowedCategories", allowedCategories());
    return json;
}

ZyrJsonObject IExecutionSession::toJson() const
{
    ZyrJsonObject json = toSessionInfoJson();
    insertQuotasIfAny(json, quotas());
    return json;
}

// Log only the id here: displayName() would call source(), which is still pure virtual while this
// constructor runs.
ExecutionSessionBase::ExecutionSessionBase(const std::string& sessionId)
    : m_sessionId(sessionId.empty() ? generateSessionId() : sessionId)
{
    sessionLog(ZYR_LOG_DEBUG) << "Created session:" << m_sessionId;
}

std::string ExecutionSessionBase::displayName() const
{
    if (!m_displayName.empty())
        return m_displayName;
    switch (source()) {
    case SessionSource::UI: return "Wallet UI";
    case SessionSource::Web3: return "Web3";
    case SessionSource::Internal: return "Internal";
    case SessionSource::Script: return "Script";
    }
    // Reached only when source() returns a value outside the enumerators.
    return m_sessionId;
}

bool ExecutionSessionBase::canExecuteCommand(const ICommandDescriptor* descriptor) const
{
    if (!IExecutionSession::canExecuteCommand(descriptor))
        return false;
    // The question is asked before parameters are known, so quotas judge the command with an empty
    // object. Only a denial stops it here; a need for approval passes and is left to checkQuotas.
    const ZyrJsonObject noParams;
    for (const auto& quota : m_quotas) {
        const QuotaDecision answer = quota->check(descriptor, noParams);
        if (answer.decision == QuotaDecision::Denied) {
            sessionLog(ZYR_LOG_WARNING) << "Quota" << quota->quotaType() << "denied command"
                                        << descriptor->commandName() << ":" << answer.message;
            return false;
        }
    }
    return true;
}

QuotaDecision ExecutionSessionBase::checkQuotas(const ICommandDescriptor* descriptor,
                                                const ZyrJsonObject& params) const
{
    return decide(descriptor, params, m_quotas, true);
}

// Neither canExecuteCommand nor checkQuotas calls this, so whoever runs the command must report
// it, or quotas that count executions would not advance.
void ExecutionSessionBase::recordExecution(const ICommandDescriptor* descriptor, const ZyrJsonObject& params)
{
    for (const auto& quota : m_quotas)
        quota->recordExecution(descriptor, params);
}

void ExecutionSessionBase::addQuota(std::shared_ptr<ISessionQuota> quota)
{
    if (!quota)
        return;
    // Copied before the pointer is moved away, since the log line below still needs it.
    const std::string type = quota->quotaType();
    // Removing first keeps one quota per type and moves the new one to the end: adding a new A to
    // [A, B] gives [B, A].
    removeQuota(type);
    m_quotas.push_back(std::move(quota));
    sessionLog(ZYR_LOG_DEBUG) << "Added quota:" << type << "to session:" << m_sessionId;
}

void ExecutionSessionBase::removeQuota(const std::string& quotaType)
{
    const auto before = m_quotas.size();
    std::erase_if(m_quotas, [&](const auto& quota) { return quota->quotaType() == quotaType; });
    // addQuota calls this for types that may not be present, so only a real removal is logged.
    if (m_quotas.size() != before)
        sessionLog(ZYR_LOG_DEBUG) << "Removed quota:" << quotaType << "from session:" << m_sessionId;
}

ZyrJsonObject ExecutionSessionBase::executionContext() const
{
    ZyrJsonObject json;
    json.insert("sessionId", m_sessionId);
    // The source goes out as its number here, but as text in toJson: a Web3 session gives 1 here
    // and "Web3" there.
    json.insert("sessionSource", static_cast<int>(source()));
    json.insert("sessionName", displayName());
    return json;
}

// Replaces the interface's form to add the protocol id. State, metadata, lists and quotas are read
// from the members, so a subclass that overrides those accessors does not change what is saved.
ZyrJsonObject ExecutionSessionBase::toJson() const
{
    ZyrJsonObject json;
    json.insert("sessionId", m_sessionId);
    json.insert("displayName", displayName());
    json.insert("source", sessionSourceText(static_cast<int>(source())));
    json.insert("protocolId", protocolId());
    json.insert("state", sessionStateText(static_cast<int>(m_state)));
    if (!m_peerMetadata.isEmpty())
        json.insert("peerMetadata", m_peerMetadata);
    insertListIfAny(json, "allowedNetworks", m_allowedNetworks);
    insertListIfAny(json, "allowedWallets", m_allowedWallets);
    insertListIfAny(json, "allowedCategories", m_allowedCategories);
    insertQuotasIfAny(json, m_quotas);
    return json;
}

bool ExecutionSessionBase::restoreFromJson(const ZyrJsonObject& json)
{
    sessionLog(ZYR_LOG_DEBUG) << "Restoring session from JSON:" << m_sessionId;
    if (json.contains("displayName"))
        m_displayName = json.value("displayName").toString();
    // An absent or unknown state matches none of the words and leaves the current state in place.
    const std::string state = json.value("state").toString();
    if (state == "Active")
        m_state = SessionState::Active;
    else if (state == "Suspended")
        m_state = SessionState::Suspended;
    else if (state == "Terminated")
        m_state = SessionState::Terminated;
    if (json.contains("peerMetadata"))
        m_peerMetadata = json.value("peerMetadata").toObject();
    // toJson leaves out empty lists, so these are assigned without a contains check; otherwise a
    // list set earlier would outlive a restore that has none.
    m_allowedNetworks = stringList(json.value("allowedNetworks"));
    m_allowedWallets = stringList(json.value("allowedWallets"));
    m_allowedCategories = stringList(json.value("allowedCategories"));
    // Without this key the session keeps its present quotas, such as the one UISession adds in its
    // constructor.
    if (json.contains("quotas")) {
        clearQuotas();
        const QuotaList restored = QuotaFactory::instance()->createFromJsonArray(json.value("quotas").toArray());
        // Going through addQuota drops nulls and lets the last quota of a type win, so fewer may
        // remain than the count logged below.
        for (const auto& quota : restored)
            addQuota(quota);
        sessionLog(ZYR_LOG_DEBUG) << "Restored" << static_cast<int>(restored.size()) << "quotas for session:"
                                  << m_sessionId;
    }
    return true;
}

UISession::UISession() : ExecutionSessionBase("ui-session")
{
    m_displayName = "Wallet UI";
    addQuota(std::make_shared<ReadOnlyAutoApproveQuota>());
}

QuotaDecision UISession::checkQuotas(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const
{
    if (descriptor) {
        // The name is matched before the base decision, so a listed command is approved even if
        // its descriptor always requires approval. Quotas can still veto it in canExecuteCommand.
        const auto& names = uiAutoApprovedCommands();
        if (std::find(names.begin(), names.end(), descriptor->commandName()) != names.end())
            return {QuotaDecision::AutoApproved, "UI session: user-initiated operation"};
    }
    return ExecutionSessionBase::checkQuotas(descriptor, params);
}

SystemSession::SystemSession() : ExecutionSessionBase("system-session") { m_displayName = "System"; }

// Both arguments are ignored, so even a null descriptor is approved; canExecuteCommand is not
// overridden and still refuses one.
QuotaDecision SystemSession::checkQuotas(const ICommandDescriptor*, const ZyrJsonObject&) const
{
    return {QuotaDecision::AutoApproved, "System session: auto-approved"};
}

}  // namespace CommandExecution
