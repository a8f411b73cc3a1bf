// HTTP client benchmark: small JSON-RPC-sized POST requests to a local server that closes every
// connection after its reply (no keep-alive), a bounded number in flight, through the SDK's
// client and through libcurl in the same run. Prints requests per second and p50/p99 latency.
//
//   zyr_bench_http [--busy] [requests=10000] [in-flight=32]
//
// --busy: one busy loop per processor the process may run on, held to that processor, for
// the whole run (both clients share the cores with other work, as on a loaded node).
#include <arpa/inet.h>
#include <pthread.h>
#include <sched.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_client_http.h"

namespace {

using clock_type = std::chrono::steady_clock;

const char c_body[] = "{\"jsonrpc\":\"2.0\",\"method\":\"chain.status\",\"params\":{\"net\":\"mainnet\"},\"id\":12345}";
// The body is 62 bytes long, and that number stands in three places: this Content-Length, the
// check in s_zyr_response and the one in s_bench_curl. Changing the reply text means changing all
// of them, or each request counts as an error.
const char c_reply[] =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: 62\r\n\r\n"
    "{\"jsonrpc\":\"2.0\",\"result\":{\"height\":1234567,\"ok\":true},\"id\":1}";

// Epoll server, two threads sharing one listening socket; every connection is closed after
// its reply.
class bench_server {
public:
    // The address leaves the port at zero, so the kernel picks a free one and getsockname reads it
    // back for port(). The threads start last because loop() reads m_listen and m_wake without a
    // lock.
    bench_server() {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int l_one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &l_one, sizeof(l_one));
        struct sockaddr_in l_addr = {};
        l_addr.sin_family = AF_INET;
        l_addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, (struct sockaddr *)&l_addr, sizeof(l_addr));
        listen(m_listen, 1024);
        socklen_t l_len = sizeof(l_addr);
        getsockname(m_listen, (struct sockaddr *)&l_addr, &l_len);
        m_port = ntohs(l_addr.sin_port);
        m_wake = eventfd(0, EFD_NONBLOCK);
        for (int i = 0; i < 2; i++) m_threads.emplace_back([this] { loop(); });
    }
    // The flag is set before the wake-up, so a woken thread sees it when it tests its loop
    // condition. The descriptors are closed only after both joins, when no thread can still use
    // them.
    ~bench_server() {
        m_stop = true;
        uint64_t l_one = 1;
        if (write(m_wake, &l_one, sizeof(l_one)) < 0) perror("write");
        for (auto &t : m_threads) t.join();
        close(m_listen);
        close(m_wake);
    }
    uint16_t port() const { return m_port; }

