// Blocks and polls, wallets kept by the node, ledger, mempool and history, conditional
// transactions.
#include "app/json/json_document.h"
#include "app/requests/zyr_request_tables.h"

using namespace zyr_request_tables;

Zyr::ZyrJsonResult ZyrBlockCountInfoRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetwork}, {URL, kUrl}}, {{W, "block count"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrBlockListSignedInfoRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetwork}, {URL, kUrl}, {"pkey_hash", "The pkey hash is not specified."}},
                     {{W, "block list signed"}, {V, "-net", "network"}, {W, "-chain main"}, {V, "-pkey_hash", "pkey_hash"}});
}

Zyr::ZyrJsonResult ZyrPollListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetwork}, {URL, kUrl}}, {{W, "poll list"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrPollDumpRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", "No argument"}, {"tx_hash", "No argument"}, {URL, kUrl}},
                     {{W, "poll dump"}, {V, "-net", "network"}, {V, "-hash", "tx_hash"}});
}

Zyr::ZyrJsonResult ZyrAddWalletRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"wallet", "The wallet name is not specified."}, {"sign", "The sign is not specified."}, {URL, kUrl}},
                     {{W, "wallet new"}, {V, "-w", "wallet"}, {V, "-sign", "sign"}, {S, "-restore", "hash"},
                      {S, "-password", "wallet_password"}});
}

Zyr::ZyrJsonResult ZyrConvertWalletRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"wallet", "The wallet name is not specified."},
                      {"wallet_password", "The password is not specified."},
                      {URL, kUrl}},
                     {{W, "wallet convert"}, {V, "-w", "wallet"}, {V, "-password", "wallet_password"}});
}

Zyr::ZyrJsonResult ZyrListWalletsRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}}, {{W, "wallet list"}});
}

// An activation carries its password and time to live; without them it is refused (an
// empty value would leave "-password" reading "-ttl" as the password).
Zyr::ZyrJsonResult ZyrWalletAcitiveDeactiveRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{URL, "The nodeUrl name is not specified"},
                      {"command", "The target name is not specified"},
                      {"wallet", "The wallet name is not specified"}},
                     {{W, "wallet"},
                      {V, "", "command"},
                      {V, "-w", "wallet"},
                      {V, "-password", "password", 0, nullptr, "command", "activate"},
                      {V, "-ttl", "ttl", 0, nullptr, "command", "activate"}});
}

Zyr::ZyrJsonResult ZyrWalletInfoRequest::requestToNode(const ZyrRequestParams& params)
{
    if (!paramGet(params, "wallet_address").empty())
        return sendTable(params, {{"wallet_address", "The wallet address is not specified"}, {URL, kUrl}},
                         {{W, "wallet info"}, {V, "-addr", "wallet_address"}});
    return sendTable(params, {{"wallet", "The wallet name is not specified"}, {"network", kNetName}, {URL, kUrl}},
                     {{W, "wallet info"}, {V, "-w", "wallet"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrWalletSharedInfoRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{URL, kUrl},
                      {"network", "ZyrWalletSharedInfoRequest requires parameter -net"},
                      {"tx_hash", "ZyrWalletSharedInfoRequest requires parameter -tx"}},
                     {{W, "wallet shared info"}, {V, "-net", "network"}, {V, "-tx", "tx_hash"}, {S, "-H", "H"}});
}

Zyr::ZyrJsonResult ZyrWalletSharedListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}},
                     {{W, "wallet shared list"}, {S, "-net", "network"}, {S, "-pkey", "pkey_hash"}, {S, "-addr", "addr"},
                      {S, "-w", "wallet"}, {S, "-cert", "certName"}, {F, "-local", "local"}, {S, "-H", "H"},
                      {F, "-verbose", "verbose"}});
}

Zyr::ZyrJsonResult ZyrLedgerInfoRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetwork}, {"tx_hash", "The tx_hash is not specified."}, {URL, kUrl}},
                     {{W, "ledger info"}, {V, "-hash", "tx_hash"}, {V, "-net", "network"},
                      {P::FlagIfOn, "-tx_to_json", "tx_to_json"}});
}

Zyr::ZyrJsonResult ZyrListTokensRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}}, {{W, "ledger list coins"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrMempoolCheckRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", "No argument."}, {"tx_hash", "No argument."}, {URL, kUrl}},
                     {{W, "mempool check"}, {V, "-net", "network"}, {V, "-datum", "tx_hash"}});
}

