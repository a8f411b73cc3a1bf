// Wallet creation, password and activation commands; see zyr_wallet_create_commands.h.
#include "app/commands/wallet/zyr_wallet_create_commands.h"

#include "app/commands/wallet/wallet_params.h"
#include "app/commands/wallet/zyr_wallet_command_util.h"
#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_requests.h"

namespace {
const char* const kCreated = "Wallet successfully created";

ZyrJsonObject wrapResult(ZyrJsonValue result)
{
    ZyrJsonObject reply;
    reply.insert("result", std::move(result));
    return reply;
}

void logStart(const char* tag, const std::string& name)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, tag) << "[" << name << "] [executeCommand]";
}

ZyrJsonObject createdResult(const std::string& wallet)
{
    ZyrJsonObject result;
    result.insert("success", true);
    result.insert("message", kCreated);
    result.insert("walletName", wallet);
    return result;
}

ZyrJsonObject failedResult(const std::string& message)
{
    ZyrJsonObject result;
    result.insert("success", false);
    result.insert("message", message);
    return result;
}
}  // namespace

// ---- application wallet file ----

ZyrCreateWalletCommand::ZyrCreateWalletCommand(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrJsonValue ZyrCreateWalletCommand::executeCommand(const ZyrJsonObject& params)
{
    const char* const tag = "ZyrCreateWalletCommand";
    ZyrAbstractCommand::executeCommand(params);
    logStart(tag, m_commandName);
    const std::string wallet = params.value("wallet").toString();
    const auto [created, text] = ZyrWalletInterface::createWallet(
        wallet, params.value("wallet_path").toString(), params.value("sign").toString(),
        params.value("hash").toString(), params.value("wallet_password").toString());
    if (created) {
        // `text` is the name as stored (in NFC).
        ZyrLogMessage(ZYR_LOG_DEBUG, tag) << "Wallet successfully created. wallet: " << text;
        return wrapResult(createdResult(text));
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, tag) << "The wallet was not created. wallet: " << wallet
                                      << " message " << text;
    return wrapResult(failedResult(text));
}

// ---- node wallet ----

ZyrCreateWalletNodeCommand::ZyrCreateWalletNodeCommand(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrJsonValue ZyrCreateWalletNodeCommand::executeCommand(const ZyrJsonObject& params)
{
    const char* const tag = "ZyrCreateWalletNodeCommand";
    ZyrAbstractCommand::executeCommand(params);
    logStart(tag, m_commandName);
    const std::string wallet = params.value("wallet").toString();
    std::string replyText;
    {
        ZyrAddWalletRequest request(m_operationContext);
        replyText = request.requestToNode(Zyr::jsonObjectToParamMap(params)).text;
    }
    const ZyrJsonObject root = ZyrJsonDocument::fromJson(replyText).object();

    auto replyError = [tag](const char* text) {
        ZyrLogMessage(ZYR_LOG_WARNING, tag) << text;
        return wrapResult(failedResult(text));
    };
    if (!root.contains("result"))
        return replyError("The result item was not found.");
    const ZyrJsonValue resultValue = root.value("result");
    if (!resultValue.isArray())
        return replyError("The result array is empty or missing.");
    const ZyrJsonArray items = resultValue.toArray();
    if (items.isEmpty())
        return replyError("The result array is empty.");

    // The last item that supplies a status decides; the node's "errors" are only logged.
    bool found = false;
    ZyrJsonObject status;
    for (const ZyrJsonValue& item : items.elements()) {
        if (item.isArray()) {
            const ZyrJsonArray elements = item.toArray();
            for (const ZyrJsonValue& element : elements.elements()) {
                if (element.isObject() && element.toObject().contains("status")) {
                    status = element.toObject();
                    found = true;
                    break;
                }
            }
        } else if (item.isObject()) {
            const ZyrJsonObject object = item.toObject();
            const ZyrJsonValue errors = object.value("errors");
            if (errors.isArray()) {
                const ZyrJsonArray errorList = errors.toArray();
                for (const ZyrJsonValue& e : errorList.elements()) {
                    if (!e.isObject())
                        continue;
                    const ZyrJsonObject eo = e.toObject();
                    ZyrLogMessage(ZYR_LOG_WARNING, tag) << "Node warning: code"
                                                        << eo.value("code").toInt(0) << eo.value("message").toString();
                }
            }
            if (object.contains("status")) {
                status = object;
                found = true;
            }
        }
    }
    if (!found)
        return replyError("Status not found in node response.");

    const std::string statusText = status.value("status").toString();
    if (statusText.find("success") != std::string::npos) {
        ZyrLogMessage(ZYR_LOG_DEBUG, tag) << "Wallet successfully created. wallet: "
                                          << wallet;
        return wrapResult(createdResult(wallet));
    }
    std::string message = status.value("message").toString();
    if (message.empty())
        message = "Something went wrong.";
    ZyrLogMessage(ZYR_LOG_DEBUG, tag) << "The wallet was not created. wallet: " << wallet
                                      << " message: " << message;
    return wrapResult(failedResult(message));
}

// ---- password ----

ZyrCreatePassForWallet::ZyrCreatePassForWallet(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrJsonValue ZyrCreatePassForWallet::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    logStart("ZyrCreatePassForWallet", m_commandName);
    bool done = false;
    if (ZyrWalletCommandUtil::readFlag(params.value("isNodeWallet"))) {
        ZyrConvertWalletRequest request(m_operationContext);
        const Zyr::ZyrJsonResult reply = request.requestToNode(Zyr::jsonObjectToParamMap(params));
        // The node's status is "success" ("successfully converted" in its older reply form).
        done = reply.text.find("successfully converted") != std::string::npos;
        const ZyrJsonArray items = ZyrJsonDocument::fromJson(reply.text).object().value("result").toArray();
        for (int i = 0; i < (int)items.size(); i++) {
            const ZyrJsonArray elements = items.at(i).toArray();
            for (int j = 0; j < (int)elements.size(); j++)
                done = done || elements.at(j).toObject().value("status").toString() == "success";
        }
    } else {
        done = ZyrWalletInterface::addPasswordWallet(params.value("wallet_path").toString(),
                                                     params.value("wallet").toString(),
                                                     params.value("wallet_password").toString());
    }
    return wrapResult(done ? "Success" : "Error, password is not created");
}

// ---- activation ----

ZyrWalletActivateOrDeactivateCommand::ZyrWalletActivateOrDeactivateCommand(const std::string& name)
    : ZyrAbstractCommand(name)
{
}

ZyrJsonValue ZyrWalletActivateOrDeactivateCommand::executeCommand(const ZyrJsonObject& params)
{
    const char* const tag = "ZyrWalletActivateOrDeactivateCommand";
    ZyrAbstractCommand::executeCommand(params);
    const std::string command = params.value("command").toString();
    ZyrJsonObject result;

    if (ZyrWalletCommandUtil::readFlag(params.value("isNodeWallet"))) {
        ZyrWalletAcitiveDeactiveRequest request(m_operationContext);
        const Zyr::ZyrJsonResult reply = request.requestToNode(Zyr::jsonObjectToParamMap(params));
        const ZyrJsonValue value = ZyrRequestBase::getJsonResultDoc(reply, tag).first;
        auto failure = [&]() {
            result.insert("success", false);
            result.insert("message", value.toString());
            result.insert("cmd", command);
            return wrapResult(result);
        };
        if (value.isNull()) {
            ZyrLogMessage(ZYR_LOG_WARNING, tag) << "The result block is empty, possibly an error.";
            return failure();
        }
        const ZyrJsonValue first = value.toArray().at(0);
        if (!value.isArray() || !first.isArray() || first.toArray().isEmpty()) {
            ZyrLogMessage(ZYR_LOG_WARNING, tag) << "The data attachment level has probably been changed.";
            return failure();
        }
        const ZyrJsonObject object = first.toArray().at(0).toObject();
        if (object.contains("errors")) {
            result.insert("success", false);
            result.insert("message", "Invalid password");
        } else if (object.contains("protection")) {
            const bool deactivated = object.value("protection").toString() == "is deactivated";
            result.insert("success", true);
            result.insert("message", deactivated ? "Wallet deactivated" : "Wallet activated");
        } else {
            return failure();
        }
    } else {
        const std::string answer = ZyrWalletInterface::activateOrDeactivateWallet(
            params.value("wallet").toString(), params.value("wallet_path").toString(), command,
            params.value("ttl").toString(), params.value("password").toString());
        const bool ok = (command == "activate" && answer == "activated") ||
                        (command == "deactivate" && answer == "deactivated");
        result.insert("success", ok);
        result.insert("message", ok ? "Wallet " + answer : answer);
    }
    result.insert("cmd", command);
    return wrapResult(result);
}
