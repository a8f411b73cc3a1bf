// Streams: packet framing, enciphering, keepalives, the output held for links, the stream list
// and the table of authorized streams. The reassembly of fragmented packets is in
// zyr_stream_reassembly.cpp, the session table in zyr_stream_session.cpp. See zyr_stream.h for
// the format and threads.
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_link_manager.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_reassembly.h"
#include "sdk/net/zyr_stream_session.h"

#define LOG_TAG "zyr_stream"

const uint8_t c_zyr_stream_sig[8] = {0xA0, 0x95, 0x96, 0xA9, 0x9E, 0x5C, 0xFB, 0xFA};
zyr_stream_node_addr_t g_node_addr = {0};

static_assert(sizeof(zyr_stream_pkt_hdr_t) == ZYR_STREAM_PKT_HDR_SIZE, "stream packet header is 37 bytes");
static_assert(sizeof(zyr_stream_fragment_pkt_t) == ZYR_STREAM_FRAGMENT_HDR_SIZE, "fragment header is 12 bytes");

namespace {

bool s_debug = false;
bool s_dump_packet_headers = false;

pthread_rwlock_t s_streams_lock = PTHREAD_RWLOCK_INITIALIZER;
std::vector<zyr_stream_t *> s_streams;
std::unordered_map<uint64_t, zyr_stream_t *> s_authorized_streams;

std::mutex s_stream_workers_mutex;
// Stream workers of reactor workers live as long as the process; this list releases them at exit.
struct stream_worker_list {
    std::vector<zyr_stream_worker_t *> items;
    ~stream_worker_list() {
        for (zyr_stream_worker_t *l_sw : items) zyr_stream_worker_delete(l_sw);
    }
};
stream_worker_list s_stream_workers;
// Set by every new client (any thread), read by the workers.
std::atomic<zyr_stream_es_resolver_t> s_client_resolver{nullptr};

thread_local uint8_t s_pkt_buf[ZYR_STREAM_PKT_BUF_SIZE];
// The socket whose input this thread is reading: a callback that deletes its stream meanwhile
// must not free the socket under the reader's feet.
thread_local zyr_events_socket_t *s_reading_es = nullptr;

uint64_t s_now() { return zyr_clock_wall_s(); }

uint64_t s_now_ms() { return zyr_clock_mono_ms(); }

// Malformed input of a stream, logged at most once a ZYR_STREAM_MALFORMED_LOG_MS per stream: a
// peer that sends garbage cannot make the log grow faster than its own traffic. The next line
// says how many were held back.
__attribute__((format(printf, 3, 4))) void s_log_malformed(zyr_stream_t *a_stream, zyr_log_level a_level,
                                                          const char *a_format, ...) {
    uint64_t l_now = s_now_ms();
    if (a_stream->malformed_log_ms && l_now - a_stream->malformed_log_ms < ZYR_STREAM_MALFORMED_LOG_MS) {
        a_stream->malformed_held++;
        return;
    }
    char l_text[256];
    va_list l_ap;
    va_start(l_ap, a_format);
    vsnprintf(l_text, sizeof(l_text), a_format, l_ap);
    va_end(l_ap);
    if (a_stream->malformed_held)
        log_it(a_level, "%s (%u more malformed packets from node %s not logged)", l_text, a_stream->malformed_held,
               zyr_stream_node_addr_to_str_static_(a_stream->node).s);
    else
        log_it(a_level, "%s", l_text);
    a_stream->malformed_log_ms = l_now ? l_now : 1;
    a_stream->malformed_held = 0;
}

// Takes the streams lock; a recursive attempt is reported, not dead-locked.
bool s_lock(bool a_write) {
    int l_rc = a_write ? pthread_rwlock_wrlock(&s_streams_lock) : pthread_rwlock_rdlock(&s_streams_lock);
    if (l_rc == EDEADLK) log_it(ZYR_LOG_CRITICAL, "! Attempt to aquire streams lock recursively !");
    return l_rc == 0;
}
bool s_wrlock() { return s_lock(true); }
bool s_rdlock() { return s_lock(false); }

// ---- output held for links ----
// One lock over every stream's out_queued, out_unsent and out_released and their sum over the
// streams not released. Lock order: the streams lock first, then this one.
std::mutex s_out_mutex;
uint64_t s_out_total = 0;
// What streams released for a bound still hold until they are deleted (their worker frees it):
// copies queued before the release and their socket's unsent bytes.
uint64_t s_out_leaving = 0;

uint64_t s_out_held(const zyr_stream_t *a_stream) { return a_stream->out_queued + a_stream->out_unsent; }

// Under s_out_mutex, after what the stream holds changed from a_had: the time of its peer's last
// reading is now when its socket sent some (a_sent), when it begins to hold after holding
// nothing, and while it holds nothing.
void s_out_progress_locked(zyr_stream_t *a_stream, uint64_t a_had, bool a_sent) {
    if (a_sent || !a_had || !s_out_held(a_stream)) a_stream->out_read_ms = s_now_ms();
}

// A stream to close for what it holds, once the locks are left.
struct out_closing {
    zyr_worker_t *worker;
    uint64_t es_uuid;
    zyr_stream_node_addr_t node;
    uint64_t held, total;
    bool node_bound;  // for the node's bound, not its own
    uint64_t unread_ms = 0;  // for the node's bound: how long its peer had read nothing
};

// Under s_out_mutex: the stream counts no more (it is going).
void s_out_release_locked(zyr_stream_t *a_stream) {
    if (a_stream->out_released) return;
    a_stream->out_released = true;
    s_out_total -= s_out_held(a_stream);
    s_out_leaving += s_out_held(a_stream);
}

void s_out_mark_closing(zyr_stream_t *a_stream, bool a_node_bound, uint64_t a_held, std::vector<out_closing> *a_list) {
    a_list->push_back({a_stream->stream_worker ? a_stream->stream_worker->worker : nullptr, a_stream->esocket_uuid,
                       a_stream->node, a_held, s_out_total, a_node_bound});
    s_out_release_locked(a_stream);
}

// Under s_out_mutex, on the stream's worker: its socket's unsent bytes as they are now.
void s_out_seen_locked(zyr_stream_t *a_stream) {
    uint64_t l_now = a_stream->esocket ? a_stream->esocket->buf_out_size : 0;
    if (!a_stream->out_released) s_out_total = s_out_total - a_stream->out_unsent + l_now;
    else s_out_leaving = s_out_leaving - a_stream->out_unsent + l_now;
    const uint64_t l_had = s_out_held(a_stream);
    const bool l_sent = l_now < a_stream->out_unsent;
    a_stream->out_unsent = l_now;
    s_out_progress_locked(a_stream, l_had, l_sent);
}

// Under the streams lock (either mode) and s_out_mutex: room for a_add more bytes of a_stream
// (NULL: only the node's bound). Streams that must go for it are released and listed; false
// when a_stream is one of them or was released before.
bool s_out_make_room_locked(zyr_stream_t *a_stream, uint64_t a_add, std::vector<out_closing> *a_list) {
    if (a_stream) {
        if (a_stream->out_released) return false;
        if (s_out_held(a_stream) + a_add > ZYR_STREAM_OUT_LIMIT) {
            s_out_mark_closing(a_stream, false, s_out_held(a_stream), a_list);
            return false;
        }
    }
    // The link that has held bytes the longest since its peer last read goes first (equal
    // times: the one holding more); one whose peer reads at any steady rate read a moment ago.
    const uint64_t l_now = s_now_ms();
    while (s_out_total + a_add > ZYR_STREAM_OUT_TOTAL_LIMIT) {
        zyr_stream_t *l_pick = nullptr;
        uint64_t l_pick_held = 0, l_pick_since = 0;
        for (zyr_stream_t *l_s : s_streams) {
            if (l_s->out_released) continue;
            uint64_t l_held = s_out_held(l_s) + (l_s == a_stream ? a_add : 0);
            if (!l_held) continue;
            const uint64_t l_since = l_s == a_stream && !s_out_held(l_s) ? l_now : l_s->out_read_ms;
            if (!l_pick || l_since < l_pick_since || (l_since == l_pick_since && l_held > l_pick_held)) {
                l_pick = l_s;
                l_pick_held = l_held;
                l_pick_since = l_since;
            }
        }
        if (!l_pick) break;  // what is held belongs to streams not in the list yet
        s_out_mark_closing(l_pick, true, l_pick_held, a_list);
        a_list->back().unread_ms = l_now > l_pick_since ? l_now - l_pick_since : 0;
        if (l_pick == a_stream) return false;
    }
    return true;
}

// The read lock of the streams, unless this thread holds the write lock (then it may read the
// list as it is). True when it must be released.
bool s_out_streams_lock() { return pthread_rwlock_rdlock(&s_streams_lock) == 0; }

void s_out_close_callback(void *a_arg) {
    uint64_t *l_uuid = (uint64_t *)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, *l_uuid) : nullptr;
    zyr_stream_t *l_stream = l_es ? zyr_stream_get_from_es(l_es) : nullptr;
    if (l_stream) zyr_stream_close_unsafe(l_stream);
    free(l_uuid);
}

