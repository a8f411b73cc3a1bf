// A peer of the test's own on a stream it dialled through a node's listener with the real
// handshake (dial(), dial_as()): it speaks the stream format with the stream key the node gave,
// and writes whatever packets the test makes, well formed or not; it reads only when asked
// (drain, or read: the channel packets the node sent, fragmented ones put together). Header
// only; use one peer from one thread. Beside it, two readers of what a test node tells (its
// link entries, its log).
#pragma once

#include <arpa/inet.h>
#include <json-c/json.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace outside {

inline std::string le(uint64_t v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s.push_back((char)(v >> (8 * i)));
    return s;
}

inline std::string addr_text(uint64_t a)
{
    char buf[24];
    std::snprintf(buf, sizeof(buf), "%04X::%04X::%04X::%04X", (unsigned)(a >> 48) & 0xFFFF, (unsigned)(a >> 32) & 0xFFFF,
                  (unsigned)(a >> 16) & 0xFFFF, (unsigned)a & 0xFFFF);
    return buf;
}

// The node's entry for the link to addr in a "links" reply (empty when there is none).
inline ZyrTestNodeReply link_to(const ZyrTestNodeReply &links, const std::string &addr)
{
    for (const ZyrTestNodeReply &l : links.objects("links"))
        if (l.str("addr") == addr)
            return l;
    return ZyrTestNodeReply();
}

// Lines of the node's whole log file that hold the fragment.
inline size_t log_count(ZyrTestNodes &nodes, size_t i, const std::string &fragment)
{
    std::istringstream all(nodes.logTail(i, 1u << 30));
    size_t n = 0;
    for (std::string l; std::getline(all, l);)
        n += l.find(fragment) != std::string::npos;
    return n;
}

// The peak resident memory of a process, in bytes (0 when it cannot be read).
inline uint64_t resident_peak(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(f, l);)
        if (!l.compare(0, 6, "VmHWM:"))
            return std::stoull(l.substr(6)) * 1024;
    return 0;
}

