// Staking and poll reply readers; see zyr_stake_readers.h.
#include "app/commands/staking/zyr_stake_readers.h"

#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"

namespace ZyrStakeReaders {

namespace {

const char kNoResultBlock[] = "The result block was not found, the node output may have changed.";
const char kNoResult[] = "It is possible to change the output of the node. there is no result.";

std::string text(const ZyrJsonValue& v)
{
    // The empty string is the default for a value that is missing, and the emptiness tests in this
    // namespace, such as those in stakeOrderRefusal, count on it.
    return v.toString(std::string());
}

ZyrJsonObject rootOf(const std::string& replyText)
{
    // A text that holds no JSON object leaves a root without "errors" and "result", which
    // listKeys, reward and stakeOrder then report as a missing result block.
    return ZyrJsonDocument::fromJson(replyText).object();
}

std::string compact(const ZyrJsonValue& v)
{
    return ZyrJsonDocument(v).toJson(false);
}

ZyrJsonObject answer(ZyrJsonObject result, const std::string& error)
{
    // The result goes in even when there is an error, so the echoed parameters survive a failed
    // reply. The "error" key is left out when its text is empty, because its mere presence marks a
    // failure.
    ZyrJsonObject o;
    o.insert("result", std::move(result));
    if (!error.empty())
        o.insert("error", error);
    return o;
}

// The node's error list: the first error's "error" → "message". A refusal made before
// sending gives its text directly.
std::string nodeErrors(const ZyrJsonValue& errors, const char* tag)
{
    std::string error;
    if (errors.isString()) {
        error = errors.toString();
    } else {
        // Only the first entry is read: [{"error": {"message": "a"}}, {"error": {"message": "b"}}]
        // gives "a".
        const ZyrJsonArray list = errors.toArray();
        if (!list.isEmpty())
            error = text(list.at(0).toObject().value("error").toObject().value("message"));
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, tag) << std::string("[") + tag + "] ERROR REQUEST: " + error;
    return error;
}

void warn(const char* tag, const std::string& line)
{
    ZyrLogMessage(ZYR_LOG_WARNING, tag) << std::string("[") + tag + "] " + line;
}

// The check's flags: a bool as it is, "true"/"True" as true, other texts false; anything
// else false with a warning.
bool checkFlag(const ZyrJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isString()) {
        // Just these two spellings count as true, so "TRUE" or "1" gives false without a warning.
        const std::string s = v.toString();
        return s == "true" || s == "True";
    }
    // A flag that the node left out ends here too: it is reported as false and leaves a warning in
    // the log.
    warn("ZyrGetSrvStakeCheck", "Unaccounted-for value type");
    return false;
}

}  // namespace

