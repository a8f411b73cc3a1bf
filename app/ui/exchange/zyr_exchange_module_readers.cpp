#include "app/ui/exchange/zyr_exchange_module_readers.h"

#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/common/zyr_qt_json.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"

#include <QDebug>
#include <QHashFunctions>
#include <QSet>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Whether the order is seen inversely from the pairs: the first pair of its network that
// holds its two tokens has them the other way round (the order sells token1 for token2).
bool s_inverse(const QString& network, const QString& buy, const QString& sell, const QList<DEX::InfoTokenPair>& pairs)
{
    for (const DEX::InfoTokenPair& p : pairs) {
        if (p.network != network)
            continue;
        if (p.token1 == buy && p.token2 == sell)
            return false;
        if (p.token1 == sell && p.token2 == buy)
            return true;
    }
    return false;
}

// The order's side and price seen from the pairs; its price as a coin, for the sort.
Zyr::Coin s_seeOrder(DEX::Order& order, bool inverse)
{
    if (inverse) {
        order.price = ZyrCommonDexMethods::invertValue(order.rateOrigin);
        order.side = QStringLiteral("Sell");
    } else {
        order.price = order.rateOrigin;
        order.side = QStringLiteral("Buy");
    }
    return Zyr::Coin(order.price.toStdString());
}

// The pair list: "All pairs", then each pair an order is seen directly from, in the order
// first seen.
class PairList {
public:
    // withAll: "All pairs" first (a part of a list read alone lists only its own pairs).
    explicit PairList(QStringList& out, bool withAll = true) : m_out(out)
    {
        m_out = withAll ? QStringList{QStringLiteral("All pairs")} : QStringList();
    }
    void see(const QString& buy, const QString& sell) { seePair(buy + QLatin1Char('/') + sell); }
    void seePair(const QString& pair)
    {
        if (!m_listed.contains(pair)) {
            m_listed.insert(pair);
            m_out.append(pair);
        }
    }

private:
    QStringList& m_out;
    QSet<QString> m_listed;
};

// Reads every order of one network's list (listed under listNetwork), each with its side and
// price seen from the pairs, and hands it to `take` with its price as a coin and listNetwork;
// `listed` gets each direct pair.
template <class Take>
void s_readNetworkOrders(const QString& listNetwork, const ZyrJsonArray& list, const QList<DEX::InfoTokenPair>& pairs,
                         PairList& listed, Take&& take)
{
    static const ZyrJsonObject kNoOrder;
    for (const ZyrJsonValue& v : list.elements()) {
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
        const bool inverse = s_inverse(order.network, order.tokenBuy, order.tokenSell, pairs);
        if (!inverse)
            listed.see(order.tokenBuy, order.tokenSell);
        const Zyr::Coin price = s_seeOrder(order, inverse);
        take(std::move(order), price, listNetwork);
    }
}

// Reads every order of an order list object, network by network in the object's order (see
// s_readNetworkOrders); the pair list gets each direct pair once, in the order first seen.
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
    PairList listed(pairList);
    for (const auto& [network, entries] : byNetwork->members())
        if (const ZyrJsonArray* list = entries.arrayPtr())
            s_readNetworkOrders(QString::fromStdString(network), *list, pairs, listed, take);
    return true;
}

// The rows sorted by price, highest first, rows of one price in the order they were appended.
void s_sortRows(ZyrOrderRows& rows, const std::vector<Zyr::Coin>& prices)
{
    std::vector<int> order(prices.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return prices[size_t(a)] > prices[size_t(b)]; });
    rows.reorder(order);
}

}  // namespace

bool readOrdersResult(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, QList<DEX::Order>& orders,
                      QStringList& pairList)
{
    // Each order with its price read once, for the sort.
    std::vector<std::pair<Zyr::Coin, DEX::Order>> found;
    if (!s_readOrderList(result, pairs, pairList, [&](DEX::Order&& order, const Zyr::Coin& price, const QString&) {
            found.emplace_back(price, std::move(order));
        }))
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
    OrderListRead read = readOrderList(result, pairs);
    if (read.shape != OrderListRead::Shape::List)
        return false;
    rows = std::move(read.rows);
    pairList = std::move(read.pairList);
    return true;
}

