// The encrypted node client: its object, the stage machine with its retry rules, and the stream
// stages (TCP connection, stream channels, queued packets). The handshake and the encrypted
// requests are in zyr_client_enc.cpp.
#include "sdk/net/zyr_client.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <initializer_list>
#include <mutex>
#include <unordered_map>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_client_pvt.h"

// Drives a link to a node through numbered stages, from BEGIN up to the caller's target, and
// retries from ENC when a stage fails. A request is queued to the client's worker, where
// zyr_client_pvt_stage_status_after runs the current stage and s_stage_fsm_operator_unsafe picks
// the next. Stages that wait for the network return early and are resumed by socket callbacks or
// by the reconnect timer. Their shared state sits in zyr_client_pvt_t and is reset between
// connections by s_client_internal_clean, which leaves the packet queue in place. The walk itself
// takes no lock, so it must stay on that worker.
#define LOG_TAG "zyr_client_pvt"

namespace {

// Each table is indexed by the numeric value of a stage, status or error, so its order must follow
// those values. A new entry also needs the upper bound raised in the matching lookup function
// further down, which answers UNDEFINED beyond it.
const char *const c_stage_str[] = {"BEGIN", "ENC", "STREAM_CTL", "STREAM_SESSION", "STREAM_CONNECTED", "STREAM"};
const char *const c_status_str[] = {"NONE", "IN_PROGRESS", "ERROR", "DONE", "COMPLETE"};
const char *const c_error_str[] = {"NO_ERROR",
                                   "OUT_OF_MEMORY",
                                   "ENC_NO_KEY",
                                   "ENC_WRONG_KEY",
                                   "ENC_SESSION_CLOSED",
                                   "STREAM_CTL_ERROR",
                                   "STREAM_CTL_ERROR_AUTH",
                                   "STREAM_CTL_ERROR_RESPONSE_FORMAT",
                                   "STREAM_CONNECTION_ERROR",
                                   "STREAM_RESPONSE_WRONG",
                                   "STREAM_RESPONSE_TIMEOUT",
                                   "STREAM_FREEZED",
                                   "STREAM_ABORTED",
                                   "NETWORK_CONNECTION_REFUSED",
                                   "NETWORK_CONNECTION_TIMEOUT",
                                   "INCORRECT_CLIENT_STAGE",
                                   "INCORRECT_CLIENT_ADDRESS"};

// One allocation holds the header and the payload behind it, so a plain free releases the whole
// packet.
struct queued_pkt {
    char ch_id;
    uint8_t type;
    size_t size;
    uint8_t data[];
};

// Allocated by zyr_client_go_stage and freed by the job on each of its paths, since the caller
// does not wait for the job.
struct go_stage_args {
    zyr_client_t *client;
    uint64_t serial;  // the client's serial when the job was queued
    uint32_t target;
    zyr_client_callback_t callback;
};

// The clients alive, each with the serial it was made with. A job queued for a client's worker
// may run after the client was deleted on that worker (a stage callback that queues a new stage
// while the owner's deletion is already queued): the job runs only while its client, with its
// serial, is still alive, so a freed client, or a new one made at the same address, is never
// touched.
// Never destroyed: clients are still deleted while the process exits.
struct live_clients {
    std::mutex lock;
    std::unordered_map<const zyr_client_t *, uint64_t> serials;
    // Starts at 1 because s_live_serial answers 0 for an unknown client.
    uint64_t next = 1;
};
live_clients &s_live() {
    static live_clients *l_live = new live_clients;
    return *l_live;
}

uint64_t s_live_add(const zyr_client_t *a_client) {
    live_clients &l = s_live();
    std::lock_guard g(l.lock);
    const uint64_t serial = l.next++;
    l.serials[a_client] = serial;
    return serial;
}

void s_live_remove(const zyr_client_t *a_client) {
    live_clients &l = s_live();
    std::lock_guard g(l.lock);
    l.serials.erase(a_client);
}

// Uses the pointer as a key and does not dereference it, so the address of a freed client may be
// passed. If a client with serial 3 is deleted and a new one at the same address gets serial 4, a
// job still holding 3 is turned away.
bool s_live_is(const zyr_client_t *a_client, uint64_t a_serial) {
    live_clients &l = s_live();
    std::lock_guard g(l.lock);
    auto it = l.serials.find(a_client);
    return a_serial && it != l.serials.end() && it->second == a_serial;
}

// Gives 0 for a client that is not registered; s_live_is refuses that value, so a job queued with
// it does nothing.
uint64_t s_live_serial(const zyr_client_t *a_client) {
    live_clients &l = s_live();
    std::lock_guard g(l.lock);
    auto it = l.serials.find(a_client);
    return it == l.serials.end() ? 0 : it->second;
}

void s_stage_fsm_operator_unsafe(zyr_client_t *a_client, void *);
void s_stream_es_callback_read(zyr_events_socket_t *a_es, void *a_arg);

int64_t s_now() { return (int64_t)zyr_clock_wall_s(); }

// Finds the client's stream from a bare socket. The read callback serves as the type check:
// s_stage_stream_session sets it together with _inheritor, so a match means that _inheritor is a
// zyr_client_t or null.
zyr_stream_t *s_client_stream_resolver(zyr_events_socket_t *a_es) {
    if (a_es->callbacks.read_callback != s_stream_es_callback_read) return nullptr;
    zyr_client_t *l_client = (zyr_client_t *)a_es->_inheritor;
    return l_client && l_client->_internal ? l_client->_internal->stream : nullptr;
}

// Drops the stream object without touching its socket (the reactor is deleting it).
void s_stream_detach(zyr_client_pvt_t *a_pvt) {
    if (a_pvt->stream_es) {
        // With _inheritor null, s_pvt_of_es finds no client for this socket, and later callbacks
        // on it return without touching one.
        a_pvt->stream_es->_inheritor = nullptr;
        a_pvt->stream_es->callbacks.delete_callback = nullptr;
        a_pvt->stream_es = nullptr;
    }
    if (a_pvt->stream) {
        // Deleting a stream deletes its socket too, so the link between them is cut first.
        a_pvt->stream->esocket = nullptr;
        zyr_stream_delete_unsafe(a_pvt->stream);
        a_pvt->stream = nullptr;
    }
}

// Takes the client back to having no connection. The pointers are set to null as their objects go,
// so a second call finds nothing to release. The code here leaves stage, stage_status,
// stage_status_callback, reconnect_attempts and pkt_queue alone: callers set the state they want
// next, and queued packets wait through a reconnect. last_error is reset, so a caller that still
// needs it must copy it first.
void s_client_internal_clean(zyr_client_pvt_t *a_pvt) {
    if (a_pvt->reconnect_timer) {
        zyr_timerfd_delete_unsafe(a_pvt->reconnect_timer);
        a_pvt->reconnect_timer = nullptr;
    }
    zyr_client_pvt_http_close(a_pvt);
    if (a_pvt->stream_es) {
        // The stream deletes its socket with it.
        zyr_events_socket_t *l_es = a_pvt->stream_es;
        a_pvt->stream_es = nullptr;
        // Without this the deletion would come back through s_stream_es_callback_delete and start
        // the retry rules in the middle of the clean-up.
        l_es->callbacks.delete_callback = nullptr;
        // A socket without a stream is what remains when zyr_stream_new_es_client failed. Its
        // _inheritor is the client itself, which must outlive it, so the pointer is cleared before
        // the socket goes.
        if (a_pvt->stream) {
            zyr_stream_delete_unsafe(a_pvt->stream);
        } else {
            l_es->_inheritor = nullptr;
            zyr_events_socket_remove_and_delete_unsafe(l_es, true);
        }
        a_pvt->stream = nullptr;
    } else if (a_pvt->stream) {
        s_stream_detach(a_pvt);
    }
    free(a_pvt->session_key_id);
    a_pvt->session_key_id = nullptr;
    // The loop goes over the addresses of the fields so that each can be set to null after its key
    // is deleted. stream_key is already null once s_stage_stream_session has given it to the
    // session, which keeps it from being deleted twice.
    for (zyr_enc_key_t **l_key : {&a_pvt->session_key_open, &a_pvt->session_key, &a_pvt->stream_key}) {
        if (*l_key) zyr_enc_key_delete(*l_key);
        *l_key = nullptr;
    }
    a_pvt->is_encrypted = a_pvt->is_encrypted_headers = a_pvt->is_close_session = 0;
    a_pvt->is_closed_by_timeout = 0;
    a_pvt->remote_protocol_version = 0;
    a_pvt->last_error = ZYR_CLIENT_ERROR_NO_ERROR;
    a_pvt->stream_id = 0;
}

bool s_timer_reconnect_callback(void *a_arg) {
    zyr_client_pvt_t *l_pvt = (zyr_client_pvt_t *)a_arg;
    // Cleared first, because the stage run below can fail and reach s_client_internal_clean, which
    // would otherwise delete the timer whose callback is still running.
    l_pvt->reconnect_timer = nullptr;
    zyr_client_pvt_stage_status_after(l_pvt);
    return false;
}

// Decides what follows a failure. Below ZYR_CLIENT_MAX_ATTEMPTS the client retries after a short
// delay; at the limit it retries after the long delay if is_always_reconnect is set, and otherwise
// settles in BEGIN. A retry only sets the state to ENC in progress and starts a timer. The timer's
// callback then runs that stage, and the stage_status_callback still in place carries the walk on
// to the unchanged target.
void s_stage_error_handle(zyr_client_pvt_t *a_pvt) {
    zyr_client_t *l_client = a_pvt->client;
    if (a_pvt->reconnect_attempts < ZYR_CLIENT_MAX_ATTEMPTS) {
        // The owner is told false at the first failure of a series and true when the attempts run
        // out. With a limit of 3, failures one to three are each followed by a retry, only the
        // first of them with a callback, and the fourth reports true.
        if (!a_pvt->reconnect_attempts) {
            log_it(ZYR_LOG_ERROR, "Error state(%s), doing callback if present", zyr_client_error_str(a_pvt->last_error));
            if (l_client->stage_status_error_callback) l_client->stage_status_error_callback(l_client, false);
        }
        a_pvt->reconnect_attempts++;
        uint32_t l_attempts = a_pvt->reconnect_attempts;
        s_client_internal_clean(a_pvt);
        a_pvt->reconnect_attempts = l_attempts;
        a_pvt->stage = ZYR_CLIENT_STAGE_ENC;
        a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_IN_PROGRESS;
        log_it(ZYR_LOG_INFO, "Reconnect attempt %d in 0.3 seconds with %s:%u", (int)a_pvt->reconnect_attempts,
               l_client->uplink_host, l_client->uplink_port);
        a_pvt->reconnect_timer =
            zyr_timerfd_start_on_worker(a_pvt->worker, ZYR_CLIENT_RECONNECT_DELAY_MS, s_timer_reconnect_callback, a_pvt);
        if (!a_pvt->reconnect_timer) log_it(ZYR_LOG_ERROR, "Can't run timer for small delay before the next enc_init request");
        return;
    }
    log_it(ZYR_LOG_ERROR, "Disconnect state(%s), doing callback if present", zyr_client_error_str(a_pvt->last_error));
    if (l_client->stage_status_error_callback) l_client->stage_status_error_callback(l_client, true);
    if (l_client->is_always_reconnect) {
        log_it(ZYR_LOG_INFO, "Too many attempts, reconnect attempt in %d seconds with %s:%u",
               ZYR_CLIENT_RECONNECT_LONG_DELAY_S, l_client->uplink_host, l_client->uplink_port);
        s_client_internal_clean(a_pvt);
        // Counting from 1 means the next series does not report false again, and it has one short
        // retry fewer than a series that starts at 0.
        a_pvt->reconnect_attempts = 1;
        a_pvt->stage = ZYR_CLIENT_STAGE_ENC;
        a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_IN_PROGRESS;
        a_pvt->reconnect_timer = zyr_timerfd_start_on_worker(a_pvt->worker, ZYR_CLIENT_RECONNECT_LONG_DELAY_S * 1000,
                                                             s_timer_reconnect_callback, a_pvt);
        if (!a_pvt->reconnect_timer) log_it(ZYR_LOG_ERROR, "Can't run timer for bigger delay before the next enc_init request");
        return;
    }
    log_it(ZYR_LOG_ERROR, "Connect to %s:%u failed", l_client->uplink_host, l_client->uplink_port);
    uint32_t l_attempts = a_pvt->reconnect_attempts + 1;
    // Read before the clean-up, which sets last_error back to no error.
    uint32_t l_error = a_pvt->last_error;
    s_client_internal_clean(a_pvt);
    a_pvt->reconnect_attempts = l_attempts;
    a_pvt->last_error = l_error;  // kept for zyr_client_get_error_str
    a_pvt->stage = ZYR_CLIENT_STAGE_BEGIN;
    // The client is idle again, but stage_target keeps the value that was not reached. The next
    // zyr_client_go_stage therefore misses its shortcut for a client at its target and starts with
    // a full BEGIN.
    a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_COMPLETE;
}

// Common exit for a failing stage or link: records the reason and applies the retry rules at once.
// On return the client has no stream or stream socket any more, so a caller must not use either
// through a_pvt.
void s_stage_error(zyr_client_pvt_t *a_pvt, uint32_t a_error) {
    a_pvt->last_error = a_error;
    a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
    s_stage_error_handle(a_pvt);
}

// ---- stream socket callbacks ----

zyr_client_pvt_t *s_pvt_of_es(zyr_events_socket_t *a_es) {
    zyr_client_t *l_client = a_es ? (zyr_client_t *)a_es->_inheritor : nullptr;
    return l_client ? l_client->_internal : nullptr;
}

// Stream timers name their socket by its uuid, carried in the argument itself: a timer that
// outlives its client owns nothing and finds nothing.
void *s_uuid_arg(uint64_t a_uuid) { return (void *)(uintptr_t)a_uuid; }

// Searches only the context of the worker that the timer runs on. *a_es can be set although the
// result is null, when the socket still exists but its client has let go of it.
zyr_client_pvt_t *s_timer_target(void *a_arg, zyr_events_socket_t **a_es) {
    zyr_worker_t *l_worker = zyr_worker_get_current();
    *a_es = l_worker ? zyr_context_find(l_worker->context, (uint64_t)(uintptr_t)a_arg) : nullptr;
    return s_pvt_of_es(*a_es);
}

bool s_stream_timer_timeout_check(void *a_arg) {
    zyr_events_socket_t *l_es = nullptr;
    zyr_client_pvt_t *l_pvt = s_timer_target(a_arg, &l_es);
    // There is nothing to time out once the client has let go of the socket or the socket no
    // longer carries the CONNECTING flag.
    if (!l_pvt || !(l_es->flags & ZYR_ES_FLAG_CONNECTING)) return false;
    log_it(ZYR_LOG_WARNING, "Connecting timeout for stream uplink request http://%s:%u/, possible network problems or host is down",
           l_pvt->client->uplink_host, l_pvt->client->uplink_port);
    l_pvt->is_closed_by_timeout = 1;
    log_it(ZYR_LOG_INFO, "Close %s sock %llu type %d by timeout", l_es->remote_addr_str, (unsigned long long)l_es->uuid,
           (int)l_es->type);
    // The error callback detaches the stream, which clears the socket's _inheritor and delete
    // callback, and starts the retry. The removal that follows then deletes just the socket and
    // does not report the same failure a second time.
    if (l_es->callbacks.error_callback) l_es->callbacks.error_callback(l_es, ZYR_NET_ETIMEDOUT);
    zyr_events_socket_remove_and_delete_unsafe(l_es, true);
    return false;
}

bool s_stream_timer_timeout_after_connected_check(void *a_arg) {
    zyr_events_socket_t *l_es = nullptr;
    zyr_client_pvt_t *l_pvt = s_timer_target(a_arg, &l_es);
    if (!l_pvt) return false;
    // ts_last_active is set on connecting and again by each read callback, so this closes a link
    // on which nothing has arrived for the whole limit.
    if (s_now() - l_pvt->ts_last_active >= ZYR_CLIENT_TIMEOUT_ACTIVE_AFTER_CONNECT_S) {
        log_it(ZYR_LOG_WARNING, "Activity timeout for streaming uplink http://%s:%u/, possible network problems or host is down",
               l_pvt->client->uplink_host, l_pvt->client->uplink_port);
        l_pvt->is_closed_by_timeout = 1;
        if (l_es->callbacks.error_callback) l_es->callbacks.error_callback(l_es, ZYR_NET_ETIMEDOUT);
        log_it(ZYR_LOG_INFO, "Close streaming socket %s (%llu) by timeout", l_es->remote_addr_str,
               (unsigned long long)l_es->uuid);
        zyr_events_socket_remove_and_delete_unsafe(l_es, true);
    }
    return false;
}

void s_stream_es_callback_connected(zyr_events_socket_t *a_es) {
    zyr_client_pvt_t *l_pvt = s_pvt_of_es(a_es);
    if (!l_pvt) return;
    log_it(ZYR_LOG_INFO, "[client:%p] Remote address connected for streaming on (%s:%u) with Socket #%llu (assign on worker #%u)",
           (void *)l_pvt->client, l_pvt->client->uplink_host, l_pvt->client->uplink_port, (unsigned long long)a_es->socket,
           l_pvt->worker ? l_pvt->worker->id : 0);
    l_pvt->ts_last_active = s_now();
    // DONE lets the call below move on to STREAM_CONNECTED, or finish if STREAM_SESSION was the
    // target.
    l_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
    // Copied now because the stage walk on the next line can fail and delete the socket. The timer
    // then holds a uuid that finds nothing, which its callback accepts.
    uint64_t l_uuid = a_es->uuid;
    zyr_client_pvt_stage_status_after(l_pvt);
    // The factor 1024 makes the wait a little longer than the limit that is tested. For a limit of
    // 15 s the timer is set to 15360 ms, so on a silent link the difference in whole seconds has
    // reached 15 when it fires.
    if (!zyr_timerfd_start_on_worker(l_pvt->worker, ZYR_CLIENT_TIMEOUT_ACTIVE_AFTER_CONNECT_S * 1024,
                                     s_stream_timer_timeout_after_connected_check, s_uuid_arg(l_uuid))) {
        log_it(ZYR_LOG_ERROR, "Can't run timer for stream after connect check for esocket uuid %llu", (unsigned long long)l_uuid);
    }
}

void s_stream_es_callback_read(zyr_events_socket_t *a_es, void *) {
    zyr_client_pvt_t *l_pvt = s_pvt_of_es(a_es);
    if (!l_pvt) return;
    l_pvt->ts_last_active = s_now();
    switch (l_pvt->stage) {
    case ZYR_CLIENT_STAGE_STREAM_CONNECTED: {
        const char *l_crlf = (const char *)memmem(a_es->buf_in, a_es->buf_in_size, "\r\n", 2);
        // Without a line end the bytes stay in the buffer and are searched again with the next
        // input.
        if (!l_crlf) return;
        zyr_events_socket_shrink_buf_in(a_es, (size_t)(l_crlf - (const char *)a_es->buf_in));
        log_it(ZYR_LOG_DEBUG, "Header passed, go to streaming (%zu bytes already are in input buffer", (size_t)a_es->buf_in_size);
        l_pvt->stage = ZYR_CLIENT_STAGE_STREAM;
        l_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
        zyr_client_pvt_stage_status_after(l_pvt);
        // The stage change can run the owner's callback and send queued packets, and either may
        // end or replace the stream. Going on is allowed only while this socket still carries it.
        if (!l_pvt->stream || l_pvt->stream_es != a_es) return;
    }
        [[fallthrough]];
    // Also reached by falling through from the header, so stream bytes that came in the same read
    // are handled now and do not wait for another read event.
    case ZYR_CLIENT_STAGE_STREAM: {
        size_t l_n = zyr_stream_data_proc_read(l_pvt->stream);
        if (a_es->_inheritor) zyr_events_socket_shrink_buf_in(a_es, l_n);
    } break;
    default: break;
    }
}

// Gives the channels a chance to produce output and returns true when at least one of them has
// more. Before the STREAM stage it does nothing, so no channel packet is made here while the HTTP
// request is still unanswered.
bool s_stream_es_callback_write(zyr_events_socket_t *a_es, void *) {
    zyr_client_pvt_t *l_pvt = s_pvt_of_es(a_es);
    if (!l_pvt || !l_pvt->stream || l_pvt->stage != ZYR_CLIENT_STAGE_STREAM ||
        l_pvt->stage_status == ZYR_CLIENT_STAGE_STATUS_ERROR)
        return false;
    zyr_stream_out_update_unsafe(l_pvt->stream);  // what the socket sent leaves the link's count
    bool l_more = false;
    // The |= in this loop does not short-circuit, so a channel that reports more output does not
    // take the turn of those after it.
    for (size_t i = 0; i < l_pvt->stream->channel_count; i++) {
        zyr_stream_ch_t *l_ch = l_pvt->stream->channel[i];
        if (l_ch->ready_to_write && l_ch->proc && l_ch->proc->packet_out_callback)
            l_more |= l_ch->proc->packet_out_callback(l_ch, nullptr);
    }
    return l_more;
}

// Fits the function to the socket's write callback type, which has no result.
void s_stream_es_callback_write_void(zyr_events_socket_t *a_es, void *a_arg) { s_stream_es_callback_write(a_es, a_arg); }

void s_stream_es_callback_error(zyr_events_socket_t *a_es, int a_error) {
    zyr_client_pvt_t *l_pvt = s_pvt_of_es(a_es);
    if (!l_pvt) return;
    log_it(ZYR_LOG_WARNING, "STREAM error %d: \"%s\"", a_error, strerror(a_error < 20000 ? a_error : 0));
    // The listed codes are reported as a connection timeout and any other as a wrong response. The
    // retry rules treat both alike; the difference shows in the error string.
    uint32_t l_err = (a_error == 10060 || a_error == 121 || a_error == ZYR_NET_ETIMEDOUT)
                         ? ZYR_CLIENT_ERROR_NETWORK_CONNECTION_TIMEOUT
                         : ZYR_CLIENT_ERROR_STREAM_RESPONSE_WRONG;
    // Must come before the error handling, whose clean-up would otherwise delete the very socket
    // this callback was called for. The two stream timers remove that socket themselves after
    // calling here.
    s_stream_detach(l_pvt);
    s_stage_error(l_pvt, l_err);
}

// Reached when something other than the client's own clean-up deletes the socket, since the
// clean-up clears this callback first. The loss becomes STREAM_ABORTED and goes through the same
// retry rules as a failed stage.
void s_stream_es_callback_delete(zyr_events_socket_t *a_es, void *) {
    log_it(ZYR_LOG_INFO, "Stream events socket delete callback");
    zyr_client_pvt_t *l_pvt = s_pvt_of_es(a_es);
    if (!l_pvt) return;
    s_stream_detach(l_pvt);
    s_stage_error(l_pvt, ZYR_CLIENT_ERROR_STREAM_ABORTED);
}

// STREAM_SESSION: the TCP connection that carries the stream.
void s_stage_stream_session(zyr_client_pvt_t *a_pvt) {
    // Only sets the connection going: on success the stage is still IN_PROGRESS on return. The
    // connected callback finishes it, while the error callback, the delete callback or the connect
    // timer turns it into a failure.
    zyr_client_t *l_client = a_pvt->client;
    log_it(ZYR_LOG_INFO, "Go to stage STREAM_SESSION: process the state ops");
    struct sockaddr_storage l_addr;
    int l_family = 0;
    char l_port[8];
    snprintf(l_port, sizeof(l_port), "%u", l_client->uplink_port);
    if (zyr_net_resolve_host(l_client->uplink_host, l_port, false, &l_addr, &l_family) < 0) {
        log_it(ZYR_LOG_ERROR, "Wrong remote address '%s : %u'", l_client->uplink_host, l_client->uplink_port);
        return s_stage_error(a_pvt, ZYR_CLIENT_ERROR_INCORRECT_CLIENT_ADDRESS);
    }
    int l_sock = socket(l_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (l_sock < 0) {
        log_it(ZYR_LOG_ERROR, "Socket create error %d", errno);
        a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
        return;
    }
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.connected_callback = s_stream_es_callback_connected;
    l_cb.read_callback = s_stream_es_callback_read;
    l_cb.write_callback = s_stream_es_callback_write_void;
    l_cb.error_callback = s_stream_es_callback_error;
    l_cb.delete_callback = s_stream_es_callback_delete;
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(l_sock, &l_cb);
    if (!l_es) {
        // The socket object takes over the descriptor only when the wrap succeeds, so here it is
        // closed by hand.
        close(l_sock);
        return s_stage_error(a_pvt, ZYR_CLIENT_ERROR_OUT_OF_MEMORY);
    }
    // Reading starts once the connection is up.
    l_es->flags = (l_es->flags | ZYR_ES_FLAG_CONNECTING | ZYR_ES_FLAG_WRITE | ZYR_ES_FLAG_KEEP_INHERITOR) & ~ZYR_ES_FLAG_READ;
    // This is the pointer s_pvt_of_es follows in the callbacks. The socket refers to the client
    // but does not own it.
    l_es->_inheritor = l_client;
    memcpy(&l_es->addr_storage, &l_addr, sizeof(l_addr));
    snprintf(l_es->remote_addr_str, sizeof(l_es->remote_addr_str), "%s", l_client->uplink_host);
    l_es->remote_port = l_client->uplink_port;
    // Stored before the steps below can fail, so that the clean-up inside s_stage_error finds the
    // socket and deletes it.
    a_pvt->stream_es = l_es;
    a_pvt->stream = zyr_stream_new_es_client(l_es, &l_client->uplink_addr, a_pvt->is_node_verified);
    // The session is created only if the stream was, so the one test of l_session catches both
    // failures.
    zyr_stream_session_t *l_session = a_pvt->stream ? zyr_stream_session_new_bound() : nullptr;
    if (!l_session) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return s_stage_error(a_pvt, ZYR_CLIENT_ERROR_STREAM_ABORTED);
    }
    l_session->key = a_pvt->stream_key;  // the session owns the stream key from here
    a_pvt->stream_key = nullptr;
    a_pvt->stream->session = l_session;
    a_pvt->stream->stream_worker = a_pvt->stream_worker = zyr_stream_worker_get(a_pvt->worker);
    if (!a_pvt->stream_worker) log_it(ZYR_LOG_WARNING, "Stream worker not initialized, stream functionality may be limited");
    log_it(ZYR_LOG_DEBUG, "Stream connecting to remote %s : %u", l_client->uplink_host, l_client->uplink_port);
    uint64_t l_uuid = l_es->uuid;
    // The stream, its session and its key are in place before the worker gets the socket, because
    // the callbacks rely on them.
    if (zyr_worker_add_events_socket(a_pvt->worker, l_es) != 0) {
        l_es->callbacks.delete_callback = nullptr;
        return s_stage_error(a_pvt, ZYR_CLIENT_ERROR_STREAM_ABORTED);
    }
    // Guards the connecting phase only; silence after that is watched by the timer started in the
    // connected callback.
    if (!zyr_timerfd_start_on_worker(a_pvt->worker, ZYR_CLIENT_TIMEOUT_ACTIVE_AFTER_CONNECT_S * 1000,
                                     s_stream_timer_timeout_check, s_uuid_arg(l_uuid))) {
        log_it(ZYR_LOG_ERROR, "Can't run timer on worker %u for es %p : %llu", a_pvt->worker->id, (void *)l_es,
               (unsigned long long)l_uuid);
        return s_stage_error(a_pvt, ZYR_CLIENT_ERROR_STREAM_ABORTED);
    }
}

void s_stage_stream_connected(zyr_client_pvt_t *a_pvt) {
    zyr_client_t *l_client = a_pvt->client;
    log_it(ZYR_LOG_INFO, "Go to stage STAGE_STREAM_CONNECTED");
    if (!a_pvt->stream || !a_pvt->stream_es) return s_stage_error(a_pvt, ZYR_CLIENT_ERROR_STREAM_ABORTED);
    // Opens a channel for each character of active_channels. This precedes the request, so the
    // channels exist by the time the node's answer lets stream data in.
    for (const char *c = l_client->active_channels; c && *c; c++) zyr_stream_ch_new(a_pvt->stream, (uint8_t)*c);
    char l_path[128];
    // The session id ties this connection to the stream set up earlier: with a stream_id of 7 the
    // request line is "GET /stream/globaldb?session_id=7 HTTP/1.1".
    snprintf(l_path, sizeof(l_path), "%s/globaldb?session_id=%u", "stream", a_pvt->stream_id);
    zyr_events_socket_write_f_unsafe(a_pvt->stream_es, "GET /%s HTTP/1.1\r\nHost: %s:%d\r\n\r\n", l_path,
                                     l_client->uplink_host, (int)l_client->uplink_port);
    // The node's answer moves the client on (the read callback).
    a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
}

void s_flush_queue(zyr_client_pvt_t *a_pvt) {
    zyr_list_t *l_queue = a_pvt->pkt_queue;
    // The list is taken off the client before the walk, because zyr_client_write_unsafe may queue
    // a packet again. That packet then starts a new list instead of joining the one being read and
    // freed.
    a_pvt->pkt_queue = nullptr;
    for (zyr_list_t *l_it = l_queue; l_it; l_it = l_it->next) {
        queued_pkt *l_pkt = (queued_pkt *)l_it->data;
        zyr_client_write_unsafe(a_pvt->client, l_pkt->ch_id, l_pkt->type, l_pkt->data, l_pkt->size);
    }
    zyr_list_free_full(l_queue, free);
}

// Takes the walk one stage further. It runs as stage_status_callback when a stage short of the
// target is done and installs itself again for the next one, so the chain goes on until the target
// is met.
void s_stage_fsm_operator_unsafe(zyr_client_t *a_client, void *) {
    zyr_client_pvt_t *l_pvt = ZYR_CLIENT_PVT(a_client);
    if (!l_pvt) {
        log_it(ZYR_LOG_ERROR, "Crucial argument is NULL in s_stage_fsm_operator_unsafe");
        return;
    }
    if (l_pvt->stage == a_client->stage_target) {
        log_it(ZYR_LOG_WARNING, "FSM Op: current stage %s is same as target one, nothing to do",
               zyr_client_stage_str(l_pvt->stage));
        l_pvt->stage_status_callback = nullptr;
        l_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
        if (a_client->stage_target_success_callback) a_client->stage_target_success_callback(a_client, a_client->callbacks_arg);
        return;
    }
    // Steps only go upwards, so a target below the current stage cannot be reached from here;
    // s_go_stage_on_client_worker_unsafe restarts from BEGIN for that.
    uint32_t l_next = l_pvt->stage + 1;
    log_it(ZYR_LOG_NOTICE, "FSM Op: current stage %s, go to %s (target %s)", zyr_client_stage_str(l_pvt->stage),
           zyr_client_stage_str(l_next), zyr_client_stage_str(a_client->stage_target));
    zyr_client_pvt_stage_transaction_begin(l_pvt, l_next, s_stage_fsm_operator_unsafe);
}

void s_go_stage_on_client_worker_unsafe(void *a_arg) {
    go_stage_args *l_args = (go_stage_args *)a_arg;
    zyr_client_t *l_client = l_args->client;
    if (!s_live_is(l_client, l_args->serial)) {
        // Deleted since the job was queued: nothing of it is read.
        free(l_args);
        return;
    }
    zyr_client_pvt_t *l_pvt = ZYR_CLIENT_PVT(l_client);
    // The client is alive but zyr_client_delete_mt has marked it. Its deletion is already on the
    // way, so no new stage is started.
    if (!l_pvt || l_pvt->is_removing) {
        free(l_args);
        return;
    }
    uint32_t l_target = l_args->target;
    l_client->stage_target_success_callback = l_args->callback;
    free(l_args);
    // A client idle at its target can go on from where it stands. Completed at STREAM_CTL and
    // asked for STREAM, it starts with STREAM_SESSION and keeps its keys. A lower target, or a
    // client in the middle of a walk, goes to the restart at the end.
    if (l_pvt->stage_status == ZYR_CLIENT_STAGE_STATUS_COMPLETE && l_pvt->stage == l_client->stage_target) {
        if (l_target == l_pvt->stage) {
            log_it(ZYR_LOG_DEBUG, "Already have target state %s", zyr_client_stage_str(l_target));
            if (l_client->stage_target_success_callback)
                l_client->stage_target_success_callback(l_client, l_client->callbacks_arg);
            return;
        }
        if (l_target > l_pvt->stage) {
            l_client->stage_target = l_target;
            log_it(ZYR_LOG_DEBUG, "Start transitions chain for client %p -> %p from %s to %s", (void *)l_client,
                   (void *)l_pvt, zyr_client_stage_str(l_pvt->stage), zyr_client_stage_str(l_target));
            zyr_client_pvt_stage_transaction_begin(l_pvt, l_pvt->stage + 1, s_stage_fsm_operator_unsafe);
            return;
        }
    }
    l_client->stage_target = l_target;
    log_it(ZYR_LOG_DEBUG, "Clear clinet state, then start transitions chain for client %p -> %p from %s to %s",
           (void *)l_client, (void *)l_pvt, zyr_client_stage_str(l_pvt->stage), zyr_client_stage_str(l_target));
    // BEGIN drops the connection, the keys and a pending reconnect timer, so a walk still under
    // way is replaced and does not run beside the new one.
    zyr_client_pvt_stage_transaction_begin(l_pvt, ZYR_CLIENT_STAGE_BEGIN, s_stage_fsm_operator_unsafe);
}

void s_delete_on_worker(void *a_arg) { zyr_client_delete_unsafe((zyr_client_t *)a_arg); }

}  // namespace

