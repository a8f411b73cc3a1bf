// The console runner, the help dictionary and the history file; see zyr_console_commands.h.
#include "app/commands/console/zyr_console_commands.h"

#include "app/commands/console/zyr_console_files.h"
#include "app/commands/console/zyr_console_text.h"
#include "app/commands/console/zyr_log_files.h"
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_log_message.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/requests/zyr_requests.h"
#include "sdk/core/zyr_file_write.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kRunTag[] = "ZyrRunCmdCommand";
const char kHelpTag[] = "ZyrHelpDictionaryCommand";
const char kSaveTag[] = "ZyrSaveHistoryExecutedCmdCommand";
const char kReadTag[] = "ZyrGetHistoryExecutedCmdCommand";

// Sessions whose lines the user approved with their destination shown.
bool approvedBySession(const CommandExecution::IExecutionSession* session)
{
    if (!session)
        return false;
    const CommandExecution::SessionSource source = session->source();
    return source != CommandExecution::SessionSource::UI && source != CommandExecution::SessionSource::Internal;
}

std::string paramText(const CommandExecution::ParamMap& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

bool readWhole(const std::string& path, std::string& text)
{
    QByteArray bytes;
    if (Zyr::PrivateFiles::readRegular(QString::fromStdString(path), &bytes) != Zyr::PrivateFiles::ReadResult::Read)
        return false;
    text = bytes.toStdString();
    return true;
}

// The most of the history file one read takes in: its newest lines up to this many bytes.
constexpr qint64 kHistoryReadBytes = 1024 * 1024;

// The end of the file at `path`, at most kHistoryReadBytes, starting at a whole line.
bool readHistoryTail(const std::string& path, std::string& text)
{
    QFile in;
    if (Zyr::PrivateFiles::openRegular(QString::fromStdString(path), in) != Zyr::PrivateFiles::ReadResult::Read)
        return false;
    const qint64 size = in.size();
    const qint64 from = size > kHistoryReadBytes ? size - kHistoryReadBytes : 0;
    if (!in.seek(from))
        return false;
    std::string buffer = in.read(size - from).toStdString();
    if (from > 0) {
        const size_t lineEnd = buffer.find('\n');
        buffer.erase(0, lineEnd == std::string::npos ? buffer.size() : lineEnd + 1);
    }
    text = std::move(buffer);
    return true;
}

// Replaces the history file with `text` whole, or leaves the old file as it was; 0 or the
// errno of the failure.
int replaceHistory(const std::string& path, const std::string& text)
{
    return Zyr::PrivateFiles::writeWhole(QString::fromStdString(path), QByteArray::fromStdString(text));
}

// What became of a line that was not stored as asked: err is the errno of the failure (0:
// stored, on disk); undone says the file holds exactly what it held before.
struct AppendResult {
    int err = 0;
    bool undone = true;
};

// The answer of a line that could not be kept: {"success": false, "error": why}. "Nothing was
// changed" only when nothing was.
ZyrJsonValue notSaved(int err, bool undone = true)
{
    ZyrJsonObject answer;
    answer.insert("success", false);
    answer.insert("error", undone ? Zyr::PrivateFiles::writeFailureText(err).toStdString()
                                  : Zyr::PrivateFiles::writeUnsureText(err).toStdString());
    return ZyrJsonValue(std::move(answer));
}

// Appends `text` and syncs it to disk. A write or a sync that fails cuts the file back to what
// it held, so a failed append never leaves a torn last line nor a line that is not on disk;
// when even the cut fails, the result says the file was changed. A close that fails after the
// sync leaves the line on disk: that is a stored line, and logged.
AppendResult appendHistory(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT)
        return {};  // no data folder (yet): nothing to keep the line in, nothing lost either
    if (fd < 0) {
        const int err = errno ? errno : EIO;
        ZyrStorageAlerts::instance()->reportWriteFailure(QString::fromStdString(path), err);
        return {err, true};
    }
    struct stat st;
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    AppendResult result;
    result.err = zyr_file_write_full(fd, text.data(), text.size());
    if (!result.err)
        result.err = zyr_file_sync(fd);
    if (!result.err) {
        if (const int closeErr = zyr_file_close(fd))
            ZyrLogMessage(ZYR_LOG_WARNING, kSaveTag) << "closing" << path << "failed after the line was stored, errno"
                                                     << closeErr;
        return result;
    }
    // Undone while the descriptor is open, and the cut synced, so the old length is what stays.
    result.undone = before >= 0 && ::ftruncate(fd, before) == 0 && ::fsync(fd) == 0;
    if (!result.undone)
        ZyrLogMessage(ZYR_LOG_WARNING, kSaveTag) << "could not cut back" << path;
    ::close(fd);
    ZyrStorageAlerts::instance()->reportWriteFailure(QString::fromStdString(path), result.err);
    return result;
}

