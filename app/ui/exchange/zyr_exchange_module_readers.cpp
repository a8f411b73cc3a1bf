#include "app/ui/exchange/zyr_exchange_module_readers.h"

#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/common/zyr_qt_json.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace ZyrExchangeModuleReaders {

namespace {

bool s_tooLarge(const QByteArray& bytes, const char* what)
{
    if (bytes.size() <= ZyrExchangeReaders::kMaxReplyBytes)
        return false;
    qWarning().noquote() << "[ZyrModuleDex]" << what << "reply refused:" << bytes.size() << "bytes";
    return true;
}

bool s_hasTexts(const ZyrJsonObject& o, std::initializer_list<const char*> keys)
{
    return std::all_of(keys.begin(), keys.end(), [&](const char* k) { return o.value(k).isString(); });
}

// The "result" object of a reply's text, as the value the module reads; Null for anything
// else (warned as s_resultObject does).
ZyrJsonValue s_resultValue(const QByteArray& reply, const char* what)
{
    if (s_tooLarge(reply, what))
        return {};
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(reply.constData(), static_cast<size_t>(reply.size()));
    if (doc.hasError() || !doc.isObject()) {
        if (!reply.isEmpty())
            qWarning().noquote() << "[ZyrModuleDex]" << what << "reply is not a JSON object";
        return {};
    }
    return doc.object().value("result");
}

// The result object of a value; empty (warned when there is something else) otherwise.
ZyrJsonObject s_resultObject(const ZyrJsonValue& result, const char* what)
{
    if (!result.isNull() && !result.isObject())
        qWarning().noquote() << "[ZyrModuleDex]" << what << "reply has no result object";
    return result.toObject();
}

}  // namespace

bool isSkippedPair(const QString& token1, const QString& token2)
{
    static const QStringList kSkipped{QStringLiteral("BUSD"), QStringLiteral("USDT")};
    return kSkipped.contains(token1) || kSkipped.contains(token2) || token1.contains(QLatin1Char('m')) ||
           token2.contains(QLatin1Char('m'));
}

bool readPairs(const QByteArray& resultText, QList<DEX::InfoTokenPair>& pairs, QStringList& networks)
{
    pairs.clear();
    networks.clear();
    if (s_tooLarge(resultText, "pairs"))
        return false;
    const ZyrJsonDocument doc =
        ZyrJsonDocument::fromJson(resultText.constData(), static_cast<size_t>(resultText.size()));
    if (doc.hasError() || !doc.isArray()) {
        if (!resultText.isEmpty())
            qWarning() << "[ZyrModuleDex] pairs reply is not a JSON array";
        return false;
    }
    return readPairsResult(doc.root(), pairs, networks);
}

bool readPairsResult(const ZyrJsonValue& result, QList<DEX::InfoTokenPair>& pairs, QStringList& networks)
{
    pairs.clear();
    networks.clear();
    if (!result.isArray()) {
        if (!result.isNull())
            qWarning() << "[ZyrModuleDex] pairs reply is not a JSON array";
        return false;
    }
    for (const ZyrJsonValue& v : result.arrayPtr()->elements()) {
        const ZyrJsonObject o = v.toObject();
        if (!s_hasTexts(o, {"tokenFrom", "tokenTo", "network"})) {
            qWarning() << "[ZyrModuleDex] pair without its token and network texts left out";
            continue;
        }
        DEX::InfoTokenPair pair;
        pair.token1 = ZyrJsonReading::text(o, "tokenFrom");
        pair.token2 = ZyrJsonReading::text(o, "tokenTo");
        pair.network = ZyrJsonReading::text(o, "network");
        pair.rate = QStringLiteral("-");
        pair.displayText = pair.token1 + QLatin1Char('/') + pair.token2;
        if (isSkippedPair(pair.token1, pair.token2)) {
            qDebug().noquote() << "[ZyrModuleDex] pair not listed:" << pair.displayText << "on" << pair.network;
            continue;
        }
        if (!networks.contains(pair.network))
            networks.append(pair.network);
        pairs.append(pair);
    }
    networks.sort(Qt::CaseSensitive);
    return true;
}