#undef LOG_TAG
#define LOG_TAG "zyr_client"

const char *zyr_client_stage_str(uint32_t a_stage) { return a_stage <= 5 ? c_stage_str[a_stage] : "UNDEFINED"; }
const char *zyr_client_stage_status_str(uint32_t a_status) { return a_status <= 4 ? c_status_str[a_status] : "UNDEFINED"; }
const char *zyr_client_error_str(uint32_t a_error) { return a_error <= 16 ? c_error_str[a_error] : "UNDEFINED"; }

zyr_client_t *zyr_client_new(zyr_client_callback_error_t a_stage_status_error_callback, void *a_callbacks_arg) {
    zyr_client_t *l_client = (zyr_client_t *)calloc(1, sizeof(zyr_client_t));
    // Tried only when the first allocation worked, so testing l_pvt alone covers both; free
    // accepts a null client.
    zyr_client_pvt_t *l_pvt = l_client ? (zyr_client_pvt_t *)calloc(1, sizeof(zyr_client_pvt_t)) : nullptr;
    if (!l_pvt) {
        free(l_client);
        zyr_log_alloc_error();
        return nullptr;
    }
    zyr_stream_set_client_resolver(s_client_stream_resolver);
    l_client->_internal = l_pvt;
    l_client->stage_status_error_callback = a_stage_status_error_callback;
    l_client->callbacks_arg = a_callbacks_arg;
    l_client->stage_target = ZYR_CLIENT_STAGE_BEGIN;
    l_pvt->client = l_client;
    // Stage jobs, timers and the stream socket all go to this worker, which keeps the stage
    // machine on one thread.
    l_pvt->worker = zyr_events_worker_get_auto();
    l_pvt->session_key_type = ZYR_ENC_KEY_TYPE_SALSA2012;
    l_pvt->session_key_open_type = ZYR_ENC_KEY_TYPE_KYBER;
    l_pvt->session_key_block_size = 32;
    l_pvt->uplink_protocol_version = ZYR_CLIENT_PROTOCOL_VERSION;
    l_pvt->stage = ZYR_CLIENT_STAGE_BEGIN;
    // COMPLETE at BEGIN, with BEGIN as the target, counts as idle at the target, so the first
    // zyr_client_go_stage can start straight with ENC.
    l_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_COMPLETE;
    l_pvt->last_error = ZYR_CLIENT_ERROR_NO_ERROR;
    // Registered once the client is fully set up. Without this entry its stage jobs would be
    // dropped as belonging to a deleted client.
    s_live_add(l_client);
    return l_client;
}

