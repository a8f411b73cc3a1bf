// Wallet reply readers; see zyr_wallet_replies.h.
#include "app/ui/wallet/zyr_wallet_replies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

QString textOf(const ZyrJsonObject& object, const char* key)
{
    const ZyrJsonValue v = object.value(key);
    return v.isString() ? QString::fromStdString(v.toString()) : QString();
}

// The reply's "result" when it is an object or an array.
std::optional<QJsonValue> resultOf(const QByteArray& reply)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue result = doc.object().value(QLatin1String("result"));
    if (!result.isObject() && !result.isArray())
        return std::nullopt;
    return result;
}

}  // namespace

std::optional<ZyrWalletReplies::WalletInfoAnswer> ZyrWalletReplies::readWalletInfo(const ZyrJsonValue& result,
                                                                                     qint64 nowMs)
{
    if (!result.isObject() && !result.isArray())
        return std::nullopt;
    const ZyrJsonObject object = result.toObject();  // an array reads as an object without members
    WalletInfoAnswer answer;
    answer.walletName = textOf(object, "walletName");
    const QString networkName = textOf(object, "networkName");
    const ZyrJsonObject network = object.value("network").toObject();
    answer.network.network = networkName;
    answer.network.address = textOf(network, "address");
    const ZyrJsonArray tokens = network.value("tokens").toArray();
    for (const ZyrJsonValue& element : tokens.elements()) {
        const ZyrJsonObject t = element.toObject();
        CommonWallet::WalletTokensInfo token;
        token.isLoad = true;
        token.tokenName = textOf(t, "tokenName");
        token.ticker = token.tokenName;
        token.value = textOf(t, "balance");
        token.mivanto = textOf(t, "mivanto");
        token.availableCoins = textOf(t, "availableCoins");
        token.availableMivanto = textOf(t, "availableMivanto");
        token.network = networkName;
        answer.network.tokens.append(token);
    }
    answer.network.isLoad = true;
    answer.network.lastUpdateMs = nowMs;
    return answer;
}

std::optional<ZyrWalletReplies::NodeWalletList> ZyrWalletReplies::readNodeWalletList(const QByteArray& reply)
{
    const std::optional<QJsonValue> result = resultOf(reply);
    if (!result)
        return std::nullopt;
    NodeWalletList list;
    list.result = *result;
    for (const QJsonValue& element : result->toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        if (!o.contains(QLatin1String("name")) || !o.contains(QLatin1String("status")))
            continue;
        NodeWallet w;
        w.name = textOf(o, "name");
        w.status = textOf(o, "status");
        w.signs = textOf(o, "signs");
        const QJsonValue deprecated = o.value(QLatin1String("signDeprecated"));
        w.signDeprecated = deprecated.isBool() && deprecated.toBool();
        list.wallets.append(w);
    }
    return list;
}
