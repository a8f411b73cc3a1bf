// The log screen's commands, which never reach the node:
//
// - ZyrExportLogCommand copies one of the wallet's or the node's log files to the file the
//   user picked ("sourcePath"/"targetPath", or "params": [source, target]) and answers
//   {"result": true|false}. The source must be a regular file in the wallet's or the node's
//   log folder; the target must not lie in either log folder nor be the source. The copy goes
//   through a temporary file and a rename, so a failed export leaves the target as it was.
// - ZyrUpdateLogsCommand answers the last lines of such a log file ("filePath") as
//   {"result": [lines]}. The count comes from "bufferSize", else element 0 of a non-empty
//   "params" array, else "0" (each read as an integer, 20 when it is not a number), and is held
//   to ZyrLogFiles::kTailMaxLines; without any of them the answer is empty.
//
// Neither answers an "error" member: failures are false or an empty list, with a warning.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <deque>
#include <string>

class ZyrExportLogCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrUpdateLogsCommand : public ZyrAbstractCommand {
public:
    explicit ZyrUpdateLogsCommand(const std::string& name, const std::string& logPath = std::string());
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

private:
    int m_maxLines = 20;
    std::deque<std::string> m_lines;
    std::string m_logPath;
};
