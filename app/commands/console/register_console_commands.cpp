#include "app/commands/console/register_console_commands.h"

#include "app/commands/console/zyr_console_commands.h"
#include "app/commands/console/zyr_log_commands.h"
#include "app/commands/console/zyr_run_cmd_formatter.h"
#include "app/commands/framework/zyr_worker_factory.h"

void registerConsoleCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrRunCmdCommand>("ZyrRunCmdCommand");
    factory.registerCommandClass<ZyrHelpDictionaryCommand>("ZyrHelpDictionaryCommand");
    factory.registerCommandClass<ZyrSaveHistoryExecutedCmdCommand>("ZyrSaveHistoryExecutedCmdCommand");
    factory.registerCommandClass<ZyrGetHistoryExecutedCmdCommand>("ZyrGetHistoryExecutedCmdCommand");
    factory.registerCommandClass<ZyrExportLogCommand>("ZyrExportLogCommand");
    factory.registerCommandClass<ZyrUpdateLogsCommand>("ZyrUpdateLogsCommand");
    ZyrUIFormatterFactory* formatters = ZyrUIFormatterFactory::instance();
    if (!formatters->hasFormatter(QStringLiteral("ZyrRunCmdCommand")))
        formatters->registerFormatter(QStringLiteral("ZyrRunCmdCommand"), [] { return new ZyrRunCmdFormatter; });
}
