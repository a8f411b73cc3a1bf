/*
 * Converts a history entry to JSON and back. Text and time fields go through two tables that pair
 * a JSON key with a member pointer, so one loop per table serves each direction; the other six
 * fields are handled by hand in both functions and must be kept in step there. Reading never
 * fails: what does not fit its field leaves a default.
 */
#include "app/commands/framework/command_history_entry.h"

#include <cmath>

namespace CommandExecution {

namespace {
// The twelve text fields, in one table for both directions.
using TextField = std::string CommandHistoryEntry::*;
// A new text field needs just one row here. The keys are also the format of saved history files,
// so renaming one makes that field read as empty from files written before.
const struct {
    const char* key;
    TextField field;
} kTextFields[] = {
    {"requestId", &CommandHistoryEntry::requestId},
    {"commandName", &CommandHistoryEntry::commandName},
    {"queueHash", &CommandHistoryEntry::queueHash},
    {"walletAddress", &CommandHistoryEntry::walletAddress},
    {"network", &CommandHistoryEntry::network},
    {"nodeUrl", &CommandHistoryEntry::nodeUrl},
    {"nodeMode", &CommandHistoryEntry::nodeMode},
    {"sessionId", &CommandHistoryEntry::sessionId},
    {"sessionSource", &CommandHistoryEntry::sessionSource},
    {"sessionDisplayName", &CommandHistoryEntry::sessionDisplayName},
    {"errorMessage", &CommandHistoryEntry::errorMessage},
    {"txHash", &CommandHistoryEntry::txHash},
};

using TimeField = int64_t CommandHistoryEntry::*;
const struct {
    const char* key;
    TimeField field;
} kTimeFields[] = {
    {"timestampStart", &CommandHistoryEntry::timestampStart},
    {"timestampEnd", &CommandHistoryEntry::timestampEnd},
    {"durationMs", &CommandHistoryEntry::durationMs},
};

// Drops any fraction, so 1500.9 reads as 1500. The range test is written negated because each
// comparison with NaN is false; the upper bound is 2^63, which int64_t cannot hold, hence the
// strict "<".
int64_t readMillis(const ZyrJsonValue& value)
{
    if (!value.isDouble() && !value.isInt() && !value.isBool())
        return 0;
    const double d = std::trunc(value.toDouble(0.0));
    // Out-of-range or NaN values cannot be a time; they read as 0 instead of overflowing.
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        return 0;
    return static_cast<int64_t>(d);
}
}  // namespace

ZyrJsonObject CommandHistoryEntry::toJson() const
{
    ZyrJsonObject json;
    for (const auto& text : kTextFields)
        json.insert(text.key, this->*text.field);
    // Times travel as doubles, which hold whole numbers exactly up to 2^53, far above present-day
    // milliseconds since the epoch.
    for (const auto& time : kTimeFields)
        json.insert(time.key, static_cast<double>(this->*time.field));
    json.insert("params", params);
    json.insert("peerMetadata", peerMetadata);
    json.insert("completed", completed);
    json.insert("success", success);
    json.insert("errorCode", static_cast<long long>(errorCode));
    json.insert("response", response);
    return json;
}

CommandHistoryEntry CommandHistoryEntry::fromJson(const ZyrJsonObject& json)
{
    CommandHistoryEntry entry;
    for (const auto& text : kTextFields)
        entry.*text.field = json.value(text.key).toString();
    for (const auto& time : kTimeFields)
        entry.*time.field = readMillis(json.value(time.key));
    // A value of another kind leaves the empty object the entry was built with.
    const ZyrJsonValue params = json.value("params");
    if (params.isObject())
        entry.params = params.toObject();
    const ZyrJsonValue metadata = json.value("peerMetadata");
    if (metadata.isObject())
        entry.peerMetadata = metadata.toObject();
    entry.completed = json.value("completed").toBool(false);
    entry.success = json.value("success").toBool(false);
    entry.errorCode = json.value("errorCode").toInt(0);
    entry.response = json.value("response");
    return entry;
}

}  // namespace CommandExecution
