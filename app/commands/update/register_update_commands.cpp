// Registration of the update commands; see register_update_commands.h.
#include "app/commands/update/register_update_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/update/zyr_check_url_command.h"

using namespace CommandExecution;

void registerUpdateCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kCheckUrlWithHttpClient, makeCommand<ZyrCheckUrlWithHttpClient>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
