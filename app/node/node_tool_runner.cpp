// The local node's programs: a runner that captures a program's standard output, and
// the interface operations built on it (version, service state and control, networks,
// tool and configuration commands, the text form of node commands).
//
// The runner bounds the whole run: a program that has not ended within the time limit
// is killed and counts as failed (empty output). The service status is read exactly:
// the node is running only when its "process:" line says "running" and nothing else.
#include "app/core/zyr_log_message.h"
#include "sdk/core/zyr_clock.h"
#include "app/node/vorteline_node.h"
#include "app/node/vorteline_node_http_client.h"

#include <QProcess>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <regex>

namespace Zyr::vorteline_node {

namespace {

const char TAG[] = "VortelineNodeFsBased";
std::atomic<int> s_toolTimeoutMs{60000};
constexpr int64_t RUNNING_CACHE_NS = 30'000'000'000;

int64_t s_monotonicNs()
{
    return (int64_t)zyr_clock_mono_ns();
}

// The value after "<label>" on the first line holding it, trimmed; false when no line does.
bool s_statusValue(const std::string& output, const std::string& label, std::string& value)
{
    for (const std::string& line : tokenize_by(output, ETokenizeBy::NEW_LINE)) {
        const size_t at = line.find(label);
        if (at == std::string::npos)
            continue;
        value = line.substr(at + label.size());
        const size_t b = value.find_first_not_of(" \t\r\n\f\v");
        const size_t e = value.find_last_not_of(" \t\r\n\f\v");
        value = b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
        return true;
    }
    return false;
}

}  // namespace

void setToolTimeoutMs(int ms)
{
    s_toolTimeoutMs.store(ms);
}

ToolRun runShellCommand(const std::string& program, const std::vector<std::string>& arguments)
{
    ToolRun run;
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), args, QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "callShellCommandForStdout: start failed:"
                                          << process.errorString().toStdString() << "cmd:" << program;
        return run;
    }
    if (!process.waitForFinished(s_toolTimeoutMs.load())) {
        process.kill();
        process.waitForFinished(2000);
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "callShellCommandForStdout: command did not finish within"
                                          << s_toolTimeoutMs.load() << "ms and was ended, cmd:" << program;
        return run;
    }
    run.output = process.readAllStandardOutput().toStdString();
    if (process.exitStatus() != QProcess::NormalExit) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "callShellCommandForStdout: Command crashed, cmd:" << program;
        return run;
    }
    run.ran = true;
    run.exitCode = process.exitCode();
    if (run.exitCode != 0)
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "callShellCommandForStdout: Command exited with status"
                                            << run.exitCode;
    return run;
}

std::string callShellCommandForStdout(const std::string& program, const std::vector<std::string>& arguments)
{
    return runShellCommand(program, arguments).output;
}

std::string VortelineNodeFsBasedImpl::runConfigTool(const std::vector<std::string>& arguments)
{
    return callShellCommandForStdout(nodeConfigToolPath.generic_string(), arguments);
}

bool VortelineNodeFsBasedImpl::serviceOperation(const char* verb, const char* successWord)
{
    return runConfigTool({"-e", "service", verb}).find(successWord) != std::string::npos;
}

std::string VortelineNodeFsBasedImpl::toolCommand(const std::string& command)
{
    if (isRemote || !nodeInstalled())
        return {};
    return callShellCommandForStdout(nodeToolPath.generic_string(), tokenize_by_space(command));
}

std::string VortelineNodeFsBasedImpl::toolCommandArgs(const std::vector<std::string>& arguments)
{
    if (isRemote || !nodeInstalled())
        return {};
    return callShellCommandForStdout(nodeToolPath.generic_string(), arguments);
}

ToolRun VortelineNodeFsBasedImpl::toolRunArgs(const std::vector<std::string>& arguments)
{
    if (isRemote || !nodeInstalled())
        return {};
    return runShellCommand(nodeToolPath.generic_string(), arguments);
}

std::string VortelineNodeFsBasedImpl::configCommand(const std::string& command)
{
    if (isRemote || !nodeInstalled())
        return {};
    return runConfigTool(tokenize_by_space(command));
}

bool VortelineNodeFsBasedImpl::nodeServiceLoad()
{
    return isRemote || serviceOperation("enable", "enabled");
}

bool VortelineNodeFsBasedImpl::nodeServiceUnload()
{
    return !isRemote && serviceOperation("disable", "disabled");
}

bool VortelineNodeFsBasedImpl::nodeProcessStart()
{
    return isRemote || serviceOperation("start", "started");
}

bool VortelineNodeFsBasedImpl::nodeProcessStop()
{
    // The configuration program spells its answer "stoped".
    return !isRemote && serviceOperation("stop", "stoped");
}

bool VortelineNodeFsBasedImpl::nodeServiceLoaded()
{
    if (isRemote)
        return true;
    if (!nodeInstalled())
        return false;
    std::string value;
    return s_statusValue(runConfigTool({"-e", "service", "status"}), "service:", value) && value == "enabled";
}

bool VortelineNodeFsBasedImpl::nodeRunning()
{
    if (isRemote)
        return true;
    if (!nodeInstalled())
        return false;
    {
        std::lock_guard lock(stateMutex);
        if (runningCacheValid && s_monotonicNs() - lastRunningCheck < RUNNING_CACHE_NS)
            return cachedRunning;
    }
    return nodeRunningNow();
}

// The node's state as the configuration program reports it now. Commands read the kept
// reading (one run of the program per command would be too many); the node wrapper's
// periodic refresh reads it this way, so a node that stopped or started is seen within one
// refresh, not only once the kept reading is 30 s old.
bool VortelineNodeFsBasedImpl::nodeRunningNow()
{
    if (isRemote)
        return true;
    if (!nodeInstalled())
        return false;
    const int64_t now = s_monotonicNs();
    std::string value;
    const bool running =
        s_statusValue(runConfigTool({"-e", "service", "status"}), "process:", value) && value == "running";
    std::lock_guard lock(stateMutex);
    // Two readings at once may end in either order: the one begun later is kept.
    if (!runningCacheValid || now >= lastRunningCheck) {
        cachedRunning = running;
        runningCacheValid = true;
        lastRunningCheck = now;
    }
    return running;
}

NodeVersion VortelineNodeFsBasedImpl::nodeVersion()
{
    if (!nodeInstalled())
        return {};
    if (isRemote) {
        std::string address;
        {
            std::lock_guard lock(stateMutex);
            address = rpcAddress;
        }
        return {"", callNodeRPCCommand({"version"}, address, false), "", ""};
    }
    const std::vector<std::string> pieces =
        tokenize_by(callShellCommandForStdout(nodeBinaryPath.generic_string(), {"-version"}), ETokenizeBy::COMMA_SPACE);
    if (pieces.size() < 4)
        return {};
    return {pieces[0], pieces[1], pieces[2], pieces[3]};
}

std::vector<std::pair<std::string, bool>> VortelineNodeFsBasedImpl::networks()
{
    std::vector<std::pair<std::string, bool>> list;
    if (isRemote || !nodeInstalled())
        return list;
    static const std::regex pattern("name:\\s+(\\w+)\\s+state:(\\w+)", std::regex::ECMAScript);
    for (const std::string& line : tokenize_by(runConfigTool({"-e", "net_list"}), ETokenizeBy::NEW_LINE)) {
        std::smatch m;
        if (std::regex_search(line, m, pattern))
            list.emplace_back(m[1].str(), m[2].str() == "on");
    }
    return list;
}

}  // namespace Zyr::vorteline_node
