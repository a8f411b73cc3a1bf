// The order-book DEX service queries ("srv_dex"), read on a worker thread.
//
// Twelve commands are one template: the parameters become the request map (the node address
// always the operation's own), one request is sent, and the reply's "result" is answered
// unchanged as {"result": ...}. ZyrGetSrvDexPairsCommand asks one network after another
// ("network_list" and "network", else every network the node lists) and answers
// {"result": {network: pairs}}.
//
// A failure keeps "result" as callers know it (null for the template, the networks that did
// answer for the pairs) and adds "error" with the request's or the node's reason, so that
// "no data" and "failed" can be told apart.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

namespace Zyr {
struct ZyrJsonResult;
}

class ZyrRequestBase;

// Why a node call gave no data: the request's or the node's error text, else what was wrong
// with the reply; empty when the reply holds a "result".
std::string zyrDexReplyFailure(const Zyr::ZyrJsonResult& reply, const std::string& unwrapError);

class ZyrSrvDexQueryCommand : public ZyrAbstractCommand {
public:
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

protected:
    ZyrSrvDexQueryCommand(const std::string& name, const char* label) : ZyrAbstractCommand(name), m_label(label) {}
    // One request object of the command's class, made from the operation context.
    virtual ZyrRequestBase* makeRequest() const = 0;

private:
    const char* m_label;
};

#define ZYR_SRV_DEX_QUERY(Name)                                                    \
    class Name : public ZyrSrvDexQueryCommand {                                    \
    public:                                                                        \
        explicit Name(const std::string& name);                                    \
                                                                                   \
    protected:                                                                     \
        ZyrRequestBase* makeRequest() const override;                              \
    };

ZYR_SRV_DEX_QUERY(ZyrGetSrvDexOrdersCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexOrderBookCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexStatusCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexMarketRateCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexMarketStatsCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexTvlCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexSpreadCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexVolumeCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexSlippageCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexPurchaseAutoDryRunCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexHistoryCommand)
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexFindMatchesCommand)

#undef ZYR_SRV_DEX_QUERY

class ZyrGetSrvDexPairsCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
