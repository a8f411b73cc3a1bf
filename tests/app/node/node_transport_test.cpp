// The application HTTP client and the node HTTP transport against the fake node.
#include "app/node/vorteline_node.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/node/zyr_http_client.h"
#include "app/node/zyr_node_mode.h"
#include "sdk/core/zyr_log.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_listener.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Zyr::vorteline_node;
using Clock = std::chrono::steady_clock;

namespace {

// What one asynchronous request reported.
struct Outcome {
    // Callbacks may run on a client thread while the test thread waits, so the fields below are
    // written under this mutex. Tests read them without it once wait() has returned true: finish()
    // set done under the same mutex, so the writes before it are visible by then.
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    int status = 0, code = 0;
    std::string body, message;
    std::thread::id thread;

    // The returned callback keeps a pointer to this Outcome, so the object must outlive the
    // request. The tests ensure that by waiting on it before it leaves scope.
    ZyrHttpClient::ResponseCallback response()
    {
        return [this](const char* data, uint64_t length, const ZyrHttpClient::Headers&, int st) {
            std::lock_guard l(mutex);
            status = st;
            // A null pointer becomes an empty body, because a std::string must not be built from
            // null with a length.
            body = data ? std::string(data, length) : std::string();
            finish();
        };
    }
    ZyrHttpClient::ErrorCallback error()
    {
        return [this](int c, const std::string& m) {
            std::lock_guard l(mutex);
            code = c;
            message = m;
            finish();
        };
    }
    // The caller must already hold the mutex, which is not recursive, so locking again here would
    // deadlock. Notifying under the lock also keeps a waiter from returning, and destroying this
    // object, before notify_all() has run. Nothing sets done back to false, so one Outcome serves
    // one request.
    void finish()
    {
        done = true;
        thread = std::this_thread::get_id();
        cv.notify_all();
    }
    // The predicate covers both a callback that ran before the wait began and a spurious wake-up.
    // On a time-out the result is the value of done, hence false if nothing was reported.
    bool wait(int ms = 10000)
    {
        std::unique_lock l(mutex);
        return cv.wait_for(l, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

class NodeTransport : public testing::Test {
protected:
    // The transport's settings are static and so shared by the tests. The long wait of 90 s keeps
    // the request deadline out of the way, and a test about the deadline lowers it itself.
    void SetUp() override
    {
        VortelineNodeHttpClient::resetStateForTests();
        VortelineNodeHttpClient::setWaitTimeoutMs(90000);
    }
    // The same reset runs afterwards, so that a wait shortened to 800 ms in one test does not
    // reach the code that runs next.
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST(HttpClient, HostCheck)
{
    struct Case {
        const char* host;
        bool valid;
    } cases[] = {
        {"localhost", true},  {"node-1.example.org", true}, {"127.0.0.1", true},   {"999.1.1.1", true},
        {"-node", false},     {"node-", false},             {"a..b", false},       {".a", false},
        {"a.", false},        {"a b", false},               {"", false},           {"a\"b", false},
        {"a<b", false},       {"caf\xc3\xa9", false},       {"a\x01", false},      {"h:80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrHttpClient::isValidHost(c.host), c.valid) << c.host;
    EXPECT_EQ(ZyrHttpClient::headersToString({}), "");
    // The CRLF belongs to the header's own line, which is why an empty set gives an empty string
    // and not a bare line end.
    EXPECT_EQ(ZyrHttpClient::headersToString({{"Range", "bytes=10-"}}), "Range: bytes=10-\r\n");
    EXPECT_EQ(ZyrHttpClient::errorMessage(-3), "SSL error");
    // A code without a text of its own falls back to a general message that keeps the sign of the
    // number.
    EXPECT_EQ(ZyrHttpClient::errorMessage(-404), "HTTP error code: -404");
}

TEST(HttpClient, RefusedHostOrPortFailsAtOnceOnTheCallersThread)
{
    // Each pair breaks one half of the configuration: a blank in the host with a usable port, then
    // a usable host with port 0.
    for (auto [host, port] : {std::pair<const char*, uint16_t>{"bad host", 80}, {"localhost", 0}}) {
        Outcome o;
        ZyrHttpClient(host, port).Get("/", o.response(), o.error());
        // No wait here: the error callback must have run before Get() returned. That is also why
        // the fields can be read without the lock.
        ASSERT_TRUE(o.done) << host;
        EXPECT_EQ(o.code, -1);
        EXPECT_EQ(o.message, "Invalid host or port configuration");
        EXPECT_EQ(o.thread, std::this_thread::get_id());
    }
}

TEST(HttpClient, GetDeliversWholeOrStreamedAndDownloadWritesTheBodyOnce)
{
    ZyrFakeNode node;
    const QByteArray text(3000, 'x');
    // The two halves hold different bytes, so pieces that arrive swapped or repeated change the
    // compared content and not just its length.
    const QByteArray binary = QByteArray(2000, '\x01') + QByteArray(1000, '\x02');
    node.setFile(QStringLiteral("/text"), text);
    node.setFile(QStringLiteral("/bin"), binary, QStringLiteral("application/octet-stream"), true);
    ZyrHttpClient client("127.0.0.1", uint16_t(node.rpcPort()));

    Outcome whole;
    client.Get("/bin", whole.response(), whole.error());
    ASSERT_TRUE(whole.wait());
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, binary.toStdString());

    // With a (do-nothing) progress callback a chunked reply is streamed: no body at the end.
    Outcome streamed;
    client.Get("/bin", {}, streamed.response(), streamed.error());
    ASSERT_TRUE(streamed.wait());
    EXPECT_EQ(streamed.status, 200);
    EXPECT_EQ(streamed.body, "");

    QTemporaryDir dir;
    for (const char* path : {"/text", "/bin"}) {
        // mid(1) drops the leading slash, so "/text" is saved as "sub/dltext" and "/bin" as
        // "sub/dlbin".
        const QString file = dir.filePath(QStringLiteral("sub/dl") + QString::fromLatin1(path).mid(1));
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        {
            // The inner scope closes the file, which flushes its 1000 bytes to disk before the
            // download starts from them.
            QFile partial(file);
            ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
            partial.write(QByteArray(1000, 'p'));
        }
        std::promise<std::pair<uint64_t, uint64_t>> last;
        auto lastFuture = last.get_future();
        auto lastValue = std::make_shared<std::pair<uint64_t, uint64_t>>();
        // The file already holds 1000 bytes, and the download has to keep them and append what the
        // server sends. The promise is captured by reference, so this iteration has to see the
        // final report before it ends.
        client.downloadFile(
            path, file.toStdString(), {},
            [&last, lastValue](uint64_t got, uint64_t total) {
                *lastValue = {got, total};
                // The second condition passes over a report that covers just the 1000 bytes
                // already present. A promise takes one value, and a second set_value() throws, so
                // the complete size must be reported once.
                if (got == total && got > 1000)
                    last.set_value(*lastValue);
            },
            [](int code, const std::string& m) { ADD_FAILURE() << code << m; }, true);
        ASSERT_EQ(lastFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready) << path;
        const QByteArray body = std::string(path) == "/text" ? text : binary;
        // The count includes the bytes that were there before: 1000 + 3000 = 4000 for both paths.
        EXPECT_EQ(lastFuture.get().first, uint64_t(1000 + body.size())) << path;
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Comparing the whole content, not the size alone, shows that the old bytes are untouched
        // and the body follows them once and in order.
        EXPECT_EQ(written.readAll(), QByteArray(1000, 'p') + body) << path;
    }
}

TEST_F(NodeTransport, UrlForms)
{
    // The accepted rows show the defaults: no scheme means plain HTTP, a missing port becomes 80
    // or 443 by scheme, and a missing path becomes "/". A port that is written must be a whole
    // number that fits, so "80x", an empty port, 0, -1 and 99999999999 are refused instead of
    // being cut down or replaced by the default.
    struct Case {
        const char* url;
        bool ok, tls;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"https://node.example:8443/rpc", true, true, "node.example", 8443, "/rpc"},
        {"node.example:8079", true, false, "node.example", 8079, "/"},
        {"http://node", true, false, "node", 80, "/"},
        {"https://node", true, true, "node", 443, "/"},
        {"HTTP://node:1", false, false, "", 0, ""},  // the scheme is case-sensitive: "HTTP:" has no port
        {"http://node:80x/", false, false, "", 0, ""},
        {"http://node:/", false, false, "", 0, ""},
        {"http://node:0", false, false, "", 0, ""},
        {"http://node:99999999999", false, false, "", 0, ""},
        {"http://node:-1", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        VortelineNodeHttpClient::Target t;
        std::string reason;
        ASSERT_EQ(VortelineNodeHttpClient::parseUrl(c.url, t, reason), c.ok) << c.url;
        if (!c.ok) {
            EXPECT_FALSE(reason.empty());
            // post() has no separate error result: an address that cannot be parsed gives the same
            // empty string as a failed request.
            EXPECT_EQ(VortelineNodeHttpClient::post(c.url, "{}", false), "") << c.url;
            continue;
        }
        EXPECT_EQ(t.tls, c.tls) << c.url;
        EXPECT_EQ(t.host, c.host) << c.url;
        EXPECT_EQ(t.port, c.port) << c.url;
        EXPECT_EQ(t.path, c.path) << c.url;
    }
}

TEST_F(NodeTransport, RepliesReachTheCallerAsTheNodeSentThem)
{
    ZyrFakeNode node;
    // A fixture given as a JSON object is written out by the node with a blank after colons and
    // commas, while a raw fixture goes out character for character. The expected strings below
    // differ in spacing for that reason, and comparing them exactly shows that the transport does
    // not reformat a reply.
    node.setFixture(QStringLiteral("net list"), QJsonObject{{"result", QJsonArray{"Dunmoor", "Ostrel"}}});
    node.setRawFixture(QStringLiteral("wallet list"), QStringLiteral(R"({"result":[{"errors":[{"code":5,"message":"no wallets"}]}]})"));
    node.setRawFixture(QStringLiteral("neither"), QStringLiteral(R"({"id":0})"));
    const std::string url = node.url("/rpc");

    EXPECT_EQ(callNodeRPCCommand({"net", "list"}, url, false), R"({"result": ["Dunmoor", "Ostrel"]})");
    EXPECT_EQ(callNodeRPCCommand({"wallet", "list"}, url, false),
              R"({"result":[{"errors":[{"code":5,"message":"no wallets"}]}]})");
    // A reply with neither a result nor an error is still handed over as it came; judging it is
    // left to the caller.
    EXPECT_EQ(callNodeRPCCommand({"neither"}, url, false), R"({"id":0})");

    node.setSwitch(QStringLiteral("wallet info"), QStringLiteral("error"), {{"code", 7}, {"message", "no such wallet"}});
    // The switch is set for "wallet info" and still applies with "-w x" added, so the extra
    // arguments do not take part in the match.
    EXPECT_EQ(callNodeRPCCommand({"wallet", "info", "-w", "x"}, url, false),
              R"({"result": [{"errors": [{"code": 7, "message": "no such wallet"}]}]})");
    node.setSwitch(QStringLiteral("empty"), QStringLiteral("empty"));
    // An empty body cannot be told from a failed request by the returned string alone.
    EXPECT_EQ(callNodeRPCCommand({"empty"}, url, false), "");
    node.setSwitch(QStringLiteral("nonjson"), QStringLiteral("nonjson"));
    EXPECT_EQ(callNodeRPCCommand({"nonjson"}, url, false), "this is not JSON");
    node.setSwitch(QStringLiteral("fail"), QStringLiteral("status"), {{"status", 500}, {"text", "oops"}});
    EXPECT_EQ(callNodeRPCCommand({"fail"}, url, false), "oops");  // a body is returned whatever the status
    node.setSwitch(QStringLiteral("gone"), QStringLiteral("status"), {{"status", 404}});
    EXPECT_EQ(callNodeRPCCommand({"gone"}, url, false), "");
    node.setSwitch(QStringLiteral("drop"), QStringLiteral("drop"));
    EXPECT_EQ(callNodeRPCCommand({"drop"}, url, false), "");

    // The composition form (blanks, a text id) is read by the node as well.
    node.setFixture(QStringLiteral("wallet outputs"), QJsonObject{{"result", QJsonArray{}}});
    // The words travel as one string joined by semicolons, as in the form callNodeRPCCommand()
    // writes, but with other spacing and with the id and version as text.
    EXPECT_EQ(VortelineNodeHttpClient::post(
                  url, R"({"method": "wallet","params": ["wallet;outputs;-addr;A;-net;Dunmoor"],"id": "1","version": "2"})",
                  false),
              R"({"result": []})");
    EXPECT_EQ(node.records().last().toObject().value("form").toString(), QStringLiteral("composition"));

    // A run-time reply naming the network asked for, replaced under the same key by one that
    // does not, and back: each is served as it stands now.
    const struct {
        const char* fixture;
        const char* served;
    } netCases[] = {
        {R"({"result":"{{net}}"})", R"({"result":"Ostrel"})"},
        {R"({"result":"fixed"})", R"({"result":"fixed"})"},
        {R"({"result":["{{net}}","{{net}}"]})", R"({"result":["Ostrel","Ostrel"]})"},
    };
    // The command stays the same while its fixture changes, so a reply remembered from the
    // previous round would show up as a mismatch. The last row has the placeholder twice, and both
    // must become the name passed with -net.
    for (const auto& c : netCases) {
        node.setRawFixture(QStringLiteral("net probe"), QString::fromUtf8(c.fixture));
        EXPECT_EQ(callNodeRPCCommand({"net", "probe", "-net", "Ostrel"}, url, false), c.served) << c.fixture;
    }

    const QJsonArray recs = node.records();
    ASSERT_GE(recs.size(), 1);
    // Record 0 belongs to the "net list" call at the top of this test, so that call has to stay
    // the first request sent to this node.
    const QJsonObject first = recs.at(0).toObject();
    EXPECT_EQ(first.value("path").toString(), QStringLiteral("/rpc"));
    EXPECT_EQ(first.value("content_type").toString(), QStringLiteral("application/json"));
    EXPECT_EQ(first.value("form").toString(), QStringLiteral("classic"));
    // The comparison stops right after "id": because the id's value is not fixed. What comes
    // before shows the encoding: the first word is the method, and the words "net" and "list"
    // become the single parameter "net;list".
    EXPECT_TRUE(first.value("body").toString().startsWith(QStringLiteral(R"({"method":"net","params":["net;list"],"id":)")));
}

TEST_F(NodeTransport, RefusedConnectionTimeOutAndLocalSocketGiveEmpty)
{
    // Nothing is expected to listen on port 1, so the connection is refused and the call ends
    // without a deadline.
    EXPECT_EQ(VortelineNodeHttpClient::post("http://127.0.0.1:1", "{}", false), "");
    EXPECT_EQ(VortelineNodeHttpClient::post("/run/cli.sock", "{}", true), "");
    EXPECT_EQ(VortelineNodeHttpClient::post("", "{}", false), "");

    ZyrFakeNode node;
    // The delay and the time limit below grow by the same test scale, so 3 s stays above 2.5 s on
    // a slow machine. A return within the limit therefore comes from the 800 ms wait and not from
    // the late reply.
    node.setSwitch(QStringLiteral("slow"), QStringLiteral("delay"), {{"seconds", zyr_test::scaled_seconds(3)}});
    node.setFixture(QStringLiteral("slow"), QJsonObject{{"result", "late"}});
    VortelineNodeHttpClient::setWaitTimeoutMs(800);
    const auto start = Clock::now();
    EXPECT_EQ(callNodeRPCCommand({"slow"}, node.url(), false), "");
    EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(2500)));
}

namespace {
// Declared here because tests above its definition call it. Unnamed namespaces in one source file
// are the same namespace, so this names the function defined further down.
QString streamOutcome(ZyrFakeNode& node);
std::mutex s_errorLinesMutex;
// Lines add up for the whole run and are not cleared between tests. A test that counts them after
// another has collected some must subtract the count it started with.
std::vector<std::string> s_errorLines;
// The line is copied with its given length, so it need not end in a null byte and need not outlive
// the call. Levels below error are passed over.
int s_keepErrors(zyr_log_level level, const char* line, size_t len)
{
    if (level >= ZYR_LOG_ERROR) {
        std::lock_guard l(s_errorLinesMutex);
        s_errorLines.emplace_back(line, len);
    }
    return 0;
}
// This counts lines, not occurrences: a line holding the text twice adds one.
size_t s_errorsContaining(const std::string& part)
{
    std::lock_guard l(s_errorLinesMutex);
    return size_t(std::count_if(s_errorLines.begin(), s_errorLines.end(),
                                [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}
}  // namespace

// A node polled while unreachable logs its failure once, not at every poll; another
// unreachable node is a change and is logged too.
TEST_F(NodeTransport, AnUnreachableNodeIsLoggedOncePerChangeOfState)
{
    // The callback is shared by the whole process and is put back at the end. The checks in
    // between are EXPECTs, since a failing ASSERT would return before the restore.
    const zyr_log_print_callback_t previous = zyr_log_set_print_callback(&s_keepErrors);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(VortelineNodeHttpClient::post("http://127.0.0.2:1", "{}", false), "");
    // Four failed polls must leave one line for each of the two messages. These counts are
    // absolute, which works because no earlier test in this file collects lines.
    EXPECT_EQ(s_errorsContaining("HTTP error"), 1u);
    EXPECT_EQ(s_errorsContaining("Request failed with error"), 1u);
    EXPECT_EQ(s_errorsContaining("127.0.0.2:1"), 1u);
    EXPECT_EQ(VortelineNodeHttpClient::post("http://127.0.0.3:1", "{}", false), "");
    // A different address counts as a new state, so the total goes from one to two although the
    // kind of failure is the same.
    EXPECT_EQ(s_errorsContaining("HTTP error"), 2u);
    zyr_log_set_print_callback(previous);
}

// Requests to a node over plain HTTP keep their connection between calls of one thread; a
// reply that stops arriving for longer than the client's transfer time-out ends with that
// reason (once) and its connection closed, without waiting for the request's own deadline.
TEST_F(NodeTransport, PlainRequestsKeepTheirConnectionAndAStalledReplyTimesOut)
{
    ZyrFakeNode node;
    node.setFixture(QStringLiteral("net list"), QJsonObject{{"result", QJsonArray{"Dunmoor"}}});
    const std::string url = node.url();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(callNodeRPCCommand({"net", "list"}, url, false), R"({"result": ["Dunmoor"]})");
    const QJsonArray recs = node.records();
    ASSERT_EQ(recs.size(), 3);
    // The peer port is the client's end of the connection. A new connection would normally come
    // from another port, so three equal ports mean that the connection was kept.
    const int port = recs.at(0).toObject().value("peer_port").toInt();
    // toInt() gives 0 for a missing field, and three missing fields would compare equal below.
    EXPECT_GT(port, 0);
    for (const auto& rec : recs)
        EXPECT_EQ(rec.toObject().value("peer_port").toInt(), port);

    // Clearing drops the earlier records, so the stalled request becomes record 0, the one
    // streamOutcome() reads.
    node.clear();
    // Sixteen pieces with a one-second pause take some 15 seconds to send. The first pause is
    // already longer than the 400 ms set below, so the time-out falls between two pieces.
    node.setSwitch(QStringLiteral("stalled"), QStringLiteral("stream"),
                   {{"bytes", 16 * 65536}, {"piece", 65536}, {"pause_ms", 1000}});
    const zyr_log_print_callback_t previous = zyr_log_set_print_callback(&s_keepErrors);
    const size_t before = s_errorsContaining("Timeout");
    // This setting is static too and would cut off slow replies in later tests, hence the return
    // to 60000 as soon as the call is over.
    ZyrHttpClient::setTransferTimeoutMs(400);
    const auto start = Clock::now();
    EXPECT_EQ(callNodeRPCCommand({"stalled"}, url, false), "");
    const auto took = Clock::now() - start;
    ZyrHttpClient::setTransferTimeoutMs(60000);
    zyr_log_set_print_callback(previous);
    // The lower bound shows that the call really waited for the time-out and did not fail at once;
    // it sits a little under 400 ms to leave room for timer rounding. The upper bound is far below
    // both the length of the stream and the 90 s request wait.
    EXPECT_GE(took, std::chrono::milliseconds(350));
    EXPECT_LT(took, zyr_test::scaled(std::chrono::milliseconds(2000)));
    EXPECT_EQ(s_errorsContaining("Timeout") - before, 1u);
    EXPECT_EQ(streamOutcome(node).toStdString(), "closed");
}

// The stalled reply's time-out is a span of the one clock: with the clock stepped past the
// client's transfer time-out (a minute here, the default), the plain HTTP exchange ends with
// that reason though the node still sends a piece every second for a minute.
TEST_F(NodeTransport, AStalledReplyTimesOutWhenTheOneClockIsSteppedPastTheTransferTimeOut)
{
    ZyrFakeNode node;
    const std::string url = node.url();
    node.setSwitch(QStringLiteral("stalled"), QStringLiteral("stream"),
                   {{"bytes", 64 * 65536}, {"piece", 65536}, {"pause_ms", 1000}});
    const zyr_log_print_callback_t previous = zyr_log_set_print_callback(&s_keepErrors);
    const size_t before = s_errorsContaining("Timeout");
    // Declared before the future, so it is destroyed after it. The future of std::async waits for
    // its call when destroyed, which means the exchange does not outlive the clock.
    zyr_test::stepped_clock clock;
    // The call blocks until the exchange ends, so it runs on its own thread and leaves this one
    // free to step the clock.
    auto reply = std::async(std::launch::async, [&] { return callNodeRPCCommand({"stalled"}, url, false); });
    // A piece that arrives right after a step starts the span again: step until the exchange ends.
    const auto deadline = Clock::now() + zyr_test::scaled(std::chrono::milliseconds(10000));
    // A round gives the exchange 20 ms of real time, then moves the clock by the time-out plus a
    // second: 61,000 ms with the default of 60,000. The loop's own deadline uses the steady clock,
    // so stepping does not shorten it.
    while (reply.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready && Clock::now() < deadline)
        clock.step_ms(uint64_t(ZyrHttpClient::transferTimeoutMs()) + 1000);
    // A zero wait only asks whether the call has ended; going straight to get() would block if it
    // had not.
    ASSERT_EQ(reply.wait_for(std::chrono::milliseconds(0)), std::future_status::ready)
        << "the exchange did not end though the clock passed its time-out";
    EXPECT_EQ(reply.get(), "");
    zyr_log_set_print_callback(previous);
    EXPECT_EQ(s_errorsContaining("Timeout") - before, 1u);
    EXPECT_EQ(streamOutcome(node).toStdString(), "closed");
}

// A node that accepts the link and never reads: the requests under way hold at most the link's
// bound, and one past it fails at once for its caller.
TEST_F(NodeTransport, ANodeThatNeverReadsDoesNotGrowTheSendQueuePastItsBound)
{
    const zyr_test::LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/";
    // Written by the acceptor thread and read here after join(), which is why it needs no lock.
    std::vector<int> accepted;
    std::thread acceptor([&] {
        const int fd = listener.accept();
        if (fd >= 0)
            accepted.push_back(fd);  // kept open, never read
    });

    // The sizes are chosen around the bound: 3 MiB must fit, and 2 MiB more, 5 MiB together, must
    // not. A change of kSendMax out of that range needs new sizes here.
    const uint64_t first = 3 * 1024 * 1024;
    auto stalled = std::async(std::launch::async, [&] { return VortelineNodeHttpClient::post(url, std::string(first, 'x'), false); });
    const auto deadline = Clock::now() + zyr_test::scaled(std::chrono::milliseconds(10000));
    // The second thread needs time to queue its body, so this polls up to a deadline. The awaited
    // value is exactly the body's size, so request headers are not part of the count.
    while (VortelineNodeHttpClient::queuedSendBytes() != first && Clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(VortelineNodeHttpClient::queuedSendBytes(), first);

    // Past the bound: refused on the caller's thread, nothing more queued.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(VortelineNodeHttpClient::post(url, std::string(2 * 1024 * 1024, 'y'), false), "");
        // Status 0 means that no HTTP answer was received for the refused request.
        EXPECT_EQ(VortelineNodeHttpClient::lastStatus(), 0);
        // The count is unchanged after each refusal, so a refused body is not added even for a
        // while, and repeated attempts do not pile up.
        EXPECT_EQ(VortelineNodeHttpClient::queuedSendBytes(), first);
    }
    EXPECT_LE(VortelineNodeHttpClient::queuedSendBytes(), VortelineNodeHttpClient::kSendMax);

    VortelineNodeHttpClient::abortActiveRequests();
    // Waiting for the stalled call first makes the next check meaningful: its bytes have to be
    // given back by the time it has returned.
    EXPECT_EQ(stalled.get(), "");
    EXPECT_EQ(VortelineNodeHttpClient::queuedSendBytes(), 0u);
    listener.stop();
    // Joining comes before the loop over the accepted sockets, since the acceptor is the thread
    // that fills the list. Closing them this late also keeps the peer from ending the exchange
    // early.
    acceptor.join();
    for (int fd : accepted)
        ::close(fd);
}

TEST_F(NodeTransport, RequestsRunConcurrentlyAndAbortWakesEveryWaiter)
{
    ZyrFakeNode node;
    node.setFixture(QStringLiteral("slow"), QJsonObject{{"result", "ok"}});
    node.setSwitch(QStringLiteral("slow"), QStringLiteral("delay"), {{"seconds", 1}});
    const std::string url = node.url();

    // Four one-second requests together take about one second, not four.
    auto start = Clock::now();
    std::vector<std::future<std::string>> replies;
    // std::launch::async forces a thread for each call. Without it the calls could be deferred and
    // run one after another inside get().
    for (int i = 0; i < 4; ++i)
        replies.push_back(std::async(std::launch::async, [&] { return callNodeRPCCommand({"slow"}, url, false); }));
    for (auto& r : replies)
        EXPECT_EQ(r.get(), R"({"result": "ok"})");
    EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(3000)));

    // Node lost: every waiting request returns empty at once, and so do new ones until
    // the node is back.
    node.setSwitch(QStringLiteral("slow"), QStringLiteral("delay"), {{"seconds", zyr_test::scaled_seconds(5)}});
    // Both ways of aborting are held to the same behaviour, called through pointers to static
    // member functions.
    for (auto abort : {&VortelineNodeHttpClient::abortActiveRequests, &VortelineNodeHttpClient::forceAbortAllOperations}) {
        replies.clear();
        for (int i = 0; i < 3; ++i)
            replies.push_back(std::async(std::launch::async, [&] { return callNodeRPCCommand({"slow"}, url, false); }));
        // The pause lets the requests get under way, so that the abort has waiting calls to wake
        // and is not simply seen by calls that start later.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        start = Clock::now();
        abort();
        for (auto& r : replies)
            EXPECT_EQ(r.get(), "");
        EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(1000)));
        // The abort stays in force after the waiters have returned: a new request is turned away
        // until the flag is cleared.
        EXPECT_EQ(callNodeRPCCommand({"slow"}, url, false), "");
        // Clearing the flag and resetting the state gives the second way of aborting, and the
        // shutdown part below, a transport that accepts requests again.
        VortelineNodeHttpClient::clearAbortFlag();
        VortelineNodeHttpClient::resetStateForTests();
    }
    EXPECT_FALSE(VortelineNodeHttpClient::isNodeUnavailable());

    // A shutdown checker that turns true ends a waiting request too.
    std::atomic<bool> stopping{false};
    VortelineNodeHttpClient::setShutdownChecker([&] { return stopping.load(); });
    auto waiting = std::async(std::launch::async, [&] { return callNodeRPCCommand({"slow"}, url, false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    start = Clock::now();
    stopping = true;
    EXPECT_EQ(waiting.get(), "");
    EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(1000)));
}

namespace {

// The "stream" state of the fake node's first recorded request once it is no longer
// "sending" (or after five seconds).
QString streamOutcome(ZyrFakeNode& node)
{
    const auto until = Clock::now() + std::chrono::seconds(5);
    QString state;
    // The loop reads at least once and treats an empty state, with no record or no stream field
    // yet, like "sending". When time runs out it returns the last state seen, so a comparison with
    // "closed" fails and shows what the node reported.
    do {
        const QJsonArray recs = node.records();
        state = recs.isEmpty() ? QString() : recs.at(0).toObject().value(QStringLiteral("stream")).toString();
        if (!state.isEmpty() && state != QStringLiteral("sending"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return state;
}

}  // namespace

// A reply is taken whole only up to the transport's limit, chunked or not; a longer one is
// dropped as it arrives. The limit is far above the HTTP client's default, since one reply can
// carry a whole wallet history. A wait that ends (here at its deadline) stops the request: the
// node sees the connection go away instead of streaming on into a reply nobody reads.
TEST_F(NodeTransport, RepliesAreBoundedAndAnEndedWaitStopsTheReply)
{
    ZyrFakeNode node;
    const std::string url = node.url();
    const int history = 24 * 1048576;  // a history of some 34,000 transactions
    node.setSwitch(QStringLiteral("history"), QStringLiteral("stream"), {{"bytes", history}});
    EXPECT_EQ(callNodeRPCCommand({"history"}, url, false).size(), size_t(history));

    // 10 x 1,048,576, that is 10 MiB. A reply of exactly this size must pass, while one byte more
    // is refused further down, so the limit itself is still allowed.
    const int limit = 10485760;
    VortelineNodeHttpClient::setReplyMax(limit);
    node.setSwitch(QStringLiteral("fits"), QStringLiteral("stream"), {{"bytes", limit}, {"chunked", true}});
    EXPECT_EQ(callNodeRPCCommand({"fits"}, url, false).size(), size_t(limit));

    for (bool chunked : {false, true}) {
        node.clear();
        // 16 MiB is well past the 10 MiB limit. The result has to be empty and not the first 10
        // MiB, since a cut reply could be taken for a complete one.
        node.setSwitch(QStringLiteral("huge"), QStringLiteral("stream"), {{"bytes", 16 * 1048576}, {"chunked", chunked}});
        const auto start = Clock::now();
        EXPECT_EQ(callNodeRPCCommand({"huge"}, url, false).size(), 0u) << chunked;
        EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(5000))) << chunked;
    }
    // The HTTP client says why.
    node.clear();
    node.setSwitch(QStringLiteral("*"), QStringLiteral("stream"), {{"bytes", limit + 1}, {"chunked", true}});
    Outcome o;
    const std::string body = R"({"method":"huge","params":["huge"],"id":1,"version":"2"})";
    // The client is a temporary that is gone once this statement ends, while the reply is still
    // awaited. The request must therefore not depend on the client object; the body and the
    // Outcome do live until the wait is over.
    ZyrHttpClient("127.0.0.1", uint16_t(node.rpcPort()))
        .Post("/", body.data(), body.size(), "application/json", o.response(), o.error());
    ASSERT_TRUE(o.wait());
    // No limit is passed to this client, so its default applies, and the message names that size.
    EXPECT_EQ(o.code, ZyrHttpClient::ERR_TOO_LARGE);
    EXPECT_EQ(o.message, "Reply larger than 10 MiB");
    EXPECT_EQ(o.body.size(), 0u);

    // About six seconds of reply against a wait of 0.8 s.
    node.clear();
    node.setSwitch(QStringLiteral("slow"), QStringLiteral("stream"),
                   {{"bytes", 64 * 65536}, {"piece", 65536}, {"pause_ms", 100}});
    VortelineNodeHttpClient::setWaitTimeoutMs(800);
    const auto start = Clock::now();
    EXPECT_EQ(callNodeRPCCommand({"slow"}, url, false).size(), 0u);
    EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(2500)));
    EXPECT_EQ(streamOutcome(node).toStdString(), "closed");
    // The stream would need more than six seconds to finish, so a close seen within five (before
    // scaling) comes from the ended wait and not from the end of the reply.
    EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(5000)));
}

namespace {

// The resident set of this process, in bytes (0 when it cannot be read).
long long s_residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}  // namespace

// A chunked reply that never ends (a terabyte at the node's pace) is ended at the limit with
// its reason, for the transport and for the HTTP client alike, while the process grows by
// no more than a few times the limit.
TEST_F(NodeTransport, EndlessChunkedReplyEndsAtTheLimit)
{
    ZyrFakeNode node;
    const std::string url = node.url();
    const int limit = 10485760;
    VortelineNodeHttpClient::setReplyMax(limit);
    // The size is 2 to the power of 40, written as a double because that is how JSON numbers are
    // commonly held; the value is still exact. At 1 MiB a piece it would take over a million
    // pieces, so the test ends only if the limit does its work.
    node.setSwitch(QStringLiteral("*"), QStringLiteral("stream"),
                   {{"bytes", 1099511627776.0}, {"piece", 1 << 20}, {"chunked", true}});
    const long long before = s_residentBytes();
    const auto start = Clock::now();
    EXPECT_EQ(callNodeRPCCommand({"endless"}, url, false).size(), 0u);
    EXPECT_LT(Clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(10000)));

