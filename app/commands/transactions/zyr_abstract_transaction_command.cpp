// The transaction command pipeline; see zyr_abstract_transaction_command.h.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/node/vorteline_node.h"

#include <QByteArray>
#include <QSaveFile>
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

// Replaces the file with `text` as a whole: a reader sees the old file or the new one.
void saveJsonToFile(const std::string& text, const std::string& path)
{
    std::lock_guard<std::mutex> lock(fileLock(path));
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << kPrefix << "Error opening file:" << path;
    }
}

void saveStep(const CommandExecution::OperationContext& context, const std::string& command, const char* ending,
              const std::string& text)
{
    if (!context.dataPath.empty())
        saveJsonToFile(text, context.dataPath + "/" + command + ending);
}

std::string errorText(const std::string& message)
{
    ZyrJsonObject o;
    o.insert("error", message);
    return ZyrJsonDocument(o).toJson(false);
}

}  // namespace

ZyrAbstractTransactionCommand::ZyrAbstractTransactionCommand(const std::string& name)
    : ZyrTransactionBaseCommand(name)
{
}

ZyrAbstractTransactionCommand::~ZyrAbstractTransactionCommand() = default;

std::string ZyrAbstractTransactionCommand::numberedErrorMessage(const ZyrJsonArray& errors)
{
    std::string message;
    int number = 0;
    for (const ZyrJsonValue& e : errors.elements()) {
        const ZyrJsonObject object = e.toObject();
        const int code = object.value("code").toInt(-1);
        if (number)
            message += " ";
        message += std::to_string(++number) + ") ";
        if (code >= 0)
            message += "[" + std::to_string(code) + "] ";
        message += object.value("message").toString() + ".";
    }
    return message;
}

ZyrJsonValue ZyrAbstractTransactionCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrJsonObject copy = params;

    auto fail = [&](ZyrJsonObject error, const ZyrJsonObject& reply) -> ZyrJsonValue {
        const std::string message = error.value("message").toString();
        ZyrJsonObject result;
        result.insert("success", false);
        result.insert("message", message);
        resultObjectUpdate(result, copy);
        ZyrJsonObject answer;
        answer.insert("error", std::move(error));
        answer.insert("result", std::move(result));
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << kPrefix << "The transaction has not been sent!";
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << kPrefix << "message:" << message;
        if (!reply.isEmpty())
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << kPrefix << "Result:" << ZyrJsonDocument(reply).toJson(false);
        return answer;
    };
    auto failWith = [&](const std::string& message, const ZyrJsonObject& reply) {
        ZyrJsonObject error;
        error.insert("message", message);
        return fail(std::move(error), reply);
    };

    const std::string checked = checkParams(copy);
    if (!checked.empty() && checked != "OK")
        return failWith(checked, ZyrJsonObject());

    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(createTx(copy));
    const ZyrJsonObject reply = doc.hasError() ? ZyrJsonObject() : doc.object();
    if (reply.isEmpty())
        return failWith("No response has been received from the node", reply);
    if (reply.contains("error"))
        return failWith(reply.value("error").toString(), reply);
    if (!reply.contains("result"))
        return failWith("There is no result block in the response.", reply);
    const ZyrJsonValue resultValue = reply.value("result");
    const ZyrJsonArray results = resultValue.toArray();
    if (!resultValue.isArray() || results.isEmpty())
        return failWith("There have been changes in the output of the node.", reply);

    // The command base collects the errors of the "result" objects (never the root's).
    ZyrJsonObject resultsOnly;
    resultsOnly.insert("result", results);
    ZyrJsonArray errors = collectNodeErrors(resultsOnly).errors;
    ZyrJsonObject details;
    for (const ZyrJsonValue& element : results.elements()) {
        if (!element.isObject())
            continue;
        const ZyrJsonObject object = element.toObject();
        for (const char* key : {"total_items", "valid_items", "tx_create"})
            if (object.contains(key))
                details.insert(key, object.value(key));
    }
    if (!errors.isEmpty()) {
        const std::string message = numberedErrorMessage(errors);
        details.insert("errors", std::move(errors));
        ZyrJsonObject error;
        error.insert("message", message);
        error.insert("details", std::move(details));
        return fail(std::move(error), reply);
    }

    const ZyrJsonObject first = results.at(0).toObject();
    if (!first.contains("hash")) {
        // Neither a hash nor an error: nothing says the transaction was sent, so it is not
        // reported as if it might have been.
        return failWith("The node accepted the request but did not report a transaction hash.", reply);
    }
    ZyrJsonObject result;
    result.insert("tx_hash", first.value("hash"));
    result.insert("success", true);
    if (first.contains("addr"))
        result.insert("addr", first.value("addr"));
    else if (first.contains("address"))
        result.insert("addr", first.value("address"));
    resultObjectUpdate(result, copy);
    ZyrJsonObject answer;
    answer.insert("result", std::move(result));
    return answer;
}

