#include "app/commands/conditional/register_conditional_commands.h"

#include "app/commands/conditional/zyr_tx_cond_list_command.h"
#include "app/commands/conditional/zyr_tx_cond_query_commands.h"
#include "app/commands/framework/zyr_worker_factory.h"

void registerConditionalCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrTxCondHistoryCommand>("ZyrTxCondHistoryCommand");
    factory.registerCommandClass<ZyrTxCondInfoCommand>("ZyrTxCondInfoCommand");
    factory.registerCommandClass<ZyrTxCondListCommand>("ZyrTxCondListCommand");
}
