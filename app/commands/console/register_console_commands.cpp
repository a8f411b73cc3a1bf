/*
 * Enters the console and log commands in the worker factory and gives the console line its
 * confirmation formatter. One static table pairs each command name with its maker, kind, group,
 * approval requirement and flags, and a single registerTable call hands it over. The formatter
 * goes to a separate shared registry, so it is tied to its command by the name text alone.
 */
#include "app/commands/console/register_console_commands.h"

#include "app/commands/console/zyr_console_commands.h"
#include "app/commands/console/zyr_log_commands.h"
#include "app/commands/console/zyr_run_cmd_formatter.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"

using namespace CommandExecution;

void registerConsoleCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kRunCmd, makeCommand<ZyrRunCmdCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kChangesState},
        {ZyrCommandName::kHelpDictionary, makeCommand<ZyrHelpDictionaryCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kSaveHistoryExecutedCmd, makeCommand<ZyrSaveHistoryExecutedCmdCommand>, CommandKind::Read, "history", ApprovalRequirement::None, kChangesState},
        {ZyrCommandName::kGetHistoryExecutedCmd, makeCommand<ZyrGetHistoryExecutedCmdCommand>, CommandKind::Read, "history", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kExportLog, makeCommand<ZyrExportLogCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kChangesState},
        {ZyrCommandName::kUpdateLogs, makeCommand<ZyrUpdateLogsCommand>, CommandKind::Read, "general", ApprovalRequirement::None, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
    // This registry outlives the call and does not belong to `factory`, so a formatter already
    // held under the name is kept.
    ZyrUIFormatterFactory* formatters = ZyrUIFormatterFactory::instance();
    if (!formatters->hasFormatter(QStringLiteral("ZyrRunCmdCommand")))
        formatters->registerFormatter(QStringLiteral("ZyrRunCmdCommand"), [] { return new ZyrRunCmdFormatter; });
}
