#include "app/commands/wallet/zyr_tx_lookup_commands.h"

#include "app/commands/wallet/wallet_params.h"
#include "app/requests/zyr_requests.h"

namespace {

ZyrJsonObject single(const char* key, const ZyrJsonValue& value)
{
    ZyrJsonObject o;
    o.insert(key, value);
    return o;
}

}  // namespace

ZyrJsonValue ZyrLedgerTxHashCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    std::map<std::string, std::string> map = Zyr::jsonObjectToParamMap(params);
    map["nodeUrl"] = operationContext().nodeUrl;
    ZyrLedgerInfoRequest request(operationContext());
    const ZyrJsonValue value = ZyrRequestBase::getJsonResultDoc(request.requestToNode(map), "ledger info").first;
    if (value.isNull())
        return single("error", "Error");
    ZyrJsonObject record;
    const ZyrJsonArray list = value.toArray();
    if (value.isArray() && !list.isEmpty())
        record = list.at(0).toObject();
    const ZyrJsonArray errors = record.value("errors").toArray();
    if (!errors.isEmpty()) {
        const ZyrJsonValue message = errors.at(0).toObject().value("message");
        if (message.isString())
            return single("error", message);
    }
    return single("result", record);
}

ZyrJsonValue ZyrGetTxHistoryByTx::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrTxHistoryByTxRequest request(operationContext());
    const ZyrJsonValue value = ZyrRequestBase::getJsonResultDoc(
                                   request.requestToNode(Zyr::jsonObjectToParamMap(params)), "ZyrGetTxHistoryByTx")
                                   .first;
    const ZyrJsonArray list = value.toArray();
    // The node's own error answer lists its errors in place of the transaction.
    const ZyrJsonArray nodeErrors = list.isEmpty() ? ZyrJsonArray() : list.at(0).toObject().value("errors").toArray();
    if (!value.isArray() || list.isEmpty() || !nodeErrors.isEmpty()) {
        ZyrJsonObject echo;
        echo.insert("tx_hash", params.value("tx_hash"));
        echo.insert("networkName", params.value("network"));
        const ZyrJsonValue nodeMessage = nodeErrors.isEmpty() ? ZyrJsonValue() : nodeErrors.at(0).toObject().value("message");
        ZyrJsonObject failure = single(
            "error", single("message", nodeMessage.isString() ? nodeMessage
                                       : value.isArray() && list.isEmpty() ? ZyrJsonValue("Array is empty")
                                       : value.isArray()                  ? ZyrJsonValue("Node error")
                                                                          : ZyrJsonValue("no array")));
        failure.insert("result", echo);
        return failure;
    }
    const ZyrJsonObject element = list.at(0).toObject();
    ZyrJsonObject record;
    for (const char* key :
         {"hash", "tx_created", "token_ticker", "first_transaction", "ret_code_str", "ret_code", "status", "action"})
        record.insert(key, element.value(key));

    // (item type, item member, record member)
    static const char* const kPulled[][3] = {
        {"out_cond", "coins", "coins"},           {"out_cond", "sig_node_addr", "signer_node_addr"},
        {"out_cond", "sig_addr", "signing_addr"}, {"sign", "pkey_hash", "public_key_hash"},
        {"sign", "sender_addr", "sender_addr"},   {"sign", "sig_type", "sign_type"},
    };
    std::string texts[6];
    const ZyrJsonArray items = element.value("items").toArray();
    for (const ZyrJsonValue& itemValue : items.elements()) {
        const ZyrJsonObject item = itemValue.toObject();
        const std::string type = item.value("item_type").toString();
        for (int i = 0; i < 6; ++i)
            if (type == kPulled[i][0] && item.contains(kPulled[i][1]))
                texts[i] = item.value(kPulled[i][1]).toString();
    }
    for (int i = 0; i < 6; ++i)
        if (!texts[i].empty())
            record.insert(kPulled[i][2], texts[i]);
    return single("result", record);
}
