// Feeds arbitrary node text to the readers behind the token, block, node and service-order
// commands. The first byte picks the reader; the rest is the text. Each reader must hold its
// own promises on any input: rows are cut from the text in order and in their form, an
// address of the node form is 22 characters, limits are runs without blanks.
#include "app/commands/node/zyr_node_text_readers.h"
#include "app/json/json_document.h"
#include "app/requests/version_reader.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ZyrNodeTextReaders;

namespace {

bool hasBlank(const std::string& s) { return s.find_first_of(" \t\n\v\f\r") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);  // keep the run quiet
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    switch (data[0] % 5) {
    case 0: {
        size_t from = 0;
        for (const NodeListRow& row : findNodeListRows(text)) {
            const size_t at = text.find(row.nodeAddress, from);
            if (at == std::string::npos || row.nodeAddress.size() < 7 || row.nodeAddress.size() > 22 ||
                row.port.size() < 2 || row.port.size() > 5 || row.date.size() != 31 || hasBlank(row.ipv4))
                abort();
            from = at + row.nodeAddress.size();
        }
        if (isNodeAddressForm(text) && text.size() != 22)
            abort();
        break;
    }
    case 1:
        (void)replyResultText(text);
        (void)replyErrorText(text);
        break;
    case 2: {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
        const std::string word = Zyr::readNodeVersionWord(doc.object().value("result"));
        if (hasBlank(word))
            abort();
        (void)resultErrorText(doc.object().value("result"));
        break;
    }
    case 3: {
        const std::string created = orderCreatedText(text);
        if (created != text && created.size() != 19)
            abort();
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
        const ZyrJsonArray orders = doc.object().value("orders").toArray();
        for (const ZyrJsonValue& v : orders.elements()) {
            const ZyrJsonObject record = orderRecord(v.toObject());
            for (const auto& member : record.members())
                if (!member.second.isString())
                    abort();
        }
        break;
    }
    default: {
        std::string seconds, bytes;
        if (findServiceLimits(text, seconds, bytes) &&
            (seconds.empty() || bytes.empty() || hasBlank(seconds) || hasBlank(bytes)))
            abort();
        break;
    }
    }
    return 0;
}
