// A stream over an already connected descriptor (see zyr_stream_link.h).
#include "sdk/net/zyr_stream_link.h"

#include <cstdio>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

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

}  // namespace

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
    l_cb.new_callback = s_link_new;
    l_cb.read_callback = s_link_read;
    l_cb.write_callback = s_link_write;
    l_cb.error_callback = s_link_error;
    l_cb.delete_callback = s_link_delete;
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