    Outcome o;
    const std::string body = R"({"method":"endless","params":["endless"],"id":1,"version":"2"})";
    ZyrHttpClient("127.0.0.1", uint16_t(node.rpcPort()))
        .Post("/", body.data(), body.size(), "application/json", o.response(), o.error());
    ASSERT_TRUE(o.wait());
    EXPECT_EQ(o.code, ZyrHttpClient::ERR_TOO_LARGE);
    EXPECT_EQ(o.body.size(), 0u);
    const long long after = s_residentBytes();
    // A reading of 0 means that the figure was not available, and the growth check is then left
    // out instead of failing.
    if (before > 0 && after > 0) {
        // Eight times the limit is 80 MiB. That leaves room for buffers and for memory the
        // allocator keeps after both requests, yet is tiny beside the reply on offer.
        EXPECT_LT(after - before, 8LL * limit) << "grew from " << before << " to " << after;
    }
}

// A plain-HTTP reply the HTTP client reads whole comes as the server sent it, chunked or not:
// its status (an error status too, which is an answer, not a failure), its body and headers,
// delivered on the client's own thread.
TEST_F(NodeTransport, PlainWholeRepliesOfTheHttpClientKeepStatusBodyAndHeaders)
{
    ZyrFakeNode node;
    node.setFile(QStringLiteral("/notes.txt"), "first line\nsecond line\n", QStringLiteral("text/plain"), false);
    node.setFile(QStringLiteral("/parts.json"), R"({"parts":[1,2,3]})", QStringLiteral("application/json"), true);
    node.setFile(QStringLiteral("/gone"), "not here", QStringLiteral("text/plain"), false, 410);
    struct Case {
        const char* path;
        int status;
        const char* body;
        const char* type;
    };
    for (const Case& c : {Case{"/notes.txt", 200, "first line\nsecond line\n", "text/plain"},
                          Case{"/parts.json", 200, R"({"parts":[1,2,3]})", "application/json"},
                          Case{"/gone", 410, "not here", "text/plain"}}) {
        // Outcome ignores the headers, so this test keeps its own state in order to record the
        // content type as well.
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        int status = 0, code = 0;
        std::string body, type;
        std::thread::id thread;
        ZyrHttpClient client("127.0.0.1", uint16_t(node.rpcPort()));
        client.Get(
            c.path,
            [&](const char* data, uint64_t length, const ZyrHttpClient::Headers& headers, int st) {
                std::lock_guard l(mutex);
                status = st;
                body = data ? std::string(data, length) : std::string();
                // A missing header leaves the type empty, which then fails the comparison below.
                if (auto it = headers.find("Content-Type"); it != headers.end())
                    type = it->second;
                thread = std::this_thread::get_id();
                done = true;
                cv.notify_all();
            },
            [&](int c2, const std::string&) {
                std::lock_guard l(mutex);
                code = c2;
                done = true;
                cv.notify_all();
            });
        // The lock stays held to the end of the iteration, so the checks read the values under the
        // mutex that the callbacks write them under.
        std::unique_lock l(mutex);
        ASSERT_TRUE(cv.wait_for(l, zyr_test::scaled(std::chrono::seconds(10)), [&] { return done; })) << c.path;
        // The 410 reply must come through the response callback. Had the error callback taken it,
        // the code would probably be set and the status still 0.
        EXPECT_EQ(code, 0) << c.path;
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(body, c.body) << c.path;
        EXPECT_EQ(type, c.type) << c.path;
        EXPECT_NE(thread, std::this_thread::get_id()) << c.path;
    }
}

