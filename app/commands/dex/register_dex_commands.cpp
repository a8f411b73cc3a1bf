#include "app/commands/dex/register_dex_commands.h"

#include "app/commands/dex/zyr_srv_dex_commands.h"
#include "app/commands/framework/zyr_worker_factory.h"

void registerDexCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetSrvDexPairsCommand>("ZyrGetSrvDexPairsCommand");
    factory.registerCommandClass<ZyrGetSrvDexOrdersCommand>("ZyrGetSrvDexOrdersCommand");
    factory.registerCommandClass<ZyrGetSrvDexOrderBookCommand>("ZyrGetSrvDexOrderBookCommand");
    factory.registerCommandClass<ZyrGetSrvDexStatusCommand>("ZyrGetSrvDexStatusCommand");
    factory.registerCommandClass<ZyrGetSrvDexMarketRateCommand>("ZyrGetSrvDexMarketRateCommand");
    factory.registerCommandClass<ZyrGetSrvDexMarketStatsCommand>("ZyrGetSrvDexMarketStatsCommand");
    factory.registerCommandClass<ZyrGetSrvDexTvlCommand>("ZyrGetSrvDexTvlCommand");
    factory.registerCommandClass<ZyrGetSrvDexSpreadCommand>("ZyrGetSrvDexSpreadCommand");
    factory.registerCommandClass<ZyrGetSrvDexVolumeCommand>("ZyrGetSrvDexVolumeCommand");
    factory.registerCommandClass<ZyrGetSrvDexSlippageCommand>("ZyrGetSrvDexSlippageCommand");
    factory.registerCommandClass<ZyrGetSrvDexHistoryCommand>("ZyrGetSrvDexHistoryCommand");
    factory.registerCommandClass<ZyrGetSrvDexPurchaseAutoDryRunCommand>("ZyrGetSrvDexPurchaseAutoDryRunCommand");
    factory.registerCommandClass<ZyrGetSrvDexFindMatchesCommand>("ZyrGetSrvDexFindMatchesCommand");
}