ReplyState readRate(const QByteArray& reply, RateReply& out)
{
    return readRateResult(s_resultValue(reply, "rate"), out);
}

ReplyState readRateResult(const ZyrJsonValue& result, RateReply& out)
{
    out = RateReply();
    const ZyrJsonObject r = s_resultObject(result, "rate");
    if (r.isEmpty())
        return ReplyState::Empty;
    if (!s_hasTexts(r, {"tokenFrom", "tokenTo", "network", "rate"}))
        return ReplyState::Changed;
    out.tokenFrom = ZyrJsonReading::text(r, "tokenFrom");
    out.tokenTo = ZyrJsonReading::text(r, "tokenTo");
    out.network = ZyrJsonReading::text(r, "network");
    out.rate = ZyrJsonReading::text(r, "rate");
    out.time = ZyrJsonReading::text(r, "time");
    return ReplyState::Ok;
}

ReplyState readHistory(const QByteArray& reply, HistoryReply& out)
{
    return readHistoryResult(s_resultValue(reply, "rate history"), out);
}

ReplyState readHistoryResult(const ZyrJsonValue& result, HistoryReply& out)
{
    out = HistoryReply();
    const ZyrJsonObject r = s_resultObject(result, "rate history");
    if (r.isEmpty())
        return ReplyState::Empty;
    const ZyrJsonValue history = r.value("history");
    if (!s_hasTexts(r, {"tokenFrom", "tokenTo", "network"}) || !history.isArray())
        return ReplyState::Changed;
    const int points = history.arrayPtr()->size();
    if (points > ZyrExchangeReaders::kMaxHistoryPoints) {
        qWarning().noquote() << "[ZyrModuleDex] rate history refused:" << points << "points";
        return ReplyState::Changed;
    }
    out.tokenFrom = ZyrJsonReading::text(r, "tokenFrom");
    out.tokenTo = ZyrJsonReading::text(r, "tokenTo");
    out.network = ZyrJsonReading::text(r, "network");
    out.history = ZyrQtJson::toQt(history).toArray();
    return ReplyState::Ok;
}

void readTxList(const QByteArray& reply, QString& walletName, QSet<QString>& hashes)
{
    readTxListResult(s_resultValue(reply, "transaction list"), walletName, hashes);
}

void readTxListResult(const ZyrJsonValue& result, QString& walletName, QSet<QString>& hashes)
{
    hashes.clear();
    const ZyrJsonObject r = s_resultObject(result, "transaction list");
    walletName = ZyrJsonReading::text(r, "walletName");
    const ZyrJsonArray orders = r.value("orderList").toArray();
    for (const ZyrJsonValue& v : orders.elements())
        hashes.insert(ZyrJsonReading::text(v.toObject(), "hash"));
}

bool readOrders(const QByteArray& resultText, const QList<DEX::InfoTokenPair>& pairs, QList<DEX::Order>& orders,
                QStringList& pairList)
{
    if (s_tooLarge(resultText, "order list"))
        return false;
    const ZyrJsonDocument doc =
        ZyrJsonDocument::fromJson(resultText.constData(), static_cast<size_t>(resultText.size()));
    if (doc.hasError() || !doc.isObject()) {
        if (!resultText.isEmpty())
            qWarning() << "[ZyrModuleDex] order list is not a JSON object";
        return false;
    }
    return readOrdersResult(doc.root(), pairs, orders, pairList);
}

