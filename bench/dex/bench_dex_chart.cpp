// Cost of the DEX chart and order-book refreshes, thread CPU time, median of --reps N
// (default 5) with the spread of the middle half (25th to 75th percentile):
//  - the order book: 100,000 orders (50,000 asks and bids at 18-decimal prices) grouped at
//    "0.1" and "0.0001" on fixed point (the grouping alone, and the worker's regroup with the
//    two model updates, a regroup's two sides grouped at once; also the CPU time of all
//    threads);
//    peer: a plain double-precision grouping of the same levels;
//  - the chart worker taking in trades: a first reply of 100,000 trades, then the same trades
//    with 100 new ones (the known ones skipped), read on the pool (the main thread's CPU time,
//    and the wall time until the trades are in) and on the calling thread; peer: the reply's
//    parse alone;
//  - candles built from trades (no history store), per timeframe: the full build a timeframe
//    change makes and one refresh with 100 new trades, then another 5 minutes later (trades
//    have left the 24-hour window, so its figures are summed again); peers: a plain OHLC
//    bucketing of the same trades, and the refresh reply's parse alone;
//  - the candle store: a history reply of 300 candles merged into a full 6,000-candle series,
//    handed to the chart worker's candle model and exported for the web chart (also inverted).
#include "app/ui/srv_dex/zyr_candle_engine.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

QString s_price18(std::mt19937_64& rng, int wholeMin, int wholeSpan)
{
    const unsigned long long frac = rng() % 1000000000000000000ULL;
    return QStringLiteral("%1.%2").arg(wholeMin + int(rng() % unsigned(wholeSpan))).arg(frac, 18, 10, QLatin1Char('0'));
}

QByteArray s_bookReply(int orders)
{
    std::mt19937_64 rng(7);
    QJsonArray asks, bids;
    for (int i = 0; i < orders; ++i) {
        const bool ask = i % 2;
        QJsonObject level{{"price", s_price18(rng, ask ? 2 : 1, 1)},
                          {"volume_base", s_price18(rng, 0, 100)},
                          {"volume_quote", s_price18(rng, 0, 200)},
                          {"orders", 1}};
        (ask ? asks : bids).append(level);
    }
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"best_ask", "2.0"}, {"best_bid", "1.9"}, {"mid", "1.95"},
                                                            {"asks", asks}, {"bids", bids}}}})
        .toJson(QJsonDocument::Compact);
}

// The peer: rounding and sums in doubles, keyed by the rounded double.
size_t s_doubleGroups(const QList<ZyrSrvDexOrderBookItem>& levels, double precision)
{
    struct Sum {
        double amount = 0, total = 0;
        int count = 0;
    };
    std::unordered_map<double, Sum> groups;
    groups.reserve(size_t(levels.size()));
    for (const ZyrSrvDexOrderBookItem& l : levels) {
        Sum& s = groups[std::floor(l.price.toDouble() / precision) * precision];
        s.amount += l.amount.toDouble();
        s.total += l.total.toDouble();
        s.count += int(l.ordersCount);
    }
    std::vector<std::pair<double, Sum>> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return sorted.size();
}

QByteArray s_tradesReply(int first, int count)
{
    QJsonArray trades;
    for (int i = first; i < first + count; ++i)
        trades.append(QJsonObject{{"tx_hash", QStringLiteral("0x%1").arg(i, 64, 16, QLatin1Char('0'))},
                                  {"ts", 1797400000 + i},
                                  {"price", QString::number(1.5 + (i % 1000) * 0.001, 'f', 6)},
                                  {"base", "1.5"},
                                  {"quote", "2.25"}});
    return QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonObject{{"pair", "ZORB/QAV"}, {"trades", trades}}}}})
        .toJson(QJsonDocument::Compact);
}