void zyr_client_set_uplink_unsafe(zyr_client_t *a_client, const zyr_stream_node_addr_t *a_node, const char *a_host,
                                  uint16_t a_port) {
    zyr_return_if_fail(a_client && a_host && *a_host && a_port);
    // Clearing the buffer and copying at most one byte less than its size keeps the name
    // terminated; a longer one is cut. A null a_node leaves the earlier node address in place.
    memset(a_client->uplink_host, 0, sizeof(a_client->uplink_host));
    strncpy(a_client->uplink_host, a_host, sizeof(a_client->uplink_host) - 1);
    a_client->uplink_port = a_port;
    if (a_node) a_client->uplink_addr = *a_node;
}

// Keeps its own copy; null clears the list, after which writes are refused.
// zyr_client_write_unsafe checks the new list at once, but channels are created in the
// STREAM_CONNECTED stage, so a letter added to a running stream has no channel from here until the
// next connection.
void zyr_client_set_active_channels_unsafe(zyr_client_t *a_client, const char *a_channels) {
    if (!a_client) {
        log_it(ZYR_LOG_ERROR, "Client is NULL for zyr_client_set_active_channels");
        return;
    }
    free(a_client->active_channels);
    a_client->active_channels = a_channels ? strdup(a_channels) : nullptr;
}

