// A stream over an already connected descriptor (see zyr_stream_link.h).
#include "sdk/net/zyr_stream_link.h"

#include <cstdio>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_keepalive.h"

#define LOG_TAG "zyr_stream_link"

namespace {

// On the worker, once the socket is in its context: the stream enters the list and the table
// of authorized streams.
void s_link_new(zyr_events_socket_t *a_es, void *) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) return;
    if (zyr_stream_add_to_list(l_stream) != 0)
        log_it(ZYR_LOG_WARNING, "Stream to node %s is not the primary one",
               zyr_stream_node_addr_to_str_static_(l_stream->node).s);
    log_it(ZYR_LOG_NOTICE, "Link to node %s is up", zyr_stream_node_addr_to_str_static_(l_stream->node).s);
}

void s_link_read(zyr_events_socket_t *a_es, void *) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) return;
    size_t l_n = zyr_stream_data_proc_read(l_stream);
    if (a_es->_inheritor) zyr_events_socket_shrink_buf_in(a_es, l_n);
}

// The socket sent some of its output: what the link holds follows.
void s_link_write(zyr_events_socket_t *a_es, void *) { zyr_stream_out_update_unsafe(zyr_stream_get_from_es(a_es)); }

void s_link_error(zyr_events_socket_t *a_es, int a_error) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (l_stream)
        log_it(ZYR_LOG_WARNING, "Link to node %s failed with error %d",
               zyr_stream_node_addr_to_str_static_(l_stream->node).s, a_error);
}

// The reactor deletes the socket (closed by the peer, an error, the idle time-out, or the
// stream's own deletion): the stream goes with it, without touching the socket again.
void s_link_delete(zyr_events_socket_t *a_es, void *) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) return;
    log_it(ZYR_LOG_NOTICE, "Link to node %s is lost", zyr_stream_node_addr_to_str_static_(l_stream->node).s);
    a_es->_inheritor = nullptr;
    l_stream->esocket = nullptr;
    zyr_stream_delete_unsafe(l_stream);
}

// The link's socket and stream callbacks, on a socket that has a stream as its owner.
void s_link_callbacks_set(zyr_events_socket_callbacks_t *a_cb) {
    a_cb->new_callback = s_link_new;
    a_cb->read_callback = s_link_read;
    a_cb->write_callback = s_link_write;
    a_cb->write_finished_callback = nullptr;
    a_cb->error_callback = s_link_error;
    a_cb->delete_callback = s_link_delete;
}

}  // namespace

int zyr_stream_link_es_unsafe(zyr_events_socket_t *a_es, zyr_stream_node_addr_t a_peer,
                              zyr_stream_session_t *a_session, const char *a_channels) {
    if (!a_es || !a_es->worker || !a_peer.uint64 || !a_session) {
        log_it(ZYR_LOG_ERROR, "Link from node %s: bad arguments", zyr_stream_node_addr_to_str_static_(a_peer).s);
        return -1;
    }
    zyr_stream_t *l_stream = zyr_stream_new_es_client(a_es, &a_peer, true);
    if (!l_stream) return -2;
    a_es->callbacks.arg = nullptr;
    s_link_callbacks_set(&a_es->callbacks);
    a_es->_inheritor = l_stream;
    a_es->flags &= ~ZYR_ES_FLAG_KEEP_INHERITOR;
    l_stream->session = a_session;
    l_stream->stream_worker = zyr_stream_worker_get(a_es->worker);
    l_stream->is_client_to_uplink = false;
    for (const char *c = a_channels; c && *c; c++)
        if (!zyr_stream_ch_new(l_stream, (uint8_t)*c))
            log_it(ZYR_LOG_WARNING, "Link from node %s: no channel '%c'", zyr_stream_node_addr_to_str_static_(a_peer).s, *c);
    // The socket is on its worker already: what its new callback does for a link is done here.
    s_link_new(a_es, nullptr);
    // The dialling side watches its uplink for activity: this side keeps the link alive.
    zyr_stream_keepalive_start(l_stream, a_es->worker);
    if (a_es->buf_in_size) s_link_read(a_es, nullptr);
    return 0;
}

int zyr_stream_link_fd(zyr_worker_t *a_worker, int a_fd, zyr_stream_node_addr_t a_peer, zyr_enc_key_t *a_key,
                       const char *a_channels, uint64_t *a_uuid_out) {
    if (a_uuid_out) *a_uuid_out = 0;
    if (!a_worker || a_fd < 0 || !a_peer.uint64 || !a_key) {
        log_it(ZYR_LOG_ERROR, "Link to node %s: bad arguments", zyr_stream_node_addr_to_str_static_(a_peer).s);
        if (a_fd >= 0) close(a_fd);
        if (a_key) zyr_enc_key_delete(a_key);
        return -1;
    }
    // The reactor's flush takes "would block" for "try later": a blocking descriptor would hold
    // the worker (every link, timer and channel on it) in send() while the peer reads nothing.
    int l_fl = fcntl(a_fd, F_GETFL);
    if (l_fl < 0 || fcntl(a_fd, F_SETFL, l_fl | O_NONBLOCK) != 0) {
        log_it(ZYR_LOG_ERROR, "Link to node %s: descriptor %d cannot be made non-blocking, errno %d",
               zyr_stream_node_addr_to_str_static_(a_peer).s, a_fd, errno);
        close(a_fd);
        zyr_enc_key_delete(a_key);
        return -1;
    }
    zyr_stream_worker_t *l_sw = zyr_stream_worker_get(a_worker);
    zyr_events_socket_callbacks_t l_cb = {};
    s_link_callbacks_set(&l_cb);
    zyr_events_socket_t *l_es = l_sw ? zyr_events_socket_wrap_no_add(a_fd, &l_cb) : nullptr;
    zyr_stream_t *l_stream = l_es ? zyr_stream_new_es_client(l_es, &a_peer, true) : nullptr;
    zyr_stream_session_t *l_session = l_stream ? zyr_stream_session_new_bound() : nullptr;
    if (!l_session) {
        zyr_log_alloc_error();
        if (l_stream) zyr_stream_delete_unsafe(l_stream);  // closes the socket with it
        else if (l_es) zyr_events_socket_delete_unsafe(l_es, true);
        else close(a_fd);
        zyr_enc_key_delete(a_key);
        return -2;
    }
    l_es->_inheritor = l_stream;
    snprintf(l_es->remote_addr_str, sizeof(l_es->remote_addr_str), "fd %d", a_fd);
    l_session->key = a_key;
    l_stream->session = l_session;
    l_stream->stream_worker = l_sw;
    l_stream->is_client_to_uplink = false;
    for (const char *c = a_channels; c && *c; c++)
        if (!zyr_stream_ch_new(l_stream, (uint8_t)*c))
            log_it(ZYR_LOG_WARNING, "Link to node %s: no channel '%c'", zyr_stream_node_addr_to_str_static_(a_peer).s, *c);
    uint64_t l_uuid = l_es->uuid;
    if (zyr_worker_add_events_socket(a_worker, l_es) != 0) {
        zyr_stream_delete_unsafe(l_stream);
        return -3;
    }
    if (a_uuid_out) *a_uuid_out = l_uuid;
    return 0;
}
