// Arbitrary bytes against the stream packet reader and the handshake reply reader.
//
// The first byte picks the target:
//   0: the bytes as they come off the wire, into a stream's input buffer;
//   1: records (type u8, length u16 little-endian, bytes), each enciphered with the stream's key
//      and framed as a stream packet of that type, so that the channel header checks, the
//      fragment reassembly and the channel dispatch see chosen plaintexts; a record of the
//      SERVICE type becomes a SERVICE packet naming the session of another stream beside it,
//      whose key is used once the fuzzed stream is gone (a session taken over and freed with
//      the wrong stream shows up as a use after free);
//   2: a handshake reply, and the node signature check of the answer it names.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_client_pvt.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

namespace {

bool s_packet_in(zyr_stream_ch_t *a_ch, void *a_pkt) {
    // Touch every byte the header claims, so that a wrong size shows up as an overread.
    zyr_stream_ch_pkt_t *l_pkt = (zyr_stream_ch_pkt_t *)a_pkt;
    uint8_t l_sum = 0;
    for (uint32_t i = 0; i < l_pkt->hdr.data_size; i++) l_sum = (uint8_t)(l_sum + l_pkt->data[i]);
    (void)a_ch;
    return (l_pkt->hdr.type ^ l_sum) & 1;
}

void s_notify(zyr_stream_ch_t *, uint8_t, const void *, size_t, void *) {}

zyr_enc_key_t *s_key() {
    static const char c_secret[] = "0123456789abcdef0123456789abcdef";
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, c_secret, 32, "fuzz", 4, 32);
}

// A stream on an unbound socket with a session of the table and channels 'A' and 'B'.
zyr_stream_t *s_stream_new(zyr_stream_worker_t *a_sw) {
    zyr_events_socket_callbacks_t l_cb = {};
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(-1, &l_cb);
    zyr_stream_t *l_stream = zyr_stream_new_es_client(l_es, nullptr, false);
    l_es->_inheritor = l_stream;
    l_stream->stream_worker = a_sw;
    l_stream->session = zyr_stream_session_pure_new();
    l_stream->session->key = s_key();
    zyr_stream_ch_new(l_stream, 'A');
    zyr_stream_ch_new(l_stream, 'B');
    return l_stream;
}

void s_feed_stream(const uint8_t *a_data, size_t a_size, bool a_records) {
    zyr_stream_worker_t *l_sw = zyr_stream_worker_new(nullptr);
    zyr_stream_t *l_stream = s_stream_new(l_sw), *l_other = s_stream_new(l_sw);
    zyr_events_socket_t *l_es = l_stream->esocket;

    std::string l_wire;
    if (!a_records) {
        l_wire.assign((const char *)a_data, a_size);
    } else {
        static const uint8_t c_sig[8] = {0xA0, 0x95, 0x96, 0xA9, 0x9E, 0x5C, 0xFB, 0xFA};
        size_t l_off = 0;
        while (l_off + 3 <= a_size) {
            uint8_t l_type = a_data[l_off];
            size_t l_len = a_data[l_off + 1] | (a_data[l_off + 2] << 8);
            l_off += 3;
            if (l_len > a_size - l_off) l_len = a_size - l_off;
            std::string l_cipher(zyr_enc_code_out_size(l_stream->session->key, l_len, ZYR_ENC_DATA_RAW) + 1, '\0');
            l_cipher.resize(zyr_enc_code(l_stream->session->key, a_data + l_off, l_len, l_cipher.data(), l_cipher.size(),
                                         ZYR_ENC_DATA_RAW));
            l_off += l_len;
            zyr_stream_pkt_hdr_t l_hdr = {};
            memcpy(l_hdr.sig, c_sig, 8);
            l_hdr.size = (uint32_t)l_cipher.size();
            l_hdr.type = l_type;
            if (l_type == ZYR_STREAM_PKT_SERVICE) {
                l_cipher.assign(ZYR_STREAM_SERVICE_PAYLOAD_SIZE, '\0');
                memcpy(l_cipher.data(), &l_other->session->id, sizeof(uint32_t));
                l_hdr.size = ZYR_STREAM_SERVICE_PAYLOAD_SIZE;
            }
            l_wire.append((const char *)&l_hdr, sizeof(l_hdr)).append(l_cipher);
        }
    }
    // Delivered in pieces, as reads from a socket would bring it.
    size_t l_pos = 0;
    while (l_pos < l_wire.size() && l_es->_inheritor) {
        size_t l_piece = std::min<size_t>(l_wire.size() - l_pos, 7000);
        if (l_es->buf_in_size + l_piece > l_es->buf_in_capacity) break;
        memcpy(l_es->buf_in + l_es->buf_in_size, l_wire.data() + l_pos, l_piece);
        l_es->buf_in_size += (uint32_t)l_piece;
        l_pos += l_piece;
        size_t l_used = zyr_stream_data_proc_read(l_stream);
        zyr_events_socket_shrink_buf_in(l_es, l_used);
        l_es->buf_out_size = 0;  // keepalive answers
    }
    zyr_stream_delete_unsafe(l_stream);
    // The stream beside it still has its session, whole.
    uint8_t l_probe[16] = {0}, l_out[64];
    if (l_other->session && l_other->session->key)
        zyr_enc_code(l_other->session->key, l_probe, sizeof(l_probe), l_out, sizeof(l_out), ZYR_ENC_DATA_RAW);
    zyr_stream_delete_unsafe(l_other);
    zyr_stream_worker_delete(l_sw);
}

void s_feed_handshake(const uint8_t *a_data, size_t a_size) {
    zyr_client_enc_init_reply_t l_reply;
    if (zyr_client_enc_init_reply_parse(a_data, a_size, &l_reply) != 0) return;
    if (l_reply.encrypt_msg) {
        size_t l_len = strlen(l_reply.encrypt_msg);
        std::string l_answer(ZYR_ENC_BASE64_DECODE_SIZE(l_len) + 2, '\0');
        l_answer.resize(zyr_enc_base64_decode(l_reply.encrypt_msg, l_len, l_answer.data(), ZYR_ENC_DATA_BASE64));
        zyr_stream_node_addr_t l_uplink = {0}, l_signer;
        zyr_client_node_sign_check(l_reply.node_sign, l_answer.data(), l_answer.size(), l_uplink, &l_signer);
    }
    zyr_client_enc_init_reply_clear(&l_reply);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    zyr_stream_ch_proc_add('A', nullptr, nullptr, s_packet_in, nullptr);
    zyr_stream_ch_proc_add('B', nullptr, nullptr, s_packet_in, nullptr);
    (void)s_notify;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size) {
    if (a_size < 1 || a_size > 200000) return 0;
    switch (a_data[0] % 3) {
    case 0: s_feed_stream(a_data + 1, a_size - 1, false); break;
    case 1: s_feed_stream(a_data + 1, a_size - 1, true); break;
    default: s_feed_handshake(a_data + 1, a_size - 1); break;
    }
    return 0;
}
