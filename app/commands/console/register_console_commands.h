// The console and log family: the console runner, the help dictionary, the history file and the
// log export and tail; with the console line's confirmation.
#pragma once

class ZyrWorkerFactory;

// Registers every class of the family under its catalogue name, and the console line's
// confirmation formatter (main thread, at start-up).
void registerConsoleCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kRunCmd[] = "ZyrRunCmdCommand";
inline constexpr char kHelpDictionary[] = "ZyrHelpDictionaryCommand";
inline constexpr char kSaveHistoryExecutedCmd[] = "ZyrSaveHistoryExecutedCmdCommand";
inline constexpr char kGetHistoryExecutedCmd[] = "ZyrGetHistoryExecutedCmdCommand";
inline constexpr char kExportLog[] = "ZyrExportLogCommand";
inline constexpr char kUpdateLogs[] = "ZyrUpdateLogsCommand";
}  // namespace ZyrCommandName
