// The accepting side of a node's links: the real encrypted client dials the listener in this
// process (handshake, stream request, stream, channel packets both ways); malformed and hostile
// requests are refused without harm; the bounds on unfinished handshakes and sessions hold.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_kex.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_client_pvt.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_server.h"
#include "sdk/net/zyr_stream_server_conn.h"

namespace {

using net_test::b64;
using net_test::connect_from;
using net_test::http_post;
using net_test::http_status;
using net_test::read_to_close;
using net_test::LogCapture;
using zyr_test::reactor_scope;
using zyr_test::run_on_worker;
using zyr_test::wait_for;

constexpr uint8_t c_ch = 'Q';

zyr_stream_node_addr_t s_addr_of(zyr_cert_t *a_cert) {
    zyr_sign_t *l_sign = zyr_sign_create(a_cert->enc_key, "x", 1);
    zyr_stream_node_addr_t l_addr = zyr_stream_node_addr_from_sign(l_sign);
    free(l_sign);
    return l_addr;
}

std::mutex g_mtx;
std::vector<std::string> g_client_got;  // what the dialling client's channel received
std::vector<std::string> g_server_got;  // what the accepted stream's channel received

// The server's side answers each packet on the same channel with the type one higher.
bool s_ch_in(zyr_stream_ch_t *a_ch, void *a_arg) {
    zyr_stream_ch_pkt_t *p = (zyr_stream_ch_pkt_t *)a_arg;
    std::string l_data((const char *)p->data, p->hdr.data_size);
    std::lock_guard<std::mutex> l(g_mtx);
    if (a_ch->stream->is_client_to_uplink) {
        g_client_got.push_back(std::to_string(p->hdr.type) + ":" + l_data);
    } else {
        g_server_got.push_back(std::to_string(p->hdr.type) + ":" + l_data);
        zyr_stream_ch_pkt_write_unsafe(a_ch, (uint8_t)(p->hdr.type + 1), l_data.data(), l_data.size());
    }
    return true;
}

std::string s_exchange(uint16_t a_port, const std::string &a_request) {
    return net_test::exchange_from(a_port, "127.0.0.1", a_request);
}

class StreamServerTest : public ::testing::Test {
protected:
    reactor_scope reactor{2};
    zyr_cert_t *server_cert = nullptr, *client_cert = nullptr;
    zyr_stream_node_addr_t server_addr = {}, client_addr = {};
    zyr_stream_node_addr_t saved_addr = {};
    uint16_t port = 0;

