// Web3 start benchmark. A data folder holding N stored dApp sessions of N sites (default
// 10,000): the Web3 module is made, its local server restores them and lists their sites, and
// a client on a thread of its own asks the server for a ping of the last restored session; the
// figure is the time from the module's making to that answer. Its peer, in the same run, is the
// same start with no stored session (the server's start alone). Both with the sites already
// listed (a start like any other) and with the list emptied (every site new: one pass, one
// save). A last line times the sites alone: N sessions listed at once, and 1,000 listed one at
// a time (a save after each, as a Connect approved by the user is listed).
//
//   bench_web3_start [--sessions N] [--reps R]
//
// The program runs itself again in a scratch data folder (ZYR_DOCUMENTS_DIR) that it removes.
// With ZYR_BENCH_LOG set the log is shown and each answer printed.
#include "app/core/config_data_manager.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_module_web3.h"
#include "app/web3/zyr_web3_site_manager.h"
#include "bench/common/cpu_time_bench_util.h"
#include "bench/common/short_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double s_ms(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

QString s_token(int i)
{
    return "0x" + QString::number(i, 16).rightJustified(64, QLatin1Char('0'));
}

// N session records and their tokens as an earlier run stored them (clear tokens: the first
// start protects them and writes them back, as after an upgrade).
void s_store(int n)
{
    QJsonArray records;
    QJsonArray tokens;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < n; ++i) {
        records.append(QJsonObject{{"clientId", s_token(i)},
                                   {"peerName", QStringLiteral("Site %1").arg(i)},
                                   {"peerUrl", QStringLiteral("http://site-%1.example").arg(i)},
                                   {"active", true},
                                   {"connectedAt", now},
                                   {"lifetimeDays", 30},
                                   {"pKeyHashCert", "0x" + QString(64, QLatin1Char('c'))}});
        tokens.append(s_token(i));
    }
    ConfigDataManger config;
    config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
    config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS, QJsonDocument(records).toJson(QJsonDocument::Compact));
    config.settings->setValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS, QJsonDocument(tokens).toJson(QJsonDocument::Compact));
}

void s_forgetSites()
{
    ConfigDataManger config;
    config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
}

std::string s_ask(int port, const std::string& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        ::send(fd, request.data(), request.size(), 0);
        char buf[4096];
        ssize_t got;
        while ((got = ::recv(fd, buf, sizeof buf, 0)) > 0)
            reply.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return reply;
}

// One start: milliseconds from the module's making to the answer of a ping of session `last`
// (a plain ping when there is none); negative when the server did not answer it.
double s_start(int last)
{
    const auto t0 = Clock::now();
    Web3::ZyrModuleWeb3 module(nullptr, [](const QString& id, const QVariantMap&, QObject* parent) -> Web3::IWeb3Protocol* {
        return id == "http" ? new Web3::HttpProtocol(QVariantMap{{"port", 0}}, parent) : nullptr;
    });
    auto* http = qobject_cast<Web3::HttpProtocol*>(module.protocol("http"));
    if (!http || !http->isRunning())
        return -1;
    const int port = http->server()->port();
    const std::string query = last < 0 ? "method=ping" : "method=ping&id=" + s_token(last).toStdString();
    const std::string origin = last < 0 ? "http://localhost:3000" : "http://site-" + std::to_string(last) + ".example";
    std::string reply;
    QEventLoop loop;
    std::thread client([&] {
        reply = s_ask(port, "GET /?" + query + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nOrigin: " + origin + "\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\n\r\n");
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    client.join();
    const double ms = s_ms(t0);
    if (!qEnvironmentVariableIsEmpty("ZYR_BENCH_LOG"))
        std::fprintf(stderr, "%s\n", reply.c_str());
    return reply.find("\"status\": \"ok\"") == std::string::npos ? -1 : ms;
}

}  // namespace

int main(int argc, char** argv)
{
    // The data folder is read once, as the program starts: a scratch one means a fresh run.
    if (qEnvironmentVariableIsEmpty("ZYR_BENCH_WEB3_START_DIR")) {
        QTemporaryDir scratch(QDir::tempPath() + "/zyr-bench-web3-start-XXXXXX");
        if (!scratch.isValid())
            return 1;
        ::setenv("ZYR_BENCH_WEB3_START_DIR", scratch.path().toLocal8Bit().constData(), 1);
        ::setenv("ZYR_DOCUMENTS_DIR", scratch.path().toLocal8Bit().constData(), 1);
        std::string command = std::string("'") + argv[0] + "'";
        for (int i = 1; i < argc; ++i)
            command += std::string(" '") + argv[i] + "'";
        const int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : 1;
    }
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZYR_BENCH_LOG"))
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The data folder as a start makes it (the key of stored tokens lives there).
    Zyr::PrivateFiles::makeFolder(Zyr::WalletDefines::WalletStorage::DATA_PATH);
    int sessions = zyr_bench::short_run() ? 200 : 10000;
    int reps = zyr_bench::short_run() ? 1 : 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sessions"))
            sessions = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("%d stored sessions of %d sites, %d repetitions: median (25th-75th percentile) ms\n", sessions,
                sessions, reps);
    s_store(sessions);
    if (s_start(sessions - 1) < 0) {  // the first start protects the stored tokens
        std::fprintf(stderr, "the server did not answer a restored session\n");
        return 2;
    }
    std::vector<double> known, fresh;
    for (int r = 0; r < reps; ++r) {
        known.push_back(s_start(sessions - 1));
        s_forgetSites();
        fresh.push_back(s_start(sessions - 1));
    }
    {
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS);
        config.settings->remove(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
        config.settings->remove(Zyr::SettingsKeys::WEB3_SITES);
    }
    std::vector<double> none;
    for (int r = 0; r < reps; ++r)
        none.push_back(s_start(-1));
    for (const std::vector<double>* v : {&known, &fresh, &none})
        for (const double ms : *v)
            if (ms < 0) {
                std::fprintf(stderr, "a start was not answered\n");
                return 2;
            }
    std::printf("start to the answer, sites listed already:  %s\n", zyr_bench::spread_text(known).c_str());
    std::printf("start to the answer, every site new:        %s\n", zyr_bench::spread_text(fresh).c_str());
    std::printf("peer: the same start, no stored session:    %s\n", zyr_bench::spread_text(none).c_str());

    // The sites alone: all at once, and one at a time with a save after each.
    const int single = std::min(sessions, zyr_bench::short_run() ? 50 : 1000);
    std::vector<std::pair<QString, QString>> peers;
    for (int i = 0; i < sessions; ++i)
        peers.push_back({QStringLiteral("Site %1").arg(i), QStringLiteral("http://site-%1.example").arg(i)});
    std::vector<double> batch, oneByOne;
    for (int r = 0; r < reps; ++r) {
        s_forgetSites();
        {
            Web3::Web3SiteManager sites;
            const auto t0 = Clock::now();
            sites.registerSites(QList<std::pair<QString, QString>>(peers.begin(), peers.end()));
            batch.push_back(s_ms(t0));
        }
        s_forgetSites();
        {
            Web3::Web3SiteManager sites;
            const auto t0 = Clock::now();
            for (int i = 0; i < single; ++i)
                sites.registerSite(peers[size_t(i)].first, peers[size_t(i)].second);
            oneByOne.push_back(s_ms(t0));
        }
    }
    s_forgetSites();
    std::printf("sites alone: %d at once %s; %d one at a time %s\n", sessions, zyr_bench::spread_text(batch).c_str(),
                single, zyr_bench::spread_text(oneByOne).c_str());
    return 0;
}
