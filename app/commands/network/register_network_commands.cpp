/*
 * Declares the network commands as a table and hands it, with the factory, to the registrar in a
 * single call. Each row ties a command's name and the function that makes it to its kind, a group
 * text, its approval requirement and its flags, so these are changed together in one place.
 */
#include "app/commands/network/register_network_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/network/zyr_network_change_commands.h"
#include "app/commands/network/zyr_network_commands.h"
#include "app/commands/network/zyr_network_manager_command.h"

using namespace CommandExecution;

// The table is static, so its rows outlive the call and a pointer to one stays valid. A new
// command needs a name constant in the header and a row here.
void registerNetworkCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetListNetworks, makeCommand<ZyrGetListNetworksCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetNetworksState, makeCommand<ZyrGetNetworksStateCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetNetworkStatus, makeCommand<ZyrGetNetworkStatusCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetListNetworkManager, makeCommand<ZyrGetListNetworkManager>, CommandKind::Read, "web3", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetFee, makeCommand<ZyrGetFeeCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kNetId, makeCommand<ZyrNetIdCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kNetworkGoTo, makeCommand<ZyrNetworkGoToCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kChangesState},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
