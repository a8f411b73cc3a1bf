// A stream's keep-alive; see zyr_stream_keepalive.h.
#include "sdk/net/zyr_stream_keepalive.h"

#include <stdlib.h>
#include <string.h>

#include "sdk/core/zyr_clock.h"

#define LOG_TAG "zyr_stream"

namespace {

// The timer carries the socket's uuid and not the stream's pointer: each tick looks the socket up
// in the current worker's context, so a socket that has left it ends the tick before any stream is
// touched.
bool s_keepalive_tick(void *a_arg) {
    uint64_t *l_uuid = (uint64_t *)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    if (!l_worker) {
        log_it(ZYR_LOG_ERROR, "l_worker is NULL");
        return false;
    }
    zyr_events_socket_t *l_es = zyr_context_find(l_worker->context, *l_uuid);
    if (!l_es) {
        if (zyr_stream_get_debug())
            log_it(ZYR_LOG_INFO, "Keepalive for sock uuid %016llx removed", (unsigned long long)*l_uuid);
        return false;  // the stream's deletion frees the copy with the timer
    }
    zyr_stream_t *l_stream = zyr_stream_get_from_es(l_es);
    if (!l_stream) return false;
    zyr_stream_out_update_unsafe(l_stream);
    // A tick that finds the flag set only clears it. If nothing sets it again, the next tick
    // sends, so a KEEPALIVE goes out at the second tick after the last activity, not the first.
    if (l_stream->is_active) {
        l_stream->is_active = false;
        return true;
    }
    if (zyr_stream_get_debug())
        log_it(ZYR_LOG_DEBUG, "Keepalive for sock fd %llu uuid 0x%016llx", (unsigned long long)l_es->socket,
               (unsigned long long)*l_uuid);
    // Zeroed, so the header's size stays 0: no payload follows.
    zyr_stream_pkt_hdr_t l_hdr = {};
    memcpy(l_hdr.sig, c_zyr_stream_sig, sizeof(l_hdr.sig));
    l_hdr.type = ZYR_STREAM_PKT_KEEPALIVE;
    zyr_events_socket_write_unsafe(l_es, &l_hdr, sizeof(l_hdr));
    return true;
}

}  // namespace

void zyr_stream_keepalive_stop(zyr_stream_t *a_stream) {
    if (a_stream->keepalive_timer) {
        // The timer goes before the uuid its tick reads. Both fields end null, so a stop on
        // unassign and another on deletion can follow each other.
        zyr_timerfd_delete_unsafe(a_stream->keepalive_timer);
        a_stream->keepalive_timer = nullptr;
    }
    free(a_stream->keepalive_uuid);
    a_stream->keepalive_uuid = nullptr;
}

void zyr_stream_keepalive_start(zyr_stream_t *a_stream, zyr_worker_t *a_worker) {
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

void zyr_stream_keepalive_in_unsafe(zyr_stream_t *a_stream, uint8_t a_type) {
    if (a_type == ZYR_STREAM_PKT_ALIVE) {
        // An answer does not count as activity: left set, the flag would make the next tick skip
        // its check.
        a_stream->is_active = false;
        if (zyr_stream_get_debug()) log_it(ZYR_LOG_DEBUG, "Keep alive response recieved");
        return;
    }
    if (zyr_stream_get_debug()) log_it(ZYR_LOG_DEBUG, "Keep alive check recieved");
    // Held apart from the stream, which the write below may delete; a null _inheritor then keeps
    // a_stream from being read.
    zyr_events_socket_t *l_es = a_stream->esocket;
    zyr_stream_pkt_hdr_t l_alive = {};
    memcpy(l_alive.sig, c_zyr_stream_sig, sizeof(l_alive.sig));
    l_alive.type = ZYR_STREAM_PKT_ALIVE;
    zyr_events_socket_write_unsafe(l_es, &l_alive, sizeof(l_alive));
    if (l_es->_inheritor && a_stream->keepalive_timer) zyr_timerfd_reset_unsafe(a_stream->keepalive_timer);
}
