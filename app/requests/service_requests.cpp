// Service requests: the order-book DEX ("srv_dex"), paid-service orders ("net_srv"),
// staking ("srv_stake") and the exchange service ("srv_xchange").
#include "app/requests/zyr_request_tables.h"

using namespace zyr_request_tables;

namespace {

constexpr const char* kToken = "The token is not specified";
constexpr const char* kWalletAddr = "The wallet address is not specified";
constexpr const char* kValue = "The value is not specified";
constexpr const char* kTxHash = "The transaction hash is not specified";

}  // namespace

Zyr::ZyrJsonResult ZyrSrvDexPairsRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrlNoStop}}, {{W, "srv_dex pairs"}, {V, "-net", "network"}});
}

Zyr::ZyrJsonResult ZyrSrvDexOrdersRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex orders"}, {V, "-net", "network"}, {V, "-pair", "pair"}, {S, "-seller", "seller"}});
}

Zyr::ZyrJsonResult ZyrSrvDexStatusRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex status"}, {V, "-net", "network"}, {V, "-pair", "pair"}, {S, "-seller", "seller"}});
}

Zyr::ZyrJsonResult ZyrSrvDexOrderBookRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex orderbook"}, {V, "-net", "network"}, {V, "-pair", "pair"},
                      {P::OrDefault, "-depth", "depth", 0, "10"}});
}

Zyr::ZyrJsonResult ZyrSrvDexSpreadRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex spread"}, {V, "-net", "network"}, {V, "-pair", "pair"},
                      {P::FlagIfOn, "-verbose", "verbose"}});
}

Zyr::ZyrJsonResult ZyrSrvDexMarketRateRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex market_rate"}, {V, "-net", "network"}, {V, "-pair", "pair"}, {S, "-from", "from"},
                      {S, "-to", "to"}, {S, "-bucket", "bucket"}});
}

Zyr::ZyrJsonResult ZyrSrvDexVolumeRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex volume"}, {V, "-net", "network"}, {V, "-pair", "pair"}, {S, "-from", "from"},
                      {S, "-to", "to"}, {S, "-bucket", "bucket"}});
}

Zyr::ZyrJsonResult ZyrSrvDexMarketStatsRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"pair", kPair}, {URL, kUrlNoStop}},
                     {{W, "srv_dex history"}, {V, "-net", "network"}, {W, "-view stats -type market"},
                      {V, "-pair", "pair"}, {S, "-period", "period"}});
}

Zyr::ZyrJsonResult ZyrSrvDexTvlRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {"token", kToken}, {URL, kUrlNoStop}},
                     {{W, "srv_dex tvl"}, {V, "-net", "network"}, {V, "-token", "token"}});
}

Zyr::ZyrJsonResult ZyrSrvDexHistoryRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNetName}, {"order|pair", "Either pair or order hash must be specified"}, {URL, kUrlNoStop}},
                     {{W, "srv_dex history"}, {V, "-net", "network"}, {S, "-order", "order", 1}, {S, "-pair", "pair", 1},
                      {S, "-view", "view"}, {S, "-type", "type"}, {S, "-from", "from"}, {S, "-to", "to"},
                      {S, "-bucket", "bucket"}, {S, "-seller", "seller"}, {S, "-buyer", "buyer"}, {S, "-limit", "limit"},
                      {S, "-offset", "offset"}});
}

Zyr::ZyrJsonResult ZyrSrvDexPurchaseAutoDryRunRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNetName},
                      {"wallet_address", kWalletAddr},
                      {"token_sell", "The token sell is not specified"},
                      {"token_buy", "The token buy is not specified"},
                      {"value", kValue},
                      {URL, kUrlNoStop}},
                     {{W, "srv_dex purchase_auto"}, {V, "-net", "network"}, {V, "-token_sell", "token_sell"},
                      {V, "-token_buy", "token_buy"}, {V, "-value", "value"}, {V, "-addr", "wallet_address"},
                      {S, "-fee", "fee"}, {S, "-unit", "unit"}, {S, "-rate_cap", "min_rate"},
                      {F, "-create_leftover_order", "leftover_rate"}, {S, "-leftover_rate", "leftover_rate"},
                      {W, "-dry-run"}});
}

Zyr::ZyrJsonResult ZyrSrvDexSlippageRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNetName},
                      {"pair", kPair},
                      {"value", kValue},
                      {"side", "The side (buy|sell) is not specified"},
                      {"unit", "The unit (base|quote) is not specified"},
                      {URL, kUrlNoStop}},
                     {{W, "srv_dex slippage"}, {V, "-net", "network"}, {V, "-pair", "pair"}, {V, "-value", "value"},
                      {V, "-side", "side"}, {V, "-unit", "unit"}});
}

Zyr::ZyrJsonResult ZyrSrvDexFindMatchesRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNetName},
                      {"order", "The order hash is not specified"},
                      {"wallet_address", kWalletAddr},
                      {URL, kUrlNoStop}},
                     {{W, "srv_dex find_matches"}, {V, "-net", "network"}, {V, "-order", "order"},
                      {V, "-addr", "wallet_address"}});
}

Zyr::ZyrJsonResult ZyrNetSrvFindOrderRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}},
                     {{W, "net_srv"}, {V, "-net", "network"}, {W, "order find"}, {S, "-direction", "direction"},
                      {S, "-srv_uid", "srv_uid"}, {S, "-price_unit", "unit"}, {S, "-price_token", "token_name"},
                      {S, "-price_min", "price_min"}, {S, "-price_max", "price_max"}});
}