// The console line as the history keeps it: secret option values shown as "<hidden>", as the
// console shows them (the console sends lines masked already; this keeps other callers' secrets
// out of the file). A line that is JSON itself is masked inside.
std::string maskedLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (line[first] == '{' || line[first] == '[')) {
        ZyrJsonObject wrapped;
        wrapped.insert("commandKey", line);
        return CommandExecution::CommandHistoryService::maskSecrets(wrapped).value("commandKey").toString();
    }
    return CommandExecution::CommandHistoryService::maskCommandLine(line, "<hidden>");
}

}  // namespace

// --- ZyrRunCmdCommand ---

bool ZyrRunCmdCommand::goesToServer(const ZyrJsonObject& params)
{
    return params.value("consoleMode").toInt(0) > 0;
}

ZyrJsonValue ZyrRunCmdCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    map["nodeUrl"] = operationContext().nodeUrl;
    const bool toServer =
        approvedBySession(session())
            ? ZyrConsoleText::textModeIsServer(paramText(operationContext().effectiveParams, "consoleMode"))
            : goesToServer(params);

    std::string text;
    if (toServer) {
        const Zyr::ZyrJsonResult reply = ZyrRunNodeCmdRequest(operationContext()).requestToNode(map);
        bool unknownType = false;
        text = ZyrConsoleText::serverOutput(reply.text, params.contains("isConsole"), &unknownType);
        if (unknownType)
            ZyrLogMessage(ZYR_LOG_WARNING, kRunTag) << "Unknown result type";
    } else {
        text = ZyrRunToolCmdRequest(operationContext()).requestToNode(map).text;
    }
    ZyrJsonArray answer;
    answer.append(params.value("commandKey").toString());
    answer.append(std::move(text));
    return answer;
}

void ZyrRunCmdCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kRunTag) << "Force stopping all operations due to shutdown";
    ZyrAbstractCommand::forceStopAllOperations();
}

// --- ZyrHelpDictionaryCommand ---

ZyrJsonValue ZyrHelpDictionaryCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "executeCommand started, nodeUrl:" << operationContext().nodeUrl;
    ZyrHelpDictionaryRequest request(operationContext());
    // "versionOnly" asks just for the version, so a stored dictionary can be checked against
    // the node without fetching every help text.
    const bool versionOnly = params.value("versionOnly").toBool();
    std::map<std::string, std::string> help;
    if (!versionOnly) {
        help = fetchHelpData(request);
        ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "fetchHelpData returned" << help.size() << "commands";
    }

    ZyrJsonObject helpData;
    for (const auto& [name, text] : help)
        helpData.insert(name, text);
    std::string version = nodeText(request, "version");
    while (!version.empty() && (version.back() == ' ' || version.back() == '\t' || version.back() == '\n' ||
                                version.back() == '\r'))
        version.pop_back();
    ZyrLogMessage(ZYR_LOG_DEBUG, kHelpTag) << "nodeVersion:" << version;

    ZyrJsonObject answer;
    if (!versionOnly)
        answer.insert("helpData", std::move(helpData));
    answer.insert("nodeVersion", std::move(version));
    ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "executeCommand finished," << help.size() << "commands";
    return answer;
}

std::map<std::string, std::string> ZyrHelpDictionaryCommand::fetchHelpData(ZyrHelpDictionaryRequest& request)
{
    std::map<std::string, std::string> help;
    const std::string general = nodeText(request, "help");
    if (general.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kHelpTag) << "Empty help output from node";
        return help;
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kHelpTag) << "help output size:" << general.size();
    const std::vector<std::string> names = ZyrConsoleText::helpCommandNames(general);
    ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "Found" << names.size() << "command names from help output";
    for (const std::string& name : names) {
        if (stopRequested())
            break;
        std::string text = nodeText(request, "help " + name);
        help.emplace(name, std::move(text));
    }
    return help;
}