ZyrJsonObject listKeys(const std::string& replyText, const ZyrJsonObject& params)
{
    static const char* const kTag = "ZyrGetListKeysCommand";
    // Each pair is the name in the answer followed by the key in the node's reply, so the node's
    // "total_keys" is answered as "total keys". Callers see the first name, the node decides the
    // second.
    static const char* const kTotals[][2] = {
        {"total keys", "total_keys"},
        {"total weight coins", "total_weight_coins"},
        {"total weight str", "total_weight_str"},
        {"total effective weight coins", "total_effective_weight_coins"},
        {"total effective weight", "total_effective_weight"},
        {"key delegating min value", "key_delegating_min_value"},
        {"key delegating min value ticker", "key_delegating_min_value_ticker"},
        {"each validator max related weight", "each_validator_max_related_weight"},
    };
    // Same pair order as above, for the fields of one key. Some names are equal on both sides, but
    // the two columns are still used separately.
    static const char* const kKey[][2] = {
        {"pKey hash", "pkey_hash"},     {"stake value", "stake_value"},       {"effective value", "effective_value"},
        {"related weight", "related_weight"}, {"tx_hash", "tx_hash"},     {"node addr", "node_addr"},
        {"sovereign addr", "sovereign_addr"}, {"sovereign tax", "sovereign_tax"}, {"active", "active"},
    };
    const ZyrJsonObject root = rootOf(replyText);
    ZyrJsonObject r;
    std::string error;
    // The test is for null and not for presence, so a reply with "errors": null goes on to its
    // result.
    if (!root.value("errors").isNull()) {
        error = nodeErrors(root.value("errors"), kTag);
    } else if (!root.contains("result")) {
        warn(kTag, "The result block was not found.");
        error = kNoResultBlock;
    } else {
        const ZyrJsonArray list = root.value("result").toArray();
        if (list.isEmpty()) {
            warn(kTag, "The structure of the command output may have been changed.");
            error = "The structure of the command output may have been changed.";
        } else if (list.at(0).isObject()) {
            // The type of the first element tells the two replies apart: an object is an error, an
            // array is the key list. [{"errors": [{"message": "m"}]}] gives "m", and an object
            // without an errors list gives "not found".
            const ZyrJsonArray errors = list.at(0).toObject().value("errors").toArray();
            error = errors.isEmpty() ? std::string("not found")
                                     : text(errors.at(0).toObject().value("message"));
            if (error.empty())  // an error entry without its text is still a failure
                error = "The node reported an error without a message.";
        } else {
            ZyrJsonArray keys;
            const ZyrJsonArray elements = list.at(0).toArray();
            for (const ZyrJsonValue& element : elements.elements()) {
                const ZyrJsonObject o = element.toObject();
                // Keys and totals share one array, and "total_keys" marks the element with the
                // totals. For [[{"pkey_hash": "A"}, {"total_keys": 1}]] the answer has one entry
                // in "keys" and "total keys" 1 beside it. The continue keeps the totals from being
                // added as a key.
                if (o.contains("total_keys")) {
                    for (const auto& t : kTotals)
                        r.insert(t[0], o.value(t[1]));
                    continue;
                }
                ZyrJsonObject key;
                // Every name in the table is inserted whether or not the element has it, so all
                // entries have the same set of fields.
                for (const auto& k : kKey)
                    key.insert(k[0], o.value(k[1]));
                keys.append(std::move(key));
            }
            // Set on this branch alone: a node list without keys gives an empty "keys" array,
            // while an error answer has no "keys" at all.
            r.insert("keys", std::move(keys));
        }
    }
    // Placed after the branches so that error answers carry it as well.
    r.insert("networkName", text(params.value("network")));
    return answer(std::move(r), error);
}

ZyrJsonObject reward(const std::string& replyText, const ZyrJsonObject& params)
{
    static const char* const kTag = "ZyrGetRewardCommand";
    const ZyrJsonObject root = rootOf(replyText);
    ZyrJsonObject r;
    std::string error;
    // The tests run from the outside inwards, and each one relies on those before it: the first
    // element is looked at only once the result is known to be a non-empty array.
    if (!root.value("errors").isNull()) {
        error = nodeErrors(root.value("errors"), kTag);
    } else if (!root.contains("result")) {
        warn(kTag, "The result block was not found.");
        error = kNoResultBlock;
    } else if (!root.value("result").isArray()) {
        error = "Expected result to be an array";
    } else if (root.value("result").toArray().isEmpty()) {
        error = "Empty result array received";
    } else if (const ZyrJsonArray nodeErrors = root.value("result").toArray().at(0).toObject().value("errors").toArray();
               !nodeErrors.isEmpty()) {
        // The node's own error answer: not an empty reward list.
        error = text(nodeErrors.at(0).toObject().value("message"));
        // An error entry without a message still needs some text, since answer() drops an empty
        // error and the reply would pass for a success. The array nodeErrors declared in this
        // condition hides the function of the same name up to the end of the chain.
        if (error.empty())
            error = "srv_stake reward failed";
    } else {
        // The entries sit one level deeper than the result itself: "result" is [[entry, entry,
        // ...]], and the loop runs over the inner array.
        const ZyrJsonArray list = root.value("result").toArray().at(0).toArray();
        // These stay empty when the node gives no such entry, and the answer then holds empty
        // texts under the same names.
        std::string validator, coinsTotal, valueTotal;
        ZyrJsonArray rewards;
        for (int i = 0; i < list.size(); ++i) {
            const ZyrJsonObject o = list.at(i).toObject();
            // Tested first, so an entry with "limit" is passed over whatever other keys it has.
            if (o.contains("limit"))
                continue;
            if (o.contains("validator_addr")) {
                validator = text(o.value("validator_addr"));
            } else if (o.contains("reward_coins_total") && o.contains("reward_value_total")) {
                // Both totals must stand in the same entry; an entry with just one of them falls
                // through to the "tx_hash" test.
                coinsTotal = text(o.value("reward_coins_total"));
                valueTotal = text(o.value("reward_value_total"));
            } else if (o.contains("tx_hash")) {
                ZyrJsonObject entry;
                entry.insert("tx_hash", o.value("tx_hash"));
                // A reward's hash and its amounts come as two neighbouring entries. The list
                // [{"tx_hash": "A"}, {"reward_coins_tx_out": "5", "reward_value_tx_out": "50"},
                // {"tx_hash": "B"}] gives two rows: A with both amounts and B with its hash alone.
                const ZyrJsonObject next = list.at(i + 1).toObject();
                if (i + 1 < list.size() && next.contains("reward_coins_tx_out") && next.contains("reward_value_tx_out")) {
                    entry.insert("reward_coins_tx_out", next.value("reward_coins_tx_out"));
                    entry.insert("reward_value_tx_out", next.value("reward_value_tx_out"));
                    // Steps over the amounts entry just merged, so that the loop does not examine
                    // it again as an entry of its own.
                    ++i;
                }
                rewards.append(std::move(entry));
            }
        }
        // These four are set only when the list was read, so a failed reply carries just the
        // echoed parameters and the error.
        r.insert("validator_addr", validator);
        r.insert("reward_coins_total", coinsTotal);
        r.insert("reward_value_total", valueTotal);
        r.insert("reward_list", std::move(rewards));
    }
    r.insert("networkName", text(params.value("network")));
    r.insert("nodeAddr", text(params.value("addr")));
    return answer(std::move(r), error);
}

