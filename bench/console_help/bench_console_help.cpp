// Cost of the console's help dictionary: building it from the help texts of 300 commands (each
// with a description and six usage lines of options, optional parts and alternatives), and one
// completion query per keystroke while a 60-character line is typed. Budget: 1 ms a query.
// Figures are medians of the repetitions (--reps N, default 5), with the spread of their middle
// half (25th to 75th percentile) in brackets.
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_dictionary_queries.h"
#include "app/ui/console/zyr_help_tree.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double s_ms_since(clock_type::time_point t0)
{
    // Wall time from a monotonic clock, so waits for a core count too, but a change of the system
    // time does not.
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// Takes its argument by value so that sorting leaves the caller's samples in order. An even count
// gives the upper of the two middle values (index 2 of 4), and v must not be empty; main runs at
// least one round.
double s_median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QMap<QString, QString> s_helpTexts(int commands)
{
    QMap<QString, QString> out;
    // Names are zero-padded to three digits, cmd000 to cmd299 for 300 commands; the line typed in
    // main needs cmd150 and sub3 to be among them.
    for (int c = 0; c < commands; ++c) {
        const QString name = QStringLiteral("cmd%1").arg(c, 3, 10, QChar('0'));
        QString text = "Command " + name + " of the bench\n";
        for (int s = 0; s < 6; ++s) {
            const QString sub = QStringLiteral("sub%1").arg(s);
            text += name + " " + sub + " -w <wallet_name> -net <net_name> [-fee <value>] [-chain <chain_name>]"
                    + " -mode {fast | slow | auto} [-H {hex | base58}]\n";
        }
        out.insert(name, text);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 5;
    // Stops one short of the end so that argv[i + 1] exists; a trailing --reps without a value is
    // ignored, and a value that is not a number becomes 1 round.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--reps") == 0)
            reps = std::max(1, std::atoi(argv[i + 1]));
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(s_quiet);
    QTemporaryDir dir;
    const QMap<QString, QString> help = s_helpTexts(300);

    std::vector<double> build;
    QJsonObject dictionary;
    for (int r = 0; r < reps; ++r) {
        // A new builder each round, set up before the clock starts, so the figure covers only the
        // build and taking its object. The last round's dictionary serves the queries below.
        ZyrHelpDictionaryBuilder builder(dir.filePath("dictionary.bin"), nullptr);
        builder.setNodeVersion("bench", false);
        const auto t0 = clock_type::now();
        dictionary = builder.buildDictionaryFromRawData(help).object();
        build.push_back(s_ms_since(t0));
    }

    ZyrHelpDictionaryQueries queries;
    queries.setDictionary(dictionary);
    QJsonArray wallets, networks;
    for (int i = 0; i < 50; ++i) {
        wallets.append(QStringLiteral("wallet%1").arg(i));
        networks.append(QStringLiteral("net%1").arg(i));
    }
    queries.setData(QJsonObject{{"wallets", wallets}, {"networks", networks}});
    // 62 characters, so the loop's cap of 60 ends the typing at "-H he". wallet17 and net23 are
    // among the 50 names of each kind set above.
    const QString line = "cmd150 sub3 -w wallet17 -net net23 -fee 0.5 -mode fast -H hex ";
    std::vector<double> perQuery;
    double worst = 0;
    std::size_t offered = 0;
    for (int r = 0; r < reps; ++r) {
        for (int len = 1; len <= std::min<int>(60, line.size()); ++len) {
            const auto t0 = clock_type::now();
            // Each prefix stands for one keystroke, and taking it with left() is timed too. The
            // sizes add up over all rounds, so the printed total grows with --reps.
            offered += queries.getListVariants(line.left(len)).size();
            const double ms = s_ms_since(t0);
            perQuery.push_back(ms);
            worst = std::max(worst, ms);
        }
    }
    std::printf("help dictionary build, 300 commands: %.1f ms (%s) (%lld bytes of JSON)\n", s_median(build),
                zyr_bench::middle_half_text(build, 1).c_str(),
                static_cast<long long>(QJsonDocument(dictionary).toJson(QJsonDocument::Compact).size()));
    std::printf("completion query, 60-character line: median %.4f ms (%s), worst %.4f ms (budget 1 ms; %zu offered)\n",
                s_median(perQuery), zyr_bench::middle_half_text(perQuery, 4).c_str(), worst, offered);
    // The exit status follows the slowest single query of all rounds, not the median: one query of
    // 1.2 ms among 300 fails the run.
    return worst <= 1.0 ? 0 : 1;
}
