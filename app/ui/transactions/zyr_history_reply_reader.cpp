/*
 * Turns one history reply into a ZyrHistoryReply, going from bytes to a JSON value to records. The
 * byte overload checks size and syntax and then hands the root to the value overload, so both
 * kinds of input meet the same checks. Faults of the whole reply end in s_refused; faults of one
 * element are found by s_unreadable and just counted.
 */
#include "app/ui/transactions/zyr_history_reply_reader.h"

#include "app/json/json_document.h"

namespace {

ZyrHistoryReply s_refused(const QString& why)
{
    ZyrHistoryReply r;
    r.error = why;
    return r;
}

QString s_text(const ZyrJsonValue& v)
{
    return QString::fromStdString(v.toString());
}

// Why history element `i` is no record (empty when it is one).
QString s_unreadable(const ZyrJsonValue& element, int i)
{
    const ZyrJsonObject* record = element.objectPtr();
    if (!record)
        return QStringLiteral("history element %1 is not an object").arg(i);
    // Checked before the required keys, so a key found below is already known to hold a text. The
    // offending name is cut to 64 characters to keep the message short.
    for (const auto& [key, value] : record->members())
        if (!value.isString())
            return QStringLiteral("history element %1: \"%2\" is not a text").arg(i).arg(QString::fromStdString(key).left(64));
    for (const char* key : ZyrHistoryReplyReader::kRequiredKeys)
        if (!record->contains(key))
            return QStringLiteral("history element %1 has no \"%2\"").arg(i).arg(QLatin1String(key));
    return QString();
}

} // namespace

ZyrHistoryReply ZyrHistoryReplyReader::read(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReplyBytes)
        return s_refused(QStringLiteral("reply of %1 bytes is over the bound").arg(bytes.size()));
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (doc.hasError())
        return s_refused(QStringLiteral("reply is not a JSON object"));
    return read(doc.root());
}

ZyrHistoryReply ZyrHistoryReplyReader::read(const ZyrJsonValue& answer)
{
    const ZyrJsonObject* root = answer.objectPtr();
    if (!root)
        return s_refused(QStringLiteral("reply is not a JSON object"));
    if (root->contains("error")) {
        // Wrapped in an object of its own so that an error of any JSON type can be written out as
        // text.
        ZyrJsonObject error;
        error.insert("error", root->value("error"));
        return s_refused(
            QStringLiteral("command failed: %1").arg(QString::fromStdString(ZyrJsonDocument(error).toJson()).left(200)));
    }
    const ZyrJsonValue walletName = root->value("walletName");
    const ZyrJsonValue networkName = root->value("networkName");
    const ZyrJsonValue walletAddr = root->value("walletAddr");
    const ZyrJsonValue history = root->value("history");
    const ZyrJsonArray* list = history.arrayPtr();
    if (!walletName.isString() || !networkName.isString() || !walletAddr.isString() || !list)
        return s_refused(QStringLiteral("reply without its wallet, network, address texts or history list"));

    ZyrHistoryReply reply;
    reply.records.reserve(list->size());
    reply.elements = static_cast<int>(list->size());
    for (int i = 0; i < list->size(); ++i) {
        const QString why = s_unreadable(list->elements()[static_cast<size_t>(i)], i);
        if (!why.isEmpty()) {
            // Counts every skipped element but keeps the first reason: with elements 0 and 3
            // unreadable, skipped is 2 and skippedWhy speaks of element 0.
            if (reply.skipped++ == 0)
                reply.skippedWhy = why;
            continue;
        }
        reply.records.append(ZyrTxHistoryItem::fromJson(*list->elements()[static_cast<size_t>(i)].objectPtr()));
    }
    // Set once the whole list has been walked; even a list with no readable record is a good
    // reply.
    reply.ok = true;
    reply.walletName = s_text(walletName);
    reply.networkName = s_text(networkName);
    reply.walletAddr = s_text(walletAddr);
    return reply;
}
