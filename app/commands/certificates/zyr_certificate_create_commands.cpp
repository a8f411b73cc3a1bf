// Certificate creation: through the local node's tool program (CreateCertificateCommand) and
// in this process (CreateCertificateDirectCommand). Both answer the same entry record.
//
// The seed is handed to the key generator or to the tool as one argument and nowhere else:
// the logged command line leaves it out, and the tool's output is logged with it masked.
#include "app/commands/certificates/zyr_certificate_commands.h"
#include "app/commands/certificates/zyr_certificate_files.h"
#include "app/core/zyr_log_message.h"
#include "app/json/certificate_interface.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
namespace Files = ZyrCertificateFiles;

namespace {

const char kNodeTag[] = "CreateCertificateCommand";
const char kDirectTag[] = "CreateCertificateDirectCommand";
const char kTooLong[] = "Certificate name is longer than 39 characters";

// The tool's text with every occurrence of the seed masked.
std::string s_masked(std::string text, const std::string& seed)
{
    if (seed.empty())
        return text;
    for (size_t at = text.find(seed); at != std::string::npos; at = text.find(seed, at + 8))
        text.replace(at, seed.size(), "********");
    return text;
}

ZyrJsonObject s_entry(const std::string& fileName, const std::string& filePath)
{
    ZyrJsonObject data;
    data.insert("fileName", fileName);
    data.insert("completeBaseName", Files::completeBaseName(fileName));
    data.insert("filePath", filePath);
    data.insert("dirType", 0);
    data.insert("accessKeyType", 1);
    return data;
}

zyr_enc_key_type_t s_keyType(const std::string& sign)
{
    if (sign == "sig_dil")
        return ZYR_ENC_KEY_TYPE_SIG_DILITHIUM;
    if (sign == "sig_falcon")
        return ZYR_ENC_KEY_TYPE_SIG_FALCON;
    if (sign == "sig_sphincs")
        return ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS;
    ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag) << "Unknown signature type:" << sign;
    return ZYR_ENC_KEY_TYPE_INVALID;
}

ZyrCertificateInterface::MetadataValue s_metadataValue(const ZyrJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toInt();  // truncated toward zero
    if (value.isInt())
        return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value.toInt64())));
    if (value.isString())
        return value.toString();
    return std::string();
}

}  // namespace

// --- through the node ---

CreateCertificateCommand::CreateCertificateCommand(const std::string& name) : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kNodeTag) << "Initialized with service name:" << name;
}

CreateCertificateCommand::~CreateCertificateCommand() = default;

ZyrJsonValue CreateCertificateCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    auto fail = [](const std::string& message) {
        ZyrLogMessage(ZYR_LOG_WARNING, kNodeTag)
            << "Failed to create certificate:" << message;
        return reply("error", createErrorResult(message));
    };
    std::string error;
    if (!validateCreateParams(params, error)) {
        ZyrLogMessage(ZYR_LOG_WARNING, kNodeTag) << "Parameter validation failed:" << error;
        return reply("error", createErrorResult(error));
    }
    const std::string name = text(params, "certName");
    const std::string sign = text(params, "signCert");
    if (!isSafeToolName(name))
        return fail("Invalid certificate name. Name cannot hold blanks, quotes, control characters or path "
                    "separators, nor begin with '-'");
    if (name.size() > Files::kMaxNameLength)
        return fail(kTooLong);
    ZyrLogMessage(ZYR_LOG_DEBUG, kNodeTag)
        << "Creating certificate:" << name << "with signature type:" << sign;

    const std::string target = Files::nodePrivateDir() + "/" + name + ".vcert";
    if (Files::entryExists(target))
        return fail("Certificate is exists");

    std::vector<std::string> words{"cert", "create", name, sign};
    const std::string seed = text(params, "seed");
    ZyrLogMessage(ZYR_LOG_INFO, kNodeTag) << "command: cert create" << name << sign;
    if (!seed.empty()) {
        words.push_back("-seed");
        words.push_back(seed);
    }
    const std::string output = requestToNode(words);
    ZyrLogMessage(ZYR_LOG_INFO, kNodeTag) << "result:" << s_masked(output, seed);
    if (!Files::entryExists(target))
        return fail("Certificate not created");

    const ZyrJsonObject meta = params.value("metaData").toObject();  // empty unless an object
    if (!meta.isEmpty()) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kNodeTag) << "Adding metadata to certificate:" << name;
        for (const auto& [key, value] : meta.members()) {
            const std::string v = value.toString(std::string());
            const std::string item = key + ":0:" + std::to_string(v.size()) + ":" + v;
            ZyrLogMessage(ZYR_LOG_DEBUG, kNodeTag)
                << "Adding metadata command: cert add_metadata" << name << item;
            const std::string answer = requestToNode({"cert", "add_metadata", name, item});
            if (answer.find("error") != std::string::npos || answer.find("failed") != std::string::npos) {
                ZyrLogMessage(ZYR_LOG_WARNING, kNodeTag)
                    << "Failed to add metadata:" << key << "=" << v;
                ZyrLogMessage(ZYR_LOG_WARNING, kNodeTag) << "Node response:" << answer;
            } else {
                ZyrLogMessage(ZYR_LOG_DEBUG, kNodeTag)
                    << "Successfully added metadata:" << key << "=" << v;
            }
        }
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kNodeTag) << "Successfully created certificate:" << name;
    return reply("result", createSuccessResult(s_entry(Files::fileNameOf(target), target)));
}

