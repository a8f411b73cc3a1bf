// Feeds arbitrary node reply text to the exchange-service readers. The first byte picks the
// reader; the rest is the reply text. Whatever the reply, every answer keeps its shape.
#include "app/commands/xchange/zyr_xchange_readers.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Aborting makes the fuzzer keep the input as a crash, and unlike assert it still works when
// NDEBUG is defined.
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
    // A one-byte input gives an empty text, so the readers also meet an empty reply.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ZyrJsonValue result = ZyrJsonDocument::fromJson(text).object().value("result");
    switch (data[0] % 6) {
    case 0: {
        ZyrJsonObject out;
        ZyrXchangeReaders::readOrders(result, "Dunmoor", out);
        // The reader is given a single network name, so it may add at most one key to the empty
        // object.
        require(out.size() <= 1);
        const ZyrJsonArray orders = out.value("Dunmoor").toArray();
        for (const ZyrJsonValue& order : orders.elements())
            require(order.toObject().value("network").toString() == "Dunmoor");
        break;
    }
    case 1: {
        ZyrJsonArray out;
        ZyrXchangeReaders::readPairs(result, "Dunmoor", out);
        for (const ZyrJsonValue& pair : out.elements())
            require(pair.toObject().size() == 3);
        break;
    }
    case 2:
    // Both selectors share the same checks and differ only in the flag: a first byte of 9 gives 9
    // % 6 = 3 and passes true, 8 gives 2 and passes false.
    case 3: {
        ZyrJsonArray out;
        ZyrXchangeReaders::readRateHistory(result, data[0] % 6 == 3, out);
        for (const ZyrJsonValue& point : out.elements())
            require(point.toObject().size() == 4 && !point.toObject().value("time").toString().empty());
        break;
    }
    case 4: {
        ZyrJsonArray out;
        ZyrXchangeReaders::readTxList(result, out);
        for (const ZyrJsonValue& tx : out.elements())
            require(tx.toObject().size() == 1);
        break;
    }
    default:
        // These two take the raw text, not the parsed result, so they also meet input that is not
        // JSON.
        require(!ZyrXchangeReaders::invertRate(text, "fuzz").empty());
        require(!ZyrXchangeReaders::nodeTimeMillis(text).empty());
        break;
    }
    return 0;
}
