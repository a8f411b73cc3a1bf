#include "app/commands/conditional/register_conditional_commands.h"

#include "app/commands/conditional/zyr_tx_cond_list_command.h"
#include "app/commands/conditional/zyr_tx_cond_query_commands.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"

using namespace CommandExecution;

void registerConditionalCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kTxCondHistory, makeCommand<ZyrTxCondHistoryCommand>, CommandKind::Read, "conditional", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kTxCondInfo, makeCommand<ZyrTxCondInfoCommand>, CommandKind::Read, "conditional", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kTxCondList, makeCommand<ZyrTxCondListCommand>, CommandKind::Read, "conditional", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