ZyrJsonObject check(const std::string& replyText, const ZyrJsonObject& params)
{
    static const char* const kTag = "ZyrGetSrvStakeCheck";
    const ZyrJsonObject root = rootOf(replyText);
    ZyrJsonObject r;
    std::string error;
    if (!root.value("errors").isNull())
        error = nodeErrors(root.value("errors"), kTag);
    // Read separately from "errors", not as its alternative: a reply with both keeps the parsed
    // flags next to the error, and a problem found in the result replaces the earlier error text.
    const ZyrJsonValue result = root.value("result");
    if (!result.isNull()) {
        if (!result.isArray()) {
            warn(kTag, "Result is not an array");
            error = "Invalid result format in srv_stake check response";
        } else if (result.toArray().isEmpty()) {
            warn(kTag, "Empty result array in response");
            error = "Empty result array in srv_stake check response";
        } else if (const ZyrJsonArray nodeErrors = result.toArray().at(0).toObject().value("errors").toArray();
                   !nodeErrors.isEmpty()) {
            // The node's own error answer: no check was made, so no flags are reported.
            error = text(nodeErrors.at(0).toObject().value("message"));
            if (error.empty())
                error = "srv_stake check failed";
        } else {
            // Here the first element is the check itself, a flat object, and not a nested array as
            // in the reward reply.
            const ZyrJsonObject c = result.toArray().at(0).toObject();
            for (const char* flag :
                 {"auto_online", "auto_proc", "auto_update", "data_signed", "found_cert", "order", "sign_correct"})
                r.insert(flag, checkFlag(c.value(flag)));
            // Copied with the type the node gave, unlike the flags, which become bools.
            r.insert("summary", c.value("summary"));
            r.insert("version", c.value("version"));
            ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Successfully parsed srv_stake check data";
        }
    }
    r.insert("networkName", text(params.value("network")));
    r.insert("txHash", text(params.value("tx_hash")));
    return answer(std::move(r), error);
}

std::string stakeOrderRefusal(const ZyrJsonObject& params)
{
    // The first empty value decides the text: with both network and fee empty, only the network is
    // named. A parameter that is absent counts as empty.
    if (text(params.value("network")).empty())
        return "The network is not specified.";
    if (text(params.value("fee")).empty())
        return "The fee is not specified.";
    if (text(params.value("certName")).empty())
        return "The certificate name is not specified.";
    return std::string();
}

