// The accepting side of a node's links against a hostile peer: this process speaks the wire
// protocol by hand (key exchange, stream request, stream connection) from several loopback
// sources, and checks what one peer must not get: another's stream, a session past its time,
// streams without end, places held over a stop.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_kex.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_server.h"

namespace {

using net_test::b64;
using net_test::connect_from;
using net_test::exchange_from;
using net_test::http_post;
using net_test::http_status;
using net_test::read_to_close;
using zyr_test::reactor_scope;
using zyr_test::wait_for;

std::string unb64(const std::string &a_in) {
    std::string l_out(ZYR_ENC_BASE64_DECODE_SIZE(a_in.size()) + 3, '\0');
    l_out.resize(zyr_enc_base64_decode(a_in.data(), a_in.size(), l_out.data(), ZYR_ENC_DATA_BASE64));
    return l_out;
}

// Reads until a_want is in what came, the peer closes, or the deadline.
std::string s_read_until(int a_fd, const std::string &a_want, int a_ms = 5000) {
    std::string l_out;
    auto l_end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(a_ms));
    while (std::chrono::steady_clock::now() < l_end && l_out.find(a_want) == std::string::npos) {
        pollfd l_p = {a_fd, POLLIN, 0};
        if (poll(&l_p, 1, 20) <= 0) continue;
        char l_buf[4096];
        ssize_t l_n = recv(a_fd, l_buf, sizeof(l_buf), 0);
        if (l_n <= 0) return l_out + "<closed>";
        l_out.append(l_buf, (size_t)l_n);
    }
    return l_out;
}

std::string s_body(const std::string &a_answer) {
    size_t l_at = a_answer.find("\r\n\r\n");
    return l_at == std::string::npos ? "" : a_answer.substr(l_at + 4);
}

std::string s_json_str(const std::string &a_json, const std::string &a_name) {
    size_t l_at = a_json.find("\"" + a_name + "\":\"");
    if (l_at == std::string::npos) return "";
    l_at += a_name.size() + 4;
    return a_json.substr(l_at, a_json.find('"', l_at) - l_at);
}

// A peer that speaks the protocol by hand, from one loopback source, as the node whose key it
// signs with.
struct raw_peer {
    uint16_t port;
    std::string source;
    zyr_enc_key_t *node_key;
    zyr_enc_key_t *session_key = nullptr;
    std::string key_id;
    uint32_t stream_id = 0;

    int enc_type = ZYR_ENC_KEY_TYPE_SALSA2012;
    int block = 32;
    raw_peer(uint16_t a_port, const char *a_source, zyr_enc_key_t *a_node_key)
        : port(a_port), source(a_source), node_key(a_node_key) {}
    raw_peer(const raw_peer &) = delete;
    raw_peer &operator=(const raw_peer &) = delete;
    ~raw_peer() {
        if (session_key) zyr_enc_key_delete(session_key);
    }

