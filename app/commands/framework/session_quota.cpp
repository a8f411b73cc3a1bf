#include "app/commands/framework/session_quota.h"

#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/framework_log.h"

#include <exception>

namespace CommandExecution {

namespace {
const char kTag[] = "[QuotaFactory]";

ZyrLogMessage factoryLog(zyr_log_level level) { return taggedLog(level, kTag); }
}  // namespace

void ISessionQuota::recordExecution(const ICommandDescriptor*, const ZyrJsonObject&) {}

void ISessionQuota::reset() {}

ZyrJsonObject ISessionQuota::usageInfo() const { return ZyrJsonObject(); }

ZyrJsonObject ISessionQuota::toJson() const
{
    ZyrJsonObject json;
    json.insert("type", quotaType());
    return json;
}

QuotaDecision ReadOnlyAutoApproveQuota::check(const ICommandDescriptor* descriptor, const ZyrJsonObject&) const
{
    if (descriptor && descriptor->type() == CommandType::Read)
        return {QuotaDecision::AutoApproved, "Read operation auto-approved"};
    return {QuotaDecision::ApprovalRequired, std::string()};
}

QuotaDecision TrustedMethodsQuota::check(const ICommandDescriptor* descriptor, const ZyrJsonObject&) const
{
    if (!descriptor)
        return {QuotaDecision::ApprovalRequired, std::string()};
    const std::string name = descriptor->commandName();
    for (const auto& method : m_methods)
        if (method == name)
            return {QuotaDecision::AutoApproved, "Trusted method auto-approved"};
    for (const auto& alias : descriptor->aliases())
        for (const auto& method : m_methods)
            if (method == alias)
                return {QuotaDecision::AutoApproved, "Trusted method (alias) auto-approved"};
    return {QuotaDecision::ApprovalRequired, std::string()};
}

ZyrJsonObject TrustedMethodsQuota::toJson() const
{
    ZyrJsonArray methods;
    for (const auto& method : m_methods)
        methods.append(method);
    ZyrJsonObject json = ISessionQuota::toJson();
    json.insert("methods", methods);
    return json;
}

QuotaFactory* QuotaFactory::instance()
{
    static QuotaFactory* s_instance = new QuotaFactory();
    return s_instance;
}

QuotaFactory::QuotaFactory() { registerBuiltinTypes(); }

void QuotaFactory::registerQuotaType(const std::string& type, Creator creator)
{
    if (m_creators.count(type)) {
        factoryLog(ZYR_LOG_WARNING) << "Quota type already registered:" << type;
        return;
    }
    m_creators.emplace(type, std::move(creator));
    factoryLog(ZYR_LOG_DEBUG) << "Registered quota type:" << type;
}

std::vector<std::string> QuotaFactory::registeredTypes() const
{
    std::vector<std::string> types;
    for (const auto& entry : m_creators)
        types.push_back(entry.first);
    return types;
}

std::shared_ptr<ISessionQuota> QuotaFactory::createFromJson(const ZyrJsonObject& json) const
{
    const std::string type = json.value("type").toString();
    if (type.empty()) {
        factoryLog(ZYR_LOG_WARNING) << "createFromJson: Missing quota type in JSON";
        return nullptr;
    }
    auto it = m_creators.find(type);
    if (it == m_creators.end()) {
        factoryLog(ZYR_LOG_WARNING) << "Unknown quota type:" << type;
        return nullptr;
    }
    try {
        std::shared_ptr<ISessionQuota> quota = it->second(json);
        if (quota)
            factoryLog(ZYR_LOG_DEBUG) << "Created quota:" << type;
        return quota;
    } catch (const std::exception& e) {
        factoryLog(ZYR_LOG_WARNING) << "Failed to create quota" << type << ":" << e.what();
        return nullptr;
    }
}

std::vector<std::shared_ptr<ISessionQuota>> QuotaFactory::createFromJsonArray(const ZyrJsonArray& array) const
{
    std::vector<std::shared_ptr<ISessionQuota>> quotas;
    for (const auto& element : array.elements()) {
        if (!element.isObject()) {
            factoryLog(ZYR_LOG_WARNING) << "Invalid quota entry in array (not an object)";
            continue;
        }
        if (auto quota = createFromJson(element.toObject()))
            quotas.push_back(std::move(quota));
    }
    return quotas;
}

void QuotaFactory::registerBuiltinTypes()
{
    factoryLog(ZYR_LOG_DEBUG) << "Registering built-in quota types";
    registerQuotaType("ReadOnlyAutoApprove",
                      [](const ZyrJsonObject&) { return std::make_shared<ReadOnlyAutoApproveQuota>(); });
    registerQuotaType("TrustedMethods", [](const ZyrJsonObject& json) {
        std::vector<std::string> methods;
        const ZyrJsonArray array = json.value("methods").toArray();
        for (const auto& element : array.elements())
            methods.push_back(element.toString());
        return std::make_shared<TrustedMethodsQuota>(std::move(methods));
    });
    factoryLog(ZYR_LOG_DEBUG) << "Registered" << static_cast<int>(m_creators.size()) << "built-in quota types";
}

}  // namespace CommandExecution