private:
    // Each thread has its own epoll set and its own buffers, so a connection stays with the thread
    // that accepted it and needs no lock. Only the listening socket, the eventfd and m_stop are
    // shared.
    void loop() {
        int l_ep = epoll_create1(0);
        struct epoll_event l_ev = {};
        // EPOLLEXCLUSIVE keeps a new connection from needlessly waking both threads, as the same
        // socket sits in both epoll sets.
        l_ev.events = EPOLLIN | EPOLLEXCLUSIVE;
        l_ev.data.fd = m_listen;
        epoll_ctl(l_ep, EPOLL_CTL_ADD, m_listen, &l_ev);
        l_ev.events = EPOLLIN;
        l_ev.data.fd = m_wake;
        epoll_ctl(l_ep, EPOLL_CTL_ADD, m_wake, &l_ev);
        std::unordered_map<int, std::string> l_bufs;
        struct epoll_event l_events[64];
        while (!m_stop) {
            // The timeout bounds the wait before m_stop is tested again. A failed wait returns -1,
            // which skips the event loop and leads back to that test.
            int l_n = epoll_wait(l_ep, l_events, 64, 200);
            for (int i = 0; i < l_n; i++) {
                int l_fd = l_events[i].data.fd;
                // The eventfd is not read, so it stays readable and a single write in the
                // destructor wakes both threads.
                if (l_fd == m_wake) continue;
                if (l_fd == m_listen) {
                    int l_c;
                    // One event can stand for several pending connections, so accepting goes on
                    // until the non-blocking socket has none left.
                    while ((l_c = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK)) >= 0) {
                        struct epoll_event l_cev = {};
                        l_cev.events = EPOLLIN;
                        l_cev.data.fd = l_c;
                        epoll_ctl(l_ep, EPOLL_CTL_ADD, l_c, &l_cev);
                        // The empty entry records the connection before it has sent a byte, so the
                        // clean-up after the loop closes it too.
                        l_bufs[l_c].clear();
                    }
                    continue;
                }
                char l_tmp[4096];
                ssize_t l_r = recv(l_fd, l_tmp, sizeof(l_tmp), 0);
                // Zero means the client closed and a negative value is an error; both drop the
                // connection. The entry goes before the descriptor, whose number can come back
                // with a later accept.
                if (l_r <= 0) {
                    l_bufs.erase(l_fd);
                    close(l_fd);
                    continue;
                }
                // A request may arrive in pieces, so the bytes are collected here until the
                // headers and the whole body are in.
                std::string &l_buf = l_bufs[l_fd];
                l_buf.append(l_tmp, (size_t)l_r);
                size_t l_end = l_buf.find("\r\n\r\n");
                if (l_end == std::string::npos) continue;
                size_t l_body = 0, l_cl = l_buf.find("Content-Length: ");
                // The 16 is the length of "Content-Length: ", and the match must lie before the
                // blank line so that body text is not taken for a header. Without the header the
                // body length stays 0.
                if (l_cl != std::string::npos && l_cl < l_end) l_body = strtoul(l_buf.c_str() + l_cl + 16, nullptr, 10);
                // The 4 is the blank line's "\r\n\r\n". With the headers ending at offset 150 and
                // a 79-byte body, the reply waits for 233 bytes. Closing with request bytes unread
                // could reset the connection and lose the reply.
                if (l_buf.size() < l_end + 4 + l_body) continue;
                // MSG_NOSIGNAL turns a write to a connection the client has closed into an error
                // return; otherwise SIGPIPE would end the process.
                if (send(l_fd, c_reply, sizeof(c_reply) - 1, MSG_NOSIGNAL) < 0) perror("send");
                l_bufs.erase(l_fd);
                close(l_fd);
            }
        }
        for (auto &l_it : l_bufs) close(l_it.first);
        close(l_ep);
    }

    int m_listen, m_wake;
    uint16_t m_port;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

struct result {
    const char *name;
    int requests = 0, errors = 0;
    double seconds = 0;
    std::vector<double> latencies_ms;

    // Failed requests count in the rate as well; they show apart in errors.
    double rate() const { return seconds > 0 ? requests / seconds : 0; }
    // Sorts the samples in place, so their order of arrival is lost and the method cannot be
    // const. Of 10,000 samples, 0.99 picks index 9900; the min keeps a p of 1 inside the vector.
    double percentile(double p) {
        if (latencies_ms.empty()) return 0;
        std::sort(latencies_ms.begin(), latencies_ms.end());
        size_t l_i = std::min(latencies_ms.size() - 1, (size_t)(p * (double)latencies_ms.size()));
        return latencies_ms[l_i];
    }
};

// --- the SDK's client -------------------------------------------------------------------------

struct zyr_run {
    uint16_t port;
    int total, inflight, started = 0;
    // Atomic because the worker raises it while the thread in s_bench_zyr reads it in its wait
    // condition.
    std::atomic<int> finished{0};
    result *res;
    std::mutex mtx;
    std::condition_variable cv;
};

// One per request, allocated in s_zyr_start and carried as the callback argument; s_zyr_finish
// deletes it.
struct zyr_req {
    zyr_run *run;
    clock_type::time_point t0;
};

// Declared ahead because starting and finishing refer to each other: a finished request starts the
// next one.
void s_zyr_start(zyr_run *a_run);

