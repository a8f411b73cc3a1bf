/*
 * Turns the node's JSON replies about orders, order summaries, trade events and migration orders
 * into lists of records. Each parse method passes raw bytes through resultOf(), which checks size
 * and shape, and hands the value to its read method; the read methods also accept an already
 * parsed value. A read method clears the list, takes the time once, finds the record array with
 * s_recordsOf() and lets s_readEach() run its lambda on every element. Element remembers the first
 * key of a wrong type, so one unusable element is logged and skipped while the others are kept.
 */
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"
#include "app/core/zyr_clock_now.h"

#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "app/json/rfc2822_date.h"
#include "app/ui/common/zyr_json_reading.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr auto kTag = "[SrvDexOrdersWorker]";
constexpr auto kFullDate = "dd.MM.yyyy HH:mm:ss";

// --- Amounts: the coin calculator's rule (a text with a point is coins, plain digits are
// mivanto) and its canonical coin text. The node writes every amount with a point.

Zyr::Coin s_coin(const QString& text) { return Zyr::Coin(text.toStdString()); }
QString s_text(const Zyr::Coin& c) { return QString::fromStdString(c.toCoinsString()); }
QString s_add(const QString& a, const QString& b) { return s_text(s_coin(a) + s_coin(b)); }
QString s_subtract(const QString& a, const QString& b) { return s_text(s_coin(a) - s_coin(b)); }
QString s_multiply(const QString& a, const QString& b) { return s_text(s_coin(a) * s_coin(b)); }
QString s_divide(const QString& a, const QString& b) { return s_text(s_coin(a) / s_coin(b)); }

// A price to convert by: not empty, not "0", and not an amount of zero (the node writes
// zero as "0.0"), so no conversion ever divides by zero.
bool s_usablePrice(const QString& price)
{
    return !price.isEmpty() && price != QLatin1String("0") && !Zyr::U256::isZero(s_coin(price).value());
}

// --- One array element. A key that is absent or null reads as its empty value; a key of
// the wrong JSON type where a text belongs makes the element unusable (bad() names it).
class Element {
public:
    explicit Element(const ZyrJsonObject& object) : m_o(object) {}

