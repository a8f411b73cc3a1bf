// The ten DEX records: their field tables (names, order, types, defaults, conversions on
// write), the role tables of their list models, their identities, and their travel through
// QVariant and queued signals.
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Declared outside the anonymous namespace: moc needs to reach it.
class ZyrDexRecordCarrier : public QObject {
    Q_OBJECT
signals:
    void carry(const ZyrSrvDexPairItem& pair, const ZyrSrvDexOrderItem& order, const ZyrSrvDexPriceItem& price,
               const ZyrSrvDexStatsItem& stats, const ZyrSrvDexCandleItem& candle, const ZyrSrvDexOrderBookItem& level,
               const ZyrSrvDexSlippageResult& slippage, const ZyrSrvXchangeOrderItem& xchange,
               const ZyrSrvDexOrderHistoryItem& summary, const ZyrSrvDexTradeHistoryItem& trade,
               const QList<ZyrSrvDexOrderItem>& orders);
};

namespace {

// One record type: its fields as "name:kind" (kind s text, l 64-bit integer, i int, d
// double, b flag) in table order, as the record type's documentation gives them.
struct RecordCase {
    const char* type;
    int count;
    QString fields;
    std::function<std::unique_ptr<ZyrGenericItem>()> make;
    std::function<std::unique_ptr<ZyrGenericModelBase>()> model;
    QMetaType metaType;
};

template <class T>
RecordCase s_case(const char* type, int count, const char* fields)
{
    return {type,
            count,
            QString::fromLatin1(fields),
            [] { return std::make_unique<T>(); },
            [] { return std::make_unique<ZyrGenericModel<T>>(); },
            QMetaType::fromType<T>()};
}

const std::vector<RecordCase>& s_cases()
{
    static const std::vector<RecordCase> cases = {
        s_case<ZyrSrvDexPairItem>("pair", 9,
                                  "baseToken quoteToken network feeAmount feeTicker feeType displayText netIdBase:l "
                                  "netIdQuote:l"),
        s_case<ZyrSrvDexOrderItem>("open order", 24,
                                   "hash tailHash side price valueSell amount amountTotal filled date fullDate "
                                   "timestamp:l seller network pair baseToken quoteToken minFillPolicy minFillValue "
                                   "minFillPct:i filledPct:d pendingStatus queueHash isPending:b isFromMempool:b"),
        s_case<ZyrSrvDexPriceItem>("price point", 3, "time:l price:d priceText"),
        s_case<ZyrSrvDexStatsItem>("statistics", 16,
                                   "currentPrice priceChange vwap spot volumeBase volumeQuote tradesCount:l spread "
                                   "bestAsk bestBid midPrice tvl tvlToken asksCount:l bidsCount:l totalOrders:l"),
        s_case<ZyrSrvDexCandleItem>("candle", 11,
                                    "time:l open:d close:d high:d low:d volume:d isGreen:b firstTradeTs:l "
                                    "lastTradeTs:l firstTxHash lastTxHash"),
        s_case<ZyrSrvDexOrderBookItem>("order-book level", 8,
                                       "price volumeBase volumeQuote amount total depth:d side ordersCount:l"),
        s_case<ZyrSrvDexSlippageResult>("slippage preview", 12,
                                        "effectivePrice bestPrice slippage slippagePct priceImpact receive spend "
                                        "levelsUsed:l totallyFilled:b hasLiquidity:b side pair"),
        s_case<ZyrSrvXchangeOrderItem>("migration order", 21,
                                       "hash date fullDate timestamp:l status proposedAmount remainingAmount "
                                       "filledPct:d tokenBuy tokenSell rate network ownerAddr baseToken quoteToken "
                                       "amount side price pendingStatus queueHash isPending:b"),
        s_case<ZyrSrvDexOrderHistoryItem>("order summary", 23,
                                          "orderRoot lastTxHash pair network baseToken quoteToken side price "
                                          "totalAmount lockedCurrent filledAmount remainingAmount unlockedAmount "
                                          "filledPercent:i status createdTs:l createdDate lastEventTs:l lastEventDate "
                                          "fullDate lastEvent seller eventsCount:i"),
        s_case<ZyrSrvDexTradeHistoryItem>(
            "trade event", 21,
            "ts:l tsStr price base quote txHash prevTail orderRoot side seller buyer type "
            "filledPct:i pair network baseToken quoteToken role date fullDate status"),
    };
    return cases;
}

struct FieldKind {
    QMetaType type;
    QVariant written; // what a write stores into the field ...
    QVariant stored;   // ... and what the field then answers
};

FieldKind s_kind(QChar k)
{
    switch (k.toLatin1()) {
    case 'l': return {QMetaType::fromType<qlonglong>(), QStringLiteral("1700000000"), qlonglong(1700000000)};
    case 'i': return {QMetaType::fromType<int>(), QStringLiteral("42"), 42};
    case 'd': return {QMetaType::fromType<double>(), QStringLiteral("1.25"), 1.25};
    case 'b': return {QMetaType::fromType<bool>(), QStringLiteral("true"), true};
    default: return {QMetaType::fromType<QString>(), 2.5, QStringLiteral("2.5")};
    }
}

TEST(SrvDexRecords, FieldTablesRolesAndConversions)
{
    for (const RecordCase& c : s_cases()) {
        SCOPED_TRACE(c.type);
        const QStringList fields = c.fields.split(' ');
        ASSERT_EQ(fields.size(), c.count);
        const auto record = c.make();
        EXPECT_EQ(record->getFieldCount(), c.count);
        const auto model = c.model();
        EXPECT_EQ(model->columnCount(), c.count);
        const QHash<int, QByteArray> roles = model->roleNames();
        EXPECT_EQ(roles.size(), c.count + 1);
        EXPECT_EQ(roles.value(0), "display");

        for (int i = 0; i < c.count; ++i) {
            const QString name = fields.at(i).section(':', 0, 0);
            const QChar kind = fields.at(i).contains(':') ? fields.at(i).back() : QChar('s');
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(roles.value(Qt::UserRole + i), name.toUtf8());
            const FieldKind fk = s_kind(kind);
            const QVariant initial = record->getFieldValue(name);
            ASSERT_TRUE(initial.isValid());
            EXPECT_EQ(initial.metaType(), fk.type);
            // Every flag starts false except a candle's isGreen; texts empty, numbers 0.
            if (kind == 'b')
                EXPECT_EQ(initial.toBool(), name == "isGreen");
            else if (kind == 's')
                EXPECT_TRUE(initial.toString().isEmpty());
            else
                EXPECT_EQ(initial.toDouble(), 0.0);

            // Another letter case is no field: an invalid read and a refused write.
            QString other = name;
            other[0] = other[0].isUpper() ? other[0].toLower() : other[0].toUpper();
            EXPECT_FALSE(record->getFieldValue(other).isValid());
            EXPECT_FALSE(record->setFieldValue(other, fk.written));
            EXPECT_EQ(record->getFieldValue(name), initial);

            EXPECT_TRUE(record->setFieldValue(name, fk.written));
            EXPECT_EQ(record->getFieldValue(name), fk.stored);
            EXPECT_EQ(record->getFieldValue(name).metaType(), fk.type);
        }
        EXPECT_FALSE(roles.contains(Qt::UserRole + c.count));
        EXPECT_FALSE(record->getFieldValue(QString()).isValid());
        EXPECT_FALSE(record->setFieldValue("display", 1));
    }
}

TEST(SrvDexRecords, UnconvertibleWritesStoreTheEmptyValue)
{
    ZyrSrvDexOrderItem order;
    order.timestamp = 5;
    EXPECT_TRUE(order.setFieldValue("timestamp", "abc"));
    EXPECT_EQ(order.timestamp, 0);
    EXPECT_TRUE(order.setFieldValue("filledPct", "12.5"));
    EXPECT_EQ(order.filledPct, 12.5);

    ZyrSrvDexTradeHistoryItem trade;
    EXPECT_TRUE(trade.setFieldValue("filledPct", "12"));
    EXPECT_EQ(trade.getFieldValue("filledPct"), QVariant(12));
    EXPECT_EQ(trade.getFieldValue("filledPct").metaType(), QMetaType::fromType<int>());

    ZyrSrvDexCandleItem candle;
    EXPECT_TRUE(candle.setFieldValue("isGreen", false));
    EXPECT_FALSE(candle.isGreen);
    EXPECT_TRUE(candle.setFieldValue("open", QVariantList{1}));
    EXPECT_EQ(candle.open, 0.0);
}

ZyrSrvDexOrderItem s_order(const QString& hash, const QString& network, const QString& amount = {})
{
    ZyrSrvDexOrderItem o;
    o.hash = hash;
    o.network = network;
    o.amount = amount;
    return o;
}

TEST(SrvDexRecords, IdentityIsTheKeyFieldsOfOneType)
{
    struct IdCase {
        const char* name;
        std::function<bool()> equal;
        bool expected;
    };
    ZyrSrvDexCandleItem c1, c2;
    c1.time = c2.time = 60;
    c1.close = 1;
    c2.close = 2;
    c2.isGreen = false;
    ZyrSrvDexStatsItem s1, s2;
    s1.currentPrice = s2.currentPrice = "1.5";
    s1.tradesCount = 3;
    ZyrSrvDexOrderBookItem ask, bid;
    ask.price = bid.price = "1.5";
    ask.side = "ask";
    bid.side = "bid";
    ZyrSrvDexOrderBookItem ask2 = ask;
    ask2.price = "1.50";
    ZyrSrvXchangeOrderItem x;
    x.hash = "0xA1";
    x.network = "Dunmoor";
    ZyrSrvDexPairItem p1, p2;
    p1.baseToken = "ZORB";
    p2.baseToken = "zorb";
    ZyrSrvDexTradeHistoryItem t1, t2;
    t1.txHash = t2.txHash = "0xT";
    t1.prevTail = "0xP1";
    t2.prevTail = "0xP2";
    ZyrSrvDexOrderHistoryItem h1, h2;
    h1.orderRoot = h2.orderRoot = "0xR";
    h2.status = "closed";

    const ZyrSrvDexOrderItem a = s_order("0xA1", "Dunmoor", "10");
    const std::vector<IdCase> cases = {
        {"order, other fields differ", [&] { return a == s_order("0xA1", "Dunmoor", "99"); }, true},
        {"order on another network", [&] { return a == s_order("0xA1", "Quelwood"); }, false},
        {"order hash in other case", [&] { return a == s_order("0xa1", "Dunmoor"); }, false},
        {"candles at one time", [&] { return c1 == c2; }, true},
        {"statistics at one price", [&] { return s1 == s2; }, true},
        {"levels on two sides", [&] { return ask == bid; }, false},
        {"levels \"1.5\" and \"1.50\"", [&] { return ask == ask2; }, false},
        {"pairs differing in case", [&] { return p1 == p2; }, false},
        {"trades with another prevTail", [&] { return t1 == t2; }, false},
        {"summaries with another status", [&] { return h1 == h2; }, true},
        {"open and migration order, same keys", [&] { return a == static_cast<const ZyrGenericItem&>(x); }, false},
        {"migration and open order, same keys", [&] { return x == static_cast<const ZyrGenericItem&>(a); }, false},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.equal(), c.expected);
    }