const std::string c_sig("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8);

// One channel packet the node sent.
struct received_packet {
    uint8_t channel = 0, type = 0;
    std::string data;
};

struct peer {
    int fd;
    uint64_t self, node;
    uint64_t seq = 0;
    zyr_enc_key_t *key;
    std::string in;  // bytes read that make no whole packet yet
    std::string frag;  // the pieces of a fragmented channel packet so far

    // A stream the peer dialled with the real handshake (dial()): its descriptor and its stream
    // key, owned from here (closed with the peer).
    peer(int a_fd, uint64_t a_self, uint64_t a_node, zyr_enc_key_t *a_key)
        : fd(a_fd), self(a_self), node(a_node), key(a_key)
    {
    }
    ~peer()
    {
        zyr_enc_key_delete(key);
        if (fd >= 0)
            close(fd);
    }
    peer(const peer &) = delete;
    peer &operator=(const peer &) = delete;

    std::string header(uint32_t size, uint8_t type) const
    {
        return c_sig + le(size, 4) + le((uint64_t)time(nullptr), 8) + std::string(1, (char)type) + le(self, 8) + le(node, 8);
    }
    // A stream packet of the type whose plaintext is `plain`, enciphered.
    std::string sealed(uint8_t type, const std::string &plain) const
    {
        std::string cipher(zyr_enc_code_out_size(key, plain.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
        cipher.resize(zyr_enc_code(key, plain.data(), plain.size(), cipher.data(), cipher.size(), ZYR_ENC_DATA_RAW));
        return header((uint32_t)cipher.size(), type) + cipher;
    }
    // The 16-byte header of the next channel packet and its data.
    std::string channel_packet(uint8_t ch, uint8_t type, const std::string &data)
    {
        zyr_stream_ch_pkt_hdr_t h = {};
        h.id = ch;
        h.type = type;
        h.seq_id = seq++;
        h.data_size = (uint32_t)data.size();
        return std::string((const char *)&h, sizeof(h)) + data;
    }
    // A channel packet (test channel 'T' unless named) in one DATA packet.
    std::string data_packet(uint8_t type, const std::string &data, uint8_t ch = 'T')
    {
        return sealed(0x00, channel_packet(ch, type, data));
    }
    // A channel packet as FRAGMENT packets, the header alone first, as a node cuts it; the last
    // `short_by` bytes of the data are left out (the reassembly stays unfinished).
    std::string fragments(uint8_t type, const std::string &data, size_t short_by = 0, uint8_t ch = 'T')
    {
        const std::string whole = channel_packet(ch, type, data);
        auto piece = [&](size_t at, size_t n) {
            return sealed(0x01, le(n, 4) + le(at, 4) + le(whole.size(), 4) + whole.substr(at, n));
        };
        std::string out = piece(0, ZYR_STREAM_CH_HDR_SIZE);
        for (size_t at = ZYR_STREAM_CH_HDR_SIZE; at + short_by < whole.size();) {
            size_t n = std::min<size_t>(ZYR_STREAM_CH_PKT_MAX, whole.size() - short_by - at);
            out += piece(at, n);
            at += n;
        }
        return out;
    }
    // The 46-byte SERVICE packet naming a session id, not enciphered.
    std::string service_packet(uint32_t id) const { return header(9, 0xFF) + le(id, 4) + std::string(5, '\0'); }
    bool write(const std::string &bytes) const
    {
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            off += (size_t)n;
        }
        return true;
    }
    // Reads and drops what the node has sent so far (not waiting); its byte count.
    size_t drain() const
    {
        size_t total = 0;
        char buf[65536];
        for (;;) {
            ssize_t n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
            if (n <= 0)
                return total;
            total += (size_t)n;
        }
    }
    // What the node has sent by now, waiting at most ms for its first byte: the channel packets
    // of its whole DATA packets (keepalives and the rest are passed over). False once the node's
    // end is closed.
    bool read(int ms, std::vector<received_packet> *out)
    {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, ms) > 0) {
            char buf[65536];
            for (;;) {
                ssize_t n = recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
                if (n > 0) {
                    in.append(buf, (size_t)n);
                    continue;
                }
                if (n == 0)
                    return false;
                if (errno != EINTR)
                    break;
            }
        }
        while (in.size() >= ZYR_STREAM_PKT_HDR_SIZE) {
            if (in.compare(0, c_sig.size(), c_sig)) {
                in.erase(0, 1);  // the node writes whole packets; nothing else starts here
                continue;
            }
            zyr_stream_pkt_hdr_t h;
            memcpy(&h, in.data(), sizeof(h));
            if (in.size() < ZYR_STREAM_PKT_HDR_SIZE + (size_t)h.size)
                break;
            if ((h.type == ZYR_STREAM_PKT_DATA || h.type == ZYR_STREAM_PKT_FRAGMENT) && h.size) {
                std::string plain(zyr_enc_decode_out_size(key, h.size, ZYR_ENC_DATA_RAW) + 1, '\0');
                plain.resize(zyr_enc_decode(key, in.data() + ZYR_STREAM_PKT_HDR_SIZE, h.size, plain.data(),
                                            plain.size(), ZYR_ENC_DATA_RAW));
                if (h.type == ZYR_STREAM_PKT_FRAGMENT) {
                    // Pieces in order (size, offset, whole size, bytes), as the node cuts them.
                    uint32_t n = 0, at = 0, whole = 0;
                    if (plain.size() < 12) {
                        in.erase(0, ZYR_STREAM_PKT_HDR_SIZE + (size_t)h.size);
                        continue;
                    }
                    memcpy(&n, plain.data(), 4);
                    memcpy(&at, plain.data() + 4, 4);
                    memcpy(&whole, plain.data() + 8, 4);
                    if (at == 0)
                        frag.clear();
                    if (at == frag.size())
                        frag.append(plain, 12, std::min<size_t>(n, plain.size() - 12));
                    in.erase(0, ZYR_STREAM_PKT_HDR_SIZE + (size_t)h.size);
                    if (frag.size() < whole || !whole)
                        continue;
                    plain.swap(frag);
                    frag.clear();
                }
                zyr_stream_ch_pkt_hdr_t ch;
                if (plain.size() >= sizeof(ch)) {
                    memcpy(&ch, plain.data(), sizeof(ch));
                    if (plain.size() - sizeof(ch) >= ch.data_size)
                        out->push_back({ch.id, ch.type, plain.substr(sizeof(ch), ch.data_size)});
                }
                if (h.type == ZYR_STREAM_PKT_FRAGMENT)
                    continue;  // its bytes were taken off above
            }
            in.erase(0, ZYR_STREAM_PKT_HDR_SIZE + (size_t)h.size);
        }
        return true;
    }
};