    // The key exchange: "" when it holds a session key, else the answer.
    std::string handshake() {
        zyr_enc_key_t *l_kex = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_KYBER, nullptr, 0, nullptr, 0, 32);
        std::string l_pkey((const char *)l_kex->public_key, l_kex->public_key_size);
        zyr_sign_t *l_sign = zyr_sign_create(node_key, l_pkey.data(), l_pkey.size());
        std::string l_rec((const char *)l_sign, zyr_sign_get_size(l_sign));
        free(l_sign);
        const std::string l_target = std::string("enc_init/") + zyr_client_get_enc_init_segment() +
                                     "?enc_type=" + std::to_string(enc_type) + ",pkey_exchange_type=23,pkey_exchange_size=" +
                                     std::to_string(l_pkey.size()) + ",block_key_size=" + std::to_string(block) +
                                     ",protocol_version=26,sign_count=1";
        std::string l_answer = exchange_from(port, source.c_str(), http_post(l_target, b64(l_pkey + l_rec)));
        std::string l_json = s_body(l_answer);
        key_id = unb64(s_json_str(l_json, "encrypt_id"));
        std::string l_msg = unb64(s_json_str(l_json, "encrypt_msg"));
        if (http_status(l_answer) != "HTTP/1.1 200 OK" || key_id.empty() || l_msg.empty() ||
            !l_kex->gen_alice_shared_key(l_kex, l_kex->private_key, l_msg.size(), (uint8_t *)l_msg.data())) {
            zyr_enc_key_delete(l_kex);
            return l_answer.empty() ? "<nothing>" : l_answer;
        }
        session_key = zyr_enc_key_new_generate((zyr_enc_key_type_t)enc_type, l_kex->private_key,
                                               l_kex->private_key_size, key_id.data(), key_id.size(), (size_t)block);
        zyr_enc_key_delete(l_kex);
        return session_key ? "" : "<no session key>";
    }

    std::string encipher_b64url(const std::string &a_plain) {
        std::string l_out(zyr_enc_code_out_size(session_key, a_plain.size(), ZYR_ENC_DATA_BASE64_URL) + 1, '\0');
        l_out.resize(zyr_enc_code(session_key, a_plain.data(), a_plain.size(), l_out.data(), l_out.size(),
                                  ZYR_ENC_DATA_BASE64_URL));
        return l_out;
    }

    // The stream request as the client makes it; the deciphered reply ("" on an HTTP refusal).
    std::string stream_ctl(const std::string &a_channels = "Q") {
        const std::string l_target = "stream_ctl/" +
                                     encipher_b64url("channels=" + a_channels + ",enc_type=" + std::to_string(enc_type) +
                                                     ",enc_key_size=" + std::to_string(block) + ",enc_headers=0") +
                                     "?" + encipher_b64url("type=tcp,maxconn=4");
        std::string l_answer =
            exchange_from(port, source.c_str(), http_post(l_target, "26", "KeyID: " + key_id + "\r\n"));
        if (http_status(l_answer) != "HTTP/1.1 200 OK") return "";
        std::string l_cipher = s_body(l_answer);
        std::string l_plain(zyr_enc_decode_out_size(session_key, l_cipher.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
        l_plain.resize(zyr_enc_decode(session_key, l_cipher.data(), l_cipher.size(), l_plain.data(), l_plain.size(),
                                      ZYR_ENC_DATA_RAW));
        stream_id = (uint32_t)strtoul(l_plain.c_str(), nullptr, 10);
        return l_plain;
    }
};

// The stream connection of a_id from a_source: its fd when the listener answered 200 and kept it
// open as the stream, else -1.
int s_stream_open(uint16_t a_port, const char *a_source, uint32_t a_id) {
    int l_fd = connect_from(a_port, a_source);
    if (l_fd < 0) return -1;
    const std::string l_req = "GET /stream/globaldb?session_id=" + std::to_string(a_id) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    (void)!send(l_fd, l_req.data(), l_req.size(), MSG_NOSIGNAL);
    std::string l_got = s_read_until(l_fd, "\r\n\r\n");
    if (l_got.rfind("HTTP/1.1 200 OK\r\n\r\n", 0) != 0) {
        close(l_fd);
        return -1;
    }
    return l_fd;
}

class StreamServerHostileTest : public ::testing::Test {
protected:
    reactor_scope reactor{2};
    zyr_cert_t *server_cert = nullptr, *peer_cert = nullptr;
    zyr_stream_node_addr_t saved_addr = {};
    uint16_t port = 0;

    static zyr_stream_node_addr_t s_addr_of(zyr_cert_t *a_cert) {
        zyr_sign_t *l_sign = zyr_sign_create(a_cert->enc_key, "x", 1);
        zyr_stream_node_addr_t l_addr = zyr_stream_node_addr_from_sign(l_sign);
        free(l_sign);
        return l_addr;
    }
    void SetUp() override {
        ASSERT_TRUE(reactor.ok);
        server_cert = zyr_cert_generate_mem("hostile-server-node", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        peer_cert = zyr_cert_generate_mem("hostile-peer-node", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        saved_addr = g_node_addr;
        g_node_addr = s_addr_of(server_cert);
        start();
    }
    void start() {
        const char *l_addrs[] = {"127.0.0.1:0"};
        ASSERT_EQ(zyr_stream_server_start(l_addrs, 1, server_cert->enc_key), 0);
        port = zyr_stream_server_port(0);
        ASSERT_NE(port, 0);
    }
    // A key-exchange public key and the peer's signature record over it.
    void kex_key_and_record(std::string *a_pkey, std::string *a_rec) {
        zyr_enc_key_t *l_kex = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_KYBER, nullptr, 0, nullptr, 0, 32);
        a_pkey->assign((const char *)l_kex->public_key, l_kex->public_key_size);
        zyr_enc_key_delete(l_kex);
        zyr_sign_t *l_sign = zyr_sign_create(peer_cert->enc_key, a_pkey->data(), a_pkey->size());
        a_rec->assign((const char *)l_sign, zyr_sign_get_size(l_sign));
        free(l_sign);
    }
    void TearDown() override {
        // The tests closed their streams: the node lets them go before the reactor ends.
        EXPECT_TRUE(wait_for([&] { return zyr_stream_find_by_addr(s_addr_of(peer_cert), nullptr) == 0; }));
        zyr_stream_server_stop();
        g_node_addr = saved_addr;
        zyr_cert_delete(peer_cert);
        zyr_cert_delete(server_cert);
        zyr_clock_set_real();
    }
};

// The stream connection names its stream by the id alone. The id space is small
// (ZYR_STREAM_SESSION_ID_MOD), so a peer that did no handshake of its own, from another address,
// must not take the stream another peer asked for: the stream would be registered as that
// other peer's node, and the peer that asked is refused its own stream.
TEST_F(StreamServerHostileTest, AStreamIsTakenOnlyFromTheSourceOfItsHandshake) {
    raw_peer l_peer(port, "127.0.0.3", peer_cert->enc_key);
    ASSERT_EQ(l_peer.handshake(), "");
    ASSERT_NE(l_peer.stream_ctl(), "");
    ASSERT_NE(l_peer.stream_id, 0u);
    int l_thief = s_stream_open(port, "127.0.0.4", l_peer.stream_id);
    EXPECT_LT(l_thief, 0) << "a stream id asked for from 127.0.0.3 was opened from 127.0.0.4";
    if (l_thief >= 0) close(l_thief);
    int l_own = s_stream_open(port, "127.0.0.3", l_peer.stream_id);
    EXPECT_GE(l_own, 0) << "the peer that asked for the stream did not get it";
    if (l_own >= 0) close(l_own);
}

// A session unused for its time goes, whether or not another handshake comes after it: its key
// id no longer gets a stream, and a stream asked for and not opened in that time is not opened.
TEST_F(StreamServerHostileTest, ASessionPastItsTimeGetsNothingEvenWithNoHandshakeAfter) {
    zyr_clock_set_stepped(1000);
    raw_peer l_idle(port, "127.0.0.5", peer_cert->enc_key);
    ASSERT_EQ(l_idle.handshake(), "");
    raw_peer l_pending(port, "127.0.0.5", peer_cert->enc_key);
    ASSERT_EQ(l_pending.handshake(), "");
    ASSERT_NE(l_pending.stream_ctl(), "");
    ASSERT_NE(l_pending.stream_id, 0u);

    zyr_clock_step_ms(ZYR_STREAM_SERVER_SESSION_TTL_MS + 1);
    EXPECT_EQ(l_idle.stream_ctl(), "") << "a key id unused past its time still got a stream";
    int l_fd = s_stream_open(port, "127.0.0.5", l_pending.stream_id);
    EXPECT_LT(l_fd, 0) << "a stream asked for and not opened in its time was opened";
    if (l_fd >= 0) close(l_fd);
}

// A stream asked for has ZYR_STREAM_SERVER_STREAM_OPEN_MS to be opened, on the one clock: just
// within it, it opens; just past it (its session still well within its own time), it is
// refused and its place is given back.
TEST_F(StreamServerHostileTest, AStreamAskedForAndNotOpenedInItsTimeIsRefused) {
    zyr_clock_set_stepped(1000);
    raw_peer l_in_time(port, "127.0.0.9", peer_cert->enc_key), l_late(port, "127.0.0.9", peer_cert->enc_key);
    ASSERT_EQ(l_in_time.handshake(), "");
    ASSERT_EQ(l_late.handshake(), "");
    ASSERT_NE(l_in_time.stream_ctl(), "");
    ASSERT_NE(l_late.stream_ctl(), "");
    zyr_clock_step_ms(ZYR_STREAM_SERVER_STREAM_OPEN_MS - 1);
    int l_fd = s_stream_open(port, "127.0.0.9", l_in_time.stream_id);
    EXPECT_GE(l_fd, 0) << "a stream opened within its time was refused";
    if (l_fd >= 0) close(l_fd);
    zyr_clock_step_ms(1);
    l_fd = s_stream_open(port, "127.0.0.9", l_late.stream_id);
    EXPECT_LT(l_fd, 0) << "a stream asked for and not opened in its time was opened";
    if (l_fd >= 0) close(l_fd);
}

// A session whose stream was asked for is held until its stream opens (or its time is up):
// newcomers of its own source, twice the source's share of sessions of them, take the source's
// other sessions, never that one, and its stream opens; once the source's every session is held
// so, a newcomer of it is refused.
TEST_F(StreamServerHostileTest, ASessionThatAskedForItsStreamIsHeldUntilItOpens) {
    zyr_clock_set_stepped(1000);
    raw_peer l_held(port, "127.0.0.12", peer_cert->enc_key);
    ASSERT_EQ(l_held.handshake(), "");
    ASSERT_NE(l_held.stream_ctl(), "");
    for (unsigned i = 0; i < 2 * ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE; i++) {
        zyr_clock_step_ms(1000 / ZYR_STREAM_SERVER_KEX_PER_SOURCE);  // within the source's rate
        raw_peer l_newcomer(port, "127.0.0.12", peer_cert->enc_key);
        EXPECT_EQ(l_newcomer.handshake(), "") << i;
    }
    int l_fd = s_stream_open(port, "127.0.0.12", l_held.stream_id);
    EXPECT_GE(l_fd, 0) << "a session that asked for its stream went for its source's newcomers";
    if (l_fd >= 0) close(l_fd);
    std::vector<std::unique_ptr<raw_peer>> l_asking;
    for (unsigned i = 0; i < ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE; i++) {
        zyr_clock_step_ms(1000 / ZYR_STREAM_SERVER_KEX_PER_SOURCE);
        l_asking.push_back(std::make_unique<raw_peer>(port, "127.0.0.12", peer_cert->enc_key));
        ASSERT_EQ(l_asking.back()->handshake(), "") << i;
        ASSERT_NE(l_asking.back()->stream_ctl(), "") << i;
    }
    zyr_clock_step_ms(1000 / ZYR_STREAM_SERVER_KEX_PER_SOURCE);
    raw_peer l_refused(port, "127.0.0.12", peer_cert->enc_key);
    EXPECT_NE(l_refused.handshake(), "") << "a newcomer took a session that asked for its stream";
}

// The key id goes in clear (the handshake's answer, the stream request's header): a stranger who
// read it and sends a stream request under it from another address is refused, and the
// session stays its owner's, who then gets its stream.
TEST_F(StreamServerHostileTest, AStreamRequestFromAnotherAddressLeavesTheSessionToItsOwner) {
    raw_peer l_owner(port, "127.0.0.10", peer_cert->enc_key);
    ASSERT_EQ(l_owner.handshake(), "");
    for (const char *l_sub : {"AAAA", "bm90IGVuY2lwaGVyZWQ"}) {
        const std::string l_answer = exchange_from(port, "127.0.0.11",
                                                   http_post(std::string("stream_ctl/") + l_sub, "26",
                                                             "KeyID: " + l_owner.key_id + "\r\n"));
        EXPECT_EQ(http_status(l_answer), "HTTP/1.1 403 Forbidden") << l_answer;
    }
    // Also a copy of the owner's own request, sent from elsewhere.
    raw_peer l_thief(port, "127.0.0.11", peer_cert->enc_key);
    l_thief.key_id = l_owner.key_id;
    l_thief.session_key = zyr_enc_key_dup(l_owner.session_key);
    EXPECT_EQ(l_thief.stream_ctl(), "");
    ASSERT_NE(l_owner.stream_ctl(), "") << "the stranger's request ended the owner's session";
    int l_fd = s_stream_open(port, "127.0.0.10", l_owner.stream_id);
    EXPECT_GE(l_fd, 0);
    if (l_fd >= 0) close(l_fd);
}

// Streams leave the bound on unfinished handshakes once made, and each holds a socket with its
// buffers and channels: a source that makes one after another must meet a bound of its own
// (taken here as at most its share of sessions, many times over), and another source still gets
// a stream.
TEST_F(StreamServerHostileTest, StreamsMadeOneAfterAnotherFromOneSourceAreBounded) {
    const unsigned l_tries = 4 * ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE;
    std::vector<int> l_streams;
    for (unsigned i = 0; i < l_tries; i++) {
        raw_peer l_peer(port, "127.0.0.6", peer_cert->enc_key);
        if (!l_peer.handshake().empty() || l_peer.stream_ctl().empty() || !l_peer.stream_id) continue;
        int l_fd = s_stream_open(port, "127.0.0.6", l_peer.stream_id);
        if (l_fd >= 0) l_streams.push_back(l_fd);
    }
    // Streams that a bound closed after they opened are not held: count those still open.
    size_t l_open = 0;
    for (int l_fd : l_streams) {
        pollfd l_p = {l_fd, POLLIN, 0};
        char l_c;
        if (poll(&l_p, 1, 0) == 0 || recv(l_fd, &l_c, 1, MSG_PEEK | MSG_DONTWAIT) > 0) l_open++;
    }
    EXPECT_LT(l_open, (size_t)l_tries) << "every one of " << l_tries << " streams from one source was kept";
    raw_peer l_other(port, "127.0.0.7", peer_cert->enc_key);
    ASSERT_EQ(l_other.handshake(), "");
    ASSERT_NE(l_other.stream_ctl(), "");
    int l_fd = s_stream_open(port, "127.0.0.7", l_other.stream_id);
    EXPECT_GE(l_fd, 0);
    if (l_fd >= 0) close(l_fd);
    for (int fd : l_streams) close(fd);
}

// Start and stop over and over while peers connect, send half requests, complete handshakes and
// close in the middle: nothing outlives its listener (sanitizer builds), and after the last stop
// and start each source has its whole share of unfinished handshakes again.
TEST_F(StreamServerHostileTest, StartAndStopWhilePeersConnectLeaveNoPlacesHeld) {
    std::atomic<bool> l_done{false};
    std::atomic<uint16_t> l_port{port};
    std::vector<int> l_held;
    std::thread l_noise([&] {
        const std::string l_half = "POST /enc_init/x HTTP/1.1\r\nContent-Length: 500\r\n\r\nabc";
        unsigned n = 0;
        while (!l_done) {
            std::string l_src = "127.0.3." + std::to_string(1 + n++ % 8);
            int l_fd = connect_from(l_port, l_src.c_str());
            if (l_fd < 0) continue;
            (void)!send(l_fd, l_half.data(), n % 3 ? l_half.size() : 7, MSG_NOSIGNAL);
            if (n % 2) close(l_fd);
            else l_held.push_back(l_fd);  // stays open across the stops
        }
    });
    for (int i = 0; i < 20; i++) {
        raw_peer l_peer(port, "127.0.0.8", peer_cert->enc_key);
        (void)l_peer.handshake();
        zyr_stream_server_stop();
        start();
        l_port = port;
    }
    l_done = true;
    l_noise.join();
    for (int l_fd : l_held) close(l_fd);
    // The connections of the noise close within their time; then a source has its whole share.
    EXPECT_TRUE(wait_for(
        [&] {
            std::vector<int> l_fds;
            bool l_all = true;
            for (unsigned i = 0; i < ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE; i++) {
                l_fds.push_back(connect_from(port, "127.0.3.1"));
            }
            for (int l_fd : l_fds) {
                (void)!send(l_fd, "GET /x HTTP/1.1\r\n\r\n", 19, MSG_NOSIGNAL);
                l_all = l_all && http_status(read_to_close(l_fd, 1000)) == "HTTP/1.1 404 Not Found";
                close(l_fd);
            }
            return l_all;
        },
        15000));
}

// What the log got at warning level or above, by any part of the process.
std::mutex g_warn_mtx;
std::vector<std::string> g_warn_lines;
int s_warn_capture(zyr_log_level a_level, const char *a_line, size_t a_len) {
    if (a_level >= ZYR_LOG_WARNING) {
        std::lock_guard<std::mutex> l(g_warn_mtx);
        g_warn_lines.emplace_back(a_line, a_len);
    }
    return 0;
}

// A peer's refusals are logged at most once a second, so a peer cannot fill the node's log: that
// holds for the lines of the layers the listener hands the peer's bytes to as well (the
// signature check of a key exchange, the decipher of a stream request). Here forty refusals in
// one second of the stepped clock, of two kinds: a line for each kind at most.
TEST_F(StreamServerHostileTest, RefusalsOfOneSecondLeaveAtMostALineOfEachKind) {
    std::string l_pkey, l_rec;
    kex_key_and_record(&l_pkey, &l_rec);
    std::string l_bad_sig = l_rec, l_bad_key = l_rec;
    l_bad_sig[l_bad_sig.size() - 100] ^= 0x20;
    l_bad_key[ZYR_SIGN_HEADER_SIZE + 6] ^= 0x55;
    const std::string l_target = std::string("enc_init/") + zyr_client_get_enc_init_segment() +
                                 "?enc_type=6,pkey_exchange_type=23,pkey_exchange_size=800,block_key_size=32,"
                                 "protocol_version=26,sign_count=1";
    std::vector<std::unique_ptr<raw_peer>> l_peers;
    // Sources of their own, each within its rate of key exchanges.
    auto l_src = [](int i) { return "127.0.3." + std::to_string(40 + i); };
    for (int i = 0; i < 20; i++) {
        l_peers.push_back(std::make_unique<raw_peer>(port, l_src(i).c_str(), peer_cert->enc_key));
        ASSERT_EQ(l_peers.back()->handshake(), "");
    }
    zyr_clock_set_stepped(5000);
    {
        std::lock_guard<std::mutex> l(g_warn_mtx);
        g_warn_lines.clear();
    }
    zyr_log_print_callback_t l_prev = zyr_log_set_print_callback(s_warn_capture);
    for (int i = 0; i < 20; i++) {
        (void)exchange_from(port, i % 4 < 2 ? "127.0.0.17" : "127.0.0.19",
                            http_post(l_target, b64(l_pkey + (i % 2 ? l_bad_sig : l_bad_key))));
        (void)exchange_from(port, l_src(i).c_str(),
                         http_post("stream_ctl/AAAA", "26", "KeyID: " + l_peers[(size_t)i]->key_id + "\r\n"));
    }
    zyr_log_set_print_callback(l_prev);
    std::lock_guard<std::mutex> l(g_warn_mtx);
    std::string l_shown;
    for (size_t i = 0; i < g_warn_lines.size() && i < 8; i++) l_shown += g_warn_lines[i];
    EXPECT_LE(g_warn_lines.size(), 2u) << g_warn_lines.size() << " lines, the first:\n" << l_shown;
}

// Peer bytes of every kind the listener parses itself or hands on (signature records of any
// type and sizes, at any offset; the stream request's ciphertext of any length under each
// session cipher; garbage on a stream after its upgrade) are refused without harm: nothing
// passes, the sanitizer builds see no fault, and the server goes on.
TEST_F(StreamServerHostileTest, CraftedPeerBytesAreRefusedWithoutHarm) {
    std::mt19937 l_rng(7);
    std::string l_pkey, l_rec;
    kex_key_and_record(&l_pkey, &l_rec);
    auto l_target = [&](int a_count) {
        return std::string("enc_init/") + zyr_client_get_enc_init_segment() +
               "?enc_type=6,pkey_exchange_type=23,pkey_exchange_size=800,block_key_size=32,protocol_version=26,"
               "sign_count=" + std::to_string(a_count);
    };
    const uint32_t l_types[] = {0, 1, 3, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0xf00, 0xf01, 0xffffffffu};
    const uint8_t l_hashes[] = {0x00, 0x01, 0x0e, 0x81, 0xff};
    const uint32_t l_sizes[][2] = {{1, 1}, {1, 32}, {32, 1}, {100, 100}, {2420, 1312}, {1312, 2420}, {7, 3000}};
    for (uint32_t t : l_types)
        for (uint8_t h : l_hashes)
            for (const auto &sz : l_sizes)
                for (bool l_after_valid : {false, true}) {
                    std::string l_hdr(ZYR_SIGN_HEADER_SIZE, '\0');
                    memcpy(&l_hdr[0], &t, 4);
                    l_hdr[4] = (char)h;
                    memcpy(&l_hdr[6], &sz[0], 4);
                    memcpy(&l_hdr[10], &sz[1], 4);
                    // The real key's bytes first, so that a reader goes deep, then noise.
                    std::string l_tail(sz[0] + sz[1], '\0');
                    for (size_t i = 0; i < l_tail.size(); i++)
                        l_tail[i] = i + ZYR_SIGN_HEADER_SIZE < l_rec.size() && i % 7 ? l_rec[i + ZYR_SIGN_HEADER_SIZE]
                                                                                    : (char)l_rng();
                    std::string l_body = l_pkey + (l_after_valid ? l_rec : "") + l_hdr + l_tail;
                    std::string l_answer =
                        exchange_from(port, "127.0.0.20", http_post(l_target(l_after_valid ? 2 : 1), b64(l_body)));
                    EXPECT_NE(http_status(l_answer), "HTTP/1.1 200 OK") << "type " << t << " hash " << (int)h;
                }
    for (int l_type = ZYR_ENC_KEY_TYPE_IAES; l_type <= ZYR_ENC_KEY_TYPE_SEED_OFB; l_type++)
        for (int l_block : {16, 33, 64})
            for (size_t l_len : {1, 7, 16, 17, 100, 8000}) {
                raw_peer l_peer(port, "127.0.0.21", peer_cert->enc_key);
                l_peer.enc_type = l_type;
                l_peer.block = l_block;
                if (!l_peer.handshake().empty()) continue;  // a cipher that takes no such block size
                std::string l_junk(l_len, '\0');
                for (char &c : l_junk) c = (char)l_rng();
                std::string l_answer = exchange_from(
                    port, "127.0.0.21",
                    http_post("stream_ctl/" + b64(l_junk, ZYR_ENC_DATA_BASE64_URL), "26", "KeyID: " + l_peer.key_id + "\r\n"));
                // The refusal, in the session's terms; the session is gone with it.
                EXPECT_EQ(http_status(l_answer), "HTTP/1.1 200 OK") << l_type << " " << l_block << " " << l_len;
                EXPECT_EQ(l_peer.stream_ctl(), "") << l_type << " " << l_block << " " << l_len;
            }
    const unsigned char c_sig[8] = {0xA0, 0x95, 0x96, 0xA9, 0x9E, 0x5C, 0xFB, 0xFA};
    for (int l_round = 0; l_round < 3; l_round++) {
        raw_peer l_peer(port, "127.0.0.22", peer_cert->enc_key);
        ASSERT_EQ(l_peer.handshake(), "");
        ASSERT_NE(l_peer.stream_ctl("QRNDC"), "");
        int l_fd = s_stream_open(port, "127.0.0.22", l_peer.stream_id);
        ASSERT_GE(l_fd, 0);
        std::string l_junk(300000, '\0');
        for (char &c : l_junk) c = (char)l_rng();
        // Packet headers with their signature, of random and of small sizes.
        for (size_t i = 0; l_round && i + ZYR_STREAM_PKT_HDR_SIZE < l_junk.size(); i += l_round == 1 ? 111 : 77) {
            memcpy(&l_junk[i], c_sig, 8);
            uint32_t l_size = l_round == 1 ? (uint32_t)l_rng() : 40;
            memcpy(&l_junk[i + 8], &l_size, 4);
        }
        for (size_t l_off = 0; l_off < l_junk.size();) {
            ssize_t k = send(l_fd, l_junk.data() + l_off, std::min<size_t>(4096, l_junk.size() - l_off),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
            if (k > 0) {
                l_off += (size_t)k;
                continue;
            }
            pollfd l_p = {l_fd, POLLOUT, 0};
            if (poll(&l_p, 1, 500) <= 0) break;  // closed, or it reads no more
        }
        close(l_fd);
    }
    raw_peer l_after(port, "127.0.0.23", peer_cert->enc_key);
    EXPECT_EQ(l_after.handshake(), "");
    EXPECT_NE(l_after.stream_ctl(), "");
}

// An access-list callback that holds its handshake until the test lets it go.
std::mutex g_acl_mtx;
std::condition_variable g_acl_cv;
int g_acl_state = 0;  // 1: a handshake is in the callback; 2: let it go
uint8_t *s_acl_held(const zyr_hash_fast_t *, size_t *a_count) {
    std::unique_lock<std::mutex> l(g_acl_mtx);
    g_acl_state = 1;
    g_acl_cv.notify_all();
    g_acl_cv.wait_for(l, zyr_test::scaled(std::chrono::seconds(20)), [] { return g_acl_state == 2; });
    *a_count = 0;
    return nullptr;
}

// Once the stop has returned, the listener runs none of the node's code: the node's stop goes
// on to delete the networks that the access-list callback reads. A handshake that is in the
// callback when the stop comes (on another worker than the listener's) is waited for, and then
// ends as failed, leaving the listener free to start again. Its own suite: a listener that locks
// itself up ends the process here rather than hang the rest.
class StreamServerStopRaceTest : public StreamServerHostileTest {};

TEST_F(StreamServerStopRaceTest, AHandshakeInTheNodesCallbackIsWaitedForAndEndsAsFailed) {
    g_acl_state = 0;
    zyr_enc_http_set_acl_callback(s_acl_held);
    std::string l_answer;
    std::atomic<bool> l_peer_done{false}, l_stopped{false}, l_lock_free{false};
    std::thread l_peer([&] {
        raw_peer l_p(port, "127.0.0.24", peer_cert->enc_key);
        l_answer = l_p.handshake();
        l_peer_done = true;
    });
    {
        std::unique_lock<std::mutex> l(g_acl_mtx);
        ASSERT_TRUE(g_acl_cv.wait_for(l, zyr_test::scaled(std::chrono::seconds(10)), [] { return g_acl_state == 1; }));
    }
    std::thread l_stop([&] {
        zyr_stream_server_stop();
        l_stopped = true;
    });
    const bool l_returned_early = wait_for([&] { return l_stopped.load(); }, 1000);
    {
        std::lock_guard<std::mutex> l(g_acl_mtx);
        g_acl_state = 2;
        g_acl_cv.notify_all();
    }
    std::thread l_probe([&] {
        (void)zyr_stream_server_port(0);  // takes the listener's lock
        l_lock_free = true;
    });
    if (!wait_for([&] { return l_peer_done && l_stopped && l_lock_free; }, 10000)) {
        ADD_FAILURE() << "the listener is locked up after a stop that met a handshake in flight (peer done "
                      << l_peer_done << ", stop returned " << l_stopped << ", lock free " << l_lock_free << ")";
        fflush(stdout);
        std::abort();
    }
    l_probe.join();
    l_stop.join();
    l_peer.join();
    zyr_enc_http_set_acl_callback(nullptr);
    EXPECT_FALSE(l_returned_early) << "the stop returned while a handshake was still in the access-list callback";
    EXPECT_NE(http_status(l_answer), "HTTP/1.1 200 OK") << l_answer;
    EXPECT_EQ(l_answer.find("<open>"), std::string::npos) << "the handshake the stop cut short got no answer";
    start();  // and the listener starts again
}

}  // namespace