    void SetUp() override {
        ASSERT_TRUE(reactor.ok);
        zyr_stream_ch_proc_add(c_ch, nullptr, nullptr, s_ch_in, nullptr);
        server_cert = zyr_cert_generate_mem("stream-server-node", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        // The dialling side's node key, which its client signs the handshake with.
        client_cert = zyr_cert_generate_mem("node-addr", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        ASSERT_EQ(zyr_cert_add(client_cert), 0);
        server_addr = s_addr_of(server_cert);
        client_addr = s_addr_of(client_cert);
        saved_addr = g_node_addr;
        g_node_addr = server_addr;  // this process is the accepting node
        const char *l_addrs[] = {"127.0.0.1:0"};
        ASSERT_EQ(zyr_stream_server_start(l_addrs, 1, server_cert->enc_key), 0);
        port = zyr_stream_server_port(0);
        ASSERT_NE(port, 0);
        std::lock_guard<std::mutex> l(g_mtx);
        g_client_got.clear();
        g_server_got.clear();
    }
    void TearDown() override {
        zyr_stream_server_stop();
        zyr_enc_http_set_acl_callback(nullptr);
        g_node_addr = saved_addr;
        zyr_cert_delete(client_cert);
        zyr_cert_delete(server_cert);
        zyr_clock_set_real();
    }
};

struct dialler {
    std::atomic<int> reached{0}, errors{0};
    zyr_client_t *client;
    dialler(uint16_t a_port, zyr_stream_node_addr_t a_node, const char *a_channels) {
        client = zyr_client_new(s_error, this);
        run_on_worker(client->_internal->worker, [&] {
            zyr_client_set_uplink_unsafe(client, &a_node, "127.0.0.1", a_port);
            zyr_client_set_active_channels_unsafe(client, a_channels);
        });
    }
    ~dialler() {
        run_on_worker(client->_internal->worker, [&] { zyr_client_delete_unsafe(client); });
    }
    void go(uint32_t a_stage) { zyr_client_go_stage(client, a_stage, s_reached); }
    static void s_reached(zyr_client_t *a_client, void *) { ((dialler *)a_client->callbacks_arg)->reached++; }
    static void s_error(zyr_client_t *a_client, bool) { ((dialler *)a_client->callbacks_arg)->errors++; }
};

TEST_F(StreamServerTest, TheClientDialsAndTheStreamCarriesPacketsBothWays) {
    LogCapture l_log;
    dialler d(port, server_addr, "Q");
    d.go(ZYR_CLIENT_STAGE_STREAM);
    ASSERT_TRUE(wait_for([&] { return d.reached == 1; })) << l_log.dump();
    // The node's own key signed the answer: the client knows it speaks to the node it dialled.
    EXPECT_TRUE(l_log.has("Verified stream sign from node")) << l_log.dump();
    EXPECT_EQ(d.client->_internal->uplink_protocol_version, (uint32_t)ZYR_STREAM_SERVER_PROTOCOL_VERSION);
    // The accepted side is a downlink from the client's node, reached by its address.
    ASSERT_TRUE(wait_for([&] { return zyr_stream_find_by_addr(client_addr, nullptr) != 0; }));

    ssize_t l_rc = -1;
    run_on_worker(d.client->_internal->worker, [&] { l_rc = zyr_client_write_unsafe(d.client, c_ch, 7, "ping", 4); });
    EXPECT_GT(l_rc, 0);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(g_mtx);
        return !g_client_got.empty();
    })) << l_log.dump();
    {
        std::lock_guard<std::mutex> l(g_mtx);
        EXPECT_EQ(g_server_got, std::vector<std::string>{"7:ping"});
        EXPECT_EQ(g_client_got, std::vector<std::string>{"8:ping"});
    }
    // From the accepting side, by the peer's address.
    EXPECT_EQ(zyr_stream_ch_pkt_send_by_addr(client_addr, c_ch, 3, "pong", 4), 0);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(g_mtx);
        return g_client_got.size() == 2;
    }));
    std::lock_guard<std::mutex> l(g_mtx);
    EXPECT_EQ(g_client_got[1], "3:pong");
}

uint8_t *s_acl_answer(const zyr_hash_fast_t *a_hash, size_t *a_count) {
    uint8_t *l_out = (uint8_t *)malloc(2);
    l_out[0] = 1;
    l_out[1] = a_hash ? 1 : 0;  // the second network takes only clients that showed a key
    *a_count = 2;
    return l_out;
}

TEST_F(StreamServerTest, TheAccessListAnswerStaysWithTheStreamsSession) {
    zyr_enc_http_set_acl_callback(s_acl_answer);
    dialler d(port, server_addr, "Q");
    d.go(ZYR_CLIENT_STAGE_STREAM);
    ASSERT_TRUE(wait_for([&] { return d.reached == 1; }));
    zyr_worker_t *l_worker = nullptr;
    ASSERT_TRUE(wait_for([&] { return zyr_stream_find_by_addr(client_addr, &l_worker) != 0; }));
    std::vector<uint8_t> l_acl;
    // The client has no authorisation certificate: its one record is its node key, which is
    // also the key the list is asked about.
    uint64_t l_uuid = zyr_stream_find_by_addr(client_addr, &l_worker);
    run_on_worker(l_worker, [&] {
        zyr_events_socket_t *l_es = zyr_context_find(l_worker->context, l_uuid);
        zyr_stream_t *l_stream = l_es ? zyr_stream_get_from_es(l_es) : nullptr;
        if (l_stream && l_stream->session && l_stream->session->acl)
            l_acl.assign(l_stream->session->acl, l_stream->session->acl + l_stream->session->acl_count);
    });
    EXPECT_EQ(l_acl, (std::vector<uint8_t>{1, 1}));
}

