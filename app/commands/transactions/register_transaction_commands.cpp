// Registration of the transaction commands; see register_transaction_commands.h.
#include "app/commands/transactions/register_transaction_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_transaction_commands.h"

void registerTransactionCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrTxCreate>("ZyrTxCreate");
    factory.registerCommandClass<ZyrTxCond>("ZyrTxCond");
    factory.registerCommandClass<ZyrTxCondRefill>("ZyrTxCondRefill");
    factory.registerCommandClass<ZyrTxCondRemove>("ZyrTxCondRemove");
    factory.registerCommandClass<ZyrTxDexOrderRemove>("ZyrTxDexOrderRemove");
    factory.registerCommandClass<ZyrTxJson>("ZyrTxJson");
    factory.registerCommandClass<ZyrTxDexOrderCreate>("ZyrTxDexOrderCreate");
    factory.registerCommandClass<ZyrTxDexPurchase>("ZyrTxDexPurchase");
}