namespace {

// A list of at least this many orders over several networks is read a network per thread.
constexpr qsizetype kOrdersReadTogether = 20000;
constexpr int kMostReaders = 8;

// The networks' lists of an order list object, with how many orders they hold in all.
std::vector<std::pair<const std::string*, const ZyrJsonArray*>> s_networkLists(const ZyrJsonObject& byNetwork,
                                                                               qsizetype& orders)
{
    std::vector<std::pair<const std::string*, const ZyrJsonArray*>> lists;
    orders = 0;
    for (const auto& [network, entries] : byNetwork.members()) {
        if (const ZyrJsonArray* list = entries.arrayPtr()) {
            lists.emplace_back(&network, list);
            orders += list->size();
        }
    }
    return lists;
}

// The threads a large read takes: one fewer than the processor's threads, so that the GUI
// thread keeps one, but two on a 2-thread machine. There the GUI thread waits for the read and
// needs little meanwhile (its timers, then the one hand-over): a single reader left one core
// idle, and on a loaded machine got half the share of the processors that two readers get.
int s_readers()
{
    const int cores = QThread::idealThreadCount();
    return cores >= 2 ? std::max(2, cores - 1) : 1;
}

// Runs work(i) for each i below n, on as many threads as pay for `orders` (this one among
// them); returns once every call has returned. The work only reads what they share.
template <class Work>
void s_acrossThreads(size_t n, qsizetype orders, Work&& work)
{
    const int threads = orders < kOrdersReadTogether ? 1 : std::min({int(n), kMostReaders, s_readers()});
    std::atomic<size_t> next{0};
    const auto run = [&] {
        for (size_t i = next++; i < n; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers)
        helper.join();
}

// Writes a value's content in one unambiguous form (a kind byte, then lengths before texts and
// counts before members) into two lanes of Qt's byte hash (hardware-assisted where the
// processor has it), each chained through its seed, through a buffer: 128 bits. Not a
// cryptographic hash: the seeds are the process's random hash seed (fixed only where
// QT_HASH_SEED sets it), so a node cannot aim a list at another's digest in practice, and a
// collision would only keep a changed list off the screen until the next answer.
class DigestWriter {
public:
    DigestWriter()
    {
        const size_t seed = QHashSeed::globalSeed();
        m_lanes[0] ^= seed;
        m_lanes[1] ^= seed;
    }
    void value(const ZyrJsonValue& v)
    {
        room(1);
        m_buffer[m_used++] = char(v.type());
        switch (v.type()) {
        case ZyrJsonValue::Null:
            break;
        case ZyrJsonValue::Bool:
            number(v.toBool() ? 1 : 0);
            break;
        case ZyrJsonValue::Int:
            number(quint64(v.toInt64()));
            break;
        case ZyrJsonValue::Double: {
            const double d = v.toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            number(bits);
            break;
        }
        case ZyrJsonValue::String:
            text(*v.stringPtr());
            break;
        case ZyrJsonValue::Object: {
            const ZyrJsonObject::Members& members = v.objectPtr()->members();
            number(quint64(members.size()));
            for (const auto& [key, member] : members) {
                text(key);
                value(member);
            }
            break;
        }
        case ZyrJsonValue::Array: {
            const std::vector<ZyrJsonValue>& elements = v.arrayPtr()->elements();
            number(quint64(elements.size()));
            for (const ZyrJsonValue& e : elements)
                value(e);
            break;
        }
        }
    }
    // An object whose members' values were digested apart: its kind, its member count, then
    // each key and its value's digest.
    void objectOfDigests(const std::vector<std::pair<const std::string*, QByteArray>>& members)
    {
        room(1);
        m_buffer[m_used++] = char(ZyrJsonValue::Object);
        number(quint64(members.size()));
        for (const auto& [key, digest] : members) {
            text(*key);
            text(digest.toStdString());
        }
    }
    QByteArray result()
    {
        flush();
        return QByteArray(reinterpret_cast<const char*>(m_lanes), sizeof m_lanes);
    }

private:
    static constexpr size_t kSize = 64 * 1024;
    void room(size_t n)
    {
        if (m_used + n > kSize)
            flush();
    }
    void number(quint64 n)
    {
        room(8);
        qToLittleEndian(n, m_buffer + m_used);
        m_used += 8;
    }
    void text(const std::string& t)
    {
        number(quint64(t.size()));
        if (t.size() > kSize) {
            flush();
            hash(t.data(), t.size());
            return;
        }
        room(t.size());
        std::memcpy(m_buffer + m_used, t.data(), t.size());
        m_used += t.size();
    }
    void hash(const char* p, size_t n)
    {
        m_lanes[0] = qHashBits(p, n, m_lanes[0]);
        m_lanes[1] = qHashBits(p, n, m_lanes[1]);
    }
    void flush()
    {
        hash(m_buffer, m_used);
        m_used = 0;
    }

    size_t m_lanes[2] = {size_t(0x9e3779b97f4a7c15ULL), size_t(0xc2b2ae3d27d4eb4fULL)};
    std::vector<char> m_store = std::vector<char>(kSize);
    char* const m_buffer = m_store.data();
    size_t m_used = 0;
};

// The digest of a large list made in parts: each member's value digested on its own (by
// digestMember, on any thread), then the object of their digests.
class MemberDigests {
public:
    explicit MemberDigests(const ZyrJsonObject& byNetwork)
    {
        for (const auto& [key, member] : byNetwork.members()) {
            m_members.emplace_back(&key, QByteArray());
            m_values.push_back(&member);
        }
    }
    size_t size() const { return m_members.size(); }
    void digestMember(size_t i)
    {
        DigestWriter part;
        part.value(*m_values[i]);
        m_members[i].second = part.result();
    }
    QByteArray result() const
    {
        DigestWriter writer;
        writer.objectOfDigests(m_members);
        return writer.result();
    }

private:
    std::vector<std::pair<const std::string*, QByteArray>> m_members;
    std::vector<const ZyrJsonValue*> m_values;
};

// Whether a value is a large list, digested (and read) in parts.
bool s_large(const ZyrJsonValue& value)
{
    const ZyrJsonObject* byNetwork = value.objectPtr();
    qsizetype orders = 0;
    if (byNetwork)
        s_networkLists(*byNetwork, orders);
    return orders >= kOrdersReadTogether;
}

}  // namespace

QByteArray orderListDigest(const ZyrJsonValue& value)
{
    if (value.isNull())
        return {};
    if (!s_large(value)) {
        DigestWriter writer;
        writer.value(value);
        return writer.result();
    }
    // A large list: each member's value digested on its own thread, then the object of them.
    MemberDigests digests(*value.objectPtr());
    s_acrossThreads(digests.size(), kOrdersReadTogether, [&](size_t i) { digests.digestMember(i); });
    return digests.result();
}

namespace {

// One network's orders read alone: its rows (positions from 0), their prices, its tokens and
// direct pairs in the order first seen, and how many orders its list holds.
struct NetworkRead {
    ZyrOrderRows rows;
    std::vector<Zyr::Coin> prices;
    QList<OrderListRead::Tokens> tokens;
    QStringList pairs;
    quint32 orders = 0;
};

// The texts of one order that its row is made of, as the list holds them (UTF-8; empty where
// a member is missing or holds no text, as ZyrJsonReading::text reads it).
struct OrderTexts {
    std::string_view hash, sellToken, buyToken, network, amount, rate, unixDate, filled, status;

