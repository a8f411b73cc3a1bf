// Shared helpers of the node link tests: a log capture safe across threads, streams on
// free-standing event sockets whose written bytes stay in the socket's output buffer, and the
// plain sockets and HTTP texts of the listener tests.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/net/zyr_stream.h"
#include "tests/support/zyr_test_time.h"

namespace net_test {

inline uint32_t le32(const std::string &s, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | (uint8_t)s[off + i];
    return v;
}
inline uint64_t le64(const std::string &s, size_t off) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = (v << 8) | (uint8_t)s[off + i];
    return v;
}
// The low a_n bytes of v, least significant first.
inline std::string le(uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s.push_back((char)(v >> (8 * i)));
    return s;
}

class LogCapture {
public:
    LogCapture() {
        std::lock_guard<std::mutex> l(mtx());
        lines().clear();
        m_prev = zyr_log_set_print_callback(s_capture);
        m_level = zyr_log_level_get();
        zyr_log_level_set(ZYR_LOG_DEBUG);
    }
    ~LogCapture() {
        zyr_log_set_print_callback(m_prev);
        zyr_log_level_set(m_level);
    }
    size_t count(const std::string &a_fragment) const {
        std::lock_guard<std::mutex> l(mtx());
        size_t n = 0;
        for (auto &s : lines())
            if (s.find(a_fragment) != std::string::npos) n++;
        return n;
    }
    bool has(const std::string &a_fragment) const { return count(a_fragment) > 0; }
    std::string dump() const {
        std::lock_guard<std::mutex> l(mtx());
        std::string out;
        for (auto &s : lines()) out += s;
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> l(mtx());
        lines().clear();
    }

private:
    static std::mutex &mtx() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string> &lines() {
        static std::vector<std::string> v;
        return v;
    }
    static int s_capture(zyr_log_level, const char *a_line, size_t a_len) {
        std::lock_guard<std::mutex> l(mtx());
        lines().emplace_back(a_line, a_len);
        return 0;
    }
    zyr_log_print_callback_t m_prev;
    zyr_log_level m_level;
};

// The session key both ends of a test stream share.
inline zyr_enc_key_t *test_key() {
    static const char c_secret[] = "0123456789abcdef0123456789abcdef";
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, c_secret, 32, "key-id", 6, 32);
}

// A stream on an unbound socket: what it writes accumulates in esocket->buf_out; what a test
// puts in esocket->buf_in is read by zyr_stream_data_proc_read.
struct test_stream {
    zyr_stream_worker_t *sw = nullptr;
    zyr_stream_t *stream = nullptr;
    explicit test_stream(uint64_t a_peer = 0, bool a_authorized = false) {
        zyr_events_socket_callbacks_t l_cb = {};
        zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(-1, &l_cb);
        zyr_stream_node_addr_t l_addr;
        l_addr.uint64 = a_peer;
        stream = zyr_stream_new_es_client(l_es, &l_addr, a_authorized);
        l_es->_inheritor = stream;
        sw = zyr_stream_worker_new(nullptr);
        stream->stream_worker = sw;
        stream->session = zyr_stream_session_pure_new();
        stream->session->key = test_key();
    }
    ~test_stream() {
        if (stream) zyr_stream_delete_unsafe(stream);
        zyr_stream_worker_delete(sw);
    }
    std::string take_out() {
        zyr_events_socket_t *l_es = stream->esocket;
        std::string l_out((const char *)l_es->buf_out, l_es->buf_out_size);
        l_es->buf_out_size = 0;
        return l_out;
    }
    void put_in(const std::string &a_bytes) {
        zyr_events_socket_t *l_es = stream->esocket;
        memcpy(l_es->buf_in + l_es->buf_in_size, a_bytes.data(), a_bytes.size());
        l_es->buf_in_size += (uint32_t)a_bytes.size();
    }
    // Reads what is buffered and drops what the reader consumed, as the socket's read handler does.
    size_t read() {
        size_t l_n = zyr_stream_data_proc_read(stream);
        zyr_events_socket_shrink_buf_in(stream->esocket, l_n);
        return l_n;
    }
};

