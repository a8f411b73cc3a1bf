// A peer of the test's own at its end of a --link pair (ZyrTestNodes::linkOutside): it speaks
// the stream format with the key both ends of a test node link derive from the two addresses,
// and writes whatever packets the test makes, well formed or not; it reads only when asked
// (drain, or read: the channel packets the node sent, fragmented ones put together). Header only; use one peer from one thread.
// Beside it, two readers of what a test node tells (its link entries, its log).
#pragma once

#include <sys/socket.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/crypto/zyr_enc_key.h"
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

    peer(int a_fd, uint64_t a_self, uint64_t a_node) : fd(a_fd), self(a_self), node(a_node)
    {
        uint64_t lo = std::min(a_self, a_node), hi = std::max(a_self, a_node);
        uint8_t seed[16];
        memcpy(seed, &lo, 8);
        memcpy(seed + 8, &hi, 8);
        static const char c_secret[] = "zyr test node link";
        key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, c_secret, sizeof(c_secret) - 1, seed, sizeof(seed), 32);
    }
    ~peer() { zyr_enc_key_delete(key); }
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

}  // namespace outside
