// Cost of the wallet cache over 100 wallets x 6 networks x 50 tokens: a merge in which one
// balance changed, with its write (serialising, a temporary file flushed to disk, the
// rename); a merge of the same wallets unchanged (budget: no write at all); and the start-up
// load of the file. Each figure is the median of the repetitions (--reps N, default 9) of
// wall-clock time (the write waits for the disk) and of the thread's CPU time (which a busy
// machine inflates less), with the spread of the wall times' middle half (25th to 75th
// percentile); --dir FOLDER puts the file on another disk.
#include "app/ui/wallet/zyr_wallet_cache.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Fills a set of made-up wallets and times how the cache merges, serialises, parses and loads it.
// s_wallets builds the data, main merges it once untimed to create the file, and each repetition
// then works on that same live set. The steps within a repetition depend on their order: the merge
// with a new balance has to come before the unchanged one, and the load reads the file these
// merges left. Wall and CPU times go into parallel vectors, which are reduced to medians at the
// end.
ZyrWalletCache::Records s_wallets()
{
    const char* nets[] = {"Dunmoor", "Pravon", "Quelwood", "Ostrel", "Varnhold", "Kestrin"};
    ZyrWalletCache::Records out;
    for (int w = 0; w < 100; ++w) {
        CommonWallet::WalletInfo info;
        // Pads the number to three digits, giving wallet_000 to wallet_099. The measuring loop
        // looks up "wallet_050" by this name.
        info.walletName = QStringLiteral("wallet_%1").arg(w, 3, 10, QLatin1Char('0'));
        info.path = QStringLiteral("/home/user/Vorteline-Wallet/data/wallet");
        info.walletSign = QStringLiteral("sig_dil");
        for (const char* net : nets) {
            CommonWallet::WalletNetworkInfo n;
            n.network = QString::fromLatin1(net);
            // The first arg fills %1 with the wallet number and the second fills %2 with the
            // network, so wallet 42 on Pravon ends in "42Pravon" and no two addresses are alike.
            n.address = QStringLiteral("o9z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3ocqtGLx%1%2").arg(w).arg(net);
            n.isLoad = true;
            n.lastUpdateMs = 1700000000000;
            // Fifty tokens in 6 networks of 100 wallets make 30,000 entries in the file.
            for (int t = 0; t < 50; ++t) {
                const QString ticker = QStringLiteral("TK%1").arg(t);
                n.tokens.append({true, ticker, QStringLiteral("12.5"), QStringLiteral("12500000000000000000"), ticker,
                                 n.network, QString(), QString()});
            }
            info.networks.insert(n.network, n);
        }
        info.isLoad = true;
        out.insert(info.walletName, info);
    }
    return out;
}

