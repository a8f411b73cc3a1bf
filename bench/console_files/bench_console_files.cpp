// Cost of the console's and the log screen's file commands on large inputs, and of the help
// dictionary against a slow node:
//   - reading a 100,000-line history file (ZyrGetHistoryExecutedCmdCommand);
//   - the last 100 and 10,000 lines of a 1 GB log (ZyrUpdateLogsCommand), beside a forward
//     read of the whole file keeping the last lines, which gives the same answer;
//   - exporting a 100 MB log (ZyrExportLogCommand);
//   - the help dictionary of 100 commands from the fake node, each call delayed by 50 ms.
// Figures are medians of the repetitions (--reps N, default 5) with the spread of their middle
// half (25th to 75th percentile) in brackets; the forward read and the help dictionary run
// once. Files go to --dir (default: a fresh folder under the system's
// temporary folder), which needs about 1.1 GB free, and are removed at the end.
#include "app/commands/console/zyr_console_commands.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/console/zyr_log_commands.h"
#include "app/json/json_document.h"
#include "bench/common/cpu_time_bench_util.h"
#include "bench/common/short_run.h"
#include "sdk/core/zyr_log.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

double s_ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// The median of reps runs of fn, in milliseconds, and the spread of their middle half.
template <class Fn>
zyr_bench::Spread s_time(int reps, Fn fn)
{
    std::vector<double> ms;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = clock_type::now();
        fn();
        ms.push_back(s_ms_since(t0));
    }
    return zyr_bench::spread_ms(ms);
}

// A file of `bytes` bytes or more made of numbered lines of about 100 bytes.
void s_writeLines(const fs::path& path, uint64_t bytes, const char* prefix)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string line;
    uint64_t written = 0;
    for (uint64_t i = 0; written < bytes; ++i) {
        line = prefix + std::to_string(i) + " " + std::string(80, 'x') + "\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        written += line.size();
    }
}