TEST_F(NodeTransport, HttpsUsesCheckedTlsAndIsNeverDowngraded)
{
    ZyrFakeNode plain;
    plain.setFixture(QStringLiteral("version"), QJsonObject{{"result", "plain"}});
    // A plain-HTTP node at an https:// address gets no readable request.
    EXPECT_EQ(callNodeRPCCommand({"version"}, "https://127.0.0.1:" + std::to_string(plain.rpcPort()), false), "");
    // The node may have recorded something of the TLS attempt, so the test does not ask for an
    // empty list. It asks that no record has parsed words, which would mean a command arrived in
    // plain text.
    for (const QJsonValue& r : plain.records())
        EXPECT_FALSE(r.toObject().contains("words")) << "request reached the plain node";

    ZyrFakeNode::Options options;
    options.tls = true;
    ZyrFakeNode tls(options);
    tls.setFixture(QStringLiteral("version"), QJsonObject{{"result", "tls"}});
    ASSERT_FALSE(tls.certPath().isEmpty());
    // Untrusted certificate: refused.
    EXPECT_EQ(callNodeRPCCommand({"version"}, tls.url(), false), "");

    ASSERT_TRUE(ZyrHttpClient::addTrustedCaCertificates(tls.certPath().toStdString()));
    // Same node and same request as the refused one above. The added certificate is the only
    // difference, so trust alone decided the outcome.
    EXPECT_EQ(callNodeRPCCommand({"version"}, tls.url(), false), R"({"result": "tls"})");
    // The certificate names 127.0.0.1 and localhost, not this name.
    EXPECT_EQ(callNodeRPCCommand({"version"}, "https://127.0.0.1.nip.invalid:" + std::to_string(tls.rpcPort()), false), "");
    // The trusted certificates are static state like the time-outs, and are removed so that later
    // tests start without them.
    ZyrHttpClient::clearTrustedCaCertificates();
}

