/*
 * Turns a command's answer into one outcome: found with an entry, not found, error with code and
 * text, or ignore. Each reader tests for an error first and for a result second; those that are
 * given a network then compare it with the reply's before they build the entry. The readers hold
 * no state, so what they compare against comes in as arguments. The text forms parse through
 * replyObject and hand over to the object forms.
 */
#include "app/ui/master_node/zyr_master_node_collector_replies.h"

#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"

#include <cmath>
#include <limits>

namespace {

using ZyrJsonReading::text;

std::string s_key(const QString& key)
{
    return key.toStdString();
}

QString s_errorText(const ZyrJsonObject& object)
{
    return text(object.value("error"));
}

// An explicit null counts as missing, so a command that answered without data ends as an error
// rather than as an empty entry.
bool s_hasResult(const ZyrJsonObject& object)
{
    return object.contains("result") && !object.value("result").isNull();
}

ZyrCollectorOutcome s_error(int code, const QString& message)
{
    ZyrCollectorOutcome outcome;
    outcome.kind = ZyrCollectorOutcome::Error;
    outcome.code = code;
    outcome.text = message;
    return outcome;
}

ZyrCollectorOutcome s_found(const QVariantMap& entry)
{
    ZyrCollectorOutcome outcome;
    outcome.kind = ZyrCollectorOutcome::Found;
    outcome.entry = entry;
    return outcome;
}

ZyrCollectorOutcome s_kind(ZyrCollectorOutcome::Kind kind)
{
    ZyrCollectorOutcome outcome;
    outcome.kind = kind;
    return outcome;
}

// A whole number that fits an int; anything else counts as 0.
int s_integer(const ZyrJsonValue& value)
{
    if (!ZyrJsonReading::isNumber(value))
        return 0;
    const double number = value.toDouble();
    // For 12.5 the floor differs and gives 0, 3000000000 exceeds the int range and gives 0, and
    // 12.0 passes as 12. The range test has to come before the cast, since converting a double
    // outside int's range is undefined. NaN differs from its own floor and so gives 0 too.
    if (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return 0;
    return value.isInt() ? static_cast<int>(value.toInt64()) : static_cast<int>(number);
}

QString s_emptyText(const char* slot)
{
    return QStringLiteral("[%1] The result is empty in the response.").arg(QLatin1String(slot));
}

}  // namespace

ZyrJsonObject ZyrCollectorReplies::replyObject(const QByteArray& reply)
{
    // The size is tested before parsing, so an oversized text costs no parse. The readers see the
    // empty object as an answer without a result: nodeIp, for one, reports 201.
    if (reply.size() > kMaxReplyBytes)
        return {};
    return ZyrJsonDocument::fromJson(reply.constData(), static_cast<size_t>(reply.size())).object();
}

// --- Reply readers ----------------------------------------------------------------------

ZyrCollectorOutcome ZyrCollectorReplies::nodeIp(const ZyrJsonObject& object, const QString& nodeAddress)
{
    // The mere presence of "error" decides, even beside a result. Codes 200 and 201 tell a
    // reported error from an empty answer.
    if (object.contains("error"))
        return s_error(200, QStringLiteral("[respondNodeIP]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(201, s_emptyText("respondNodeIP"));
    const ZyrJsonObject result = object.value("result").toObject();
    // The node's address is itself the member name that holds the IP, with "port" beside it, so an
    // answer about another address ends as not found.
    if (!result.contains(s_key(nodeAddress)))
        return s_kind(ZyrCollectorOutcome::NotFound);
    return s_found({{QStringLiteral("nodeIp"), text(result.value(s_key(nodeAddress)))},
                    {QStringLiteral("nodePort"), text(result.value("port"))}});
}

ZyrCollectorOutcome ZyrCollectorReplies::listKeys(const ZyrJsonObject& object, const QString& network,
                                                  const QString& nodeAddress)
{
    if (object.contains("error"))
        return s_error(14, QStringLiteral("[respondListKeys]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, s_emptyText("respondListKeys"));
    const ZyrJsonObject result = object.value("result").toObject();
    // A reply for another network is no failure: Ignore leaves the caller waiting for the right
    // one.
    if (text(result.value("networkName")) != network)
        return s_kind(ZyrCollectorOutcome::Ignore);
    if (!result.contains("keys"))
        return s_error(14, QStringLiteral("Other problems."));
    const ZyrJsonValue keys = result.value("keys");
    // A "keys" member that is not an array, or is an empty one, drops through to not found; a
    // missing "keys" is an error.
    if (const ZyrJsonArray* list = keys.arrayPtr()) {
        for (const ZyrJsonValue& element : list->elements()) {
            const ZyrJsonObject* key = element.objectPtr();
            // Elements that are not objects are passed over, and the first key with the node's
            // address wins.
            if (!key || text(key->value("node addr")) != nodeAddress)
                continue;
            QVariantMap entry;
            // Every member is copied under its own name, blanks included, since addStakeData and
            // ZyrUpdateStakeData::applyKey look up names such as "stake value".
            for (const auto& [name, value] : key->members())
                entry.insert(QString::fromStdString(name), text(value));
            return s_found(entry);
        }
    }
    return s_kind(ZyrCollectorOutcome::NotFound);
}

ZyrCollectorOutcome ZyrCollectorReplies::stakeCheck(const ZyrJsonObject& object)
{
    if (object.contains("error"))
        return s_error(103, s_errorText(object));
    if (!object.contains("result"))
        return s_error(104, QStringLiteral("No result field in response"));
    const ZyrJsonValue resultValue = object.value("result");
    // A null result gets past the presence test above and stops here, with the same code but
    // another text.
    if (!resultValue.isObject())
        return s_error(104, QStringLiteral("Result is not an array"));
    const ZyrJsonObject& result = *resultValue.objectPtr();
    QVariantMap entry;
    for (const char* name : {"auto_online", "auto_proc", "auto_update", "data_signed", "found_cert", "order",
                             "sign_correct"}) {
        // Booleans are spelled out and other values go through text. Each of the seven names is
        // inserted even when the result lacks it, so a merge overwrites the field.
        const ZyrJsonValue value = result.value(name);
        entry.insert(QLatin1String(name), value.isBool() ? (value.toBool() ? QStringLiteral("true")
                                                                           : QStringLiteral("false"))
                                                         : text(value));
    }
    entry.insert(QStringLiteral("summary"), text(result.value("summary")));
    entry.insert(QStringLiteral("version"), text(result.value("version")));
    return s_found(entry);
}

ZyrCollectorOutcome ZyrCollectorReplies::txHistory(const ZyrJsonObject& object)
{
    if (object.contains("error"))
        return s_error(100, QStringLiteral("[respondTxHistory]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(101, s_emptyText("respondTxHistory"));
    // No network name is compared here, so the caller must make sure that the reply answers its
    // own request.
    return s_found(ZyrJsonReading::variantMap(object.value("result").toObject()));
}

ZyrCollectorOutcome ZyrCollectorReplies::blockCount(const ZyrJsonObject& object, const QString& network)
{
    if (object.contains("error"))
        return s_error(14, QStringLiteral("[respondBlockCount]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, s_emptyText("respondBlockCount"));
    const ZyrJsonObject result = object.value("result").toObject();
    if (text(result.value("networkName")) != network)
        return s_kind(ZyrCollectorOutcome::Ignore);
    QVariantMap entry;
    for (const auto& [name, value] : result.members()) {
        const QString key = QString::fromStdString(name);
        // The name tests must precede the number test, otherwise "blocksCount" would be kept as a
        // double instead of an int.
        if (name == "networkName")
            entry.insert(key, text(value));
        else if (name == "blocksCount")
            entry.insert(key, s_integer(value));
        else if (ZyrJsonReading::isNumber(value))
            entry.insert(key, value.toDouble());
        else
            entry.insert(key, ZyrJsonReading::variant(value));
    }
    return s_found(entry);
}

ZyrCollectorOutcome ZyrCollectorReplies::signedBlocks(const ZyrJsonObject& object, const QString& network)
{
    if (object.contains("error"))
        return s_error(14, QStringLiteral("[respondBlockListSigned]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, s_emptyText("respondBlockListSigned"));
    const ZyrJsonObject result = object.value("result").toObject();
    if (text(result.value("networkName")) != network)
        return s_kind(ZyrCollectorOutcome::Ignore);
    QVariantMap entry;
    // Without "totalBlocks" the reply still counts as found, but the missing key leaves an earlier
    // total in place on a merge.
    if (result.contains("totalBlocks"))
        entry.insert(QStringLiteral("totalBlocks"), s_integer(result.value("totalBlocks")));
    entry.insert(QStringLiteral("networkName"), network);
    return s_found(entry);
}

ZyrCollectorOutcome ZyrCollectorReplies::reward(const ZyrJsonObject& object, const QString& network,
                                                const QString& nodeAddress)
{
    if (object.contains("error"))
        return s_error(14, QStringLiteral("[respondReward] ") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, QStringLiteral("[respondReward] The result is empty in the response."));
    const ZyrJsonObject result = object.value("result").toObject();
    const QString replyNetwork = text(result.value("networkName"));
    const QString replyNode = text(result.value("nodeAddr"));
    // Both names must match; a reply about another node of the same network is ignored, not taken
    // as not found.
    if (replyNetwork != network || replyNode != nodeAddress)
        return s_kind(ZyrCollectorOutcome::Ignore);
    // Either member is enough for found. With "reward_list" alone the entry carries no total; with
    // neither member the outcome is not found.
    if (!result.contains("reward_coins_total") && !result.contains("reward_list"))
        return s_kind(ZyrCollectorOutcome::NotFound);
    QVariantMap entry;
    if (result.contains("reward_coins_total"))
        entry.insert(QStringLiteral("reward_coins_total"), text(result.value("reward_coins_total")));
    entry.insert(QStringLiteral("networkName"), replyNetwork);
    entry.insert(QStringLiteral("nodeAddr"), replyNode);
    return s_found(entry);
}

// --- The same over the answer's text ------------------------------------------------------

ZyrCollectorOutcome ZyrCollectorReplies::nodeIp(const QByteArray& reply, const QString& nodeAddress)
{
    // replyObject returns an object, so overload resolution picks the object form and not this one
    // again.
    return nodeIp(replyObject(reply), nodeAddress);
}

ZyrCollectorOutcome ZyrCollectorReplies::listKeys(const QByteArray& reply, const QString& network,
                                                  const QString& nodeAddress)
{
    return listKeys(replyObject(reply), network, nodeAddress);
}

ZyrCollectorOutcome ZyrCollectorReplies::stakeCheck(const QByteArray& reply)
{
    return stakeCheck(replyObject(reply));
}

ZyrCollectorOutcome ZyrCollectorReplies::txHistory(const QByteArray& reply)
{
    return txHistory(replyObject(reply));
}

ZyrCollectorOutcome ZyrCollectorReplies::blockCount(const QByteArray& reply, const QString& network)
{
    return blockCount(replyObject(reply), network);
}

ZyrCollectorOutcome ZyrCollectorReplies::signedBlocks(const QByteArray& reply, const QString& network)
{
    return signedBlocks(replyObject(reply), network);
}

ZyrCollectorOutcome ZyrCollectorReplies::reward(const QByteArray& reply, const QString& network,
                                                const QString& nodeAddress)
{
    return reward(replyObject(reply), network, nodeAddress);
}