// Candles as the history answer holds them.
ZyrJsonArray s_candles(qint64 first, int count)
{
    ZyrJsonArray out;
    for (int i = 0; i < count; ++i) {
        const double p = 1.5 + (i % 97) * 0.01;
        ZyrJsonObject candle;
        candle.insert("ts", ZyrJsonValue(static_cast<long long>(first + i * 3600LL)));
        candle.insert("open", ZyrJsonValue(p));
        candle.insert("high", ZyrJsonValue(p + 0.1));
        candle.insert("low", ZyrJsonValue(p - 0.1));
        candle.insert("close", ZyrJsonValue(p + 0.02));
        candle.insert("volume_base", ZyrJsonValue(12.5));
        out.append(ZyrJsonValue(std::move(candle)));
    }
    return out;
}

// Trades `spacing` seconds apart from `firstTs`, prices wandering over a thousand steps.
QByteArray s_spacedTradesReply(int first, int count, int spacing, qint64 firstTs)
{
    QJsonArray trades;
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        trades.append(QJsonObject{{"tx_hash", QStringLiteral("0x%1").arg(n, 64, 16, QLatin1Char('0'))},
                                  {"ts", firstTs + qint64(spacing) * i},
                                  {"price", QString::number(1.5 + (n % 1000) * 0.001, 'f', 6)},
                                  {"base", "1.5"},
                                  {"quote", "2.25"}});
    }
    return QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonObject{{"pair", "ZORB/QAV"}, {"trades", trades}}}}})
        .toJson(QJsonDocument::Compact);
}

// The trade-built candles' peer: open, high, low, close and volume in doubles, one pass over
// the worker's sorted trades on its own calendar; no gaps, no live candle, no model.
size_t s_plainCandles(const ZyrSrvDexChartWorker& worker)
{
    struct Plain {
        qint64 time;
        double open, high, low, close, volume;
    };
    std::vector<Plain> out;
    for (const ZyrSrvDexTradeItem& t : worker.sortedTrades()) {
        const qint64 at = worker.timestampToCandleTime(t.ts);
        if (out.empty() || out.back().time != at) {
            out.push_back({at, t.price, t.price, t.price, t.price, t.base});
            continue;
        }
        Plain& c = out.back();
        c.high = std::max(c.high, t.price);
        c.low = std::min(c.low, t.price);
        c.close = t.price;
        c.volume += t.base;
    }
    return out.size();
}

// The benchmark's clock; moved forward to see a refresh after trades left the 24-hour window.
qint64 g_clockShift = 0;
qint64 s_now() { return 1797501600 + g_clockShift; }

// The rounds' figures of a step that returns its milliseconds.
template <class F>
std::vector<double> s_rounds(int reps, F&& run)
{
    std::vector<double> v;
    for (int r = 0; r < reps; ++r)
        v.push_back(run());
    return v;
}

// The CPU time of every thread of the process.
double s_processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One measured step: the calling thread's CPU time and the wall time (on a loaded machine
// the wall time also counts the waits for a core); allCpu() is the CPU time of every thread
// since the start, for a step that hands part of its work to the pool.
struct Step {
    double cpu0 = zyr_bench::thread_cpu_ms();
    double all0 = s_processCpuMs();
    QElapsedTimer wall;
    Step() { wall.start(); }
    std::pair<double, double> stop() const
    {
        return {zyr_bench::thread_cpu_ms() - cpu0, double(wall.nsecsElapsed()) / 1e6};
    }
    double allCpu() const { return s_processCpuMs() - all0; }
};

// Medians of CPU and wall time of a step run `reps` times (the step returns both), and the
// spread of the CPU times' middle half as printed ("low-high").
struct Medians {
    double first = 0, second = 0;
    std::string cpuSpread;
};

inline std::string s_spread(const std::vector<double>& v)
{
    return zyr_bench::middle_half_text(v);
}

template <class F>
Medians s_medians(int reps, F&& run)
{
    std::vector<double> cpu, wall;
    for (int r = 0; r < reps; ++r) {
        const auto [c, w] = run();
        cpu.push_back(c);
        wall.push_back(w);
    }
    return {zyr_bench::median_ms(cpu), zyr_bench::median_ms(wall), s_spread(cpu)};
}