// Logs and closes what s_out_make_room_locked listed (a_self: the stream the caller writes on,
// on its worker, closed at once).
void s_out_close_listed(const std::vector<out_closing> &a_list, zyr_stream_t *a_self) {
    for (const out_closing &l_c : a_list) {
        if (l_c.node_bound)
            log_it(ZYR_LOG_WARNING,
                   "Links hold %llu bytes for their peers, past the node's bound of %u: closing the link to node %s, "
                   "whose peer has read nothing for the longest (%llu ms, %llu bytes held)",
                   (unsigned long long)l_c.total, ZYR_STREAM_OUT_TOTAL_LIMIT, zyr_stream_node_addr_to_str_static_(l_c.node).s,
                   (unsigned long long)l_c.unread_ms, (unsigned long long)l_c.held);
        else
            log_it(ZYR_LOG_WARNING, "Link to node %s does not take what is sent to it (%llu bytes unsent), closing it",
                   zyr_stream_node_addr_to_str_static_(l_c.node).s, (unsigned long long)l_c.held);
        if (a_self && l_c.es_uuid == a_self->esocket_uuid) {
            zyr_stream_close_unsafe(a_self);
            continue;
        }
        if (!l_c.worker) continue;  // no worker to close it on: it takes nothing more
        uint64_t *l_uuid = (uint64_t *)malloc(sizeof(uint64_t));
        if (!l_uuid) {
            zyr_log_alloc_error();
            continue;
        }
        *l_uuid = l_c.es_uuid;
        zyr_worker_exec_callback_on(l_c.worker, s_out_close_callback, l_uuid);
    }
}

