// Cost of the keyed update (updateModel) of the DEX list models, which the DEX screen runs on
// every refresh timer: an open-order model of 5,000 orders given the same orders unchanged,
// with 100 of them changed (amount, fill and tail hash), with 100 of them moved to other
// places, in a new order (shuffled), and through a change of the side filter (every other
// order removed, or put back); an order-book side of 2,000 levels given the book
// shifted by one price step (the lowest level gone, a new one on top, every volume changed).
// No view is attached. Each figure is the thread's CPU time, the median of the repetitions
// (--reps N, default 7) with the spread of their middle half (25th to 75th percentile);
// --orders N and --levels N change the sizes.
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"
#include "bench/common/cpu_time_bench_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

ZyrSrvDexOrderItem s_order(int i)
{
    ZyrSrvDexOrderItem o;
    o.hash = QStringLiteral("0x%1").arg(i, 64, 16, QLatin1Char('0'));
    o.tailHash = o.hash;
    o.side = i % 2 ? QStringLiteral("ask") : QStringLiteral("bid");
    o.price = QString::number(1.0 + i * 0.001, 'f', 6);
    o.valueSell = QString::number(100 + i);
    o.amount = o.valueSell;
    o.amountTotal = o.valueSell;
    o.filled = QStringLiteral("0");
    o.date = QStringLiteral("17.12.2026 10:00:00");
    o.fullDate = QStringLiteral("Thu, 17 Dec 2026 10:00:00");
    o.timestamp = 1797501600 + i;
    o.seller = QStringLiteral(
        "Rj7J7MiX2bWy8sNyX38bB86KTFUnSn7sdKDsTFa2RJyQTDWFaebrj6BucT7Wa5CSq77zwRAwevbiKy1sv1RBGTonM83D3xPDwoyGasZ7");
    o.network = QStringLiteral("Dunmoor");
    o.pair = QStringLiteral("ZORB/QUIL");
    o.baseToken = QStringLiteral("ZORB");
    o.quoteToken = QStringLiteral("QUIL");
    o.minFillPolicy = QStringLiteral("any");
    return o;
}

ZyrSrvDexOrderBookItem s_level(int step, int round)
{
    ZyrSrvDexOrderBookItem l;
    l.price = QString::number(1.0 + step * 0.0001, 'f', 4);
    l.volumeBase = QString::number(10 + (step + round) % 97);
    l.volumeQuote = QString::number((10 + (step + round) % 97) * (1.0 + step * 0.0001), 'f', 4);
    l.amount = l.volumeBase;
    l.total = l.volumeQuote;
    l.depth = double((step + round) % 100) / 100;
    l.side = QStringLiteral("ask");
    l.ordersCount = 1 + step % 5;
    return l;
}

// Milliseconds of model.updateModel(next) on a model holding start: the median over reps and
// the spread of their middle half.
template <class T>
zyr_bench::Spread s_time(int reps, const QList<T>& start, const QList<T>& next)
{
    std::vector<double> ms;
    for (int r = 0; r < reps; ++r) {
        ZyrGenericModel<T> model;
        model.updateModel(start);
        model.set(0, start.at(0)); // the model's rows are its own, not the caller's list
        const double t0 = zyr_bench::thread_cpu_ms();
        model.updateModel(next);
        ms.push_back(zyr_bench::thread_cpu_ms() - t0);
        if (model.size() != next.size()) {
            std::fprintf(stderr, "wrong row count %d\n", model.size());
            std::exit(1);
        }
    }
    return zyr_bench::spread_ms(ms);
}

} // namespace

int main(int argc, char** argv)
{
    int reps = 7, orders = 5000, levels = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--orders"))
            orders = std::max(200, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--levels"))
            levels = std::max(2, std::atoi(argv[i + 1]));
    }

    // Every list is built afresh, as the worker parses each reply anew: no text of the next
    // list shares its data with the rows.
    const auto fresh = [orders] {
        QList<ZyrSrvDexOrderItem> list;
        for (int i = 0; i < orders; ++i)
            list.append(s_order(i));
        return list;
    };
    const QList<ZyrSrvDexOrderItem> rows = fresh(), unchanged = fresh();
    std::mt19937 random(7);
    QList<ZyrSrvDexOrderItem> changed = fresh();
    for (int k = 0; k < 100; ++k) {
        ZyrSrvDexOrderItem& o = changed[int(random() % unsigned(orders))];
        o.amount = QString::number(o.amount.toInt() - 1);
        o.filledPct += 1;
        o.tailHash = QStringLiteral("0x%1").arg(k, 64, 16, QLatin1Char('f'));
    }
    QList<ZyrSrvDexOrderItem> moved = fresh();
    for (int k = 0; k < 100; ++k) {
        const int from = int(random() % unsigned(orders)), to = int(random() % unsigned(orders));
        moved.move(from, to);
    }
    QList<ZyrSrvDexOrderItem> shuffled = fresh();
    std::shuffle(shuffled.begin(), shuffled.end(), random);

    QList<ZyrSrvDexOrderItem> bids;
    for (const ZyrSrvDexOrderItem& o : fresh())
        if (o.side == QLatin1String("bid"))
            bids.append(o);

    QList<ZyrSrvDexOrderBookItem> book, shifted;
    for (int s = 0; s < levels; ++s) {
        book.append(s_level(s, 0));
        shifted.append(s_level(s + 1, 1));
    }

    std::printf("%-12s %-30s %8s %12s %17s\n", "model", "case", "rows", "update ms", "(25-75 %)");
    const auto row = [](const char* model, const char* name, qsizetype n, zyr_bench::Spread ms) {
        std::printf("%-12s %-30s %8lld %12.2f %8.2f-%-8.2f\n", model, name, static_cast<long long>(n), ms.median,
                    ms.low, ms.high);
        std::fflush(stdout);
    };
    row("open orders", "unchanged", rows.size(), s_time(reps, rows, unchanged));
    row("open orders", "100 changed", rows.size(), s_time(reps, rows, changed));
    row("open orders", "100 moved", rows.size(), s_time(reps, rows, moved));
    row("open orders", "reordered (shuffled)", rows.size(), s_time(reps, rows, shuffled));
    row("open orders", "side filter: both to bids", rows.size(), s_time(reps, rows, bids));
    row("open orders", "side filter: bids to both", bids.size(), s_time(reps, bids, unchanged));
    row("book side", "shifted by one price step", book.size(), s_time(reps, book, shifted));
    return 0;
}