// ---- a peer that dials a node's listener as the encrypted client does ----

// Sends the whole text; false on a failure.
inline bool send_all(int fd, const std::string &bytes)
{
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        off += (size_t)n;
    }
    return true;
}

// Reads until the text holds `until` (or, empty, until the node closes), within the scaled ms.
inline std::string recv_until(int fd, const std::string &until, int ms = 5000)
{
    std::string in;
    auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(ms));
    while (std::chrono::steady_clock::now() < end && (until.empty() || in.find(until) == std::string::npos)) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        char buf[8192];
        ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        in.append(buf, (size_t)n);
    }
    return in;
}

// A TCP connection to "host:port" from the loopback address `source`; -1 when none. A small
// window when `small_window`: a receive buffer of 16 KiB and segments of 1 KiB, so that the
// sender's system buffers grow little and what the peer does not read stays with the sender.
inline int connect_to(const std::string &host_port, const std::string &source = "127.0.0.1", bool small_window = false)
{
    const size_t colon = host_port.rfind(':');
    sockaddr_in src = {}, dst = {};
    src.sin_family = dst.sin_family = AF_INET;
    dst.sin_port = htons((uint16_t)std::stoi(host_port.substr(colon + 1)));
    if (inet_pton(AF_INET, host_port.substr(0, colon).c_str(), &dst.sin_addr) != 1 ||
        inet_pton(AF_INET, source.c_str(), &src.sin_addr) != 1)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int rcvbuf = 16384, mss = 1024;
    if (fd < 0 ||
        (small_window && (setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof(rcvbuf)) != 0 ||
                          setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &mss, sizeof(mss)) != 0)) ||
        bind(fd, (sockaddr *)&src, sizeof(src)) != 0 || connect(fd, (sockaddr *)&dst, sizeof(dst)) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

inline std::string b64(const std::string &in, zyr_enc_data_type_t kind = ZYR_ENC_DATA_BASE64)
{
    std::string out(ZYR_ENC_BASE64_ENCODE_SIZE(in.size()) + 1, '\0');
    out.resize(zyr_enc_base64_encode(in.data(), in.size(), out.data(), kind));
    return out;
}

inline std::string unb64(const std::string &in)
{
    std::string out(ZYR_ENC_BASE64_DECODE_SIZE(in.size()) + 3, '\0');
    out.resize(zyr_enc_base64_decode(in.data(), in.size(), out.data(), ZYR_ENC_DATA_BASE64));
    return out;
}