TEST_F(StreamServerTest, MalformedAndHostileRequestsAreRefusedAndTheServerGoesOn) {
    // A well-formed key-exchange body whose record was tampered with.
    zyr_enc_key_t *l_kex = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_KYBER, nullptr, 0, nullptr, 0, 32);
    std::string l_pkey((const char *)l_kex->public_key, l_kex->public_key_size);
    zyr_enc_key_delete(l_kex);
    zyr_sign_t *l_sign = zyr_sign_create(client_cert->enc_key, l_pkey.data(), l_pkey.size());
    std::string l_rec((const char *)l_sign, zyr_sign_get_size(l_sign));
    free(l_sign);
    std::string l_bad_rec = l_rec;
    l_bad_rec[l_bad_rec.size() - 100] ^= 0x20;
    const std::string l_seg = std::string("enc_init/") + zyr_client_get_enc_init_segment();
    auto q = [&](int a_sign_count, int a_kex = ZYR_ENC_KEY_TYPE_KYBER, int a_size = 800, int a_enc = 6) {
        return l_seg + "?enc_type=" + std::to_string(a_enc) + ",pkey_exchange_type=" + std::to_string(a_kex) +
               ",pkey_exchange_size=" + std::to_string(a_size) + ",block_key_size=32,protocol_version=26,sign_count=" +
               std::to_string(a_sign_count);
    };
    const struct {
        const char *what;
        std::string request;
        const char *status;
    } l_cases[] = {
        {"no request line", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"unknown path", "GET /index.html HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"key exchange by GET", "GET /" + q(0) + " HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"query without its sizes", http_post(l_seg + "?enc_type=6", b64(l_pkey)), "HTTP/1.1 400 Bad Request"},
        {"another key exchange", http_post(q(0, ZYR_ENC_KEY_TYPE_NEWHOPE_CPA_KEM), b64(l_pkey)), "HTTP/1.1 400 Bad Request"},
        {"a signature key as the session key", http_post(q(0, ZYR_ENC_KEY_TYPE_KYBER, 800, 21), b64(l_pkey)),
         "HTTP/1.1 400 Bad Request"},
        {"a short key", http_post(q(0), b64(l_pkey.substr(0, 100))), "HTTP/1.1 400 Bad Request"},
        {"not Base64", http_post(q(0), std::string(1200, '*')), "HTTP/1.1 400 Bad Request"},
        {"a record cut short", http_post(q(1), b64(l_pkey + l_rec.substr(0, 40))), "HTTP/1.1 400 Bad Request"},
        {"more records than counted", http_post(q(0), b64(l_pkey + l_rec)), "HTTP/1.1 400 Bad Request"},
        {"a record that does not verify", http_post(q(1), b64(l_pkey + l_bad_rec)), "HTTP/1.1 403 Forbidden"},
        {"too many records", http_post(q(3), b64(l_pkey + l_rec + l_rec + l_rec)), "HTTP/1.1 400 Bad Request"},
        {"stream request of no session", http_post("stream_ctl/abcd", "xx", "KeyID: nosuchkey\r\n"), "HTTP/1.1 403 Forbidden"},
        {"stream request without key id", http_post("stream_ctl/abcd", "xx"), "HTTP/1.1 403 Forbidden"},
        {"stream of an unknown id", "GET /stream/globaldb?session_id=77 HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden"},
        {"stream without id", "GET /stream/globaldb HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"stream id not a number", "GET /stream/globaldb?session_id=7x HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a body too long", "POST /" + q(0) + " HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {"a negative length", "POST /" + q(0) + " HTTP/1.1\r\nContent-Length: -5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", "POST /" + q(0) + " HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nAB",
         "HTTP/1.1 400 Bad Request"},
        {"chunked", "POST /" + q(0) + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a header block without end", "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a'),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a malformed header", "GET /stream/x?session_id=1 HTTP/1.1\r\nno colon here\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const auto &c : l_cases) {
        std::string l_answer = s_exchange(port, c.request);
        EXPECT_EQ(http_status(l_answer), c.status) << c.what << ": " << l_answer.substr(0, 200);
    }
    // A valid key exchange, then a stream request that does not decipher to one: refused in the
    // session's terms (enciphered), and the session is gone (the same key id is unknown after).
    std::string l_ok = s_exchange(port, http_post(q(1), b64(l_pkey + l_rec)));
    ASSERT_EQ(http_status(l_ok), "HTTP/1.1 200 OK") << l_ok;
    size_t l_id_at = l_ok.find("\"encrypt_id\":\"");
    ASSERT_NE(l_id_at, std::string::npos);
    std::string l_id_b64 = l_ok.substr(l_id_at + 14, l_ok.find('"', l_id_at + 14) - l_id_at - 14);
    std::string l_id(64, '\0');
    l_id.resize(zyr_enc_base64_decode(l_id_b64.data(), l_id_b64.size(), l_id.data(), ZYR_ENC_DATA_BASE64));
    const std::string l_ctl = http_post("stream_ctl/bm90IGNpcGhlcg", "26", "KeyID: " + l_id + "\r\n");
    std::string l_refusal = s_exchange(port, l_ctl);
    EXPECT_EQ(http_status(l_refusal), "HTTP/1.1 200 OK");
    EXPECT_EQ(l_refusal.find("Content-Length: 0\r\n"), std::string::npos) << l_refusal;
    EXPECT_EQ(http_status(s_exchange(port, l_ctl)), "HTTP/1.1 403 Forbidden");
    // The real client still gets its stream.
    dialler d(port, server_addr, "Q");
    d.go(ZYR_CLIENT_STAGE_STREAM);
    EXPECT_TRUE(wait_for([&] { return d.reached == 1; }));
}

TEST_F(StreamServerTest, AClientWithoutANodeKeyGetsNoStream) {
    zyr_cert_delete(client_cert);  // the process has no "node-addr" to sign with
    client_cert = zyr_cert_generate_mem("not-a-node", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    LogCapture l_log;
    dialler d(port, server_addr, "Q");
    d.go(ZYR_CLIENT_STAGE_STREAM);
    EXPECT_TRUE(wait_for([&] { return d.errors > 0; })) << l_log.dump();
    EXPECT_EQ(d.reached, 0);
    EXPECT_TRUE(l_log.has("STREAM_CTL Got ERROR")) << l_log.dump();
}

TEST_F(StreamServerTest, UnfinishedHandshakesAreSharedBySourceAndGroupTheCrowdPays) {
    // A source's share: the connection past it is refused at once (a 503 to try again later);
    // another source still gets in.
    std::vector<int> l_fds;
    for (unsigned i = 0; i < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; i++) {
        l_fds.push_back(connect_from(port, "127.0.0.2"));
        ASSERT_GE(l_fds.back(), 0);
    }
    // Each is counted once the listener took it: one more from that source is refused at once.
    ASSERT_TRUE(wait_for([&] {
        int l_fd = connect_from(port, "127.0.0.2");
        std::string l_got = read_to_close(l_fd, 200);
        close(l_fd);
        return http_status(l_got) == "HTTP/1.1 503 Service Unavailable";
    }));
    EXPECT_EQ(http_status(s_exchange(port, "GET /nothing HTTP/1.1\r\n\r\n")), "HTTP/1.1 404 Not Found");
    for (int l_fd : l_fds) close(l_fd);
    l_fds.clear();
    // Closed ones free their places.
    EXPECT_TRUE(wait_for([&] {
        int l_fd = connect_from(port, "127.0.0.2");
        (void)!send(l_fd, "GET /x HTTP/1.1\r\n\r\n", 19, MSG_NOSIGNAL);
        std::string l_got = read_to_close(l_fd, 1000);
        close(l_fd);
        return http_status(l_got) == "HTTP/1.1 404 Not Found";
    }));

    // A group's share (127.1/16 here): its sources fill it; a newcomer of the group that holds
    // none takes the place of one of the crowd's, which is closed; the newcomer is answered.
    auto l_closed_count = [&](size_t a_from) {
        size_t l_n = 0;
        for (size_t i = a_from; i < l_fds.size(); i++) {
            pollfd l_p = {l_fds[i], POLLIN, 0};
            char l_c;
            if (poll(&l_p, 1, 0) > 0 && recv(l_fds[i], &l_c, 1, MSG_DONTWAIT) <= 0) l_n++;
        }
        return l_n;
    };
    auto l_fill_group = [&](unsigned a_group) {
        for (unsigned s = 0; s < ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP / ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; s++)
            for (unsigned i = 0; i < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; i++) {
                l_fds.push_back(connect_from(port, ("127." + std::to_string(a_group) + ".1." + std::to_string(s + 1)).c_str()));
                ASSERT_GE(l_fds.back(), 0);
            }
    };
    auto l_newcomer_answered = [&](const char *a_src) {
        return wait_for([&] {
            int l_fd = connect_from(port, a_src);
            (void)!send(l_fd, "GET /x HTTP/1.1\r\n\r\n", 19, MSG_NOSIGNAL);
            std::string l_got = read_to_close(l_fd, 1000);
            close(l_fd);
            return http_status(l_got) == "HTTP/1.1 404 Not Found";
        });
    };
    l_fill_group(1);
    EXPECT_TRUE(l_newcomer_answered("127.1.2.1"));
    EXPECT_TRUE(wait_for([&] { return l_closed_count(0) >= 1; }));
    // The total: three groups more fill it (and one connection of a fifth); a
    // newcomer of a fifth group is answered, at the cost of the crowd.
    size_t l_group_base[5] = {};
    for (unsigned g = 2; g <= 4; g++) {
        l_group_base[g] = l_fds.size();
        l_fill_group(g);
    }
    l_fds.push_back(connect_from(port, "127.5.1.1"));  // the place the first group lost
    ASSERT_GE(l_fds.back(), 0);
    const size_t l_before = l_closed_count(0);
    EXPECT_TRUE(l_newcomer_answered("127.9.0.1"));
    EXPECT_TRUE(wait_for([&] { return l_closed_count(0) > l_before; }));
    // A source of the crowd still at its share is refused at accept (the newcomer's place came
    // from one of the crowd's sources, which may take a place again: take one that lost none).
    auto l_closed_at = [&](size_t i) {
        pollfd l_p = {l_fds[i], POLLIN, 0};
        char l_c;
        return poll(&l_p, 1, 0) > 0 && recv(l_fds[i], &l_c, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
    };
    std::string l_full_source;
    const unsigned l_per_source = ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE;
    for (unsigned g = 2; g <= 4 && l_full_source.empty(); g++)
        for (unsigned src = 0; src < ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP / l_per_source && l_full_source.empty(); src++) {
            bool l_all_open = true;
            for (unsigned i = 0; i < l_per_source; i++) l_all_open = l_all_open && !l_closed_at(l_group_base[g] + src * l_per_source + i);
            if (l_all_open) l_full_source = "127." + std::to_string(g) + ".1." + std::to_string(src + 1);
        }
    ASSERT_FALSE(l_full_source.empty());
    EXPECT_TRUE(wait_for([&] {
        int l_fd = connect_from(port, l_full_source.c_str());
        std::string l_got = read_to_close(l_fd, 200);
        close(l_fd);
        return http_status(l_got) == "HTTP/1.1 503 Service Unavailable";
    }));
    for (int l_fd : l_fds) close(l_fd);
}

// What the workers' reads saw, for the test below: each connection's worker, and a hold of the
// worker that took the whole request of "/victim" until the test lets it go.
struct read_watch {
    std::mutex mtx;
    std::condition_variable cv;
    std::map<uint64_t, zyr_worker_t *> worker_of;  // every connection whose bytes a worker took
    uint64_t victim = 0;                           // the connection that sent "/victim"
    bool holding = false, release = false;
};
read_watch g_watch;

void s_watch_read(uint64_t a_uuid, const char *a_data, size_t a_size) {
    const std::string l_text(a_data, a_size);
    std::unique_lock<std::mutex> l(g_watch.mtx);
    g_watch.worker_of[a_uuid] = zyr_worker_get_current();
    if (l_text.find("/victim") == std::string::npos) return;
    g_watch.victim = a_uuid;
    if (l_text.find("\r\n\r\n") == std::string::npos) return;
    g_watch.holding = true;
    g_watch.cv.notify_all();
    g_watch.cv.wait(l, [] { return g_watch.release; });
    g_watch.holding = false;
}

// A connection whose worker took its whole request is owed its answer from that moment: the
// accept, which runs beside the workers, never closes it for a newcomer, even while its worker
// has not served it yet. The newcomer takes the place of another of the crowd's, which is told so.
TEST_F(StreamServerTest, AWholeRequestTakenByItsWorkerIsOwedItsAnswerBeforeItIsServed) {
    {
        std::lock_guard<std::mutex> l(g_watch.mtx);
        g_watch.worker_of.clear();
        g_watch.victim = 0;
        g_watch.holding = g_watch.release = false;
    }
    zyr_stream_server_set_read_hook(s_watch_read);
    struct unwatch {  // whatever fails, no worker stays held and the hook goes
        ~unwatch() {
            {
                std::lock_guard<std::mutex> l(g_watch.mtx);
                g_watch.release = true;
                g_watch.cv.notify_all();
            }
            zyr_stream_server_set_read_hook(nullptr);
        }
    } l_unwatch;
    zyr_worker_t *l_listener = zyr_stream_server_listener_worker();
    ASSERT_NE(l_listener, nullptr);
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    // A group no other test of the process dials (its sources stay quiet: each makes at most 16
    // connections in 10 s), another at each run.
    static unsigned s_run = 0;
    const std::string l_group = "127." + std::to_string(100 + s_run++ % 100) + ".";
    // The victim: the group's oldest connection that began its request, on a worker that is not
    // the listener's (its worker is held below while the listener accepts).
    int l_victim_fd = -1;
    uint64_t l_victim = 0;
    std::vector<int> l_fds;
    for (int l_try = 0; l_try < 8 && !l_victim; l_try++) {
        int l_fd = connect_from(port, (l_group + "1.1").c_str());
        ASSERT_GE(l_fd, 0);
        ASSERT_EQ(send(l_fd, "GET /victim HTTP/1.1\r\n", 22, MSG_NOSIGNAL), 22);
        zyr_worker_t *l_worker = nullptr;
        ASSERT_TRUE(wait_for([&] {
            std::lock_guard<std::mutex> l(g_watch.mtx);
            if (!g_watch.victim) return false;
            l_worker = g_watch.worker_of[g_watch.victim];
            return true;
        }));
        std::lock_guard<std::mutex> l(g_watch.mtx);
        if (l_worker != l_listener) {
            l_victim = g_watch.victim;
            l_victim_fd = l_fd;
        } else {
            g_watch.worker_of.erase(g_watch.victim);
            g_watch.victim = 0;
            close(l_fd);
        }
    }
    ASSERT_NE(l_victim, 0u) << "no connection landed on a worker other than the listener's";
    uint64_t l_since = 0;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        ASSERT_TRUE(l_st.conns.count(l_victim));
        l_since = l_st.conns[l_victim].since_ms;
    }
    ASSERT_TRUE(wait_for([&] { return zyr_stream_server_now_ms() > l_since; }));  // the others are younger
    // The rest of its group's share, each with a request begun and taken by its worker.
    for (unsigned s = 0; s < ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP / ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; s++)
        for (unsigned i = s ? 0 : 1; i < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; i++) {
            l_fds.push_back(connect_from(port, (l_group + "1." + std::to_string(s + 1)).c_str()));
            ASSERT_GE(l_fds.back(), 0);
            ASSERT_EQ(send(l_fds.back(), "GET /x HTTP/1.1\r\n", 17, MSG_NOSIGNAL), 17);
        }
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(g_watch.mtx);
        return g_watch.worker_of.size() >= ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP;
    }));
    // The victim's request comes whole; its worker has taken it and is held before serving it.
    ASSERT_EQ(send(l_victim_fd, "\r\n", 2, MSG_NOSIGNAL), 2);
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(g_watch.mtx);
        return g_watch.holding;
    }));
    // A quiet newcomer of the group: its place comes from the group's crowd.
    int l_newcomer = connect_from(port, (l_group + "9.1").c_str());
    ASSERT_GE(l_newcomer, 0);
    const bool l_placed = wait_for([&] {
        std::lock_guard<std::mutex> l(l_st.mtx);
        return l_st.conn_places.of_source(l_group + "9.1") == 1;
    });
    bool l_victim_kept = false;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        l_victim_kept = l_st.conn_places.has_started(l_victim) && l_st.conns.count(l_victim) &&
                        !l_st.conns[l_victim].evicted;
    }
    {
        std::lock_guard<std::mutex> l(g_watch.mtx);
        g_watch.release = true;
        g_watch.cv.notify_all();
    }
    EXPECT_TRUE(l_placed);
    EXPECT_TRUE(l_victim_kept) << "the connection owed its answer was closed for the newcomer";
    // Served once, and only its answer.
    const std::string l_answer = read_to_close(l_victim_fd);
    EXPECT_EQ(http_status(l_answer), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(l_answer.find(ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER), std::string::npos) << l_answer;
    EXPECT_EQ(l_answer.find("HTTP/1.1", 1), std::string::npos) << l_answer;
    // One of the crowd paid, and was told so.
    EXPECT_TRUE(wait_for([&] {
        for (int l_fd : l_fds) {
            char l_buf[512];
            const ssize_t l_n = recv(l_fd, l_buf, sizeof(l_buf), MSG_DONTWAIT | MSG_PEEK);
            if (l_n > 0 && std::string(l_buf, (size_t)l_n).find(ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER) != std::string::npos)
                return true;
        }
        return false;
    }));
    (void)!send(l_newcomer, "GET /x HTTP/1.1\r\n\r\n", 19, MSG_NOSIGNAL);
    EXPECT_EQ(http_status(read_to_close(l_newcomer)), "HTTP/1.1 404 Not Found");
    close(l_newcomer);
    close(l_victim_fd);
    for (int l_fd : l_fds) close(l_fd);
}

