// Cost of an all-orders refresh of the DEX orders worker: the reply parsed on the global
// thread pool (peer figure: the parse alone, on this thread) and the main-thread part, the
// keyed update of the all-orders model, for a first fill, an unchanged reply (the digest
// forgotten so it is read again) and a reply with 1 % of the orders changed. Thread CPU time,
// median of --reps N (default 5) with the spread of the middle half (25th to 75th
// percentile) in brackets; --max N caps the largest size (default 100000).
#include "app/ui/srv_dex/zyr_srv_dex_all_orders_parse.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QByteArray s_reply(int orders, int changedEvery)
{
    QJsonArray list;
    for (int i = 0; i < orders; ++i) {
        const bool changed = changedEvery > 0 && i % changedEvery == 0;
        list.append(QJsonObject{
            {"root", QStringLiteral("0x%1").arg(i, 64, 16, QLatin1Char('0'))},
            {"tail", QStringLiteral("0x%1").arg(i, 64, 16, QLatin1Char(changed ? 'f' : '0'))},
            {"side", i % 2 ? "ask" : "bid"},
            {"price", QString::number(1.0 + i * 0.001, 'f', 6)},
            {"value_sell", changed ? "99.5" : "100.0"},
            {"locked_initial", "100.0"},
            {"filled_pct", changed ? 1 : 0},
            {"seller", "Rj7J7MiX2bWy8sNyX38bB86KTFUnSn7sdKDsTFa2RJyQTDWFaebrj6BucT7Wa5CSq77zwRAwevbiKy1sv1RBGTonM83D3xP"},
            {"ts", 1797501600 + i},
            {"created", "Thu, 17 Dec 2026 10:00:00 +0000"}});
    }
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"orders", list}}}}).toJson(QJsonDocument::Compact);
}

// Main-thread milliseconds of applying one reply: the pool parse is waited for outside the
// timed part, then the queued result is delivered and applied.
double s_apply(ZyrSrvDexOrdersWorker& worker, const QByteArray& reply)
{
    worker.invalidateAllOrdersCache();
    worker.updateAllOrders(reply);
    QThreadPool::globalInstance()->waitForDone();
    const double t0 = zyr_bench::thread_cpu_ms();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return zyr_bench::thread_cpu_ms() - t0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int reps = 5, max = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--max"))
            max = std::max(1000, std::atoi(argv[i + 1]));
    }
    std::printf("%8s %24s %24s %24s %24s %24s\n", "orders", "parse ms", "fill ms", "same ms", "1% ms", "model ms");
    for (int orders = 1000; orders <= max; orders *= 10) {
        const QByteArray reply = s_reply(orders, 0);
        const QByteArray changed = s_reply(orders, 100);
        std::vector<double> parse, fill, same, onePct, model;
        for (int r = 0; r < reps; ++r) {
            // The pool task's own parse, run on this thread.
            const double t0 = zyr_bench::thread_cpu_ms();
            const QList<ZyrSrvDexOrderItem> parsed =
                ZyrSrvDexAllOrdersParse::run(reply, 1, "ZORB", "USDC", "Dunmoor").orders;
            parse.push_back(zyr_bench::thread_cpu_ms() - t0);
            if (parsed.size() != orders) {
                std::printf("%8d refused: the reply (%lld bytes) is over the reader's size cap\n", orders,
                            static_cast<long long>(reply.size()));
                return 0;
            }
            // Peer: the keyed update alone, of a model holding one parse given another.
            {
                const QList<ZyrSrvDexOrderItem> again =
                    ZyrSrvDexAllOrdersParse::run(reply, 2, "ZORB", "USDC", "Dunmoor").orders;
                ZyrSrvDexOrderModel plain;
                plain.updateModel(parsed);
                const double t1 = zyr_bench::thread_cpu_ms();
                plain.updateModel(again);
                model.push_back(zyr_bench::thread_cpu_ms() - t1);
            }

            ZyrSrvDexOrdersWorker worker;
            worker.setCurrentPair("ZORB", "USDC", "Dunmoor");
            fill.push_back(s_apply(worker, reply));
            same.push_back(s_apply(worker, reply));
            onePct.push_back(s_apply(worker, changed));
            if (worker.allOrdersCount() != orders) {
                std::fprintf(stderr, "wrong row count %d\n", worker.allOrdersCount());
                return 1;
            }
        }
        std::printf("%8d %24s %24s %24s %24s %24s\n", orders, zyr_bench::spread_text(parse).c_str(),
                    zyr_bench::spread_text(fill).c_str(), zyr_bench::spread_text(same).c_str(),
                    zyr_bench::spread_text(onePct).c_str(), zyr_bench::spread_text(model).c_str());
        std::fflush(stdout);
    }
    return 0;
}
