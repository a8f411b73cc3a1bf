// The exchange-service (srv_xchange) commands.
//
// The five queries answer every call with {"result": ...} only: a network or query that
// fails contributes nothing and is logged as a warning tagged with the command's class name.
// Their node replies are read by the pure functions of zyr_xchange_readers.h.
//
// ZyrXchangeOrderRemoveTempCommand is a queued write: it passes the node's "result" on and
// adds the queue keys; a refused request or a node error adds "error", so the queue records
// the failure instead of a removal that never happened.
//
// Every node line goes to the node URL of the command's operation context.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#define ZYR_XCHANGE_COMMAND(Name)                                          \
    class Name : public ZyrAbstractCommand {                               \
    public:                                                                \
        using ZyrAbstractCommand::ZyrAbstractCommand;                      \
        ZyrJsonValue executeCommand(const ZyrJsonObject& params) override; \
    };

ZYR_XCHANGE_COMMAND(ZyrGetXchangeOrdersList)
ZYR_XCHANGE_COMMAND(ZyrGetXchangeTokenPair)
ZYR_XCHANGE_COMMAND(ZyrGetXchangeTokenPriceAverage)
ZYR_XCHANGE_COMMAND(ZyrGetXchangeTokenPriceHistory)
ZYR_XCHANGE_COMMAND(ZyrGetXchangeTxList)
ZYR_XCHANGE_COMMAND(ZyrXchangeOrderRemoveTempCommand)

#undef ZYR_XCHANGE_COMMAND
