/*
 * Checks that a token-list answer is an array and counts its malformed entries, changing nothing
 * in it; the text form parses and defers to the value form.
 */
#include "app/ui/tokens/zyr_token_reply_reader.h"

#include "app/json/json_document.h"

namespace ZyrTokenReply {

bool readResult(const ZyrJsonValue& result, int* skipped)
{
    const ZyrJsonArray* networks = result.arrayPtr();
    // On this path skipped is not written, so the caller sets it beforehand.
    if (!networks)
        return false;
    int bad = 0;
    for (const ZyrJsonValue& network : networks->elements()) {
        const ZyrJsonObject* entry = network.objectPtr();
        if (!entry) {
            ++bad;
            continue;
        }
        const auto tokens = entry->members().find("tokens");
        // A network without "tokens" is not malformed: [5, {"tokens": [{}, 1]}, {"tokens": "x"},
        // {}] counts 3.
        if (tokens == entry->members().end())
            continue;
        if (const ZyrJsonArray* list = tokens->second.arrayPtr()) {
            for (const ZyrJsonValue& token : list->elements())
                bad += token.isObject() ? 0 : 1;
        } else {
            ++bad;
        }
    }
    if (skipped)
        *skipped = bad;
    return true;
}

bool read(const QByteArray& reply, int* skipped)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(reply.constData(), static_cast<size_t>(reply.size()));
    return readResult(doc.object().value("result"), skipped);
}

}  // namespace ZyrTokenReply