// An unknown name leaves the earlier certificate in place. The pointer found is stored as it is,
// so the certificate must live as long as the client uses it.
void zyr_client_set_auth_cert(zyr_client_t *a_client, const char *a_cert_name) {
    zyr_return_if_fail(a_client && a_cert_name);
    zyr_cert_t *l_cert = zyr_cert_find_by_name(a_cert_name);
    if (!l_cert) {
        log_it(ZYR_LOG_ERROR, "Certificate %s not found", a_cert_name);
        return;
    }
    a_client->auth_cert = l_cert;
}

void zyr_client_set_is_always_reconnect(zyr_client_t *a_client, bool a_value) {
    zyr_return_if_fail(a_client);
    a_client->is_always_reconnect = a_value;
}

// Queues the request for the client's worker and does not report its outcome to the caller.
// Reaching the target calls a_stage_end_callback, while failures on the way go to
// stage_status_error_callback.
void zyr_client_go_stage(zyr_client_t *a_client, uint32_t a_stage_target, zyr_client_callback_t a_stage_end_callback) {
    zyr_return_if_fail(a_client);
    zyr_client_pvt_t *l_pvt = a_client->_internal;
    if (!l_pvt || l_pvt->is_removing) {
        log_it(ZYR_LOG_ERROR, "zyr_client_go_stage, client_pvt not exists or removing");
        return;
    }
    go_stage_args *l_args = (go_stage_args *)malloc(sizeof(go_stage_args));
    if (!l_args) {
        zyr_log_alloc_error();
        return;
    }
    *l_args = {a_client, s_live_serial(a_client), a_stage_target, a_stage_end_callback};
    zyr_worker_exec_callback_on(l_pvt->worker, s_go_stage_on_client_worker_unsafe, l_args);
}