// A peer the node keeps (one of its configuration's) holds its unfinished connections through a
// crowd of its own group that fills every stranger's place, its sources holding as many as it
// and newer, and newcomers that take the crowd's places one by one.
TEST_F(StreamServerTest, AKeptPeersConnectionsOutlastTheCrowdAndItsNewcomers) {
    ASSERT_EQ(zyr_stream_server_keep_address("127.21.9.9"), 0);
    std::vector<int> l_kept, l_crowd;
    for (unsigned i = 0; i < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; i++) {
        l_kept.push_back(connect_from(port, "127.21.9.9"));
        ASSERT_GE(l_kept.back(), 0);
    }
    const unsigned l_per_group = ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP / ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE;
    for (unsigned g = 1; g <= ZYR_STREAM_SERVER_HALF_OPEN_TOTAL / ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP; g++)
        for (unsigned s = 0; s < l_per_group; s++)
            for (unsigned i = 0; i < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; i++) {
                const std::string l_src = "127." + std::to_string(20 + g) + ".1." + std::to_string(s + 1);
                l_crowd.push_back(connect_from(port, l_src.c_str()));
                ASSERT_GE(l_crowd.back(), 0);
            }
    // Newcomers of groups of their own: each is answered, at the crowd's cost.
    for (unsigned n = 0; n < 40; n++) {
        const std::string l_src = "127." + std::to_string(60 + n) + ".0.1";
        EXPECT_TRUE(wait_for([&] {
            int l_fd = connect_from(port, l_src.c_str());
            (void)!send(l_fd, "GET /x HTTP/1.1\r\n\r\n", 19, MSG_NOSIGNAL);
            std::string l_got = read_to_close(l_fd, 1000);
            close(l_fd);
            return http_status(l_got) == "HTTP/1.1 404 Not Found";
        })) << l_src;
    }
    for (int l_fd : l_kept) EXPECT_EQ(read_to_close(l_fd, 50), "<open>") << "a kept peer's connection was closed";
    // And the kept peer is still answered.
    (void)!send(l_kept.front(), "GET /x HTTP/1.1\r\n\r\n", 19, MSG_NOSIGNAL);
    EXPECT_EQ(http_status(read_to_close(l_kept.front(), 1000)), "HTTP/1.1 404 Not Found");
    for (int l_fd : l_kept) close(l_fd);
    for (int l_fd : l_crowd) close(l_fd);
}