double s_ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Sorts its own copy and takes the element at size / 2, the fifth of nine. v must not be empty;
// main keeps reps at 1 or more.
double s_median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Swallows Qt's messages, so that they neither mix with the table nor add output time to the
    // figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int reps = 9;
    QString dirArg;
    // Reads options in pairs of name and value. A lone unknown flag shifts the pairs: in "-x
    // --reps 5" the name --reps is taken for the value of -x and the default stays.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--dir"))
            dirArg = QString::fromLocal8Bit(argv[i + 1]);
    }
    // Qt replaces the XXXXXX with a unique ending and removes the folder when tmp is destroyed.
    // The check below catches a --dir in which nothing can be created.
    QTemporaryDir tmp(dirArg.isEmpty() ? QDir::tempPath() + "/zyr-bench-cache-XXXXXX" : dirArg + "/zyr-bench-cache-XXXXXX");
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    ZyrWalletCache::Records live = s_wallets();
    ZyrWalletCache cache(tmp.path());
    // Not timed: it writes the whole set, so that the merges in the loop meet a file that already
    // holds it.
    cache.merge(live);
    const QString file = cache.filePath();

    std::vector<double> changed, unchanged, load, text, changedCpu, unchangedCpu, loadCpu, textCpu, parseCpu;
    for (int r = 0; r < reps; ++r) {
        // 1000 + r differs from the value of the round before, so each round has a real change to
        // write. The names must match s_wallets, because operator[] on a Qt map adds an empty
        // entry for an unknown key, which would also upset the count checked after the load.
        live["wallet_050"].networks["Pravon"].tokens[7].mivanto = QString::number(1000 + r);
        double c0 = zyr_bench::thread_cpu_ms();
        auto t0 = std::chrono::steady_clock::now();
        cache.merge(live);
        changed.push_back(s_ms(t0));
        changedCpu.push_back(zyr_bench::thread_cpu_ms() - c0);

        // The new balance was merged just above, so only this timestamp differs from what the
        // cache holds. Were it treated as a change, the row would include a write.
        live["wallet_050"].networks["Pravon"].lastUpdateMs += 1;  // an age change only
        c0 = zyr_bench::thread_cpu_ms();
        t0 = std::chrono::steady_clock::now();
        cache.merge(live);
        unchanged.push_back(s_ms(t0));
        unchangedCpu.push_back(zyr_bench::thread_cpu_ms() - c0);

        // Serialises the same records without merging or touching the disk, which shows how much
        // of the first row goes into making the text.
        c0 = zyr_bench::thread_cpu_ms();
        t0 = std::chrono::steady_clock::now();
        (void)ZyrWalletCache::documentText(live);
        text.push_back(s_ms(t0));
        textCpu.push_back(zyr_bench::thread_cpu_ms() - c0);

        {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            // The file is read before the clock starts, so the figure covers the parsing alone.
            const QByteArray raw = f.readAll();
            c0 = zyr_bench::thread_cpu_ms();
            (void)QJsonDocument::fromJson(raw);
            parseCpu.push_back(zyr_bench::thread_cpu_ms() - c0);
        }
        // A new object has not seen the merges above, so its records have to come from the file,
        // as at start-up.
        ZyrWalletCache reader(tmp.path());
        c0 = zyr_bench::thread_cpu_ms();
        t0 = std::chrono::steady_clock::now();
        const ZyrWalletCache::Records loaded = reader.load();
        load.push_back(s_ms(t0));
        loadCpu.push_back(zyr_bench::thread_cpu_ms() - c0);
        // 100 is the wallet count of s_wallets and must change with it. A partial load would look
        // faster, so it ends the run before any figure is printed.
        if (loaded.size() != 100) {
            std::fprintf(stderr, "load read %lld wallets\n", static_cast<long long>(loaded.size()));
            return 1;
        }
    }
    std::printf("file: %lld bytes; %d repetitions\n", static_cast<long long>(QFileInfo(file).size()), reps);
    const auto half = [](const std::vector<double>& v) { return zyr_bench::middle_half_text(v); };
    // The budgets in the rows below are plain text in the format strings; the program does not
    // compare them with the measured times.
    std::printf("                                          wall ms    cpu ms   budget   wall 25-75 %%\n");
    std::printf("merge, one balance changed, with write:  %8.2f  %8.2f   50   %15s\n", s_median(changed), s_median(changedCpu),
                half(changed).c_str());
    std::printf("  of which the text alone:               %8.2f  %8.2f        %15s\n", s_median(text), s_median(textCpu),
                half(text).c_str());
    std::printf("merge, unchanged, no write:              %8.2f  %8.2f    5   %15s\n", s_median(unchanged),
                s_median(unchangedCpu), half(unchanged).c_str());
    std::printf("load at start-up:                        %8.2f  %8.2f  100   %15s\n", s_median(load), s_median(loadCpu),
                half(load).c_str());
    // Parsing is timed by CPU only, so the wall column stays blank and the spread at the end is
    // that of the CPU times.
    std::printf("  of which the JSON parse alone:                   %8.2f   (cpu %s)\n", s_median(parseCpu),
                half(parseCpu).c_str());
    return 0;
}
