#include "app/commands/network/register_network_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/network/zyr_network_change_commands.h"
#include "app/commands/network/zyr_network_commands.h"
#include "app/commands/network/zyr_network_manager_command.h"

void registerNetworkCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrGetListNetworksCommand>("ZyrGetListNetworksCommand");
    factory.registerCommandClass<ZyrGetNetworksStateCommand>("ZyrGetNetworksStateCommand");
    factory.registerCommandClass<ZyrGetNetworkStatusCommand>("ZyrGetNetworkStatusCommand");
    factory.registerCommandClass<ZyrGetListNetworkManager>("ZyrGetListNetworkManager");
    factory.registerCommandClass<ZyrGetFeeCommand>("ZyrGetFeeCommand");
    factory.registerCommandClass<ZyrNetIdCommand>("ZyrNetIdCommand");
    factory.registerCommandClass<ZyrNetworkGoToCommand>("ZyrNetworkGoToCommand");
}