TEST_F(StreamServerTest, AConnectionThatSendsNothingIsClosedAtItsTime) {
    zyr_clock_set_stepped(0);
    int l_fd = connect_from(port);
    ASSERT_GE(l_fd, 0);
    // Half a request, then nothing: open while the clock stands.
    (void)!send(l_fd, "POST /", 6, MSG_NOSIGNAL);
    EXPECT_EQ(read_to_close(l_fd, 3 * ZYR_STREAM_SERVER_TICK_MS), "<open>");
    zyr_clock_step_ms(ZYR_STREAM_SERVER_HANDSHAKE_MS);
    EXPECT_EQ(read_to_close(l_fd), "");
    close(l_fd);
}

TEST_F(StreamServerTest, SessionsAreBoundPerSourceTheOldestGoes) {
    // Handshakes that never ask for their stream: past the source's share its oldest goes.
    std::vector<std::unique_ptr<dialler>> l_d;
    for (unsigned i = 0; i <= ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE; i++) {
        l_d.push_back(std::make_unique<dialler>(port, server_addr, "Q"));
        l_d.back()->go(ZYR_CLIENT_STAGE_ENC);
        ASSERT_TRUE(wait_for([&] { return l_d.back()->reached == 1; })) << i;
    }
    l_d.front()->go(ZYR_CLIENT_STAGE_STREAM);
    l_d.back()->go(ZYR_CLIENT_STAGE_STREAM);
    EXPECT_TRUE(wait_for([&] { return l_d.back()->reached == 2; }));
    EXPECT_TRUE(wait_for([&] { return l_d.front()->errors > 0; }));
}