    // The hash is the XOR of the seed-0 hashes of the key fields only.
    EXPECT_EQ(a.hashCode(), quint64(qHash(QStringView(u"0xA1"), 0)) ^ quint64(qHash(QStringView(u"Dunmoor"), 0)));
    EXPECT_EQ(a.hashCode(), s_order("0xA1", "Dunmoor", "99").hashCode());
    EXPECT_NE(a.hashCode(), s_order("0xA1", "Quelwood").hashCode());
    EXPECT_EQ(c1.hashCode(), quint64(qHash(qint64(60), 0)));
    EXPECT_EQ(c1.hashCode(), c2.hashCode());
    EXPECT_EQ(h1.hashCode(), h2.hashCode());
}

TEST(SrvDexRecords, TravelAsMetatypes)
{
    for (const RecordCase& c : s_cases()) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(c.metaType.isValid());
        // The id first: taking it registers the type, its name with it, whatever order the
        // compiler gives the comparison's two sides.
        const int id = c.metaType.id();
        EXPECT_EQ(QMetaType::fromName(c.metaType.name()).id(), id); // registered by name
    }

    ZyrDexRecordCarrier carrier;
    ZyrSrvDexPairItem pair;
    pair.displayText = "ZORB/QUIL";
    ZyrSrvDexCandleItem candle;
    candle.time = 120;
    ZyrSrvDexTradeHistoryItem trade;
    trade.filledPct = 30;
    const QList<ZyrSrvDexOrderItem> orders = {s_order("0xA1", "Dunmoor"), s_order("0xB2", "Dunmoor")};
    int calls = 0;
    QObject::connect(
        &carrier, &ZyrDexRecordCarrier::carry, &carrier,
        [&](const ZyrSrvDexPairItem& p, const ZyrSrvDexOrderItem&, const ZyrSrvDexPriceItem&, const ZyrSrvDexStatsItem&,
            const ZyrSrvDexCandleItem& cd, const ZyrSrvDexOrderBookItem&, const ZyrSrvDexSlippageResult&,
            const ZyrSrvXchangeOrderItem&, const ZyrSrvDexOrderHistoryItem&, const ZyrSrvDexTradeHistoryItem& t,
            const QList<ZyrSrvDexOrderItem>& list) {
            ++calls;
            EXPECT_EQ(p.displayText, "ZORB/QUIL");
            EXPECT_EQ(cd.time, 120);
            EXPECT_TRUE(cd.isGreen);
            EXPECT_EQ(t.filledPct, 30);
            ASSERT_EQ(list.size(), 2);
            EXPECT_EQ(list.at(1).hash, "0xB2");
        },
        Qt::QueuedConnection);
    emit carrier.carry(pair, {}, {}, {}, candle, {}, {}, {}, {}, trade, orders);
    EXPECT_EQ(calls, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    const QVariant v = QVariant::fromValue(orders);
    EXPECT_EQ(v.value<QList<ZyrSrvDexOrderItem>>().at(0).hash, "0xA1");
}

} // namespace

#include "srv_dex_records_test.moc"