namespace {

// Reads every order of an order list object, each with its side and price seen from the
// pairs, and hands it to `take` with its price as a coin; the pair list gets each direct
// pair once, in the order first seen.
template <class Take>
bool s_readOrderList(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, QStringList& pairList,
                     Take&& take)
{
    const ZyrJsonObject* byNetwork = result.objectPtr();
    if (!byNetwork) {
        if (!result.isNull())
            qWarning() << "[ZyrModuleDex] order list is not a JSON object";
        return false;
    }
    pairList = QStringList{QStringLiteral("All pairs")};
    QSet<QString> listed;
    static const ZyrJsonObject kNoOrder;
    for (const auto& [network, entries] : byNetwork->members()) {
        const ZyrJsonArray* list = entries.arrayPtr();
        if (!list)
            continue;
        for (const ZyrJsonValue& v : list->elements()) {
            const ZyrJsonObject& o = v.objectPtr() ? *v.objectPtr() : kNoOrder;
            DEX::Order order;
            order.hash = ZyrJsonReading::text(o, "order_hash");
            order.tokenSell = ZyrJsonReading::text(o, "sell_token");
            order.tokenBuy = ZyrJsonReading::text(o, "buy_token");
            order.tokenSellOrigin = order.tokenSell;
            order.tokenBuyOrigin = order.tokenBuy;
            order.network = ZyrJsonReading::text(o, "network");
            order.amount = ZyrJsonReading::text(o, "amount");
            order.amountMivanto = ZyrJsonReading::text(o, "amount_mivanto");
            order.rateOrigin = ZyrJsonReading::text(o, "rate");
            order.created = ZyrJsonReading::text(o, "created");
            order.unixDate = ZyrJsonReading::text(o, "created_unix");
            order.filled = ZyrJsonReading::text(o, "filled");
            order.status = ZyrJsonReading::text(o, "status");
            bool inverse = false;
            for (const DEX::InfoTokenPair& p : pairs) {
                if (p.network != order.network)
                    continue;
                if (p.token1 == order.tokenBuy && p.token2 == order.tokenSell)
                    break;
                if (p.token1 == order.tokenSell && p.token2 == order.tokenBuy) {
                    inverse = true;
                    break;
                }
            }
            if (inverse) {
                order.price = ZyrCommonDexMethods::invertValue(order.rateOrigin);
                order.side = QStringLiteral("Sell");
            } else {
                const QString pair = order.tokenBuy + QLatin1Char('/') + order.tokenSell;
                if (!listed.contains(pair)) {
                    listed.insert(pair);
                    pairList.append(pair);
                }
                order.price = order.rateOrigin;
                order.side = QStringLiteral("Buy");
            }
            const Zyr::Coin price(order.price.toStdString());
            take(std::move(order), price);
        }
    }
    return true;
}

}  // namespace

bool readOrdersResult(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, QList<DEX::Order>& orders,
                      QStringList& pairList)
{
    // Each order with its price read once, for the sort.
    std::vector<std::pair<Zyr::Coin, DEX::Order>> found;
    if (!s_readOrderList(result, pairs, pairList,
                         [&](DEX::Order&& order, const Zyr::Coin& price) { found.emplace_back(price, std::move(order)); }))
        return false;
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    orders.clear();
    orders.reserve(qsizetype(found.size()));
    for (auto& f : found)
        orders.append(std::move(f.second));
    return true;
}

bool readOrderRows(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, ZyrOrderRows& rows,
                   QStringList& pairList)
{
    ZyrOrderRows built;
    // The price of each row, in the order the rows were appended.
    std::vector<Zyr::Coin> prices;
    if (!s_readOrderList(result, pairs, pairList, [&](DEX::Order&& order, const Zyr::Coin& price) {
            if (!ZyrCommonDexMethods::isCorrectAmount(order.amount))
                return;
            built.appendOrder(order);
            prices.push_back(price);
        }))
        return false;
    std::vector<int> order(prices.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return prices[size_t(a)] > prices[size_t(b)]; });
    built.reorder(order);
    rows = std::move(built);
    return true;
}

}  // namespace ZyrExchangeModuleReaders
