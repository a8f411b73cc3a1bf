// Streams: the packet loop (framing, deciphering, sequence numbers, the channel a packet is for)
// and a stream's life on its worker, on top of the stream's parts. The record's helpers (the
// stream behind a socket, the debug switches, the socket being read) are in
// zyr_stream_record.cpp; the list of streams, the table of authorized streams, the output held
// for links, a packet's write and the close in zyr_stream_accounting.cpp; the keep-alive and the
// pace of the malformed-input log in zyr_stream_keepalive.cpp, the reassembly of fragmented
// packets in zyr_stream_reassembly.cpp, the session table in zyr_stream_session.cpp. See
// zyr_stream.h for the format and threads.
#include "sdk/net/zyr_stream.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_keepalive.h"
#include "sdk/net/zyr_stream_accounting.h"
#include "sdk/net/zyr_stream_reassembly.h"
#include "sdk/net/zyr_stream_record.h"
#include "sdk/net/zyr_stream_session.h"

#define LOG_TAG "zyr_stream"

namespace {

std::mutex s_stream_workers_mutex;
// Stream workers of reactor workers live as long as the process; this list releases them at exit.
struct stream_worker_list {
    std::vector<zyr_stream_worker_t *> items;
    ~stream_worker_list() {
        for (zyr_stream_worker_t *l_sw : items) zyr_stream_worker_delete(l_sw);
    }
};
stream_worker_list s_stream_workers;
void s_esocket_callback_worker_assign(zyr_events_socket_t *a_es, zyr_worker_t *a_worker) {
    if (!a_es->was_assigned) return;  // only a move to another worker
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) {
        log_it(ZYR_LOG_DEBUG, "Skip worker assign callback for events socket 0x%08llX (stream teardown in progress)",
               (unsigned long long)a_es->uuid);
        return;
    }
    zyr_stream_add_to_list(l_stream);
    zyr_stream_keepalive_start(l_stream, a_worker);
}

void s_esocket_callback_worker_unassign(zyr_events_socket_t *a_es, zyr_worker_t *) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) {
        log_it(ZYR_LOG_DEBUG, "Skip worker unassign callback for events socket 0x%08llX (stream teardown in progress)",
               (unsigned long long)a_es->uuid);
        return;
    }
    zyr_stream_list_remove(l_stream);
    zyr_stream_keepalive_stop(l_stream);
}

zyr_stream_t *s_stream_alloc(zyr_events_socket_t *a_es) {
    zyr_stream_t *l_stream = (zyr_stream_t *)calloc(1, sizeof(zyr_stream_t));
    if (!l_stream) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_stream->esocket = a_es;
    l_stream->esocket_uuid = a_es->uuid;
    if (a_es->worker) l_stream->stream_worker = zyr_stream_worker_get(a_es->worker);
    return l_stream;
}