// Room for a_wire queued bytes of a stream the caller keeps alive; under the streams lock.
int s_out_reserve_locked(zyr_stream_t *a_stream, size_t a_wire, std::vector<out_closing> *a_list) {
    std::lock_guard<std::mutex> l_out(s_out_mutex);
    if (!s_out_make_room_locked(a_stream, a_wire, a_list)) return -4;
    // Links closed for the node's bound free what they hold only on their workers: a large copy
    // waits (-5) while that and what the others hold would pass the bound by half, so memory
    // follows the bound also while links are being closed. Small copies always pass.
    if (a_wire > ZYR_STREAM_OUT_SMALL_COPY &&
        s_out_total + s_out_leaving + a_wire > (uint64_t)ZYR_STREAM_OUT_TOTAL_LIMIT + ZYR_STREAM_OUT_TOTAL_LIMIT / 2)
        return -5;
    const uint64_t l_had = s_out_held(a_stream);
    a_stream->out_queued += a_wire;
    s_out_total += a_wire;
    s_out_progress_locked(a_stream, l_had, false);
    return 0;
}

// Under the write lock.
int s_stream_add_to_hashtable(zyr_stream_t *a_stream) {
    auto l_it = s_authorized_streams.find(a_stream->node.uint64);
    if (l_it != s_authorized_streams.end()) {
        log_it(ZYR_LOG_DEBUG, "Stream already present in hash table for node %s",
               zyr_stream_node_addr_to_str_static_(a_stream->node).s);
        return -1;
    }
    a_stream->primary = true;
    s_authorized_streams.emplace(a_stream->node.uint64, a_stream);
    zyr_link_manager_stream_add(a_stream->node, a_stream->is_client_to_uplink);
    return 0;
}

void s_stream_delete_from_list(zyr_stream_t *a_stream) {
    if (!a_stream) {
        zyr_log_sanity();
        return;
    }
    if (!s_wrlock()) return;
    for (auto l_it = s_streams.begin(); l_it != s_streams.end(); ++l_it)
        if (*l_it == a_stream) {
            s_streams.erase(l_it);
            break;
        }
    if (a_stream->primary) {
        s_authorized_streams.erase(a_stream->node.uint64);
        a_stream->primary = false;
        // Another authorized stream of the same node takes its place; the link manager hears of
        // the replacement, or that the node's streams are gone.
        zyr_stream_t *l_replacement = nullptr;
        for (zyr_stream_t *l_other : s_streams)
            if (l_other->authorized && l_other->node.uint64 == a_stream->node.uint64) {
                l_replacement = l_other;
                break;
            }
        if (l_replacement) {
            l_replacement->primary = true;
            s_authorized_streams.emplace(l_replacement->node.uint64, l_replacement);
            zyr_link_manager_stream_replace(l_replacement->node, l_replacement->is_client_to_uplink);
        } else {
            zyr_link_manager_stream_delete(a_stream->node);
        }
    }
    pthread_rwlock_unlock(&s_streams_lock);
}