// --- in this process ---

CreateCertificateDirectCommand::CreateCertificateDirectCommand(const std::string& name)
    : ZyrAbstractCertificateCommand(name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kDirectTag)
        << "Initialized with service name:" << name;
}

CreateCertificateDirectCommand::~CreateCertificateDirectCommand() = default;

ZyrJsonValue CreateCertificateDirectCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    auto fail = [](const std::string& message) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag)
            << "Failed to create certificate:" << message;
        return reply("error", createErrorResult(message));
    };
    std::string error;
    if (!validateCreateParams(params, error)) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag)
            << "Parameter validation failed:" << error;
        return reply("result", createErrorResult(error));
    }
    const std::string name = text(params, "certName");
    const std::string sign = text(params, "signCert");
    const std::string dir = text(params, "pathCert");
    ZyrLogMessage(ZYR_LOG_DEBUG, kDirectTag) << "Creating certificate:" << name
                                             << "with signature type:" << sign << "in directory:" << dir;
    // A longer name would be cut by the certificate and saved under another file name.
    if (name.size() > Files::kMaxNameLength)
        return fail(kTooLong);
    const std::string target = dir + "/" + name + ".vcert";
    if (Files::entryExists(target))
        return fail("Certificate is exists");

    const zyr_enc_key_type_t keyType = s_keyType(sign);
    const std::string seed = text(params, "seed");
    const ZyrCertificateInterface::CertificateResult made =
        seed.empty() ? ZyrCertificateInterface::createCertificate(name, keyType)
                     : ZyrCertificateInterface::createCertificateWithSeed(name, keyType, seed);
    if (!made.success) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag)
            << (seed.empty() ? "[CreateCertificateDirectCommand] Failed to generate certificate:"
                             : "[CreateCertificateDirectCommand] Failed to generate certificate with seed:")
            << name << "Error:" << made.errorMessage;
        return fail("Failed to create certificate");
    }
    const Files::CertPtr cert(made.certificate);
    ZyrLogMessage(ZYR_LOG_DEBUG, kDirectTag)
        << "Certificate created in memory, adding metadata...";

    const ZyrJsonObject meta = params.value("metaData").toObject();  // empty unless an object
    if (!meta.isEmpty()) {
        ZyrCertificateInterface::MetadataMap items;
        for (const auto& [key, value] : meta.members())
            items[key] = s_metadataValue(value);
        const auto added = ZyrCertificateInterface::addMetadata(cert.get(), items);
        if (!added.first)
            ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag)
                << "Failed to add metadata:" << added.second;
    }

    if (dir.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag)
            << "Certificate directory path is empty";
        return fail("Certificate not created");
    }
    const int saved = Files::saveNew(cert.get(), dir);
    if (saved != 0) {
        ZyrLogMessage(ZYR_LOG_WARNING, kDirectTag)
            << "Failed to save certificate:" << name << "to directory:" << dir
            << "Error:" << saved;
        return fail(saved == -5 ? "Certificate is exists" : "Certificate not created");
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kDirectTag)
        << "Successfully saved certificate:" << name << "to directory:" << dir;
    std::error_code ec;
    const std::string absolute = fs::absolute(fs::path(target), ec).string();
    ZyrLogMessage(ZYR_LOG_DEBUG, kDirectTag)
        << "Successfully created certificate:" << name;
    return reply("result", createSuccessResult(s_entry(name + ".vcert", ec ? target : absolute)));
}
