// Log viewer benchmark.
//
// A wallet log of --mb megabytes (default 100) gets --rate lines a second appended (default
// 1000) by a writer thread for the whole run. Measured on the main thread, in one run:
//  - open: the Logs page turning processing on and choosing the wallet log, until the current
//    model holds rows (goal: 200 ms), median of --reps openings of a fresh module;
//  - refresh: every reread of the growing file while the page is open (the reader's own 5 s
//    timer, plus a reread every 250 ms so that many are timed), the longest and the median;
//  - stall: the longest gap of a 1 ms timer beyond its period while the page is open (goal:
//    no refresh holds the main thread longer than 50 ms);
//  - peer: a viewer that reads the whole file and keeps its last 1,000 lines, parsed the same
//    way, timed on the same file in the same run.
// Each median is printed with the spread of the middle half of its runs (25th to 75th
// percentile).
//
//   bench_log_viewer [--mb N] [--rate N] [--seconds N] [--reps N] [--dir FOLDER]
#include "app/ui/logs/zyr_log_line.h"
#include "app/ui/logs/zyr_logs_reader.h"
#include "app/ui/logs/zyr_module_log.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

double s_median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}


QByteArray s_line(qint64 n)
{
    static const char* const kLevels[] = {"INF", "DBG", "WRN", "ERR"};
    const QTime t = QTime(0, 0).addSecs(int(n % 86400));
    return QStringLiteral("[%1-%2] [%3] [wallet] ZORB transfer %4 to Dunmoor peer, fee 0.05 QAV\n")
        .arg(QDate::currentDate().toString("MM/dd/yy"), t.toString("hh:mm:ss"), kLevels[n % 4])
        .arg(n)
        .toUtf8();
}

// The peer: the whole file read forward, the last 1,000 lines kept and parsed.
int s_peerOpen(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    int rows = 0;
    const qsizetype from = std::max<qsizetype>(0, lines.size() - ZyrLogsReader::kMaxLines);
    for (qsizetype i = lines.size() - 1; i >= from; --i)
        rows += ZyrLogLine::parse(QString::fromUtf8(lines[i])).ok ? 1 : 0;
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(s_quiet);
    int mb = 100, rate = 1000, seconds = 10, reps = 5;
    QString dirArg;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--mb") mb = args[i + 1].toInt();
        else if (args[i] == "--rate") rate = args[i + 1].toInt();
        else if (args[i] == "--seconds") seconds = args[i + 1].toInt();
        else if (args[i] == "--reps") reps = args[i + 1].toInt();
        else if (args[i] == "--dir") dirArg = args[i + 1];
    }
    QTemporaryDir tmp(dirArg.isEmpty() ? QDir::tempPath() + "/zyr-logbench-XXXXXX" : dirArg + "/zyr-logbench-XXXXXX");
    QDir().mkpath(tmp.filePath("wallet"));
    QDir().mkpath(tmp.filePath("node"));
    ZyrModuleLog::setLogDirectoriesForTests(tmp.filePath("wallet"), tmp.filePath("node"));
    const QString path = tmp.filePath("wallet/Vorteline-WalletGUI_" + QDate::currentDate().toString("dd-MM-yyyy") + ".log");

    std::atomic<qint64> next{0};
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        QByteArray block;
        const qint64 target = qint64(mb) * 1024 * 1024;
        qint64 written = 0;
        while (written < target) {
            block.clear();
            for (int i = 0; i < 4096; ++i)
                block += s_line(next++);
            f.write(block);
            written += block.size();
        }
    }
    std::printf("log: %.1f MB, %lld lines; appending %d lines/s for %d s\n", QFileInfo(path).size() / 1048576.0,
                qlonglong(next.load()), rate, seconds);

    // The writer: `rate` lines a second, in batches every 10 ms, for the whole run.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        QFile f(path);
        if (!f.open(QIODevice::Append))
            return;
        const int perBatch = std::max(1, rate / 100);
        while (!stop) {
            QByteArray batch;
            for (int i = 0; i < perBatch; ++i)
                batch += s_line(next++);
            f.write(batch);
            f.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    // Open: a fresh module each time, as the page does on creation.
    std::vector<double> opens, peers;
    int rowsShown = 0, peerRows = 0;
    for (int r = 0; r < reps; ++r) {
        ZyrModuleLog module(nullptr);
        QElapsedTimer t;
        t.start();
        module.setStatusProcessing(true);
        module.selectLog("GUI");
        opens.push_back(t.nsecsElapsed() / 1e6);
        rowsShown = module.currentLogModel()->size();
        module.setStatusProcessing(false);
        t.restart();
        peerRows = s_peerOpen(path);
        peers.push_back(t.nsecsElapsed() / 1e6);
    }

    // Refreshes and stalls while the page is open.
    ZyrModuleLog module(nullptr);
    module.setStatusProcessing(true);
    module.selectLog("GUI");
    std::vector<double> refreshes;
    QTimer reread;
    reread.setTimerType(Qt::PreciseTimer);
    QObject::connect(&reread, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        module.reader()->updateLogList();
        refreshes.push_back(t.nsecsElapsed() / 1e6);
    });
    reread.start(250);
    double longestStall = 0;
    QElapsedTimer tick;
    QTimer monitor;
    monitor.setTimerType(Qt::PreciseTimer);
    QObject::connect(&monitor, &QTimer::timeout, [&] {
        if (tick.isValid())
            longestStall = std::max(longestStall, tick.nsecsElapsed() / 1e6 - 1.0);
        tick.restart();
    });
    monitor.start(1);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    monitor.stop();
    reread.stop();
    module.setStatusProcessing(false);
    stop = true;
    writer.join();

    const double open = s_median(opens), peer = s_median(peers);
    std::printf("open (rows shown: %d)        median %8.2f ms  (%s)  (goal 200 ms)\n", rowsShown, open,
                zyr_bench::middle_half_text(opens).c_str());
    std::printf("peer: whole-file read (%d)  median %8.2f ms  (%s)  (%.0fx the open)\n", peerRows, peer,
                zyr_bench::middle_half_text(peers).c_str(), open > 0 ? peer / open : 0);
    std::printf("refreshes: %zu              median %8.2f ms  (%s)  longest %.2f ms\n", refreshes.size(),
                s_median(refreshes), zyr_bench::middle_half_text(refreshes).c_str(),
                refreshes.empty() ? 0.0 : *std::max_element(refreshes.begin(), refreshes.end()));
    std::printf("longest event-loop stall         %8.2f ms  (goal 50 ms)\n", longestStall);
    std::fflush(stdout);
    ZyrModuleLog::setLogDirectoriesForTests({}, {});
    return 0;
}
