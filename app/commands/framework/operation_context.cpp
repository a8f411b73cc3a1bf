/*
 * Writes an operation record as compact JSON, reads it back, and registers the type with Qt. The
 * writer uses one set of keys, while the reader accepts three pairs of parameter keys and fills in
 * missing effective parameters, so a record read back can differ from the one written.
 */
#include "app/commands/framework/operation_context.h"

#include "app/json/json_document.h"
#include "app/json/json_value.h"

#include <QMetaType>

namespace CommandExecution {

namespace {

ZyrJsonObject paramMapToJson(const ParamMap& map)
{
    ZyrJsonObject object;
    for (const auto& entry : map)
        object.insert(entry.first, ZyrJsonValue(entry.second));
    return object;
}

// An absent key and a value that is not an object both give an empty map, which is what lets
// fromJsonString fall back to the bootstrap parameters.
ParamMap readParamMap(const ZyrJsonObject& object, const char* key)
{
    ParamMap map;
    const ZyrJsonValue value = object.value(key);
    if (!value.isObject())
        return map;
    const ZyrJsonObject members = value.toObject();
    for (const auto& member : members.members())
        map[member.first] = member.second.toString();
    return map;
}

}  // namespace

std::string OperationContext::toJsonString() const
{
    ZyrJsonObject o;
    o.insert("bootstrapParams", paramMapToJson(bootstrapParams));
    o.insert("commandName", commandName);
    // int64_t is a different built-in type on different platforms; the cast gives insert the same
    // one everywhere.
    o.insert("createdAt", static_cast<long long>(createdAt));
    o.insert("dataPath", dataPath);
    o.insert("effectiveParams", paramMapToJson(effectiveParams));
    o.insert("feeNet", feeNet);
    o.insert("feeNetAddr", feeNetAddr);
    o.insert("isExecuting", isExecuting);
    o.insert("nativeTicker", nativeTicker);
    o.insert("needsSign", needsSign);
    o.insert("nodeMode", nodeMode);
    o.insert("nodeUrl", nodeUrl);
    o.insert("queueHash", queueHash);
    o.insert("requestId", requestId);
    o.insert("sessionId", sessionId);
    o.insert("startTime", static_cast<long long>(startTime));
    o.insert("txHash", txHash);
    o.insert("walletAddress", walletAddress);
    o.insert("walletPath", walletPath);
    return ZyrJsonDocument(o).toJson(false);
}

OperationContext OperationContext::fromJsonString(const std::string& text)
{
    OperationContext c;
    if (text.empty())
        return c;
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
    if (doc.hasError() || !doc.isObject())
        return c;
    const ZyrJsonObject o = doc.object();
    auto str = [&o](const char* key) { return o.value(key).toString(); };

    c.commandName = str("commandName");
    // The presence of a key picks the pair, not its content: an empty "bootstrapParams" object
    // still wins, and "userParams" beside it is ignored.
    if (o.contains("bootstrapParams")) {
        c.bootstrapParams = readParamMap(o, "bootstrapParams");
        c.effectiveParams = readParamMap(o, "effectiveParams");
    } else if (o.contains("operationBootstrapParams")) {
        c.bootstrapParams = readParamMap(o, "operationBootstrapParams");
        c.effectiveParams = readParamMap(o, "effectiveParams");
    } else if (o.contains("userParams")) {
        c.bootstrapParams = readParamMap(o, "userParams");
        c.effectiveParams = readParamMap(o, "enrichedParams");
    }
    // With userParams {"amount":"5"}, walletAddress "A1" and fee "0.1", the effective parameters
    // become amount 5, wallet_address A1 and fee 0.1, while bootstrap keeps only amount. The
    // top-level values overwrite entries of the same name.
    if (c.effectiveParams.empty() && !c.bootstrapParams.empty()) {
        c.effectiveParams = c.bootstrapParams;
        if (const std::string address = str("walletAddress"); !address.empty())
            c.effectiveParams["wallet_address"] = address;
        if (const std::string fee = str("fee"); !fee.empty())
            c.effectiveParams["fee"] = fee;
    }
    c.queueHash = str("queueHash");
    c.sessionId = str("sessionId");
    c.txHash = str("txHash");
    c.createdAt = o.value("createdAt").toInt64(0);
    c.isExecuting = o.value("isExecuting").toBool(false);
    // An absent member has to mean true, the field's own default; toBool(false) alone would turn
    // it into an operation the node signs.
    c.needsSign = o.contains("needsSign") ? o.value("needsSign").toBool(false) : true;
    c.walletPath = str("walletPath");
    c.walletAddress = str("walletAddress");
    c.nativeTicker = str("nativeTicker");
    c.feeNet = str("feeNet");
    c.feeNetAddr = str("feeNetAddr");
    c.nodeUrl = str("nodeUrl");
    c.nodeMode = str("nodeMode");
    c.dataPath = str("dataPath");
    c.requestId = str("requestId");
    c.startTime = o.value("startTime").toInt64(0);
    return c;
}

int registerOperationContextMetaType()
{
    // The static makes registration happen once, even when first calls come from several threads.
    // The name is the one Qt uses to find the type in string-based queued connections.
    static const int id = qRegisterMetaType<OperationContext>("OperationContext");
    return id;
}

}  // namespace CommandExecution