// One channel packet of a_size bytes at a_pkt (owned by the caller); false when it was dropped
// as malformed or replayed.
bool s_stream_proc_channel_pkt(zyr_stream_t *a_stream, zyr_stream_ch_pkt_t *a_pkt, size_t a_size) {
    if (a_size < sizeof(zyr_stream_ch_pkt_hdr_t)) {
        zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                 "Input: decoded size %zu is lesser than size of packet header %zu",
                                 a_size, sizeof(zyr_stream_ch_pkt_hdr_t));
        return false;
    }
    if ((size_t)a_pkt->hdr.data_size + sizeof(zyr_stream_ch_pkt_hdr_t) != a_size) {
        zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                 "Input: decoded packet has bad size = %zu, decoded size = %zu",
                                 (size_t)a_pkt->hdr.data_size + sizeof(zyr_stream_ch_pkt_hdr_t), a_size);
        return false;
    }
    uint64_t l_seq = a_pkt->hdr.seq_id;
    if (l_seq || a_stream->client_last_seq_id_packet) {
        if (zyr_stream_get_debug())
            log_it(ZYR_LOG_DEBUG, "Current seq_id: %llu, last: %zu", (unsigned long long)l_seq,
                   (size_t)a_stream->client_last_seq_id_packet);
        if (l_seq <= a_stream->client_last_seq_id_packet) {
            // The last number stays where it was: lowering it would let older packets that
            // follow the replayed one through as if they were new.
            zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                     "Packet replay detected, seq_id: %llu", (unsigned long long)l_seq);
            return false;
        }
        if (l_seq == UINT64_MAX) {
            // Nothing could follow it: every later packet would be a replay and the link would
            // carry nothing more while it looked up. No sender counts that far.
            log_it(ZYR_LOG_WARNING, "Link to node %s: sequence number %llu leaves no room for another packet, closing it",
                   zyr_stream_node_addr_to_str_static_(a_stream->node).s, (unsigned long long)l_seq);
            zyr_stream_close_unsafe(a_stream);
            return false;
        }
        if (l_seq != a_stream->client_last_seq_id_packet + 1)
            zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                     "Packet loss detected. Current seq_id: %llu, last seq_id: %zu",
                                     (unsigned long long)l_seq, (size_t)a_stream->client_last_seq_id_packet);
        a_stream->client_last_seq_id_packet = l_seq;
    }
    zyr_stream_ch_t *l_ch = zyr_stream_ch_by_id_unsafe(a_stream, a_pkt->hdr.id);
    if (!l_ch) {
        a_stream->unheard = true;  // its reassemblies go before those of links whose packets are waited for
        zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                 "Input: unprocessed channel packet id '%c'", (char)a_pkt->hdr.id);
        return true;
    }
    zyr_events_socket_t *l_es = a_stream->esocket;
    l_ch->stat_recv += a_pkt->hdr.data_size;
    bool l_notify = l_ch->proc && l_ch->proc->packet_in_callback ? l_ch->proc->packet_in_callback(l_ch, a_pkt) : false;
    if (!l_es->_inheritor) return true;  // the callback deleted the stream
    if (zyr_stream_get_dump_packet_headers())
        log_it(ZYR_LOG_INFO, "Income channel packet: id='%c' size=%u type=0x%02X seq_id=0x%016llX enc_type=0x%02X",
               (char)a_pkt->hdr.id, a_pkt->hdr.data_size, a_pkt->hdr.type, (unsigned long long)a_pkt->hdr.seq_id,
               a_pkt->hdr.enc_type);
    if (l_notify && !l_ch->closing)
        zyr_stream_ch_run_notifiers_unsafe(l_ch, ZYR_STREAM_CH_NOTIFY_PACKET_IN, a_pkt->hdr.type, a_pkt->data,
                                           a_pkt->hdr.data_size);
    return true;
}

// Deciphers a DATA or FRAGMENT payload into a new buffer; 0 when nothing came out.
size_t s_decode_payload(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt, uint8_t **a_out) {
    *a_out = nullptr;
    if (!a_stream->session || !a_stream->session->key) return 0;
    size_t l_cap = zyr_enc_decode_out_size(a_stream->session->key, a_pkt->hdr.size, ZYR_ENC_DATA_RAW);
    if (!l_cap) return 0;
    uint8_t *l_buf = (uint8_t *)malloc(l_cap);
    if (!l_buf) {
        zyr_log_alloc_error();
        return 0;
    }
    size_t l_size = zyr_stream_pkt_read_unsafe(a_stream, a_pkt, l_buf, l_cap);
    if (!l_size) {
        free(l_buf);
        return 0;
    }
    *a_out = l_buf;
    return l_size;
}

// One FRAGMENT packet: its piece goes to the stream's reassembly, and the channel packet it
// completes to its channel.
void s_stream_proc_fragment(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt) {
    uint8_t *l_plain = nullptr;
    size_t l_size = s_decode_payload(a_stream, a_pkt, &l_plain);
    if (l_size < sizeof(zyr_stream_fragment_pkt_t) && zyr_stream_get_dump_packet_headers())
        log_it(ZYR_LOG_WARNING, "Input: can't decode packet size = %zu", (size_t)a_pkt->hdr.size);
    uint8_t *l_whole = nullptr;
    size_t l_full = 0;
    int l_rc = zyr_stream_reassembly_piece(a_stream, l_plain, l_size, &l_whole, &l_full);
    free(l_plain);
    if (l_rc != ZYR_STREAM_REASSEMBLY_WHOLE) return;
    s_stream_proc_channel_pkt(a_stream, (zyr_stream_ch_pkt_t *)l_whole, l_full);
    free(l_whole);
}

