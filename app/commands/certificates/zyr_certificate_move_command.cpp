#include "app/commands/certificates/zyr_certificate_move_command.h"

#include "app/commands/certificates/zyr_certificate_files.h"
#include "app/core/zyr_log_message.h"

#include <filesystem>
#include <system_error>

namespace Files = ZyrCertificateFiles;

namespace {

const char kTag[] = "MoveCertificateCommand";
const char kInvalidName[] = "Invalid certificate name provided";

bool s_makeDir(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

bool s_endsWith(const std::string& text, const std::string& tail)
{
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

MoveCertificateCommand::MoveCertificateCommand(const std::string& name) : ZyrAbstractCertificateCommand(name) {}

MoveCertificateCommand::~MoveCertificateCommand() = default;

ZyrJsonValue MoveCertificateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    std::string source = text(params, "pathCert");
    if (source.rfind("file://", 0) == 0)
        source = source.substr(7);
    if (!isValidCertName(name))
        return reply("result", createErrorResult(kInvalidName));
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Installing certificate:" << name << "from:" << source;

    const std::string dir = Files::nodePrivateDir();
    const std::string target = dir + "/" + name + ".vcert";
    std::string error;
    if (!s_endsWith(source, ".vcert"))
        error = "Only a .vcert certificate file can be installed.";
    else if (!Files::entryExists(source))
        error = "File not found.";
    else if (!Files::entryExists(dir) && !s_makeDir(dir))
        error = "Failed to create destination directory: " + dir;
    else if (Files::entryExists(target))
        error = "Certificate name already exists";
    if (error.empty())
        error = Files::copyNewError(source, target);
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Failed to install certificate:" << error;
        return reply("result", createErrorResult(error));
    }
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << "Certificate installed.";
    ZyrJsonObject data;
    data.insert("fileName", name);
    return reply("result", createSuccessResult(data));
}
