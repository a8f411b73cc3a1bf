// Registration of the transaction commands; see register_transaction_commands.h.
#include "app/commands/transactions/register_transaction_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_transaction_commands.h"

// The transfer confirmations live beside the transfer commands. Reading their link symbols
// here pulls their object files, and with them their formatter registrations, into every
// program that registers this family.
extern const int zyr_ui_formatter_link_ZyrTxCreateFormatter;
extern const int zyr_ui_formatter_link_ZyrTxJsonFormatter;

void registerTransactionCommands(ZyrWorkerFactory& factory)
{
    static volatile int s_linkedFormatters =
        zyr_ui_formatter_link_ZyrTxCreateFormatter + zyr_ui_formatter_link_ZyrTxJsonFormatter;
    (void)s_linkedFormatters;
    factory.registerCommandClass<ZyrTxCreate>("ZyrTxCreate");
    factory.registerCommandClass<ZyrTxCond>("ZyrTxCond");
    factory.registerCommandClass<ZyrTxCondRefill>("ZyrTxCondRefill");
    factory.registerCommandClass<ZyrTxCondRemove>("ZyrTxCondRemove");
    factory.registerCommandClass<ZyrTxDexOrderRemove>("ZyrTxDexOrderRemove");
    factory.registerCommandClass<ZyrTxJson>("ZyrTxJson");
    factory.registerCommandClass<ZyrTxDexOrderCreate>("ZyrTxDexOrderCreate");
    factory.registerCommandClass<ZyrTxDexPurchase>("ZyrTxDexPurchase");
}
