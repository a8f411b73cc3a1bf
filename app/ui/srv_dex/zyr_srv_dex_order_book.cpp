#include "app/ui/srv_dex/zyr_srv_dex_order_book.h"

#include "app/json/coin.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/srv_dex/zyr_dex_number_texts.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"


#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

namespace {

using u128 = unsigned __int128;

constexpr u128 kScale = 1000000000000000000ULL; // mivanto per coin
constexpr qint64 kMaxOrdersPerLevel = 1000000000;

// Eight UTF-16 decimal digits as their value; false when one of them is not a digit. The
// digits are checked and narrowed to bytes in one vector step, then combined by the usual
// multiply-and-shift of eight digit bytes.
bool s_eightDigits(const char16_t* p, unsigned long long& out)
{
#if defined(__SSE2__)
    const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi16('0'));
    // Anything else than '0'..'9' leaves a lane above 9 (below '0' it wraps around).
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(d, _mm_set1_epi16(9)), _mm_setzero_si128())) != 0xFFFF)
        return false;
    // Digit i in byte i: the first (most significant) digit in the lowest byte.
    auto v = static_cast<unsigned long long>(_mm_cvtsi128_si64(_mm_packus_epi16(d, d)));
    v = v * 10 + (v >> 8); // pairs of digits in every other byte
    constexpr unsigned long long kMask = 0x000000FF000000FFULL;
    constexpr unsigned long long kMul1 = 0x000F424000000064ULL; // 100 + (1000000 << 32)
    constexpr unsigned long long kMul2 = 0x0000271000000001ULL; // 1 + (10000 << 32)
    out = (((v & kMask) * kMul1) + (((v >> 16) & kMask) * kMul2)) >> 32;
    out &= 0xFFFFFFFFULL;
    return true;
#else
    unsigned long long v = 0;
    for (int i = 0; i < 8; ++i) {
        const unsigned d = unsigned(p[i]) - u'0';
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
#endif
}

// A plain decimal text as a count of mivanto when it fits 128 bits exactly (at most 18
// fraction digits, at most 19 integer digits). Runs three times per order-book level.
bool s_parseFast(QStringView text, u128& out)
{
    static constexpr unsigned long long kPow10[19] = {1ULL,
                                                      10ULL,
                                                      100ULL,
                                                      1000ULL,
                                                      10000ULL,
                                                      100000ULL,
                                                      1000000ULL,
                                                      10000000ULL,
                                                      100000000ULL,
                                                      1000000000ULL,
                                                      10000000000ULL,
                                                      100000000000ULL,
                                                      1000000000000ULL,
                                                      10000000000000ULL,
                                                      100000000000000ULL,
                                                      1000000000000000ULL,
                                                      10000000000000000ULL,
                                                      100000000000000000ULL,
                                                      1000000000000000000ULL};
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    unsigned long long whole = 0;
    int intDigits = 0;
    for (; c != end && *c != u'.'; ++c, ++intDigits) {
        const unsigned d = unsigned(*c) - u'0';
        if (d > 9 || intDigits == 19)
            return false;
        whole = whole * 10 + d;
    }
    unsigned long long frac = 0;
    int fracDigits = 0;
    if (c != end) {
        ++c;
        if (end - c > 18)
            return false; // more than 18 fraction digits, or not a plain decimal
        fracDigits = int(end - c);
        for (unsigned long long eight = 0; end - c >= 8; c += 8) {
            if (!s_eightDigits(c, eight))
                return false;
            frac = frac * 100000000ULL + eight;
        }
        for (; c != end; ++c) {
            const unsigned d = unsigned(*c) - u'0';
            if (d > 9)
                return false;
            frac = frac * 10 + d;
        }
    }
    if (intDigits == 0 && fracDigits == 0)
        return false;
    out = u128(whole) * kScale + u128(frac) * kPow10[18 - fracDigits];
    return true;
}

