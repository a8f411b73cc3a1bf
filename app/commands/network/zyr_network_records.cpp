// The records the network commands answer, made from what the reply readers return; see
// zyr_network_commands.h. Nothing here talks to a node (the fuzz target runs it on any reply).
#include "app/commands/network/zyr_network_records.h"

#include "app/requests/network_readers.h"

#include <cstdlib>
#include <map>

namespace {

ZyrJsonObject single(const char* key, ZyrJsonValue value)
{
    ZyrJsonObject o;
    o.insert(key, std::move(value));
    return o;
}

// The table is built on the first call, which C++ makes safe between threads, and is only read
// afterwards, so worker threads share it without a lock.
const std::map<std::string, std::string>& stateStrings()
{
    static const std::map<std::string, std::string> table = {
        {"NET_STATE_OFFLINE", "OFFLINE"},
        {"NET_STATE_ONLINE", "ONLINE"},
        {"NET_STATE_LINKS_PREPARE", "LINKS PREPARE"},
        {"NET_STATE_LINKS_ESTABLISHED", "LINKS ESTABLISHED"},
        {"NET_STATE_LINKS_CONNECTING", "LINKS CONNECTING"},
        {"NET_STATE_SYNC_CHAINS", "SYNC CHAINS"},
        {"NET_STATE_SYNC_GDB", "SYNC GDB"},
        {"NET_STATE_ADDR_REQUEST", "ADDR REQUEST"},
        {"UNDEFINED", "ERROR"},
    };
    return table;
}

// The percentage bar of the networks screen spans 45 units; the factor is the single-precision
// 0.45 the screens have always been fed, kept so that stored figures compare equal.
constexpr double kSyncFactor = 0.44999998807907104;

}  // namespace

// Tries the table first, then cuts the prefix, then returns the text unchanged.
// "NET_STATE_SYNC_GDB" gives "SYNC GDB" from the table; cutting alone would leave the underscore.
// A state not in the table, such as "NET_STATE_FOO", gives "FOO", and an empty state stays empty.
std::string ZyrNetworkRecords::convertState(const std::string& state)
{
    const auto found = stateStrings().find(state);
    if (found != stateStrings().end())
        return found->second;
    static const std::string kPrefix = "NET_STATE_";
    // compare() stops at the end of a shorter text, so an empty or short state is simply no match
    // and substr is not reached.
    if (state.compare(0, kPrefix.size(), kPrefix) == 0)
        return state.substr(kPrefix.size());
    return state;
}

ZyrJsonObject ZyrNetworkRecords::stateRecord(const NetworkSpace::NetworkStatus& status,
                                                      const std::string& asked, const std::string& error)
{
    ZyrJsonObject record;
    // A failed request can leave the status empty; the asked name then still tells which network
    // the record is about.
    record.insert("name", status.networkName.empty() ? asked : status.networkName);
    record.insert("networkState", status.currentState);
    record.insert("targetState", status.targetState);
    record.insert("nodeAddress", status.nodeAddress);
    record.insert("errorMessage", error);
    // Missing link counts become the text "0", so both count fields always hold some text.
    record.insert("linksCount", status.requiredLinks.empty() ? std::string("0") : status.requiredLinks);
    record.insert("activeLinksCount", status.activeLinks.empty() ? std::string("0") : status.activeLinks);
    record.insert("displayNetworkState", convertState(status.currentState));
    record.insert("displayTargetState", convertState(status.targetState));
    // Text that does not start with a number reads as 0. "50" gives about 22.5 after the factor
    // and "100" about 45, while "syncPercentRaw" keeps the text as received.
    const double percent = status.syncPercent.empty() ? 0.0 : std::strtod(status.syncPercent.c_str(), nullptr);
    record.insert("syncPercent", percent * kSyncFactor);
    record.insert("syncPercentRaw", status.syncPercent);
    return record;
}

// Unlike stateRecord, this passes the fields on as they are: empty counts stay empty and there are
// no display texts.
ZyrJsonObject ZyrNetworkRecords::statusRecord(const NetworkSpace::NetworkStatus& status)
{
    ZyrJsonObject record;
    record.insert("name", status.networkName);
    record.insert("state", status.currentState);
    record.insert("targetState", status.targetState);
    record.insert("nodeAddress", status.nodeAddress);
    record.insert("activeLinksCount", status.activeLinks);
    record.insert("linksCount", status.requiredLinks);
    return record;
}

// Succeeds only when all four validator statistics are present; nothing partial is answered. The
// network's own fee fields are copied without a check, so they may be empty in a successful
// answer.
ZyrJsonObject ZyrNetworkRecords::feeAnswer(const NetworkSpace::FeeInfoStruct& fee, const std::string& network,
                                          const std::string& readError)
{
    ZyrJsonObject validator;
    for (const char* statistic : {"min", "max", "average", "median"}) {
        const auto found = fee.validatorFees.find(statistic);
        // The first gap in the order min, max, average, median ends the call. After a failed read
        // that left no statistics this happens at "min" and gives the read error; with no read
        // error, a fee holding just "min" is reported as lacking "max".
        if (found == fee.validatorFees.end()) {
            ZyrJsonObject failure = single("result", "Error");
            failure.insert("error", !readError.empty() ? readError
                                                       : "The fee of network " + network +
                                                             " lacks the validator statistic \"" + statistic + "\"");
            return failure;
        }
        // Copies, because the fee is const and the pair may be replaced below.
        std::string coins = found->second.feeCoins;
        std::string mivanto = found->second.feeMivanto;
        // A node without validator fees yet reports "0.0" as its average and median; the
        // wallet then proposes 0.05 so that a transaction can still be made.
        const std::string name(statistic);
        // The test is on the exact text "0.0", and a zero min or max is left alone. Both amounts
        // must change together: 0.05 coins is 0.05 x 10^18 = 50000000000000000 mivanto.
        if ((name == "average" || name == "median") && coins == "0.0") {
            coins = "0.05";
            mivanto = "50000000000000000";
        }
        validator.insert(name + "_fee_coins", coins);
        validator.insert(name + "_fee_mivanto", mivanto);
    }
    // One ticker serves all four statistics, so it is added once, after the loop.
    validator.insert("fee_ticker", fee.validatorFeeToken);

    ZyrJsonObject networkFee;
    networkFee.insert("fee_coins", fee.netFeeCoins);
    networkFee.insert("fee_mivanto", fee.netFeeMivanto);
    networkFee.insert("fee_ticker", fee.netFeeTicker);
    networkFee.insert("fee_addr", fee.netFeeAddr);
    ZyrJsonObject fees;
    fees.insert("network_fee", std::move(networkFee));
    fees.insert("validator_fee", std::move(validator));
    // The fees are keyed by the name the caller asked for: for "alpha" the answer is {"result":
    // {"alpha": {"network_fee": {...}, "validator_fee": {...}}}}.
    return single("result", single(network.c_str(), std::move(fees)));
}
