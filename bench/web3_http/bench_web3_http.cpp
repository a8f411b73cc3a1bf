// Local Web3 server benchmark. The protocol runs on the main thread as in the wallet, with a
// stand-in module that answers every call at once; client threads speak plain HTTP over
// loopback sockets (one connection per request, as the server closes after each reply).
// Before measuring, the "user" approves one Connect, and 100 more Connects from other sites
// are sent and left waiting (the server keeps the bounded number of them, the rest are
// refused). Prints requests per second and p50/p99 latency per case.
//
//   bench_web3_http [requests=5000]
#include "app/web3/zyr_http_protocol.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Measures a local HTTP server that lives on the main thread's event loop while other threads call
// it through blocking sockets. One helper opens a connection, the next carries a whole request and
// reply over it, and measure spreads many of these over workers and sorts their latencies. main
// connects the protocol's signals before starting it, then leaves the rest to a client thread,
// which ends the program by posting quit. The client needs its own thread: blocking reads on the
// main one would stop the loop that has to answer them.
int openConnection(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the peer closes or an error ends the loop, without looking at any length header, so
// it relies on the server closing after its reply. A failed connection gives an empty string,
// which measure counts as a failure.
std::string roundTrip(int port, const std::string& request)
{
    const int fd = openConnection(port);
    if (fd < 0)
        return {};
    ::send(fd, request.data(), request.size(), 0);
    std::string reply;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
        reply.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return reply;
}

// The query goes in as it stands, with no escaping, so callers must pass text that is already
// valid in a URL.
std::string getRequest(const std::string& query, const std::string& origin = "http://localhost:3000")
{
    return "GET /?" + query + " HTTP/1.1\r\nHost: localhost\r\nOrigin: " + origin + "\r\n\r\n";
}

void measure(const char* name, int port, const std::string& request, int total, int inFlight)
{
    // All slots exist before the workers start. Each index is claimed by one worker only, so they
    // write without a lock and the vector never reallocates under them.
    std::vector<double> latencies(static_cast<size_t>(total));
    std::atomic<int> next{0};
    std::atomic<int> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < inFlight; ++w)
        workers.emplace_back([&] {
            // The atomic increment hands out the indices. Each worker stops at its first index
            // past the end, so with 5,000 requests and 64 workers the counter finishes at 5,064.
            for (int i = next++; i < total; i = next++) {
                const auto t0 = Clock::now();
                const std::string reply = roundTrip(port, request);
                latencies[static_cast<size_t>(i)] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                // A failed request keeps its latency in the list, so the percentiles cover
                // failures as well.
                if (reply.find("\"status\": \"ok\"") == std::string::npos)
                    ++failures;
            }
        });
    for (std::thread& t : workers)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    // The latencies are sorted by now, so a percentile is an index: for 5,000 requests p50 is
    // element 2,500 and p99 element 4,950.
    std::printf("%-28s in flight %3d: %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  failures %d\n", name, inFlight,
                total / seconds, latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100],
                failures.load());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int total = argc > 1 ? std::atoi(argv[1]) : 5000;
    // Port 0 lets the system choose a free port; the real number is read from the server once it
    // runs.
    Web3::HttpProtocol protocol(QVariantMap{{"port", 0}});
    // Only this one name is approved. Nothing answers the other proposals, so they stay pending
    // during the measurements.
    QObject::connect(&protocol, &Web3::IWeb3Protocol::proposalReceived, &protocol, [&protocol](const QVariantMap& p) {
        if (p.value("peerName").toString() == QLatin1String("bench-user-approves"))
            protocol.approveProposal(p.value("id").toString(), {});
    });
    QObject::connect(&protocol, &Web3::IWeb3Protocol::requestReceived, &protocol,
                     [&protocol](Web3::IWeb3Session* s, const QString& id, const QString& method, const QJsonObject&) {
                         protocol.sendResponse(s->sessionId(), id, QJsonObject{{"method", method}});
                     });
    protocol.start();
    if (!protocol.isRunning())
        return 2;
    const int port = protocol.server()->port();

    std::thread client([&] {
        const std::string connect = roundTrip(port, getRequest("method=Connect&name=bench-user-approves"));
        const size_t at = connect.find("\"id\": \"");
        // The marker is seven characters long, so at + 7 is the first character of the id itself.
        const std::string token = at == std::string::npos ? std::string() : connect.substr(at + 7, 66);
        std::vector<int> held;
        for (int i = 0; i < 100; ++i) {
            const int fd = openConnection(port);
            const std::string r = getRequest("method=Connect&name=waiting", "http://site" + std::to_string(i) + ".example");
            ::send(fd, r.data(), r.size(), 0);
            held.push_back(fd);
        }
        // Sending returns before the server has handled the request; the pause gives the main loop
        // time to take the Connects in before they are counted.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int waiting = 0;
        // The list is read on the protocol's own thread while this one waits for the result. The
        // same blocking call made from the main thread would deadlock.
        QMetaObject::invokeMethod(
            &protocol, [&protocol] { return static_cast<int>(protocol.pendingProposals().size()); },
            Qt::BlockingQueuedConnection, &waiting);
        std::printf("Connects waiting for the user: %d of 100 sent\n", waiting);
        for (int inFlight : {1, 64}) {
            measure("ping", port, getRequest("method=ping"), total, inFlight);
            measure("token-checked call", port, getRequest("method=vorteline_getFee&network=Dunmoor&id=" + token), total,
                    inFlight);
        }
        for (int fd : held)
            ::close(fd);
        // Posted to the main thread, where it ends app.exec(). It cannot arrive too early, because
        // the blocking call above returns only once that loop is running.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int rc = app.exec();
    client.join();
    return rc;
}
