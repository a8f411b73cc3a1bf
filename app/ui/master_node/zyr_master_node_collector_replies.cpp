#include "app/ui/master_node/zyr_master_node_collector_replies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// The reply's top object; an empty object for anything else (and for a reply too large to read).
QJsonObject s_object(const QByteArray& reply)
{
    if (reply.size() > ZyrCollectorReplies::kMaxReplyBytes)
        return {};
    return QJsonDocument::fromJson(reply).object();
}

QString s_errorText(const QJsonObject& object)
{
    const QJsonValue error = object.value(QStringLiteral("error"));
    return error.isString() ? error.toString() : QString();
}

bool s_hasResult(const QJsonObject& object)
{
    return object.contains(QStringLiteral("result")) && !object.value(QStringLiteral("result")).isNull();
}

ZyrCollectorOutcome s_error(int code, const QString& text)
{
    ZyrCollectorOutcome outcome;
    outcome.kind = ZyrCollectorOutcome::Error;
    outcome.code = code;
    outcome.text = text;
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

// A whole number as an int; anything else counts as 0.
int s_integer(const QJsonValue& value)
{
    return value.toInt(0);
}

QString s_emptyText(const char* slot)
{
    return QStringLiteral("[%1] The result is empty in the response.").arg(QLatin1String(slot));
}

}  // namespace

// --- Reply readers ----------------------------------------------------------------------

ZyrCollectorOutcome ZyrCollectorReplies::nodeIp(const QByteArray& reply, const QString& nodeAddress)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(200, QStringLiteral("[respondNodeIP]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(201, s_emptyText("respondNodeIP"));
    const QJsonObject result = object.value(QStringLiteral("result")).toObject();
    if (!result.contains(nodeAddress))
        return s_kind(ZyrCollectorOutcome::NotFound);
    return s_found({{QStringLiteral("nodeIp"), result.value(nodeAddress).toString()},
                    {QStringLiteral("nodePort"), result.value(QStringLiteral("port")).toString()}});
}

ZyrCollectorOutcome ZyrCollectorReplies::listKeys(const QByteArray& reply, const QString& network,
                                                  const QString& nodeAddress)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(14, QStringLiteral("[respondListKeys]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, s_emptyText("respondListKeys"));
    const QJsonObject result = object.value(QStringLiteral("result")).toObject();
    if (result.value(QStringLiteral("networkName")).toString() != network)
        return s_kind(ZyrCollectorOutcome::Ignore);
    if (!result.contains(QStringLiteral("keys")))
        return s_error(14, QStringLiteral("Other problems."));
    const QJsonArray keys = result.value(QStringLiteral("keys")).toArray();
    for (const QJsonValue& element : keys) {
        const QJsonObject key = element.toObject();
        if (key.value(QStringLiteral("node addr")).toString() != nodeAddress)
            continue;
        QVariantMap entry;
        for (auto it = key.begin(); it != key.end(); ++it)
            entry.insert(it.key(), it.value().toString());
        return s_found(entry);
    }
    return s_kind(ZyrCollectorOutcome::NotFound);
}

ZyrCollectorOutcome ZyrCollectorReplies::stakeCheck(const QByteArray& reply)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(103, s_errorText(object));
    if (!object.contains(QStringLiteral("result")))
        return s_error(104, QStringLiteral("No result field in response"));
    const QJsonValue resultValue = object.value(QStringLiteral("result"));
    if (!resultValue.isObject())
        return s_error(104, QStringLiteral("Result is not an array"));
    const QJsonObject result = resultValue.toObject();
    QVariantMap entry;
    for (const char* name : {"auto_online", "auto_proc", "auto_update", "data_signed", "found_cert", "order",
                             "sign_correct"}) {
        const QJsonValue value = result.value(QLatin1String(name));
        entry.insert(QLatin1String(name), value.isBool() ? (value.toBool() ? QStringLiteral("true")
                                                                           : QStringLiteral("false"))
                                                         : value.toString());
    }
    entry.insert(QStringLiteral("summary"), result.value(QStringLiteral("summary")).toString());
    entry.insert(QStringLiteral("version"), result.value(QStringLiteral("version")).toString());
    return s_found(entry);
}

ZyrCollectorOutcome ZyrCollectorReplies::txHistory(const QByteArray& reply)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(100, QStringLiteral("[respondTxHistory]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(101, s_emptyText("respondTxHistory"));
    return s_found(object.value(QStringLiteral("result")).toObject().toVariantMap());
}

ZyrCollectorOutcome ZyrCollectorReplies::blockCount(const QByteArray& reply, const QString& network)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(14, QStringLiteral("[respondBlockCount]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, s_emptyText("respondBlockCount"));
    const QJsonObject result = object.value(QStringLiteral("result")).toObject();
    if (result.value(QStringLiteral("networkName")).toString() != network)
        return s_kind(ZyrCollectorOutcome::Ignore);
    QVariantMap entry;
    for (auto it = result.begin(); it != result.end(); ++it) {
        const QJsonValue value = it.value();
        if (it.key() == QLatin1String("networkName"))
            entry.insert(it.key(), value.toString());
        else if (it.key() == QLatin1String("blocksCount"))
            entry.insert(it.key(), s_integer(value));
        else if (value.isDouble())
            entry.insert(it.key(), value.toDouble());
        else if (value.isString())
            entry.insert(it.key(), value.toString());
        else
            entry.insert(it.key(), value.toVariant());
    }
    return s_found(entry);
}

ZyrCollectorOutcome ZyrCollectorReplies::signedBlocks(const QByteArray& reply, const QString& network)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(14, QStringLiteral("[respondBlockListSigned]") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, s_emptyText("respondBlockListSigned"));
    const QJsonObject result = object.value(QStringLiteral("result")).toObject();
    if (result.value(QStringLiteral("networkName")).toString() != network)
        return s_kind(ZyrCollectorOutcome::Ignore);
    QVariantMap entry;
    if (result.contains(QStringLiteral("totalBlocks")))
        entry.insert(QStringLiteral("totalBlocks"), s_integer(result.value(QStringLiteral("totalBlocks"))));
    entry.insert(QStringLiteral("networkName"), network);
    return s_found(entry);
}

ZyrCollectorOutcome ZyrCollectorReplies::reward(const QByteArray& reply, const QString& network,
                                                const QString& nodeAddress)
{
    const QJsonObject object = s_object(reply);
    if (object.contains(QStringLiteral("error")))
        return s_error(14, QStringLiteral("[respondReward] ") + s_errorText(object));
    if (!s_hasResult(object))
        return s_error(14, QStringLiteral("[respondReward] The result is empty in the response."));
    const QJsonObject result = object.value(QStringLiteral("result")).toObject();
    const QString replyNetwork = result.value(QStringLiteral("networkName")).toString();
    const QString replyNode = result.value(QStringLiteral("nodeAddr")).toString();
    if (replyNetwork != network || replyNode != nodeAddress)
        return s_kind(ZyrCollectorOutcome::Ignore);
    if (!result.contains(QStringLiteral("reward_coins_total")) && !result.contains(QStringLiteral("reward_list")))
        return s_kind(ZyrCollectorOutcome::NotFound);
    QVariantMap entry;
    if (result.contains(QStringLiteral("reward_coins_total")))
        entry.insert(QStringLiteral("reward_coins_total"), result.value(QStringLiteral("reward_coins_total")).toString());
    entry.insert(QStringLiteral("networkName"), replyNetwork);
    entry.insert(QStringLiteral("nodeAddr"), replyNode);
    return s_found(entry);
}

