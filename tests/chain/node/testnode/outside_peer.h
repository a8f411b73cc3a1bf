// The peer at the test's end of a --link pair (ZyrTestNodes::linkOutside): it speaks the stream
// format with the key both ends of a test node link derive from the two addresses, writes the
// packets a test makes as it likes, and reads the node's channel packets. Header only; use one
// peer from one thread.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

namespace outside_peer_test {

inline std::string le(uint64_t v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s.push_back((char)(v >> (8 * i)));
    return s;
}

const std::string c_sig("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8);

// One channel packet the node sent.
struct channel_packet {
    uint8_t channel = 0, type = 0;
    std::string data;
};

struct outside_peer {
    int fd;
    uint64_t self, node;
    uint64_t seq = 0;
    zyr_enc_key_t *key;
    std::string in;  // bytes read that make no whole packet yet

    outside_peer(int a_fd, uint64_t a_self, uint64_t a_node) : fd(a_fd), self(a_self), node(a_node)
    {
        uint64_t lo = std::min(a_self, a_node), hi = std::max(a_self, a_node);
        uint8_t seed[16];
        memcpy(seed, &lo, 8);
        memcpy(seed + 8, &hi, 8);
        static const char c_secret[] = "zyr test node link";
        key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, c_secret, sizeof(c_secret) - 1, seed, sizeof(seed), 32);
    }
    outside_peer(const outside_peer &) = delete;
    outside_peer &operator=(const outside_peer &) = delete;
    ~outside_peer() { zyr_enc_key_delete(key); }

    std::string header(uint32_t size, uint8_t type) const
    {
        return c_sig + le(size, 4) + le((uint64_t)time(nullptr), 8) + std::string(1, (char)type) + le(self, 8) + le(node, 8);
    }
    // A channel packet, enciphered.
    std::string channel_packet_bytes(uint8_t channel, uint8_t type, const std::string &data)
    {
        zyr_stream_ch_pkt_hdr_t h = {};
        h.id = channel;
        h.type = type;
        h.seq_id = seq++;
        h.data_size = (uint32_t)data.size();
        std::string plain = std::string((const char *)&h, sizeof(h)) + data;
        std::string cipher(zyr_enc_code_out_size(key, plain.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
        cipher.resize(zyr_enc_code(key, plain.data(), plain.size(), cipher.data(), cipher.size(), ZYR_ENC_DATA_RAW));
        return header((uint32_t)cipher.size(), ZYR_STREAM_PKT_DATA) + cipher;
    }
    // A packet of the test channel 'T'.
    std::string data_packet(uint8_t type, const std::string &data) { return channel_packet_bytes('T', type, data); }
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
    // What the node has sent by now, waiting at most ms for its first byte: the channel packets
    // of its whole DATA packets (keepalives and the rest are passed over). False once the node's
    // end is closed.
    bool read(int ms, std::vector<channel_packet> *out)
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
            if (h.type == ZYR_STREAM_PKT_DATA && h.size) {
                std::string plain(zyr_enc_decode_out_size(key, h.size, ZYR_ENC_DATA_RAW) + 1, '\0');
                plain.resize(zyr_enc_decode(key, in.data() + ZYR_STREAM_PKT_HDR_SIZE, h.size, plain.data(),
                                            plain.size(), ZYR_ENC_DATA_RAW));
                zyr_stream_ch_pkt_hdr_t ch;
                if (plain.size() >= sizeof(ch)) {
                    memcpy(&ch, plain.data(), sizeof(ch));
                    if (plain.size() - sizeof(ch) >= ch.data_size)
                        out->push_back({ch.id, ch.type, plain.substr(sizeof(ch), ch.data_size)});
                }
            }
            in.erase(0, ZYR_STREAM_PKT_HDR_SIZE + (size_t)h.size);
        }
        return true;
    }
};

}  // namespace outside_peer_test
