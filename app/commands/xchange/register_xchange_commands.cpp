#include "app/commands/xchange/register_xchange_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/xchange/zyr_xchange_commands.h"

void registerXchangeCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetXchangeOrdersList>("ZyrGetXchangeOrdersList");
    factory.registerCommandClass<ZyrGetXchangeTokenPair>("ZyrGetXchangeTokenPair");
    factory.registerCommandClass<ZyrGetXchangeTokenPriceAverage>("ZyrGetXchangeTokenPriceAverage");
    factory.registerCommandClass<ZyrGetXchangeTokenPriceHistory>("ZyrGetXchangeTokenPriceHistory");
    factory.registerCommandClass<ZyrGetXchangeTxList>("ZyrGetXchangeTxList");
    factory.registerCommandClass<ZyrXchangeOrderRemoveTempCommand>("ZyrXchangeOrderRemoveTempCommand");
}
