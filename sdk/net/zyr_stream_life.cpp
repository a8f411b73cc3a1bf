// A stream's life over its parts: how a stream is made and joins its worker, what becomes of
// each whole packet the loop below reads (the sequence number and the channel of a DATA packet,
// a FRAGMENT's piece to the reassembly, KEEPALIVE and ALIVE to the keep-alive, SERVICE to the
// session table), and what its parts let go when it is deleted. The loop (zyr_stream.cpp) calls
// none of this by name: it reads the three callbacks installed here before the first stream is
// made (zyr_stream_set_parts). See zyr_stream.h for the format and threads.
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_accounting.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_keepalive.h"
#include "sdk/net/zyr_stream_reassembly.h"
#include "sdk/net/zyr_stream_session.h"

#define LOG_TAG "zyr_stream"

namespace {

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

// The loop reads a stream's input: its socket may have sent since it was last seen.
void s_read_begin(zyr_stream_t *a_stream) { zyr_stream_out_update_unsafe(a_stream); }

// One whole packet the loop read (its header and a payload of hdr.size bytes): to the part its
// type names. A part may delete or close the stream.
void s_packet_in(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt) {
    zyr_events_socket_t *l_es = a_stream->esocket;
    switch (a_pkt->hdr.type) {
    case ZYR_STREAM_PKT_DATA: {
        uint8_t *l_plain = nullptr;
        size_t l_plain_size = s_decode_payload(a_stream, a_pkt, &l_plain);
        bool l_taken = l_plain_size && s_stream_proc_channel_pkt(a_stream, (zyr_stream_ch_pkt_t *)l_plain, l_plain_size);
        if (!l_plain_size)
            zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING,
                                     "Input: decoded size %zu is lesser than size of packet header %zu",
                                     l_plain_size, sizeof(zyr_stream_ch_pkt_hdr_t));
        if (!l_taken && l_es->_inheritor) zyr_stream_reassembly_reset(a_stream);  // a dropped packet ends a reassembly
        free(l_plain);
    } break;
    case ZYR_STREAM_PKT_FRAGMENT: s_stream_proc_fragment(a_stream, a_pkt); break;
    case ZYR_STREAM_PKT_KEEPALIVE:
    case ZYR_STREAM_PKT_ALIVE: zyr_stream_keepalive_in_unsafe(a_stream, a_pkt->hdr.type); break;
    case ZYR_STREAM_PKT_SERVICE: s_stream_proc_service(a_stream, a_pkt); break;
    default: zyr_stream_log_malformed(a_stream, ZYR_LOG_WARNING, "Unknown header type"); break;
    }
}

// The stream is being deleted: it leaves the list and the node's output count, its timer stops,
// its channels and its own session go, and its reassembly leaves the account.
void s_end(zyr_stream_t *a_stream) {
    zyr_stream_list_remove(a_stream);
    zyr_stream_out_forget(a_stream);
    zyr_stream_keepalive_stop(a_stream);
    a_stream->esocket_uuid = 0;
    while (a_stream->channel_count) zyr_stream_ch_delete(a_stream->channel[a_stream->channel_count - 1]);
    if (a_stream->session) {
        zyr_stream_session_close_own(a_stream->session);
        a_stream->session = nullptr;
    }
    zyr_stream_reassembly_reset(a_stream);
}

const zyr_stream_parts_t c_parts = {s_read_begin, s_packet_in, s_end};

// Before the first stream is made, whoever makes it: every stream is made here.
void s_parts_install() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { zyr_stream_set_parts(&c_parts); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------

zyr_stream_t *zyr_stream_new_es_client(zyr_events_socket_t *a_es, const zyr_stream_node_addr_t *a_addr,
                                       bool a_authorized) {
    zyr_return_val_if_fail(a_es, nullptr);
    s_parts_install();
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
    s_parts_install();
    zyr_stream_t *l_stream = s_stream_alloc(a_es);
    if (!l_stream) return nullptr;
    a_es->_inheritor = l_stream;
    zyr_stream_add_to_list(l_stream);
    log_it(ZYR_LOG_NOTICE, "New stream instance udp");
    return l_stream;
}
