#include "app/commands/wallet/zyr_wallet_shared_commands.h"

#include "app/commands/wallet/wallet_params.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

namespace {

struct Texts {
    const char* success;
    const char* failure;
};

ZyrJsonObject reply(bool success, const std::string& message, const ZyrJsonObject* data, const char* failureText)
{
    ZyrJsonObject inner;
    inner.insert("success", success);
    inner.insert("message", message.empty() && !success ? std::string(failureText) : message);
    if (data)
        inner.insert("data", *data);
    ZyrJsonObject outer;
    outer.insert("result", inner);
    if (!success)
        outer.insert("error", message);
    return outer;
}

// Sends the query and builds the command's reply from the node object (the first element of
// the node's "result") or from the failure.
ZyrJsonValue sharedQuery(ZyrRequestBase& request, const ZyrJsonObject& params, bool readErrors, const Texts& texts)
{
    const Zyr::ZyrJsonResult raw = request.requestToNode(Zyr::jsonObjectToParamMap(params));
    const ZyrJsonDocument doc(raw.value());
    const ZyrJsonObject root = doc.object();
    // No answer, an unreadable one, or a request refused before it was sent: the query
    // failed. Reporting it as an empty success would show an owner without shared wallets.
    if (raw.text.empty())
        return reply(false, "The node did not answer.", nullptr, texts.failure);
    if (!doc.isObject())
        return reply(false, "The node's reply could not be read.", nullptr, texts.failure);
    if (root.value("errors").isString())
        return reply(false, root.value("errors").toString(), nullptr, texts.failure);
    const ZyrJsonObject node = root.value("result").toArray().at(0).toObject();
    if (readErrors && node.contains("errors"))
        return reply(false, node.value("errors").toArray().at(0).toObject().value("message").toString(), nullptr,
                     texts.failure);
    if (node.contains("number_error"))
        return reply(false, node.value("message_key").toString(), nullptr, texts.failure);
    return reply(true, texts.success, &node, texts.failure);
}

}  // namespace

ZyrJsonValue ZyrWalletSharedListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrWalletSharedListRequest request;
    return sharedQuery(request, params, true,
                       {"Shared funds list retrieved successfully", "Shared funds list request failed"});
}

ZyrJsonValue ZyrWalletSharedInfoCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrWalletSharedInfoRequest request;
    return sharedQuery(request, params, false,
                       {"Shared funds info retrieved successfully", "Shared funds info request failed"});
}
