// Feeds arbitrary node reply text to the readers behind the staking and poll commands. The
// first byte picks the reader; the rest is the reply text. Each answer must keep its shape:
// the echoed parameters always, an error text whenever nothing was read.
#include "app/commands/staking/zyr_stake_readers.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

ZyrJsonObject params()
{
    ZyrJsonObject p;
    p.insert("network", "Dunmoor");
    p.insert("addr", "Vd1k");
    p.insert("tx_hash", "0xT1");
    p.insert("from", 2);
    return p;
}

void require(bool ok)
{
    if (!ok)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);  // keep the run quiet
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ZyrJsonObject p = params();
    ZyrJsonObject answer;
    switch (data[0] % 6) {
    case 0: {
        answer = ZyrStakeReaders::listKeys(text, p);
        const ZyrJsonObject r = answer.value("result").toObject();
        require(r.value("networkName").toString() == "Dunmoor");
        // Either the key list or a reason.
        require(r.contains("keys") || answer.contains("error") || ZyrJsonDocument::fromJson(text).object().contains("errors"));
        break;
    }
    case 1: {
        answer = ZyrStakeReaders::reward(text, p);
        const ZyrJsonObject r = answer.value("result").toObject();
        require(r.value("networkName").toString() == "Dunmoor" && r.value("nodeAddr").toString() == "Vd1k");
        break;
    }
    case 2: {
        answer = ZyrStakeReaders::check(text, p);
        const ZyrJsonObject r = answer.value("result").toObject();
        require(r.value("txHash").toString() == "0xT1");
        if (r.contains("auto_online"))
            require(r.value("auto_online").isBool() && r.keys().size() == 11);
        break;
    }
    case 3: {
        answer = ZyrStakeReaders::stakeOrder(text, p);
        const ZyrJsonObject r = answer.value("result").toObject();
        require(r.value("success").isBool() && r.value("from").toInt() == 2);
        require(r.value("success").toBool() ? r.value("message").isString() : r.value("message").isObject());
        break;
    }
    case 4: {
        const ZyrJsonObject root = ZyrJsonDocument::fromJson(text).object();
        const ZyrJsonValue errors = root.value("errors");
        answer = ZyrStakeReaders::pollList(root.value("result"), errors.isString() ? errors.toString() : std::string());
        require(answer.value("result").isArray() != answer.contains("error"));
        break;
    }
    default: {
        answer = ZyrStakeReaders::pollDump(text);
        // Neither member only when the node's errors gave an empty text.
        const bool errorsGiven = !ZyrJsonDocument::fromJson(text).object().value("errors").isNull();
        require(answer.value("result").isObject() || answer.contains("error") || errorsGiven);
        break;
    }
    }
    if (answer.contains("error"))
        require(answer.value("error").isString());
    (void)ZyrJsonDocument(answer).toJson();
    return 0;
}