    explicit OrderTexts(const ZyrJsonValue& v)
    {
        const ZyrJsonObject* o = v.objectPtr();
        if (!o)
            return;
        static const std::pair<std::string_view, std::string_view OrderTexts::*> kNames[] = {
            {"order_hash", &OrderTexts::hash},     {"sell_token", &OrderTexts::sellToken},
            {"buy_token", &OrderTexts::buyToken},  {"network", &OrderTexts::network},
            {"amount", &OrderTexts::amount},       {"rate", &OrderTexts::rate},
            {"created_unix", &OrderTexts::unixDate}, {"filled", &OrderTexts::filled},
            {"status", &OrderTexts::status}};
        // One walk over the members instead of a lookup a text.
        for (const auto& [key, member] : o->members()) {
            for (const auto& [name, field] : kNames) {
                if (key == name) {
                    if (const std::string* text = member.stringPtr())
                        this->*field = *text;
                    break;
                }
            }
        }
    }
};

QString s_qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The part's buffers are reserved by the caller (see readOrderList). The same rows, tokens
// and pairs as appendOrder gives for each order s_readNetworkOrders reads, but what orders of
// one network, tokens and status share (the texts, the side seen from the pairs, the row's
// kind) is made once: an order itself costs its own texts only.
void s_readNetwork(const QString& listNetwork, const ZyrJsonArray& list, const QList<DEX::InfoTokenPair>& pairs,
                   NetworkRead& part)
{
    QSet<OrderListRead::Tokens> seen;
    PairList listed(part.pairs, false);
    struct Kind {
        DEX::Order shared;  // network, tokens, status and side
        bool inverse = false;
        qint64 index = -1;  // in part.rows, once an order of the kind has a row
    };
    std::unordered_map<std::string, Kind> kinds;
    std::string key, scratch;
    const auto addToKey = [&key](std::string_view text) {
        const quint32 n = quint32(text.size());
        key.append(reinterpret_cast<const char*>(&n), sizeof n);
        key.append(text);
    };
    for (const ZyrJsonValue& v : list.elements()) {
        const OrderTexts t(v);
        key.clear();
        for (std::string_view text : {t.network, t.buyToken, t.sellToken, t.status})
            addToKey(text);
        auto found = kinds.find(key);
        if (found == kinds.end()) {
            Kind k;
            k.shared.network = s_qtext(t.network);
            k.shared.tokenBuy = s_qtext(t.buyToken);
            k.shared.tokenSell = s_qtext(t.sellToken);
            k.shared.tokenBuyOrigin = k.shared.tokenBuy;
            k.shared.tokenSellOrigin = k.shared.tokenSell;
            k.shared.status = s_qtext(t.status);
            k.inverse = s_inverse(k.shared.network, k.shared.tokenBuy, k.shared.tokenSell, pairs);
            k.shared.side = k.inverse ? QStringLiteral("Sell") : QStringLiteral("Buy");
            if (!k.inverse)
                listed.see(k.shared.tokenBuy, k.shared.tokenSell);
            OrderListRead::Tokens tokens{k.shared.network, k.shared.tokenBuy, k.shared.tokenSell};
            if (!seen.contains(tokens)) {
                seen.insert(tokens);
                part.tokens.append(std::move(tokens));
            }
            found = kinds.emplace(key, std::move(k)).first;
        }
        Kind& kind = found->second;
        const quint32 at = part.orders++;
        // The amount and rate texts go through buffers of the network's own (allocated once,
        // not twice an order).
        scratch.assign(t.amount);
        if (!ZyrCommonDexMethods::isCorrectAmountText(scratch))
            continue;
        if (kind.index < 0)
            kind.index = part.rows.kindIndexOf(ZyrOrderRows::kindOf(kind.shared, listNetwork));
        // The price as s_seeOrder sees it: the rate, or its inverse.
        QString inverted;
        if (kind.inverse)
            inverted = ZyrCommonDexMethods::invertValue(s_qtext(t.rate));
        const ZyrOrderRows::OwnText own[] = {
            {t.unixDate}, {t.hash}, {t.amount}, {t.rate, kind.inverse ? &inverted : nullptr}, {t.rate}, {t.filled}};
        part.rows.appendOrderOfKind(quint32(kind.index), at, own);
        if (kind.inverse)
            scratch = inverted.toStdString();
        else
            scratch.assign(t.rate);
        part.prices.emplace_back(scratch);
    }
}

}  // namespace

OrderListRead readOrderList(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, bool withDigest)
{
    OrderListRead read;
    const ZyrJsonObject* byNetwork = result.objectPtr();
    if (!byNetwork) {
        s_readOrderList(result, pairs, read.pairList, [](DEX::Order&&, const Zyr::Coin&, const QString&) {});
        read.shape = result.isNull() ? OrderListRead::Shape::None : OrderListRead::Shape::NotAList;
        read.pairList.clear();
        if (withDigest)
            read.digest = orderListDigest(result);
        return read;
    }
    qsizetype total = 0;
    const auto lists = s_networkLists(*byNetwork, total);
    // Each network's orders are read alone, on as many threads as pay (the lists are read
    // only), then joined in the list's order: the same rows, positions, tokens and pairs as
    // one pass over the list gives.
    // The parts' buffers are made here, about the size they take (some 64 bytes of texts an
    // order), so the reading threads allocate little that outlives the read: what they free
    // after a read is not kept by their allocator's arenas.
    std::vector<NetworkRead> parts(lists.size());
    for (size_t i = 0; i < lists.size(); ++i) {
        const qsizetype orders = lists[i].second->size();
        parts[i].rows.reserve(orders, orders * 64);
        parts[i].prices.reserve(size_t(orders));
    }
    // The digest asked for with the read: a large list's members are digested in the same pass
    // (the digest's parts after the reads', on whichever thread is free), a small one's here.
    std::optional<MemberDigests> digests;
    if (withDigest && total >= kOrdersReadTogether)
        digests.emplace(*byNetwork);
    else if (withDigest)
        read.digest = orderListDigest(result);
    const size_t reads = lists.size(), digestParts = digests ? digests->size() : 0;
    s_acrossThreads(reads + digestParts, total, [&](size_t i) {
        if (i < reads)
            s_readNetwork(QString::fromStdString(*lists[i].first), *lists[i].second, pairs, parts[i]);
        else
            digests->digestMember(i - reads);
    });
    if (digests)
        read.digest = digests->result();

    PairList listed(read.pairList);
    QSet<OrderListRead::Tokens> seen;
    std::vector<Zyr::Coin> prices;
    prices.reserve(size_t(total));
    qsizetype rows = 0, textBytes = 0;
    for (const NetworkRead& part : parts) {
        rows += part.rows.size();
        textBytes += part.rows.textBytes();
    }
    read.rows.reserve(rows, textBytes);  // one store of the size it ends with
    quint32 offset = 0;
    for (NetworkRead& part : parts) {
        for (OrderListRead::Tokens& tokens : part.tokens) {
            if (!seen.contains(tokens)) {
                seen.insert(tokens);
                read.tokens.append(std::move(tokens));
            }
        }
        for (const QString& pair : std::as_const(part.pairs))
            listed.seePair(pair);
        read.rows.appendRows(part.rows, offset);
        prices.insert(prices.end(), part.prices.begin(), part.prices.end());
        offset += part.orders;
        part = NetworkRead();
    }
    read.shape = OrderListRead::Shape::List;
    s_sortRows(read.rows, prices);
    return read;
}

OrderListRead seeOrderListFrom(const OrderListRead& read, const QList<DEX::InfoTokenPair>& pairs)
{
    OrderListRead seen;
    seen.shape = read.shape;
    seen.digest = read.digest;
    seen.tokens = read.tokens;
    if (read.shape != OrderListRead::Shape::List)
        return seen;
    // Each (network, buy, sell) first listed where its first order was, so the pairs come in
    // the order a read of the list names them.
    PairList listed(seen.pairList);
    for (const OrderListRead::Tokens& t : read.tokens)
        if (!s_inverse(t.network, t.buy, t.sell, pairs))
            listed.see(t.buy, t.sell);
    // The rows made again from their own texts, in the list's order, then sorted as a read is.
    const ZyrOrderRows& rows = read.rows;
    std::vector<Zyr::Coin> prices;
    prices.reserve(size_t(rows.size()));
    for (int r : rows.byPosition()) {
        const ZyrOrderKind& kind = rows.kind(r);
        DEX::Order order;
        order.hash = rows.own(r, ZyrOrderRows::Own::hash);
        order.tokenSell = kind.tokenSellOrigin;
        order.tokenBuy = kind.tokenBuyOrigin;
        order.tokenSellOrigin = kind.tokenSellOrigin;
        order.tokenBuyOrigin = kind.tokenBuyOrigin;
        order.network = kind.network;
        order.amount = rows.own(r, ZyrOrderRows::Own::amount);
        order.rateOrigin = rows.own(r, ZyrOrderRows::Own::rateOrigin);
        order.unixDate = rows.own(r, ZyrOrderRows::Own::unixDate);
        order.filled = rows.own(r, ZyrOrderRows::Own::filled);
        order.status = kind.status;
        const Zyr::Coin price =
            s_seeOrder(order, s_inverse(order.network, order.tokenBuy, order.tokenSell, pairs));
        seen.rows.appendOrder(order, rows.position(r), kind.listNetwork);
        prices.push_back(price);
    }
    s_sortRows(seen.rows, prices);
    return seen;
}

}  // namespace ZyrExchangeModuleReaders