// Runs the main thread's events until the worker has no read pending; the main thread sleeps
// while it waits, so its CPU time counts only what it does.
template <class Idle>
void s_untilIdle(Idle&& idle)
{
    while (!idle())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int reps = 5;
    const char* part = "all"; // --part book|trades|tradecandles|candles
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--part"))
            part = argv[i + 1];
    }
    auto runs = [part](const char* name) { return !std::strcmp(part, "all") || !std::strcmp(part, name); };

    // --- Order book.
    if (runs("book")) {
    const QByteArray book = s_bookReply(100000);
    ZyrSrvDexOrderBookReply raw;
    if (ZyrSrvDexOrderBook::read(book, raw) != ZyrSrvDexOrderBook::Ok) {
        std::fprintf(stderr, "order book reply refused (%lld bytes)\n", static_cast<long long>(book.size()));
        return 1;
    }
    std::printf("%-44s %10s %10s %10s %15s\n", "order book, 100,000 orders", "CPU ms", "wall ms", "levels", "CPU 25-75 %");
    for (const char* precision : {"0.1", "0.0001"}) {
        qsizetype levels = 0;
        const auto fixed = s_medians(reps, [&] {
            const Step step;
            levels = ZyrSrvDexOrderBook::group(raw.asks, precision).size() + ZyrSrvDexOrderBook::group(raw.bids, precision).size();
            return step.stop();
        });
        std::printf("  group at %-34s %10.2f %10.2f %10lld %15s\n", precision, fixed.first, fixed.second,
                    static_cast<long long>(levels), fixed.cpuSpread.c_str());
        size_t peerLevels = 0;
        const auto peer = s_medians(reps, [&] {
            const Step step;
            peerLevels = s_doubleGroups(raw.asks, std::atof(precision)) + s_doubleGroups(raw.bids, std::atof(precision));
            return step.stop();
        });
        std::printf("  peer: double grouping at %-18s %10.2f %10.2f %10zu %15s\n", precision, peer.first, peer.second,
                    peerLevels, peer.cpuSpread.c_str());
        // A change of precision on a worker holding the book (the book's levels were read
        // for grouping when the reply came in). The bids are grouped on the pool meanwhile:
        // the main thread's CPU time, the wall time until both models hold the groups, and
        // the CPU time of all threads.
        std::vector<double> allCpu;
        const auto regroup = s_medians(reps, [&] {
            ZyrSrvDexOrderBookWorker worker;
            worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
            worker.updateFromJson(book);
            s_untilIdle([&] { return worker.readsIdle(); });
            worker.setCurrentPrecision(std::strcmp(precision, "0.1") ? "0.1" : "0.0001");
            const Step step;
            worker.setCurrentPrecision(precision);
            const auto measured = step.stop();
            allCpu.push_back(step.allCpu());
            return measured;
        });
        std::printf("  worker regroup to %-25s %10.2f %10.2f %10s %15s\n", precision, regroup.first, regroup.second, "",
                    regroup.cpuSpread.c_str());
        std::printf("    CPU of all threads %-23s %10.2f %10s %10s %15s\n", "", zyr_bench::median_ms(allCpu), "", "",
                    s_spread(allCpu).c_str());
    }
    // A new reply (the first ask's price changed) taken in and grouped at "0.0001": the
    // whole refresh, the reply's parse included. Read on the pool (the main thread's CPU time
    // is what it spends; the wall time runs until the models hold the new book), and as a peer
    // read on the calling thread as before.
    {
        QByteArray changed = book;
        const qsizetype at = changed.indexOf("\"price\":\"");
        changed[at + 11] = changed[at + 11] == '9' ? '8' : '9';
        for (bool pooled : {true, false}) {
            const auto refresh = s_medians(reps, [&] {
                ZyrSrvDexOrderBookWorker worker;
                worker.setInlineLimit(pooled ? ZyrSerialPoolReads::kDefaultInlineLimit : std::numeric_limits<qsizetype>::max());
                worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
                worker.updateFromJson(book);
                s_untilIdle([&] { return worker.readsIdle(); });
                worker.setCurrentPrecision("0.0001");
                const Step step;
                worker.updateFromJson(changed);
                s_untilIdle([&] { return worker.readsIdle(); });
                return step.stop();
            });
            std::printf("  worker, new reply at 0.0001, %-14s %10.2f %10.2f %10s %15s\n", pooled ? "pool read" : "peer: inline",
                        refresh.first, refresh.second, "", refresh.cpuSpread.c_str());
        }
    }

    }

    // --- Trades.
    if (runs("trades")) {
    const QByteArray first = s_tradesReply(0, 100000);
    const QByteArray next = s_tradesReply(100, 100000);
    std::printf("%-44s %10s %10s %15s\n", "chart worker, 100,000 trades", "CPU ms", "wall ms", "CPU 25-75 %");
    for (bool pooled : {true, false}) {
        std::vector<double> p, in, ag, inWall, agWall;
        for (int r = 0; r < reps; ++r) {
            QList<ZyrSrvDexTradeItem> trades;
            double t0 = zyr_bench::thread_cpu_ms();
            ZyrSrvDexTradeReader::read(first, trades);
            p.push_back(zyr_bench::thread_cpu_ms() - t0);

            ZyrSrvDexChartWorker worker;
            worker.setInlineLimit(pooled ? ZyrSerialPoolReads::kDefaultInlineLimit : std::numeric_limits<qsizetype>::max());
            worker.setClock(&s_now);
            worker.candlesFromEngine = true;
            worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
            {
                const Step step;
                worker.updateTrades(first);
                s_untilIdle([&] { return worker.readsIdle(); });
                std::tie(in.emplace_back(), inWall.emplace_back()) = step.stop();
            }
            {
                const Step step;
                worker.updateTrades(next);
                s_untilIdle([&] { return worker.readsIdle(); });
                std::tie(ag.emplace_back(), agWall.emplace_back()) = step.stop();
            }
            if (worker.tradesCount() != 100100) {
                std::fprintf(stderr, "wrong trade count %d\n", worker.tradesCount());
                return 1;
            }
        }
        const char* how = pooled ? "pool read" : "peer: inline";
        if (!pooled)
            std::printf("  peer: parse alone %-25s %10.2f %10s %15s\n", "", zyr_bench::median_ms(p), "", s_spread(p).c_str());
        std::printf("  first reply, %-30s %10.2f %10.2f %15s\n", how, zyr_bench::median_ms(in), zyr_bench::median_ms(inWall),
                    s_spread(in).c_str());
        std::printf("  same trades + 100 new, %-20s %10.2f %10.2f %15s\n", how, zyr_bench::median_ms(ag),
                    zyr_bench::median_ms(agWall), s_spread(ag).c_str());
    }

    }

    // --- Candles built from trades (engine flag clear), per timeframe, for trades one second
    // apart (a busy day) and five minutes apart (a year). Peers in the same rounds: a plain
    // OHLC bucketing in doubles over the same sorted trades (the least a build can do), and
    // the parse of the refresh's reply alone.
    if (runs("tradecandles")) {
    const QByteArray next = s_spacedTradesReply(100000, 100, 1, s_now() - 200);
    const QByteArray later = s_spacedTradesReply(100100, 100, 1, s_now() + 100);
    std::printf("%-26s %9s %13s %9s %13s %7s %9s %9s %7s %9s %8s\n", "trade-built candles", "build ms", "25-75 %",
                "peer ms", "25-75 %", "ratio", "refresh", "parse", "ratio", "+5 min", "candles");
    for (int spacing : {1, 300}) {
    const QByteArray first = s_spacedTradesReply(0, 100000, spacing, s_now() - 3600 - qint64(spacing) * 99999);
    std::printf("100,000 trades %d s apart\n", spacing);
    for (const char* tf : {"1m", "1H", "1D", "1W", "1M"}) {
        std::vector<double> builds, peers, refreshes, parses, laters;
        int candles = 0;
        for (int r = 0; r < reps; ++r) {
            g_clockShift = 0;
            ZyrSrvDexChartWorker worker;
            worker.setClock(&s_now);
            worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
            worker.setTimeframe(QString::fromLatin1(tf));
            worker.updateTrades(first);
            s_untilIdle([&] { return worker.readsIdle(); });
            // A full build from the held trades (what a timeframe change does).
            worker.setTimeframe(QStringLiteral("1Y"));
            double t0 = zyr_bench::thread_cpu_ms();
            worker.setTimeframe(QString::fromLatin1(tf));
            builds.push_back(zyr_bench::thread_cpu_ms() - t0);
            // The peer over the same held trades and calendar.
            t0 = zyr_bench::thread_cpu_ms();
            const size_t plain = s_plainCandles(worker);
            peers.push_back(zyr_bench::thread_cpu_ms() - t0);
            // One refresh: 100 new trades merged, the live candle, the price line.
            t0 = zyr_bench::thread_cpu_ms();
            worker.updateTrades(next);
            refreshes.push_back(zyr_bench::thread_cpu_ms() - t0);
            QList<ZyrSrvDexTradeItem> parsed;
            t0 = zyr_bench::thread_cpu_ms();
            ZyrSrvDexTradeReader::read(next, parsed);
            parses.push_back(zyr_bench::thread_cpu_ms() - t0);
            g_clockShift = 300;
            t0 = zyr_bench::thread_cpu_ms();
            worker.updateTrades(later);
            laters.push_back(zyr_bench::thread_cpu_ms() - t0);
            g_clockShift = 0;
            candles = worker.candlesCount();
            if (plain == 0 || candles == 0) {
                std::fprintf(stderr, "no candles for %s\n", tf);
                return 1;
            }
        }
        const double b = zyr_bench::median_ms(builds), pe = zyr_bench::median_ms(peers);
        const double rf = zyr_bench::median_ms(refreshes), pa = zyr_bench::median_ms(parses);
        std::printf("  %-24s %9.2f %13s %9.2f %13s %6.1fx %9.2f %9.3f %6.1fx %9.2f %8d\n", tf, b, s_spread(builds).c_str(), pe,
                    s_spread(peers).c_str(), b / std::max(pe, 0.001), rf, pa, rf / std::max(pa, 0.001),
                    zyr_bench::median_ms(laters), candles);
    }
    }
    }

    // --- Candle store.
    if (runs("candles")) {
    std::printf("%-44s %10s %15s\n", "candle store, 6,000 candles", "ms", "25-75 %");
    ZyrCandleEngine engine;
    ZyrSrvDexChartWorker chart;
    chart.candlesFromEngine = true;
    const qint64 start = 1797501600 - 6300LL * 3600;
    engine.ingestOhlcResponse(s_candles(start, 3000), ZyrCandleEngine::Initial);
    engine.ingestOhlcResponse(s_candles(start + 3000LL * 3600, 3000), ZyrCandleEngine::Refresh);
    chart.setCandlesFromEngine(engine.candles());
    int step = 0;
    const std::vector<double> merge = s_rounds(reps, [&] {
        const ZyrJsonArray reply = s_candles(start + (6000LL - 299 + ++step) * 3600, 300);
        const double t0 = zyr_bench::thread_cpu_ms();
        engine.ingestOhlcResponse(reply, ZyrCandleEngine::Refresh);
        chart.setCandlesFromEngine(engine.candles());
        return zyr_bench::thread_cpu_ms() - t0;
    });
    std::printf("  merge 300 + model update %-18s %10.2f %15s\n", "", zyr_bench::median_ms(merge), s_spread(merge).c_str());
    for (bool inverted : {false, true}) {
        if (chart.isInverted() != inverted)
            chart.toggleInverted();
        qsizetype bytes = 0;
        const std::vector<double> exportMs = s_rounds(reps, [&] {
            const double t0 = zyr_bench::thread_cpu_ms();
            bytes = chart.exportOhlcJsonForLightweightCharts().size() + chart.exportLinePointsJsonForLightweightCharts().size();
            return zyr_bench::thread_cpu_ms() - t0;
        });
        std::printf("  export both series%-25s %10.2f %15s %10lld chars\n", inverted ? ", inverted" : "",
                    zyr_bench::median_ms(exportMs), s_spread(exportMs).c_str(), static_cast<long long>(bytes));
    }
    if (engine.candleCount() != ZyrCandleEngine::kMaxCandles) {
        std::fprintf(stderr, "wrong candle count %d\n", engine.candleCount());
        return 1;
    }
    }
    return 0;
}
