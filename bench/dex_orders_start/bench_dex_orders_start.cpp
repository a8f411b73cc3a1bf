// What the exchange orders of every network cost when they are taken in (10,000 orders on
// each of 20 networks by default), now and as they cost before, in the same run.
//
// Now: the road the window's answer takes. The module's order list command goes through the
// command client and the dispatcher (its rights, quotas and command history) to the read
// handler, which answers with the node's reply as the processors do, on the GUI thread; the
// dispatcher records the success, the client hands the answer to the module, and the module
// reads the list and builds the compact rows on the thread pool and hands them to the model in
// one step, while the GUI thread's event loop runs. The
// figures: the longest the GUI thread was kept from its event loop (the largest gap between
// the ticks of a 1 ms timer), the hand-over itself (the model's reset and its filter's, with
// the filtered rows counted as a list view counts them), the GUI thread's CPU time for the
// round (the ticks included), the time until the rows were shown, and the rows' bytes per
// order (counted, and the resident growth while they are held).
//
// Before (the peer): the same list read into records and made into rows of 17 texts on the GUI
// thread (ZyrExchangeModuleReaders::readOrdersResult, then ZyrOrderHistoryModel::rowOf for
// each order above the minimum amount), as the model held them until now, the module keeping
// the records beside them; the GUI thread's CPU time and the resident growth per order.
//
// The dispatcher's history as it was (a second peer): the whole answer written as JSON text on
// the GUI thread before the module saw it; its GUI-thread CPU time alone.
//
// A start with the exchange screen closed (always so in Light mode) asks for no orders at all.
// Each figure is the median of the repetitions (--reps N, default 5) with the spread of their
// middle half; --networks N and --orders N change the sizes.
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/exchange/zyr_module_dex.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/ui/exchange/zyr_stock_data_worker.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QSortFilterProxyModel>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resident memory in bytes (Linux), after the allocator gave back what it could.
double s_residentBytes()
{
    malloc_trim(0);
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

class Host : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return nullptr; }
    int getCountRestart() const override { return 0; }
};

struct Figures {
    std::vector<double> guiCpu;
    std::vector<double> stall;     // the longest gap of the GUI thread's 1 ms ticks
    std::vector<double> handOver;  // the longest single step of rows reaching the model
    std::vector<double> shownAfter;
    double countedBytesPerOrder = 0;
    double residentBytesPerOrder = 0;
    double keptBesideBytesPerOrder = 0;  // what the module keeps of the list beside the model's rows
    bool keptShared = false;             // the kept rows are the model's store
    int orders = 0;
    int dispatched = 0;      // history entries of the order list command
    size_t historyBytes = 0;  // the largest such entry's JSON text
};

// The window's road, the screen open: the order list command through the command client and
// the dispatcher, answered by the read handler with `reply`; the rows read on the pool.
Figures s_now(const ZyrJsonValue& reply, int reps)
{
    using CommandExecution::AppCommandDispatcher;
    using CommandExecution::CommandRequest;
    registerXchangeCommands(ZyrWorkerFactory::instance());
    AppCommandDispatcher::instance()->setReadCommandHandler(
        [reply](const CommandRequest& request, const CommandExecution::ICommandDescriptor*,
                const CommandExecution::QuotaDecision&) { request.onSuccess(reply); });
    const QVariantMap params{{QStringLiteral("nodeMode"), QStringLiteral("remote")},
                             {QStringLiteral("network_list"), QStringList()}};
    Figures f;
    for (int r = 0; r < reps; ++r) {
        Host host;
        auto module = std::make_unique<ZyrModuleDex>(&host);
        ZyrOrderHistoryModel* model = module->orderHistoryModel();
        // The hand-over: the model's reset and the filter's, with the rows a view then counts.
        QSortFilterProxyModel* filter = module->orderHistoryFilter();
        double longestHandOver = 0;
        int filtered = -1;
        QElapsedTimer handOverClock;
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [&] { handOverClock.start(); });
        QObject::connect(filter, &QAbstractItemModel::modelReset, [&] {
            filtered = filter->rowCount();
            longestHandOver = std::max(longestHandOver, handOverClock.nsecsElapsed() / 1e6);
        });
        const double before = s_residentBytes();

        QElapsedTimer wall;
        QElapsedTimer sinceTick;
        double longestGap = 0;
        QEventLoop loop;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.start();
            if (module->orderReadsIdle() && module->workers()->orderBookWorker()->readsIdle() && filtered > 0)
                loop.quit();
        });
        ticks.start();
        wall.start();
        sinceTick.start();
        const double cpu0 = zyr_bench::thread_cpu_ms();
        ZyrCommandClient::run(QString(ZyrCommandName::kGetXchangeOrdersList), params, module.get(),
                              [m = module.get()](const ZyrCommandResult& answer) { m->respondOrdersHistory(answer); });
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.start();
        loop.exec();
        const double shown = wall.nsecsElapsed() / 1e6;
        f.guiCpu.push_back(zyr_bench::thread_cpu_ms() - cpu0);
        ticks.stop();
        f.stall.push_back(longestGap);
        f.handOver.push_back(longestHandOver);
        f.shownAfter.push_back(shown);
        f.orders = model->size();
        if (r == 0 && f.orders > 0) {
            QThreadPool::globalInstance()->waitForDone();  // the book's and the former rows' frees
            f.residentBytesPerOrder = (s_residentBytes() - before) / f.orders;
            f.countedBytesPerOrder = double(model->rows().heldBytes()) / f.orders;
            const ZyrExchangeModuleReaders::OrderListRead& kept = module->lastOrders();
            f.keptShared = kept.rows.sharesStoreWith(model->rows());
            qsizetype beside = f.keptShared ? 0 : kept.rows.heldBytes();
            for (const ZyrExchangeModuleReaders::OrderListRead::Tokens& t : kept.tokens)
                beside += qsizetype(3 * sizeof(QString)) + 2 * (t.network.size() + t.buy.size() + t.sell.size());
            for (const QString& p : kept.pairList)
                beside += qsizetype(sizeof(QString)) + 2 * p.size();
            f.keptBesideBytesPerOrder = double(beside) / f.orders;
        }
        module.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
    // The answers came through the dispatcher: its history holds their entries.
    const std::vector<CommandExecution::CommandHistoryEntry> recorded =
        CommandExecution::CommandHistoryService::instance().getHistoryByCommand(ZyrCommandName::kGetXchangeOrdersList);
    f.dispatched = int(recorded.size());
    for (const auto& e : recorded)
        f.historyBytes = std::max(f.historyBytes, ZyrJsonDocument(e.toJson()).toJson(false).size());
    return f;
}