int zyr_client_get_stage(zyr_client_t *a_client) {
    if (!a_client || !a_client->_internal) {
        log_it(ZYR_LOG_ERROR, "Client is NULL for zyr_client_get_stage");
        return -1;
    }
    return (int)a_client->_internal->stage;
}

const char *zyr_client_get_stage_str(zyr_client_t *a_client) {
    if (!a_client || !a_client->_internal) {
        log_it(ZYR_LOG_ERROR, "Client is NULL for zyr_client_get_stage_str");
        return nullptr;
    }
    return zyr_client_stage_str(a_client->_internal->stage);
}

const char *zyr_client_get_stage_status_str(zyr_client_t *a_client) {
    if (!a_client || !a_client->_internal) {
        log_it(ZYR_LOG_ERROR, "Client is NULL for zyr_client_get_stage_status_str");
        return nullptr;
    }
    return zyr_client_stage_status_str(a_client->_internal->stage_status);
}

// Once the client has given up, the reason can still be read here. While it waits for a retry the
// answer is NO_ERROR, since the clean-up has reset it.
const char *zyr_client_get_error_str(zyr_client_t *a_client) {
    zyr_return_val_if_fail(a_client && a_client->_internal, nullptr);
    return zyr_client_error_str(a_client->_internal->last_error);
}