    // A wrong type does not stop the reading: the key is noted and an empty text returned. A
    // caller can thus read all its keys in a row, but must check bad() after the last text read
    // and before using the values.
    QString text(const char* key)
    {
        const ZyrJsonValue v = m_o.value(key);
        if (v.isString())
            return QString::fromStdString(v.toString());
        if (!v.isNull() && !m_bad)
            m_bad = key;
        return {};
    }
    // A text or a number, the number in its shortest decimal form.
    QString textOrNumber(const char* key)
    {
        // The shortest form keeps a number as it was written: 0.1 reads as "0.1", not as the long
        // expansion of its binary value. Types other than text and number go on to text(), which
        // marks the element.
        const ZyrJsonValue v = m_o.value(key);
        if (ZyrJsonReading::isNumber(v))
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        return text(key);
    }
    // The text before the first blank: "12.5 ZORB" reads as "12.5".
    QString firstWord(const char* key) { return text(key).section(QLatin1Char(' '), 0, 0); }
    bool has(const char* key) const { return m_o.contains(key); }
    bool isNumber(const char* key) const { return ZyrJsonReading::isNumber(m_o.value(key)); }
    bool flag(const char* key) const { return ZyrJsonReading::flag(m_o.value(key)); }
    // The numeric readers are const and never mark the element: a wrong type costs the one value,
    // which becomes 0, and not the whole record.
    double number(const char* key) const { return ZyrJsonReading::number(m_o.value(key)); }
    // A number, or a decimal text ("12.5"); else 0.
    double numberOrText(const char* key) const
    {
        const ZyrJsonValue v = m_o.value(key);
        if (v.isString()) {
            bool ok = false;
            const double d = QString::fromStdString(v.toString()).trimmed().toDouble(&ok);
            return ok && std::isfinite(d) ? d : 0.0;
        }
        return number(key);
    }
    // A whole number that fits an int; anything else (33.3 included) is 0.
    int whole(const char* key) const
    {
        const ZyrJsonValue v = m_o.value(key);
        if (!ZyrJsonReading::isNumber(v))
            return 0;
        const double d = v.toDouble();
        // NaN differs from its own truncation and infinity fails the range, so both are refused
        // before the cast, which would be undefined for them.
        if (d != std::trunc(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return 0;
        return static_cast<int>(d);
    }
    // A whole percent as a number, or as the node's percent text "25.00" (cut to 25).
    int percent(const char* key) const
    {
        // The two forms round differently: the text "33.3" is cut to 33, while the number 33.3
        // goes through whole() and gives 0. Cutting also keeps "99.99" at 99, so text reads as 100
        // only once the percentage has reached it.
        if (!m_o.value(key).isString())
            return whole(key);
        const double d = numberOrText(key);
        return d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max() ? static_cast<int>(d) : 0;
    }
    // Seconds: a number (cut to whole), or a text of decimal digits; else 0.
    qint64 seconds(const char* key) const
    {
        const ZyrJsonValue v = m_o.value(key);
        if (ZyrJsonReading::isNumber(v)) {
            const double d = v.toDouble();
            // The bound lies a little under the largest qint64, about 9.22e18, so the cast is
            // defined for every value let through.
            return std::isfinite(d) && std::fabs(d) < 9.0e18 ? static_cast<qint64>(d) : 0;
        }
        // toLongLong() gives 0 for a text it cannot read whole, so "12.5" is 0 and not 12.
        return v.isString() ? QString::fromStdString(v.toString()).toLongLong() : 0;
    }
    const char* bad() const { return m_bad; }

private:
    // A reference, not a copy: the JSON object must outlive its Element.
    const ZyrJsonObject& m_o;
    // Points at the key passed in, which is a string literal at the call sites, so nothing owns or
    // frees it. Null means every text read so far was usable.
    const char* m_bad = nullptr;
};

// The record array under key of a reply's "result" (the command client's data), or nothing
// (with the warning said) when the result holds none. Null is a reply already refused (and
// said so): nothing, silently.
std::optional<ZyrJsonArray> s_recordsOf(const ZyrJsonValue& result, const char* key)
{
    // resultOf() has already logged most causes of a Null, so staying silent here avoids a second
    // warning for the same reply.
    if (result.isNull())
        return std::nullopt;
    ZyrJsonObject root;
    if (result.isArray()) {
        const ZyrJsonArray items = result.toArray();
        // An engaged but empty array, unlike nullopt: both leave the list empty, but this one is a
        // normal answer and is not logged.
        if (items.isEmpty())
            return ZyrJsonArray(); // the node had nothing to list
        if (!items.at(0).isObject()) {
            qWarning().noquote() << kTag << "Reply \"result\" holds no object; no" << key << "read";
            return std::nullopt;
        }
        // Only the first element of a "result" array is searched for the key; later ones are
        // ignored.
        root = items.at(0).toObject();
    } else if (result.isObject()) {
        root = result.toObject();
    } else {
        qWarning().noquote() << kTag << "Reply \"result\" holds no object; no" << key << "read";
        return std::nullopt;
    }
    const ZyrJsonValue records = root.value(key);
    // An absent key ends here too, because it reads as Null and not as an array.
    if (!records.isArray()) {
        qWarning().noquote() << kTag << "Reply has no" << key << "array";
        return std::nullopt;
    }
    return records.toArray();
}

// Calls read(element) for each element that is an object; read returns the record, or
// nothing after naming the reason in its Element. Refused elements are logged and skipped.
template <class T, class Read>
void s_readEach(const std::optional<ZyrJsonArray>& records, const char* what, QList<T>& out, Read read)
{
    // The list is only appended to here. Clearing it is left to the read methods, which do so
    // before this call, so a refused reply leaves an empty list and not the previous rows.
    if (!records)
        return;
    out.reserve(records->size());
    const std::vector<ZyrJsonValue>& elements = records->elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const ZyrJsonObject* object = elements[i].objectPtr();
        if (!object) {
            // The logged index is the position in the reply, which runs ahead of the position in
            // the list once an element has been skipped.
            qWarning().noquote() << kTag << what << i << "skipped: not an object";
            continue;
        }
        // A new Element for each object, so a bad key in one record cannot condemn the next.
        Element e(*object);
        const char* missing = nullptr;
        // A reader that returns nothing must either set missing or have met a text of the wrong
        // type, since the last branch below takes its reason from bad().
        std::optional<T> record = read(e, missing);
        if (record) {
            out.append(std::move(*record));
        } else if (missing) {
            qWarning().noquote() << kTag << what << i << "skipped: no" << missing;
        } else {
            qWarning().noquote() << kTag << what << i << "skipped:" << e.bad() << "is not a text";
        }
    }
}

// The zone offset named at the end of a node date ("+0300", "-0130"); 0 for a zone name.
int s_zoneOffset(const QString& text)
{
    // Takes the last blank-separated word. "+0300" becomes 300, then 3 hours and 0 minutes, 10800
    // seconds; "-0130" becomes 130, then 1 hour and 30 minutes, -5400 seconds. "GMT" fails the
    // length test and gives 0.
    const QString zone = text.trimmed().section(QLatin1Char(' '), -1);
    if (zone.size() != 5 || (zone[0] != QLatin1Char('+') && zone[0] != QLatin1Char('-')))
        return 0;
    bool ok = false;
    // toInt() reads in base 10 by default, so the leading zero of "0300" does not make it octal.
    const int hhmm = zone.mid(1).toInt(&ok);
    if (!ok)
        return 0;
    const int seconds = (hhmm / 100) * 3600 + (hhmm % 100) * 60;
    return zone[0] == QLatin1Char('-') ? -seconds : seconds;
}

QString s_localFullDate(qint64 seconds)
{
    // Written in the machine's local time zone, unlike an order's creation date, which keeps the
    // offset the node wrote. A zero or negative time gives an empty text.
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).toString(QLatin1StringView(kFullDate)) : QString();
}

