// The DEX module's reply readers; see zyr_srv_dex_replies.h.
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

QString s_tr(const char* text)
{
    return QCoreApplication::translate("ZyrModuleSrvDex", text);
}

int s_intOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // Range first: converting a double outside int's range is undefined.
    if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != static_cast<double>(static_cast<int>(d)))
        return 0;
    return static_cast<int>(d);
}

QJsonArray s_arrayOf(const QJsonValue& value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

}  // namespace

QByteArray ZyrSrvDexReplies::extractResultJson(const QVariant& reply)
{
    if (reply.isNull() || !reply.isValid())
        return {};
    QByteArray bytes;
    if (reply.typeId() == QMetaType::QByteArray)
        bytes = reply.toByteArray();
    else if (reply.typeId() == QMetaType::QString)
        bytes = reply.toString().toUtf8();
    else
        return {};
    if (bytes.size() > kMaxReplyBytes)
        return {};
    return bytes;
}

QString ZyrSrvDexReplies::checkResponseErrors(const QByteArray& json)
{
    if (json.isEmpty() || json.size() > kMaxReplyBytes)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    return doc.isObject() ? checkResponseErrors(doc.object()) : QString();
}

QString ZyrSrvDexReplies::checkResponseErrors(const QJsonObject& object)
{
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (object.contains(QStringLiteral("error")) && !error.isNull()) {
        QString message;
        int code = 0;
        if (error.isString()) {
            message = error.toString();
        } else if (error.isObject()) {
            const QJsonObject e = error.toObject();
            message = e.value(QStringLiteral("message")).toString();
            code = s_intOf(e.value(QStringLiteral("code")));
        }
        if (!message.isEmpty()) {
            if (code == 0) {
                static const QRegularExpression pattern(QStringLiteral("error\\s+(\\d+)\\s*:"),
                                                        QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch match = pattern.match(message);
                if (match.hasMatch()) {
                    bool ok = false;
                    const int parsed = match.captured(1).toInt(&ok);
                    code = ok ? parsed : 0;
                }
            }
            return humanizeErrorMessage(code, message);
        }
    }
    const QJsonArray result = s_arrayOf(object.value(QStringLiteral("result")));
    if (!result.isEmpty()) {
        const QJsonObject first = result.first().toObject();
        const QJsonArray errors = s_arrayOf(first.value(QStringLiteral("errors")));
        if (!errors.isEmpty()) {
            const QJsonObject e = errors.first().toObject();
            const QString message = e.value(QStringLiteral("message")).toString();
            if (!message.isEmpty())
                return humanizeErrorMessage(s_intOf(e.value(QStringLiteral("code"))), message);
        }
    }
    return {};
}

QString ZyrSrvDexReplies::humanizeErrorMessage(int code, const QString& message)
{
    const auto has = [&message](const char* part) {
        return message.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    static const char* const kZeroPrice = "Price cannot be zero. Please set a valid price for your order.";
    static const char* const kNoMatch =
        "No matching orders available for this trading pair. Try placing a limit order instead.";
    static const char* const kFunds = "Insufficient funds for this operation.";
    static const char* const kNotFound = "Order not found. It may have been cancelled or already filled.";
    switch (code) {
    case 5: return s_tr(kZeroPrice);
    case 7: return s_tr(kNoMatch);
    case 8: return s_tr("Cannot purchase your own order. You can only cancel it.");
    case 10: return s_tr(kFunds);
    case -1:
        if (has("not enough") || has("insufficient"))
            return s_tr(kFunds);
        break;
    case -2:
        if (has("order not found"))
            return s_tr(kNotFound);
        break;
    case -3:
        if (has("wallet open failed"))
            return s_tr("Wallet open failed");
        break;
    default: break;
    }
    if (has("wallet open failed"))
        return s_tr("Wallet is locked. Please unlock your wallet with password first.");
    if (has("not enough") || has("insufficient"))
        return s_tr(kFunds);
    if (has("order not found"))
        return s_tr(kNotFound);
    if (has("rate is zero"))
        return s_tr(kZeroPrice);
    if (has("no matching orders"))
        return s_tr(kNoMatch);
    if (has("network") && has("not found"))
        return s_tr("Network not available. Please check your connection.");
    if (has("timeout"))
        return s_tr("Operation timed out. Please try again.");
    return message;
}

QJsonArray ZyrSrvDexReplies::extractOhlcArray(const QVariant& reply)
{
    QJsonDocument doc;
    if (reply.canConvert<QByteArray>() && reply.typeId() != QMetaType::QVariantMap) {
        const QByteArray bytes = reply.typeId() == QMetaType::QString ? reply.toString().toUtf8() : reply.toByteArray();
        if (bytes.size() > kMaxReplyBytes)
            return {};
        doc = QJsonDocument::fromJson(bytes);
    } else if (reply.canConvert<QString>()) {
        const QByteArray bytes = reply.toString().toUtf8();
        if (bytes.size() > kMaxReplyBytes)
            return {};
        doc = QJsonDocument::fromJson(bytes);
    } else {
        doc = QJsonDocument(QJsonObject::fromVariantMap(reply.toMap()));
    }
    if (doc.isArray())
        return doc.array();
    if (!doc.isObject())
        return {};
    const QJsonObject object = doc.object();
    const QString ohlc = QStringLiteral("ohlc");
    if (object.contains(ohlc))
        return s_arrayOf(object.value(ohlc));
    if (object.contains(QStringLiteral("result"))) {
        const QJsonValue result = object.value(QStringLiteral("result"));
        if (result.isArray()) {
            const QJsonArray items = result.toArray();
            for (const QJsonValue& item : items) {
                if (item.isObject() && item.toObject().contains(ohlc))
                    return s_arrayOf(item.toObject().value(ohlc));
            }
            return items;
        }
        if (result.isObject())
            return s_arrayOf(result.toObject().value(ohlc));
    }
    if (object.contains(QStringLiteral("data"))) {
        const QJsonValue data = object.value(QStringLiteral("data"));
        if (data.isArray())
            return data.toArray();
        if (data.isObject())
            return s_arrayOf(data.toObject().value(ohlc));
    }
    return {};
}
