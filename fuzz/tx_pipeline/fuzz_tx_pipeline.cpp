// Fuzz target of the transaction pipeline's readers of outside text. The first byte picks the
// reader, the rest is the text:
//  0  the node's "mempool_add" reply: the answer is always an object whose "result" holds a
//     boolean "success"; true only with a "tx_hash", false always with an "error" message;
//  1  the node URL split: one message, or a host without ':' and a whole-int port;
//  2  the "tsdArray" value (as text, and parsed): a list only when it is not empty; and the
//     data-item count and the composition-error reader on the same text.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_tx_pipeline: %s\n", what);
        std::abort();
    }
}

void reply(const std::string& text)
{
    CommandExecution::OperationContext context;
    context.queueHash = "0xQ";
    const ZyrJsonObject answer =
        ZyrAbstractTransactionCommand::answerFromReply(text, context, ZyrJsonObject()).toObject();
    const ZyrJsonObject result = answer.value("result").toObject();
    check(result.value("success").isBool(), "no success flag");
    check(result.value("queueHash").toString() == "0xQ", "queue hash lost");
    if (result.value("success").toBool()) {
        check(result.contains("tx_hash") && !answer.contains("error"), "success without a hash");
    } else {
        const ZyrJsonObject error = answer.value("error").toObject();
        check(error.value("message").isString(), "failure without a message");
        check(error.value("message").toString() == result.value("message").toString(), "messages differ");
    }
}

void url(const std::string& text)
{
    const std::vector<std::string> parts = ZyrAbstractTransactionCommand::splitHostPort(text);
    check(parts.size() == 1 || parts.size() == 2, "split size");
    if (parts.size() == 2) {
        check(!parts[0].empty(), "empty host");
        check(parts[0].find_first_of(":[]") == std::string::npos, "host keeps a separator");
        check(!parts[1].empty(), "empty port");
    }
}

void tsd(const std::string& text)
{
    ZyrJsonArray list;
    std::string error;
    const bool asText = ZyrAbstractTransactionCommand::readTsdList(ZyrJsonValue(text), list, error);
    check(asText ? !list.isEmpty() : !error.empty(), "tsd list from text");
    error.clear();
    const bool parsed = ZyrAbstractTransactionCommand::readTsdList(ZyrJsonDocument::fromJson(text).root(), list, error);
    check(parsed ? !list.isEmpty() : !error.empty(), "tsd list from JSON");
    check(ZyrAbstractTransactionCommand::countDataItems(text) >= -1, "data item count");
    const std::string errors = ZyrAbstractTransactionCommand::getJsonErrors(text);
    check(errors.empty() || errors.rfind("Error code: ", 0) == 0, "composition error form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL), true);
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: reply(text); break;
    case 1: url(text); break;
    default: tsd(text); break;
    }
    return 0;
}