// The pair fields every record read for the current pair carries.
template <class T>
void s_setPair(T& record, const QString& base, const QString& quote, const QString& network)
{
    // Migration orders do not use this helper, because each of them names its own tokens and
    // network.
    record.pair = QStringLiteral("%1/%2").arg(base, quote);
    record.network = network;
    record.baseToken = base;
    record.quoteToken = quote;
}

qint64 s_systemNow() { return ZyrClock::secsSinceEpoch(); }

} // namespace

// An empty clock is replaced by the system one, so now() can call m_clock without a check.
ZyrSrvDexReplyReader::ZyrSrvDexReplyReader(const QString& baseToken, const QString& quoteToken, const QString& network,
                                           Clock clock)
    : m_baseToken(baseToken), m_quoteToken(quoteToken), m_network(network), m_clock(clock ? clock : &s_systemNow)
{
}

qint64 ZyrSrvDexReplyReader::now() const { return m_clock(); }

QString ZyrSrvDexReplyReader::formatDate(qint64 timestamp) const { return formatDate(timestamp, now()); }

// Whole units, cut and not rounded: an age of 59 is "59s ago", 60 and 119 are both "1m ago", 86400
// is "1d ago" and 604799 is "6d ago". From 604800 seconds, seven days, the local calendar date is
// shown. A time of 0 or less counts as unknown and gives an empty text.
QString ZyrSrvDexReplyReader::formatDate(qint64 timestamp, qint64 now)
{
    if (timestamp <= 0)
        return {};
    const qint64 age = now - timestamp;
    if (age <= 59)
        return QStringLiteral("%1s ago").arg(age);
    if (age <= 3599)
        return QStringLiteral("%1m ago").arg(age / 60);
    if (age <= 86399)
        return QStringLiteral("%1h ago").arg(age / 3600);
    if (age <= 604799)
        return QStringLiteral("%1d ago").arg(age / 86400);
    return QDateTime::fromSecsSinceEpoch(timestamp).toString(QStringLiteral("dd.MM.yy"));
}

