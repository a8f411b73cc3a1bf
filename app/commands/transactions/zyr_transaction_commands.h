// The transaction commands built on the pipeline so far. Each is registered and requested
// under its class name and supplies only preparationJson, the unsigned transaction.
//
//   ZyrTxCreate          transfer to one or several recipients (composed in-process)
//   ZyrTxCond            conditional payment for a service (composed in-process)
//   ZyrTxCondRefill      refused: the wallet offers no refill of a conditional payment
//   ZyrTxCondRemove      refused: the wallet offers no removal of conditional payments
//   ZyrTxDexOrderRemove  removal of an order of the older exchange service (in-process)
//   ZyrTxJson            a transaction the caller wrote as JSON text, signed and submitted
//   ZyrTxDexOrderCreate  retired: answers that the DEX service's commands replace it
//   ZyrTxDexPurchase     retired, likewise
#pragma once

#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#define ZYR_TRANSACTION_COMMAND(Name)                                                          \
    class Name : public ZyrAbstractTransactionCommand {                                        \
    public:                                                                                    \
        explicit Name(const std::string& name) : ZyrAbstractTransactionCommand(name) {}        \
        std::string preparationJson(const ZyrJsonObject& params, std::string& error) override; \
    }

// The transfer composes in-process: its unsigned transaction is also the composer's object.
class ZyrTxCreate : public ZyrAbstractTransactionCommand {
public:
    explicit ZyrTxCreate(const std::string& name) : ZyrAbstractTransactionCommand(name) {}
    std::string preparationJson(const ZyrJsonObject& params, std::string& error) override;
    json_object* preparationObject(const ZyrJsonObject& params, std::string& error) override;
};
ZYR_TRANSACTION_COMMAND(ZyrTxCond);
ZYR_TRANSACTION_COMMAND(ZyrTxCondRefill);
ZYR_TRANSACTION_COMMAND(ZyrTxCondRemove);
ZYR_TRANSACTION_COMMAND(ZyrTxDexOrderRemove);
ZYR_TRANSACTION_COMMAND(ZyrTxJson);
ZYR_TRANSACTION_COMMAND(ZyrTxDexOrderCreate);
ZYR_TRANSACTION_COMMAND(ZyrTxDexPurchase);

#undef ZYR_TRANSACTION_COMMAND
