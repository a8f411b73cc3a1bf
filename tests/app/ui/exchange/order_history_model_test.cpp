#include "app/ui/exchange/zyr_order_history_model.h"

#include "app/json/json_document.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

DEX::Order order(const char* hash, const char* side, const char* amount, const char* unixDate = "")
{
    DEX::Order o;
    o.hash = hash;
    o.side = side;
    o.amount = amount;
    o.unixDate = unixDate;
    o.tokenSell = "ZORB";
    o.tokenBuy = "KELT";
    o.network = "Dunmoor";
    return o;
}

// The text of a role in a row of texts.
QString s_field(const ZyrOrderHistoryRow& r, int role)
{
    using F = ZyrOrderHistoryModel::FieldId;
    switch (F(role)) {
    case F::pair: return r.pair;
    case F::date: return r.date;
    case F::unixDate: return r.unixDate;
    case F::type: return r.type;
    case F::side: return r.side;
    case F::hash: return r.hash;
    case F::price: return r.price;
    case F::filled: return r.filled;
    case F::amount: return r.amount;
    case F::status: return r.status;
    case F::network: return r.network;
    case F::tokenBuy: return r.tokenBuy;
    case F::tokenSell: return r.tokenSell;
    case F::tokenBuyOrigin: return r.tokenBuyOrigin;
    case F::tokenSellOrigin: return r.tokenSellOrigin;
    case F::adaptiveSide: return r.adaptiveSide;
    case F::adaptivePair: return r.adaptivePair;
    case F::rateOrigin: return r.rateOrigin;
    default: return QStringLiteral("<no such role>");
    }
}

}  // namespace

TEST(ZyrOrderHistoryModel, RowsFromOrders)
{
    ZyrOrderHistoryModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy size(&m, &ZyrFieldTableModelBase::sizeChanged);

    m.updateModel({order("h1", "Sell", "0.0"), order("h2", "Buy", "0.00009"), order("h3", "Buy", "0.0001", "86400"),
                   order("h4", "buy", "1.0", "x")});
    ASSERT_EQ(m.size(), 3);  // the amount below the minimum is left out
    EXPECT_EQ(m.property("count").toInt(), 3);
    EXPECT_EQ(size.count(), 1);
    EXPECT_EQ(m.at(0).pair, "ZORB/KELT");
    EXPECT_EQ(m.at(1).pair, "KELT/ZORB");  // "Buy": the bought token first
    EXPECT_EQ(m.at(2).pair, "ZORB/KELT");  // the side compares case-sensitively
    EXPECT_EQ(m.at(1).type, "Limit");
    EXPECT_EQ(m.at(1).date, QDateTime::fromSecsSinceEpoch(86400).toString("yyyy-MM-dd hh:mm"));
    // No creation time, or one that is no number: no date (not the start of the epoch).
    EXPECT_EQ(m.at(0).date, "");
    EXPECT_EQ(m.at(2).date, "");

    // The same number of rows again: nothing for count to hear.
    m.updateModel({order("a", "Sell", "1.0"), order("b", "Sell", "1.0"), order("c", "Sell", "1.0")});
    EXPECT_EQ(size.count(), 1);

    EXPECT_EQ(m.roleNames().value(0), "pair");
    EXPECT_EQ(m.roleNames().value(272), "rateOrigin");
    EXPECT_EQ(m.columnCount(), 18);
    EXPECT_EQ(m.value(QStringLiteral("b")).hash, "b");
    EXPECT_TRUE(m.value(QStringLiteral("zz")).hash.isEmpty());
}

TEST(ZyrOrderHistoryModel, BridgeReadsAndReannounces)
{
    ZyrOrderHistoryModel m;
    m.updateModel({order("h1", "Sell", "2.0")});
    std::unique_ptr<QObject> o(m.get(0).value<QObject*>());
    auto* b = qobject_cast<ItemOrderHistoryBridge*>(o.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->amount(), "2.0");
    EXPECT_EQ(b->network(), "Dunmoor");
    QSignalSpy spy(b, &ItemOrderHistoryBridge::statusChanged);
    ZyrOrderHistoryRow r = m.at(0);
    r.status = "CLOSED";
    m.set(0, r);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(b->status(), "CLOSED");
}

