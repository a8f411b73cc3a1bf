// The exchange-service reply readers; see zyr_xchange_readers.h.
#include "app/commands/xchange/zyr_xchange_readers.h"

#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "app/json/rfc2822_date.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <vector>

namespace ZyrXchangeReaders {

namespace {

// The tags are the class names of the commands, so a warning names the command and not the reader.
// invertRate has no tag of its own here, since two commands use it and pass theirs.
const char kOrdersTag[] = "ZyrGetXchangeOrdersList";
const char kPairsTag[] = "ZyrGetXchangeTokenPair";
const char kHistoryTag[] = "ZyrGetXchangeTokenPriceHistory";
const char kTxListTag[] = "ZyrGetXchangeTxList";

// The tag goes to the log as its category and again in brackets at the head of the text.
void warn(const char* tag, const std::string& text)
{
    ZyrLogMessage(ZYR_LOG_WARNING, tag) << std::string("[") + tag + "] " + text;
}

// The keys of a normalised order and where each comes from in the two order layouts; an
// empty source leaves the key out.
struct OrderKey {
    const char* key;
    const char* sellToken;  // the "sell_token"/"buy_token" layout
    const char* tokenSell;  // the "token_sell"/"token_buy" layout
};
// For example, "amount" comes from "remain_coins" in the first layout and from "amount_coins" in
// the second, while "pair" has no source in the second and is left out there. "rate", "network"
// and "filled" are not in the table because readOrders converts or makes them.
const OrderKey kOrderKeys[] = {
    {"order_hash", "order_hash", "order_hash"},   {"order_root", "order_root", "order_root"},
    {"sell_token", "sell_token", "token_sell"},   {"buy_token", "buy_token", "token_buy"},
    {"amount", "remain_coins", "amount_coins"},   {"amount_mivanto", "remain_mivanto", "amount_mivanto"},
    {"owner_addr", "seller_addr", "owner_addr"},  {"availability", "availability", "status"},
    {"pair", "pair", ""},                         {"proposed_amount", "remain_coins", "proposed_coins"},
};

// Checks the shape only, not the ranges: "99:00:00" passes here, "9:00:00" fails on its length.
bool isClockTime(const std::string& word)
{
    // HH:MM:SS and nothing after it (a "Z" or a fraction is another format).
    if (word.size() != 8 || word[2] != ':' || word[5] != ':')
        return false;
    // The six positions beside the two colons. The cast is needed because isdigit is undefined for
    // a negative char.
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        if (!std::isdigit(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

}  // namespace

void readOrders(const ZyrJsonValue& result, const std::string& network, ZyrJsonObject& out)
{
    const ZyrJsonArray* list = result.arrayPtr();
    if (!list) {
        warn(kOrdersTag, "Unknown problem");
        return;
    }
    if (list->isEmpty()) {
        warn(kOrdersTag, "resaltArray.isEmpty()");
        return;
    }
    // Only the first element of the reply is looked at; the orders are in its "orders" or "ORDERS"
    // member, and the lower-case one wins when both are there.
    const ZyrJsonObject first = list->at(0).toObject();
    const char* member = first.contains("orders") ? "orders" : first.contains("ORDERS") ? "ORDERS" : nullptr;
    if (!member) {
        warn(kOrdersTag, "!firstObject.contains(orders/ORDERS)");
        return;
    }
    ZyrJsonArray orders;
    const ZyrJsonArray items = first.value(member).toArray();
    for (const ZyrJsonValue& element : items.elements()) {
        const ZyrJsonObject order = element.toObject();
        // The layout is decided for each order, so one reply may mix both. An order that has both
        // token pairs is read in the first layout.
        const bool sellToken = order.contains("sell_token") && order.contains("buy_token");
        if (!sellToken && !(order.contains("token_sell") && order.contains("token_buy"))) {
            warn(kOrdersTag, "Unknown order format - missing token fields");
            continue;
        }
        // A faulty order costs only itself; the loop goes on and the rest are stored. Other
        // missing source fields bring no warning.
        if (!order.contains("order_hash") || !order.contains("rate")) {
            warn(kOrdersTag, "Missing required fields (order_hash, rate)");
            continue;
        }
        ZyrJsonObject normal;
        for (const OrderKey& k : kOrderKeys) {
            const char* source = sellToken ? k.sellToken : k.tokenSell;
            if (*source)
                normal.insert(k.key, order.value(source));
        }
        normal.insert("rate", order.value("rate").toString());
        normal.insert("network", network);
        // The first layout always reports "0"; the second gives filled_percent as whole-number
        // text, 40 as "40".
        normal.insert("filled", sellToken ? std::string("0") : std::to_string(order.value("filled_percent").toInt()));
        orders.append(std::move(normal));
    }
    // Stored even when every order was skipped: an empty array means the reply was read, a missing
    // key that it was not.
    out.insert(network, std::move(orders));
}

void readPairs(const ZyrJsonValue& result, const std::string& network, ZyrJsonArray& out)
{
    const ZyrJsonArray* list = result.arrayPtr();
    if (!list) {
        warn(kPairsTag, "Result is null");
        return;
    }
    // Unlike in readOrders, an empty array or a first element without pairs is passed over without
    // a warning.
    if (list->isEmpty())
        return;
    const ZyrJsonObject first = list->at(0).toObject();
    if (first.isEmpty() || !first.contains("tickers_pair"))
        return;
    const ZyrJsonArray items = first.value("tickers_pair").toArray();
    for (const ZyrJsonValue& element : items.elements()) {
        const ZyrJsonObject pair = element.toObject();
        // The field count is tested before the names, so an entry with an extra field is skipped
        // in silence; only a two-field entry with other names is warned about.
        if (pair.size() != 2)
            continue;
        if (!pair.contains("ticker_1") || !pair.contains("ticker_2")) {
            warn(kPairsTag, "The keys for the tokens have been changed.");
            continue;
        }
        ZyrJsonObject item;
        item.insert("tokenFrom", pair.value("ticker_1").toString());
        item.insert("tokenTo", pair.value("ticker_2").toString());
        item.insert("network", network);
        out.append(std::move(item));
    }
}

void readRateHistory(const ZyrJsonValue& result, bool reverse, ZyrJsonArray& out)
{
    const ZyrJsonArray* outer = result.arrayPtr();
    if (!outer) {
        warn(kHistoryTag, "Unknown problem");
        return;
    }
    if (outer->isEmpty())
        return;
    const ZyrJsonValue head = outer->at(0);
    // Takes a list nested in the outer array or the entries directly in it, told apart by the kind
    // of the first element. `list` may point into `head`, so `head` must live as long as the loop.
    const ZyrJsonArray* list = head.isArray() ? head.arrayPtr() : head.isObject() ? outer : nullptr;
    if (!list) {
        warn(kHistoryTag, "unexpected format");
        return;
    }
    for (const ZyrJsonValue& element : list->elements()) {
        const ZyrJsonObject entry = element.toObject();
        // Entries of another kind in the same list, skipped without a warning; only what passes
        // here must have the three fields below.
        if (entry.contains("limit") || !entry.contains("changed_coins"))
            continue;
        if (!entry.contains("hash") || !entry.contains("rate") || !entry.contains("ts_created")) {
            warn(kHistoryTag, "Structure or keys have changed.");
            continue;
        }
        const std::string created = entry.value("ts_created").toString();
        const std::string rate = entry.value("rate").toString();
        ZyrJsonObject point;
        point.insert("hash", entry.value("hash").toString());
        point.insert("date", created);
        // A date that can't be read gives "0" as the time, and the point is still kept with its
        // original text.
        point.insert("time", nodeTimeMillis(created));
        // A direct rate is passed on as the node wrote it, even if it is no number; only an
        // inverted one is checked, and becomes "0.0" when unusable.
        point.insert("rate", reverse ? invertRate(rate, kHistoryTag) : rate);
        out.append(std::move(point));
    }
}

// Every reason for reading nothing has its own warning text here, so the log shows at which level
// the reply differed.
void readTxList(const ZyrJsonValue& result, ZyrJsonArray& out)
{
    const ZyrJsonArray* list = result.arrayPtr();
    if (!list) {
        warn(kTxListTag, "The result block is empty, possibly an error.");
        return;
    }
    if (list->isEmpty()) {
        warn(kTxListTag, "The data attachment level has probably been changed.");
        return;
    }
    const ZyrJsonObject first = list->at(0).toObject();
    if (first.isEmpty()) {
        warn(kTxListTag, "An empty object was received");
        return;
    }
    if (!first.contains("transactions")) {
        warn(kTxListTag, "transactions not found");
        return;
    }
    const ZyrJsonArray items = first.value("transactions").toArray();
    for (const ZyrJsonValue& element : items.elements()) {
        const ZyrJsonObject tx = element.toObject();
        if (!tx.contains("hash"))
            continue;
        ZyrJsonObject item;
        // The hash is stored as the value it came as, not turned into text as readRateHistory
        // does.
        item.insert("hash", tx.value("hash"));
        out.append(std::move(item));
    }
}

// Checks the text with strtod, then rewrites it into a form the coin type reads as coins and
// divides there, so the quotient is not limited by a double's precision.
std::string invertRate(const std::string& rate, const char* tag)
{
    std::string lower = rate;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (rate.empty() || rate == "0" || rate == "-" || rate == "0.0" || lower == "nan" ||
        lower.find("inf") != std::string::npos)
        return "0.0";
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(rate.c_str(), &end);
    // strtod stops at the first character it can't use, so the end test refuses "1.5abc". A text
    // such as "1e999" overflows to infinity and is refused as well.
    if (end != rate.c_str() + rate.size() || !std::isfinite(value) || !(value > 0.0))
        return "0.0";
    // The coin type reads a text without a point as mivanto; a rate is a decimal number, so
    // it is handed over as plain decimal coin text.
    size_t start = rate.find_first_not_of(" \t\n\v\f\r+");
    // strtod accepts leading white space and a plus sign, so both are cut off here: " +2" goes on
    // as "2".
    std::string decimal = start == std::string::npos ? std::string() : rate.substr(start);
    if (decimal.find_first_of("eExXpP") != std::string::npos) {
        // Exponent and hexadecimal texts are written out from the parsed value: "1e-3" becomes
        // "0.001000000000000000". The largest double has 309 digits before the point, so with 18
        // after it the text fits the buffer.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.18f", value);
        decimal = buffer;
    } else if (decimal.find('.') == std::string::npos) {
        // Turns "2" into "2.0"; the branches below make "0.5" of ".5" and "2.0" of "2.".
        decimal += ".0";
    } else if (decimal.front() == '.') {
        decimal.insert(0, "0");
    }
    if (decimal.back() == '.')
        decimal += "0";
    // The readers promise never to throw, so an exception from the coin type ends here as a
    // warning and "0.0".
    try {
        const Zyr::Coin divisor(decimal);
        if (divisor.toMivantoString() == "0")
            return "0.0";  // below one mivanto: no finite coin inverse
        // The "1.0" needs its point for the same reason as the divisor: without it the text would
        // be read as mivanto.
        return (Zyr::Coin(std::string("1.0")) / divisor).toCoinsString();
    } catch (const std::exception&) {
        warn(tag, "Exception in Zyr::Coin division with rate: " + rate);
        return "0.0";
    }
}

// "Mon, 02 Jan 2023 10:00:00 GMT" gives 1672653600 seconds and so "1672653600000".
std::string nodeTimeMillis(const std::string& text)
{
    std::istringstream words(text);
    std::vector<std::string> parts;
    std::string word;
    // The size is tested before the next word is read, so reading stops after the clock time. A
    // zone word behind it is never looked at and can't shift the result.
    while (parts.size() < 5 && words >> word)
        parts.push_back(word);
    if (parts.size() < 5 || !isClockTime(parts[4]))
        return "0";
    long long seconds = 0;
    // The words are joined again with single spaces, so extra white space in the node's text does
    // no harm.
    if (!Zyr::parseNodeDateTime(parts[0] + " " + parts[1] + " " + parts[2] + " " + parts[3] + " " + parts[4], seconds))
        return "0";
    return std::to_string(seconds * 1000);
}

}  // namespace ZyrXchangeReaders
