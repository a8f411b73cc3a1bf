// Staking and poll commands; see zyr_stake_commands.h.
#include "app/commands/staking/zyr_stake_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/staking/zyr_stake_readers.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

namespace {

// Sends one request and returns the reply text (a refusal's own JSON when nothing was sent).
template <typename Request>
std::string send(const CommandExecution::OperationContext& context, const ZyrJsonObject& params)
{
    // The request object lives only for this call and its text is returned by value, so a reader
    // works on the reply after the request is gone.
    Request request(context);
    return request.requestToNode(Zyr::jsonObjectToParamMap(params)).text;
}

}  // namespace

ZyrJsonValue ZyrGetListKeysCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // The reader gets the parameters as well as the reply, because it echoes "network" even when
    // the node answered with an error.
    return ZyrStakeReaders::listKeys(send<ZyrSrvStakeListKeysRequest>(operationContext(), params), params);
}

ZyrJsonValue ZyrGetRewardCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    return ZyrStakeReaders::reward(send<ZyrSrvStakeRewardRequest>(operationContext(), params), params);
}

ZyrJsonValue ZyrGetSrvStakeCheck::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    return ZyrStakeReaders::check(send<ZyrSrvStakeCheckRequest>(operationContext(), params), params);
}

ZyrJsonValue ZyrCreateStakeOrder::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // An empty option would leave the node reading the next flag as its value.
    const std::string refusal = ZyrStakeReaders::stakeOrderRefusal(params);
    // The refusal takes the shape of a reply text, so one reader builds the answer in both cases.
    // An empty fee gives {"errors": "The fee is not specified."}, which stakeOrder turns into
    // "success" false with that text as "error".
    if (!refusal.empty()) {
        ZyrJsonObject reply;
        reply.insert("errors", refusal);
        return ZyrStakeReaders::stakeOrder(ZyrJsonDocument(reply).toJson(), params);
    }
    return ZyrStakeReaders::stakeOrder(send<ZyrSrvStakeOrderCreateRequest>(operationContext(), params), params);
}

ZyrJsonValue ZyrSrvStakeRemove::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    return ZyrJsonObject();
}

ZyrJsonValue ZyrVoitingListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrPollListRequest request(operationContext());
    // Unlike the other commands here, this one has the request base unwrap the reply first, so
    // pollList receives the "result" value and an error text instead of the raw reply.
    const auto [data, error] = ZyrRequestBase::getJsonResultDoc(
        request.requestToNode(Zyr::jsonObjectToParamMap(params)), "ZyrVoitingListCommand");
    return ZyrStakeReaders::pollList(data, error);
}

ZyrJsonValue ZyrVoitingDumpCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // No parameters go to this reader: the poll answer echoes none of them.
    return ZyrStakeReaders::pollDump(send<ZyrPollDumpRequest>(operationContext(), params));
}