std::string ZyrAbstractTransactionCommand::createTx(const ZyrJsonObject& params)
{
    const CommandExecution::OperationContext& context = m_operationContext;
    const std::string wallet = params.value("wallet").toString();
    const std::string network = params.value("network").toString();
    std::string error;

    std::string tx = preparationJson(params, error);
    if (tx.empty())
        return errorText(error);
    saveStep(context, m_commandName, "_TxJson.json", tx);

    if (params.contains("tsdArray")) {
        const ZyrJsonValue value = params.value("tsdArray");
        ZyrJsonArray list;
        if (value.isArray()) {
            list = value.toArray();
        } else if (value.isString()) {
            const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(value.toString());
            if (doc.hasError() || doc.isNull())
                return errorText("TSD section creation failed, doc is null");
            if (!doc.isArray())
                return errorText("TSD section creation failed");
            list = doc.array();
        }
        if (list.isEmpty())
            return errorText("TSD section creation failed");
        const int before = countDataItems(tx);
        if (before < 0)
            return errorText(kNoItems);
        tx = addTsdSection(tx, list, error);
        if (!error.empty())
            return errorText(error);
        if (tx.empty())
            return errorText("Let Json after adding tsd.");
        saveStep(context, m_commandName, "_TSD_TxJson.json", tx);
        const int after = countDataItems(tx);
        if (after < 0)
            return errorText(kNoItems);
        if (after - before != list.size())
            return errorText("TSD section creation failed: expected to add " + std::to_string(list.size())
                             + " data sections, but added " + std::to_string(after - before) + " (before "
                             + std::to_string(before) + ", after " + std::to_string(after) + ")");
    }

    error.clear();
    if (context.needsSign) {
        tx = signTx(tx, wallet, context.walletPath, network, error);
        if (!error.empty())
            return errorText(error);
        if (tx.empty())
            return errorText("Transaction signing failed: signTx() returned empty result. Check wallet "
                             "permissions and signature configuration.");
        saveStep(context, m_commandName, "_TxJsonSigned.json", tx);
    } else {
        tx = addSignSection(tx, wallet, error);
        if (!error.empty())
            return errorText(error);
        if (tx.empty())
            return errorText("Adding sign section failed for node wallet.");
        saveStep(context, m_commandName, "_TxJsonWithSign.json", tx);
    }

    ZyrJsonObject arguments;
    arguments.insert("chain", "main");
    arguments.insert("net", network);
    arguments.insert("tx_obj", ZyrJsonDocument::fromJson(tx).root());
    return sendTx(ZyrJsonDocument(arguments).toJson(false), context.nodeUrl);
}

std::string ZyrAbstractTransactionCommand::sendTx(const std::string& arguments, const std::string& nodeUrl)
{
    const std::map<std::string, std::string> fields{{"method", "mempool_add"}, {"arguments", arguments}};
    return Zyr::vorteline_node::getVortelineNodeInterface(nodeUrl)->nodeCommand_MAP(fields);
}

std::string ZyrAbstractTransactionCommand::getJsonErrors(const std::string& text)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
    if (doc.hasError() || !doc.isObject())
        return std::string();
    const ZyrJsonValue errors = doc.object().value("errors");
    if (!errors.isArray() || errors.toArray().isEmpty())
        return std::string();
    const ZyrJsonObject first = errors.toArray().at(0).toObject();
    return "Error code: " + std::to_string(first.value("code").toInt(-1))
           + " message: " + first.value("message").toString();
}

int ZyrAbstractTransactionCommand::countDataItems(const std::string& tx)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(tx);
    if (doc.hasError() || !doc.isObject() || !doc.object().contains("items"))
        return -1;
    int count = 0;
    const ZyrJsonArray items = doc.object().value("items").toArray();
    for (const ZyrJsonValue& item : items.elements()) {
        const ZyrJsonValue type = item.toObject().value("type");
        if (type.isString() && type.toString() == "data")
            ++count;
    }
    return count;
}
