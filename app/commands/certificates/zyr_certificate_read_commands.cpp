// The certificate commands that only read: the list of certificate files, the dump of one
// file, and the public key of a certificate (from the node's tool or from its file).
#include "app/commands/certificates/zyr_certificate_commands.h"
#include "app/commands/certificates/zyr_certificate_files.h"
#include "app/core/zyr_log_message.h"
#include "app/json/certificate_interface.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;
namespace Files = ZyrCertificateFiles;

namespace {

const char kListTag[] = "GetCertificateListCommand";
const char kDumpTag[] = "DumpCertificateCommand";
const char kPkeyTag[] = "PkeyShowCommand";
const char kPkeyDirectTag[] = "ZyrPkeyShowDirectCommand";
const char kNotFound[] = "No such certificate was found";

// Appends the entry record of every ".vcert" entry of one folder (not recursive, in the
// order the folder gives them) that passes the category filter. A missing folder is skipped.
void s_scan(const std::string& dir, const std::string& filter, ZyrJsonArray& out)
{
    const fs::path path(dir);
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        ZyrLogMessage(ZYR_LOG_WARNING, kListTag) << "The directory does not exist:" << dir;
        return;
    }
    // Errors while the folder is read leave the command; the task runner answers them.
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".vcert")
            continue;
        const std::string fileName = p.filename().string();
        const int access = Files::accessKeyType(p.string());
        if ((filter == "private" && access != 1) || (filter == "public" && access != 0))
            continue;
        ZyrJsonObject record;
        record.insert("fileName", fileName);
        record.insert("completeBaseName", Files::completeBaseName(fileName));
        record.insert("filePath", p.string());
        record.insert("directory", p.parent_path().string());
        record.insert("accessKeyType", access);
        out.append(record);
    }
}

// The tool answered a public key: its first line is "0x" and hexadecimal digits.
bool s_isKeyAnswer(const std::string& output)
{
    std::string line = output.substr(0, output.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.size() < 3 || line.compare(0, 2, "0x") != 0)
        return false;
    for (size_t i = 2; i < line.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line[i])))
            return false;
    return true;
}

// The public-key answer of both variants: "fileName" and the key text when found, else "No
// such certificate was found" under "error".
ZyrJsonValue s_keyReply(const char* tag, const std::string& fileName, const std::string& key, bool found)
{
    ZyrLogMessage(ZYR_LOG_INFO, tag) << "certName pkey for cert" << fileName << "result:" << key;
    if (!found) {
        ZyrLogMessage(ZYR_LOG_WARNING, tag) << "Failed to show public key:" << kNotFound;
        return ZyrAbstractCertificateCommand::reply("error", ZyrAbstractCertificateCommand::createErrorResult(kNotFound));
    }
    ZyrJsonObject data;
    data.insert("fileName", fileName);
    data.insert("hash", key);
    return ZyrAbstractCertificateCommand::reply("result", ZyrAbstractCertificateCommand::createSuccessResult(data));
}

}  // namespace

// --- list ---

GetCertificateListCommand::GetCertificateListCommand(const std::string& name) : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kListTag) << "Initialized with service name:" << name;
}

GetCertificateListCommand::~GetCertificateListCommand() = default;

ZyrJsonValue GetCertificateListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string filter = text(params, "categoryCert");
    ZyrLogMessage(ZYR_LOG_DEBUG, kListTag) << "categoryFilter:" << filter;
    ZyrJsonArray records;
    if (params.contains("customPaths")) {
        const ZyrJsonValue paths = params.value("customPaths");
        if (paths.isArray()) {
            const ZyrJsonArray list = paths.toArray();
            ZyrLogMessage(ZYR_LOG_DEBUG, kListTag)
                << "Processing" << list.size() << "custom paths";
            for (const ZyrJsonValue& p : list.elements()) {
                const std::string dir = p.toString(std::string());
                if (dir.empty())
                    continue;
                ZyrLogMessage(ZYR_LOG_DEBUG, kListTag) << "Processing custom path:" << dir;
                s_scan(dir, filter, records);
            }
        }
    } else {
        s_scan(Files::nodePrivateDir(), filter, records);
        s_scan(Files::nodeShareDir(), filter, records);
        ZyrLogMessage(ZYR_LOG_DEBUG, kListTag) << Files::nodePrivateDir();
        ZyrLogMessage(ZYR_LOG_DEBUG, kListTag) << Files::nodeShareDir();
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kListTag)
        << "Successfully retrieved" << records.size() << "certificates";
    return reply("result", createSuccessResult(records));
}

