// Streams at the bottom of their layer: the stream object (what every part reads about a stream:
// the packets' signature and this node's address, the debug switches, the stream behind a socket
// and the socket being read; the stream workers; the pace of the malformed-input log) and the
// packet loop (framing, the payload's decipher and a stream's deletion). The loop tells the parts
// above it what it read only through the callbacks the stream's life installs before the first
// stream is made (zyr_stream_set_parts, zyr_stream_life.cpp): it includes no header of theirs.
// See zyr_stream.h for the format and threads.
#include "sdk/net/zyr_stream.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"

#define LOG_TAG "zyr_stream"

const uint8_t c_zyr_stream_sig[8] = {0xA0, 0x95, 0x96, 0xA9, 0x9E, 0x5C, 0xFB, 0xFA};
zyr_stream_node_addr_t g_node_addr = {0};

static_assert(sizeof(zyr_stream_pkt_hdr_t) == ZYR_STREAM_PKT_HDR_SIZE, "stream packet header is 37 bytes");
static_assert(sizeof(zyr_stream_fragment_pkt_t) == ZYR_STREAM_FRAGMENT_HDR_SIZE, "fragment header is 12 bytes");

namespace {

bool s_debug = false;
bool s_dump_packet_headers = false;
// Set by every new client (any thread), read by the workers.
std::atomic<zyr_stream_es_resolver_t> s_client_resolver{nullptr};
thread_local zyr_events_socket_t *s_reading_es = nullptr;
// What the parts above do with what the loop reads (zyr_stream_set_parts): set once, before the
// first stream is made, and read by every worker.
std::atomic<const zyr_stream_parts_t *> s_parts{nullptr};

std::mutex s_stream_workers_mutex;
// Stream workers of reactor workers live as long as the process; this list releases them at exit.
struct stream_worker_list {
    std::vector<zyr_stream_worker_t *> items;
    ~stream_worker_list() {
        for (zyr_stream_worker_t *l_sw : items) zyr_stream_worker_delete(l_sw);
    }
};
stream_worker_list s_stream_workers;

}  // namespace

void zyr_stream_set_debug(bool a_debug, bool a_dump_packet_headers) {
    s_debug = a_debug;
    s_dump_packet_headers = a_dump_packet_headers;
}

bool zyr_stream_get_dump_packet_headers(void) { return s_dump_packet_headers; }

bool zyr_stream_get_debug(void) { return s_debug; }

void zyr_stream_set_client_resolver(zyr_stream_es_resolver_t a_resolver) {
    s_client_resolver.store(a_resolver, std::memory_order_relaxed);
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

zyr_events_socket_t *zyr_stream_reading_es(void) { return s_reading_es; }

zyr_events_socket_t *zyr_stream_reading_es_swap(zyr_events_socket_t *a_es) {
    zyr_events_socket_t *l_outer = s_reading_es;
    s_reading_es = a_es;
    return l_outer;
}

void zyr_stream_set_parts(const zyr_stream_parts_t *a_parts) { s_parts.store(a_parts, std::memory_order_release); }

void zyr_stream_log_malformed(zyr_stream_t *a_stream, zyr_log_level a_level, const char *a_format, ...) {
    uint64_t l_now = zyr_clock_mono_ms();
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

void zyr_stream_delete_unsafe(zyr_stream_t *a_stream) {
    if (!a_stream) {
        log_it(ZYR_LOG_ERROR, "stream delete NULL instance");
        return;
    }
    if (const zyr_stream_parts_t *l_parts = s_parts.load(std::memory_order_acquire)) l_parts->end(a_stream);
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
    const zyr_stream_parts_t *l_parts = s_parts.load(std::memory_order_acquire);
    if (l_parts) l_parts->read_begin(a_stream);  // the socket may have sent since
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
        if (l_parts) l_parts->packet_in(a_stream, l_pkt);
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
