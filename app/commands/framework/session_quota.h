// Session quotas: rules attached to an execution session that take part in its decision
// about each command (deny, ask the user, or auto-approve), and the process-wide factory that
// builds quotas from their JSON form. Built-in quotas never change after construction and may
// be read from any thread. The factory has no lock: register types before other threads
// create quotas.
#pragma once

#include "app/json/json_value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CommandExecution {

class ICommandDescriptor;

struct QuotaDecision {
    // Ordered by restrictiveness: Denied is the strictest.
    enum Decision : int32_t { Denied = 0, ApprovalRequired = 1, AutoApproved = 2 };
    Decision decision = ApprovalRequired;
    std::string message;
};

class ISessionQuota {
public:
    virtual ~ISessionQuota() = default;
    virtual std::string quotaType() const = 0;
    virtual std::string description() const = 0;
    // `descriptor` is borrowed and may be null.
    virtual QuotaDecision check(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const = 0;
    virtual void recordExecution(const ICommandDescriptor* descriptor, const ZyrJsonObject& params);
    virtual void reset();
    virtual ZyrJsonObject usageInfo() const;
    // {"type": quotaType()} unless a quota has parameters of its own.
    virtual ZyrJsonObject toJson() const;
};

// Auto-approves read commands; asks for approval (empty message) for everything else.
class ReadOnlyAutoApproveQuota : public ISessionQuota {
public:
    std::string quotaType() const override { return "ReadOnlyAutoApprove"; }
    std::string description() const override { return "Auto-approve read-only operations"; }
    QuotaDecision check(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const override;
};

// Auto-approves the commands whose name, or one of whose aliases, is in the list (exact match).
class TrustedMethodsQuota : public ISessionQuota {
public:
    explicit TrustedMethodsQuota(std::vector<std::string> methods) : m_methods(std::move(methods)) {}
    std::string quotaType() const override { return "TrustedMethods"; }
    std::string description() const override { return "Auto-approve trusted methods"; }
    QuotaDecision check(const ICommandDescriptor* descriptor, const ZyrJsonObject& params) const override;
    ZyrJsonObject toJson() const override;
    std::vector<std::string> methods() const { return m_methods; }

private:
    const std::vector<std::string> m_methods;
};

class QuotaFactory {
public:
    // Takes the quota's whole JSON object; returns a new quota or null.
    using Creator = std::function<std::shared_ptr<ISessionQuota>(const ZyrJsonObject&)>;

    // The process-wide factory with the built-in types; created on first use, never destroyed.
    static QuotaFactory* instance();

    QuotaFactory();
    // Keeps the first creator of a type.
    void registerQuotaType(const std::string& type, Creator creator);
    bool hasQuotaType(const std::string& type) const { return m_creators.count(type) != 0; }
    std::vector<std::string> registeredTypes() const;
    // Null (and a warning) for a missing or unknown type or a failing creator.
    std::shared_ptr<ISessionQuota> createFromJson(const ZyrJsonObject& json) const;
    // The quotas made of the array's objects, in order; other elements are skipped.
    std::vector<std::shared_ptr<ISessionQuota>> createFromJsonArray(const ZyrJsonArray& array) const;
    void registerBuiltinTypes();

private:
    std::map<std::string, Creator> m_creators;
};

}  // namespace CommandExecution