bool s_keepalive_tick(void *a_arg) {
    uint64_t *l_uuid = (uint64_t *)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    if (!l_worker) {
        log_it(ZYR_LOG_ERROR, "l_worker is NULL");
        return false;
    }
    zyr_events_socket_t *l_es = zyr_context_find(l_worker->context, *l_uuid);
    if (!l_es) {
        if (s_debug) log_it(ZYR_LOG_INFO, "Keepalive for sock uuid %016llx removed", (unsigned long long)*l_uuid);
        return false;  // the stream's deletion frees the copy with the timer
    }
    zyr_stream_t *l_stream = zyr_stream_get_from_es(l_es);
    if (!l_stream) return false;
    zyr_stream_out_update_unsafe(l_stream);
    if (l_stream->is_active) {
        l_stream->is_active = false;
        return true;
    }
    if (s_debug)
        log_it(ZYR_LOG_DEBUG, "Keepalive for sock fd %llu uuid 0x%016llx", (unsigned long long)l_es->socket,
               (unsigned long long)*l_uuid);
    zyr_stream_pkt_hdr_t l_hdr = {};
    memcpy(l_hdr.sig, c_zyr_stream_sig, sizeof(l_hdr.sig));
    l_hdr.type = ZYR_STREAM_PKT_KEEPALIVE;
    zyr_events_socket_write_unsafe(l_es, &l_hdr, sizeof(l_hdr));
    return true;
}

void s_keepalive_stop(zyr_stream_t *a_stream) {
    if (a_stream->keepalive_timer) {
        zyr_timerfd_delete_unsafe(a_stream->keepalive_timer);
        a_stream->keepalive_timer = nullptr;
    }
    free(a_stream->keepalive_uuid);
    a_stream->keepalive_uuid = nullptr;
}

void s_keepalive_start(zyr_stream_t *a_stream, zyr_worker_t *a_worker) {
    if (a_stream->keepalive_timer || !a_worker) return;
    a_stream->keepalive_uuid = (uint64_t *)malloc(sizeof(uint64_t));
    if (!a_stream->keepalive_uuid) {
        zyr_log_alloc_error();
        return;
    }
    *a_stream->keepalive_uuid = a_stream->esocket_uuid;
    a_stream->keepalive_timer =
        zyr_timerfd_start_on_worker(a_worker, ZYR_STREAM_KEEPALIVE_MS, s_keepalive_tick, a_stream->keepalive_uuid);
}

void s_esocket_callback_worker_assign(zyr_events_socket_t *a_es, zyr_worker_t *a_worker) {
    if (!a_es->was_assigned) return;  // only a move to another worker
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) {
        log_it(ZYR_LOG_DEBUG, "Skip worker assign callback for events socket 0x%08llX (stream teardown in progress)",
               (unsigned long long)a_es->uuid);
        return;
    }
    zyr_stream_add_to_list(l_stream);
    s_keepalive_start(l_stream, a_worker);
}