// Both callbacks end here. The latency is taken first, so the bookkeeping below does not count in
// it.
void s_zyr_finish(zyr_req *a_req, bool a_ok) {
    zyr_run *l_run = a_req->run;
    double l_ms = std::chrono::duration<double, std::milli>(clock_type::now() - a_req->t0).count();
    delete a_req;
    // Callbacks run on the worker only: the counters need no lock but the final wake-up.
    l_run->res->latencies_ms.push_back(l_ms);
    if (!a_ok) l_run->res->errors++;
    // Each finished request starts at most one other, which holds the number in flight level until
    // all have been started.
    if (l_run->started < l_run->total) s_zyr_start(l_run);
    if (++l_run->finished == l_run->total) {
        std::lock_guard<std::mutex> l(l_run->mtx);
        l_run->cv.notify_all();
    }
}

void s_zyr_response(void *, size_t a_size, zyr_http_header_t *, void *a_arg, http_status_code a_status) {
    s_zyr_finish((zyr_req *)a_arg, a_status == 200 && a_size == 62);
}

void s_zyr_error(int, void *a_arg) { s_zyr_finish((zyr_req *)a_arg, false); }

void s_zyr_start(zyr_run *a_run) {
    a_run->started++;
    zyr_req *l_req = new zyr_req{a_run, clock_type::now()};
    zyr_client_http_request_simple_async(nullptr, "127.0.0.1", a_run->port, "POST", "application/json", "/rpc", c_body,
                                         sizeof(c_body) - 1, nullptr, s_zyr_response, s_zyr_error, l_req, nullptr, false);
}

result s_bench_zyr(uint16_t a_port, int a_total, int a_inflight) {
    result l_res;
    l_res.name = "zyr_client_http";
    l_res.requests = a_total;
    zyr_run l_run;
    l_run.port = a_port;
    l_run.total = a_total;
    l_run.inflight = a_inflight;
    l_run.res = &l_res;
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    auto l_t0 = clock_type::now();
    // The first requests are started on the worker too, so that only it touches the counters.
    zyr_worker_exec_callback_on(l_worker, [](void *a_arg) {
        zyr_run *l_r = (zyr_run *)a_arg;
        // With fewer requests than the limit, only that many start: 20 requests at a limit of 32
        // open 20.
        int l_n = std::min(l_r->total, l_r->inflight);
        for (int i = 0; i < l_n; i++) s_zyr_start(l_r);
    }, &l_run);
    {
        std::unique_lock<std::mutex> l(l_run.mtx);
        l_run.cv.wait(l, [&] { return l_run.finished == a_total; });
    }
    l_res.seconds = std::chrono::duration<double>(clock_type::now() - l_t0).count();
    return l_res;
}

// --- libcurl ----------------------------------------------------------------------------------

size_t s_curl_write(char *, size_t a_size, size_t a_n, void *a_arg) {
    *(size_t *)a_arg += a_size * a_n;
    // libcurl takes any other return value as a write error and aborts the transfer.
    return a_size * a_n;
}

struct curl_slot {
    CURL *easy;
    clock_type::time_point t0;
    size_t received;
};

