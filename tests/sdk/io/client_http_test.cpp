// HTTP client against a local test server: framing, limits, time-outs, redirects, streaming,
// request text, TLS, and exactly one final callback on the worker for every outcome.
#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "sdk/io/zyr_client_http.h"
#include "sdk/io/zyr_client_http_internal.h"
#include "tests/sdk/io/http_test_server.h"
#include "tests/sdk/io/reactor_test.h"
#include "tests/support/zyr_test_time.h"

using namespace zyr_test;

namespace {

// Time-outs for the whole test program (they can be set only once per process). Short enough for
// the time-out cases, yet far above what a loaded 2-core machine under ASan needs for a loopback
// answer: every other case ends by its framing, and a spurious time-out there would fail it. The
// connect time-out also covers TLS handshakes (and loading the trusted store for a new session).
constexpr int64_t c_connect_timeout_ms = 3000, c_read_timeout_ms = 1500;
// How long a test waits for a final callback: well past both time-outs, so that an answer never
// lands after the test has given up (and after its outcome record is gone).
constexpr int c_wait_ms = 20000;
// The fixture calls this before each of its tests. The first call in the process decides the
// values; later ones are refused and change nothing, which ParametersAreSetOnce relies on.
void s_params() { zyr_client_http_set_params(c_connect_timeout_ms, c_read_timeout_ms, 8192); }

// Record of what one request reported. The callbacks get its address as their argument and fill it
// on the worker while the test thread polls it, so access goes through the mutex as long as the
// worker may run. It has to outlive the request's last callback.
struct outcome {
    std::mutex mtx;
    // One counter for both kinds of ending, so a request that reported a response and then an
    // error shows up as 2.
    int finals = 0;           // response and error callbacks together
    bool off_worker = false;  // a callback ran on another thread
    int error = 0;
    int status = 0;
    // Tells a null body from an empty one, which look the same in the body string. Streamed
    // replies end with a null body.
    bool body_null = false;
    std::string body;
    // A header name that occurs twice keeps its last value.
    std::map<std::string, std::string> headers;
    std::string progress;
    size_t progress_total = 0;
    int progress_calls = 0;
    // Grows by one for each connection the request starts, so a chain that moves to a second
    // connection ends at 2.
    int started = 0;

    // Takes the mutex itself. Calling it while holding the lock on the same record would deadlock,
    // because the mutex is not recursive.
    bool finished() {
        std::lock_guard<std::mutex> l(mtx);
        return finals > 0;
    }
};

// Copies the body and headers into the record, so the tests never look at the callback's pointers
// after it has returned.
void s_on_response(void *a_body, size_t a_size, zyr_http_header_t *a_headers, void *a_arg, http_status_code a_status) {
    outcome *o = (outcome *)a_arg;
    std::lock_guard<std::mutex> l(o->mtx);
    o->finals++;
    // Sticky: one callback outside a worker thread marks the record for good, even if later ones
    // run on the worker.
    o->off_worker |= !zyr_worker_get_current();
    o->status = a_status;
    o->body_null = !a_body;
    if (a_body) o->body.assign((const char *)a_body, a_size);
    for (zyr_http_header_t *h = a_headers; h; h = h->next) o->headers[h->name] = h->value;
}
void s_on_error(int a_error, void *a_arg) {
    outcome *o = (outcome *)a_arg;
    std::lock_guard<std::mutex> l(o->mtx);
    o->finals++;
    o->off_worker |= !zyr_worker_get_current();
    o->error = a_error;
}
int s_on_progress(void *a_data, size_t a_size, size_t a_total, void *a_arg) {
    outcome *o = (outcome *)a_arg;
    std::lock_guard<std::mutex> l(o->mtx);
    o->progress_calls++;
    o->off_worker |= !zyr_worker_get_current();
    // Pieces are joined in the order of arrival, so the test compares the whole body and does not
    // depend on how it was cut into reads.
    if (a_data) o->progress.append((const char *)a_data, a_size);
    o->progress_total = a_total;
    return 0;
}
void s_on_started(void *a_arg) {
    outcome *o = (outcome *)a_arg;
    std::lock_guard<std::mutex> l(o->mtx);
    o->started++;
}

// Settings of one request, with defaults for a plain GET to the loopback address. RequestText
// fills it by position with method, path, body and custom headers, so the order of the first four
// fields matters.
struct call {
    std::string method = "GET";
    std::string path = "/";
    std::string body;
    const char *custom_headers = nullptr;
    bool follow = false;
    bool progress = false;
    const char *host = "127.0.0.1";
    const char *cookie = nullptr;
};

// Sends one async request and waits for its final callback.
void s_run(uint16_t a_port, const call &a_call, outcome &a_out, int a_wait_ms = c_wait_ms) {
    // No worker is named here. An empty body goes out as a null pointer with size 0, and the
    // progress callback is passed only on request, since its presence changes how the body is
    // delivered.
    zyr_client_http_request_async(nullptr, a_call.host, a_port, a_call.method.c_str(), "application/json",
                                  a_call.path.c_str(), a_call.body.empty() ? nullptr : a_call.body.data(),
                                  a_call.body.size(), a_call.cookie, s_on_response, s_on_error, s_on_started,
                                  a_call.progress ? s_on_progress : nullptr, &a_out, a_call.custom_headers, a_call.follow);
    // The wait's result is dropped: after a failed wait the record still has finals at 0, and the
    // caller's checks report it.
    wait_for([&] { return a_out.finished(); }, a_wait_ms);
}

std::string s_big(size_t a_n, char a_c = 'x') { return std::string(a_n, a_c); }
// Repeats a line and ends each copy with CR LF, which yields a header block of a chosen size made
// of lines that are each short.
std::string s_lines(int a_n, const std::string &a_line) {
    std::string l_text;
    for (int i = 0; i < a_n; i++) l_text += a_line + "\r\n";
    return l_text;
}

// Gives each test its own reactor with a single worker. Tests normally call stop() as their last
// step, and TearDown calls it again for those that left early; the second call finds an empty
// pointer and does nothing.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_params();
        m_reactor = std::make_unique<reactor_scope>(1);
        ASSERT_TRUE(m_reactor->ok);
    }
    // Stopping joins the worker: every callback has run by then, so counting is exact.
    void stop() { m_reactor.reset(); }
    void TearDown() override { stop(); }
    std::unique_ptr<reactor_scope> m_reactor;
};

}  // namespace

