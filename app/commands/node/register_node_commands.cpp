#include "app/commands/node/register_node_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/node/zyr_node_control_commands.h"
#include "app/commands/node/zyr_node_list_commands.h"
#include "app/commands/node/zyr_service_order_commands.h"
#include "app/commands/node/zyr_token_block_commands.h"

void registerNodeCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetListTokensCommand>("ZyrGetListTokensCommand");
    factory.registerCommandClass<ZyrBlockCountCommand>("ZyrBlockCountCommand");
    factory.registerCommandClass<ZyrBlockListSignedCommand>("ZyrBlockListSignedCommand");
    factory.registerCommandClass<ZyrNodeListCommand>("ZyrNodeListCommand");
    factory.registerCommandClass<ZyrGetNodeIPCommand>("ZyrGetNodeIPCommand");
    factory.registerCommandClass<ZyrNodeDumpCommand>("ZyrNodeDumpCommand");
    factory.registerCommandClass<ZyrAddNodeCommand>("ZyrAddNodeCommand");
    factory.registerCommandClass<ZyrNodeDel>("ZyrNodeDel");
    factory.registerCommandClass<ZyrNodeRestart>("ZyrNodeRestart");
    factory.registerCommandClass<ZyrGetNodeVersionCommand>("ZyrGetNodeVersionCommand");
    factory.registerCommandClass<ZyrRemoveChainsOrGdbCommand>("ZyrRemoveChainsOrGdbCommand");
    factory.registerCommandClass<ZyrGetListOrdersCommand>("ZyrGetListOrdersCommand");
    factory.registerCommandClass<ZyrGetServiceLimitsCommand>("ZyrGetServiceLimitsCommand");
}