std::string ZyrHelpDictionaryCommand::nodeText(ZyrHelpDictionaryRequest& request, const std::string& line)
{
    const Zyr::ZyrJsonResult reply = request.requestToNode({{"command", line}});
    ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "nodeText('" + line + "') rawSize:" << reply.text.size()
                                          << " first200:" << reply.text.substr(0, 200);
    const auto [value, error] = ZyrRequestBase::getJsonResultDoc(reply, line);
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kHelpTag) << "nodeText('" + line + "') error:" << error;
        return std::string();
    }
    ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "nodeText('" + line + "') resultType:" << static_cast<int>(value.type());
    bool unexpected = false;
    std::string text = ZyrConsoleText::helpResultText(value, &unexpected);
    if (unexpected)
        ZyrLogMessage(ZYR_LOG_WARNING, kHelpTag) << "nodeText('" + line + "') result is Null or unexpected type";
    else
        ZyrLogMessage(ZYR_LOG_INFO, kHelpTag) << "nodeText('" + line + "') extracted size:" << text.size();
    return text;
}

// --- History file ---

ZyrJsonValue ZyrSaveHistoryExecutedCmdCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string path = params.value("filePath").toString();
    if (path.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kSaveTag) << "path not found";
        return ZyrJsonValue();
    }
    if (!ZyrConsoleFiles::isHistoryFile(path)) {
        ZyrLogMessage(ZYR_LOG_WARNING, kSaveTag)
            << "refused: not the console history file:" << path;
        return ZyrJsonValue();
    }
    const std::string line =
        ZyrConsoleText::historyLine(ZyrConsoleFiles::now(), maskedLine(params.value("commandKey").toString())) + "\n";

    std::lock_guard<std::mutex> lock(ZyrConsoleFiles::historyMutex());
    std::string existing;
    std::string prefix;  // closes a last line that has no line break
    if (readWhole(path, existing)) {
        size_t lines = 0;
        for (char c : existing)
            lines += c == '\n' ? 1 : 0;
        if (!existing.empty() && existing.back() != '\n')
            ++lines;
        if (lines >= ZyrConsoleFiles::kHistoryMaxLines) {
            // Keep the newest lines so that the file holds the bound with the new one.
            size_t drop = lines - ZyrConsoleFiles::kHistoryMaxLines + 1;
            size_t from = 0;
            while (drop > 0 && from < existing.size()) {
                const size_t nl = existing.find('\n', from);
                from = nl == std::string::npos ? existing.size() : nl + 1;
                --drop;
            }
            std::string kept = existing.substr(from);
            if (!kept.empty() && kept.back() != '\n')
                kept += '\n';
            if (const int err = replaceHistory(path, kept + line)) {
                ZyrLogMessage(ZYR_LOG_WARNING, kSaveTag) << "could not rewrite" << path;
                return notSaved(err);
            }
            return ZyrJsonValue();
        }
        if (!existing.empty() && existing.back() != '\n')
            prefix = "\n";
    }
    if (const AppendResult r = appendHistory(path, prefix + line); r.err) {
        ZyrLogMessage(ZYR_LOG_WARNING, kSaveTag) << "write failed:" << path << "errno" << r.err
                                                 << (r.undone ? "(the file is as it was)" : "(the file was changed)");
        return notSaved(r.err, r.undone);
    }
    return ZyrJsonValue();
}

ZyrJsonValue ZyrGetHistoryExecutedCmdCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrJsonObject answer;
    answer.insert("result", ZyrJsonArray());
    const std::string path = params.value("filePath").toString();
    if (path.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kReadTag) << "path not found";
        return answer;
    }
    if (!ZyrConsoleFiles::isHistoryFile(path)) {
        ZyrLogMessage(ZYR_LOG_WARNING, kReadTag)
            << "refused: not the console history file:" << path;
        return answer;
    }
    std::string text;
    {
        std::lock_guard<std::mutex> lock(ZyrConsoleFiles::historyMutex());
        if (!readHistoryTail(path, text)) {
            ZyrLogMessage(ZYR_LOG_WARNING, kReadTag) << "file is not open";
            return answer;
        }
    }
    ZyrJsonArray lines;
    for (std::string& line : ZyrConsoleText::historyLines(text))
        lines.append(ZyrJsonValue(std::move(line)));
    answer.insert("result", std::move(lines));
    return answer;
}
