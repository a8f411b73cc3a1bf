// Feeds arbitrary node reply text to the readers behind the network and DEX commands: the
// network status and its state and status records, the fees and the fee answer, and one
// network's DEX pairs. The first byte picks the reader; the rest is the reply text, unwrapped
// to its "result" the way the requests hand it on.
#include "app/commands/dex/zyr_srv_dex_pairs_reader.h"
#include "app/commands/network/zyr_network_records.h"
#include "app/json/json_document.h"
#include "app/requests/network_readers.h"
#include "sdk/core/zyr_log.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);  // keep the run quiet
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
    const ZyrJsonObject root = doc.object();
    const ZyrJsonValue result = root.value("result");
    const std::string replyError = root.value("errors").toString();

    switch (data[0] % 3) {
    case 0: {
        std::string error;
        const NetworkSpace::NetworkStatus status = NetworkSpace::readNetworkStatus(result, replyError, &error);
        const ZyrJsonObject record = ZyrNetworkRecords::stateRecord(status, "Dunmoor", error);
        // Every member is there whatever the reply, and the link counts are never empty.
        if (record.keys().size() != 11 || record.value("linksCount").toString().empty() ||
            record.value("activeLinksCount").toString().empty() || record.value("name").toString().empty())
            abort();
        if (ZyrNetworkRecords::statusRecord(status).keys().size() != 6)
            abort();
        (void)ZyrJsonDocument(record).toJson();
        break;
    }
    case 1: {
        std::string error;
        const NetworkSpace::FeeInfoStruct fee = NetworkSpace::readFee(result, replyError, &error);
        const ZyrJsonObject answer = ZyrNetworkRecords::feeAnswer(fee, "Dunmoor", error);
        const ZyrJsonValue value = answer.value("result");
        // Either the fees of the asked network or "Error" with its reason.
        if (value.isString()) {
            if (value.toString() != "Error" || answer.value("error").toString().empty())
                abort();
        } else if (value.toObject().keys() != std::vector<std::string>{"Dunmoor"}) {
            abort();
        }
        break;
    }
    default: {
        ZyrJsonObject pairs;
        bool warn = false;
        const bool stored = ZyrSrvDexPairs::readPairs(result, pairs, warn);
        if (stored && warn)
            abort();
        (void)ZyrJsonDocument(pairs).toJson();
        break;
    }
    }
    return 0;
}