namespace {

// The rows the earlier path built: the orders read into records, those below the minimum
// amount dropped, each made into a row of texts.
QList<ZyrOrderHistoryRow> s_earlierRows(const ZyrJsonValue& list, const QList<DEX::InfoTokenPair>& pairs,
                                        QStringList& pairList)
{
    QList<DEX::Order> orders;
    EXPECT_TRUE(ZyrExchangeModuleReaders::readOrdersResult(list, pairs, orders, pairList));
    QList<ZyrOrderHistoryRow> rows;
    for (const DEX::Order& o : orders)
        if (ZyrCommonDexMethods::isCorrectAmount(o.amount))
            rows << ZyrOrderHistoryModel::rowOf(o);
    return rows;
}

}  // namespace

// The rows read from an order list for the model equal, role by role, the rows the earlier
// path built (the orders read into records, those below the minimum amount dropped, each
// made into a row of texts): amounts with many decimals, empty and missing fields, fields
// that are no text, hashes of every shape and texts with markup, accents, other scripts,
// surrogate pairs and NUL, all kept as the plain text they were.
TEST(ZyrOrderHistoryModel, RowsReadOffTheGuiThreadEqualTheEarlierRows)
{
    const QByteArray upper = "0x" + QByteArray("9F3A").repeated(16);
    const QByteArray lower = upper.toLower();
    const QByteArray list = R"({"Dunmoor":[)"
        R"({"order_hash":")" + upper + R"(","sell_token":"ZORB","buy_token":"VEX","network":"Dunmoor","amount":"123456789.123456789012345678","rate":"0.000000000000000001","created_unix":"1797501600","filled":"100","status":"OPENED"},)"
        R"({"order_hash":")" + lower + R"(","sell_token":"VEX","buy_token":"ZORB","network":"Dunmoor","amount":"0.0001","rate":"3.333333333333333333","created_unix":"-5","filled":"0","status":"CLOSED"},)"
        R"({"order_hash":"0xAbCd","sell_token":"<b>VEX</b>","buy_token":"ZORB","network":"Dunmoor","amount":"7.0","rate":"2","created_unix":"1e3","status":"<i>OPENED</i>"},)"
        R"({"order_hash":"0xabc","sell_token":"Z\u00d6RB","buy_token":"\u0422\u041e\u041a\u0415\u041d","network":"Dunmoor","amount":"1.5","rate":"1.5","created_unix":" 12 ","filled":"\ud83d\ude42"},)"
        R"({"order_hash":"0x","sell_token":"a\u0000b","buy_token":"VEX","network":"Dunmoor","amount":"0.0","rate":"5","created_unix":""},)"
        R"({"order_hash":"","amount":"0.00009","rate":"9"},)"
        R"({"order_hash":5,"sell_token":null,"buy_token":["x"],"network":{},"amount":"2.0","rate":2.5,"created_unix":1797501600},)"
        R"({},17,)"
        R"({"order_hash":"tie-2","sell_token":"ZORB","buy_token":"VEX","network":"Dunmoor","amount":"1.0","rate":"2"},)"
        R"({"order_hash":"0x00ff","sell_token":"ZORB","buy_token":"VEX","network":"Dunmoor","amount":"+3","rate":"1.0E2","filled":"50.50","status":"OPENED"}],)"
        R"("Hollin":[{"order_hash":"h","sell_token":"VEX","buy_token":"ZORB","network":"Hollin","amount":"2.5","rate":"0.25","created_unix":"86400"}]})";
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(list.constData(), size_t(list.size()));
    ASSERT_FALSE(doc.hasError());
    // ZORB/VEX on Dunmoor seen directly, VEX/ZORB on Hollin inversely.
    const QList<DEX::InfoTokenPair> pairs{{"", "Dunmoor", "-", "VEX", "ZORB", "VEX/ZORB"},
                                          {"", "Hollin", "-", "VEX", "ZORB", "VEX/ZORB"}};

    QStringList earlierPairs;
    const QList<ZyrOrderHistoryRow> earlier = s_earlierRows(doc.root(), pairs, earlierPairs);
    ASSERT_EQ(earlier.size(), 11);  // twelve orders, one below the minimum amount

    ZyrOrderRows rows;
    QStringList pairList;
    ASSERT_TRUE(ZyrExchangeModuleReaders::readOrderRows(doc.root(), pairs, rows, pairList));
    EXPECT_EQ(pairList, earlierPairs);
    ZyrOrderHistoryModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setRows(std::move(rows));
    ASSERT_EQ(m.rowCount(), earlier.size());
    const QHash<int, QByteArray> roles = m.roleNames();
    for (int r = 0; r < m.rowCount(); ++r) {
        std::unique_ptr<QObject> bridge(m.get(r).value<QObject*>());
        for (auto it = roles.begin(); it != roles.end(); ++it) {
            const QString want = s_field(earlier[r], it.key());
            EXPECT_EQ(m.index(r, 0).data(it.key()).toString(), want) << "row " << r << " role " << it.value().constData();
            EXPECT_EQ(bridge->property(it.value().constData()).toString(), want) << "row " << r;
        }
    }
    // The shapes that matter read back exactly: hashes of both cases as bytes, a mixed-case or
    // odd one as text, a NUL inside a token, a pair seen inversely with its inverted price.
    QStringList hashes;
    for (int r = 0; r < m.rowCount(); ++r)
        hashes << m.at(r).hash;
    EXPECT_TRUE(hashes.contains(QString::fromLatin1(upper)));
    EXPECT_TRUE(hashes.contains(QString::fromLatin1(lower)));
    EXPECT_TRUE(hashes.contains("0xAbCd"));
    EXPECT_EQ(m.value(QStringLiteral("0x")).tokenSell, QString::fromUtf8("a\0b", 3));
    EXPECT_EQ(m.value(QStringLiteral("0x")).date, "");
    EXPECT_EQ(m.value(QStringLiteral("h")).side, "Sell");
    EXPECT_EQ(m.value(QStringLiteral("0xAbCd")).tokenSell, "<b>VEX</b>");
    EXPECT_EQ(m.value(QStringLiteral("0xabc")).filled, QString::fromUtf8("\xF0\x9F\x99\x82"));
    // Orders of one price keep the list's order (2 and 2.0 and "tie-2").
    EXPECT_LT(hashes.indexOf("0xAbCd"), hashes.indexOf("tie-2"));

    // A list large enough to be read a network per thread: the same rows, pair list and
    // positions as the earlier path, and a digest that tells a changed order.
    QByteArray big = "{";
    QList<DEX::InfoTokenPair> bigPairs;
    for (int n = 0; n < 6; ++n) {
        const QByteArray network = "Vell" + QByteArray::number(n);
        big += (n ? ",\"" : "\"") + network + "\":[";
        for (int i = 0; i < 4000; ++i) {
            const bool inverse = i % 3 == 0;
            big += (i ? "," : "") + QByteArray(R"({"order_hash":"0x)") + QByteArray::number(n * 4000 + i, 16) +
                   R"(","sell_token":")" + (inverse ? "VEX" : "ZORB") + R"(","buy_token":")" + (inverse ? "ZORB" : "VEX") +
                   R"(","network":")" + network + R"(","amount":")" + (i % 97 == 0 ? "0.00001" : "1.5") +
                   R"(","rate":")" + QByteArray::number(1 + (i * 7919) % 50) + "." + QByteArray::number(i % 10) +
                   R"(","created_unix":")" + QByteArray::number(1797501600 + i) + R"(","filled":"0","status":"OPENED"})";
        }
        big += "]";
        if (n % 2)
            bigPairs.append({"", QString::fromLatin1(network), "-", "VEX", "ZORB", "VEX/ZORB"});
    }
    big += "}";
    const ZyrJsonDocument bigDoc = ZyrJsonDocument::fromJson(big.constData(), size_t(big.size()));
    ASSERT_FALSE(bigDoc.hasError());
    QStringList bigEarlierPairs;
    const QList<ZyrOrderHistoryRow> bigEarlier = s_earlierRows(bigDoc.root(), bigPairs, bigEarlierPairs);
    const ZyrExchangeModuleReaders::OrderListRead bigRead = ZyrExchangeModuleReaders::readOrderList(bigDoc.root(), bigPairs);
    EXPECT_EQ(bigRead.pairList, bigEarlierPairs);
    EXPECT_EQ(bigRead.tokens.size(), 12);
    ASSERT_EQ(bigRead.rows.size(), bigEarlier.size());
    ZyrOrderHistoryModel bigModel;
    bigModel.setRows(bigRead.rows);
    for (int r = 0; r < bigModel.rowCount(); ++r) {
        for (auto it = roles.begin(); it != roles.end(); ++it)
            ASSERT_EQ(bigModel.index(r, 0).data(it.key()).toString(), s_field(bigEarlier[r], it.key()))
                << "row " << r << " role " << it.value().constData();
    }
    // Positions count every order of the list, those below the minimum amount too.
    std::vector<quint32> positions;
    for (int r : bigRead.rows.byPosition())
        positions.push_back(bigRead.rows.position(r));
    EXPECT_EQ(positions.front(), 1u);
    EXPECT_EQ(positions.back(), 6u * 4000 - 1);
    const ZyrJsonDocument same = ZyrJsonDocument::fromJson(big.constData(), size_t(big.size()));
    QByteArray changedList = big;
    const qsizetype at = changedList.lastIndexOf("\"filled\":\"0\"");
    changedList.replace(at, 12, "\"filled\":\"1\"");
    const ZyrJsonDocument changedDoc = ZyrJsonDocument::fromJson(changedList.constData(), size_t(changedList.size()));
    EXPECT_EQ(ZyrExchangeModuleReaders::orderListDigest(bigDoc.root()), ZyrExchangeModuleReaders::orderListDigest(same.root()));
    EXPECT_NE(ZyrExchangeModuleReaders::orderListDigest(bigDoc.root()),
              ZyrExchangeModuleReaders::orderListDigest(changedDoc.root()));
    // Read with its digest in one pass: the same rows, and the digest made apart, for the large
    // list, one with a member that is no list among its networks, and a small one.
    QByteArray withNote = big;
    withNote.insert(1, R"("note":{"said":"Vell"},)");
    const QByteArray small = R"({"Vell0":[{"order_hash":"0x1","sell_token":"ZORB","buy_token":"VEX","network":"Vell0",)"
                             R"("amount":"1.5","rate":"2.0","created_unix":"1797501600","filled":"0","status":"OPENED"}]})";
    for (const QByteArray& text : {big, withNote, small}) {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text.constData(), size_t(text.size()));
        ASSERT_FALSE(doc.hasError());
        const ZyrExchangeModuleReaders::OrderListRead apart = ZyrExchangeModuleReaders::readOrderList(doc.root(), bigPairs);
        const ZyrExchangeModuleReaders::OrderListRead together =
            ZyrExchangeModuleReaders::readOrderList(doc.root(), bigPairs, true);
        EXPECT_TRUE(apart.digest.isEmpty());
        EXPECT_EQ(together.digest, ZyrExchangeModuleReaders::orderListDigest(doc.root())) << text.size();
        EXPECT_EQ(together.pairList, apart.pairList);
        ASSERT_EQ(together.rows.size(), apart.rows.size());
        for (int r = 0; r < together.rows.size(); ++r)
            ASSERT_EQ(together.rows.own(r, ZyrOrderRows::Own::hash), apart.rows.own(r, ZyrOrderRows::Own::hash)) << r;
    }
    EXPECT_NE(ZyrExchangeModuleReaders::orderListDigest(ZyrJsonDocument::fromJson(withNote.constData(), size_t(withNote.size())).root()),
              ZyrExchangeModuleReaders::orderListDigest(bigDoc.root()));

    // A row replaced by hand keeps what it is given, a date that is not the derived one too.
    ZyrOrderHistoryRow changed = m.at(1);
    changed.date = "yesterday";
    changed.status = "CLOSED";
    m.set(1, changed);
    EXPECT_EQ(m.at(1).date, "yesterday");
    EXPECT_EQ(m.at(1).status, "CLOSED");
    EXPECT_EQ(m.at(1).hash, earlier[1].hash);
}

