#include "app/commands/vpn/register_vpn_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/vpn/zyr_vpn_commands.h"

using namespace CommandExecution;

void registerVpnCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kCreateVPNOrder, makeCommand<ZyrCreateVPNOrder>, CommandKind::DirectWrite, "vpn", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kGetVpnServerList, makeCommand<ZyrGetVpnServerListCommand>, CommandKind::Read, "vpn", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
