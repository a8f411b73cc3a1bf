#include "app/ui/transactions/zyr_history_reply_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

ZyrHistoryReply s_refused(const QString& why)
{
    ZyrHistoryReply r;
    r.error = why;
    return r;
}

} // namespace

ZyrHistoryReply ZyrHistoryReplyReader::read(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReplyBytes)
        return s_refused(QStringLiteral("reply of %1 bytes is over the bound").arg(bytes.size()));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (!doc.isObject())
        return s_refused(QStringLiteral("reply is not a JSON object"));
    const QJsonObject root = doc.object();
    if (root.contains(QLatin1String("error")))
        return s_refused(QStringLiteral("command failed: %1")
                             .arg(QString::fromUtf8(QJsonDocument(QJsonObject{{"error", root.value("error")}})
                                                        .toJson(QJsonDocument::Compact))
                                      .left(200)));
    const QJsonValue walletName = root.value(QLatin1String("walletName"));
    const QJsonValue networkName = root.value(QLatin1String("networkName"));
    const QJsonValue walletAddr = root.value(QLatin1String("walletAddr"));
    const QJsonValue history = root.value(QLatin1String("history"));
    if (!walletName.isString() || !networkName.isString() || !walletAddr.isString() || !history.isArray())
        return s_refused(QStringLiteral("reply without its wallet, network, address texts or history list"));

    ZyrHistoryReply reply;
    const QJsonArray list = history.toArray();
    reply.records.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue element = list.at(i);
        if (!element.isObject())
            return s_refused(QStringLiteral("history element %1 is not an object").arg(i));
        const QJsonObject record = element.toObject();
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            if (!it.value().isString())
                return s_refused(QStringLiteral("history element %1: \"%2\" is not a text").arg(i).arg(it.key().left(64)));
        for (const char* key : kRequiredKeys)
            if (!record.contains(QLatin1String(key)))
                return s_refused(QStringLiteral("history element %1 has no \"%2\"").arg(i).arg(QLatin1String(key)));
        reply.records.append(ZyrTxHistoryItem::fromJson(record));
    }
    reply.ok = true;
    reply.walletName = walletName.toString();
    reply.networkName = networkName.toString();
    reply.walletAddr = walletAddr.toString();
    return reply;
}