uint32_t zyr_client_get_stream_id(zyr_client_t *a_client) {
    return a_client && a_client->_internal ? a_client->_internal->stream_id : 0;
}

zyr_stream_ch_t *zyr_client_get_stream_ch_unsafe(zyr_client_t *a_client, uint8_t a_ch_id) {
    zyr_client_pvt_t *l_pvt = ZYR_CLIENT_PVT(a_client);
    if (!l_pvt || !l_pvt->stream || !l_pvt->stream_es) return nullptr;
    return zyr_stream_ch_by_id_unsafe(l_pvt->stream, a_ch_id);
}

// Writes to the channel when the stream is up. Otherwise it queues the packet, if
// queue_when_not_streaming is set, and sees to it that a walk to STREAM is under way. The result
// is the channel's own when written, 0 when queued, -1 for an undeclared channel or failed
// queuing, and -2 when queuing is off.
ssize_t zyr_client_write_unsafe(zyr_client_t *a_client, char a_ch_id, uint8_t a_type, const void *a_data,
                                size_t a_data_size) {
    zyr_client_pvt_t *l_pvt = ZYR_CLIENT_PVT(a_client);
    // strchr would match the string's terminator for a zero id, so zero is refused before the
    // search.
    if (!l_pvt || !a_client->active_channels || !a_ch_id || !strchr(a_client->active_channels, a_ch_id)) {
        log_it(ZYR_LOG_ERROR, "Arguments is NULL for zyr_client_write_unsafe");
        return -1;
    }
    zyr_stream_ch_t *l_ch = zyr_client_get_stream_ch_unsafe(a_client, (uint8_t)a_ch_id);
    if (l_ch && l_pvt->stage == ZYR_CLIENT_STAGE_STREAM)
        return (ssize_t)zyr_stream_ch_pkt_write_unsafe(l_ch, a_type, a_data, a_data_size);
    if (!a_client->queue_when_not_streaming) return -2;
    if (zyr_client_pvt_queue_add(l_pvt, a_ch_id, a_type, a_data, a_data_size) != 0) return -1;
    // A walk already bound for STREAM sends the queue on arrival, and restarting it for each
    // packet would throw its progress away. Any other client is sent through BEGIN, whose clean-up
    // keeps the packet just queued.
    bool l_walking = a_client->stage_target == ZYR_CLIENT_STAGE_STREAM &&
                     l_pvt->stage_status != ZYR_CLIENT_STAGE_STATUS_COMPLETE &&
                     l_pvt->stage_status != ZYR_CLIENT_STAGE_STATUS_ERROR;
    if (!l_walking) {
        a_client->stage_target = ZYR_CLIENT_STAGE_STREAM;
        zyr_client_pvt_stage_transaction_begin(l_pvt, ZYR_CLIENT_STAGE_BEGIN, s_stage_fsm_operator_unsafe);
    }
    return 0;
}