struct packet {
    uint8_t type;
    std::string header, plain;
};

// Splits written bytes into packets and deciphers each payload with the shared key.
inline std::vector<packet> split(const std::string &a_bytes) {
    std::vector<packet> l_out;
    zyr_enc_key_t *l_key = test_key();
    size_t l_off = 0;
    while (l_off + 37 <= a_bytes.size()) {
        uint32_t l_size = le32(a_bytes, l_off + 8);
        packet p{(uint8_t)a_bytes[l_off + 20], a_bytes.substr(l_off, 37), ""};
        if (l_size) {
            std::vector<uint8_t> l_plain(l_size);
            size_t n = zyr_enc_decode(l_key, a_bytes.data() + l_off + 37, l_size, l_plain.data(), l_plain.size(),
                                      ZYR_ENC_DATA_RAW);
            p.plain.assign((const char *)l_plain.data(), n);
        }
        l_out.push_back(p);
        l_off += 37 + l_size;
    }
    EXPECT_EQ(l_off, a_bytes.size());
    zyr_enc_key_delete(l_key);
    return l_out;
}

// ---- the listener tests' side of a connection ----

// A TCP connection from a_source (any loopback address) to 127.0.0.1:a_port; -1 when refused.
inline int connect_from(uint16_t a_port, const char *a_source = "127.0.0.1") {
    int l_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in l_src = {};
    l_src.sin_family = AF_INET;
    inet_pton(AF_INET, a_source, &l_src.sin_addr);
    sockaddr_in l_dst = {};
    l_dst.sin_family = AF_INET;
    l_dst.sin_port = htons(a_port);
    inet_pton(AF_INET, "127.0.0.1", &l_dst.sin_addr);
    if (bind(l_fd, (sockaddr *)&l_src, sizeof(l_src)) != 0 || connect(l_fd, (sockaddr *)&l_dst, sizeof(l_dst)) != 0) {
        close(l_fd);
        return -1;
    }
    return l_fd;
}

// Everything the other end sends until it closes the connection ("<reset>" follows when it
// fails), or until the deadline (scaled by the harness's time factor): then "<open>" follows.
inline std::string read_to_close(int a_fd, int a_ms = 5000) {
    std::string l_out;
    auto l_end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(a_ms));
    while (std::chrono::steady_clock::now() < l_end) {
        pollfd l_p = {a_fd, POLLIN, 0};
        if (poll(&l_p, 1, 20) <= 0) continue;
        char l_buf[4096];
        ssize_t l_n = recv(a_fd, l_buf, sizeof(l_buf), 0);
        if (l_n <= 0) return l_out + (l_n == 0 ? "" : "<reset>");
        l_out.append(l_buf, (size_t)l_n);
    }
    return l_out + "<open>";
}

// Sends a_request from a_source and gives what the other end answers until it closes.
inline std::string exchange_from(uint16_t a_port, const char *a_source, const std::string &a_request) {
    int l_fd = connect_from(a_port, a_source);
    if (l_fd < 0) return "<no connection>";
    (void)!send(l_fd, a_request.data(), a_request.size(), MSG_NOSIGNAL);
    std::string l_out = read_to_close(l_fd);
    close(l_fd);
    return l_out;
}

// The status line of an HTTP answer.
inline std::string http_status(const std::string &a_answer) { return a_answer.substr(0, a_answer.find("\r\n")); }

inline std::string http_post(const std::string &a_target, const std::string &a_body,
                             const std::string &a_headers = "") {
    return "POST /" + a_target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(a_body.size()) + "\r\n" +
           a_headers + "\r\n" + a_body;
}

inline std::string b64(const std::string &a_in, zyr_enc_data_type_t a_kind = ZYR_ENC_DATA_BASE64) {
    std::string l_out(ZYR_ENC_BASE64_ENCODE_SIZE(a_in.size()) + 1, '\0');
    l_out.resize(zyr_enc_base64_encode(a_in.data(), a_in.size(), l_out.data(), a_kind));
    return l_out;
}

}  // namespace net_test
