// 5,000 queued operations of one wallet leave the transaction queue one by one (refused
// creations): the GUI thread's stall per removal, wall time, as the application now pays it
// (the files handed to the queue's writer thread, the history list changed in one row) and,
// as the peer in the same run, the earlier way (both files rewritten and waited for, the
// queue's rows formatted again and the list rebuilt, for every removal). Each figure is the
// median of the removals (--removals N, default 40; --queued N, default 5000) with the spread
// of their middle half (25th to 75th percentile) in brackets.
//
// Then the bytes a drain writes: every queued operation removed one at a time, each removal on
// disk before the next (as a real drain is, each operation waiting on the node), counted by the
// queue (bytes handed to write and sync) and by the kernel (/proc/self/io: wchar, the bytes
// passed to write; write_bytes, the bytes sent to the disk), against the earlier way (both
// files written whole at each removal) over the first --removals removals.
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

using Queue = ZyrTransactionQueueController;

// Sends nothing: the removals are what is timed.
class IdleRunner : public ZyrQueueCommandRunner {
public:
    void dispatch(const QString&, const QVariantMap&, CommandExecution::IExecutionSession*, Answer) override {}
    void run(const QString&, const ZyrJsonObject&, const CommandExecution::OperationContext&,
             CommandExecution::IExecutionSession*, Answer) override
    {
    }
};

// The process's write counters from /proc/self/io: wchar and write_bytes.
struct IoCounters {
    unsigned long long wchar = 0;
    unsigned long long writeBytes = 0;
};

IoCounters ioCounters()
{
    IoCounters c;
    if (FILE* f = std::fopen("/proc/self/io", "r")) {
        char key[64];
        unsigned long long value = 0;
        while (std::fscanf(f, "%63s %llu", key, &value) == 2) {
            if (!std::strcmp(key, "wchar:"))
                c.wchar = value;
            if (!std::strcmp(key, "write_bytes:"))
                c.writeBytes = value;
        }
        std::fclose(f);
    }
    return c;
}

double mb(unsigned long long bytes)
{
    return double(bytes) / 1e6;
}

double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Queue* freshQueue(const QString& folder, int queued)
{
    Queue::deleteTransactionController();
    Queue* q = Queue::getTransactionController();
    q->setCommandRunner(std::make_unique<IdleRunner>());
    q->setPathToSaves(QString(), true);
    for (int i = 0; i < queued; ++i) {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = "W1";
        op.queueHash = "q" + std::to_string(i);
        op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
        op.createdAt = 1750000000 + i;
        op.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZORB"},
                              {"addr", "Rj7J7MiX2bWy8sNyanBnS48FhteaZZh3iJR38VqWx87jx"}, {"amount", "1500000000000000000"},
                              {"fee", "50000000000000000"}};
        q->addOperation(op, false);
    }
    q->setPathToSaves(folder, true);
    q->saveRemovedHistory();
    q->saveToFile();
    return q;
}

// The list as the module builds it from the queue's rows (and 100 history records).
ZyrTxHistoryList queueRows(const Queue* q)
{
    ZyrTxHistoryList rows;
    // The arrays are kept in locals: elements() refers into its array, and a range-for keeps
    // only the last temporary of its range expression alive.
    const ZyrJsonArray history = q->getHistoryInfo("W1");
    for (const ZyrJsonValue& v : history.elements())
        rows.append(ZyrTxHistoryItem::fromJson(v.toObject()));
    const ZyrJsonArray failed = q->getFailedInfo("W1");
    for (const ZyrJsonValue& v : failed.elements())
        rows.append(ZyrTxHistoryItem::fromJson(v.toObject()));
    for (int i = 0; i < 100; ++i) {
        ZyrTxHistoryItem item;
        item.tx_hash = QStringLiteral("0x%1").arg(i, 8, 16, QLatin1Char('0'));
        item.status = QStringLiteral("Sent");
        item.tx_status = QStringLiteral("ACCEPTED");
        item.network = QStringLiteral("Dunmoor");
        item.date_to_secs = 1740000000 - i;
        rows.append(item);
    }
    ZyrModuleTxExplorer::sortRows(rows);
    return rows;
}

