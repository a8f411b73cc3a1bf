// The DEX service's transaction commands: the node composes each unsigned transaction from one
// "srv_dex ... -unsigned -addr W" line; the command takes it out of the reply, checks it against
// what was asked (zyr_srv_dex_tx_check.h) and hands it to the pipeline, which signs and
// submits it.
//
//   ZyrTxSrvDexOrderCreate     srv_dex order create (with an optional fill policy)
//   ZyrTxSrvDexOrderRemove     srv_dex order remove
//   ZyrTxSrvDexOrderUpdate     srv_dex order update (a new value)
//   ZyrTxSrvDexCancelAll       srv_dex cancel_all_by_seller (one pair and side, up to a limit)
//   ZyrTxSrvDexPurchase        srv_dex purchase (one order)
//   ZyrTxSrvDexPurchaseMulti   srv_dex purchase_multi (orders "h1,h2,...")
//   ZyrTxSrvDexPurchaseAuto    srv_dex purchase_auto (the node picks the orders)
//   ZyrTxSrvDexMigrate         srv_dex migrate (an exchange-service order becomes a DEX order)
//
// Every value goes into the line as the caller gave it, but only when it reaches the node as
// exactly one argument: the line's words are split at white space and joined with ';' on the
// way, so a value holding a blank, '"', ';' or '\', or starting with '-' (an option name to the
// node), is refused with an error naming the parameter, and nothing is sent.
//
// One object per execution on a task-runner thread; the node calls block it.
#pragma once

#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include <string>

namespace zyr_srv_dex {

// How a "tx" string of the node's reply is taken.
enum class TxForm {
    Verbatim,        // as the node wrote it
    VerbatimCreate,  // likewise; a "tx" of the wrong kind says "... in node response"
    Compact,         // parsed and written again compact (not JSON: empty, so refused)
};

// The unsigned transaction of a "srv_dex ... -unsigned" reply: a "tx" object as compact JSON
// text, a "tx" string as the form says. On failure the empty text with `error` set; `error`
// is not touched on success.
std::string extractTxFromResponse(const std::string& response, std::string& error);
std::string extractTx(const std::string& response, std::string& error, TxForm form);

// Empty when `value` reaches the node as one argument, else the refusal naming `key`.
std::string oneArgumentError(const std::string& className, const char* key, const std::string& value);

}  // namespace zyr_srv_dex

#define ZYR_SRV_DEX_TX_COMMAND(Name)                                                           \
    class Name : public ZyrAbstractTransactionCommand {                                        \
    public:                                                                                    \
        explicit Name(const std::string& name) : ZyrAbstractTransactionCommand(name) {}        \
        std::string preparationJson(const ZyrJsonObject& params, std::string& error) override; \
    }

ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexOrderCreate);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexOrderRemove);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexOrderUpdate);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexCancelAll);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexPurchase);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexPurchaseMulti);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexPurchaseAuto);
ZYR_SRV_DEX_TX_COMMAND(ZyrTxSrvDexMigrate);

#undef ZYR_SRV_DEX_TX_COMMAND

class ZyrWorkerFactory;

// Registers the eight commands above under their class names. Called once by the shell, on
// the main thread, before commands are dispatched.
void registerSrvDexTransactionCommands(ZyrWorkerFactory& factory);