void s_esocket_callback_worker_unassign(zyr_events_socket_t *a_es, zyr_worker_t *) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) {
        log_it(ZYR_LOG_DEBUG, "Skip worker unassign callback for events socket 0x%08llX (stream teardown in progress)",
               (unsigned long long)a_es->uuid);
        return;
    }
    s_stream_delete_from_list(l_stream);
    s_keepalive_stop(l_stream);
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
        s_log_malformed(a_stream, ZYR_LOG_WARNING, "Input: decoded size %zu is lesser than size of packet header %zu",
                        a_size, sizeof(zyr_stream_ch_pkt_hdr_t));
        return false;
    }
    if ((size_t)a_pkt->hdr.data_size + sizeof(zyr_stream_ch_pkt_hdr_t) != a_size) {
        s_log_malformed(a_stream, ZYR_LOG_WARNING, "Input: decoded packet has bad size = %zu, decoded size = %zu",
                        (size_t)a_pkt->hdr.data_size + sizeof(zyr_stream_ch_pkt_hdr_t), a_size);
        return false;
    }
    uint64_t l_seq = a_pkt->hdr.seq_id;
    if (l_seq || a_stream->client_last_seq_id_packet) {
        if (s_debug)
            log_it(ZYR_LOG_DEBUG, "Current seq_id: %llu, last: %zu", (unsigned long long)l_seq,
                   (size_t)a_stream->client_last_seq_id_packet);
        if (l_seq <= a_stream->client_last_seq_id_packet) {
            // The last number stays where it was: lowering it would let older packets that
            // follow the replayed one through as if they were new.
            s_log_malformed(a_stream, ZYR_LOG_WARNING, "Packet replay detected, seq_id: %llu", (unsigned long long)l_seq);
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
            s_log_malformed(a_stream, ZYR_LOG_WARNING, "Packet loss detected. Current seq_id: %llu, last seq_id: %zu",
                            (unsigned long long)l_seq, (size_t)a_stream->client_last_seq_id_packet);
        a_stream->client_last_seq_id_packet = l_seq;
    }
    zyr_stream_ch_t *l_ch = zyr_stream_ch_by_id_unsafe(a_stream, a_pkt->hdr.id);
    if (!l_ch) {
        a_stream->unheard = true;  // its reassemblies go before those of links whose packets are waited for
        s_log_malformed(a_stream, ZYR_LOG_WARNING, "Input: unprocessed channel packet id '%c'", (char)a_pkt->hdr.id);
        return true;
    }
    zyr_events_socket_t *l_es = a_stream->esocket;
    l_ch->stat_recv += a_pkt->hdr.data_size;
    bool l_notify = l_ch->proc && l_ch->proc->packet_in_callback ? l_ch->proc->packet_in_callback(l_ch, a_pkt) : false;
    if (!l_es->_inheritor) return true;  // the callback deleted the stream
    if (s_dump_packet_headers)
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
    if (l_size < sizeof(zyr_stream_fragment_pkt_t) && s_dump_packet_headers)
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
        s_log_malformed(a_stream, ZYR_LOG_WARNING, "Input: incorrect service packet size %zu, estimated %zu",
                        (size_t)a_pkt->hdr.size, (size_t)ZYR_STREAM_SERVICE_PAYLOAD_SIZE);
        return;
    }
    uint32_t l_id;
    memcpy(&l_id, a_pkt->data, sizeof(l_id));
    // A stream has one session for its life: taking another would leave its own behind and
    // share the other with the stream it belongs to, which frees it when it closes.
    if (a_stream->session) {
        s_log_malformed(a_stream, ZYR_LOG_WARNING, "Stream to node %s has a session already, service packet for id %u refused",
                        zyr_stream_node_addr_to_str_static_(a_stream->node).s, l_id);
        return;
    }
    zyr_stream_session_table_lock l_lock;
    zyr_stream_session_t *l_session = zyr_stream_session_id_unsafe(l_id);
    if (!l_session) {
        s_log_malformed(a_stream, ZYR_LOG_ERROR, "No session id %u was found", l_id);
        return;
    }
    log_it(ZYR_LOG_INFO, "Session id %u was found with media_id = %d", l_id, l_session->media_id);
    if (zyr_stream_session_open(l_session) != 0) {
        s_log_malformed(a_stream, ZYR_LOG_ERROR, "Can't open session id %u", l_id);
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

void zyr_stream_set_debug(bool a_debug, bool a_dump_packet_headers) {
    s_debug = a_debug;
    s_dump_packet_headers = a_dump_packet_headers;
}

bool zyr_stream_get_dump_packet_headers(void) { return s_dump_packet_headers; }

void zyr_stream_set_client_resolver(zyr_stream_es_resolver_t a_resolver) {
    s_client_resolver.store(a_resolver, std::memory_order_relaxed);
}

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

zyr_stream_t *zyr_stream_get_from_es(zyr_events_socket_t *a_es) {
    if (!a_es || !a_es->_inheritor) return nullptr;
    if (a_es->type == ZYR_DESCRIPTOR_TYPE_SOCKET_UDP) return (zyr_stream_t *)a_es->_inheritor;
    if (zyr_stream_es_resolver_t l_resolver = s_client_resolver.load(std::memory_order_relaxed)) {
        zyr_stream_t *l_stream = l_resolver(a_es);
        if (l_stream) return l_stream;
    }
    // Sockets that carry a stream of their own (tests, tools) have the stream as their owner.
    zyr_stream_t *l_stream = (zyr_stream_t *)a_es->_inheritor;
    return l_stream->esocket == a_es ? l_stream : nullptr;
}

int zyr_stream_add_to_list(zyr_stream_t *a_stream) {
    zyr_return_val_if_fail(a_stream, -1);
    if (!s_wrlock()) return ZYR_STREAM_ERR_LOCK_RECURSION;
    int l_rc = 0;
    bool l_present = false;
    for (zyr_stream_t *l_s : s_streams)
        if (l_s == a_stream) l_present = true;
    if (!l_present) s_streams.push_back(a_stream);
    if (a_stream->authorized && !a_stream->primary) l_rc = s_stream_add_to_hashtable(a_stream);
    pthread_rwlock_unlock(&s_streams_lock);
    return l_rc;
}

void zyr_stream_delete_unsafe(zyr_stream_t *a_stream) {
    if (!a_stream) {
        log_it(ZYR_LOG_ERROR, "stream delete NULL instance");
        return;
    }
    s_stream_delete_from_list(a_stream);
    {
        std::lock_guard<std::mutex> l_out(s_out_mutex);
        s_out_release_locked(a_stream);
        // Its bytes go with it (copies still queued for it are dropped when their turn comes).
        s_out_leaving -= s_out_held(a_stream);
        a_stream->out_queued = a_stream->out_unsent = 0;
    }
    s_keepalive_stop(a_stream);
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
        if (l_es == s_reading_es && l_es->context)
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

size_t zyr_stream_pkt_write_unsafe(zyr_stream_t *a_stream, uint8_t a_type, const void *a_data, size_t a_size) {
    zyr_return_val_if_fail(a_stream && a_stream->esocket && a_stream->session && a_stream->session->key, 0);
    if (a_size > ZYR_STREAM_PKT_SIZE_MAX) {
        log_it(ZYR_LOG_ERROR, "Too big fragment size %zu", a_size);
        return 0;
    }
    if (a_stream->closing) return 0;
    a_stream->is_active = true;
    zyr_enc_key_t *l_key = a_stream->session->key;
    size_t l_cap = zyr_enc_key_get_enc_size(l_key->type, a_size);
    if (!l_cap || l_cap > sizeof(s_pkt_buf) - ZYR_STREAM_PKT_HDR_SIZE) {
        log_it(ZYR_LOG_ERROR, "Too big fragment size %zu", a_size);
        return 0;
    }
    zyr_stream_pkt_t *l_pkt = (zyr_stream_pkt_t *)s_pkt_buf;
    size_t l_enc = zyr_enc_code(l_key, a_data, a_size, l_pkt->data, l_cap, ZYR_ENC_DATA_RAW);
    if (!l_enc) return 0;
    memcpy(l_pkt->hdr.sig, c_zyr_stream_sig, sizeof(l_pkt->hdr.sig));
    l_pkt->hdr.size = (uint32_t)l_enc;
    l_pkt->hdr.timestamp = s_now();
    l_pkt->hdr.type = a_type;
    l_pkt->hdr.src_addr = g_node_addr.uint64;
    l_pkt->hdr.dst_addr = a_stream->node.uint64;
    // What the link holds with this packet, against its bound and the node's.
    std::vector<out_closing> l_closing;
    bool l_fits;
    {
        bool l_locked = s_out_streams_lock();
        {
            std::lock_guard<std::mutex> l_out(s_out_mutex);
            s_out_seen_locked(a_stream);
            l_fits = s_out_make_room_locked(a_stream, ZYR_STREAM_PKT_HDR_SIZE + l_enc, &l_closing);
        }
        if (l_locked) pthread_rwlock_unlock(&s_streams_lock);
    }
    s_out_close_listed(l_closing, a_stream);
    if (!l_fits) {
        zyr_stream_close_unsafe(a_stream);  // released before: nothing more goes out
        return 0;
    }
    size_t l_written = zyr_events_socket_write_unsafe(a_stream->esocket, l_pkt, ZYR_STREAM_PKT_HDR_SIZE + l_enc);
    zyr_stream_out_update_unsafe(a_stream);
    return l_written;
}

size_t zyr_stream_out_wire_size(size_t a_data_size) {
    // A DATA packet, or the header alone and then pieces of ZYR_STREAM_CH_PKT_MAX (16172) bytes
    // as FRAGMENT packets; each stream packet with room for what a cipher adds.
    const size_t c_per_packet = ZYR_STREAM_PKT_HDR_SIZE + ZYR_STREAM_FRAGMENT_HDR_SIZE + 64;
    size_t l_packets = a_data_size + 16 <= 16172 ? 1 : 2 + a_data_size / 16172;
    return a_data_size + 16 + l_packets * c_per_packet;
}

int zyr_stream_out_reserve_by_addr(zyr_stream_node_addr_t a_addr, size_t a_wire, uint64_t *a_uuid_out,
                                   zyr_worker_t **a_worker_out) {
    if (a_uuid_out) *a_uuid_out = 0;
    if (a_worker_out) *a_worker_out = nullptr;
    if (!a_addr.uint64) {
        zyr_log_sanity();
        return -1;
    }
    bool l_locked = s_out_streams_lock();
    std::vector<out_closing> l_closing;
    int l_rc = -1;
    auto l_it = s_authorized_streams.find(a_addr.uint64);
    if (l_it != s_authorized_streams.end()) {
        zyr_stream_t *l_stream = l_it->second;
        l_rc = s_out_reserve_locked(l_stream, a_wire, &l_closing);
        if (!l_rc) {
            if (a_uuid_out) *a_uuid_out = l_stream->esocket_uuid;
            if (a_worker_out) *a_worker_out = l_stream->stream_worker ? l_stream->stream_worker->worker : nullptr;
        }
    }
    if (l_locked) pthread_rwlock_unlock(&s_streams_lock);
    s_out_close_listed(l_closing, nullptr);
    return l_rc;
}

int zyr_stream_out_reserve(zyr_stream_t *a_stream, size_t a_wire) {
    zyr_return_val_if_fail(a_stream, -1);
    bool l_locked = s_out_streams_lock();
    std::vector<out_closing> l_closing;
    int l_rc = s_out_reserve_locked(a_stream, a_wire, &l_closing);
    if (l_locked) pthread_rwlock_unlock(&s_streams_lock);
    s_out_close_listed(l_closing, nullptr);
    return l_rc;
}

void zyr_stream_out_release_unsafe(zyr_stream_t *a_stream, size_t a_wire) {
    if (!a_stream) return;
    std::lock_guard<std::mutex> l_out(s_out_mutex);
    uint64_t l_taken = std::min<uint64_t>(a_wire, a_stream->out_queued);
    const uint64_t l_had = s_out_held(a_stream);
    a_stream->out_queued -= l_taken;
    if (!a_stream->out_released) s_out_total -= l_taken;
    else s_out_leaving -= l_taken;
    s_out_progress_locked(a_stream, l_had, false);
}

void zyr_stream_out_update_unsafe(zyr_stream_t *a_stream) {
    if (!a_stream) return;
    std::lock_guard<std::mutex> l_out(s_out_mutex);
    s_out_seen_locked(a_stream);
}

size_t zyr_stream_out_held_by_addr(zyr_stream_node_addr_t a_addr) {
    if (!a_addr.uint64) return SIZE_MAX;
    bool l_locked = s_out_streams_lock();
    size_t l_held = SIZE_MAX;
    auto l_it = s_authorized_streams.find(a_addr.uint64);
    if (l_it != s_authorized_streams.end()) {
        std::lock_guard<std::mutex> l_out(s_out_mutex);
        if (!l_it->second->out_released) l_held = (size_t)s_out_held(l_it->second);
    }
    if (l_locked) pthread_rwlock_unlock(&s_streams_lock);
    return l_held;
}

size_t zyr_stream_out_held_total(void) {
    std::lock_guard<std::mutex> l_out(s_out_mutex);
    return (size_t)s_out_total;
}

void zyr_stream_close_unsafe(zyr_stream_t *a_stream) {
    if (!a_stream || a_stream->closing) return;
    a_stream->closing = true;
    {
        std::lock_guard<std::mutex> l_out(s_out_mutex);
        s_out_release_locked(a_stream);
    }
    zyr_events_socket_t *l_es = a_stream->esocket;
    if (!l_es) return;
    if (l_es == s_reading_es || !l_es->worker || !l_es->context)
        l_es->flags |= ZYR_ES_FLAG_CLOSE;  // the reactor removes it once the handler returns
    else
        zyr_events_socket_remove_and_delete_mt(l_es->worker, l_es->uuid);  // callers up the stack still hold it
}

size_t zyr_stream_data_proc_read(zyr_stream_t *a_stream) {
    if (!a_stream || !a_stream->esocket || !a_stream->esocket->buf_in) {
        zyr_log_sanity();
        return 0;
    }
    zyr_events_socket_t *l_es = a_stream->esocket;
    zyr_stream_out_update_unsafe(a_stream);  // the socket may have sent since
    zyr_events_socket_t *l_outer = s_reading_es;
    s_reading_es = l_es;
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
            s_log_malformed(a_stream, ZYR_LOG_ERROR, "Invalid packet size %u, dump it", l_size);
            l_pos += ZYR_STREAM_PKT_HDR_SIZE;
            l_consumed = l_pos;
            continue;
        }
        if (l_total - l_pos < ZYR_STREAM_PKT_HDR_SIZE + (size_t)l_size) break;
        if (s_dump_packet_headers) log_it(ZYR_LOG_DEBUG, "Processing full packet, size %zu", (size_t)l_size);
        a_stream->is_active = true;
        switch (l_pkt->hdr.type) {
        case ZYR_STREAM_PKT_DATA: {
            uint8_t *l_plain = nullptr;
            size_t l_plain_size = s_decode_payload(a_stream, l_pkt, &l_plain);
            bool l_taken = l_plain_size && s_stream_proc_channel_pkt(a_stream, (zyr_stream_ch_pkt_t *)l_plain, l_plain_size);
            if (!l_plain_size)
                s_log_malformed(a_stream, ZYR_LOG_WARNING, "Input: decoded size %zu is lesser than size of packet header %zu",
                                l_plain_size, sizeof(zyr_stream_ch_pkt_hdr_t));
            if (!l_taken && l_es->_inheritor) zyr_stream_reassembly_reset(a_stream);  // a dropped packet ends a reassembly
            free(l_plain);
        } break;
        case ZYR_STREAM_PKT_FRAGMENT: s_stream_proc_fragment(a_stream, l_pkt); break;
        case ZYR_STREAM_PKT_KEEPALIVE: {
            if (s_debug) log_it(ZYR_LOG_DEBUG, "Keep alive check recieved");
            zyr_stream_pkt_hdr_t l_alive = {};
            memcpy(l_alive.sig, c_zyr_stream_sig, sizeof(l_alive.sig));
            l_alive.type = ZYR_STREAM_PKT_ALIVE;
            zyr_events_socket_write_unsafe(l_es, &l_alive, sizeof(l_alive));
            if (l_es->_inheritor && a_stream->keepalive_timer) zyr_timerfd_reset_unsafe(a_stream->keepalive_timer);
        } break;
        case ZYR_STREAM_PKT_ALIVE:
            a_stream->is_active = false;
            if (s_debug) log_it(ZYR_LOG_DEBUG, "Keep alive response recieved");
            break;
        case ZYR_STREAM_PKT_SERVICE: s_stream_proc_service(a_stream, l_pkt); break;
        default: s_log_malformed(a_stream, ZYR_LOG_WARNING, "Unknown header type"); break;
        }
        l_pos += ZYR_STREAM_PKT_HDR_SIZE + l_size;
        l_consumed = l_pos;
        if (!l_es->_inheritor || a_stream->closing) break;  // a callback deleted or closed the stream
    }
    s_reading_es = l_outer;
    if (s_dump_packet_headers && l_consumed) log_it(ZYR_LOG_DEBUG, "Processed %zu / %zu bytes", l_consumed, l_total);
    return l_consumed;
}