// Gives the value the read methods expect: the content of "result", the whole object when it has
// no such key, or Null for a refused reply.
ZyrJsonValue ZyrSrvDexReplyReader::resultOf(const QByteArray& json, qsizetype maxBytes, bool emptyWarns)
{
    if (json.isEmpty()) {
        if (emptyWarns)
            qWarning().noquote() << kTag << "Empty reply";
        return {};
    }
    // Checked before parsing, so an oversized reply costs no parsing work. A reply of exactly
    // maxBytes is accepted.
    if (json.size() > maxBytes) {
        qWarning().noquote() << kTag << "Reply refused:" << json.size() << "bytes is over the limit of" << maxBytes;
        return {};
    }
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(json.constData(), static_cast<size_t>(json.size()));
    if (doc.hasError() || !doc.isObject()) {
        qWarning().noquote() << kTag << "Reply is no JSON object";
        return {};
    }
    const ZyrJsonObject root = doc.object();
    // Lets a bare object such as {"orders": [...]} be read just like one wrapped in "result".
    if (!root.contains("result"))
        return doc.root();
    const ZyrJsonValue result = root.value("result");
    // Said here because s_recordsOf() passes over a Null without a word.
    if (result.isNull())
        qWarning().noquote() << kTag << "Reply \"result\" holds no object";
    return result;
}

void ZyrSrvDexReplyReader::parseOrders(const QByteArray& json, QList<ZyrSrvDexOrderItem>& orders,
                                       qsizetype maxBytes) const
{
    readOrders(resultOf(json, maxBytes, true), orders);
}

void ZyrSrvDexReplyReader::parseSummary(const QByteArray& json, QList<ZyrSrvDexOrderHistoryItem>& summaries) const
{
    readSummary(resultOf(json), summaries);
}

void ZyrSrvDexReplyReader::parseTradeEvents(const QByteArray& json, QList<ZyrSrvDexTradeHistoryItem>& events) const
{
    readTradeEvents(resultOf(json), events);
}

void ZyrSrvDexReplyReader::parseMigrationOrders(const QByteArray& json, QList<ZyrSrvXchangeOrderItem>& orders) const
{
    readMigrationOrders(resultOf(json), orders);
}

void ZyrSrvDexReplyReader::readOrders(const ZyrJsonValue& result, QList<ZyrSrvDexOrderItem>& orders) const
{
    orders.clear();
    // One reading of the clock serves the whole list, so two orders of the same second cannot show
    // different ages.
    const qint64 current = now();
    s_readEach(s_recordsOf(result, "orders"), "Order", orders,
               [&](Element& e, const char*& missing) -> std::optional<ZyrSrvDexOrderItem> {
                   // When both keys are absent, "root" is the one named in the log.
                   if (!e.has("root") || !e.has("price")) {
                       missing = e.has("root") ? "price" : "root";
                       return std::nullopt;
                   }
                   ZyrSrvDexOrderItem o;
                   o.hash = e.text("root");
                   o.tailHash = e.text("tail");
                   // Lower case is needed by the comparison with "bid" further down; "BID" would
                   // otherwise be converted as an ask.
                   o.side = e.text("side").toLower();
                   o.price = e.text("price");
                   o.valueSell = e.text("value_sell");
                   o.seller = e.text("seller");
                   o.filledPct = e.number("filled_pct");
                   o.amountTotal = e.text("locked_initial");
                   const QString created = e.text("created");
                   o.minFillPct = e.whole("min_fill_pct");
                   const bool fromOrigin = e.flag("min_fill_from_origin");
                   const QString minFillValue = e.text("min_fill_value");
                   if (e.bad())
                       return std::nullopt;
                   // Without an initial amount the remaining one stands in for it. This has to
                   // precede the subtraction, which then gives zero spent, so the order shows as
                   // unfilled.
                   if (o.amountTotal.isEmpty())
                       o.amountTotal = o.valueSell;

                   // What has gone is the initial amount less what remains. For a bid with 100 at
                   // first, 40 left and a price of 2, 60 is spent, so filled is 30 and amount is
                   // 20. For an ask with 10 at first, 4 left and the same price, 6 is spent, so
                   // filled is 12 and amount is 8.
                   const QString spent = s_subtract(o.amountTotal, o.valueSell);
                   // Tested before the side, because the bid branch divides by the price. Without
                   // a usable price the remaining amount is shown unconverted.
                   if (!s_usablePrice(o.price)) {
                       o.filled = QStringLiteral("0");
                       o.amount = o.valueSell;
                   } else if (o.side == QLatin1String("bid")) {
                       o.filled = s_divide(spent, o.price);
                       o.amount = s_divide(o.valueSell, o.price);
                   } else {
                       o.filled = s_multiply(spent, o.price);
                       o.amount = s_multiply(o.valueSell, o.price);
                   }

                   long long seconds = 0;
                   // A date that is absent or cannot be parsed does not drop the order; its
                   // timestamp and full date simply stay as the record was created.
                   if (!created.isEmpty() && Zyr::parseRfc2822(created.toStdString(), seconds)) {
                       o.timestamp = seconds;
                       // The timestamp is absolute and serves sorting and age, while the full date
                       // is printed at the node's own offset: 12:00:00 +0300 shows as 12:00:00 on
                       // any machine.
                       o.fullDate = QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC, s_zoneOffset(created))
                                        .toString(QLatin1StringView(kFullDate));
                   }
                   o.date = formatDate(o.timestamp, current);
                   s_setPair(o, m_baseToken, m_quoteToken, m_network);

                   // Exactly 100 is "aon" whatever the origin flag says. Another positive value,
                   // say 25, gives "min_from_origin" with the flag and "min_percent" without it,
                   // and only these two keep the minimum value. whole() turns a fraction or a text
                   // into 0, which ends as "any".
                   if (o.minFillPct == 100) {
                       o.minFillPolicy = QStringLiteral("aon");
                   } else if (o.minFillPct > 0) {
                       o.minFillPolicy = fromOrigin ? QStringLiteral("min_from_origin") : QStringLiteral("min_percent");
                       o.minFillValue = minFillValue;
                   } else {
                       o.minFillPolicy = QStringLiteral("any");
                   }
                   return o;
               });
    // Newest first. The stable sort keeps orders of the same second in the order of the reply, so
    // rows do not change places between refreshes of the same data.
    std::stable_sort(orders.begin(), orders.end(),
                     [](const ZyrSrvDexOrderItem& a, const ZyrSrvDexOrderItem& b) { return a.timestamp > b.timestamp; });
}