ZyrJsonObject stakeOrder(const std::string& replyText, const ZyrJsonObject& params)
{
    static const char* const kTag = "ZyrCreateStakeOrder";
    const ZyrJsonObject root = rootOf(replyText);
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "result: " + compact(root);
    ZyrJsonObject r;
    // Echoed only when the caller gave it, so its absence in the answer mirrors the parameters.
    if (params.contains("from"))
        r.insert("from", params.value("from"));
    std::string error, status, hash;
    if (!root.value("errors").isNull()) {
        error = nodeErrors(root.value("errors"), kTag);
    } else if (!root.contains("result")) {
        warn(kTag, "The result block was not found.");
        error = kNoResultBlock;
    } else {
        const ZyrJsonArray list = root.value("result").toArray();
        if (list.isEmpty()) {
            error = kNoResult;
        } else {
            const ZyrJsonObject o = list.at(0).toObject();
            if (o.contains("errors"))
                error = text(o.value("errors"));
            status = text(o.value("status"));
            hash = text(o.value("order_hash"));
        }
    }
    // Only the exact status "success" counts. On the error branches above the status stays empty,
    // so they all end as false without a separate flag.
    const bool success = status == "success";
    r.insert("success", success);
    if (success) {
        r.insert("message", "Stake order successfully created");
        // The hash is given for a successful order only; one that came with another status is not
        // passed on.
        r.insert("tx_hash", hash);
    } else {
        // On failure "message" is the whole reply object and not a text, so a caller has to look
        // at "success" before using it.
        r.insert("message", root);
    }
    return answer(std::move(r), error);
}

ZyrJsonObject pollList(const ZyrJsonValue& data, const std::string& error)
{
    ZyrJsonObject o;
    // The error goes first because the data need not hold anything useful beside it; the two type
    // tests below then cover replies that carried no error.
    if (!error.empty()) {
        o.insert("error", error);
        return o;
    }
    if (data.isNull()) {
        o.insert("error", "Error. Node gave an empty answer.");
        return o;
    }
    if (!data.isArray()) {
        o.insert("error", "Error. Answer is not an array.");
        return o;
    }
    ZyrJsonArray polls;
    const ZyrJsonArray elements = data.toArray();
    for (const ZyrJsonValue& element : elements.elements()) {
        // The first element with a "polls" key is used and later ones are ignored. If none has it,
        // the answer is an empty "result" list and not an error.
        if (element.isObject() && element.toObject().contains("polls")) {
            polls = element.toObject().value("polls").toArray();
            break;
        }
    }
    ZyrJsonArray summaries;
    for (const ZyrJsonValue& element : polls.elements()) {
        const ZyrJsonObject poll = element.toObject();
        ZyrJsonObject summary;
        // The node's "poll_tx" is answered as "hash", the same name pollDump uses.
        summary.insert("hash", text(poll.value("poll_tx")));
        summary.insert("question", text(poll.value("question")));
        summaries.append(std::move(summary));
    }
    o.insert("result", std::move(summaries));
    return o;
}

namespace {

const char kPollTag[] = "ZyrVoitingDumpCommand";

void pollWarn(const char* line, const ZyrJsonValue& item)
{
    ZyrLogMessage(ZYR_LOG_WARNING, kPollTag) << std::string("[ZyrVoitingDumpCommand] ") + line << compact(item);
}

bool hasAll(const ZyrJsonObject& o, std::initializer_list<const char*> keys)
{
    // Tests presence only: a key whose value is null still passes. An empty key list gives true.
    for (const char* k : keys)
        if (!o.contains(k))
            return false;
    return true;
}

ZyrJsonValue pollOption(const ZyrJsonValue& element)
{
    const ZyrJsonObject o = element.toObject();
    if (!hasAll(o, {"option_id", "option_text"})) {
        pollWarn("Error getting a option or index, the output of the node may have changed. item:", element);
        // A malformed option keeps its place as an error object, so "options" has one entry for
        // each entry of the node's "results" and the others are still readable.
        ZyrJsonObject bad;
        bad.insert("Error", "Error getting a option or index");
        return bad;
    }
    ZyrJsonObject option;
    option.insert("number", o.value("option_id").toInt(0));
    option.insert("option", text(o.value("option_text")));
    if (hasAll(o, {"votes_count", "votes_percent"})) {
        ZyrJsonObject votes;
        votes.insert("count", o.value("votes_count").toInt(0));
        votes.insert("percent", o.value("votes_percent").toInt(0));
        option.insert("votes", std::move(votes));
    } else {
        pollWarn("Problems getting the number of votes, the output of the node may have changed. item:", element);
        // "votes" is an object with "count" and "percent" or this text, so a caller must check its
        // type. "weight" below follows the same pattern, and either may fail without the other.
        option.insert("votes", "Incorrect data");
    }
    if (hasAll(o, {"votes_sum", "votes_sum_mivanto", "votes_sum_weight"})) {
        ZyrJsonObject weight;
        weight.insert("coin", text(o.value("votes_sum")));
        weight.insert("mivanto", text(o.value("votes_sum_mivanto")));
        weight.insert("percent", text(o.value("votes_sum_weight")));
        option.insert("weight", std::move(weight));
    } else {
        pollWarn("Problems getting the number of weight, the output of the node may have changed. item:", element);
        option.insert("weight", "Incorrect data");
    }
    return option;
}

std::string pollErrors(const ZyrJsonValue& errors)
{
    // Goes from the simplest shape to the deepest and, unlike nodeErrors, hands back an error
    // object whole instead of its message: [{"error": {"code": 1, "message": "m"}}] gives the JSON
    // text of the inner object. Shapes it does not know get a fixed text, so that they still show
    // up as errors.
    if (errors.isString())
        return errors.toString();
    if (errors.isObject())
        return compact(errors);
    if (!errors.isArray())
        return "Unknown error format received.";
    const ZyrJsonArray list = errors.toArray();
    if (list.isEmpty())
        return "Empty errors array received.";
    const ZyrJsonValue first = list.at(0);
    if (first.isString())
        return first.toString();
    if (!first.isObject())
        return "Unknown error format in errors array element.";
    // Without an "error" key the complete first entry becomes the text, so no detail of it is
    // lost.
    if (!first.toObject().contains("error"))
        return compact(first);
    const ZyrJsonValue e = first.toObject().value("error");
    if (e.isObject())
        return compact(e);
    if (e.isString())
        return e.toString();
    return "Unknown error format in errors array.";
}

}  // namespace

