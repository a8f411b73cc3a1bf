// The list of streams, the table of authorized streams, the output held for links, a packet's
// write and the stream's close; see zyr_stream_accounting.h.
#include "sdk/net/zyr_stream_accounting.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"

#define LOG_TAG "zyr_stream"

namespace {

pthread_rwlock_t s_streams_lock = PTHREAD_RWLOCK_INITIALIZER;
std::vector<zyr_stream_t *> s_streams;
std::unordered_map<uint64_t, zyr_stream_t *> s_authorized_streams;

uint64_t s_now_ms() { return zyr_clock_mono_ms(); }

// Who hears of the primary streams (the link manager, while it runs).
std::atomic<const zyr_stream_primary_listener_t *> s_primary_listener{nullptr};
const zyr_stream_primary_listener_t *s_listener() { return s_primary_listener.load(std::memory_order_acquire); }

thread_local uint8_t s_pkt_buf[ZYR_STREAM_PKT_BUF_SIZE];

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
    if (const zyr_stream_primary_listener_t *l_hears = s_listener()) l_hears->added(a_stream->node, a_stream->is_client_to_uplink);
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
        const zyr_stream_primary_listener_t *l_hears = s_listener();
        if (l_replacement) {
            l_replacement->primary = true;
            s_authorized_streams.emplace(l_replacement->node.uint64, l_replacement);
            if (l_hears) l_hears->replaced(l_replacement->node, l_replacement->is_client_to_uplink);
        } else if (l_hears) {
            l_hears->gone(a_stream->node);
        }
    }
    pthread_rwlock_unlock(&s_streams_lock);
}

}  // namespace

void zyr_stream_list_remove(zyr_stream_t *a_stream) { s_stream_delete_from_list(a_stream); }

void zyr_stream_set_primary_listener(const zyr_stream_primary_listener_t *a_listener) {
    s_primary_listener.store(a_listener, std::memory_order_release);
}

bool zyr_stream_list_walk(void (*a_visit)(zyr_stream_t *a_stream, void *a_arg), void *a_arg) {
    if (!a_visit || !s_rdlock()) return false;
    for (zyr_stream_t *l_s : s_streams) a_visit(l_s, a_arg);
    pthread_rwlock_unlock(&s_streams_lock);
    return true;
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

bool zyr_stream_out_admit_unsafe(zyr_stream_t *a_stream, size_t a_wire) {
    std::vector<out_closing> l_closing;
    bool l_fits;
    {
        bool l_locked = s_out_streams_lock();
        {
            std::lock_guard<std::mutex> l_out(s_out_mutex);
            s_out_seen_locked(a_stream);
            l_fits = s_out_make_room_locked(a_stream, a_wire, &l_closing);
        }
        if (l_locked) pthread_rwlock_unlock(&s_streams_lock);
    }
    s_out_close_listed(l_closing, a_stream);
    return l_fits;
}

void zyr_stream_out_stop(zyr_stream_t *a_stream) {
    std::lock_guard<std::mutex> l_out(s_out_mutex);
    s_out_release_locked(a_stream);
}

void zyr_stream_out_forget(zyr_stream_t *a_stream) {
    std::lock_guard<std::mutex> l_out(s_out_mutex);
    s_out_release_locked(a_stream);
    s_out_leaving -= s_out_held(a_stream);
    a_stream->out_queued = a_stream->out_unsent = 0;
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
    l_pkt->hdr.timestamp = zyr_clock_wall_s();
    l_pkt->hdr.type = a_type;
    l_pkt->hdr.src_addr = g_node_addr.uint64;
    l_pkt->hdr.dst_addr = a_stream->node.uint64;
    // What the link holds with this packet, against its bound and the node's.
    if (!zyr_stream_out_admit_unsafe(a_stream, ZYR_STREAM_PKT_HDR_SIZE + l_enc)) {
        zyr_stream_close_unsafe(a_stream);  // released before: nothing more goes out
        return 0;
    }
    size_t l_written = zyr_events_socket_write_unsafe(a_stream->esocket, l_pkt, ZYR_STREAM_PKT_HDR_SIZE + l_enc);
    zyr_stream_out_update_unsafe(a_stream);
    return l_written;
}

void zyr_stream_close_unsafe(zyr_stream_t *a_stream) {
    if (!a_stream || a_stream->closing) return;
    a_stream->closing = true;
    zyr_stream_out_stop(a_stream);
    zyr_events_socket_t *l_es = a_stream->esocket;
    if (!l_es) return;
    if (l_es == zyr_stream_reading_es() || !l_es->worker || !l_es->context)
        l_es->flags |= ZYR_ES_FLAG_CLOSE;  // the reactor removes it once the handler returns
    else
        zyr_events_socket_remove_and_delete_mt(l_es->worker, l_es->uuid);  // callers up the stack still hold it
}