result s_bench_curl(uint16_t a_port, int a_total, int a_inflight) {
    result l_res;
    l_res.name = "libcurl";
    l_res.requests = a_total;
    std::string l_url = "http://127.0.0.1:" + std::to_string(a_port) + "/rpc";
    CURLM *l_multi = curl_multi_init();
    struct curl_slist *l_hdrs = curl_slist_append(nullptr, "Content-Type: application/json");
    // Sized once and never resized, since libcurl holds pointers to the slots and to their
    // received counters.
    std::vector<curl_slot> l_slots((size_t)a_inflight);
    int l_started = 0, l_finished = 0;
    auto l_start = [&](curl_slot &s) {
        s.received = 0;
        curl_easy_setopt(s.easy, CURLOPT_URL, l_url.c_str());
        // libcurl does not copy this body; the static array outlives each transfer.
        curl_easy_setopt(s.easy, CURLOPT_POSTFIELDS, c_body);
        curl_easy_setopt(s.easy, CURLOPT_POSTFIELDSIZE, (long)(sizeof(c_body) - 1));
        curl_easy_setopt(s.easy, CURLOPT_HTTPHEADER, l_hdrs);
        curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, s_curl_write);
        curl_easy_setopt(s.easy, CURLOPT_WRITEDATA, &s.received);
        // Closes the connection after the transfer, matching a server that keeps none open.
        curl_easy_setopt(s.easy, CURLOPT_FORBID_REUSE, 1L);
        // Leads from a completion message back to its slot in the loop below.
        curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
        s.t0 = clock_type::now();
        curl_multi_add_handle(l_multi, s.easy);
        l_started++;
    };
    auto l_t0 = clock_type::now();
    for (auto &s : l_slots) {
        s.easy = curl_easy_init();
        // When there are more slots than requests, the spare ones still get a handle, so the
        // clean-up can treat all slots alike.
        if (l_started < a_total) l_start(s);
    }
    while (l_finished < a_total) {
        int l_running = 0;
        curl_multi_perform(l_multi, &l_running);
        CURLMsg *l_msg;
        int l_left;
        while ((l_msg = curl_multi_info_read(l_multi, &l_left))) {
            if (l_msg->msg != CURLMSG_DONE) continue;
            curl_slot *s;
            curl_easy_getinfo(l_msg->easy_handle, CURLINFO_PRIVATE, (char **)&s);
            long l_code = 0;
            curl_easy_getinfo(l_msg->easy_handle, CURLINFO_RESPONSE_CODE, &l_code);
            bool l_ok = l_msg->data.result == CURLE_OK && l_code == 200 && s->received == 62;
            l_res.latencies_ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - s->t0).count());
            if (!l_ok) l_res.errors++;
            // The message's result is read before this call, which invalidates the message. The
            // handle must also leave the multi handle before l_start can add it again.
            curl_multi_remove_handle(l_multi, s->easy);
            l_finished++;
            if (l_started < a_total) l_start(*s);
        }
        if (l_finished < a_total) curl_multi_poll(l_multi, nullptr, 0, 100, nullptr);
    }
    l_res.seconds = std::chrono::duration<double>(clock_type::now() - l_t0).count();
    // The easy handles go first, as they refer to the header list, and the multi handle goes last.
    for (auto &s : l_slots) curl_easy_cleanup(s.easy);
    curl_slist_free_all(l_hdrs);
    curl_multi_cleanup(l_multi);
    return l_res;
}

void s_print(result &a_res) {
    printf("%-16s %9.0f %9.3f %9.3f %7d\n", a_res.name, a_res.rate(), a_res.percentile(0.50), a_res.percentile(0.99),
           a_res.errors);
}

}  // namespace

