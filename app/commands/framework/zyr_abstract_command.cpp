#include "app/commands/framework/zyr_abstract_command.h"

#include "app/core/zyr_log_message.h"

#include <mutex>
#include <utility>

namespace {
const char kTag[] = "ZyrAbstractCommand";

std::mutex g_feeLookupMutex;
ZyrAbstractCommand::FeeLookup g_feeLookup;

// Nodes nest "errors" inside "errors" a level or two; deeper than this is no node's reply.
constexpr int kMaxErrorDepth = 32;

// Appends the error objects found in `value` (a string, or a list of strings, message objects
// and objects with nested "errors") to `out`.
void collectErrors(const ZyrJsonValue& value, ZyrJsonArray& out, int depth = 0)
{
    if (value.isString()) {
        ZyrJsonObject error;
        error.insert("message", value);
        out.append(error);
        return;
    }
    if (!value.isArray() || depth >= kMaxErrorDepth)
        return;
    const ZyrJsonArray array = value.toArray();
    for (const auto& element : array.elements()) {
        if (element.isObject()) {
            const ZyrJsonObject object = element.toObject();
            if (object.contains("errors"))
                collectErrors(object.value("errors"), out, depth + 1);
            else if (object.contains("message"))
                out.append(element);
        } else if (element.isString()) {
            collectErrors(element, out, depth + 1);
        }
    }
}

}  // namespace

void ZyrAbstractCommand::setFeeLookup(FeeLookup lookup)
{
    std::lock_guard<std::mutex> lock(g_feeLookupMutex);
    g_feeLookup = std::move(lookup);
}

ZyrAbstractCommand::ZyrAbstractCommand(const std::string& name) : m_commandName(name) {}

ZyrAbstractCommand::~ZyrAbstractCommand() = default;

ZyrJsonValue ZyrAbstractCommand::executeCommand(const ZyrJsonObject&)
{
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << "[" << m_commandName << "] executeCommand";
    return ZyrJsonValue();
}

void ZyrAbstractCommand::forceStopAllOperations() { m_stopRequested = true; }

void ZyrAbstractCommand::initRegularRequestController() {}

std::string ZyrAbstractCommand::getParamsByKey(const std::string& key, const std::vector<std::string>& words) const
{
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] != key)
            continue;
        if (i + 1 < words.size())
            return words[i + 1];
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "There are not enough parameters";
        return std::string();
    }
    return std::string();
}

ZyrAbstractCommand::NodeErrorInfo ZyrAbstractCommand::collectNodeErrors(const ZyrJsonObject& reply)
{
    NodeErrorInfo info;
    if (reply.contains("errors")) {
        info.hasErrors = true;
        info.errorMessage = reply.value("errors").toString();
        return info;
    }
    if (!reply.contains("result")) {
        info.hasErrors = true;
        info.errorMessage = "The result block was not found.";
        return info;
    }
    const ZyrJsonArray result = reply.value("result").toArray();
    for (const auto& element : result.elements()) {
        if (!element.isObject())
            continue;
        const ZyrJsonObject object = element.toObject();
        if (object.contains("errors"))
            collectErrors(object.value("errors"), info.errors);
    }
    if (info.errors.isEmpty())
        return info;
    info.hasErrors = true;
    for (const auto& error : info.errors.elements()) {
        const ZyrJsonObject object = error.toObject();
        const std::string message = object.value("message").toString();
        const int code = object.value("code").toInt(-1);
        if (!info.errorMessage.empty())
            info.errorMessage += "; ";
        if (code >= 0)
            info.errorMessage += "[" + std::to_string(code) + "] " + message;
        else
            info.errorMessage += message;
    }
    return info;
}

std::string ZyrAbstractCommand::checkFeeInfo(ZyrJsonObject& params)
{
    if (params.contains("fee") && params.contains("fee_net_addr"))
        return std::string();
    if (!params.contains("network"))
        return "The network is not specified.";

    FeeLookup lookup;
    {
        std::lock_guard<std::mutex> lock(g_feeLookupMutex);
        lookup = g_feeLookup;
    }
    // The lookup is given the network and the node it asks, not the whole operation.
    std::map<std::string, std::string> where{{"network", params.value("network").toString()}};
    if (params.contains("nodeUrl"))
        where["nodeUrl"] = params.value("nodeUrl").toString();
    FeeInfo fee;
    // A fee that could not be read must not turn into a zero fee and an empty fee address.
    if (!lookup || !lookup(where, fee))
        return "The fee information could not be obtained from the node.";

    if (fee.medianValidatorBalance.empty())
        return params.contains("fee") ? std::string() : "There is no information about the validator's commission";
    if (!params.contains("fee"))
        params.insert("fee", fee.medianValidatorBalance);
    params.insert("fee_net", fee.netFeeBalance);
    params.insert("fee_net_addr", fee.netFeeAddress);
    params.insert("token_native", fee.tokenNative);
    return std::string();
}