int zyr_client_delete_mt(zyr_client_t *a_client) {
    if (!a_client || !a_client->_internal) return 0;
    // Set right away, ahead of the queued deletion: zyr_client_go_stage then refuses new targets,
    // and stage jobs that run before the deletion do nothing.
    a_client->_internal->is_removing = 1;
    zyr_worker_exec_callback_on(a_client->_internal->worker, s_delete_on_worker, a_client);
    return 0;
}

void zyr_client_delete_unsafe(zyr_client_t *a_client) {
    zyr_return_if_fail(a_client);
    // Comes before any memory is freed, so that a job still queued finds the serial gone and does
    // not read the client.
    s_live_remove(a_client);
    zyr_client_pvt_t *l_pvt = a_client->_internal;
    if (l_pvt) {
        s_client_internal_clean(l_pvt);
        // Packets still waiting are freed here because s_client_internal_clean keeps them for a
        // reconnect.
        zyr_list_free_full(l_pvt->pkt_queue, free);
        free(l_pvt);
    }
    free(a_client->active_channels);
    // callbacks_arg stays the caller's unless this flag is set, in which case it must come from
    // malloc or a relative of it.
    if (a_client->free_callbacks_arg) free(a_client->callbacks_arg);
    free(a_client);
}

#undef LOG_TAG
#define LOG_TAG "zyr_client_pvt"

