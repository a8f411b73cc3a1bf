// The transaction command pipeline; see zyr_abstract_transaction_command.h.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include "app/core/zyr_log_message.h"
#include "app/core/zyr_private_files.h"
#include "app/json/json_document.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/requests/zyr_requests.h"

#include <json-c/json.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace {

const char kTag[] = "ZyrAbstractTransactionCommand";
const char kPrefix[] = "[ZyrAbstractTransactionCommand]";
const char kNoItems[] = "JSON structure validation failed: missing 'items' field";

// The writers of one intermediate file take turns; files of different names do not wait
// for each other.
std::mutex& fileLock(const std::string& path)
{
    static std::mutex s_guard;
    static std::map<std::string, std::unique_ptr<std::mutex>> s_locks;
    std::lock_guard<std::mutex> lock(s_guard);
    std::unique_ptr<std::mutex>& m = s_locks[path];
    if (!m)
        m = std::make_unique<std::mutex>();
    return *m;
}

// Replaces the file with `text` as a whole: a reader sees the old file or the new one. A file
// that cannot be written (a full disk) keeps its old content, is logged and told once
// (through the checked write), and the transaction goes on: the step files are a record of
// the road, not part of it.
void saveJsonToFile(const std::string& text, const std::string& path)
{
    std::lock_guard<std::mutex> lock(fileLock(path));
    const QString file = QString::fromStdString(path);
    Zyr::PrivateFiles::sweepSaveTemporaries(file);
    // A transaction of the user's wallet: owner-only.
    if (const int err = Zyr::PrivateFiles::writeWhole(file, QByteArray::fromStdString(text)))
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << kPrefix << "The step file is not written:" << path << "-"
                                             << qt_error_string(err).toStdString();
}

void saveStep(const CommandExecution::OperationContext& context, const std::string& command, const char* ending,
              const std::string& text)
{
    if (!context.dataPath.empty())
        saveJsonToFile(text, context.dataPath + "/" + command + ending);
}

// A failure of the wallet's own, before anything was sent (one without words stays so).
ZyrJsonValue errorValue(const std::string& message)
{
    ZyrJsonObject o;
    o.insert("error", message.empty() ? message : ZyrAbstractTransactionCommand::kRefusedByWallet + message);
    return o;
}

}  // namespace

ZyrAbstractTransactionCommand::ZyrAbstractTransactionCommand(const std::string& name) : ZyrTransactionBaseCommand(name)
{
}

ZyrAbstractTransactionCommand::~ZyrAbstractTransactionCommand() = default;

ZyrJsonValue ZyrAbstractTransactionCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrJsonObject copy = params;
    const std::string checked = checkParams(copy);
    if (!checked.empty() && checked != "OK")
        return failureAnswer(kRefusedByWallet + checked, m_operationContext, copy);
    return answerFromReply(createTx(copy), m_operationContext, copy);
}

