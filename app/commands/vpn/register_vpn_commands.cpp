#include "app/commands/vpn/register_vpn_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/vpn/zyr_vpn_commands.h"

void registerVpnCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrCreateVPNOrder>("ZyrCreateVPNOrder");
    factory.registerCommandClass<ZyrGetVpnServerListCommand>("ZyrGetVpnServerListCommand");
}