ZyrJsonObject pollDump(const std::string& replyText)
{
    const ZyrJsonObject root = rootOf(replyText);
    ZyrJsonObject o;
    std::string error;
    const ZyrJsonValue errors = root.value("errors");
    if (errors.isNull()) {
        const ZyrJsonArray list = root.value("result").toArray();
        if (list.isEmpty()) {
            error = kNoResult;
        } else {
            // Kept beside its object form because the warning below logs the value as it came.
            const ZyrJsonValue itemValue = list.at(0);
            const ZyrJsonObject item = itemValue.toObject();
            ZyrJsonObject poll;
            // The checks down to the totals do not stop at the first problem, and each one
            // overwrites the error, so the last one found is reported. Without "question" the text
            // ends as "Data acquisition error.", because the totals check asks for "question" as
            // well.
            if (item.contains("poll_tx"))
                poll.insert("hash", text(item.value("poll_tx")));
            else
                error = "Problems getting the hash of the vote.";
            if (item.contains("question"))
                poll.insert("question", text(item.value("question")));
            else
                error = "Problems getting the question of the vote.";
            if (!item.contains("results")) {
                // Without options no "result" is put in, and the hash and question already read
                // are dropped.
                error = "Problems getting voting response options.";
            } else {
                ZyrJsonArray options;
                const ZyrJsonArray results = item.value("results").toArray();
                for (const ZyrJsonValue& element : results.elements())
                    options.append(pollOption(element));
                poll.insert("options", std::move(options));
                // All or nothing: if any of the six is missing, the token and all the totals are
                // left out, even those the node did give.
                if (hasAll(item, {"poll_tx", "question", "token", "total_sum_mivanto", "total_sum", "votes_count"})) {
                    poll.insert("token", text(item.value("token")));
                    poll.insert("totalMivanto", text(item.value("total_sum_mivanto")));
                    poll.insert("totalCoins", text(item.value("total_sum")));
                    poll.insert("totalNamber", item.value("votes_count").toInt(0));
                } else {
                    pollWarn("Data acquisition error. item:", itemValue);
                    error = "Data acquisition error.";
                }
                // Runs after a failed totals check too, so an answer can hold a partial poll
                // together with an error.
                o.insert("result", std::move(poll));
            }
        }
    } else {
        // A reply with errors is not searched for a poll, so this answer has only "error".
        error = pollErrors(errors);
        ZyrLogMessage(ZYR_LOG_WARNING, kPollTag) << "Error from node:" << error;
    }
    if (!error.empty())
        o.insert("error", error);
    return o;
}

}  // namespace ZyrStakeReaders