// The earlier road, on the GUI thread: records, then rows of texts.
Figures s_before(const ZyrJsonValue& list, int reps)
{
    const QList<DEX::InfoTokenPair> pairs;
    Figures f;
    for (int r = 0; r < reps; ++r) {
        const double before = s_residentBytes();
        QList<DEX::Order> orders;
        QStringList pairList;
        QList<ZyrOrderHistoryRow> rows;
        const double t0 = zyr_bench::thread_cpu_ms();
        ZyrExchangeModuleReaders::readOrdersResult(list, pairs, orders, pairList);
        for (const DEX::Order& o : orders)
            if (ZyrCommonDexMethods::isCorrectAmount(o.amount))
                rows.append(ZyrOrderHistoryModel::rowOf(o));
        f.guiCpu.push_back(zyr_bench::thread_cpu_ms() - t0);
        f.orders = int(rows.size());
        // The model held the rows and the module the records beside them.
        if (r == 0 && f.orders > 0)
            f.residentBytesPerOrder = (s_residentBytes() - before) / f.orders;
    }
    return f;
}

// The dispatcher's former history step: the whole answer as compact JSON text, on this thread.
std::vector<double> s_historyTextBefore(const ZyrJsonValue& reply, int reps, size_t& bytes)
{
    std::vector<double> cpu;
    for (int r = 0; r < reps; ++r) {
        const double t0 = zyr_bench::thread_cpu_ms();
        const std::string text = ZyrJsonDocument(reply).toJson(false);
        cpu.push_back(zyr_bench::thread_cpu_ms() - t0);
        bytes = text.size();
    }
    return cpu;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    const int networks = s_arg(argc, argv, "--networks", 20);
    const int perNetwork = s_arg(argc, argv, "--orders", 10000);
    const int reps = std::max(1, s_arg(argc, argv, "--reps", 5));
    const std::string json = "{\"result\":" + s_ordersJson(networks, perNetwork) + "}";
    const double beforeReply = s_residentBytes();
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(json.data(), json.size());
    const double replyBytes = s_residentBytes() - beforeReply;
    const ZyrJsonValue list = doc.object().value("result");

    std::printf("exchange orders taken in, %d networks x %d orders, %d repetitions (ms: median (middle half))\n",
                networks, perNetwork, reps);
    const Figures now = s_now(doc.root(), reps);
    const Figures before = s_before(list, reps);
    size_t replyTextBytes = 0;
    const std::vector<double> historyBefore = s_historyTextBefore(doc.root(), reps, replyTextBytes);
    std::printf("%-44s %8d orders  GUI-thread CPU %s ms  %.0f bytes/order\n",
                "before: read and rows on the GUI thread (peer)", before.orders,
                zyr_bench::spread_text(before.guiCpu, 1).c_str(), before.residentBytesPerOrder);
    std::printf("%-44s %8d orders  GUI-thread CPU %s ms (%.1f%% of the peer)\n",
                "now: through the dispatcher, rows on the pool", now.orders, zyr_bench::spread_text(now.guiCpu, 1).c_str(),
                100.0 * zyr_bench::median_ms(now.guiCpu) / std::max(0.001, zyr_bench::median_ms(before.guiCpu)));
    std::printf("%-44s longest GUI-thread stall %s ms, rows handed over in %s ms\n", "", zyr_bench::spread_text(now.stall, 1).c_str(),
                zyr_bench::spread_text(now.handOver, 2).c_str());
    std::printf("%-44s rows shown after %s ms; %.0f bytes/order counted, %.0f resident\n", "",
                zyr_bench::spread_text(now.shownAfter, 0).c_str(), now.countedBytesPerOrder, now.residentBytesPerOrder);
    std::printf("%-44s the module keeps %.2f bytes/order beside the rows (its rows %s the model's store)\n", "",
                now.keptBesideBytesPerOrder, now.keptShared ? "are" : "are not");
    std::printf("%-44s %d answers through the dispatcher, history entries of at most %zu bytes\n", "",
                now.dispatched, now.historyBytes);
    std::printf("%-44s %8d orders  GUI-thread CPU %s ms (%.1f MB of text; now nothing is kept of a read)\n",
                "before: the history wrote the answer (peer)", networks * perNetwork,
                zyr_bench::spread_text(historyBefore, 1).c_str(), replyTextBytes / 1e6);
    std::printf("%-44s %.0f bytes/order (the module kept it beside the rows until now)\n",
                "the answer's order list as read", replyBytes / std::max(1, networks * perNetwork));
    std::printf("%-44s %8d orders  0 ms (nothing asked for)\n", "a start with the screen closed (Light mode)", 0);
    return 0;
}