// The amount of a text: fixed point when it fits, else the 256-bit amount (a text without a
// point is whole coins); 0 for a text that is not a plain decimal.
uint256_t s_amount(const QString& text)
{
    u128 v = 0;
    if (s_parseFast(text, v))
        return uint256_t{0, v};
    if (!ZyrSrvDexOrderBook::isPlainDecimal(text))
        return uint256_0;
    std::string s = text.toStdString();
    if (s.find('.') == std::string::npos)
        s += ".0";
    return Zyr::Coin(s).value();
}

QString s_coinText(const uint256_t& v)
{
    if (v.hi != 0)
        return QString::fromStdString(Zyr::Coin(v).toCoinsString());
    char buf[ZyrDexNumberTexts::kFixedTextSize];
    return QString::fromLatin1(buf, ZyrDexNumberTexts::writeFixed(v.lo, buf));
}

double s_toDouble(const uint256_t& v)
{
    return (double(v.hi) * 340282366920938463463374607431768211456.0 + double(v.lo)) / 1e18;
}

// a + b, or the largest amount when the sum overflows 256 bits. Inline: it runs twice per level.
uint256_t s_sum(const uint256_t& a, const uint256_t& b)
{
    uint256_t out;
    out.lo = a.lo + b.lo;
    const uint128_t carry = out.lo < a.lo ? 1 : 0;
    const uint128_t hi = a.hi + b.hi;
    out.hi = hi + carry;
    if (hi < a.hi || out.hi < hi)
        return uint256_max;
    return out;
}

// The places of prices below 2^64, ordered from the highest price down: a least-significant
// digit radix sort, a byte per pass, passes in which every key has the same byte skipped.
std::vector<quint32> s_placesByPriceDescending(const std::vector<quint64>& prices)
{
    const size_t n = prices.size();
    std::vector<quint32> order(n);
    std::vector<quint32> spare(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = quint32(i);
    for (int shift = 0; shift < 64; shift += 8) {
        size_t count[256] = {};
        for (quint64 p : prices)
            ++count[0xFF - ((p >> shift) & 0xFF)]; // descending: the complement's byte
        if (count[0xFF - ((prices[0] >> shift) & 0xFF)] == n)
            continue;
        size_t start = 0;
        for (size_t& c : count)
            start += std::exchange(c, start);
        for (quint32 at : order)
            spare[count[0xFF - ((prices[at] >> shift) & 0xFF)]++] = at;
        order.swap(spare);
    }
    return order;
}

// Inline comparisons: they run once or more per level.
bool s_less(const uint256_t& a, const uint256_t& b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

// floor(price / precision) * precision; zero when the precision is zero.
uint256_t s_round(const uint256_t& price, const uint256_t& precision)
{
    if (Zyr::U256::isZero(precision))
        return uint256_0;
    if (price.hi == 0 && precision.hi == 0) {
        if ((price.lo | precision.lo) >> 64 == 0) { // a native division
            const auto p = static_cast<quint64>(price.lo);
            const auto q = static_cast<quint64>(precision.lo);
            return uint256_t{0, p / q * q};
        }
        return uint256_t{0, price.lo / precision.lo * precision.lo};
    }
    return Zyr::U256::mulLow(Zyr::U256::div(price, precision), precision);
}

// The most groups a side prepared from the highest price down can make at precision q:
// its levels, or fewer when the steps between its highest and lowest group are fewer.
template <class KeyOf>
size_t s_groupsAtMost(const ZyrSrvDexOrderBook::PreparedSide& prepared, const uint256_t& q, const KeyOf& keyOf)
{
    if (prepared.empty() || Zyr::U256::isZero(q))
        return prepared.size();
    const uint256_t highest = keyOf(prepared.front().price);
    const uint256_t lowest = keyOf(prepared.back().price);
    if (highest.hi != 0 || q.hi != 0)
        return prepared.size();
    const uint128_t steps = (highest.lo - lowest.lo) / q.lo;
    return steps < prepared.size() ? size_t(steps) + 1 : prepared.size();
}

// The count of a level: a whole number (a fraction that is one included), else 1.
qint64 s_orders(const ZyrJsonValue& orders)
{
    if (orders.isInt())
        return orders.toInt64();
    const double d = orders.toDouble();
    if (!orders.isDouble() || !(d >= -9.2e18 && d <= 9.2e18) || d != static_cast<double>(static_cast<qint64>(d)))
        return 1;
    return static_cast<qint64>(d);
}

QList<ZyrSrvDexOrderBookItem> s_levels(const ZyrJsonValue& value, const QString& side, int& skipped)
{
    QList<ZyrSrvDexOrderBookItem> out;
    const ZyrJsonArray* list = value.arrayPtr();
    if (!list)
        return out;
    out.reserve(list->size());
    for (const ZyrJsonValue& element : list->elements()) {
        const ZyrJsonObject* o = element.objectPtr();
        ZyrSrvDexOrderBookItem level;
        if (o) {
            level.price = ZyrJsonReading::text(*o, "price");
            level.volumeBase = ZyrJsonReading::text(*o, "volume_base");
            level.volumeQuote = ZyrJsonReading::text(*o, "volume_quote");
        }
        if (!o || !ZyrSrvDexOrderBook::isPlainDecimal(level.price) ||
            !ZyrSrvDexOrderBook::isPlainDecimal(level.volumeBase)) {
            ++skipped;
            continue;
        }
        level.amount = level.volumeBase;
        level.total = level.volumeQuote;
        const ZyrJsonValue orders = o->value("orders");
        // A count far beyond any real book is capped so that sums of counts stay in range.
        level.ordersCount =
            ZyrJsonReading::isNumber(orders) ? std::clamp<qint64>(s_orders(orders), 0, kMaxOrdersPerLevel) : 1;
        level.side = side;
        out.append(std::move(level));
    }
    return out;
}

} // namespace

bool ZyrSrvDexOrderBook::isPlainDecimal(const QString& text)
{
    bool digitBefore = false;
    bool point = false;
    bool digitAfter = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char('.')) {
            if (point || !digitBefore)
                return false;
            point = true;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            (point ? digitAfter : digitBefore) = true;
        } else {
            return false;
        }
    }
    return digitBefore && (!point || digitAfter);
}