Zyr::ZyrJsonResult ZyrNetSrvGetLimitsRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{"network", kNetwork},
                      {"srv_uid", "The srv_uid is not specified."},
                      {"pr_hash", "The pr_hash is not specified."},
                      {"cl_hash", "The cl_hash is not specified."},
                      {URL, kUrl}},
                     {{W, "net_srv get_limits"}, {V, "-net", "network"}, {V, "-srv_uid", "srv_uid"},
                      {V, "-provider_pkey_hash", "pr_hash"}, {V, "-client_pkey_hash", "cl_hash"}});
}

Zyr::ZyrJsonResult ZyrNetSrvOrderCreateRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{URL, kUrl},
                      {"network", kNetwork},
                      {"direction", "The direction is not specified."},
                      {"srv_uid", "The srv_uid is not specified."},
                      {"amount", "The value is not specified."},
                      {"unit", "The price_unit is not specified."},
                      {"token_name", "The tokenName is not specified."},
                      {"units", "The units is not specified."},
                      {"certName", "The certName is not specified."}},
                     {{W, "net_srv"}, {V, "-net", "network"}, {W, "order create"}, {V, "-direction", "direction"},
                      {V, "-srv_uid", "srv_uid"}, {V, "-price", "amount"}, {V, "-price_unit", "unit"},
                      {V, "-price_token", "token_name"}, {V, "-units", "units"}, {V, "-cert", "certName"},
                      {S, "-region", "region"}, {S, "-continent", "continent"}, {S, "-node_addr", "addr"},
                      {S, "-expires", "expires"}, {S, "-ext", "ext"}, {S, "-tx_cond", "tx_hash"}});
}

Zyr::ZyrJsonResult ZyrSrvStakeCheckRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}, {"network", kNetName}, {"tx_hash", kTxHash}},
                     {{W, "srv_stake check"}, {V, "-net", "network"}, {V, "-tx", "tx_hash"}});
}

Zyr::ZyrJsonResult ZyrSrvStakeListKeysRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNet}, {URL, kUrl}}, {{W, "srv_stake list keys"}, {V, "-net", "network"}});
}

// Every option of a stake order carries a value: an empty one is refused before sending.
Zyr::ZyrJsonResult ZyrSrvStakeOrderCreateRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}},
                     {{W, "srv_stake order create"}, {V, "-net", "network"}, {V, "-value", "fee"},
                      {V, "-cert", "certName"}});
}

Zyr::ZyrJsonResult ZyrSrvStakeOrderCreateValidatorRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params,
                     {{URL, kUrl},
                      {"network", "Validator order creation requires parameter -net"},
                      {"valueMin", "Validator order creation requires parameter -value_min"},
                      {"valueMax", "Validator order creation requires parameter -value_max"},
                      {"tax", "Validator order creation requires parameter -tax"},
                      {"certName", "Validator order creation requires parameter -cert"}},
                     {{W, "srv_stake order create validator"}, {V, "-net", "network"}, {V, "-value_min", "valueMin"},
                      {V, "-value_max", "valueMax"}, {V, "-tax", "tax"}, {V, "-cert", "certName"}});
}

Zyr::ZyrJsonResult ZyrSrvStakeRewardRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNet}, {URL, kUrl}, {"addr", "The node addr is not specified."}},
                     {{W, "srv_stake reward"}, {V, "-net", "network"}, {V, "-node_addr", "addr"}, {W, "-brief"}});
}

namespace {

// The rate of a token pair: "average" or "history" after "rate".
std::initializer_list<ZyrRequestBase::Check> rateChecks()
{
    static const auto checks = {ZyrRequestBase::Check{"network", kNetName}, ZyrRequestBase::Check{URL, kUrl},
                                ZyrRequestBase::Check{"tokenFrom", "The tokenFrom is not specified."},
                                ZyrRequestBase::Check{"tokenTo", "The tokenTo is not specified."}};
    return checks;
}

}  // namespace

Zyr::ZyrJsonResult ZyrXchangeAverageRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, rateChecks(),
                     {{W, "srv_xchange token_pair"}, {V, "-net", "network"}, {W, "rate average"},
                      {V, "-token_from", "tokenFrom"}, {V, "-token_to", "tokenTo"}});
}

Zyr::ZyrJsonResult ZyrXchangeTokenPairHistoryRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, rateChecks(),
                     {{W, "srv_xchange token_pair"}, {V, "-net", "network"}, {W, "rate history"},
                      {V, "-token_from", "tokenFrom"}, {V, "-token_to", "tokenTo"}});
}

Zyr::ZyrJsonResult ZyrXchangeTokenPairListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}},
                     {{W, "srv_xchange token_pair"}, {V, "-net", "network"}, {W, "list all"}});
}

Zyr::ZyrJsonResult ZyrXchangeOrdersRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}},
                     {{W, "srv_xchange orders"}, {V, "-net", "network"}, {W, "-head"}, {S, "-addr", "wallet_address", 1},
                      {S, "-seller", "seller", 1}, {S, "-status", "status"}});
}

Zyr::ZyrJsonResult ZyrXchangeTxListRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{"network", kNetName}, {URL, kUrl}},
                     {{W, "srv_xchange tx_list"}, {V, "-net", "network"}, {S, "-addr", "wallet_address"}});
}

// Removing an order needs all four of its values: an empty one is refused before sending.
Zyr::ZyrJsonResult ZyrXchangeOrederRemoveRequest::requestToNode(const ZyrRequestParams& params)
{
    return sendTable(params, {{URL, kUrl}},
                     {{W, "srv_xchange order remove"}, {V, "-net", "network"}, {V, "-order", "tx_hash"},
                      {V, "-w", "wallet"}, {V, "-fee", "fee"}});
}