uint64_t zyr_stream_find_by_addr(zyr_stream_node_addr_t a_addr, zyr_worker_t **a_worker_out) {
    if (a_worker_out) *a_worker_out = nullptr;
    if (!a_addr.uint64) {
        zyr_log_sanity();
        return 0;
    }
    if (!s_rdlock()) return 0;
    uint64_t l_uuid = 0;
    auto l_it = s_authorized_streams.find(a_addr.uint64);
    if (l_it != s_authorized_streams.end()) {
        l_uuid = l_it->second->esocket_uuid;
        if (a_worker_out) *a_worker_out = l_it->second->stream_worker ? l_it->second->stream_worker->worker : nullptr;
    }
    pthread_rwlock_unlock(&s_streams_lock);
    return l_uuid;
}

zyr_list_t *zyr_stream_find_all_by_addr(const zyr_stream_node_addr_t *a_addr) {
    zyr_return_val_if_fail(a_addr, nullptr);
    if (!s_rdlock()) return nullptr;
    zyr_list_t *l_list = nullptr;
    for (zyr_stream_t *l_s : s_streams) {
        if (!l_s->authorized || l_s->node.uint64 != a_addr->uint64) continue;
        zyr_stream_addr_item_t *l_item = (zyr_stream_addr_item_t *)malloc(sizeof(zyr_stream_addr_item_t));
        zyr_list_t *l_new = l_item ? zyr_list_append(l_list, l_item) : nullptr;
        if (!l_new) {
            zyr_log_alloc_error();
            free(l_item);
            zyr_list_free_full(l_list, free);
            pthread_rwlock_unlock(&s_streams_lock);
            return nullptr;
        }
        l_list = l_new;
        l_item->uuid = l_s->esocket_uuid;
        l_item->worker = l_s->stream_worker ? l_s->stream_worker->worker : nullptr;
    }
    pthread_rwlock_unlock(&s_streams_lock);
    return l_list;
}