// One spinning thread per processor of the process's mask, each held to its processor.
class busy_loops {
public:
    busy_loops() {
        cpu_set_t l_set;
        // If the mask cannot be read, no loops start and count() returns 0.
        if (sched_getaffinity(0, sizeof(l_set), &l_set) != 0) return;
        for (int c = 0; c < CPU_SETSIZE; c++)
            if (CPU_ISSET(c, &l_set))
                m_threads.emplace_back([this, c] {
                    cpu_set_t l_one;
                    CPU_ZERO(&l_one);
                    CPU_SET(c, &l_one);
                    pthread_setaffinity_np(pthread_self(), sizeof(l_one), &l_one);
                    // Volatile forces a real load and store on each pass.
                    volatile uint64_t l_n = 0;
                    while (!m_stop.load(std::memory_order_relaxed)) l_n = l_n + 1;
                });
    }
    ~busy_loops() {
        m_stop = true;
        for (auto &t : m_threads) t.join();
    }
    size_t count() const { return m_threads.size(); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Works on a copy, so the caller's order stays. For an even count it takes the upper middle: of 8
// values, the fifth smallest.
double s_median(std::vector<double> a_v) {
    std::sort(a_v.begin(), a_v.end());
    return a_v.empty() ? 0 : a_v[a_v.size() / 2];
}

int main(int argc, char **argv) {
    bool l_busy = argc > 1 && !strcmp(argv[1], "--busy");
    if (l_busy) {
        argc--;
        argv++;
    }
    int l_total = argc > 1 ? atoi(argv[1]) : 10000;
    int l_inflight = argc > 2 ? atoi(argv[2]) : 32;
    // atoi returns 0 for text that is not a number, so such arguments end here too.
    if (l_total <= 0 || l_inflight <= 0) {
        fprintf(stderr, "usage: %s [requests] [in-flight]\n", argv[0]);
        return 2;
    }
    zyr_log_level_set(ZYR_LOG_ERROR);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (zyr_events_init(1, 0) || zyr_events_start()) {
        fprintf(stderr, "reactor did not start\n");
        return 1;
    }
    zyr_client_http_set_params(20000, 60000, 8192);
    bench_server l_server;
    std::unique_ptr<busy_loops> l_loops(l_busy ? new busy_loops : nullptr);
    // Warm-up of both clients, then the measured runs in alternating rounds, so that a change
    // of the machine's load during the run weighs on both clients alike.
    s_bench_zyr(l_server.port(), 500, l_inflight);
    s_bench_curl(l_server.port(), 500, l_inflight);
    const int c_rounds = 8;
    std::vector<double> l_round_ratios;
    result l_zyr, l_curl;
    l_zyr.name = "zyr_client_http";
    l_curl.name = "libcurl";
    for (int r = 0; r < c_rounds; r++) {
        // The remainder is spread over the first rounds: 10,003 requests make three rounds of
        // 1,251 and five of 1,250.
        int l_n = l_total / c_rounds + (r < l_total % c_rounds ? 1 : 0);
        double l_rates[2] = {0, 0};
        for (result *l_acc : {&l_zyr, &l_curl}) {
            result l_part = l_acc == &l_zyr ? s_bench_zyr(l_server.port(), l_n, l_inflight)
                                            : s_bench_curl(l_server.port(), l_n, l_inflight);
            l_acc->requests += l_part.requests;
            l_acc->errors += l_part.errors;
            // Adding up requests and seconds weights the final rate by time. Rounds of 1,250
            // requests in 0.10 s and 0.15 s give 10,000 per second, not the 10,417 that averaging
            // the two rates would.
            l_acc->seconds += l_part.seconds;
            l_acc->latencies_ms.insert(l_acc->latencies_ms.end(), l_part.latencies_ms.begin(), l_part.latencies_ms.end());
            l_rates[l_acc == &l_zyr ? 0 : 1] = l_part.rate();
        }
        l_round_ratios.push_back(l_rates[1] > 0 ? l_rates[0] / l_rates[1] : 0);
    }
    printf("%d POST requests of %zu bytes per client (%d alternating rounds), %d in flight, server closes after each reply%s\n",
           l_total, sizeof(c_body) - 1, c_rounds, l_inflight,
           l_loops ? (", " + std::to_string(l_loops->count()) + " busy loops on the same processors").c_str() : "");
    printf("%-16s %9s %9s %9s %7s\n", "client", "req/s", "p50 ms", "p99 ms", "errors");
    s_print(l_zyr);
    s_print(l_curl);
    double l_ratio = l_curl.rate() > 0 ? l_zyr.rate() / l_curl.rate() : 0;
    printf("rate ratio zyr/libcurl: %.2f (bar 0.70); per round median %.2f, range %.2f-%.2f\n", l_ratio,
           s_median(l_round_ratios), *std::min_element(l_round_ratios.begin(), l_round_ratios.end()),
           *std::max_element(l_round_ratios.begin(), l_round_ratios.end()));
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    curl_global_cleanup();
    // Only request errors decide the exit code; the ratio and its bar are just printed.
    return l_zyr.errors || l_curl.errors ? 1 : 0;
}