int rowOf(const ZyrTxHistoryModel& model, const QString& queueHash)
{
    for (int r = 0; r < model.size(); ++r)
        if (model.at(r).queue_hash == queueHash)
            return r;
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    int queued = 5000;
    int removals = 40;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--queued"))
            queued = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--removals"))
            removals = std::atoi(argv[i + 1]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;

    // Now: a removal hands the files to the writer, and the list loses that one row.
    std::vector<double> now, nowList;
    {
        Queue* q = freshQueue(folder.path(), queued);
        ZyrTxHistoryModel model;
        ZyrHistoryProxyModel proxy;
        proxy.setSourceModel(&model);
        model.updateModel(queueRows(q));
        proxy.rowCount();
        for (int i = 0; i < removals; ++i) {
            const QString head = QString::fromStdString(q->operations("W1").first().queueHash);
            const double t0 = wallMs();
            q->clearCurrentOperation("W1", Queue::RemovalReason::ManualRequest);
            const double t1 = wallMs();
            const int r = rowOf(model, head);
            if (r >= 0)
                model.remove(r);
            proxy.forceInvalidate();
            proxy.rowCount();
            const double t2 = wallMs();
            now.push_back(t2 - t0);
            nowList.push_back(t2 - t1);
            // The writer's "written" reaches the GUI thread as in the application, so the next
            // hand-over (and the one copy of the list it costs) happens as there.
            QCoreApplication::processEvents();
        }
        q->flushFiles();
    }
    // The earlier way, same run: both files rewritten on the GUI thread and waited for, the
    // queue's rows formatted again and the list rebuilt, for every removal.
    std::vector<double> before, beforeFiles;
    {
        Queue* q = freshQueue(folder.path(), queued);
        ZyrTxHistoryModel model;
        ZyrHistoryProxyModel proxy;
        proxy.setSourceModel(&model);
        model.updateModel(queueRows(q));
        proxy.rowCount();
        for (int i = 0; i < removals; ++i) {
            const double t0 = wallMs();
            q->clearCurrentOperation("W1", Queue::RemovalReason::ManualRequest);
            q->rewriteFiles();
            const double t1 = wallMs();
            model.updateModel(queueRows(q));
            proxy.forceInvalidate();
            proxy.rowCount();
            const double t2 = wallMs();
            before.push_back(t2 - t0);
            beforeFiles.push_back(t1 - t0);
        }
    }
    // The drain's bytes: now (what changed appended), every removal on disk before the next.
    struct Drain {
        int removals = 0;
        double seconds = 0;
        quint64 queueBytes = 0;
        IoCounters io;
        qint64 queueFile = 0, historyFile = 0;
    };
    const auto drain = [&](int count, bool whole) {
        Queue* q = freshQueue(folder.path(), queued);
        q->flushFiles();
        const Queue::FileStats s0 = q->fileStats();
        const IoCounters io0 = ioCounters();
        const double t0 = wallMs();
        Drain d;
        for (; d.removals < count && !q->operations("W1").isEmpty(); ++d.removals) {
            q->clearCurrentOperation("W1", Queue::RemovalReason::ManualRequest);
            if (whole)
                q->rewriteFiles();
            q->flushFiles();
            QCoreApplication::processEvents();
        }
        d.seconds = (wallMs() - t0) / 1000;
        ::sync();
        const IoCounters io1 = ioCounters();
        const Queue::FileStats s1 = q->fileStats();
        d.queueBytes = (s1.waitedBytes + s1.writerBytes) - (s0.waitedBytes + s0.writerBytes);
        d.io = {io1.wchar - io0.wchar, io1.writeBytes - io0.writeBytes};
        d.queueFile = QFileInfo(folder.path() + "/" + Queue::kQueueFileName).size();
        d.historyFile = QFileInfo(folder.path() + "/" + Queue::kHistoryFileName).size();
        return d;
    };
    const Drain all = drain(queued, false);
    const Drain wholeWay = drain(removals, true);
    Queue::deleteTransactionController();

    std::printf("queue removals, %d queued, %d removals each, GUI-thread wall time per removal, median (middle half)\n",
                queued, removals);
    std::printf("  now: whole removal              %s ms, longest %.2f ms\n", zyr_bench::spread_text(now).c_str(),
                zyr_bench::quantile_ms(now, 1.0));
    std::printf("       of which the list          %s ms\n", zyr_bench::spread_text(nowList).c_str());
    std::printf("  peer, the earlier way: removal  %s ms, longest %.2f ms\n", zyr_bench::spread_text(before).c_str(),
                zyr_bench::quantile_ms(before, 1.0));
    std::printf("       of which both files        %s ms\n", zyr_bench::spread_text(beforeFiles).c_str());
    std::printf("  ratio (peer / now, medians)     %.0f\n", zyr_bench::median_ms(before) / std::max(zyr_bench::median_ms(now), 1e-6));
    std::printf("drain, %d queued, each removal on disk before the next: bytes written (queue's count / wchar / write_bytes)\n",
                queued);
    std::printf("  now: %d removals in %.1f s       %.2f / %.2f / %.2f MB (%.0f bytes a removal); files left %.2f + %.2f MB\n",
                all.removals, all.seconds, mb(all.queueBytes), mb(all.io.wchar), mb(all.io.writeBytes),
                double(all.queueBytes) / std::max(all.removals, 1), mb(all.queueFile), mb(all.historyFile));
    std::printf("  peer, both files whole: first %d removals in %.1f s  %.2f / %.2f / %.2f MB (%.0f bytes a removal)\n",
                wholeWay.removals, wholeWay.seconds, mb(wholeWay.queueBytes), mb(wholeWay.io.wchar),
                mb(wholeWay.io.writeBytes), double(wholeWay.queueBytes) / std::max(wholeWay.removals, 1));
    return 0;
}