void ZyrSrvDexReplyReader::readSummary(const ZyrJsonValue& result, QList<ZyrSrvDexOrderHistoryItem>& summaries) const
{
    summaries.clear();
    const qint64 current = now();
    s_readEach(s_recordsOf(result, "summary"), "Summary", summaries,
               [&](Element& e, const char*&) -> std::optional<ZyrSrvDexOrderHistoryItem> {
                   ZyrSrvDexOrderHistoryItem s;
                   s.orderRoot = e.text("order_root");
                   s.lastTxHash = e.text("tail");
                   s.status = e.text("state");
                   s.filledPercent = e.percent("filled_pct");
                   s.side = e.text("side").toLower();
                   s.createdTs = e.seconds("ts_created");
                   s.lastEventTs = e.seconds("ts_last");
                   s.seller = e.text("seller");
                   s.lastEvent = e.text("last_event");
                   s.price = e.text("rate");
                   // These amounts may carry a token name after a blank, which has to be cut off
                   // before the coin arithmetic below.
                   const QString spent = e.firstWord("spent");
                   s.filledAmount = e.firstWord("received");
                   s.lockedCurrent = e.firstWord("remained");
                   s.unlockedAmount = e.firstWord("unlocked");
                   // Every text has been read by now, and no amount has been computed from one
                   // that was replaced by an empty value.
                   if (e.bad())
                       return std::nullopt;

                   s_setPair(s, m_baseToken, m_quoteToken, m_network);
                   s.createdDate = formatDate(s.createdTs, current);
                   s.lastEventDate = formatDate(s.lastEventTs, current);
                   // The full date belongs to the last event, not to the creation of the order.
                   s.fullDate = s_localFullDate(s.lastEventTs);
                   // Spent 60 and remained 40 make a total of 100; the unlocked amount is not part
                   // of it.
                   s.totalAmount = s_add(spent, s.lockedCurrent);
                   const QString& remained = s.lockedCurrent;
                   // A remainder of 40 at a price of 2 becomes 20 for a bid and 80 for an ask.
                   // Unlike in readOrders(), a side that is neither is left unconverted, as is an
                   // order without a usable price.
                   if (s_usablePrice(s.price) && s.side == QLatin1String("bid"))
                       s.remainingAmount = s_divide(remained, s.price);
                   else if (s_usablePrice(s.price) && s.side == QLatin1String("ask"))
                       s.remainingAmount = s_multiply(remained, s.price);
                   else
                       s.remainingAmount = remained;
                   s.eventsCount = 0;
                   return s;
               });
}

