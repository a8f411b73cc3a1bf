// The all-orders parse as the orders worker runs it on the thread pool, here on plain
// threads so that ThreadSanitizer sees every hand-over: several parses of replies the main
// thread shares with them (implicitly shared bytes and pair texts), while the main thread
// keeps changing its own copies and reads other replies with its own reader. Built from the
// reader's sources over Qt Core, so that the ThreadSanitizer build runs it as well.
#include "app/ui/srv_dex/zyr_srv_dex_all_orders_parse.h"
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray s_reply(int orders)
{
    QJsonArray list;
    for (int i = 0; i < orders; ++i) {
        list.append(QJsonObject{{"root", QStringLiteral("0x%1").arg(i, 8, 16, QLatin1Char('0'))},
                                {"tail", QStringLiteral("0x%1").arg(i, 8, 16, QLatin1Char('f'))},
                                {"side", i % 3 ? "ask" : "bid"},
                                {"price", QString::number(1.0 + i * 0.001, 'f', 6)},
                                {"value_sell", "100.0"},
                                {"locked_initial", "100.0"},
                                {"filled_pct", i % 5},
                                {"seller", "Rj7seller"},
                                {"ts", 1797501600 + i},
                                {"created", "Thu, 17 Dec 2026 10:00:00 +0000"}});
    }
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"orders", list}}}}).toJson(QJsonDocument::Compact);
}

// What does not depend on the moment of the parse.
QStringList s_fingerprint(const ZyrSrvDexAllOrdersParse& p)
{
    QStringList out{QString::number(p.asks), QString::number(p.bids), p.baseToken, p.network};
    for (const ZyrSrvDexOrderItem& o : p.orders)
        out << o.hash + o.side + o.price + o.amount + o.filled + o.pair;
    return out;
}

}  // namespace

TEST(SrvDexParseThreads, PoolParsesBesideTheMainThread)
{
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    QByteArray json = s_reply(400);
    QString base = QStringLiteral("ZORB");
    QString quote = QStringLiteral("USDC");
    QString network = QStringLiteral("Dunmoor");
    const QStringList expected =
        s_fingerprint(ZyrSrvDexAllOrdersParse::run(json, 1, base, quote, network));
    ASSERT_EQ(expected.size(), 4 + 400);

    constexpr int kThreads = 4;
    std::atomic<bool> go{false};
    std::vector<QStringList> seen(kThreads);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t) {
        // The task's captures: copies that share their data with the main thread's values.
        pool.emplace_back([&go, &seen, t, json, base, quote, network]() {
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 3; ++round)
                seen[t] = s_fingerprint(ZyrSrvDexAllOrdersParse::run(json, quint64(t + 2), base, quote, network));
        });
    }
    // Meanwhile the main thread moves on as the worker does: it replaces its values whole
    // (it never writes into bytes it has handed to a task) and reads other replies with its
    // own reader. (A detaching append would be reported falsely: the distribution's Qt does
    // its reference counting out of ThreadSanitizer's sight.)
    const QByteArray other = s_reply(300);
    go = true;
    for (int round = 0; round < 20; ++round) {
        base = round % 2 ? QStringLiteral("QAV") : QStringLiteral("ZORB");
        network = QStringLiteral("Pravon");
        json = round % 2 ? other : QByteArray();
        QList<ZyrSrvDexOrderItem> history;
        ZyrSrvDexReplyReader(base, quote, network).parseOrders(other, history);
        EXPECT_EQ(history.size(), 300);
    }
    json = QByteArray();
    for (std::thread& th : pool)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(seen[t], expected) << "thread " << t;
    qInstallMessageHandler(previous);
}
