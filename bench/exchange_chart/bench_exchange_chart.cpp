// Cost of the exchange screen's chart and order book on each update: a chart-building run
// (candles of one minute, capped at 3,000, three averaged series, the 24-hour range and the
// round power) over a price series of 10,000 and 100,000 points, as the chart worker starts it
// for every new price (wall time from start to the snapshot's arrival on the calling thread),
// beside the peer: the same steps in one pass on the calling thread (its CPU time). Then the
// order book of 10,000 orders of one pair rebuilt from the order-list reply (read on the pool:
// the calling thread's CPU time is what it spends, the wall time runs until the book is
// grouped; peer: the same refresh read on the calling thread), and the depth asked for 50
// visible rows. Median of the repetitions (--reps N, default 7) with the spread of their
// middle half (25th to 75th percentile) in brackets.
#include "app/ui/exchange/zyr_chart_building_run.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

QList<PriceInfo> s_prices(int n, qint64 now)
{
    // Spread over 4,000 minutes, so the run keeps the newest 3,000 candles.
    QList<PriceInfo> out;
    out.reserve(n);
    const qint64 span = 4000LL * 60000;
    for (int i = 0; i < n; ++i) {
        const double p = 1.0 + 0.25 * ((i * 7919) % 1000) / 1000.0;
        out.append({now - span + span * i / n, p, QString::number(p)});
    }
    return out;
}

double s_runWallMs(const QList<PriceInfo>& prices)
{
    QObject receiver;
    bool done = false;
    ChartRunParams p;
    p.kind = TypeProcessing::NewPrice;
    p.prices = prices;
    p.currentTokenPrice = prices.constLast().price;
    QElapsedTimer t;
    t.start();
    ZyrChartRun::start(p, &receiver, [&done](TypeProcessing, const MainInfoChart&) { done = true; });
    while (!done) {
        ZyrChartRun::waitForIdle();
        QCoreApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double s_onePassCpuMs(const QList<PriceInfo>& prices, qint64 now)
{
    const double t0 = zyr_bench::thread_cpu_ms();
    const QList<CandleInfo> candles = ZyrChartBuild::buildCandles(prices, 60000, now);
    for (int h : {5, 15, 45})
        (void)ZyrChartBuild::averagedSeries(candles, h);
    (void)ZyrChartBuild::minMax24h(prices, now);
    (void)ZyrChartBuild::roundPower(prices.constLast().price);
    return zyr_bench::thread_cpu_ms() - t0;
}

QByteArray s_orderList(int n)
{
    QJsonArray orders;
    for (int i = 0; i < n; ++i) {
        const bool buy = i % 2 == 0;
        const double rate = buy ? 0.5 + (i % 5000) * 0.0001 : 1.0 / (0.5 + (i % 5000) * 0.0001);
        orders.append(QJsonObject{{"status", "OPENED"},
                                  {"buy_token", buy ? "ZORB" : "KELT"},
                                  {"sell_token", buy ? "KELT" : "ZORB"},
                                  {"rate", QString::number(rate, 'f', 8)},
                                  {"amount", QString::number(1.0 + i % 17, 'f', 4)}});
    }
    return QJsonDocument(QJsonObject{{"Dunmoor", orders}}).toJson(QJsonDocument::Compact);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int reps = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--reps") == 0)
            reps = std::max(1, std::atoi(argv[i + 1]));

    std::printf("| case | size | figure |\n| --- | ---: | ---: |\n");
    for (int n : {10000, 100000}) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<PriceInfo> prices = s_prices(n, now);
        std::vector<double> wall, cpu;
        for (int r = 0; r < reps; ++r) {
            wall.push_back(s_runWallMs(prices));
            cpu.push_back(s_onePassCpuMs(prices, now));
        }
        std::printf("| chart run on the pool (wall) | %d prices | %s ms |\n", n, zyr_bench::spread_text(wall).c_str());
        std::printf("| peer: one pass on the calling thread (CPU) | %d prices | %s ms |\n", n,
                    zyr_bench::spread_text(cpu).c_str());
    }

    const QByteArray reply = s_orderList(10000);
    // The book as the screen has it (an order list this large is read on the pool), and a
    // peer reading every list on the calling thread as before.
    OrderBookWorker book(nullptr);
    OrderBookWorker inlineBook(nullptr);
    inlineBook.setInlineLimit(std::numeric_limits<qsizetype>::max());
    for (OrderBookWorker* w : {&book, &inlineBook}) {
        w->setTokenPair(QStringLiteral("ZORB"), QStringLiteral("KELT"), QStringLiteral("Dunmoor"));
        w->setCurrentRate(QStringLiteral("0.75"));
    }
    Zyr::Coin rate;
    rate = std::string("0.75");
    // Thread CPU time and wall time of each step: the machine may be shared, and wall time
    // alone counts the waits of a loaded one.
    struct Timed {
        std::vector<double> cpu, wall;
        double c0 = 0;
        QElapsedTimer w;
        void start()
        {
            w.start();
            c0 = zyr_bench::thread_cpu_ms();
        }
        void stop()
        {
            cpu.push_back(zyr_bench::thread_cpu_ms() - c0);
            wall.push_back(double(w.nsecsElapsed()) / 1e6);
        }
        void print(const char* what, const QString& size) const
        {
            std::printf("| %s | %s | %s ms CPU, %s ms wall |\n", what, qPrintable(size),
                        zyr_bench::spread_text(cpu).c_str(), zyr_bench::spread_text(wall).c_str());
        }
    };
    Timed refresh, inlineRefresh, depth, read, regroup, parse;
    for (int r = 0; r < reps; ++r) {
        // The reply's JSON parse alone, the least a reading of it costs.
        parse.start();
        const qsizetype orders = QJsonDocument::fromJson(reply).object().value(QStringLiteral("Dunmoor")).toArray().size();
        parse.stop();
        if (orders != 10000)
            return 1;
        // A different reply each round, as a refresh brings (the same bytes are read again:
        // the worker keeps no digest).
        refresh.start();
        book.setBookModel(reply);
        while (!book.readsIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        refresh.stop();
        inlineRefresh.start();
        inlineBook.setBookModel(reply);
        inlineRefresh.stop();
        read.start();
        QList<FullOrderInfo> parsed;
        ZyrExchangeReaders::readBookOrders(reply, QStringLiteral("ZORB"), QStringLiteral("KELT"), QStringLiteral("Dunmoor"),
                                           rate, parsed);
        read.stop();
        regroup.start();
        book.setBookRoundPower(r % 2 ? QStringLiteral("0.001") : QStringLiteral("0.0001"));
        regroup.stop();
        depth.start();
        double sum = 0;
        for (int row = 0; row < 50 && row < book.buyOrders().size(); ++row)
            sum += book.getfilledForPrice(false, book.buyOrders().at(row).price);
        depth.stop();
        (void)sum;
    }
    refresh.print("order book refresh, read on the pool (CPU: this thread's)", QStringLiteral("10000 orders (%1 buy, %2 sell levels)")
                                            .arg(book.buyOrderModelSize())
                                            .arg(book.sellOrderModelSize()));
    inlineRefresh.print("peer: the refresh read on the calling thread", QStringLiteral("10000 orders"));
    read.print("reading the order list alone", QStringLiteral("10000 orders"));
    parse.print("peer: the reply's JSON parse alone", QStringLiteral("10000 orders"));
    regroup.print("regrouping at another rounding", QStringLiteral("10000 orders"));
    depth.print("depth of 50 visible rows", QStringLiteral("10000 orders"));
    return 0;
}