// One request on a connection of its own from the source address, answered and closed by the
// node: the answer's body (empty when the status is not 200).
// split_ms: the request goes in two halves that far apart (a peer whose first packets come late).
inline std::string http_exchange(const std::string &host_port, const std::string &request,
                                 const std::string &source = "127.0.0.1", int split_ms = 0)
{
    int fd = connect_to(host_port, source);
    if (fd < 0)
        return "";
    bool sent = true;
    if (split_ms) {
        sent = send_all(fd, request.substr(0, request.size() / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(split_ms));
        sent = sent && send_all(fd, request.substr(request.size() / 2));
    } else {
        sent = send_all(fd, request);
    }
    std::string answer = sent ? recv_until(fd, "") : "";
    close(fd);
    if (answer.rfind("HTTP/1.1 200", 0) != 0)
        return "";
    const size_t body = answer.find("\r\n\r\n");
    return body == std::string::npos ? "" : answer.substr(body + 4);
}

inline std::string json_str(const std::string &text, const char *key)
{
    json_object *o = json_tokener_parse(text.c_str()), *v = nullptr;
    std::string out = o && json_object_object_get_ex(o, key, &v) && json_object_is_type(v, json_type_string)
                          ? json_object_get_string(v)
                          : "";
    json_object_put(o);
    return out;
}

struct dialled {
    int fd = -1;
    zyr_enc_key_t *stream_key = nullptr;  // the caller's (a peer takes it)
    std::string error;
};

// How a dial goes beyond its defaults: the source address of its connections, a wait between
// the key exchange and the stream request (a peer a few round trips away), a call with the key
// id once the session is made (a stranger who read it on the wire may act then), and a small
// window on the stream connection (connect_to).
struct dial_options {
    std::string source = "127.0.0.1";
    int wait_ms = 0;
    std::function<void(const std::string &key_id)> on_session;
    bool small_window = false;
    int split_ms = 0;  // the key exchange sent in two halves this far apart
};

// Reaches the node listening on host_port as the encrypted client does: the key exchange
// signed with `cert` (its address is the peer's), the stream request for `channels`, and the
// stream connection, whose descriptor and stream key it returns. The node's answer must carry
// the signature of node_addr's key.
inline dialled dial(const std::string &host_port, zyr_cert_t *cert, uint64_t node_addr, const std::string &channels,
                    const dial_options &opt = {})
{
    dialled out;
    zyr_enc_key_t *kex = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_KYBER, nullptr, 0, nullptr, 0, 32);
    const std::string pkey((const char *)kex->public_key, kex->public_key_size);
    zyr_sign_t *sign = zyr_sign_create(cert->enc_key, pkey.data(), pkey.size());
    const std::string body = b64(pkey + std::string((const char *)sign, zyr_sign_get_size(sign)));
    free(sign);
    const std::string target = std::string("/enc_init/") + zyr_client_get_enc_init_segment() +
                               "?enc_type=6,pkey_exchange_type=23,pkey_exchange_size=" + std::to_string(pkey.size()) +
                               ",block_key_size=32,protocol_version=26,sign_count=1";
    const std::string reply = http_exchange(host_port, "POST " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                                           std::to_string(body.size()) + "\r\n\r\n" + body, opt.source,
                                      opt.split_ms);
    const std::string key_id = unb64(json_str(reply, "encrypt_id")), answer = unb64(json_str(reply, "encrypt_msg"));
    const std::string node_sign = unb64(json_str(reply, "node_sign"));
    zyr_enc_key_t *session = nullptr;
    if (!key_id.empty() && !answer.empty() &&
        kex->gen_alice_shared_key(kex, kex->private_key, answer.size(), (uint8_t *)answer.data()))
        session = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, kex->private_key, kex->private_key_size,
                                           key_id.data(), key_id.size(), 32);
    zyr_enc_key_delete(kex);
    if (!session) {
        out.error = "no session: " + reply;
        return out;
    }
    if (opt.on_session)
        opt.on_session(key_id);
    if (opt.wait_ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(opt.wait_ms));
    if (node_sign.size() <= ZYR_SIGN_HEADER_SIZE ||
        zyr_sign_verify((const zyr_sign_t *)node_sign.data(), answer.data(), answer.size()) != 0 ||
        zyr_stream_node_addr_from_sign((const zyr_sign_t *)node_sign.data()).uint64 != node_addr) {
        zyr_enc_key_delete(session);
        out.error = "the answer is not signed by the node";
        return out;
    }
    auto seal = [&](const std::string &plain) {
        std::string c(zyr_enc_code_out_size(session, plain.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
        c.resize(zyr_enc_code(session, plain.data(), plain.size(), c.data(), c.size(), ZYR_ENC_DATA_RAW));
        return c;
    };
    const std::string sub = b64(seal("channels=" + channels + ",enc_type=6,enc_key_size=32,enc_headers=0"),
                                ZYR_ENC_DATA_BASE64_URL);
    const std::string query = b64(seal("type=tcp,maxconn=4"), ZYR_ENC_DATA_BASE64_URL);
    const std::string ctl_body = seal("26");
    const std::string ctl = http_exchange(host_port, "POST /stream_ctl/" + sub + "?" + query +
                                                         " HTTP/1.1\r\nHost: x\r\nKeyID: " + key_id +
                                                         "\r\nContent-Length: " + std::to_string(ctl_body.size()) +
                                                         "\r\n\r\n" + ctl_body, opt.source);
    std::string plain(zyr_enc_decode_out_size(session, ctl.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    plain.resize(ctl.empty() ? 0 : zyr_enc_decode(session, ctl.data(), ctl.size(), plain.data(), plain.size(), ZYR_ENC_DATA_RAW));
    zyr_enc_key_delete(session);
    std::istringstream fields(plain);
    uint32_t stream_id = 0;
    std::string stream_key;
    if (!(fields >> stream_id >> stream_key) || !stream_id) {
        out.error = "no stream: \"" + plain + "\"";
        return out;
    }
    out.fd = connect_to(host_port, opt.source, opt.small_window);
    if (out.fd < 0 ||
        !send_all(out.fd, "GET /stream/globaldb?session_id=" + std::to_string(stream_id) + " HTTP/1.1\r\nHost: x\r\n\r\n") ||
        recv_until(out.fd, "\r\n\r\n").rfind("HTTP/1.1 200 OK\r\n\r\n", 0) != 0) {
        if (out.fd >= 0)
            close(out.fd);
        out.fd = -1;
        out.error = "the stream connection was refused";
        return out;
    }
    out.stream_key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, stream_key.data(), stream_key.size(), nullptr, 0, 32);
    return out;
}

// A peer on a stream dialled to node i's listener (ZyrTestNodes::listen, before the start) under
// a key made from the seed, asking for the channels: its address is the key's (its `self`), its
// packets are numbered from 1. The options say where its connections come from (a peer of a
// crowd takes a source address of its own, and an address group of its own, so that the
// listener's shares per source and per group leave each its stream). Empty, with the reason in
// *error, when the dial failed.
inline std::unique_ptr<peer> dial_as(ZyrTestNodes &nodes, size_t i, const std::string &seed, const std::string &channels,
                                     std::string *error = nullptr, const dial_options &opt = {})
{
    zyr_cert_t *cert = zyr_cert_generate_mem_with_seed(seed.c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed.data(), seed.size());
    zyr_sign_t *probe = cert ? zyr_sign_create(cert->enc_key, "x", 1) : nullptr;
    const uint64_t addr = probe ? zyr_stream_node_addr_from_sign(probe).uint64 : 0;
    free(probe);
    dialled d =
        cert ? dial(nodes.listen(i), cert, nodes.addr(i), channels, opt) : dialled{-1, nullptr, "no certificate"};
    zyr_cert_delete(cert);
    if (d.fd < 0) {
        if (error)
            *error = d.error + "\n" + nodes.logTail(i, 30);
        return nullptr;
    }
    auto p = std::make_unique<peer>(d.fd, addr, nodes.addr(i), d.stream_key);
    p->seq = 1;  // a number at or below the last one is a replay
    return p;
}

}  // namespace outside
