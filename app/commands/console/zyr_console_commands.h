// The console screen's commands:
//
// - ZyrRunCmdCommand runs one typed line ("commandKey") on the node's command server
//   ("consoleMode" above 0 as a number or bool) or on the local node's tool program (any
//   other mode), and answers [line, text]: the server's reply made console text (see
//   ZyrConsoleText::serverOutput; "isConsole" keeps its last 14000 bytes), or the tool's
//   output as it is. The tool is started with an argument list, never through a shell. A dApp
//   or script line runs where its approval said it would (the mode read as text, as the
//   confirmation shows it), so what runs is always what the user approved.
// - ZyrHelpDictionaryCommand asks the node for its general help, the help of every command
//   named there, and its version: {"helpData": {name: text}, "nodeVersion": text}. A stop
//   request ends the per-command requests; the version is still asked. With "versionOnly"
//   true it asks only for the version: {"nodeVersion": text}.
// - ZyrSaveHistoryExecutedCmdCommand appends "[dd.mm.yy - HH:MM:SS] line" to the data folder's
//   cmd_history.ini ("filePath" must name it) and answers null. Secret option values are
//   masked as "<hidden>" (as the console lists them), a line break is written as a blank,
//   and the file keeps its newest ZyrConsoleFiles::kHistoryMaxLines lines.
// - ZyrGetHistoryExecutedCmdCommand answers {"result": [the lines of that file]}: every line,
//   or of a file over 1 MiB its newest whole lines within the last 1 MiB.
//
// Every node request goes to the operation's node address; a caller's "nodeUrl" is replaced.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <map>
#include <string>

class ZyrHelpDictionaryRequest;

class ZyrRunCmdCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ~ZyrRunCmdCommand() override = default;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;

    // Whether the line of `params` goes to the node's command server, for the wallet's own
    // callers (a number or bool above 0).
    static bool goesToServer(const ZyrJsonObject& params);
};

class ZyrHelpDictionaryCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ~ZyrHelpDictionaryCommand() override = default;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    std::map<std::string, std::string> fetchHelpData(ZyrHelpDictionaryRequest& request);
    std::string nodeText(ZyrHelpDictionaryRequest& request, const std::string& line);
};

class ZyrSaveHistoryExecutedCmdCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ~ZyrSaveHistoryExecutedCmdCommand() override = default;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetHistoryExecutedCmdCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ~ZyrGetHistoryExecutedCmdCommand() override = default;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
