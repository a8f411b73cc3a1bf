// Wallet reply readers; see zyr_wallet_replies.h.
#include "app/ui/wallet/zyr_wallet_replies.h"

#include "app/json/json_document.h"

namespace {

// Does not convert: a balance sent as the number 12 gives an empty text, not "12", just like a
// member that is absent.
QString textOf(const ZyrJsonObject& object, const char* key)
{
    const ZyrJsonValue v = object.value(key);
    return v.isString() ? QString::fromStdString(v.toString()) : QString();
}

}  // namespace

std::optional<ZyrWalletReplies::WalletInfoAnswer> ZyrWalletReplies::readWalletInfo(const ZyrJsonValue& result,
                                                                                     qint64 nowMs)
{
    // Only an object or an array counts as an answer. An array passes and ends as an answer with
    // empty names and no tokens, which differs from the nullopt given for null or a plain value.
    if (!result.isObject() && !result.isArray())
        return std::nullopt;
    const ZyrJsonObject object = result.toObject();  // an array reads as an object without members
    WalletInfoAnswer answer;
    answer.walletName = textOf(object, "walletName");
    const QString networkName = textOf(object, "networkName");
    const ZyrJsonObject network = object.value("network").toObject();
    // A network the node did not answer for holds no balances to take (absent: answered).
    const ZyrJsonValue confirmed = network.value("confirmed");
    // Only an explicit false rejects the reply; a value of another type is treated like an absent
    // one.
    if (confirmed.isBool() && !confirmed.toBool())
        return std::nullopt;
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
    // The time comes from the caller, so the reader itself never asks the clock.
    answer.network.lastUpdateMs = nowMs;
    return answer;
}

std::optional<ZyrWalletReplies::NodeWalletList> ZyrWalletReplies::readNodeWalletList(const QByteArray& reply)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(reply.constData(), static_cast<size_t>(reply.size()));
    if (doc.hasError() || !doc.isObject())
        return std::nullopt;
    // Parsing ends here; the overload below applies the same rules to a result that is already
    // parsed.
    return readNodeWalletList(doc.object().value("result"));
}

std::optional<ZyrWalletReplies::NodeWalletList> ZyrWalletReplies::readNodeWalletList(const ZyrJsonValue& result)
{
    if (!result.isObject() && !result.isArray())
        return std::nullopt;
    NodeWalletList list;
    // The raw result is kept beside the parsed wallets, so an object result, which yields no
    // wallets, is still there for the caller.
    list.result = result;
    if (const ZyrJsonArray* elements = result.arrayPtr()) {
        for (const ZyrJsonValue& element : elements->elements()) {
            const ZyrJsonObject* o = element.objectPtr();
            // Entries without both members are skipped and the rest still read. Only presence is
            // tested: a "name" that is not a string passes and gives an empty name.
            if (!o || !o->contains("name") || !o->contains("status"))
                continue;
            NodeWallet w;
            w.name = textOf(*o, "name");
            w.status = textOf(*o, "status");
            w.signs = textOf(*o, "signs");
            const ZyrJsonValue deprecated = o->value("signDeprecated");
            // Only the JSON boolean true sets the flag; the text "true", the number 1 or a missing
            // member leaves it false.
            w.signDeprecated = deprecated.isBool() && deprecated.toBool();
            list.wallets.append(w);
        }
    }
    return list;
}