// Orders that share their tokens, network and status cost their own texts only: some tens of
// bytes an order, where a row of texts took well over a thousand.
TEST(ZyrOrderHistoryModel, RowsOfOneKindAreCompact)
{
    QList<DEX::Order> orders;
    for (int i = 0; i < 1000; ++i) {
        DEX::Order o = order("", "Buy", "", "1797501600");
        o.hash = QString::asprintf("0x%064X", i);
        o.amount = QString::asprintf("%d.5", 10 + i);
        o.price = o.rateOrigin = QString::asprintf("1.%03d", i);
        o.filled = QString::number(i % 100);
        o.status = "OPENED";
        orders << o;
    }
    ZyrOrderHistoryModel m;
    m.updateModel(orders);
    ASSERT_EQ(m.size(), 1000);
    EXPECT_LT(m.rows().heldBytes(), 1000 * 100);
    EXPECT_EQ(m.at(999).hash, orders[999].hash);
    EXPECT_EQ(m.at(999).amount, "1009.5");
    EXPECT_EQ(m.at(999).date, QDateTime::fromSecsSinceEpoch(1797501600).toString("yyyy-MM-dd hh:mm"));
}

// Every own and shared text a node may send reads back as it was stored, whatever form the
// store picks for it: decimals of any length with signs and exponents, hashes of either case
// or neither, near-hashes, lone and reversed surrogates, NULs, direction marks, 1-byte and
// 2-byte characters and fields long enough for a header of three bytes.
TEST(ZyrOrderHistoryModel, EveryTextReadsBackExactly)
{
    const QString longDigits = QString(200001, u'7');
    const QString longHash = QStringLiteral("0x") + QString(100000, u'F');
    const QStringList texts = {
        "", "0", "7", "-", "+", "e", "E", ".", "-1.5e+10", "+3", "1.0E-2", "00012", "99999999999999999999999999999",
        longDigits, "0x", "0x0", "0x00", "0X00", "0x1234", "0xabcdef", "0xABCDEF", "0xAbCdEf", "0xabcdeg", "0xab cd",
        " 0xab", longHash, longHash.toLower(), QString(QChar(0xd83d)), QString(QChar(0xde42)),
        QString(QChar(0xde42)) + QChar(0xd83d), QString(QChar(0xd83d)) + QChar(0xde42), QString::fromUtf8("a\0b", 3),
        QString::fromUtf8("\0", 1), QString::fromUtf16(u"\u200fZORB\u202e"), QString::fromUtf16(u"\u00ff\u0100"),
        QString::fromLatin1("\xff\xfe"), QString(70000, QChar(0x05d0)), QString::fromUtf16(u"1\u0660"),
        QString::fromUtf16(u"\ufeff" "0x12"), "1797501600", " 12 ", "1e3", "9223372036854775807", "-9223372036854775808", "-9223372036854775808"};
    ASSERT_EQ(texts[27].size(), 1);
    ASSERT_EQ(texts[27].at(0).unicode(), 0xd83d);
    ZyrOrderRows rows;
    std::vector<ZyrOrderHistoryRow> stored;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        const QString& u = texts[(i + 7) % texts.size()];
        ZyrOrderHistoryRow r;
        r.unixDate = t;
        r.hash = u;
        r.amount = t;
        r.price = u;
        r.rateOrigin = t + u;
        r.filled = u + t;
        r.date = i % 2 ? ZyrOrderRows::dateOf(t) : u;
        r.pair = r.type = r.side = r.status = r.network = t;
        r.tokenBuy = r.tokenSell = r.tokenBuyOrigin = r.tokenSellOrigin = r.adaptiveSide = r.adaptivePair = u;
        rows.appendRow(r);
        stored.push_back(r);
    }
    ASSERT_EQ(rows.size(), int(stored.size()));
    using Own = ZyrOrderRows::Own;
    const QList<int> roles = ZyrOrderHistoryModel().roleNames().keys();
    for (int i = 0; i < rows.size(); ++i) {
        const ZyrOrderHistoryRow back = rows.row(i);
        const ZyrOrderHistoryRow& want = stored[size_t(i)];
        for (int role : roles)
            EXPECT_EQ(s_field(back, role), s_field(want, role)) << "row " << i << " role " << role;
        EXPECT_EQ(rows.own(i, Own::date), want.date) << "row " << i;
        EXPECT_EQ(rows.own(i, Own::filled), want.filled) << "row " << i;
        EXPECT_EQ(rows.own(i, Own::hash), want.hash) << "row " << i;
    }
}
