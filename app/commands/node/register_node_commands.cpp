#include "app/commands/node/register_node_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/node/zyr_node_control_commands.h"
#include "app/commands/node/zyr_node_list_commands.h"
#include "app/commands/node/zyr_service_order_commands.h"
#include "app/commands/node/zyr_token_block_commands.h"

using namespace CommandExecution;

void registerNodeCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetListTokens, makeCommand<ZyrGetListTokensCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kBlockCount, makeCommand<ZyrBlockCountCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kBlockListSigned, makeCommand<ZyrBlockListSignedCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kNodeList, makeCommand<ZyrNodeListCommand>, CommandKind::Read, "node", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetNodeIP, makeCommand<ZyrGetNodeIPCommand>, CommandKind::Read, "node", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kNodeDump, makeCommand<ZyrNodeDumpCommand>, CommandKind::Read, "node", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kAddNode, makeCommand<ZyrAddNodeCommand>, CommandKind::Read, "node", ApprovalRequirement::None, kChangesState},
        {ZyrCommandName::kNodeDel, makeCommand<ZyrNodeDel>, CommandKind::DirectWrite, "node", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kNodeRestart, makeCommand<ZyrNodeRestart>, CommandKind::DirectWrite, "node", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kGetNodeVersion, makeCommand<ZyrGetNodeVersionCommand>, CommandKind::Read, "node", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kRemoveChainsOrGdb, makeCommand<ZyrRemoveChainsOrGdbCommand>, CommandKind::DirectWrite, "general", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kGetListOrders, makeCommand<ZyrGetListOrdersCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetServiceLimits, makeCommand<ZyrGetServiceLimitsCommand>, CommandKind::Read, "network", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