size_t s_resultSize(const ZyrJsonValue& answer)
{
    return static_cast<size_t>(answer.toObject().value("result").toArray().size());
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 5;
    std::string dirArg;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--dir"))
            dirArg = argv[i + 1];
    }
    QCoreApplication app(argc, argv);
    zyr_log_level_set(ZYR_LOG_ERROR);

    const fs::path root = dirArg.empty() ? fs::temp_directory_path() / ("zyr-bench-console-" + std::to_string(getpid()))
                                         : fs::path(dirArg) / "zyr-bench-console";
    fs::create_directories(root / "data");
    fs::create_directories(root / "log");
    fs::create_directories(root / "node-log");
    fs::create_directories(root / "out");
    ZyrConsoleFiles::setPlaces({(root / "data").string(), (root / "log").string(), (root / "node-log").string()});
    int status = 0;

    // History file of 100,000 lines.
    {
        const fs::path history = root / "data" / "cmd_history.ini";
        std::ofstream out(history, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out << "[05.03.26 - 14:07:09] wallet info -w wallet_" << i << " -net Dunmoor\n";
        out.close();
        ZyrJsonObject params;
        params.insert("filePath", history.string());
        size_t count = 0;
        const zyr_bench::Spread ms = s_time(reps, [&] {
            ZyrGetHistoryExecutedCmdCommand command("ZyrGetHistoryExecutedCmdCommand");
            count = s_resultSize(command.executeCommand(params));
        });
        // The reader takes in the file's newest 1 MiB from its first whole line: those lines.
        size_t expected = 0;
        {
            std::ifstream in(history, std::ios::binary | std::ios::ate);
            const std::streamoff size = in.tellg(), tail = 1 << 20, from = size > tail ? size - tail : 0;
            in.seekg(from);
            std::string text(static_cast<size_t>(size - from), '\0');
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            const size_t start = from > 0 ? text.find('\n') + 1 : 0;
            expected = static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\n'));
        }
        std::printf("history read   100,000 lines %10.2f ms  (%.2f-%.2f)  (%zu lines, the newest 1 MiB: %s)\n", ms.median,
                    ms.low, ms.high, count, count == expected ? "yes" : "NO");
        status |= count == expected ? 0 : 1;
    }

    // Tail of a 1 GB log.
    {
        const fs::path log = root / "node-log" / "vorteline-node.log";
        const auto w0 = clock_type::now();
        // A short run (ZYR_BENCH_SHORT) writes 64 MB instead of 1 GB.
        s_writeLines(log, zyr_bench::short_run() ? 64ull << 20 : 1ull << 30, "node line ");
        std::printf("(%s log written in %.0f ms)\n", zyr_bench::short_run() ? "64 MB" : "1 GB", s_ms_since(w0));
        for (int lines : {100, 10000}) {
            ZyrJsonObject params;
            params.insert("filePath", log.string());
            params.insert("bufferSize", lines);
            std::string last;
            const zyr_bench::Spread ms = s_time(reps, [&] {
                ZyrUpdateLogsCommand command("ZyrUpdateLogsCommand");
                const ZyrJsonArray got = command.executeCommand(params).toObject().value("result").toArray();
                last = got.isEmpty() ? std::string() : got.at(got.size() - 1).toString();
            });
            std::printf("log tail 1 GB  %6d lines %10.2f ms  (%.2f-%.2f)\n", lines, ms.median, ms.low, ms.high);

            // The forward read of the whole file, keeping the last lines in a queue.
            const auto t0 = clock_type::now();
            std::ifstream in(log);
            std::deque<std::string> kept;
            std::string line;
            while (std::getline(in, line)) {
                kept.push_back(std::move(line));
                if (kept.size() > static_cast<size_t>(lines))
                    kept.pop_front();
            }
            std::printf("forward read   %6d lines %10.2f ms  (same last line: %s)\n", lines, s_ms_since(t0),
                        !kept.empty() && kept.back() == last ? "yes" : "NO");
            status |= !kept.empty() && kept.back() == last ? 0 : 1;
        }
        fs::remove(log);
    }

    // Export of a 100 MB log.
    {
        const fs::path log = root / "log" / "Vorteline-WalletGUI_05-03-2026.log";
        s_writeLines(log, zyr_bench::short_run() ? 8ull << 20 : 100ull << 20, "gui line ");
        ZyrJsonObject params;
        params.insert("sourcePath", log.string());
        params.insert("targetPath", (root / "out" / "exported.log").string());
        bool ok = true;
        const zyr_bench::Spread ms = s_time(reps, [&] {
            ZyrExportLogCommand command("ZyrExportLogCommand");
            ok = ok && command.executeCommand(params).toObject().value("result").toBool();
        });
        const double mb = static_cast<double>(fs::file_size(log)) / (1 << 20);
        std::printf("log export     %6.0f MB   %10.2f ms  (%.2f-%.2f)  (%.0f MB/s)\n", mb, ms.median, ms.low, ms.high,
                    mb / (ms.median / 1000.0));
        status |= ok ? 0 : 1;
    }

    // The help dictionary of 100 commands, 50 ms per node call.
    {
        ZyrFakeNodeStd node(ZYR_FAKENODE_SCRIPT);
        if (!node.ok()) {
            std::fprintf(stderr, "the fake node did not start\n");
            status |= 1;
        } else {
            std::string help;
            for (int i = 0; i < 100; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "cmd%03d", i);
                help += std::string(name) + ": the " + name + " command\n    " + name + " -net <net>\n";
                node.fixture(std::string("help ") + name,
                             std::string(R"({"result":"Usage: )") + name + R"( -net <net> [-H hex]"})");
            }
            ZyrJsonObject reply;
            reply.insert("result", help);
            node.fixture("help", ZyrJsonDocument(reply).toJson());
            node.setSwitch("*", "delay", R"({"seconds":0.05})");
            CommandExecution::OperationContext context;
            context.nodeUrl = "http://127.0.0.1:" + std::to_string(node.port());
            ZyrHelpDictionaryCommand command("ZyrHelpDictionaryCommand");
            command.setOperationContext(context);
            const auto t0 = clock_type::now();
            const ZyrJsonValue answer = command.executeCommand(ZyrJsonObject());
            const double ms = s_ms_since(t0);
            const int names = answer.toObject().value("helpData").toObject().size();
            std::printf("help dictionary %3d commands %9.0f ms  (%.1f ms per call, 50 ms of it the node's delay)\n",
                        names, ms, ms / (names + 2));
            status |= names == 100 ? 0 : 1;
        }
    }

    fs::remove_all(root);
    return status;
}
