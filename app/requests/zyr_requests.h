// The node request classes, one per node operation. Each is its base's table of tests
// and line parts (see zyr_request_base.h); className() answers the class's own name.
#pragma once

#include "app/requests/zyr_request_base.h"

#define ZYR_REQUEST_CLASS(Name, Extra)                                                 \
    class Name : public ZyrRequestBase {                                               \
    public:                                                                            \
        Name() = default;                                                              \
        explicit Name(const ZyrNodeTarget& target) : ZyrRequestBase(target) {}        \
        ~Name() override = default;                                                    \
        Zyr::ZyrJsonResult requestToNode(const ZyrRequestParams& params) override;     \
        const char* className() const override { return #Name; }                       \
        Extra                                                                          \
    };

// Networks: "net".
ZYR_REQUEST_CLASS(ZyrListNetworksRequest, )
ZYR_REQUEST_CLASS(ZyrFeeRequest, )
// The same question in the words the node-composed transactions' checks use ("net get fee -net").
ZYR_REQUEST_CLASS(ZyrNetFeeRequest, )
ZYR_REQUEST_CLASS(ZyrNetworkIdRequest, )
ZYR_REQUEST_CLASS(ZyrNetworkStatusRequest, )
ZYR_REQUEST_CLASS(ZyrNetGoRequest, )

// Node control: "node", "exit", "version", "remove".
ZYR_REQUEST_CLASS(ZyrNodeAddRequest, )
ZYR_REQUEST_CLASS(ZyrNodeDelRequest, )
ZYR_REQUEST_CLASS(ZyrNodeDumpRequest, )
// requestToNodeText: the string of the reply's "result", JSON escapes undone; empty on
// refusal, an empty reply, or a reply without such a string. resultTextOf: the same of a
// reply text already received.
ZYR_REQUEST_CLASS(ZyrNodeListRequest, std::string requestToNodeText(const ZyrRequestParams& params);
                  static std::string resultTextOf(const std::string& text);)
ZYR_REQUEST_CLASS(ZyrExitRequest, )
ZYR_REQUEST_CLASS(ZyrVersionRequest, )
ZYR_REQUEST_CLASS(ZyrRemoveChainsRequest, )
ZYR_REQUEST_CLASS(ZyrRemoveGDBRequest, )

// Console pass-through and help: whole lines.
ZYR_REQUEST_CLASS(ZyrRunNodeCmdRequest, )
ZYR_REQUEST_CLASS(ZyrRunToolCmdRequest, )
ZYR_REQUEST_CLASS(ZyrHelpDictionaryRequest, )

// Blocks and polls.
ZYR_REQUEST_CLASS(ZyrBlockCountInfoRequest, )
ZYR_REQUEST_CLASS(ZyrBlockListSignedInfoRequest, )
ZYR_REQUEST_CLASS(ZyrPollListRequest, )
ZYR_REQUEST_CLASS(ZyrPollDumpRequest, )

// Wallets on the node.
ZYR_REQUEST_CLASS(ZyrAddWalletRequest, )
ZYR_REQUEST_CLASS(ZyrConvertWalletRequest, )
ZYR_REQUEST_CLASS(ZyrListWalletsRequest, )
ZYR_REQUEST_CLASS(ZyrWalletAcitiveDeactiveRequest, )
ZYR_REQUEST_CLASS(ZyrWalletInfoRequest, )
ZYR_REQUEST_CLASS(ZyrWalletSharedInfoRequest, )
ZYR_REQUEST_CLASS(ZyrWalletSharedListRequest, )

// Ledger, mempool, history.
ZYR_REQUEST_CLASS(ZyrLedgerInfoRequest, )
ZYR_REQUEST_CLASS(ZyrListTokensRequest, )
ZYR_REQUEST_CLASS(ZyrMempoolCheckRequest, )
// "mempool_add" {"chain": "main", "net", "tx_obj"}: the signed transaction goes as the value it
// is, written to text once, for the request body (send), or as the JSON text its signer wrote,
// placed in the body as it is, never read again (sendText: the text must be one JSON object;
// the transaction code's own signer makes it). The parameter map alone carries no
// transaction, so requestToNode refuses.
ZYR_REQUEST_CLASS(ZyrMempoolAddRequest,
                  Zyr::ZyrJsonResult send(const ZyrJsonValue& tx, const std::string& network,
                                          const std::string& nodeUrl);
                  Zyr::ZyrJsonResult sendText(const std::string& txJson, const std::string& network,
                                              const std::string& nodeUrl);)
// "wallet outputs -addr -token -net [-mempool_check]": the outputs of one token at an address.
ZYR_REQUEST_CLASS(ZyrWalletOutputsRequest, )
// The structured "wallet outputs" {"addr", "net", "token", "value"}: the outputs that cover a value.
ZYR_REQUEST_CLASS(ZyrWalletOutputsForValueRequest, )
ZYR_REQUEST_CLASS(ZyrMempoolListRequest, )
ZYR_REQUEST_CLASS(ZyrTxHistoryRequest, )
ZYR_REQUEST_CLASS(ZyrTxHistoryByTxRequest, )

// Conditional transactions.
ZYR_REQUEST_CLASS(ZyrTxCondInfoRequest, )
ZYR_REQUEST_CLASS(ZyrTxCondHistoryRequest, )
ZYR_REQUEST_CLASS(ZyrTxCondListRequest, )

// Order-book DEX.
ZYR_REQUEST_CLASS(ZyrSrvDexPairsRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexOrdersRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexStatusRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexOrderBookRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexSpreadRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexMarketRateRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexVolumeRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexMarketStatsRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexTvlRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexHistoryRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexPurchaseAutoDryRunRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexSlippageRequest, )
ZYR_REQUEST_CLASS(ZyrSrvDexFindMatchesRequest, )

// Paid-service orders.
ZYR_REQUEST_CLASS(ZyrNetSrvFindOrderRequest, )
ZYR_REQUEST_CLASS(ZyrNetSrvGetLimitsRequest, )
ZYR_REQUEST_CLASS(ZyrNetSrvOrderCreateRequest, )

// Staking.
ZYR_REQUEST_CLASS(ZyrSrvStakeCheckRequest, )
ZYR_REQUEST_CLASS(ZyrSrvStakeListKeysRequest, )
ZYR_REQUEST_CLASS(ZyrSrvStakeOrderCreateRequest, )
ZYR_REQUEST_CLASS(ZyrSrvStakeOrderCreateValidatorRequest, )
ZYR_REQUEST_CLASS(ZyrSrvStakeRewardRequest, )

// Exchange service.
ZYR_REQUEST_CLASS(ZyrXchangeAverageRequest, )
ZYR_REQUEST_CLASS(ZyrXchangeTokenPairHistoryRequest, )
ZYR_REQUEST_CLASS(ZyrXchangeTokenPairListRequest, )
ZYR_REQUEST_CLASS(ZyrXchangeOrdersRequest, )
ZYR_REQUEST_CLASS(ZyrXchangeTxListRequest, )
ZYR_REQUEST_CLASS(ZyrXchangeOrederRemoveRequest, )

#undef ZYR_REQUEST_CLASS
