// Cost of the generic list model's keyed update (updateModel) over master-node records: a
// model of n rows is updated with the same rows unchanged, with 50 new records in front, and
// with the rows in another order. The peer is a reset refill (setItems) of the same rows,
// timed in the same rounds: each round times the update, then the refill, on fresh models,
// so a load change on the shared machine hits both alike. Each figure is the thread's CPU
// time, the median of the rounds (--reps N, default 5) with the spread of the middle half
// (25th to 75th percentile); the last column is the update's median over the refill's.
// --max N limits the row counts (default 100000), --shuffle-max N the shuffled case
// (default 100000); --only NAME runs one case.
#include "app/ui/master_node/zyr_master_node_item.h"
#include "bench/common/cpu_time_bench_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

ZyrMasterNodeItem s_node(int i)
{
    ZyrMasterNodeItem n;
    n.publicKey = QStringLiteral("0x%1").arg(i, 64, 16, QLatin1Char('0'));
    n.nodeAddress = QStringLiteral("A1B2::%1").arg(i, 12, 16, QLatin1Char('0'));
    n.network = i % 2 ? QStringLiteral("Dunmoor") : QStringLiteral("Quelwood");
    n.stakeValue = QString::number(1000 + i);
    n.nodeStatus = QStringLiteral("online");
    n.isActive = true;
    return n;
}

struct Figures {
    std::vector<double> update, refill;
};

// One round: prepare a fresh model and time update on it, then the same for refill.
template <class Prepare, class Update, class Refill>
void s_round(Figures& f, Prepare prepare, Update update, Refill refill)
{
    {
        ZyrMasterNodeModel model;
        prepare(model);
        const double t0 = zyr_bench::thread_cpu_ms();
        update(model);
        f.update.push_back(zyr_bench::thread_cpu_ms() - t0);
    }
    {
        ZyrMasterNodeModel model;
        prepare(model);
        const double t0 = zyr_bench::thread_cpu_ms();
        refill(model);
        f.refill.push_back(zyr_bench::thread_cpu_ms() - t0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int reps = 5, max = 100000, shuffleMax = 100000;
    const char* only = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--max"))
            max = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--shuffle-max"))
            shuffleMax = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
    }
    std::printf("%-9s %-10s %12s %17s %11s %12s %17s %9s\n", "rows", "case", "update ms", "(25-75 %)",
                "ns per row", "refill ms", "(25-75 %)", "x refill");
    for (int n : {1000, 10000, 100000}) {
        if (n > max)
            break;
        QList<ZyrMasterNodeItem> rows;
        rows.reserve(n);
        for (int i = 0; i < n; ++i)
            rows.append(s_node(i));
        QList<ZyrMasterNodeItem> prepended;
        for (int i = 0; i < 50; ++i)
            prepended.append(s_node(n + i));
        prepended.append(rows);
        QList<ZyrMasterNodeItem> shuffled = rows;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));

        struct Case {
            const char* name;
            const QList<ZyrMasterNodeItem>* target;
        };
        for (const Case& c : {Case{"unchanged", &rows}, Case{"prepend50", &prepended}, Case{"shuffled", &shuffled}}) {
            if ((c.target == &shuffled && n > shuffleMax) || (only && std::strcmp(only, c.name)))
                continue;
            // The model gets rows of its own (as when the caller drops its list), so the first
            // write does not copy the list shared with the benchmark.
            const auto prepare = [&](ZyrMasterNodeModel& m) {
                m.setItems(rows);
                m.set(0, rows.at(0));
            };
            Figures f;
            for (int r = 0; r < reps; ++r)
                s_round(
                    f, prepare, [&](ZyrMasterNodeModel& m) { m.updateModel(*c.target); },
                    [&](ZyrMasterNodeModel& m) { m.setItems(*c.target); });
            const double update = zyr_bench::median_ms(f.update), refill = zyr_bench::median_ms(f.refill);
            std::printf("%-9d %-10s %12.2f %8.2f-%-8.2f %11.1f %12.2f %8.2f-%-8.2f %9.2f\n", n, c.name, update,
                        zyr_bench::quantile_ms(f.update, 0.25), zyr_bench::quantile_ms(f.update, 0.75),
                        update * 1e6 / c.target->size(), refill, zyr_bench::quantile_ms(f.refill, 0.25),
                        zyr_bench::quantile_ms(f.refill, 0.75), update / refill);
            std::fflush(stdout);
        }
    }
    return 0;
}