Zyr::ZyrJsonResult ZyrMempoolAddRequest::requestToNode(const ZyrRequestParams&)
{
    return getError("The transaction is not specified.");
}

Zyr::ZyrJsonResult ZyrMempoolAddRequest::send(const ZyrJsonValue& tx, const std::string& network,
                                              const std::string& nodeUrl)
{
    if (!tx.isObject())
        return getError("The transaction is not specified.");
    return sendText(ZyrJsonDocument(tx).toJson(false), network, nodeUrl);
}

Zyr::ZyrJsonResult ZyrMempoolAddRequest::sendText(const std::string& txJson, const std::string& network,
                                                  const std::string& nodeUrl)
{
    const size_t first = txJson.find_first_not_of(" \t\r\n");
    const size_t last = txJson.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || txJson[first] != '{' || txJson[last] != '}')
        return getError("The transaction is not specified.");
    if (network.empty())
        return getError(kNetwork);
    const std::string url = nodeUrl.empty() ? getNodeUrl({}) : nodeUrl;
    if (url.empty())
        return getError(kUrl);
    const std::string arguments =
        R"({"chain":"main","net":)" + ZyrJsonDocument::quote(network) + R"(,"tx_obj":)" + txJson + "}";
    return requestToNodeStructured({{"method", "mempool_add"}, {"arguments", arguments}}, url);
}

Zyr::ZyrJsonResult ZyrWalletOutputsRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"addr", "The address is not specified."}, {"token", "The token is not specified."},
                      {"network", kNetwork}, {URL, kUrl}},
                     {{W, "wallet outputs"}, {V, "-addr", "addr"}, {V, "-token", "token"}, {V, "-net", "network"},
                      {P::FlagIfOn, "-mempool_check", "mempool_check"}});
}

Zyr::ZyrJsonResult ZyrWalletOutputsForValueRequest::requestToNode(const ZyrRequestParams& params)
{
    const std::string url = getNodeUrl(params);
    if (url.empty())
        return getError(kUrl);
    ZyrJsonObject arguments;
    for (const char* key : {"addr", "net", "token", "value"})
        arguments.insert(key, paramGet(params, key));
    return requestToNodeStructured(
        {{"method", "wallet"}, {"subcommand", "outputs"}, {"arguments", ZyrJsonDocument(arguments).toJson(true)}}, url);
}

Zyr::ZyrJsonResult ZyrMempoolListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}, {"network", kNetName}},
                     {{W, "mempool list"}, {V, "-net", "network"}, {S, "-addr", "addr", 1}, {S, "-addr", "wallet_address", 1},
                      {S, "-chain", "chain"}});
}

// An empty limit or offset is left out like any unset option: placed empty, the node
// would read the next flag as its value.
Zyr::ZyrJsonResult ZyrTxHistoryRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}, {"network", kNetName}, {"addr|wallet_address", "The address is not specified"}},
                     {{W, "tx_history"}, {V, "-net", "network"}, {S, "-addr", "addr", 1}, {S, "-addr", "wallet_address", 1},
                      {S, "-limit", "limit"}, {S, "-offset", "offset"}});
}

Zyr::ZyrJsonResult ZyrTxHistoryByTxRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{URL, kUrl}, {"network", kNetName}, {"tx_hash", "The transaction hash is not specified"}},
                     {{W, "tx_history"}, {V, "-net", "network"}, {V, "-tx", "tx_hash"}});
}

Zyr::ZyrJsonResult ZyrTxCondInfoRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNet}, {"tx_hash", "The tx hash is not specified."}, {URL, kUrl}},
                     {{W, "tx_cond info"}, {V, "-net", "network"}, {V, "-tx", "tx_hash"}, {S, "-H", "H"}});
}

Zyr::ZyrJsonResult ZyrTxCondHistoryRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNet}, {"tx_hash", "The tx hash is not specified."}, {URL, kUrl}},
                     {{W, "tx_cond history"}, {V, "-net", "network"}, {V, "-tx", "tx_hash"}, {S, "-action", "action"},
                      {S, "-H", "H"}});
}

Zyr::ZyrJsonResult ZyrTxCondListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNet}, {URL, kUrl},
                      {"wallet|addr|pkey_hash", "One of wallet, address or pkey must be specified."}},
                     {{W, "tx_cond list"}, {V, "-net", "network"}, {S, "-w", "wallet", 1}, {S, "-addr", "addr", 1},
                      {S, "-pkey", "pkey_hash", 1}, {S, "-status", "status"}, {S, "-H", "H"},
                      {S, "-pkey_cert", "pkey_cert"}});
}