ZyrSrvDexOrderBook::Status ZyrSrvDexOrderBook::read(const QByteArray& json, ZyrSrvDexOrderBookReply& reply)
{
    if (json.size() > kMaxReplyBytes) {
        reply = ZyrSrvDexOrderBookReply{};
        return TooLarge;
    }
    return read(ZyrSrvDexTradeReader::parse(json), reply);
}

ZyrSrvDexOrderBook::Status ZyrSrvDexOrderBook::read(const ZyrJsonValue& answer, ZyrSrvDexOrderBookReply& reply)
{
    reply = ZyrSrvDexOrderBookReply{};
    if (!answer.isObject() && !answer.isArray())
        return NotJson;
    const ZyrJsonObject data = ZyrSrvDexTradeReader::container(answer.toObject());
    if (data.isEmpty())
        return Empty;
    reply.bestAsk = ZyrJsonReading::text(data, "best_ask");
    reply.bestBid = ZyrJsonReading::text(data, "best_bid");
    reply.spread = ZyrJsonReading::text(data, "spread");
    reply.mid = ZyrJsonReading::text(data, "mid");
    reply.asks = s_levels(data.value("asks"), QStringLiteral("ask"), reply.skippedLevels);
    reply.bids = s_levels(data.value("bids"), QStringLiteral("bid"), reply.skippedLevels);
    return Ok;
}

int ZyrSrvDexOrderBook::orderOfMagnitude(const QString& text)
{
    const qsizetype d0 = text.indexOf(QLatin1Char('.'));
    const qsizetype d = d0 < 0 ? text.size() : d0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return int(i < d ? d - i - 1 : d - i);
    }
    return 0;
}

QString ZyrSrvDexOrderBook::powerOfTenString(int e)
{
    if (e >= 0)
        return QLatin1Char('1') + QString(e, QLatin1Char('0'));
    return QStringLiteral("0.") + QString(-e - 1, QLatin1Char('0')) + QLatin1Char('1');
}