void ZyrSrvDexReplyReader::readTradeEvents(const ZyrJsonValue& result, QList<ZyrSrvDexTradeHistoryItem>& events) const
{
    events.clear();
    const qint64 current = now();
    s_readEach(s_recordsOf(result, "events"), "Trade event", events,
               [&](Element& e, const char*&) -> std::optional<ZyrSrvDexTradeHistoryItem> {
                   ZyrSrvDexTradeHistoryItem t;
                   t.ts = e.seconds("ts");
                   t.tsStr = e.text("ts_str");
                   // Price, base and quote may come as numbers or texts; plain text() would reject
                   // the whole event for a number.
                   t.price = e.textOrNumber("price");
                   t.base = e.textOrNumber("base");
                   t.quote = e.textOrNumber("quote");
                   t.txHash = e.text("tx_hash");
                   t.prevTail = e.text("prev_tail");
                   t.orderRoot = e.text("order_root");
                   // Kept apart from t.side, which receives the opposite: "ASK" is lowered and
                   // becomes "bid", while any other value, an absent one included, becomes "ask".
                   const QString side = e.text("side").toLower();
                   t.seller = e.text("seller");
                   t.buyer = e.text("buyer");
                   t.type = e.text("type");
                   t.filledPct = e.percent("filled_pct");
                   if (e.bad())
                       return std::nullopt;

                   // The event names the order's side; the wallet took the other one.
                   t.side = side == QLatin1String("ask") ? QStringLiteral("bid") : QStringLiteral("ask");
                   t.role = QStringLiteral("buyer");
                   s_setPair(t, m_baseToken, m_quoteToken, m_network);
                   t.date = formatDate(t.ts, current);
                   t.fullDate = s_localFullDate(t.ts);
                   return t;
               });
}

void ZyrSrvDexReplyReader::readMigrationOrders(const ZyrJsonValue& result, QList<ZyrSrvXchangeOrderItem>& orders) const
{
    orders.clear();
    const qint64 current = now();
    // The key is in capitals here, unlike "orders" in readOrders().
    s_readEach(s_recordsOf(result, "ORDERS"), "Migration order", orders,
               [&](Element& e, const char*&) -> std::optional<ZyrSrvXchangeOrderItem> {
                   ZyrSrvXchangeOrderItem o;
                   o.hash = e.text("order_hash");
                   o.status = e.text("availability");
                   o.proposedAmount = e.text("proposed_amount");
                   o.remainingAmount = e.text("amount");
                   o.filledPct = e.numberOrText("filled");
                   o.tokenBuy = e.text("buy_token");
                   o.tokenSell = e.text("sell_token");
                   o.rate = e.text("rate");
                   o.network = e.text("network");
                   o.ownerAddr = e.text("owner_addr");
                   // A creation time given as a number is as good as its decimal text; only
                   // an order without one is dated now.
                   const bool numericTime = e.isNumber("created_unix");
                   // text() would mark a numeric time as a wrong type and lose the order, so it is
                   // called only when the value is no number. A value that is neither number nor
                   // text still refuses the element.
                   const QString createdUnix = numericTime ? QString() : e.text("created_unix");
                   o.fullDate = e.text("created");
                   const QString pairText = e.text("pair");
                   if (e.bad())
                       return std::nullopt;

                   // An absent time becomes the current one and shows as "0s ago". A text that is
                   // no whole number gives 0 instead, for which formatDate() returns an empty
                   // date.
                   if (numericTime)
                       o.timestamp = e.seconds("created_unix");
                   else
                       o.timestamp = createdUnix.isEmpty() ? current : createdUnix.toLongLong();
                   if (o.fullDate.isEmpty())
                       o.fullDate = pairText;
                   o.date = formatDate(o.timestamp, current);
                   // The token sold is the base and the token bought the quote, which fits the
                   // fixed "ASK" side below. That side is in capitals, while the other readers
                   // store lower case, so comparisons must allow for it.
                   o.baseToken = o.tokenSell;
                   o.quoteToken = o.tokenBuy;
                   o.amount = o.remainingAmount;
                   o.price = o.rate;
                   o.side = QStringLiteral("ASK");
                   return o;
               });
}
