// The certificate commands that change files: copy and delete, and the export of a
// public-only copy (by the node's tool or in this process).
//
// Copy and delete are approved for the wallet's own screens without asking, so they keep to
// the certificate folders: a copy lands only in one of them (never over a file there), and a
// delete removes only a regular "<certName>.vcert" file lying directly in one of them.
#include "app/commands/certificates/zyr_certificate_commands.h"
#include "app/commands/certificates/zyr_certificate_files.h"
#include "app/core/zyr_log_message.h"
#include "app/json/certificate_interface.h"
#include "sdk/core/zyr_file_utils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
namespace Files = ZyrCertificateFiles;

namespace {

const char kCopyTag[] = "CopyCertificateCommand";
const char kDeleteTag[] = "DeleteCertificateCommand";
const char kExportTag[] = "ExportPublicCertificateToFileCommand";
const char kExportDirectTag[] = "ExportPublicCertificateToFileDirectCommand";
const char kInvalidName[] = "Invalid certificate name provided";
const char kTooLong[] = "Certificate name is longer than 39 characters";

// Creates a folder and its missing parents, owner-only like every folder of key files.
bool s_makeDir(const std::string& dir)
{
    std::error_code ec;
    if (fs::is_directory(fs::path(dir), ec))
        return true;
    return zyr_mkdir_with_parents_private(dir.c_str()) == 0 && fs::is_directory(fs::path(dir), ec);
}

std::string s_absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path p = fs::absolute(fs::path(path), ec);
    return ec ? path : p.string();
}

// The certificate file to delete: path resolved (links followed), a regular file named
// "<certName>.vcert" directly inside one of the certificate folders. Empty otherwise.
std::string s_deletable(const std::string& path, const std::string& certName)
{
    for (const fs::path& part : fs::path(path))
        if (part == "..")
            return {};
    std::error_code ec;
    const fs::path real = fs::canonical(fs::path(path), ec);
    if (ec || !fs::is_regular_file(real, ec) || real.filename().string() != certName + ".vcert")
        return {};
    const std::string parent = real.parent_path().string();
    for (const std::string& dir : Files::resolvedCertificateDirs())
        if (dir == parent)
            return real.string();
    return {};
}

}  // namespace

// --- copy ---

CopyCertificateCommand::CopyCertificateCommand(const std::string& name) : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kCopyTag) << "Initialized with service name:" << name;
}

CopyCertificateCommand::~CopyCertificateCommand() = default;

ZyrJsonValue CopyCertificateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    const std::string source = text(params, "pathCert");
    if (!isValidCertName(name))
        return reply("result", createErrorResult(kInvalidName));
    ZyrLogMessage(ZYR_LOG_DEBUG, kCopyTag)
        << "Copying certificate:" << name << "from:" << source;
    std::string dir = text(params, "distPathCert");
    if (dir.empty())
        dir = Files::nodePrivateDir();

    std::string error;
    if (!Files::isCertificateDir(dir)) {
        error = "Destination is not a certificate directory: " + dir;
    } else if (!Files::entryExists(dir)) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kCopyTag)
            << "Destination directory does not exist, creating:" << dir;
        if (!s_makeDir(dir))
            error = "Failed to create destination directory: " + dir;
    }
    const std::string target = dir + "/" + Files::fileNameOf(source);
    if (error.empty() && Files::entryExists(target)) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kCopyTag)
            << "The file already exists at destination:" << target;
        error = "Certificate name already exists";
    }
    if (error.empty() && !Files::entryExists(source))
        error = "File not found.";
    if (error.empty())
        error = Files::copyNewError(source, target);
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kCopyTag) << "Failed to copy certificate:" << error;
        return reply("result", createErrorResult(error));
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kCopyTag) << "Certificate copied.";
    ZyrJsonObject data;
    data.insert("fileName", name);
    return reply("result", createSuccessResult(data));
}

// --- delete ---

DeleteCertificateCommand::DeleteCertificateCommand(const std::string& name) : ZyrAbstractCertificateCommand(name) {}

DeleteCertificateCommand::~DeleteCertificateCommand() = default;

ZyrJsonValue DeleteCertificateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    const std::string path = text(params, "pathCert");
    if (!isValidCertName(name))
        return reply("result", createErrorResult(kInvalidName));
    ZyrLogMessage(ZYR_LOG_DEBUG, kDeleteTag)
        << "Deleting certificate:" << name << "at path:" << path;
    std::string error;
    if (!Files::entryExists(path)) {
        error = "File does not exist";
    } else if (const std::string real = s_deletable(path, name); real.empty()) {
        error = "File is not deleted. It is not the certificate file " + name + ".vcert of a certificate directory";
    } else {
        std::error_code ec;
        bool removed = false;
        {
            std::lock_guard<std::mutex> guard(Files::lock());
            removed = fs::remove(fs::path(real), ec);
        }
        if (!removed) {
            error = "File is not deleted. " + (ec ? ec.message() : std::string("No such file or directory"));
            ZyrLogMessage(ZYR_LOG_WARNING, kDeleteTag) << error;
        }
    }
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDeleteTag)
            << "Failed to delete certificate:" << error;
        return reply("error", createErrorResult(error));
    }
    ZyrJsonObject data;
    data.insert("status", "OK");
    data.insert("errorMessage", "");
    data.insert("deletedFilePath", path);
    return reply("result", createSuccessResult(data));
}

// --- export through the node ---

ExportPublicCertificateToFileCommand::ExportPublicCertificateToFileCommand(const std::string& name)
    : ZyrAbstractCertificateCommand(name)
{
}