TEST_F(NodeTransport, RemoteAndSuperLightModesReachTheirAddress)
{
    ZyrFakeNode remote, light;
    remote.setFixture(QStringLiteral("version"), QJsonObject{{"result", "remote"}});
    light.setFixture(QStringLiteral("version"), QJsonObject{{"result", "light"}});
    // The blanks around the address are deliberate: the mode has to reach the node in spite of
    // them.
    ZyrNodeMode::setRPCAddressRemote(" " + remote.url() + " ");
    ZyrNodeMode::setRPCAddressLight(light.url("/rpc"));
    for (auto [mode, reply] : {std::pair{ZyrNodeMode::REMOTE, "remote"}, std::pair{ZyrNodeMode::LIGHT, "light"}}) {
        // The mode comes first because getNodeUrl() answers for the current mode. The nodes give
        // different replies, so the text shows which of them was reached.
        ZyrNodeMode::setNodeMode(mode);
        auto node = getVortelineNodeInterface(ZyrNodeMode::getNodeUrl().toStdString());
        EXPECT_EQ(node->nodeCommand("version", true), std::string(R"({"result": ")") + reply + "\"}");
    }
    EXPECT_EQ(light.records().at(0).toObject().value("path").toString(), QStringLiteral("/rpc"));
    // Addresses and mode are shared by the process as well, and the fixture's reset does not name
    // them, so the test puts them back itself.
    ZyrNodeMode::resetRPCAddress();
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
}