// --- dump ---

DumpCertificateCommand::DumpCertificateCommand(const std::string& name) : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kDumpTag) << "Initialized with service name:" << name;
}

DumpCertificateCommand::~DumpCertificateCommand() = default;

ZyrJsonValue DumpCertificateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    const std::string pathCert = text(params, "pathCert");
    const std::string category = text(params, "categoryCert");
    if (!isValidCertName(name))
        return reply("result", createErrorResult("Invalid certificate name provided"));

    std::string path;
    if ((category.empty() && !pathCert.empty()) || category == "user")
        path = pathCert;
    else if (category.empty() || category == "private")
        path = Files::nodePrivateDir() + "/" + name + ".vcert";
    else
        path = Files::nodeShareDir() + "/" + name + ".vcert";
    ZyrLogMessage(ZYR_LOG_DEBUG, kDumpTag)
        << "Dumping certificate:" << name << "from path:" << path;

    std::string error;
    const Files::CertPtr cert = Files::load(path, &error);
    if (!cert) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDumpTag) << "Failed to dump certificate:" << error;
        return reply("error", createErrorResult("Certificate does not exist"));
    }
    ZyrJsonObject data;
    data.insert("filePath", path);
    data.insert("directory", text(params, "directory"));
    const std::string hash = ZyrCertificateInterface::getPublicKeyHash(cert.get());
    if (!hash.empty())
        data.insert("publicKey", hash);
    const zyr_enc_key_t* key = cert->enc_key;
    data.insert("name", std::string(cert->name));
    data.insert("signature", std::string(zyr_sign_type_to_str(zyr_sign_type_from_key_type(key->type))));
    data.insert("privateKeySize", static_cast<long long>(key->private_key_size));
    data.insert("publicKeySize", static_cast<long long>(key->public_key_size));
    data.insert("metaSectionCount", static_cast<long long>(zyr_binary_tree_count(cert->metadata)));
    data.insert("signatureChainSize", static_cast<long long>(zyr_cert_count_cert_sign(cert.get())));
    ZyrJsonArray metadata;
    for (const auto& [k, v] : ZyrCertificateInterface::getMetadata(cert.get())) {
        ZyrJsonObject item;
        item.insert("key", k);
        item.insert("value", v);
        metadata.append(item);
    }
    data.insert("metadata", metadata);
    return reply("result", createSuccessResult(data));
}

// --- public key through the node ---

PkeyShowCommand::PkeyShowCommand(const std::string& name) : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kPkeyTag) << "Initialized with service name:" << name;
}

PkeyShowCommand::~PkeyShowCommand() = default;

ZyrJsonValue PkeyShowCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string name = text(params, "certName");
    if (!isSafeToolName(name))
        return reply("result", createErrorResult("Invalid certificate name provided"));
    ZyrLogMessage(ZYR_LOG_DEBUG, kPkeyTag) << "Asking the node for the public key of:" << name;
    const std::string output = requestToNode({"cert", "pkey", "show", name});
    return s_keyReply(kPkeyTag, name, output, s_isKeyAnswer(output));
}

// --- public key from the file ---

ZyrPkeyShowDirectCommand::ZyrPkeyShowDirectCommand(const std::string& name) : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kPkeyDirectTag) << "Initialized with service name:" << name;
}

ZyrPkeyShowDirectCommand::~ZyrPkeyShowDirectCommand() = default;

ZyrJsonValue ZyrPkeyShowDirectCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string path = text(params, "pathCert");
    if (path.empty())
        return reply("result", createErrorResult("Certificate name or path is required"));
    ZyrLogMessage(ZYR_LOG_DEBUG, kPkeyDirectTag)
        << "Getting public key for certificate:" << path;
    std::string key;
    if (const Files::CertPtr cert = Files::load(path))
        key = ZyrCertificateInterface::getPublicKey(cert.get(), "hex").second;
    if (key.empty())
        ZyrLogMessage(ZYR_LOG_WARNING, kPkeyDirectTag)
            << "Failed to get public key for certificate:" << path;
    return s_keyReply(kPkeyDirectTag, path, key, key.find("0x") != std::string::npos);
}