QString ZyrSrvDexOrderBook::fiveTimesPowerOfTenString(int e)
{
    if (e >= 0)
        return QLatin1Char('5') + QString(e, QLatin1Char('0'));
    return QStringLiteral("0.") + QString(-e - 1, QLatin1Char('0')) + QLatin1Char('5');
}

QStringList ZyrSrvDexOrderBook::precisionSteps(int l)
{
    QStringList steps;
    for (int e = l - 6; e <= l - 1; ++e) {
        const QString step = powerOfTenString(std::max(e, -18));
        if (!steps.contains(step))
            steps.append(step);
    }
    if (l - 3 >= -18) {
        const qsizetype at = steps.indexOf(powerOfTenString(l - 3));
        const QString five = fiveTimesPowerOfTenString(l - 3);
        if (at >= 0 && !steps.contains(five))
            steps.insert(at + 1, five);
    }
    return steps;
}

QString ZyrSrvDexOrderBook::roundPrice(const QString& price, const QString& precision)
{
    if (price.isEmpty() || precision.isEmpty())
        return price;
    const uint256_t p = s_amount(price);
    const uint256_t q = s_amount(precision);
    if (Zyr::U256::compare(p, q) < 0)
        return QStringLiteral("0");
    return s_coinText(s_round(p, q));
}

ZyrSrvDexOrderBook::PreparedSide ZyrSrvDexOrderBook::prepare(const QList<ZyrSrvDexOrderBookItem>& levels)
{
    // The texts are read in the levels' order (their memory order); then only prices and
    // places are ordered (small records to move) and the numbers gathered in that order. A
    // node lists a side in price order already; only another order is sorted. Levels of one
    // price may end up in any order: a group sums them and takes its first level by index.
    // Whether a level's side is the first level's is noted here, where its record is read
    // anyway, so that grouping need not read the record again for it.
    PreparedSide read;
    read.reserve(size_t(levels.size()));
    const QString firstSide = levels.isEmpty() ? QString() : levels.first().side;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const ZyrSrvDexOrderBookItem& level = levels.at(i);
        const bool sameSide = level.side.constData() == firstSide.constData() || level.side == firstSide;
        read.push_back({s_amount(level.price), s_amount(level.amount), s_amount(level.total), level.ordersCount, i, sameSide});
    }
    const auto higherLevel = [](const PreparedLevel& a, const PreparedLevel& b) { return s_less(b.price, a.price); };
    if (std::is_sorted(read.begin(), read.end(), higherLevel))
        return read;
    PreparedSide out;
    out.reserve(read.size());
    constexpr uint128_t kBelow64 = uint128_t(1) << 64;
    const bool short64 = read.size() < (size_t(1) << 32) &&
                         std::all_of(read.begin(), read.end(), [](const PreparedLevel& l) { return l.price.hi == 0 && l.price.lo < kBelow64; });
    if (short64) {
        // Every price below about 18.4 coins (most books): a radix sort of 64-bit keys.
        std::vector<quint64> prices(read.size());
        for (size_t i = 0; i < read.size(); ++i)
            prices[i] = quint64(read[i].price.lo);
        for (quint32 at : s_placesByPriceDescending(prices))
            out.push_back(read[at]);
        return out;
    }
    const bool narrow = std::all_of(read.begin(), read.end(), [](const PreparedLevel& l) { return l.price.hi == 0; });
    if (narrow) {
        // Every price within 128 bits (any real book): one native comparison per step.
        struct Priced {
            uint128_t price;
            size_t at;
        };
        std::vector<Priced> priced;
        priced.reserve(read.size());
        for (size_t i = 0; i < read.size(); ++i)
            priced.push_back({read[i].price.lo, i});
        std::sort(priced.begin(), priced.end(), [](const Priced& a, const Priced& b) { return b.price < a.price; });
        for (const Priced& p : priced)
            out.push_back(read[p.at]);
        return out;
    }
    std::vector<size_t> order(read.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&read](size_t a, size_t b) { return s_less(read[b].price, read[a].price); });
    for (size_t at : order)
        out.push_back(read[at]);
    return out;
}