TEST(StreamServerStartTest, BadAddressesStartNothing) {
    reactor_scope l_reactor;
    ASSERT_TRUE(l_reactor.ok);
    zyr_cert_t *l_cert = zyr_cert_generate_mem("stream-server-start", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    const char *l_bad[] = {"127.0.0.1:0", "no.such.host.invalid:1"};
    EXPECT_EQ(zyr_stream_server_start(l_bad, 2, l_cert->enc_key), -2);
    EXPECT_EQ(zyr_stream_server_port(0), 0);
    const char *l_good[] = {"127.0.0.1:0"};
    EXPECT_EQ(zyr_stream_server_start(l_good, 1, nullptr), -1);
    ASSERT_EQ(zyr_stream_server_start(l_good, 1, l_cert->enc_key), 0);
    EXPECT_EQ(zyr_stream_server_start(l_good, 1, l_cert->enc_key), -1);  // runs already
    uint16_t l_port = zyr_stream_server_port(0);
    zyr_stream_server_stop();
    // Stopped means closed when the stop returns: nothing answers on the port any more, and the
    // server starts again.
    int l_fd = connect_from(l_port);
    EXPECT_LT(l_fd, 0);
    if (l_fd >= 0) close(l_fd);
    EXPECT_EQ(zyr_stream_server_port(0), 0);
    EXPECT_EQ(zyr_stream_server_start(l_good, 1, l_cert->enc_key), 0);
    zyr_stream_server_stop();
    zyr_cert_delete(l_cert);
}

}  // namespace
