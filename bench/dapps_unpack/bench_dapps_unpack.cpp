// Unpacks dApp archives of 10 MB and 100 MB (unpacked) with 2,000 entries each, by the
// wallet's archive reader (ZyrZip::fileDecompression) and by two peers: Python's zipfile and
// the unzip tool. Every run is a child process; its wall time and peak resident memory
// (wait4's ru_maxrss) are reported: the median of --reps rounds (default 3) with the spread
// (fastest to slowest run), and the highest peak. The unpackers are interleaved: each round
// runs every unpacker once, the order rotating from round to round, so a load change on the
// shared machine hits them alike.
//
//   bench_dapps_unpack [--reps N] [--keep DIR]
//   bench_dapps_unpack --unpack ARCHIVE DEST      (the child: the reader alone)
//   bench_dapps_unpack --make ARCHIVE BYTES       (the child that writes an archive)
// The archives are written by a child too: a child's peak memory counts what it inherits at
// fork, so the measuring parent stays small.
#include "app/web3/dapps/zyr_zip.h"
#include "bench/common/short_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 2000;

// Half random bytes, half repeated text: deflate has real work and real savings.
QByteArray s_content(QRandomGenerator& rng, qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    const QByteArray text = "import QtQuick\nItem { property string name: \"Dunmoor ZORB game\" }\n";
    for (qint64 i = 0; i < size; ++i)
        out[i] = (i / 512) % 2 ? char(rng.bounded(256)) : text[i % text.size()];
    return out;
}

// "game/" then kEntries - 1 files below it, deflated, adding up to `total` bytes.
bool s_makeArchive(const QString& path, qint64 total)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    zip_dir_add(za, "game/", ZIP_FL_ENC_UTF_8);
    QRandomGenerator rng(84);
    const int files = kEntries - 1;
    std::vector<QByteArray> keep;  // libzip reads the buffers at close
    keep.reserve(files);
    for (int i = 0; i < files; ++i) {
        keep.push_back(s_content(rng, total / files));
        zip_source_t* src = zip_source_buffer(za, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const QByteArray name = "game/part" + QByteArray::number(i) + ".qml";
        const zip_int64_t idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 6);
    }
    return zip_close(za) == 0;
}

struct Run {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

Run s_child(const std::vector<QByteArray>& argv)
{
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    std::fflush(stdout);  // a child would print what is still buffered
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.ms = double(clock.nsecsElapsed()) / 1e6;
        run.maxRssKb = usage.ru_maxrss;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// One unpacking into a fresh dest.
Run s_unpack(const std::vector<QByteArray>& argv, const QString& dest)
{
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    return s_child(argv);
}

struct Figures {
    std::vector<double> ms;
    long maxRssKb = 0;
    double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double fastest() const { return *std::min_element(ms.begin(), ms.end()); }
    double slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

qint64 s_treeBytes(const QString& root)
{
    qint64 n = 0;
    const auto files = QDir(root + "/game").entryInfoList(QDir::Files);
    for (const auto& f : files)
        n += f.size();
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type >= QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--unpack")
        return ZyrZip::fileDecompression(args[2], args[3]) ? 0 : 1;
    if (args.size() == 4 && args[1] == "--make")
        return s_makeArchive(args[2], args[3].toLongLong()) ? 0 : 1;

    int reps = 3;
    QString keep;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--reps")
            reps = std::max(1, args[i + 1].toInt());
        if (args[i] == "--keep")
            keep = args[i + 1];
    }
    QTemporaryDir tmp(keep.isEmpty() ? QDir::tempPath() + "/bench-dapps-XXXXXX" : keep + "/bench-dapps-XXXXXX");
    if (!tmp.isValid())
        return 2;
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray python = QFile::encodeName(QStandardPaths::findExecutable("python3"));
    const QByteArray unzip = QFile::encodeName(QStandardPaths::findExecutable("unzip"));

    std::printf("| archive | entries | packed | unpacker | median ms | fastest-slowest ms | peak RSS MiB | time vs reader | RSS vs reader |\n");
    std::printf("| --- | ---: | ---: | --- | ---: | ---: | ---: | ---: | ---: |\n");
    // A short run (ZYR_BENCH_SHORT) unpacks one archive of 1 MiB.
    const std::vector<qint64> totals = zyr_bench::short_run() ? std::vector<qint64>{qint64(1) << 20}
                                                               : std::vector<qint64>{qint64(10) << 20, qint64(100) << 20};
    for (const qint64 total : totals) {
        const QString archive = tmp.filePath(QString("game-%1.zip").arg(total >> 20));
        if (s_child({self, "--make", QFile::encodeName(archive), QByteArray::number(total)}).status != 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(archive));
            return 2;
        }
        const QString dest = tmp.filePath("out");
        const QByteArray a = QFile::encodeName(archive), d = QFile::encodeName(dest);
        struct Peer { const char* name; std::vector<QByteArray> argv; };
        std::vector<Peer> peers{{"wallet reader (libzip)", {self, "--unpack", a, d}}};
        if (!python.isEmpty())
            peers.push_back({"Python zipfile", {python, "-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", a, d}});
        if (!unzip.isEmpty())
            peers.push_back({"unzip", {unzip, "-q", "-o", a, "-d", d}});
        std::vector<Figures> figures(peers.size());
        for (int r = 0; r < reps; ++r) {
            for (size_t k = 0; k < peers.size(); ++k) {
                const size_t p = (k + size_t(r)) % peers.size();
                const Run run = s_unpack(peers[p].argv, dest);
                if (run.status != 0) {
                    std::fprintf(stderr, "%s failed (status %d)\n", peers[p].name, run.status);
                    return 1;
                }
                if (s_treeBytes(dest) != (total / (kEntries - 1)) * (kEntries - 1)) {
                    std::fprintf(stderr, "%s unpacked %lld bytes\n", peers[p].name, s_treeBytes(dest));
                    return 1;
                }
                figures[p].ms.push_back(run.ms);
                figures[p].maxRssKb = std::max(figures[p].maxRssKb, run.maxRssKb);
            }
        }
        const Figures& base = figures[0];
        for (size_t p = 0; p < peers.size(); ++p) {
            const Figures& f = figures[p];
            std::printf("| %lld MB | %d | %.1f MB | %s | %.0f | %.0f-%.0f | %.1f | %.2f | %.2f |\n", total >> 20, kEntries,
                        double(QFileInfo(archive).size()) / 1048576.0, peers[p].name, f.median(), f.fastest(),
                        f.slowest(), f.maxRssKb / 1024.0, f.median() / base.median(),
                        double(f.maxRssKb) / double(base.maxRssKb));
        }
    }
    return 0;
}