// Copies the payload, so the caller may release its buffer on return. Null data is accepted only
// with a size of 0.
int zyr_client_pvt_queue_add(zyr_client_pvt_t *a_pvt, char a_ch_id, uint8_t a_type, const void *a_data, size_t a_size) {
    zyr_return_val_if_fail(a_pvt && (a_data || !a_size), -1);
    queued_pkt *l_pkt = (queued_pkt *)malloc(sizeof(queued_pkt) + a_size);
    if (!l_pkt) {
        zyr_log_alloc_error();
        return -1;
    }
    l_pkt->ch_id = a_ch_id;
    l_pkt->type = a_type;
    l_pkt->size = a_size;
    if (a_size) memcpy(l_pkt->data, a_data, a_size);
    zyr_list_t *l_new = zyr_list_append(a_pvt->pkt_queue, l_pkt);
    // pkt_queue still holds the old head here, so a failed append loses the new packet and none of
    // the earlier ones.
    if (!l_new) {
        free(l_pkt);
        zyr_log_alloc_error();
        return -1;
    }
    a_pvt->pkt_queue = l_new;
    return 0;
}

// Enters a stage and runs it before returning, so by then it may already have finished, failed or
// led on to further stages. The callback is kept for the moment the stage is done short of the
// target.
void zyr_client_pvt_stage_transaction_begin(zyr_client_pvt_t *a_pvt, uint32_t a_stage, zyr_client_callback_t a_callback) {
    zyr_return_if_fail(a_pvt);
    a_pvt->stage_status_callback = a_callback;
    a_pvt->stage = a_stage;
    a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_IN_PROGRESS;
    zyr_client_pvt_stage_status_after(a_pvt);
}

// Acts on stage and stage_status together: IN_PROGRESS starts the work, DONE completes the walk or
// hands over to the next stage, ERROR applies the retry rules and COMPLETE does nothing. A stage
// with nothing to wait for calls this again directly, so one call can nest through several stages.
void zyr_client_pvt_stage_status_after(zyr_client_pvt_t *a_pvt) {
    zyr_return_if_fail(a_pvt && a_pvt->client);
    zyr_client_t *l_client = a_pvt->client;
    switch (a_pvt->stage_status) {
    case ZYR_CLIENT_STAGE_STATUS_IN_PROGRESS:
        switch (a_pvt->stage) {
        case ZYR_CLIENT_STAGE_BEGIN:
            // A restart through BEGIN drops the earlier connection here and gets the full number
            // of attempts again.
            s_client_internal_clean(a_pvt);
            a_pvt->reconnect_attempts = 0;
            a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
            return zyr_client_pvt_stage_status_after(a_pvt);
        case ZYR_CLIENT_STAGE_ENC:
            log_it(ZYR_LOG_INFO, "Go to stage ENC: prepare the request");
            return zyr_client_pvt_enc_init_request(a_pvt);
        case ZYR_CLIENT_STAGE_STREAM_CTL:
            log_it(ZYR_LOG_INFO, "Go to stage STREAM_CTL: prepare the request");
            return zyr_client_pvt_stream_ctl_request(a_pvt);
        case ZYR_CLIENT_STAGE_STREAM_SESSION: return s_stage_stream_session(a_pvt);
        case ZYR_CLIENT_STAGE_STREAM_CONNECTED: return s_stage_stream_connected(a_pvt);
        case ZYR_CLIENT_STAGE_STREAM:
            log_it(ZYR_LOG_INFO, "Go to stage STAGE_STREAM_STREAMING");
            a_pvt->reconnect_attempts = 0;
            a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
            return zyr_client_pvt_stage_status_after(a_pvt);
        default:
            log_it(ZYR_LOG_ERROR, "Undefined proccessing actions for stage status %s",
                   zyr_client_stage_status_str(a_pvt->stage_status));
            a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
            return;
        }
    case ZYR_CLIENT_STAGE_STATUS_DONE:
        log_it(ZYR_LOG_INFO, "Stage status %s is done", zyr_client_stage_str(a_pvt->stage));
        // With STREAM_CTL as the target, DONE at ENC calls the operator, which starts STREAM_CTL;
        // DONE at STREAM_CTL then ends the walk.
        if (a_pvt->stage == l_client->stage_target) {
            a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_COMPLETE;
            if (a_pvt->stream) zyr_stream_add_to_list(a_pvt->stream);
            log_it(ZYR_LOG_NOTICE, "Stage %s is achieved", zyr_client_stage_str(a_pvt->stage));
            if (l_client->stage_target_success_callback)
                l_client->stage_target_success_callback(l_client, l_client->callbacks_arg);
            // Comes after the owner's callback, so packets written in that callback reach the
            // channel ahead of the queued ones.
            if (a_pvt->stage == ZYR_CLIENT_STAGE_STREAM) s_flush_queue(a_pvt);
        } else if (a_pvt->stage_status_callback) {
            a_pvt->stage_status_callback(l_client, nullptr);
        }
        return;
    case ZYR_CLIENT_STAGE_STATUS_COMPLETE: return;
    case ZYR_CLIENT_STAGE_STATUS_ERROR: return s_stage_error_handle(a_pvt);
    default:
        log_it(ZYR_LOG_ERROR, "Undefined proccessing actions for stage status %s",
               zyr_client_stage_status_str(a_pvt->stage_status));
        return;
    }
}
