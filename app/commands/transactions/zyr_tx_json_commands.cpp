// ZyrTxJson (a transaction the caller wrote) and the two retired exchange commands.
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "app/core/zyr_log_message.h"

namespace {

std::string refuse(const std::string& className, const std::string& message, std::string& error)
{
    error = message;
    ZyrLogMessage(ZYR_LOG_WARNING, className.c_str()) << message;
    return std::string();
}

}  // namespace

std::string ZyrTxJson::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    if (!params.contains("json"))
        return refuse(m_commandName, "The json parameter is not specified", error);
    // The transaction comes as its JSON text; anything else would reach the signer as an
    // empty transaction without a word of why.
    const ZyrJsonValue json = params.value("json");
    if (!json.isString())
        return refuse(m_commandName, "The json parameter must be the transaction as JSON text", error);
    if (json.toString().empty())
        return refuse(m_commandName, "The json parameter is empty", error);
    return json.toString();
}

std::string ZyrTxDexOrderCreate::preparationJson(const ZyrJsonObject&, std::string& error)
{
    return refuse(m_commandName, "Xchange order create composer removed, use srv_dex commands", error);
}

std::string ZyrTxDexPurchase::preparationJson(const ZyrJsonObject&, std::string& error)
{
    return refuse(m_commandName, "Xchange purchase composer removed, use srv_dex commands", error);
}
