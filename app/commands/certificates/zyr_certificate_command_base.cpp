// The shared part of the certificate commands; see zyr_certificate_command_base.h.
#include "app/commands/certificates/zyr_certificate_command_base.h"

#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_local_node_requests.h"

namespace {

const char kTag[] = "ZyrAbstractCertificateCommand";

// The normalised parameter names: output key, input key.
const char* const kCommonParams[][2] = {
    {"certName", "certName"}, {"newCertName", "newCertName"},   {"certPath", "pathCert"},
    {"certSign", "signCert"}, {"categoryCert", "categoryCert"}, {"network", "network"},
};

}  // namespace

ZyrAbstractCertificateCommand::ZyrAbstractCertificateCommand(const std::string& name) : ZyrAbstractCommand(name) {}

bool ZyrAbstractCertificateCommand::isValidCertName(const std::string& name)
{
    return !name.empty() && name.find("..") == std::string::npos;
}

bool ZyrAbstractCertificateCommand::isSafeToolName(const std::string& name)
{
    if (!isValidCertName(name) || name.front() == '-')
        return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '/' || c == '\\')
            return false;
    return true;
}

bool ZyrAbstractCertificateCommand::validateCreateParams(const ZyrJsonObject& params, std::string& error)
{
    const std::string name = text(params, "certName");
    const std::string sign = text(params, "signCert");
    if (!isValidCertName(name)) {
        error = "Invalid certificate name. Name cannot be empty or contain '..'";
        return false;
    }
    if (sign.empty()) {
        error = "Signature type is required for certificate creation";
        return false;
    }
    if (sign == "sig_dil" || sign == "sig_falcon" || sign == "sig_sphincs") {
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Parameters validated successfully";
        return true;
    }
    error = "Unsupported signature type: " + sign + ". Supported types: sig_dil, sig_falcon, sig_sphincs";
    return false;
}

ZyrJsonObject ZyrAbstractCertificateCommand::parseCommonParams(const ZyrJsonObject& params)
{
    ZyrJsonObject out;
    for (const auto& row : kCommonParams)
        out.insert(row[0], text(params, row[1]));
    for (const auto& member : params.members())
        if (!out.contains(member.first))
            out.insert(member.first, member.second);
    return out;
}

ZyrJsonObject ZyrAbstractCertificateCommand::createSuccessResult(const ZyrJsonValue& data)
{
    ZyrJsonObject result;
    result.insert("status", "OK");
    result.insert("errorMessage", "");
    result.insert("data", data);
    return result;
}

ZyrJsonObject ZyrAbstractCertificateCommand::createErrorResult(const std::string& message)
{
    ZyrJsonObject result;
    result.insert("status", "FAIL");
    result.insert("errorMessage", message);
    result.insert("data", ZyrJsonObject());
    return result;
}

std::string ZyrAbstractCertificateCommand::text(const ZyrJsonObject& params, const std::string& key)
{
    return params.value(key).toString(std::string());
}

ZyrJsonValue ZyrAbstractCertificateCommand::reply(const char* member, const ZyrJsonObject& result)
{
    ZyrJsonObject out;
    out.insert(member, result);
    return out;
}

std::string ZyrAbstractCertificateCommand::requestToNode(const std::vector<std::string>& arguments) const
{
    return ZyrLocalNodeRequests::toolOutput(arguments);
}