QList<ZyrSrvDexOrderBookItem> ZyrSrvDexOrderBook::group(const QList<ZyrSrvDexOrderBookItem>& levels,
                                                         const QString& precision, double* totalSum)
{
    return group(levels, prepare(levels), precision, totalSum);
}

QList<ZyrSrvDexOrderBookItem> ZyrSrvDexOrderBook::group(const QList<ZyrSrvDexOrderBookItem>& levels,
                                                         const PreparedSide& prepared, const QString& precision,
                                                         double* totalSum)
{
    // The prepared levels run from the highest price down, and rounding down keeps that
    // order: each group is a run of neighbours, met in the order of the result, so nothing is
    // looked up or sorted. Sums of amounts are exact and stop at the largest amount, so they
    // do not depend on the order they are taken in; the first level of a group (in the
    // levels' order) is the one whose side (and, when every total is zero, depth) a group
    // takes, and whose texts a group of one keeps.
    const uint256_t q = s_amount(precision);
    const bool zeroPrecision = Zyr::U256::isZero(q);
    const auto keyOf = [&q](const uint256_t& price) { return s_less(price, q) ? uint256_0 : s_round(price, q); };
    QList<ZyrSrvDexOrderBookItem> out;
    std::vector<double> totals;
    std::vector<qsizetype> firsts;
    // At most one group per level, and one per step of the precision between the highest
    // and the lowest group.
    const size_t room = s_groupsAtMost(prepared, q, keyOf);
    out.reserve(qsizetype(room));
    totals.reserve(room);
    firsts.reserve(room);
    const QString side = levels.isEmpty() ? QString() : levels.first().side;
    double largest = 0;
    double sum = 0;
    for (size_t i = 0; i < prepared.size();) {
        const PreparedLevel& head = prepared[i];
        const uint256_t key = keyOf(head.price);
        size_t end = i + 1;
        // Below the head's price and not below its rounded price: the head's group.
        while (end < prepared.size() && !s_less(prepared[end].price, key))
            ++end;
        ZyrSrvDexOrderBookItem& level = out.emplace_back();
        uint256_t total = head.total;
        if (end - i > 1) {
            // A group's record gets its sums; its levels' records are not read (they lie
            // anywhere in memory when the levels came in another order than by price).
            uint256_t amount = head.amount;
            qint64 orders = head.orders;
            size_t firstAt = i;
            for (size_t k = i + 1; k < end; ++k) {
                const PreparedLevel& next = prepared[k];
                amount = s_sum(amount, next.amount);
                total = s_sum(total, next.total);
                orders += next.orders;
                if (next.index < prepared[firstAt].index)
                    firstAt = k;
            }
            const PreparedLevel& first = prepared[firstAt];
            level.side = first.firstSide ? side : levels.at(first.index).side;
            level.amount = s_coinText(amount);
            level.volumeBase = level.amount;
            level.total = s_coinText(total);
            level.volumeQuote = level.total;
            level.ordersCount = orders;
            firsts.push_back(first.index);
        } else {
            const ZyrSrvDexOrderBookItem& source = levels.at(head.index);
            level.side = source.side;
            level.volumeBase = source.volumeBase;
            level.volumeQuote = source.volumeQuote;
            level.amount = source.amount;
            level.total = source.total;
            level.ordersCount = source.ordersCount;
            firsts.push_back(head.index);
        }
        // Only prices below a non-zero precision round to zero.
        level.price = Zyr::U256::isZero(key) && !zeroPrecision ? QStringLiteral("0") : s_coinText(key);
        totals.push_back(s_toDouble(total));
        largest = std::max(largest, totals.back());
        sum += totals.back();
        i = end;
    }
    for (qsizetype g = 0; g < out.size(); ++g)
        out[g].depth = largest > 0 ? totals[size_t(g)] / largest : levels.at(firsts[size_t(g)]).depth;
    if (totalSum)
        *totalSum = sum;
    return out;
}
