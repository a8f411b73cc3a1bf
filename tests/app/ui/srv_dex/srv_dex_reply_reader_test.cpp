// The DEX order-list readers: the fake node's order, summary and trade-event replies, the
// derived amounts on decimal texts, fill policies, dates and sides, and refused input.
#include "tests/support/zyr_test_paths.h"
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <utility>

namespace {

constexpr qint64 kNow = 1700007200; // Wed, 15 Nov 2023 00:13:20 UTC
qint64 s_now() { return kNow; }

ZyrSrvDexReplyReader s_reader() { return ZyrSrvDexReplyReader("ZORB", "QAV", "Dunmoor", &s_now); }

QByteArray s_fixture(const char* name)
{
    QFile file(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + QString::fromLatin1(name) + ".json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Collects the readers' warning lines while it lives.
class WarningLog {
public:
    WarningLog() { m_previous = qInstallMessageHandler(&WarningLog::handler); s_lines.clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    QStringList take() { return std::exchange(s_lines, {}); }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        if (type == QtWarningMsg && msg.startsWith(QLatin1String("[SrvDexOrdersWorker]")))
            s_lines << msg;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QList<ZyrSrvDexOrderItem> s_orders(const QByteArray& json)
{
    QList<ZyrSrvDexOrderItem> out{ZyrSrvDexOrderItem()}; // the reader empties it first
    s_reader().parseOrders(json, out);
    return out;
}

QByteArray s_orderReply(const QString& order) { return QStringLiteral(R"({"result":[{"orders":[%1]}]})").arg(order).toUtf8(); }

TEST(SrvDexReplyReader, FakeNodeOrdersSummariesAndTrades)
{
    const QList<ZyrSrvDexOrderItem> orders = s_orders(s_fixture("srv_dex_orders"));
    ASSERT_EQ(orders.size(), 2);
    // Newest first: the ask, created an hour after the bid.
    const ZyrSrvDexOrderItem& ask = orders.at(0);
    EXPECT_EQ(ask.hash, "0xC3E81F06A7D2B49E5F1C83A0D6B27E94F05A3C18B7E2D69F40C1A85B3E7D2F16");
    EXPECT_EQ(ask.tailHash, "0x0F4D9A2C7E15B83D6A0F9C2E4B71D85A3F6C0E29B8D14A7F5C3E2B90D6A18F47");
    EXPECT_EQ(ask.side, "ask");
    EXPECT_EQ(ask.amount, "5.0");
    EXPECT_EQ(ask.filled, "1.0");
    EXPECT_EQ(ask.amountTotal, "12.0");
    EXPECT_EQ(ask.minFillPolicy, "aon");
    EXPECT_EQ(ask.minFillValue, "");
    EXPECT_EQ(ask.timestamp, 1700003600);
    EXPECT_EQ(ask.fullDate, "15.11.2023 00:13:20"); // in the zone the node named, +0100
    EXPECT_EQ(ask.date, "1h ago");
    EXPECT_EQ(ask.filledPct, 16.0);
    EXPECT_EQ(ask.pair, "ZORB/QAV");
    EXPECT_EQ(ask.network, "Dunmoor");
    EXPECT_EQ(ask.baseToken, "ZORB");
    EXPECT_EQ(ask.quoteToken, "QAV");
    EXPECT_TRUE(ask.seller.startsWith("Rj7J7MiX"));
    EXPECT_FALSE(ask.isPending);
    const ZyrSrvDexOrderItem& bid = orders.at(1);
    EXPECT_EQ(bid.side, "bid");
    EXPECT_EQ(bid.amount, "20.0");
    EXPECT_EQ(bid.filled, "4.0");
    EXPECT_EQ(bid.minFillPolicy, "min_from_origin");
    EXPECT_EQ(bid.minFillValue, "5.0");
    EXPECT_EQ(bid.minFillPct, 50);
    EXPECT_EQ(bid.fullDate, "14.11.2023 22:13:20");
    EXPECT_EQ(bid.date, "2h ago");

    QList<ZyrSrvDexOrderHistoryItem> summaries;
    s_reader().parseSummary(s_fixture("srv_dex_history_summary"), summaries);
    ASSERT_EQ(summaries.size(), 2);
    struct SummaryCase {
        const char* side;
        const char* total;
        const char* locked;
        const char* remaining;
        const char* received;
    };
    const SummaryCase expected[] = {{"ask", "100.0", "75.0", "150.0", "50.0"}, {"bid", "200.0", "150.0", "75.0", "25.0"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ZyrSrvDexOrderHistoryItem& s = summaries.at(i);
        EXPECT_EQ(s.side, expected[i].side);
        EXPECT_EQ(s.totalAmount, expected[i].total);
        EXPECT_EQ(s.lockedCurrent, expected[i].locked);
        EXPECT_EQ(s.remainingAmount, expected[i].remaining);
        EXPECT_EQ(s.filledAmount, expected[i].received);
        EXPECT_EQ(s.unlockedAmount, "");
        EXPECT_EQ(s.price, "2.0");
        EXPECT_EQ(s.filledPercent, 25); // the node writes the percent as "25.00"
        EXPECT_EQ(s.status, "partially filled");
        EXPECT_EQ(s.lastEvent, "market trade");
        EXPECT_EQ(s.createdTs, 1700000000);
        EXPECT_EQ(s.createdDate, "2h ago");
        EXPECT_EQ(s.lastEventDate, "1h ago");
        EXPECT_EQ(s.fullDate, QDateTime::fromSecsSinceEpoch(1700003600).toString("dd.MM.yyyy HH:mm:ss"));
        EXPECT_EQ(s.pair, "ZORB/QAV");
        EXPECT_EQ(s.eventsCount, 0);
    }
    EXPECT_EQ(summaries.at(0).orderRoot, ask.hash);

    QList<ZyrSrvDexTradeHistoryItem> trades;
    s_reader().parseTradeEvents(s_fixture("srv_dex_history_events"), trades);
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(trades.at(0).side, "bid"); // the wallet bought from an ask
    EXPECT_EQ(trades.at(1).side, "ask");
    EXPECT_EQ(trades.at(0).role, "buyer");
    EXPECT_EQ(trades.at(0).filledPct, 25);
    EXPECT_EQ(trades.at(1).filledPct, 50);
    EXPECT_EQ(trades.at(0).price, "2.0");
    EXPECT_EQ(trades.at(0).base, "5.0");
    EXPECT_EQ(trades.at(0).quote, "10.0");
    EXPECT_EQ(trades.at(0).prevTail, ask.hash);
    EXPECT_EQ(trades.at(0).date, "1h ago");
    EXPECT_EQ(trades.at(1).date, "0s ago");
    EXPECT_EQ(trades.at(0).tsStr, "Tue, 14 Nov 2023 23:13:20 +0000");
    EXPECT_EQ(trades.at(0).fullDate, QDateTime::fromSecsSinceEpoch(1700003600).toString("dd.MM.yyyy HH:mm:ss"));
    EXPECT_EQ(trades.at(0).status, "");
}

TEST(SrvDexReplyReader, OrdersInEveryWrapping)
{
    const QString order = R"({"root":"0xA1","price":"0.5","side":"BID","value_sell":"10.0","locked_initial":"12.0"})";
    const QString wrappings[] = {QStringLiteral(R"({"result":[{"orders":[%1]}, {"orders":[]}]})"),
                                 QStringLiteral(R"({"result":{"orders":[%1]}})"), QStringLiteral(R"({"orders":[%1]})")};
    for (const QString& w : wrappings) {
        SCOPED_TRACE(w.toStdString());
        const QList<ZyrSrvDexOrderItem> orders = s_orders(w.arg(order).toUtf8());
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders.at(0).hash, "0xA1");
        EXPECT_EQ(orders.at(0).amount, "20.0");
    }
    WarningLog log;
    EXPECT_TRUE(s_orders(R"({"result":[]})").isEmpty());
    EXPECT_TRUE(log.take().isEmpty()); // nothing to list is no fault
}

TEST(SrvDexReplyReader, AmountsOnDecimalTexts)
{
    struct Case {
        const char* side;
        const char* price;
        const char* valueSell;
        const char* lockedInitial; // nullptr: the key is absent
        const char* amount;
        const char* filled;
        const char* amountTotal;
    };
    const Case cases[] = {
        {"bid", "0.5", "10.0", "12.0", "20.0", "4.0", "12.0"},
        {"ask", "0.5", "10.0", "12.0", "5.0", "1.0", "12.0"},
        {"BID", "0", "10.0", "12.0", "10.0", "0", "12.0"},
        {"ask", "", "10.0", "12.0", "10.0", "0", "12.0"},
        {"bid", "0.0", "10.0", "12.0", "10.0", "0", "12.0"}, // the node's zero: never a division by it
        {"ask", "0.5", "10.0", nullptr, "5.0", "0.0", "10.0"},
        {"ask", "0.5", "10.0", "", "5.0", "0.0", "10.0"},
        // 18 significant decimals stay exact.
        {"bid", "0.5", "0.123456789012345678", "1.123456789012345678", "0.246913578024691356", "2.0",
         "1.123456789012345678"},
        {"ask", "1.000000000000000001", "2.0", "3.0", "2.000000000000000002", "1.000000000000000001", "3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.side, c.price, c.valueSell).toStdString());
        QString order = QStringLiteral(R"({"root":"0xA1","side":"%1","price":"%2","value_sell":"%3")")
                            .arg(c.side, c.price, c.valueSell);
        if (c.lockedInitial)
            order += QStringLiteral(R"(,"locked_initial":"%1")").arg(c.lockedInitial);
        const QList<ZyrSrvDexOrderItem> orders = s_orders(s_orderReply(order + "}"));
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders.at(0).amount, c.amount);
        EXPECT_EQ(orders.at(0).filled, c.filled);
        EXPECT_EQ(orders.at(0).amountTotal, c.amountTotal);
        EXPECT_EQ(orders.at(0).side, QString::fromLatin1(c.side).toLower());
    }
}

TEST(SrvDexReplyReader, FillPoliciesAndCreationTimes)
{
    struct Policy {
        const char* fields;
        const char* policy;
        const char* value;
        int pct;
    };
    const Policy policies[] = {
        {R"("min_fill_pct":100,"min_fill_from_origin":true)", "aon", "", 100},
        {R"("min_fill_pct":50,"min_fill_from_origin":true)", "min_from_origin", "5.0", 50},
        {R"("min_fill_pct":50)", "min_percent", "5.0", 50},
        {R"("min_fill_pct":0,"min_fill_from_origin":true)", "any", "", 0},
        {R"("min_fill_pct":-5)", "any", "", -5},
        {R"("min_fill_pct":33.3)", "any", "", 0},
        {R"("min_fill_pct":"50")", "any", "", 0},
    };
    for (const Policy& p : policies) {
        SCOPED_TRACE(p.fields);
        const QList<ZyrSrvDexOrderItem> orders =
            s_orders(s_orderReply(QStringLiteral(R"({"root":"0xA1","price":"1.0","min_fill_value":"5.0",%1})").arg(p.fields)));
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders.at(0).minFillPolicy, p.policy);
        EXPECT_EQ(orders.at(0).minFillValue, p.value);
        EXPECT_EQ(orders.at(0).minFillPct, p.pct);
    }

    // Newest first; a date that does not read sorts last, undated.
    const QList<ZyrSrvDexOrderItem> orders = s_orders(s_orderReply(
        R"({"root":"early","price":"1.0","created":"Tue, 14 Nov 2023 22:13:20 +0000"},)"
        R"({"root":"bad","price":"1.0","created":"yesterday"},)"
        R"({"root":"late","price":"1.0","created":"Tue, 14 Nov 2023 23:13:20 +0000"})"));
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(orders.at(0).hash, "late");
    EXPECT_EQ(orders.at(1).hash, "early");
    EXPECT_EQ(orders.at(2).hash, "bad");
    EXPECT_EQ(orders.at(2).timestamp, 0);
    EXPECT_EQ(orders.at(2).date, "");
    EXPECT_EQ(orders.at(2).fullDate, "");
    EXPECT_EQ(orders.at(0).timestamp - orders.at(1).timestamp, 3600);
}

TEST(SrvDexReplyReader, TradeSidesSummariesAndMigrationOrders)
{
    const struct {
        const char* side;
        const char* stored;
    } sides[] = {{R"("side":"ASK",)", "bid"}, {R"("side":"Ask",)", "bid"}, {R"("side":"ask",)", "bid"},
                 {R"("side":"bid",)", "ask"}, {"", "ask"}, {R"("side":"sell",)", "ask"}};
    for (const auto& s : sides) {
        SCOPED_TRACE(s.side);
        QList<ZyrSrvDexTradeHistoryItem> trades;
        s_reader().parseTradeEvents(QStringLiteral(R"({"events":[{%1"tx_hash":"0xT","ts":0}]})").arg(s.side).toUtf8(), trades);
        ASSERT_EQ(trades.size(), 1);
        EXPECT_EQ(trades.at(0).side, s.stored);
        EXPECT_EQ(trades.at(0).role, "buyer");
        EXPECT_EQ(trades.at(0).date, "");
        EXPECT_EQ(trades.at(0).fullDate, "");
    }

    const struct {
        const char* fields;
        const char* remaining;
    } summaries[] = {{R"("side":"bid","rate":"2.0")", "3.5"}, {R"("side":"ask","rate":"2.0")", "14.0"},
                     {R"("side":"bid","rate":"")", "7.0"}, {R"("side":"bid")", "7.0"}};
    for (const auto& c : summaries) {
        SCOPED_TRACE(c.fields);
        QList<ZyrSrvDexOrderHistoryItem> out;
        s_reader().parseSummary(
            QStringLiteral(R"({"result":{"summary":[{"order_root":"0xR","spent":"5.0 ZORB","remained":"7.0 ZORB",%1}]}})")
                .arg(c.fields)
                .toUtf8(),
            out);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.at(0).totalAmount, "12.0");
        EXPECT_EQ(out.at(0).lockedCurrent, "7.0");
        EXPECT_EQ(out.at(0).remainingAmount, c.remaining);
    }

    QList<ZyrSrvXchangeOrderItem> migration;
    s_reader().parseMigrationOrders(
        R"({"ORDERS":[)"
        R"({"order_hash":"0xM1","availability":"open","proposed_amount":"10.0","amount":"4.0","filled":"60",)"
        R"("buy_token":"QAV","sell_token":"ZORB","rate":"2.0","network":"Pravon","owner_addr":"Rj7",)"
        R"("created_unix":"1700000000","created":"Tue, 14 Nov 2023 22:13:20 +0000","pair":"ZORB/QAV"},)"
        R"({"order_hash":"0xM2","created_unix":1700003600,"created":"","pair":"ZORB/QAV","filled":25.5},)"
        R"({"order_hash":"0xM3","pair":"KELT/ZORB"},)"
        R"({"order_hash":"0xM4","created_unix":"soon"}]})",
        migration);
    ASSERT_EQ(migration.size(), 4);
    const ZyrSrvXchangeOrderItem& m = migration.at(0);
    EXPECT_EQ(m.timestamp, 1700000000);
    EXPECT_EQ(m.date, "2h ago");
    EXPECT_EQ(m.fullDate, "Tue, 14 Nov 2023 22:13:20 +0000");
    EXPECT_EQ(m.filledPct, 60.0);
    EXPECT_EQ(m.network, "Pravon"); // the order's own, not the reader's
    EXPECT_EQ(m.baseToken, "ZORB");
    EXPECT_EQ(m.quoteToken, "QAV");
    EXPECT_EQ(m.amount, "4.0");
    EXPECT_EQ(m.remainingAmount, "4.0");
    EXPECT_EQ(m.proposedAmount, "10.0");
    EXPECT_EQ(m.price, "2.0");
    EXPECT_EQ(m.side, "ASK");
    EXPECT_EQ(m.status, "open");
    EXPECT_EQ(migration.at(1).timestamp, 1700003600); // a numeric time is read as such
    EXPECT_EQ(migration.at(1).fullDate, "ZORB/QAV");
    EXPECT_EQ(migration.at(1).filledPct, 25.5);
    EXPECT_EQ(migration.at(2).timestamp, kNow); // undated: now
    EXPECT_EQ(migration.at(2).date, "0s ago");
    EXPECT_EQ(migration.at(2).fullDate, "KELT/ZORB");
    EXPECT_EQ(migration.at(3).timestamp, 0);
    EXPECT_EQ(migration.at(3).date, "");
}

TEST(SrvDexReplyReader, FormatDate)
{
    const struct {
        qint64 age;
        const char* text;
    } cases[] = {{0, "0s ago"},       {59, "59s ago"},     {60, "1m ago"},     {3599, "59m ago"}, {3600, "1h ago"},
                 {86399, "23h ago"}, {86400, "1d ago"},   {604799, "6d ago"}, {-30, "-30s ago"}};
    for (const auto& c : cases)
        EXPECT_EQ(ZyrSrvDexReplyReader::formatDate(kNow - c.age, kNow), c.text) << c.age;
    EXPECT_EQ(ZyrSrvDexReplyReader::formatDate(kNow - 604800, kNow),
              QDateTime::fromSecsSinceEpoch(kNow - 604800).toString("dd.MM.yy"));
    EXPECT_EQ(ZyrSrvDexReplyReader::formatDate(0, kNow), "");
    EXPECT_EQ(ZyrSrvDexReplyReader::formatDate(-1, kNow), "");
    EXPECT_EQ(s_reader().formatDate(kNow - 120), "2m ago");
}

TEST(SrvDexReplyReader, RefusedInputWarnsAndAddsNoRow)
{
    enum Reader { Orders, Summary, Trades, Migration };
    struct Case {
        Reader reader;
        QByteArray reply;
        int rows;
        int warnings;
    };
    QByteArray huge = R"({"orders":[]})";
    huge.append(QByteArray(ZyrSrvDexReplyReader::kMaxReplyBytes, ' '));
    const Case cases[] = {
        {Orders, "", 0, 1},
        {Summary, "", 0, 0},
        {Trades, "", 0, 0},
        {Migration, "", 0, 0},
        {Orders, "{", 0, 1},
        {Summary, R"({"summary":[)", 0, 1},
        {Trades, "[1,2]", 0, 1},
        {Orders, R"({"result":"text"})", 0, 1},
        {Orders, R"({"result":[5]})", 0, 1},
        {Orders, R"({"result":{"orders":5}})", 0, 1},
        {Migration, R"({"orders":[]})", 0, 1}, // the migration array is "ORDERS"
        {Orders, R"({"orders":[5,{"root":"0xA","price":"1.0"},[]]})", 1, 2},
        {Orders, R"({"orders":[{"price":"1.0"}]})", 0, 1},
        {Orders, R"({"orders":[{"root":"0xA"}]})", 0, 1},
        {Orders, R"({"orders":[{"root":"0xA","price":1.5}]})", 0, 1},
        {Orders, R"({"orders":[{"root":"0xA","price":"1.0","value_sell":10}]})", 0, 1},
        {Orders, R"({"orders":[{"root":"0xA","price":"1.0","seller":null,"tail":"0xT"}]})", 1, 0},
        {Summary, R"({"summary":[{"order_root":"0xR","spent":5}]})", 0, 1},
        {Trades, R"({"events":[{"tx_hash":"0xT","price":2.5,"base":"1.0"}]})", 1, 0}, // amounts may be numbers
        {Trades, R"({"events":[{"tx_hash":{"a":1}}]})", 0, 1},
        {Migration, R"({"ORDERS":[{"order_hash":"0xM","rate":2}]})", 0, 1},
        {Orders, huge, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.left(80).toStdString());
        WarningLog log;
        const ZyrSrvDexReplyReader reader = s_reader();
        int rows = -1;
        switch (c.reader) {
        case Orders: rows = int(s_orders(c.reply).size()); break;
        case Summary: {
            QList<ZyrSrvDexOrderHistoryItem> out{ZyrSrvDexOrderHistoryItem()};
            reader.parseSummary(c.reply, out);
            rows = int(out.size());
            break;
        }
        case Trades: {
            QList<ZyrSrvDexTradeHistoryItem> out{ZyrSrvDexTradeHistoryItem()};
            reader.parseTradeEvents(c.reply, out);
            rows = int(out.size());
            if (rows == 1) {
                EXPECT_EQ(out.at(0).price, "2.5");
            }
            break;
        }
        case Migration: {
            QList<ZyrSrvXchangeOrderItem> out{ZyrSrvXchangeOrderItem()};
            reader.parseMigrationOrders(c.reply, out);
            rows = int(out.size());
            break;
        }
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(log.take().size(), c.warnings);
    }
}

} // namespace
