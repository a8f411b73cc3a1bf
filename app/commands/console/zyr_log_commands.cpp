// The log export and log tail commands; see zyr_log_commands.h.
#include "app/commands/console/zyr_log_commands.h"

#include "app/commands/console/zyr_console_files.h"
#include "app/commands/console/zyr_log_files.h"
#include "app/core/zyr_log_message.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char kExportTag[] = "ZyrExportLogCommand";
const char kTailTag[] = "ZyrUpdateLogsCommand";

// Both commands answer through this one shape, so a failure differs from a success only in the
// value: false or an empty array.
ZyrJsonObject resultOf(ZyrJsonValue value)
{
    ZyrJsonObject answer;
    answer.insert("result", std::move(value));
    return answer;
}

// Why the export must not run, or empty.
std::string exportRefusal(const std::string& source, const std::string& target)
{
    // With an error code the file system calls below do not throw; a path that cannot be examined
    // counts as missing or as no directory. The checks run in order and the first one that fails
    // gives the message.
    std::error_code ec;
    const fs::file_status status = fs::status(fs::path(source), ec);
    if (!fs::exists(status))
        return "Source log file does not exist: " + source;
    if (!fs::is_regular_file(status))
        return "Source path is not a file: " + source;
    if (!ZyrConsoleFiles::isReadableLog(source))
        return "Source is not a log file of the wallet or the node: " + source;
    // A bare name such as "out.log" has an empty parent and is refused, so an export never lands
    // in whatever the working directory happens to be.
    const fs::path parent = fs::path(target).parent_path();
    if (parent.empty() || !fs::is_directory(parent, ec))
        return "Target directory does not exist: " + parent.string();
    if (ZyrConsoleFiles::isInLogFolder(target))
        return "Target lies in a log folder: " + target;
    if (fs::is_directory(fs::path(target), ec))
        return "Target path is a directory: " + target;
    // Compares the files themselves and not their names, so a hard or symbolic link to the source
    // is caught too. exists() goes first because a target that is not there yet is the normal case
    // and has nothing to compare.
    if (fs::exists(fs::path(target), ec) && fs::equivalent(fs::path(source), fs::path(target), ec))
        return "Target is the source file: " + target;
    return std::string();
}

}  // namespace

ZyrJsonValue ZyrExportLogCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    std::string source, target;
    const ZyrJsonValue list = params.value("params");
    // An array under "params" decides alone: with fewer than two elements both paths stay empty
    // and the export fails, even if "sourcePath" and "targetPath" are present.
    if (const ZyrJsonArray* array = list.arrayPtr()) {
        if (array->size() >= 2) {
            source = array->at(0).toString();
            target = array->at(1).toString();
        }
    } else {
        source = params.value("sourcePath").toString();
        target = params.value("targetPath").toString();
    }
    if (source.empty() || target.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kExportTag)
            << "ZyrExportLogCommand: Invalid parameters - need sourcePath and targetPath";
        return resultOf(false);
    }
    std::string why = exportRefusal(source, target);
    // copyFile runs only when there was no refusal, and it writes its own failure into `why`, so
    // the one warning below serves both cases.
    if (why.empty() && ZyrLogFiles::copyFile(source, target, why))
        return resultOf(true);
    ZyrLogMessage(ZYR_LOG_WARNING, kExportTag) << why;
    return resultOf(false);
}

ZyrUpdateLogsCommand::ZyrUpdateLogsCommand(const std::string& name, const std::string& logPath)
    : ZyrAbstractCommand(name), m_logPath(logPath)
{
    ZyrLogMessage(ZYR_LOG_INFO, kTailTag) << "Initialization of ZyrUpdateLogsCommand...";
}

ZyrJsonValue ZyrUpdateLogsCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrJsonValue list = params.value("params");
    const ZyrJsonArray* array = list.arrayPtr();
    // The first source present wins, even when its value is no number: "bufferSize": "x" gives 20
    // and "params" is not looked at. The range is not checked here; tailLines clamps it.
    if (params.contains("bufferSize")) {
        m_maxLines = params.value("bufferSize").toInt(20);
    } else if (array && !array->isEmpty()) {
        m_maxLines = array->at(0).toInt(20);
    } else if (params.contains("0")) {
        m_maxLines = params.value("0").toInt(20);
    } else {
        ZyrLogMessage(ZYR_LOG_WARNING, kTailTag) << "executeCommand called with empty params";
        return resultOf(ZyrJsonArray());
    }
    // A path from the constructor or from an earlier run of this object takes precedence over
    // "filePath".
    if (m_logPath.empty())
        m_logPath = params.value("filePath").toString();

    m_lines.clear();
    std::vector<std::string> lines;
    // The path is checked on each run before the file is opened. On either failure `lines` is
    // still empty, so the code below needs no branch of its own and answers an empty list.
    if (!ZyrConsoleFiles::isReadableLog(m_logPath) || !ZyrLogFiles::tailLines(m_logPath, m_maxLines, lines))
        ZyrLogMessage(ZYR_LOG_WARNING, kTailTag) << "The node log file does not open";
    m_lines.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));

    ZyrJsonArray answer;
    // The strings are moved into the answer, which leaves m_lines with emptied elements; the clear
    // below drops them.
    for (std::string& line : m_lines)
        answer.append(ZyrJsonValue(std::move(line)));
    m_lines.clear();
    return resultOf(std::move(answer));
}
