// Handing a certificate to a network's mempool through the local node's tool program, and
// the add-signature command, which is not available and says so.
//
// The mempool answer is "submitted" only when the tool ran, ended with status 0 and printed
// no error line; otherwise the failure carries the tool's own text, or says that no local
// node is installed.
#include "app/commands/certificates/zyr_certificate_commands.h"

#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_local_node_requests.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

const char kMempoolTag[] = "ExportPublicCertificateToMempoolCommand";
const char kAddSignatureTag[] = "AddSignatureToCertificateCommand";
const char kDefaultNetwork[] = "ostrel-testnet";

std::string s_trimmed(const std::string& text)
{
    const size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// The tool reports a refusal on a line of its own starting with "error" (any letter case).
bool s_printedError(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::string head = s_trimmed(line).substr(0, 5);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (head == "error")
            return true;
    }
    return false;
}

}  // namespace

ExportPublicCertificateToMempoolCommand::ExportPublicCertificateToMempoolCommand(const std::string& name)
    : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kMempoolTag)
        << "Initialized with service name:" << name;
}

ExportPublicCertificateToMempoolCommand::~ExportPublicCertificateToMempoolCommand() = default;

ZyrJsonValue ExportPublicCertificateToMempoolCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    std::string network = text(params, "network");
    // The name and the network are single words for the tool: nothing that reads as an option.
    if (!isValidCertName(name) || !isSafeToolName(name))
        return reply("result", createErrorResult("Invalid certificate name provided"));
    if (network.empty())
        network = kDefaultNetwork;
    if (!isSafeToolName(network))
        return reply("result", createErrorResult("Invalid network name provided"));
    ZyrLogMessage(ZYR_LOG_DEBUG, kMempoolTag) << "Exporting certificate:"
                                              << name << "to mempool on network:" << network;

    if (!ZyrLocalNodeRequests::localNodeInstalled())
        return reply("result", createErrorResult("No local node installed"));
    const Zyr::vorteline_node::ToolRun run =
        ZyrLocalNodeRequests::toolRun({"mempool_add_ca", "-net", network, "-ca_name", name});
    const std::string printed = s_trimmed(run.output);
    if (!run.ran || run.exitCode != 0 || s_printedError(run.output)) {
        std::string message = printed;
        if (message.empty())
            message = run.ran ? "The node's tool failed with status " + std::to_string(run.exitCode)
                              : "The node's tool did not run to its end";
        ZyrLogMessage(ZYR_LOG_WARNING, kMempoolTag)
            << "Failed to add certificate to mempool:" << message;
        return reply("result", createErrorResult(message));
    }
    ZyrJsonObject data;
    data.insert("network", network);
    data.insert("certName", name);
    data.insert("status", "submitted");
    if (!run.output.empty())
        data.insert("response", run.output);
    return reply("result", createSuccessResult(data));
}

AddSignatureToCertificateCommand::AddSignatureToCertificateCommand(const std::string& name)
    : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kAddSignatureTag)
        << "Initialized with service name:" << name;
}

AddSignatureToCertificateCommand::~AddSignatureToCertificateCommand() = default;

ZyrJsonValue AddSignatureToCertificateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrLogMessage(ZYR_LOG_WARNING, kAddSignatureTag)
        << "Add signature to certificate command is not yet implemented";
    return reply("result", createErrorResult("AddSignatureToCertificate command is not yet implemented"));
}
