// Execution sessions: the caller of a command (the wallet UI, internal system code, a dApp)
// with its identity, rights (allowed networks, wallets, categories), state and ordered
// quotas. The session answers whether a command may run and which approval it needs.
// Sessions have no lock: they are created, changed and asked on the owning thread; accessors
// hand out copies. A session holds at most one quota of each type.
#pragma once

#include "app/commands/framework/session_quota.h"
#include "app/json/json_value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CommandExecution {

class ICommandDescriptor;

enum class SessionSource : int32_t { UI = 0, Web3 = 1, Internal = 2, Script = 3 };
enum class SessionState : int32_t { Active = 0, Suspended = 1, Terminated = 2 };

// "UI", "Web3", "Internal", "Script"; "Unknown" for any other value.
std::string sessionSourceText(int source);
// "Active", "Suspended", "Terminated"; "Unknown" for any other value.
std::string sessionStateText(int state);

using QuotaList = std::vector<std::shared_ptr<ISessionQuota>>;

class IExecutionSession {
public:
    virtual ~IExecutionSession() = default;
    virtual std::string sessionId() const = 0;
    virtual SessionSource source() const = 0;
    virtual std::string protocolId() const = 0;
    virtual std::string displayName() const { return sessionId(); }
    virtual SessionState state() const = 0;
    virtual ZyrJsonObject peerMetadata() const { return ZyrJsonObject(); }
    virtual std::vector<std::string> allowedNetworks() const { return {}; }
    virtual std::vector<std::string> allowedWallets() const { return {}; }
    virtual std::vector<std::string> allowedCategories() const { return {}; }
    // False for a null descriptor, an inactive session or a category outside the allowed list.
    virtual bool canExecuteCommand(const ICommandDescriptor* descriptor) const;
    // An empty allowed list allows every name; otherwise an exact member only.
    virtual bool canAccessNetwork(const std::string& network) const;
    virtual bool canAccessWallet(const std::string& wallet) const;
    // The approval decision over quotas(): starts from the descriptor's requirement; a quota
    // may tighten it or deny, never relax it.
    virtual QuotaDecision checkQuotas(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const;
    virtual void recordExecution(const ICommandDescriptor*, const ZyrJsonObject&) {}
    virtual QuotaList quotas() const { return {}; }
    virtual void addQuota(std::shared_ptr<ISessionQuota>) {}
    virtual void removeQuota(const std::string&) {}
    virtual void clearQuotas() {}
    virtual ZyrJsonObject executionContext() const { return ZyrJsonObject(); }
    virtual ZyrJsonObject toSessionInfoJson() const;
    virtual ZyrJsonObject toJson() const;
    virtual bool supportsPersistence() const { return false; }
};

class ExecutionSessionBase : public IExecutionSession {
public:
    // An empty id is replaced by a fresh random id (UUID text form, version 4).
    explicit ExecutionSessionBase(const std::string& sessionId);

    std::string sessionId() const override { return m_sessionId; }
    std::string displayName() const override;
    SessionState state() const override { return m_state; }
    ZyrJsonObject peerMetadata() const override { return m_peerMetadata; }
    std::vector<std::string> allowedNetworks() const override { return m_allowedNetworks; }
    std::vector<std::string> allowedWallets() const override { return m_allowedWallets; }
    std::vector<std::string> allowedCategories() const override { return m_allowedCategories; }
    // The rights check, then a veto by any quota that denies the command.
    bool canExecuteCommand(const ICommandDescriptor* descriptor) const override;
    QuotaDecision checkQuotas(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const override;
    void recordExecution(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) override;
    QuotaList quotas() const override { return m_quotas; }
    // Replaces any quota of the same type; the new one goes last. Null is ignored.
    void addQuota(std::shared_ptr<ISessionQuota> quota) override;
    void removeQuota(const std::string& quotaType) override;
    void clearQuotas() override { m_quotas.clear(); }
    ZyrJsonObject executionContext() const override;
    ZyrJsonObject toJson() const override;
    bool supportsPersistence() const override { return true; }

    // Reloads display name, state, metadata, allowed lists and quotas; never the id.
    bool restoreFromJson(const ZyrJsonObject& json);

protected:
    std::string m_sessionId;
    SessionState m_state = SessionState::Active;
    std::string m_displayName;
    ZyrJsonObject m_peerMetadata;
    std::vector<std::string> m_allowedNetworks;
    std::vector<std::string> m_allowedWallets;
    std::vector<std::string> m_allowedCategories;
    QuotaList m_quotas;
};

// What a command running on a worker knows of its caller: the identity, state and allowed
// lists, copied from the caller's session on the caller's thread when the command is handed
// to the worker. A session's own accessors may be bound to its thread (a dApp's session reads
// its connection); the copy is plain values and is read on any thread. It carries no quotas:
// the approval was decided before the command was handed on.
class SessionSnapshot : public IExecutionSession {
public:
    explicit SessionSnapshot(const IExecutionSession& session);

    std::string sessionId() const override { return m_sessionId; }
    SessionSource source() const override { return m_source; }
    std::string protocolId() const override { return m_protocolId; }
    std::string displayName() const override { return m_displayName; }
    SessionState state() const override { return m_state; }
    ZyrJsonObject peerMetadata() const override { return m_peerMetadata; }
    std::vector<std::string> allowedNetworks() const override { return m_allowedNetworks; }
    std::vector<std::string> allowedWallets() const override { return m_allowedWallets; }
    std::vector<std::string> allowedCategories() const override { return m_allowedCategories; }
    ZyrJsonObject executionContext() const override { return m_executionContext; }

private:
    std::string m_sessionId;
    SessionSource m_source;
    std::string m_protocolId;
    std::string m_displayName;
    SessionState m_state;
    ZyrJsonObject m_peerMetadata;
    std::vector<std::string> m_allowedNetworks;
    std::vector<std::string> m_allowedWallets;
    std::vector<std::string> m_allowedCategories;
    ZyrJsonObject m_executionContext;
};

// The wallet's own user interface: read commands and the user-initiated wallet and
// certificate commands run at once, everything else asks the user.
class UISession : public ExecutionSessionBase {
public:
    UISession();
    SessionSource source() const override { return SessionSource::UI; }
    std::string protocolId() const override { return "ui"; }
    QuotaDecision checkQuotas(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const override;
};

// Internal callers: every command is auto-approved.
class SystemSession : public ExecutionSessionBase {
public:
    SystemSession();
    SessionSource source() const override { return SessionSource::Internal; }
    std::string protocolId() const override { return "system"; }
    QuotaDecision checkQuotas(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const override;
    bool supportsPersistence() const override { return false; }
};

// A fresh session id from the system's random source: 36 characters, UUID version 4 form.
std::string generateSessionId();

}  // namespace CommandExecution