zyr_stream_info_t *zyr_stream_get_links_info(void *a_cluster, size_t *a_count) {
    zyr_return_val_if_fail(a_count && !a_cluster, nullptr);
    *a_count = 0;
    if (!s_rdlock()) return nullptr;
    if (s_streams.empty()) {
        pthread_rwlock_unlock(&s_streams_lock);
        zyr_log_sanity();
        return nullptr;
    }
    zyr_stream_info_t *l_info = (zyr_stream_info_t *)calloc(s_streams.size(), sizeof(zyr_stream_info_t));
    if (!l_info) {
        pthread_rwlock_unlock(&s_streams_lock);
        zyr_log_alloc_error();
        return nullptr;
    }
    size_t l_n = 0;
    for (zyr_stream_t *l_s : s_streams) {
        zyr_stream_info_t *l_i = &l_info[l_n];
        l_i->node_addr = l_s->node;
        l_i->remote_addr_str = (char *)calloc(1, 22);
        l_i->channels = (char *)calloc(1, l_s->channel_count + 1);
        if (!l_i->remote_addr_str || !l_i->channels) {
            free(l_i->remote_addr_str);
            free(l_i->channels);
            zyr_log_alloc_error();
            break;
        }
        snprintf(l_i->remote_addr_str, 22, "%-21.21s", l_s->esocket ? l_s->esocket->remote_addr_str : "");
        l_i->remote_port = l_s->esocket ? l_s->esocket->remote_port : 0;
        for (size_t c = 0; c < l_s->channel_count; c++)
            l_i->channels[c] = l_s->channel[c]->proc ? (char)l_s->channel[c]->proc->id : '?';
        l_i->total_packets_sent = l_s->seq_id;
        l_i->is_uplink = l_s->is_client_to_uplink;
        l_n++;
    }
    pthread_rwlock_unlock(&s_streams_lock);
    *a_count = l_n;
    return l_info;
}

void zyr_stream_delete_links_info(zyr_stream_info_t *a_info, size_t a_count) {
    zyr_return_if_fail(a_info && a_count);
    for (size_t i = 0; i < a_count; i++) {
        free(a_info[i].remote_addr_str);
        free(a_info[i].channels);
    }
    free(a_info);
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