TEST_F(HttpClientTest, BodyFramingAndEndings) {
    // The pause follows the data, so the next piece is likely to reach the client in a read of its
    // own.
    struct step {
        std::string data;
        int pause_ms;
    };
    // One scripted reply and the result it must lead to. Status and body are compared only when no
    // error is expected, so their values in the error rows are placeholders.
    struct tcase {
        const char *name;
        const char *method;
        std::vector<step> script;
        // With the connection held, the client has to find the end of the reply from its framing
        // alone. If it waited for the close instead, the read time-out of 1500 ms would end the
        // request and the case would fail.
        bool keep_open;  // hold the connection instead of closing after the script
        int error;       // expected error, or 0
        int status;
        // Chunk sizes are hexadecimal. In the chunked row, 5 covers "hel" and "lo" from two sends,
        // and 1A is 26, the alphabet; the body has 31 bytes, although the Content-Length that came
        // with it says 10.
        std::string body;
    } l_cases[] = {
        {"fixed length, connection kept", "GET", {{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 0}}, true, 0, 200, "hello"},
        {"chunked with extension, conflicting length ignored", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 10\r\n\r\n5\r\nhel", 20},
          {"lo\r\n1A;ext=1\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n", 0}},
         true, 0, 200, "helloabcdefghijklmnopqrstuvwxyz"},
        {"until close", "GET", {{"HTTP/1.1 200 OK\r\n\r\nabc", 20}, {"def", 0}}, false, 0, 200, "abcdef"},
        {"error status without length is read to the close", "GET",
         {{"HTTP/1.1 404 Not Found\r\n\r\npart1", 50}, {"part2", 0}}, false, 0, 404, "part1part2"},
        {"204 kept open", "GET", {{"HTTP/1.1 204 No Content\r\n\r\n", 0}}, true, 0, 204, ""},
        {"204 then close", "GET", {{"HTTP/1.1 204 No Content\r\nX: y\r\n\r\n", 0}}, false, 0, 204, ""},
        {"zero length kept open", "POST", {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 0}}, true, 0, 200, ""},
        {"HEAD ignores the announced length", "HEAD", {{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 0}}, true, 0, 200, ""},
        {"HEAD ignores chunked framing", "HEAD", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", 0}}, true, 0, 200, ""},
        {"bytes before the status line", "GET", {{"\r\nxxHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"interim replies are skipped", "GET",
         {{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX: 1\r\n\r\nHTTP/1.1 2", 20}, {"00 OK\r\nContent-Length: 2\r\n\r\nok", 0}},
         true, 0, 200, "ok"},
        {"closed mid-body", "GET", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 0}}, false, ZYR_HTTP_ERR_SHORT_BODY, 0, ""},
        {"closed inside a chunk", "GET", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc", 0}}, false, ZYR_HTTP_ERR_CHUNK_CUT, 0, ""},
        {"closed before the last chunk", "GET", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", 0}}, false, ZYR_HTTP_ERR_CHUNK_CUT, 0, ""},
        {"closed without reply", "GET", {}, false, ZYR_HTTP_ERR_NO_REPLY, 0, ""},
        {"closed inside the headers", "GET", {{"HTTP/1.1 200 OK\r\nContent-Le", 0}}, false, ZYR_HTTP_ERR_NO_REPLY, 0, ""},
        {"invalid status line", "GET", {{"HTTP/1.1 2x0 OK\r\n\r\n", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"status above 599", "GET", {{"HTTP/1.1 601 Odd\r\nContent-Length: 2\r\n\r\nok", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"status of four digits", "GET", {{"HTTP/1.1 2000 OK\r\nContent-Length: 2\r\n\r\nok", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"invalid content length", "GET", {{"HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"signed content length", "GET", {{"HTTP/1.1 200 OK\r\nContent-Length: +2\r\n\r\nok", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"two differing content lengths", "GET",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nhello", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"the same content length twice", "GET",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\nok", 0}}, true, 0, 200, "ok"},
        // Cut to the header buffer this would read as 0 and end at once with an empty body.
        {"content length longer than the header buffer", "GET",
         {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::string(1500, '0') + "5\r\n\r\nhello", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"header value longer than the header buffer", "GET",
         {{"HTTP/1.1 200 OK\r\nX-Long: " + s_big(1024) + "\r\nContent-Length: 2\r\n\r\nok", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"header line with a bare LF", "GET",
         {{"HTTP/1.1 200 OK\r\nX: a\nContent-Length: 9\r\nContent-Length: 2\r\n\r\nok", 0}}, true, ZYR_NET_EMSGSIZE, 0, ""},
        {"transfer coding that only contains chunked", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: notchunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 0}}, false, ZYR_NET_EMSGSIZE, 0, ""},
        {"transfer coding that cannot be decoded", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 0}}, false, ZYR_NET_EMSGSIZE, 0, ""},
        // A chunk framing error ends the request at once: the body never depends on how the
        // bytes were split into reads.
        {"bad chunk size", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 250}, {"2\r\nok\r\n0\r\n\r\n", 0}},
         true, ZYR_HTTP_ERR_CHUNK_PARSE, 0, ""},
        {"chunk size line without digits", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n;2\r\nok\r\n0\r\n\r\n", 0}}, true, ZYR_HTTP_ERR_CHUNK_PARSE, 0, ""},
        {"chunk data without its CR LF", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n0\r\n\r\n", 0}}, true, ZYR_HTTP_ERR_CHUNK_PARSE, 0, ""},
        {"chunk size with blanks before its extension", "GET",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2 ;x=y\r\nok\r\n0\r\nX-Trailer: 1\r\n\r\n", 0}}, true, 0, 200, "ok"},
    };
    // A new server for each case keeps a connection held by one script from affecting the next.
    for (auto &c : l_cases) {
        SCOPED_TRACE(c.name);
        // The handler runs once per request. Returning false ends the connection after the script;
        // returning true, as the redirect chain test does, keeps it for another request.
        http_test_server l_server([&](http_test_server::conn &a_conn, const std::string &) {
            for (auto &s : c.script) {
                a_conn.send(s.data);
                a_conn.pause(s.pause_ms);
            }
            if (c.keep_open) a_conn.hold();
            return false;
        });
        outcome l_out;
        call l_call;
        l_call.method = c.method;
        s_run(l_server.port(), l_call, l_out);
        // Checked before the lock is taken, because finished() locks the same mutex.
        ASSERT_TRUE(l_out.finished());
        // The worker is still running here, so the fields are read under the lock even though the
        // final callback has been seen.
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_FALSE(l_out.off_worker);
        EXPECT_EQ(l_out.error, c.error);
        if (!c.error) {
            EXPECT_EQ(l_out.status, c.status);
            EXPECT_EQ(l_out.body, c.body);
        }
        // The case is picked by a word in its name, so renaming it would silently drop this check.
        // Once chunked framing wins, the ignored length must not reach the caller's headers
        // either.
        if (std::string(c.name).find("conflicting") != std::string::npos) {
            EXPECT_EQ(l_out.headers.count("Content-Length"), 0u);
        }
    }
    stop();
}

TEST_F(HttpClientTest, SizeLimits) {
    // The body limit is 10 * 1024 * 1024 = 10485760 bytes, and that size still passes. The first
    // row announces one byte more but sends three, so the error has to come from the announcement;
    // the second has no length and is caught by counting. In the last row 16 lines of 999 bytes,
    // the status line, the length line and the blank line make 16022 bytes, under the 16384
    // allowed.
    struct tcase {
        const char *name;
        std::string response;
        int error;
        size_t body_size;
    } l_cases[] = {
        {"announced body above 10 MiB", "HTTP/1.1 200 OK\r\nContent-Length: 10485761\r\n\r\nabc", ZYR_NET_ENOMEM, 0},
        {"unannounced body above 10 MiB", "HTTP/1.1 200 OK\r\n\r\n" + s_big(10485761), ZYR_NET_ENOMEM, 0},
        {"unannounced body of exactly 10 MiB", "HTTP/1.1 200 OK\r\n\r\n" + s_big(10485760), 0, 10485760},
        {"header block above 16 KiB", "HTTP/1.1 200 OK\r\nX-Big: " + s_big(16400) + "\r\nContent-Length: 0\r\n\r\n", ZYR_NET_EMSGSIZE, 0},
        {"header block just under 16 KiB", "HTTP/1.1 200 OK\r\n" + s_lines(16, "X-Big: " + s_big(990)) + "Content-Length: 2\r\n\r\nok", 0, 2},
    };
    for (auto &c : l_cases) {
        SCOPED_TRACE(c.name);
        http_test_server l_server([&](http_test_server::conn &a_conn, const std::string &) {
            a_conn.send(c.response);
            // Closing after the send is what ends the bodies that came without a length.
            return false;
        });
        outcome l_out;
        s_run(l_server.port(), call{}, l_out);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_EQ(l_out.error, c.error);
        if (!c.error) {
            EXPECT_EQ(l_out.body.size(), c.body_size);
        }
    }
    stop();
}

TEST_F(HttpClientTest, TimeoutsRefusalAndBadHosts) {
    // Read time-out: the server takes the request and never answers.
    {
        http_test_server l_server([](http_test_server::conn &a_conn, const std::string &) {
            a_conn.hold();
            return false;
        });
        outcome l_out;
        // The steady clock is used because a change of the system time must not shift the measured
        // span.
        auto l_t0 = std::chrono::steady_clock::now();
        s_run(l_server.port(), call{}, l_out);
        auto l_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - l_t0).count();
        EXPECT_EQ(l_out.error, ZYR_NET_ETIMEDOUT);
        // The 50 ms of slack allow for timer rounding: with 1500 ms set, anything from 1450 ms on
        // counts as having waited.
        EXPECT_GE(l_ms, c_read_timeout_ms - 50);
        EXPECT_LT(l_ms, zyr_test::scaled_ms(c_wait_ms));  // the test's time-out, not the 60 s default
    }
    // A method other than GET, POST and HEAD sends nothing and ends by the read time-out.
    {
        // The client does connect, but as no request arrives this handler never gets to run and
        // close the connection.
        http_test_server l_server([](http_test_server::conn &, const std::string &) { return false; });
        outcome l_out;
        call l_call;
        l_call.method = "PUT";
        s_run(l_server.port(), l_call, l_out);
        EXPECT_EQ(l_out.error, ZYR_NET_ETIMEDOUT);
        EXPECT_TRUE(l_server.requests().empty());
    }
    // Connect time-out: a listener whose backlog is full drops further connection attempts.
    {
        http_test_server l_full(nullptr, nullptr, 0);
        std::vector<int> l_fillers;
        // These connections take up the listener's queue. They are non-blocking, so connect()
        // returns at once even for an attempt that is left pending, and its result does not
        // matter.
        for (int i = 0; i < 4; i++) {
            int l_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            struct sockaddr_in l_addr = {};
            l_addr.sin_family = AF_INET;
            l_addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            l_addr.sin_port = htons(l_full.port());
            connect(l_fd, (struct sockaddr *)&l_addr, sizeof(l_addr));
            l_fillers.push_back(l_fd);
        }
        // Lets the kernel finish queueing the fillers before the client under test tries to
        // connect.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        outcome l_out;
        s_run(l_full.port(), call{}, l_out);
        EXPECT_EQ(l_out.error, ZYR_NET_ETIMEDOUT);
        // The fillers stay open until the request has ended; closing them earlier could make room
        // in the queue.
        for (int l_fd : l_fillers) close(l_fd);
    }
    // Refused: nothing listens on the port.
    {
        uint16_t l_port;
        {
            // The inner scope destroys the server at its end, which leaves a port number that was
            // valid a moment ago and has no listener now.
            http_test_server l_gone(nullptr);
            l_port = l_gone.port();
        }
        outcome l_out;
        s_run(l_port, call{}, l_out);
        EXPECT_EQ(l_out.error, ZYR_NET_WSAECONNREFUSED);
    }
    // Start failures are reported at once on the caller's thread.
    struct {
        // Each row must fail before anything is sent. Names under .invalid are reserved and never
        // resolve. A path may not contain CR LF, and custom headers must end in CR LF without
        // holding a blank line, which would close the header block and start a second request.
        const char *host, *path, *headers;
        int error;
    } l_bad[] = {
        {"host.invalid", "/", nullptr, ZYR_NET_EHOSTUNREACH},
        {"127.0.0.1", "/a\r\nX-Injected: 1", nullptr, ZYR_NET_EINVAL},
        {"127.0.0.1", "/", "X-Ok: 1\r\n\r\nGET / HTTP/1.1\r\n", ZYR_NET_EINVAL},
        {"127.0.0.1", "/", "X-No-End: 1", ZYR_NET_EINVAL},
    };
    for (auto &b : l_bad) {
        outcome l_out;
        call l_call;
        l_call.host = b.host;
        l_call.path = b.path;
        l_call.custom_headers = b.headers;
        // Called directly instead of through s_run: the error callback has run by the time this
        // returns, so there is nothing to wait for.
        zyr_client_http_request_async(nullptr, l_call.host, 9, "GET", nullptr, l_call.path.c_str(), nullptr, 0, nullptr,
                                      s_on_response, s_on_error, nullptr, nullptr, &l_out, l_call.custom_headers, false);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1) << b.host << b.path;
        EXPECT_TRUE(l_out.off_worker);  // on this thread, before the call returned
        EXPECT_EQ(l_out.error, b.error) << b.host << b.path;
    }
    stop();
}

TEST_F(HttpClientTest, RequestText) {
    http_test_server l_server([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        return false;
    });
    struct tcase {
        // The texts in "has" must occur in the raw request and those in "lacks" must not. A POST
        // without a body still announces length 0, and "rpc" gains its leading slash. A GET turns
        // its body into the query, so "a=1&b=2" ends up after the question mark and no length or
        // type is sent. Strings with a zero byte are built with an explicit size, 3 for the body
        // and 21 for the expected request line, or they would stop at that byte.
        call req;
        std::vector<std::string> has, lacks;
    } l_cases[] = {
        {{"POST", "/rpc", "", nullptr}, {"POST /rpc HTTP/1.1\r\n", "Content-Length: 0\r\n", "Content-Type: application/json\r\n"}, {"User-Agent"}},
        {{"POST", "rpc", "{\"id\":1}", "X-Node: a\r\n"}, {"POST /rpc HTTP/1.1\r\n", "Content-Length: 8\r\n", "X-Node: a\r\n", "\r\n\r\n{\"id\":1}"}, {}},
        {{"GET", "/q", "a=1&b=2", nullptr}, {"GET /q?a=1&b=2 HTTP/1.1\r\n", "User-Agent: Mozilla\r\n"}, {"Content-Length", "Content-Type"}},
        {{"GET", "/q", std::string("a\0b", 3), nullptr}, {std::string("GET /q?a\0b HTTP/1.1\r\n", 21)}, {}},
        {{"POST", "/bin", std::string("\x80\x01", 2), nullptr}, {"Content-Length: 2\r\n", "\r\n\r\n\x80\x01"}, {}},
    };
    // The Host line carries the port as well as the address.
    std::string l_host = "Host: 127.0.0.1:" + std::to_string(l_server.port()) + "\r\n";
    for (size_t i = 0; i < sizeof(l_cases) / sizeof(l_cases[0]); i++) {
        auto &c = l_cases[i];
        outcome l_out;
        s_run(l_server.port(), c.req, l_out);
        ASSERT_EQ(l_out.status, 200) << i;
        auto l_reqs = l_server.requests();
        // The server keeps the requests of all cases, so case i must find i + 1 of them; a
        // repeated or lost request shows up here. The last one belongs to this case.
        ASSERT_EQ(l_reqs.size(), i + 1);
        const std::string &r = l_reqs.back();
        EXPECT_NE(r.find(l_host), std::string::npos) << r;
        for (auto &s : c.has) EXPECT_NE(r.find(s), std::string::npos) << i << ": " << s << " in " << r;
        for (auto &s : c.lacks) EXPECT_EQ(r.find(s), std::string::npos) << i << ": " << s << " in " << r;
    }
    stop();
}

TEST_F(HttpClientTest, Ipv6PeerGetsABracketedHost) {
    http_test_server l_server([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nv6");
        return false;
    });
    // The test needs an IPv6 loopback and is skipped on hosts without one; TearDown still stops
    // the reactor.
    if (!l_server.has_ipv6()) GTEST_SKIP() << "no IPv6 loopback on this host";
    outcome l_out;
    call l_call;
    // The address is given without brackets, and the client has to add them in the Host line,
    // where the colon before the port would otherwise be ambiguous.
    l_call.host = "::1";
    s_run(l_server.port(), l_call, l_out);
    std::lock_guard<std::mutex> l(l_out.mtx);
    EXPECT_EQ(l_out.finals, 1);
    EXPECT_EQ(l_out.body, "v6");
    ASSERT_EQ(l_server.requests().size(), 1u);
    // The leading CR LF ties the match to the start of a header line.
    EXPECT_NE(l_server.requests()[0].find("\r\nHost: [::1]:" + std::to_string(l_server.port()) + "\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, RedirectsUpToTheLimit) {
    // Same host, kept-alive connection: /r/N redirects to /r/N-1, /r/0 answers.
    http_test_server l_server([](http_test_server::conn &a_conn, const std::string &a_req) {
        size_t l_p = a_req.find("/r/");
        // Comparing four characters is enough to recognise the end of the chain, because the
        // numbers used here have no leading zero.
        if (l_p == std::string::npos || a_req.compare(l_p, 4, "/r/0") == 0) {
            a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
            return false;
        }
        // atoi stops at the blank after the number, so "/r/5 HTTP/1.1" gives 5 and the reply
        // points to /r/4.
        int l_n = atoi(a_req.c_str() + l_p + 3);
        // The redirect has a three-byte body on purpose. The client must consume "abc" before it
        // reuses the connection, or those bytes would be taken for the start of the next reply.
        a_conn.send("HTTP/1.1 302 Found\r\nLocation: /r/" + std::to_string(l_n - 1) + "\r\nContent-Length: 3\r\n\r\nabc");
        return true;
    });
    // Five redirects are allowed: /r/5 passes through 4, 3, 2 and 1 and is answered at /r/0.
    // Starting at /r/6 needs a sixth, which ends in an error without any status.
    struct {
        int hops, error, status;
    } l_cases[] = {{5, 0, 200}, {6, ZYR_HTTP_ERR_TOO_MANY_REDIRECTS, 0}};
    for (auto &c : l_cases) {
        // The server counts connections over all cases, so only the difference belongs to this
        // request.
        int l_before = l_server.connections();
        outcome l_out;
        call l_call;
        l_call.path = "/r/" + std::to_string(c.hops);
        l_call.follow = true;
        s_run(l_server.port(), l_call, l_out);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1) << c.hops;
        EXPECT_EQ(l_out.error, c.error) << c.hops;
        EXPECT_EQ(l_out.status, c.status) << c.hops;
        if (!c.error) {
            EXPECT_EQ(l_out.body, "done");
        }
        EXPECT_EQ(l_server.connections() - l_before, 1) << "one connection carries the whole chain";
    }
    // Without following, the 3xx is the answer.
    outcome l_plain;
    call l_call;
    l_call.path = "/r/2";
    s_run(l_server.port(), l_call, l_plain);
    EXPECT_EQ(l_plain.status, 302);
    EXPECT_EQ(l_plain.headers["Location"], "/r/1");
    stop();
}

TEST_F(HttpClientTest, RedirectToAnotherHostIsFollowedOnce) {
    // Plays the second host. For /again it redirects once more, and the client must hand that 301
    // to the caller instead of following it.
    http_test_server l_far([](http_test_server::conn &a_conn, const std::string &a_req) {
        if (a_req.find("GET /again") == 0)
            a_conn.send("HTTP/1.1 301 Moved\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n");
        else
            a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nfar");
        return false;
    });
    std::string l_far_url = "http://localhost:" + std::to_string(l_far.port());
    http_test_server l_near([&](http_test_server::conn &a_conn, const std::string &a_req) {
        std::string l_target = a_req.find("GET /twice") == 0 ? "/again" : "/x";
        // "Connection: close" on the same host: a new connection continues the chain.
        if (a_req.find("GET /close") == 0)
            a_conn.send("HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /final\r\n\r\n");
        else if (a_req.find("GET /final") == 0)
            a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnear");
        else
            a_conn.send("HTTP/1.1 302 Found\r\nLocation: " + l_far_url + l_target + "\r\nContent-Length: 0\r\n\r\n");
        return false;
    });
    // /once ends at the other host's answer. /twice stops at that host's own redirect although
    // following is on, so the caller gets 301 with an empty body. /close stays on the first host
    // but has to open a new connection for /final.
    struct {
        const char *path;
        int status;
        const char *body;
    } l_cases[] = {{"/once", 200, "far"}, {"/twice", 301, ""}, {"/close", 200, "near"}};
    for (auto &c : l_cases) {
        outcome l_out;
        call l_call;
        l_call.path = c.path;
        l_call.follow = true;
        s_run(l_near.port(), l_call, l_out);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1) << c.path;
        EXPECT_EQ(l_out.status, c.status) << c.path;
        EXPECT_EQ(l_out.body, c.body) << c.path;
        EXPECT_EQ(l_out.started, 2) << c.path;  // once at the start, once for the new connection
    }
    stop();
}

TEST_F(HttpClientTest, RedirectToAnotherOriginCarriesNoCredentialsOrBody) {
    http_test_server l_far([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nfar");
        return false;
    });
    std::string l_far_url = "http://127.0.0.1:" + std::to_string(l_far.port());
    http_test_server l_near([&](http_test_server::conn &a_conn, const std::string &a_req) {
        std::string l_to;
        // The target of the same-host redirects is tested first, and returning from here is what
        // ends those chains.
        if (a_req.find(" /final ") != std::string::npos) {
            a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnear");
            return false;
        }
        if (a_req.find(" /huge ") != std::string::npos) {
            // A length no body can have; what follows must never be read as the next reply.
            a_conn.send("HTTP/1.1 302 Found\r\nLocation: /final\r\nContent-Length: 18446744073709551615\r\n\r\n");
            // Gives the client time to act on the redirect before the stray reply arrives. A
            // client that kept the connection would then read "smuggled" as the answer to /final.
            a_conn.pause(100);
            a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nsmuggled");
            // The connection stays open, so the client has to drop it by its own decision and not
            // because the server closed it.
            a_conn.hold();
            return false;
        }
        if (a_req.find(" /same ") != std::string::npos) {
            a_conn.send("HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /final\r\n\r\n");
            return false;
        }
        // Any path not named here gets a host of 300 characters, above the 255 that
        // HttpRedirectCheck shows to be the limit. Port 99999 lies above the highest port, 65535.
        l_to = a_req.find(" /cross ") != std::string::npos     ? l_far_url + "/x"
               : a_req.find(" /bad-port ") != std::string::npos ? "http://127.0.0.1:99999/x"
                                                                 : "http://" + s_big(300, 'h') + "/x";
        a_conn.send("HTTP/1.1 302 Found\r\nLocation: " + l_to + "\r\nContent-Length: 0\r\n\r\n");
        return false;
    });
    // Neither header may reach another origin. The harmless X-Node line shows that the custom
    // headers are dropped as a whole and not picked by name.
    const char *l_creds = "Authorization: Bearer secret-token\r\nX-Node: a\r\n";
    struct {
        const char *name, *method, *path, *body;
        int error;
        const char *answer;
        // Null in the rows that expect an error, where no final request exists.
        http_test_server *final_server;  // where the last request went
        bool credentials;                // whether it still carried them
    } l_cases[] = {
        {"another port, no body", "GET", "/cross", "", 0, "far", &l_far, false},
        {"another port, with a body", "POST", "/cross", "{\"password\":\"p\"}", ZYR_HTTP_ERR_REDIRECT_BODY, nullptr, nullptr, false},
        {"same origin on a new connection", "POST", "/same", "{\"password\":\"p\"}", 0, "near", &l_near, true},
        {"invalid port", "GET", "/bad-port", "", ZYR_HTTP_ERR_REDIRECT_INVALID, nullptr, nullptr, false},
        {"host name too long", "GET", "/long-host", "", ZYR_HTTP_ERR_REDIRECT_INVALID, nullptr, nullptr, false},
        {"length near 2^64 keeps the connection out of reuse", "GET", "/huge", "", 0, "near", &l_near, true},
    };
    for (auto &c : l_cases) {
        SCOPED_TRACE(c.name);
        // Counted before the request, so the check below can demand exactly one new request at the
        // other server, or none, including for the cases that fail.
        size_t l_far_before = l_far.requests().size();
        outcome l_out;
        call l_call;
        l_call.method = c.method;
        l_call.path = c.path;
        l_call.body = c.body;
        l_call.custom_headers = l_creds;
        l_call.cookie = "sid=42";
        l_call.follow = true;
        s_run(l_near.port(), l_call, l_out);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_EQ(l_out.error, c.error);
        EXPECT_EQ(l_far.requests().size() - l_far_before, c.final_server == &l_far ? 1u : 0u);
        // Has to come before the lines that use final_server and answer, which are null in the
        // error rows.
        if (c.error) continue;
        EXPECT_EQ(l_out.body, c.answer);
        auto l_reqs = c.final_server->requests();
        ASSERT_FALSE(l_reqs.empty());
        const std::string &r = l_reqs.back();
        // Makes sure the request inspected below is the redirected one and not the first, which
        // always carried the credentials.
        ASSERT_NE(r.find(c.final_server == &l_far ? " /x " : " /final "), std::string::npos) << r;
        // One comparison serves both directions: each line must be present when credentials are
        // expected and absent when they are not.
        for (const char *l_part : {"Authorization: Bearer secret-token\r\n", "X-Node: a\r\n", "Cookie: sid=42\r\n"})
            EXPECT_EQ(r.find(l_part) != std::string::npos, c.credentials) << l_part << " in " << r;
        // On the same origin the POST body has to be sent again over the new connection.
        if (*c.body) {
            EXPECT_NE(r.find(c.body), std::string::npos) << r;
        }
    }
    stop();
}

// Tests the redirect rules alone, without a reactor or a server, hence no fixture.
TEST(HttpRedirectCheck, OriginsPortsAndHosts) {
    // Neighbours on both sides of the host length limit: 255 characters pass, 256 do not.
    std::string l_host255(255, 'a'), l_host256(256, 'a');
    // Origin means scheme, host and port together; a request with a body may not leave it, so even
    // https on the same host and port 80 is refused. From TLS no redirect may lead to plain http,
    // whatever the port or the case of the scheme. A port must be 1 to 65535 in plain digits;
    // "0000080" is refused although its value would be 80. Blanks and tabs in the location are
    // refused too.
    struct {
        const char *host;
        uint16_t port;
        bool tls, body;
        std::string location;
        int error;
    } l_cases[] = {
        {"h", 80, false, true, "/x", 0},
        {"h", 80, false, true, "x", 0},
        {"h", 80, false, true, "http://h/x", 0},
        {"h", 8080, false, true, "http://h:8080", 0},
        {"h", 80, false, true, "http://h:81/x", ZYR_HTTP_ERR_REDIRECT_BODY},
        {"h", 80, false, true, "http://g/x", ZYR_HTTP_ERR_REDIRECT_BODY},
        {"h", 80, false, true, "https://h:80/x", ZYR_HTTP_ERR_REDIRECT_BODY},
        {"h", 80, false, false, "https://g:8443/x", 0},
        {"h", 443, true, false, "/x", 0},
        {"h", 443, true, false, "https://g/x", 0},
        {"h", 443, true, false, "http://h/x", ZYR_HTTP_ERR_TLS_DOWNGRADE},
        {"h", 443, true, false, "HTTP://h:443/x", ZYR_HTTP_ERR_TLS_DOWNGRADE},
        {"h", 80, false, false, "http://h:65535/x", 0},
        {"h", 80, false, false, "http://h:99999/x", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://h:65536", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://h:0/", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://h:/", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://h:80x/", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://h:0000080/", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http:///x", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "/a b", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://g/a\tb", ZYR_HTTP_ERR_REDIRECT_INVALID},
        {"h", 80, false, false, "http://" + l_host255 + "/x", 0},
        {"h", 80, false, false, "http://" + l_host256 + "/x", ZYR_HTTP_ERR_REDIRECT_INVALID},
    };
    for (auto &c : l_cases)
        EXPECT_EQ(zyr_client_http_redirect_check(c.host, c.port, c.tls, c.body, c.location.c_str()), c.error)
            << c.host << ":" << c.port << (c.tls ? " tls" : "") << (c.body ? " body" : "") << " -> " << c.location.substr(0, 40);
}

TEST_F(HttpClientTest, StreamingHandsBodiesToTheProgressCallback) {
    std::string l_large = s_big(20000, 'L');
    // A body is streamed when its length is above the threshold, when it is chunked, or when its
    // type is binary, as the four-byte image shows. Other bodies are collected and handed over at
    // the end.
    struct tcase {
        const char *name;
        std::string response;
        bool streamed;
        std::string expected;
    } l_cases[] = {
        {"length above the threshold", "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + l_large, true, l_large},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", true, "abcde"},
        {"binary type under the threshold", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4\r\n\r\nPNG!", true, "PNG!"},
        {"small text is collected", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nsmall", false, "small"},
    };
    for (auto &c : l_cases) {
        SCOPED_TRACE(c.name);
        http_test_server l_server([&](http_test_server::conn &a_conn, const std::string &) {
            a_conn.send(c.response);
            // The server never closes first, so a streamed reply also has to end by its framing.
            a_conn.hold();
            return false;
        });
        outcome l_out;
        call l_call;
        l_call.progress = true;
        s_run(l_server.port(), l_call, l_out);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_EQ(l_out.status, 200);
        EXPECT_FALSE(l_out.off_worker);
        EXPECT_EQ(l_out.progress, c.expected);  // collected bodies are reported piecewise too
        // The final callback of a streamed reply has no body, since the progress callback has
        // already received all of it.
        if (c.streamed) {
            EXPECT_TRUE(l_out.body_null);
        } else {
            EXPECT_EQ(l_out.body, c.expected);
        }
    }
    stop();
}

TEST_F(HttpClientTest, RequestsInFlightAtShutdownGetTheirFinalCallback) {
    http_test_server l_server([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.hold();
        return false;
    });
    // Sized once and never grown: the requests hold the addresses of these elements, and a record
    // with a mutex could not be moved to new storage anyway.
    std::vector<outcome> l_outs(5);
    for (auto &o : l_outs)
        zyr_client_http_request_async(nullptr, "127.0.0.1", l_server.port(), "GET", nullptr, "/", nullptr, 0, nullptr,
                                      s_on_response, s_on_error, nullptr, nullptr, &o, nullptr, false);
    // Waits until the server holds all five requests, so that the shutdown meets them sent and
    // unanswered, not still connecting.
    ASSERT_TRUE(wait_for([&] { return l_server.requests().size() == 5; }, c_wait_ms));
    stop();
    for (auto &o : l_outs) {
        // Read without the lock, as stop() has joined the worker and no callback can run any more.
        EXPECT_EQ(o.finals, 1);
        EXPECT_FALSE(o.off_worker);
        EXPECT_EQ(o.error, ZYR_HTTP_ERR_NO_REPLY);
    }
    // With the reactor stopped a new request fails at once.
    outcome l_late;
    // No worker is left to report from, so the error comes on this thread before the call returns
    // and can be checked right away.
    zyr_client_http_request_async(nullptr, "127.0.0.1", l_server.port(), "GET", nullptr, "/", nullptr, 0, nullptr,
                                  s_on_response, s_on_error, nullptr, nullptr, &l_late, nullptr, false);
    EXPECT_EQ(l_late.finals, 1);
    EXPECT_EQ(l_late.error, ZYR_HTTP_ERR_NO_WORKER);
}

TEST_F(HttpClientTest, DeadlineEndsATricklingReply) {
    // One byte every 100 ms keeps the idle timer quiet for ever; only the deadline ends it.
    http_test_server l_server([](http_test_server::conn &a_conn, const std::string &a_req) {
        if (a_req.find(" /hop ") != std::string::npos) {
            a_conn.pause(600);
            a_conn.send("HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /slow\r\n\r\n");
            return false;
        }
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        // At most 100 of the 1000 announced bytes are sent, so the body can never complete. The
        // loop ends early when a send fails, which happens once the client has closed the
        // connection.
        for (int i = 0; i < 100 && a_conn.send("x"); i++) a_conn.pause(100);
        return false;
    });
    constexpr int64_t c_deadline_ms = 1000;
    // The setting applies to the requests that follow, not to one call, and must be reset at the
    // end of the test.
    zyr_client_http_set_deadline(c_deadline_ms);
    // Directly, and after a redirect that spent most of the time: the deadline covers the chain.
    for (const char *l_path : {"/slow", "/hop"}) {
        SCOPED_TRACE(l_path);
        outcome l_out;
        call l_call;
        l_call.path = l_path;
        l_call.follow = true;
        auto l_t0 = std::chrono::steady_clock::now();
        s_run(l_server.port(), l_call, l_out);
        auto l_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - l_t0).count();
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_EQ(l_out.error, ZYR_NET_ETIMEDOUT);
        EXPECT_GE(l_ms, c_deadline_ms - 50);
        // For /hop, 600 ms pass before the redirect, which leaves about 400 ms for /slow. A
        // deadline that started again with the second connection would end near 1600 ms, past the
        // 1500 ms allowed here when the margin is unscaled.
        EXPECT_LT(l_ms, c_deadline_ms + zyr_test::scaled_ms(500));
    }
    // Zero switches the deadline off again for the tests that run after this one.
    zyr_client_http_set_deadline(0);
    stop();
}

namespace {
// Adapts the callback without headers to the common one, so both kinds of request fill the same
// record. The header map stays empty.
void s_on_plain_response(void *a_body, size_t a_size, void *a_arg, http_status_code a_status) {
    s_on_response(a_body, a_size, nullptr, a_arg, a_status);
}
}  // namespace

TEST_F(HttpClientTest, PlainRequestIsNamedByItsUuid) {
    http_test_server l_silent([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.hold();
        return false;
    });
    http_test_server l_quick([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        return false;
    });
    // The requests and the lookups name the same worker, because a uuid is looked up on the worker
    // that runs its request.
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    // A finished request: its uuid names nothing any more, safely.
    outcome l_done;
    uint64_t l_uuid = zyr_client_http_request(l_worker, "127.0.0.1", l_quick.port(), "GET", nullptr, "/", nullptr, 0,
                                              nullptr, s_on_plain_response, s_on_error, &l_done, nullptr);
    EXPECT_NE(l_uuid, 0u);
    ASSERT_TRUE(wait_for([&] { return l_done.finished(); }, c_wait_ms));
    EXPECT_EQ(l_done.body, "ok");
    // Starts as true, so the false expected below can only come from a lookup that really ran.
    bool l_found = true;
    run_on_worker(l_worker, [&] { l_found = zyr_client_http_find_unsafe(l_uuid) != nullptr; });
    EXPECT_FALSE(l_found);
    // A request in flight is found on its worker and can be closed there without a callback.
    outcome l_open;
    l_uuid = zyr_client_http_request(l_worker, "127.0.0.1", l_silent.port(), "GET", nullptr, "/", nullptr, 0, nullptr,
                                     s_on_plain_response, s_on_error, &l_open, nullptr);
    // Once the server has the request, it is certain to be in flight when the lookup runs.
    ASSERT_TRUE(wait_for([&] { return l_silent.requests().size() == 1; }, c_wait_ms));
    run_on_worker(l_worker, [&] {
        // The pointer is found and used within one task on the worker. Carried out of it, it could
        // refer to a request that has ended in the meantime.
        zyr_client_http_t *l_http = zyr_client_http_find_unsafe(l_uuid);
        l_found = l_http != nullptr;
        zyr_client_http_close_unsafe(l_http);
    });
    EXPECT_TRUE(l_found);
    // A start failure: 0, and the error callback has already run.
    outcome l_bad;
    EXPECT_EQ(zyr_client_http_request(l_worker, "host.invalid", 9, "GET", nullptr, "/", nullptr, 0, nullptr,
                                      s_on_plain_response, s_on_error, &l_bad, nullptr),
              0u);
    EXPECT_EQ(l_bad.error, ZYR_NET_EHOSTUNREACH);
    stop();
    // Checked after the worker has been joined, when a late callback can no longer arrive: closing
    // the request reported neither a response nor an error.
    EXPECT_EQ(l_open.finals, 0);
}

TEST_F(HttpClientTest, ParametersAreSetOnce) {
    // SetUp has already set the values, so this attempt must be refused.
    EXPECT_EQ(zyr_client_http_set_params(1, 2, 3), -1);
    // Still the first values: a silent server times out after the test's read time-out, not 2 ms.
    http_test_server l_server([](http_test_server::conn &a_conn, const std::string &) {
        // A silence of 100 ms is far longer than the refused 2 ms and far shorter than the 1500 ms
        // in force, so the answer arrives only if the first values still hold.
        a_conn.pause(100);
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        return false;
    });
    outcome l_out;
    s_run(l_server.port(), call{}, l_out);
    EXPECT_EQ(l_out.body, "ok");
    stop();
}

namespace {
// Builds the server's context from the certificate and key among the test fixtures. The caller
// owns it and frees it after the server using it has stopped.
SSL_CTX *s_server_tls() {
    SSL_CTX *l_ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(l_ctx, (zyr_test::fixtures_dir() + "/http/server.pem").c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(l_ctx, (zyr_test::fixtures_dir() + "/http/server.key").c_str(), SSL_FILETYPE_PEM);
    return l_ctx;
}
}  // namespace

TEST_F(HttpClientTest, HttpsRedirectAndTlsRequestRunOverVerifiedTlsOrFail) {
    SSL_CTX *l_tls = s_server_tls();
    http_test_server l_secure([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret");
        return false;
    }, l_tls);
    // A plain server that answers at once, whatever it is sent.
    http_test_server l_plain([](http_test_server::conn &a_conn, const std::string &) {
        a_conn.send("HTTP/1.1 400 Bad Request\r\nContent-Length: 5\r\n\r\nplain");
        a_conn.hold();
        return false;
    }, nullptr, 64, true);
    std::string l_secure_port = std::to_string(l_secure.port()), l_plain_port = std::to_string(l_plain.port());
    // Picks the target by path: the plain server, the TLS server by address, or the TLS server by
    // name. The last two reach the same server, so only the name check can tell them apart.
    http_test_server l_redirector([&](http_test_server::conn &a_conn, const std::string &a_req) {
        std::string l_to = a_req.find("/to-plain") != std::string::npos ? "https://localhost:" + l_plain_port + "/p"
                         : a_req.find("/to-ip") != std::string::npos  ? "https://127.0.0.1:" + l_secure_port + "/s"
                                                                       : "https://localhost:" + l_secure_port + "/s";
        a_conn.send("HTTP/1.1 302 Found\r\nLocation: " + l_to + "\r\nContent-Length: 0\r\n\r\n");
        return false;
    });
    const std::string l_ca_file = zyr_test::fixtures_dir() + "/http/ca.pem";
    // A path with no file behind it, for the case where loading the trusted store must fail the
    // request instead of letting it go on unverified.
    const std::string l_missing_ca = zyr_test::fixtures_dir() + "/http/missing-ca.pem";
    const char *l_ca = l_ca_file.c_str();
    struct {
        const char *name, *path, *ca_file;
        int error;
    } l_cases[] = {
        {"untrusted certificate", "/to-secure", nullptr, ZYR_HTTP_ERR_TLS_VERIFY},
        {"trusted certificate", "/to-secure", l_ca, 0},
        {"name does not match", "/to-ip", l_ca, ZYR_HTTP_ERR_TLS_VERIFY},
        {"peer does not speak TLS", "/to-plain", l_ca, ZYR_HTTP_ERR_TLS_HANDSHAKE},
        {"trusted store cannot be read", "/to-secure", l_missing_ca.c_str(), ZYR_HTTP_ERR_TLS_INIT},
    };
    for (auto &c : l_cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the choice stays in force until the next call. Null means
        // that the test's own authority is not trusted.
        zyr_events_tls_set_ca_file(c.ca_file);
        outcome l_out;
        call l_call;
        l_call.path = c.path;
        l_call.follow = true;
        s_run(l_redirector.port(), l_call, l_out);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_FALSE(l_out.off_worker);
        EXPECT_EQ(l_out.error, c.error);
        if (!c.error) {
            EXPECT_EQ(l_out.body, "secret");
        }
    }
    // A request started for TLS (a node address given as https) runs the same way.
    struct {
        const char *name, *host;
        uint16_t port;
        const char *ca_file;
        int error;
    } l_direct[] = {
        {"direct: trusted certificate", "localhost", l_secure.port(), l_ca, 0},
        {"direct: untrusted certificate", "localhost", l_secure.port(), nullptr, ZYR_HTTP_ERR_TLS_VERIFY},
        {"direct: name does not match", "127.0.0.1", l_secure.port(), l_ca, ZYR_HTTP_ERR_TLS_VERIFY},
        {"direct: peer does not speak TLS", "localhost", l_plain.port(), l_ca, ZYR_HTTP_ERR_TLS_HANDSHAKE},
    };
    const std::string l_body = "{}";
    for (auto &c : l_direct) {
        SCOPED_TRACE(c.name);
        zyr_events_tls_set_ca_file(c.ca_file);
        outcome l_out;
        // The result is non-zero even for cases that fail later: the request did start, and a TLS
        // failure is reported through the callback. The last argument asks for TLS.
        EXPECT_NE(zyr_client_http_request_over(nullptr, c.host, c.port, "POST", "application/json", "/rpc", l_body.data(),
                                               l_body.size(), nullptr, s_on_plain_response, s_on_error, &l_out, nullptr,
                                               true),
                  0u);
        wait_for([&] { return l_out.finished(); }, c_wait_ms);
        std::lock_guard<std::mutex> l(l_out.mtx);
        EXPECT_EQ(l_out.finals, 1);
        EXPECT_EQ(l_out.error, c.error);
        // A failed check must not let any byte of the reply through, so the body stays empty in
        // the error cases.
        EXPECT_EQ(l_out.body, c.error ? "" : "secret");
    }
    // Nothing ever reached the plain server as an HTTP request.
    EXPECT_TRUE(l_plain.requests().empty());
    // Looks at the raw bytes that never formed a request. A client that fell back to clear text
    // after the failed handshake would leave its method name here.
    EXPECT_EQ(l_plain.stray().find("GET"), std::string::npos);
    EXPECT_EQ(l_plain.stray().find("POST"), std::string::npos);
    // Puts the default trust back, so later tests do not inherit this test's authority.
    zyr_events_tls_set_ca_file(nullptr);
    stop();
    // The server was given the context, so it is stopped before the context is freed. Its
    // destructor would run only at the end of the scope, after that.
    l_secure.stop();
    SSL_CTX_free(l_tls);
}