void s_stream_proc_service(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt) {
    if (a_pkt->hdr.size != ZYR_STREAM_SERVICE_PAYLOAD_SIZE) {
        zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING, "Input: incorrect service packet size %zu, estimated %zu",
                                 (size_t)a_pkt->hdr.size, (size_t)ZYR_STREAM_SERVICE_PAYLOAD_SIZE);
        return;
    }
    uint32_t l_id;
    memcpy(&l_id, a_pkt->data, sizeof(l_id));
    // A stream has one session for its life: taking another would leave its own behind and
    // share the other with the stream it belongs to, which frees it when it closes.
    if (a_stream->session) {
        zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                 "Stream to node %s has a session already, service packet for id %u refused",
                                 zyr_stream_node_addr_to_str_static_(a_stream->node).s, l_id);
        return;
    }
    zyr_stream_session_table_lock l_lock;
    zyr_stream_session_t *l_session = zyr_stream_session_id_unsafe(l_id);
    if (!l_session) {
        zyr_stream_log_malformed(a_stream, ZYR_LOG_ERROR, "No session id %u was found", l_id);
        return;
    }
    log_it(ZYR_LOG_INFO, "Session id %u was found with media_id = %d", l_id, l_session->media_id);
    if (zyr_stream_session_open(l_session) != 0) {
        zyr_stream_log_malformed(a_stream, ZYR_LOG_ERROR, "Can't open session id %u", l_id);
        return;
    }
    a_stream->session = l_session;
    if (l_session->create_empty) log_it(ZYR_LOG_INFO, "Session created empty");
    log_it(ZYR_LOG_INFO, "Opened stream session technical and data channels");
    bool l_write = false;
    for (size_t i = 0; i < sizeof(l_session->active_channel) && l_session->active_channel[i]; i++) {
        zyr_stream_ch_t *l_ch = zyr_stream_ch_new(a_stream, (uint8_t)l_session->active_channel[i]);
        if (l_ch && l_ch->ready_to_write) l_write = true;
    }
    zyr_events_socket_set_writable_unsafe_ex(a_stream->esocket, l_write, 0, nullptr);
    zyr_events_socket_set_readable_unsafe_ex(a_stream->esocket, true, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

zyr_stream_worker_t *zyr_stream_worker_new(zyr_worker_t *a_worker) {
    zyr_stream_worker_t *l_sw = (zyr_stream_worker_t *)calloc(1, sizeof(zyr_stream_worker_t));
    if (!l_sw) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_sw->worker = a_worker;
    pthread_rwlock_init(&l_sw->channels_rwlock, nullptr);
    l_sw->channels = new (std::nothrow) std::unordered_map<uint32_t, zyr_stream_ch_t *>();
    if (!l_sw->channels) {
        zyr_log_alloc_error();
        free(l_sw);
        return nullptr;
    }
    return l_sw;
}

void zyr_stream_worker_delete(zyr_stream_worker_t *a_sw) {
    if (!a_sw) return;
    delete (std::unordered_map<uint32_t, zyr_stream_ch_t *> *)a_sw->channels;
    pthread_rwlock_destroy(&a_sw->channels_rwlock);
    free(a_sw);
}

zyr_stream_worker_t *zyr_stream_worker_get(zyr_worker_t *a_worker) {
    if (!a_worker) return nullptr;
    std::lock_guard<std::mutex> l_lock(s_stream_workers_mutex);
    if (!a_worker->stream_worker) {
        zyr_stream_worker_t *l_sw = zyr_stream_worker_new(a_worker);
        if (!l_sw) return nullptr;
        try {
            s_stream_workers.items.push_back(l_sw);
        } catch (const std::bad_alloc &) {
            zyr_stream_worker_delete(l_sw);
            zyr_log_alloc_error();
            return nullptr;
        }
        a_worker->stream_worker = l_sw;
    }
    return (zyr_stream_worker_t *)a_worker->stream_worker;
}

zyr_stream_t *zyr_stream_new_es_client(zyr_events_socket_t *a_es, const zyr_stream_node_addr_t *a_addr,
                                       bool a_authorized) {
    zyr_return_val_if_fail(a_es, nullptr);
    zyr_stream_t *l_stream = s_stream_alloc(a_es);
    if (!l_stream) return nullptr;
    l_stream->is_client_to_uplink = true;
    if (a_addr) l_stream->node = *a_addr;
    l_stream->authorized = a_authorized;
    a_es->callbacks.worker_assign_callback = s_esocket_callback_worker_assign;
    a_es->callbacks.worker_unassign_callback = s_esocket_callback_worker_unassign;
    return l_stream;
}

zyr_stream_t *stream_new_udp(zyr_events_socket_t *a_es) {
    zyr_return_val_if_fail(a_es, nullptr);
    zyr_stream_t *l_stream = s_stream_alloc(a_es);
    if (!l_stream) return nullptr;
    a_es->_inheritor = l_stream;
    zyr_stream_add_to_list(l_stream);
    log_it(ZYR_LOG_NOTICE, "New stream instance udp");
    return l_stream;
}

void zyr_stream_delete_unsafe(zyr_stream_t *a_stream) {
    if (!a_stream) {
        log_it(ZYR_LOG_ERROR, "stream delete NULL instance");
        return;
    }
    zyr_stream_list_remove(a_stream);
    zyr_stream_out_forget(a_stream);
    zyr_stream_keepalive_stop(a_stream);
    a_stream->esocket_uuid = 0;
    while (a_stream->channel_count) zyr_stream_ch_delete(a_stream->channel[a_stream->channel_count - 1]);
    if (a_stream->session) {
        zyr_stream_session_close_own(a_stream->session);
        a_stream->session = nullptr;
    }
    zyr_events_socket_t *l_es = a_stream->esocket;
    if (l_es) {
        l_es->callbacks.delete_callback = nullptr;
        l_es->callbacks.worker_assign_callback = nullptr;
        l_es->callbacks.worker_unassign_callback = nullptr;
        l_es->_inheritor = nullptr;
        if (l_es == zyr_stream_reading_es() && l_es->context)
            l_es->flags |= ZYR_ES_FLAG_CLOSE | ZYR_ES_FLAG_KEEP_INHERITOR;  // the reactor removes it after the read
        else
            zyr_events_socket_remove_and_delete_unsafe(l_es, true);
    }
    zyr_stream_reassembly_reset(a_stream);
    free(a_stream->pkt_buf_in);
    free(a_stream);
    log_it(ZYR_LOG_NOTICE, "Stream connection is over");
}

size_t zyr_stream_pkt_read_unsafe(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt, void *a_out, size_t a_out_size) {
    zyr_return_val_if_fail(a_stream && a_pkt && a_out && a_stream->session && a_stream->session->key, 0);
    zyr_enc_key_t *l_key = a_stream->session->key;
    if (!l_key->dec_fast) return 0;
    return l_key->dec_fast(l_key, a_pkt->data, a_pkt->hdr.size, a_out, a_out_size);
}

size_t zyr_stream_data_proc_read(zyr_stream_t *a_stream) {
    if (!a_stream || !a_stream->esocket || !a_stream->esocket->buf_in) {
        zyr_log_sanity();
        return 0;
    }
    zyr_events_socket_t *l_es = a_stream->esocket;
    zyr_stream_out_update_unsafe(a_stream);  // the socket may have sent since
    zyr_events_socket_t *l_outer = zyr_stream_reading_es_swap(l_es);
    const uint8_t *l_buf = l_es->buf_in;
    size_t l_total = l_es->buf_in_size, l_pos = 0, l_consumed = 0;
    while (l_total - l_pos >= ZYR_STREAM_PKT_HDR_SIZE) {
        const uint8_t *l_hit = (const uint8_t *)memchr(l_buf + l_pos, c_zyr_stream_sig[0], l_total - l_pos);
        if (!l_hit) {
            // Nothing here can start a packet: every byte scanned is garbage.
            l_consumed = l_total;
            break;
        }
        // Bytes before a possible signature can never belong to a packet.
        l_pos = (size_t)(l_hit - l_buf);
        l_consumed = l_pos;
        if (l_total - l_pos < ZYR_STREAM_PKT_HDR_SIZE) break;
        if (memcmp(l_hit, c_zyr_stream_sig, sizeof(c_zyr_stream_sig)) != 0) {
            l_pos++;
            l_consumed = l_pos;
            continue;
        }
        zyr_stream_pkt_t *l_pkt = (zyr_stream_pkt_t *)(l_buf + l_pos);
        uint32_t l_size = l_pkt->hdr.size;
        if (l_size > ZYR_STREAM_PKT_PAYLOAD_LIMIT) {
            zyr_stream_log_malformed(a_stream, ZYR_LOG_ERROR, "Invalid packet size %u, dump it", l_size);
            l_pos += ZYR_STREAM_PKT_HDR_SIZE;
            l_consumed = l_pos;
            continue;
        }
        if (l_total - l_pos < ZYR_STREAM_PKT_HDR_SIZE + (size_t)l_size) break;
        if (zyr_stream_get_dump_packet_headers()) log_it(ZYR_LOG_DEBUG, "Processing full packet, size %zu", (size_t)l_size);
        a_stream->is_active = true;
        if (a_stream->session) __atomic_store_n(&a_stream->session->last_in_ms, zyr_clock_mono_ms(), __ATOMIC_RELAXED);
        switch (l_pkt->hdr.type) {
        case ZYR_STREAM_PKT_DATA: {
            uint8_t *l_plain = nullptr;
            size_t l_plain_size = s_decode_payload(a_stream, l_pkt, &l_plain);
            bool l_taken = l_plain_size && s_stream_proc_channel_pkt(a_stream, (zyr_stream_ch_pkt_t *)l_plain, l_plain_size);
            if (!l_plain_size)
                zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                         "Input: decoded size %zu is lesser than size of packet header %zu",
                                         l_plain_size, sizeof(zyr_stream_ch_pkt_hdr_t));
            if (!l_taken && l_es->_inheritor) zyr_stream_reassembly_reset(a_stream);  // a dropped packet ends a reassembly
            free(l_plain);
        } break;
        case ZYR_STREAM_PKT_FRAGMENT: s_stream_proc_fragment(a_stream, l_pkt); break;
        case ZYR_STREAM_PKT_KEEPALIVE:
        case ZYR_STREAM_PKT_ALIVE: zyr_stream_keepalive_in_unsafe(a_stream, l_pkt->hdr.type); break;
        case ZYR_STREAM_PKT_SERVICE: s_stream_proc_service(a_stream, l_pkt); break;
        default: zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING, "Unknown header type"); break;
        }
        l_pos += ZYR_STREAM_PKT_HDR_SIZE + l_size;
        l_consumed = l_pos;
        if (!l_es->_inheritor || a_stream->closing) break;  // a callback deleted or closed the stream
    }
    (void)zyr_stream_reading_es_swap(l_outer);
    if (zyr_stream_get_dump_packet_headers() && l_consumed) log_it(ZYR_LOG_DEBUG, "Processed %zu / %zu bytes", l_consumed, l_total);
    return l_consumed;
}

zyr_stream_node_addr_t zyr_stream_node_addr_from_sign(const zyr_sign_t *a_sign) {
    zyr_stream_node_addr_t l_addr = {0};
    if (!a_sign) {
        zyr_log_sanity();
        return l_addr;
    }
    zyr_hash_fast_t l_hash;
    if (!zyr_sign_get_pkey_hash(a_sign, &l_hash)) return l_addr;
    return zyr_stream_node_addr_from_pkey_hash(&l_hash);
}

zyr_stream_node_addr_t zyr_stream_node_addr_from_pkey_hash(const zyr_hash_fast_t *a_hash) {
    zyr_stream_node_addr_t l_addr = {0};
    if (!a_hash) return l_addr;
    uint16_t l_w[16];
    for (int i = 0; i < 16; i++) l_w[i] = (uint16_t)(a_hash->raw[2 * i] | (a_hash->raw[2 * i + 1] << 8));
    l_addr.uint64 = ((uint64_t)l_w[0] << 48) | ((uint64_t)l_w[1] << 32) | ((uint64_t)l_w[14] << 16) | l_w[15];
    return l_addr;
}