ExportPublicCertificateToFileCommand::~ExportPublicCertificateToFileCommand() = default;

ZyrJsonValue ExportPublicCertificateToFileCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    const std::string source = text(params, "pathCert");
    if (!isSafeToolName(name))
        return reply("result", createErrorResult(kInvalidName));
    if (source.empty())
        return reply("result", createErrorResult("Export file path is required"));
    ZyrLogMessage(ZYR_LOG_DEBUG, kExportTag)
        << "Exporting certificate:" << name << "to file:" << source;
    const std::string publicName = Files::stemOf(source) + "_public";

    std::string error;
    ZyrJsonObject data;
    if (!Files::entryExists(source)) {
        error = "Source certificate not found";
    } else if (!isSafeToolName(publicName)) {
        error = kInvalidName;
    } else if (publicName.size() > Files::kMaxNameLength) {
        error = kTooLong;
    } else {
        const std::string output = requestToNode({"cert", "create_cert_pkey", name, publicName});
        ZyrLogMessage(ZYR_LOG_INFO, kExportTag) << "result:" << output;
        if (output.find("key has been created") != std::string::npos) {
            const std::string target = Files::nodePrivateDir() + "/" + publicName + ".vcert";
            const int access = Files::accessKeyType(target);
            if (access == -1)
                ZyrLogMessage(ZYR_LOG_CRITICAL, kExportTag) << "file not open" << target;
            data.insert("fileName", Files::fileNameOf(target));
            data.insert("completeBaseName", Files::stemOf(target));
            data.insert("filePath", s_absolute(target));
            data.insert("dirType", 0);
            data.insert("accessKeyType", access);
        } else {
            error = "Failed to create public key";
        }
    }
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kExportTag)
            << "Failed to export certificate:" << error;
        return reply("error", createErrorResult(error));
    }
    return reply("result", createSuccessResult(data));
}

// --- export in this process ---

ExportPublicCertificateToFileDirectCommand::ExportPublicCertificateToFileDirectCommand(const std::string& name)
    : ZyrAbstractCertificateCommand(name)
{
}

ExportPublicCertificateToFileDirectCommand::~ExportPublicCertificateToFileDirectCommand() = default;

namespace {

// Makes and saves the public copy; empty on success, else the reason.
std::string s_exportDirect(const std::string& source, const std::string& publicName, const std::string& dir)
{
    std::string loadError;
    const Files::CertPtr cert = Files::load(source, &loadError);
    if (!cert)
        return "Failed to load source certificate: " + loadError;
    ZyrLogMessage(ZYR_LOG_DEBUG, kExportDirectTag) << "Creating public certificate with name:" << publicName;
    const ZyrCertificateInterface::CertificateResult made =
        ZyrCertificateInterface::createPublicCertificateFromCertificate(cert.get(), publicName);
    if (!made.success)
        return "Failed to create public certificate: " + made.errorMessage;
    const Files::CertPtr copy(made.certificate);
    ZyrLogMessage(ZYR_LOG_DEBUG, kExportDirectTag) << "Saving public certificate to directory:" << dir;
    const int saved = Files::saveNew(copy.get(), dir);
    ZyrLogMessage(ZYR_LOG_DEBUG, kExportDirectTag) << "Save result success:" << (saved == 0);
    if (saved == -5)
        return "Failed to save public certificate: Target file already exists";
    if (saved != 0)
        return "Failed to save public certificate: Failed to save certificate to directory";
    return {};
}

}  // namespace

ZyrJsonValue ExportPublicCertificateToFileDirectCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    const std::string source = text(params, "pathCert");
    const std::string dir = text(params, "distPathCert");
    if (!isValidCertName(name))
        return reply("result", createErrorResult(kInvalidName));
    if (source.empty())
        return reply("result", createErrorResult("Source certificate path is required"));
    if (dir.empty())
        return reply("result", createErrorResult("Destination path is required"));
    const std::string publicName = Files::stemOf(source) + "_public";
    ZyrLogMessage(ZYR_LOG_DEBUG, kExportDirectTag)
        << "Exporting certificate:" << name << "as:" << publicName << "from:" << source << "to directory:" << dir;
    if (!Files::entryExists(source))
        return reply("result", createErrorResult("Source certificate file not found"));

    std::string error;
    const std::string target = (fs::path(dir) / (publicName + ".vcert")).string();
    // A longer name would be cut by the certificate and saved under another file name.
    if (publicName.size() > Files::kMaxNameLength)
        error = kTooLong;
    else if (!s_makeDir(dir))
        error = "Failed to create target directory";
    else if (Files::entryExists(target))
        error = "Target file already exists: " + target;
    if (error.empty()) {
        const std::string failure = s_exportDirect(source, publicName, dir);
        if (!failure.empty())
            error = "Export failed: " + failure;
    }
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kExportDirectTag) << "Failed to export certificate:" << error;
        return reply("error", createErrorResult(error));
    }
    if (!Files::entryExists(target))
        return reply("error", createErrorResult("Certificate was saved but file not found"));
    ZyrLogMessage(ZYR_LOG_DEBUG, kExportDirectTag)
        << "Successfully exported certificate:" << name << "as:" << publicName << "to:" << target;
    ZyrJsonObject data;
    data.insert("fileName", Files::fileNameOf(target));
    data.insert("completeBaseName", publicName);
    data.insert("filePath", s_absolute(target));
    data.insert("dirType", 0);
    data.insert("accessKeyType", 0);
    return reply("result", createSuccessResult(data));
}