ZyrJsonValue ZyrAbstractTransactionCommand::createTx(const ZyrJsonObject& params)
{
    const CommandExecution::OperationContext& context = m_operationContext;
    const std::string wallet = params.value("wallet").toString();
    const std::string network = params.value("network").toString();
    std::string error;

    std::string tx;
    if (json_object* composed = preparationObject(params, error)) {
        const std::unique_ptr<json_object, int (*)(json_object*)> owned(composed, &json_object_put);
        const char* text = json_object_to_json_string(composed);
        tx = text ? text : "";
        saveStep(context, m_commandName, "_TxJson.json", tx);
        if (!params.contains("tsdArray") && context.needsSign) {
            // Signed from the composer's object and sent as the signer wrote it: the
            // transaction is never read back from text.
            const std::unique_ptr<json_object, int (*)(json_object*)> signedTx(
                signTxObject(composed, wallet, context.walletPath, error), &json_object_put);
            if (!error.empty())
                return errorValue(error);
            if (!signedTx)
                return errorValue("Transaction signing failed: signTx() returned empty result. Check wallet "
                                  "permissions and signature configuration.");
            if (!context.dataPath.empty()) {
                const char* pretty = json_object_to_json_string_ext(signedTx.get(), JSON_C_TO_STRING_PRETTY);
                saveStep(context, m_commandName, "_TxJsonSigned.json", pretty ? pretty : "");
            }
            const char* body = json_object_to_json_string_ext(signedTx.get(), JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
            return sendTxText(body ? body : "", network, context.nodeUrl);
        }
        // TSD items and a node wallet's sign item take the text road below.
    } else {
        if (!error.empty())
            return errorValue(error);
        tx = preparationJson(params, error);
        if (tx.empty())
            return errorValue(error);
        saveStep(context, m_commandName, "_TxJson.json", tx);
    }

    if (params.contains("tsdArray")) {
        ZyrJsonArray list;
        if (!readTsdList(params.value("tsdArray"), list, error))
            return errorValue(error);
        const int before = countDataItems(tx);
        if (before < 0)
            return errorValue(kNoItems);
        tx = addTsdSection(tx, list, error);
        if (!error.empty())
            return errorValue(error);
        if (tx.empty())
            return errorValue("Let Json after adding tsd.");
        saveStep(context, m_commandName, "_TSD_TxJson.json", tx);
        const int after = countDataItems(tx);
        if (after < 0)
            return errorValue(kNoItems);
        if (after - before != list.size())
            return errorValue("TSD section creation failed: expected to add " + std::to_string(list.size()) +
                             " data sections, but added " + std::to_string(after - before) + " (before " +
                             std::to_string(before) + ", after " + std::to_string(after) + ")");
    }

    error.clear();
    if (context.needsSign) {
        tx = signTx(tx, wallet, context.walletPath, network, error);
        if (!error.empty())
            return errorValue(error);
        if (tx.empty())
            return errorValue("Transaction signing failed: signTx() returned empty result. Check wallet "
                             "permissions and signature configuration.");
        saveStep(context, m_commandName, "_TxJsonSigned.json", tx);
    } else {
        tx = addSignSection(tx, wallet, error);
        if (!error.empty())
            return errorValue(error);
        if (tx.empty())
            return errorValue("Adding sign section failed for node wallet.");
        saveStep(context, m_commandName, "_TxJsonWithSign.json", tx);
    }

    // Sent as the signer (or the sign section) wrote it, not read again for the request.
    return sendTxText(tx, network, context.nodeUrl);
}

json_object* ZyrAbstractTransactionCommand::preparationObject(const ZyrJsonObject&, std::string&)
{
    return nullptr;
}

ZyrJsonValue ZyrAbstractTransactionCommand::sendTxText(const std::string& txJson, const std::string& network,
                                                       const std::string& nodeUrl)
{
    if (nodeUrl.empty())
        return ZyrJsonValue();  // no node to send to: no reply
    const Zyr::ZyrJsonResult reply = ZyrMempoolAddRequest(ZyrNodeTarget{nodeUrl}).sendText(txJson, network, nodeUrl);
    const int status = Zyr::vorteline_node::VortelineNodeHttpClient::lastStatus();
    if (reply.value().isObject() && (status == 0 || (status >= 200 && status <= 299)))
        return reply.value();
    // A refusal the node gave as an HTTP error or as text that is not JSON: the user reads
    // the node's own words (bounded, as the node's text is outside input).
    constexpr size_t kMaxReasonBytes = 512;
    std::string reason;
    if (status != 0 && (status < 200 || status > 299))
        reason = "The node answered HTTP " + std::to_string(status);
    std::string text = reply.text.substr(0, kMaxReasonBytes);
    if (const size_t end = text.find_last_not_of(" \t\r\n"); end != std::string::npos)
        text.resize(end + 1);
    else
        text.clear();
    if (!text.empty())
        reason += (reason.empty() ? "The node answered: " : ": ") + text;
    if (reason.empty())
        return reply.value();
    ZyrJsonObject failure;
    failure.insert("error", reason);
    return ZyrJsonValue(std::move(failure));
}

