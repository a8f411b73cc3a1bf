// What the exchange orders of every network cost when they are taken in: the GUI thread's
// work from the order list's JSON (as the command hands it over) to the rows of the order
// history model (the orders read and sorted, then the model filled), and the memory they
// then hold. Before orders were asked for only while the exchange screen is open, a start paid
// this for every network (10,000 orders on each of 20 networks by default); now a start pays
// nothing and the screen pays it when opened. The peer, in the same run, is the same work for
// one network's orders. Each figure is the thread's CPU time, the median of the repetitions
// (--reps N, default 5) with the spread of their middle half; memory is the resident growth
// while one round's orders are held, per order. --networks N and --orders N change the sizes.
#include "app/json/json_document.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resident memory in bytes (Linux).
double s_residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 : 0;
}

// The order list as the node's orders become it: {"<network>": [order, ...], ...}.
std::string s_ordersJson(int networks, int perNetwork)
{
    std::string out = "{";
    for (int n = 0; n < networks; ++n) {
        out += (n ? ",\"" : "\"") + std::string("Net") + std::to_string(n) + "\":[";
        for (int i = 0; i < perNetwork; ++i) {
            char order[512];
            std::snprintf(order, sizeof order,
                          "%s{\"order_hash\":\"0x%064x\",\"sell_token\":\"ZORB\",\"buy_token\":\"VEX\",\"network\":"
                          "\"Net%d\",\"amount\":\"%d.5\",\"amount_mivanto\":\"%d500000000000000000\",\"rate\":\"%d.%03d\","
                          "\"created\":\"Thu, 17 Dec 2026 10:00:00\",\"created_unix\":\"%d\",\"filled\":\"%d\","
                          "\"status\":\"OPENED\"}",
                          i ? "," : "", i + n * perNetwork, n, 10 + i % 900, 10 + i % 900, 1 + i % 7, i % 1000,
                          1797501600 + i, i % 100);
            out += order;
        }
        out += "]";
    }
    return out + "}";
}

struct Figure {
    std::vector<double> cpu;
    double bytesPerOrder = 0;
    int orders = 0;
};

Figure s_run(int networks, int perNetwork, int reps)
{
    const std::string json = s_ordersJson(networks, perNetwork);
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(json.data(), json.size());
    const QList<DEX::InfoTokenPair> pairs;
    Figure f;
    for (int r = 0; r < reps; ++r) {
        const double before = s_residentBytes();
        auto model = std::make_unique<ZyrOrderHistoryModel>();
        QList<DEX::Order> orders;
        QStringList pairList;
        const double t0 = zyr_bench::thread_cpu_ms();
        ZyrExchangeModuleReaders::readOrdersResult(doc.root(), pairs, orders, pairList);
        model->updateModel(orders);
        f.cpu.push_back(zyr_bench::thread_cpu_ms() - t0);
        f.orders = int(orders.size());
        if (r == 0 && f.orders > 0)
            f.bytesPerOrder = (s_residentBytes() - before) / f.orders;
    }
    return f;
}

int s_arg(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int networks = s_arg(argc, argv, "--networks", 20);
    const int perNetwork = s_arg(argc, argv, "--orders", 10000);
    const int reps = std::max(1, s_arg(argc, argv, "--reps", 5));
    std::printf("exchange orders taken in on the GUI thread, %d repetitions (CPU ms: median (middle half))\n", reps);
    const Figure one = s_run(1, perNetwork, reps);
    const Figure all = s_run(networks, perNetwork, reps);
    std::printf("%-34s %8d orders  %s ms  %.0f bytes/order\n", "one network (peer)", one.orders,
                zyr_bench::spread_text(one.cpu, 1).c_str(), one.bytesPerOrder);
    std::printf("%-34s %8d orders  %s ms  %.0f bytes/order  (%.1fx the peer)\n", "every network (the earlier start)",
                all.orders, zyr_bench::spread_text(all.cpu, 1).c_str(), all.bytesPerOrder,
                zyr_bench::median_ms(all.cpu) / std::max(0.001, zyr_bench::median_ms(one.cpu)));
    std::printf("%-34s %8d orders  0 ms (nothing asked for)\n", "a start now (screen closed)", 0);
    return 0;
}
