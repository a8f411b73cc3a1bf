/*
 * Event sockets: the reactor's unit of I/O.
 *
 * A socket is created unbound, bound to one worker, and from then on read, written and deleted
 * only on that worker's thread. The loop watches each socket's descriptor with epoll (level
 * triggered); what it waits for follows the flags: READ waits for input, a pending connect or
 * buffered output waits for writability. Writes try to send at once and leave the rest buffered.
 *
 * Queues are multi-producer, single-consumer: producers push onto a lock-free list with one
 * atomic operation and wake the worker (an eventfd) only on the empty-to-non-empty transition;
 * the worker takes the whole list at once and runs the items oldest first.
 */
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "sdk/io/zyr_events_internal.h"

// Events enter through zyr_events_socket_handle_unsafe, which dispatches by descriptor type to the
// client, listening, queue, event or timer path. Outgoing data goes the other way: a write appends
// to buf_out, setting the WRITE flag starts the connect or the flush, and the poll interest is
// then recomputed from the flags and buffers. User callbacks may delete the socket they are called
// on, so code that continues afterwards looks it up again by uuid in its context. Failures go
// through zyr_events_socket_error_unsafe, which marks the socket with CLOSE and does not free it.
// Other threads reach a socket by posting a message with its uuid to the worker, or by pushing
// onto a queue.
#define LOG_TAG "zyr_events_socket"

namespace {

// Shared by all threads that create sockets, so it is only changed atomically. The add returns the
// new value, which makes the first uuid 1.
uint32_t s_es_id = 0;

// One queue entry. A size of 0 means data is the caller's own pointer, passed through untouched;
// any other size means data is a malloc'ed copy of that many bytes made by
// zyr_events_socket_queue_data_send.
struct queue_item {
    queue_item *next;
    uint64_t size;
    void *data;
};

// The queue field points to a separately allocated cell that holds the list head, not to the first
// item. Producers and the worker exchange that cell atomically, and
// zyr_events_socket_delete_unsafe frees it.
queue_item **s_queue_head(zyr_events_socket_t *a_es) { return (queue_item **)a_es->queue; }

// Message for s_es_set_flag. It carries a uuid and not a pointer because the socket may be deleted
// between posting and running.
struct set_flag_msg {
    uint64_t uuid;
    uint32_t flag;
    uint32_t value;
};

// Runs on the worker's thread through its port and owns a_arg, which it frees on every path. A
// uuid that is no longer found is only logged, so a second deletion request for the same socket
// does nothing more. The flag is compared as a whole value: a message must carry one flag, since a
// combination of bits would reach the last branch, which sets the bits without acting on them.
void s_es_set_flag(zyr_context_t *a_context, void *a_arg) {
    set_flag_msg *l_msg = (set_flag_msg *)a_arg;
    zyr_events_socket_t *l_es = zyr_context_find(a_context, l_msg->uuid);
    if (!l_es) {
        log_it(ZYR_LOG_ERROR, "Es #0x%08llX not found in context #%u", (unsigned long long)l_msg->uuid, a_context->id);
    } else if (!l_msg->value) {
        // Clearing a flag has no side effect apart from the poll interest, so this one branch
        // serves every flag.
        l_es->flags &= ~l_msg->flag;
        zyr_events_socket_poll_update_unsafe(l_es);
    } else if (l_msg->flag == ZYR_ES_FLAG_WRITE) {
        zyr_reactor_trace("Set WRITE flag on es 0x%08llX", (unsigned long long)l_msg->uuid);
        zyr_events_socket_set_writable_unsafe_ex(l_es, true, 0, nullptr);
    } else if (l_msg->flag == ZYR_ES_FLAG_CLOSE) {
        zyr_reactor_trace("Set CLOSE flag on es 0x%08llX", (unsigned long long)l_msg->uuid);
        zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    } else if (l_msg->flag == ZYR_ES_FLAG_READ) {
        zyr_reactor_trace("Set READ flag on es 0x%08llX", (unsigned long long)l_msg->uuid);
        zyr_events_socket_set_readable_unsafe_ex(l_es, true, nullptr);
    } else {
        zyr_reactor_trace("Set flag %u on es 0x%08llX", l_msg->flag, (unsigned long long)l_msg->uuid);
        l_es->flags |= l_msg->flag;
    }
    free(l_msg);
}

const char *s_addr_str(const zyr_events_socket_t *a_es) { return a_es->remote_addr_str[0] ? a_es->remote_addr_str : "?"; }

// Sends buffered output. Returns false when the socket failed (error path taken).
bool s_flush_unsafe(zyr_events_socket_t *a_es) {
    while (a_es->buf_out_size) {
        ssize_t l_sent;
        int l_err = 0;
        if (a_es->tls) {
            l_sent = zyr_events_tls_write_unsafe(a_es, a_es->buf_out, a_es->buf_out_size, &l_err);
        } else {
            l_sent = send(a_es->socket, a_es->buf_out, a_es->buf_out_size, MSG_NOSIGNAL);
            // A full send buffer or an interrupted call is not a failure: l_err stays 0 and the
            // loop below stops, leaving the rest buffered.
            if (l_sent < 0) l_err = (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : zyr_net_error_from_errno(errno);
        }
        if (l_sent < 0) {
            if (!l_err) break;  // try again when writable
            log_it(ZYR_LOG_ERROR, "Operation \"%s\" on [%s] 0x%08llX failed with error %d", "send",
                   zyr_events_socket_type_to_str(a_es->type), (unsigned long long)a_es->uuid, l_err);
            zyr_events_socket_error_unsafe(a_es, l_err);
            return false;
        }
        // Unsent bytes move to the front, as new data is always appended at buf_out +
        // buf_out_size. With 1000 bytes buffered and 300 sent, the last 700 move to offset 0 and
        // the size becomes 700.
        if ((size_t)l_sent < a_es->buf_out_size) memmove(a_es->buf_out, a_es->buf_out + l_sent, a_es->buf_out_size - l_sent);
        a_es->buf_out_size -= (uint32_t)l_sent;
    }
    // Asks for writability if bytes are left and drops that interest if none are. Epoll is level
    // triggered, so an idle socket still watched for EPOLLOUT would wake the loop without pause.
    zyr_events_socket_poll_update_unsafe(a_es);
    return true;
}

// Issues the connect once. Every write made while the connection is pending comes here again
// through the WRITE flag, and connect_issued turns those later calls into no-ops.
void s_connect_unsafe(zyr_events_socket_t *a_es) {
    if (a_es->connect_issued) return;
    socklen_t l_len = a_es->addr_storage.ss_family == AF_INET6 ? sizeof(struct sockaddr_in6) : sizeof(struct sockaddr_in);
    a_es->connect_issued = true;
    // EINPROGRESS is the normal answer of a non-blocking socket. The result is collected later by
    // s_handle_client from SO_ERROR.
    if (connect(a_es->socket, (struct sockaddr *)&a_es->addr_storage, l_len) != 0 && errno != EINPROGRESS) {
        int l_err = zyr_net_error_from_errno(errno);
        log_it(ZYR_LOG_ERROR, "Connect to %s : %u failed with error %d: \"%s\"", s_addr_str(a_es), a_es->remote_port,
               l_err, strerror(errno));
        zyr_events_socket_error_unsafe(a_es, l_err);
        return;
    }
    // Completion (even an immediate one) is reported by writability.
    zyr_events_socket_poll_update_unsafe(a_es);
}

// Last step of connecting, reached directly for plain sockets and after the handshake for TLS
// ones. Data buffered before this point goes out afterwards, because with CONNECTING cleared the
// poll interest includes EPOLLOUT while buf_out holds anything.
void s_connected_unsafe(zyr_events_socket_t *a_es) {
    a_es->flags &= ~ZYR_ES_FLAG_CONNECTING;
    log_it(ZYR_LOG_INFO, "Connect to %s : %u succeeded", s_addr_str(a_es), a_es->remote_port);
    // Saved before the callback: it may delete the socket, and then neither a_es nor its fields
    // may be read. The lookup that follows tells whether it still exists.
    uint64_t l_uuid = a_es->uuid;
    zyr_context_t *l_context = a_es->context;
    if (a_es->callbacks.connected_callback) a_es->callbacks.connected_callback(a_es);
    if ((a_es = zyr_context_find(l_context, l_uuid)) && !(a_es->flags & ZYR_ES_FLAG_CLOSE))
        zyr_events_socket_set_readable_unsafe_ex(a_es, true, nullptr);
}

// Takes a client through its phases: pending connect, TLS handshake, then reading and writing. The
// first two return early, so no user data is read or flushed here before the connection is usable.
// Input is handled before output, and each callback in between is followed by a new lookup.
void s_handle_client(zyr_events_socket_t *a_es, uint32_t a_events) {
    zyr_context_t *l_context = a_es->context;
    uint64_t l_uuid = a_es->uuid;
    if ((a_es->flags & ZYR_ES_FLAG_CONNECTING) && a_es->connect_issued) {
        if (!(a_events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) return;
        // Writability alone does not mean success, since a failed connect also makes the
        // descriptor writable. SO_ERROR holds the outcome, and reading it clears it.
        int l_so_err = 0;
        socklen_t l_len = sizeof(l_so_err);
        if (getsockopt(a_es->socket, SOL_SOCKET, SO_ERROR, &l_so_err, &l_len) != 0) l_so_err = errno;
        // An error or hang-up with no stored error and no writability still cannot be a working
        // connection, so it is reported as refused.
        if (!l_so_err && (a_events & (EPOLLERR | EPOLLHUP)) && !(a_events & EPOLLOUT)) l_so_err = ECONNREFUSED;
        if (l_so_err) {
            int l_err = zyr_net_error_from_errno(l_so_err);
            log_it(ZYR_LOG_ERROR, "Connect to %s : %u failed with error %d: \"%s\"", s_addr_str(a_es), a_es->remote_port,
                   l_err, strerror(l_so_err));
            zyr_events_socket_error_unsafe(a_es, l_err);
            return;
        }
        if (a_es->tls_host) {
            int l_rc = zyr_events_tls_start_unsafe(a_es);
            if (l_rc) {
                zyr_events_socket_error_unsafe(a_es, l_rc);
                return;
            }
            // From here the handshake decides the poll interest: zyr_events_socket_poll_wanted
            // tests CONNECTING before the TLS state and would otherwise keep asking for EPOLLOUT.
            a_es->flags &= ~ZYR_ES_FLAG_CONNECTING;
            a_events = 0;  // go straight into the handshake
        } else {
            s_connected_unsafe(a_es);
            return;
        }
    }
    if (a_es->tls && zyr_events_tls_handshaking(a_es)) {
        int l_rc = zyr_events_tls_handshake_unsafe(a_es);
        if (l_rc < 0) {
            zyr_events_socket_error_unsafe(a_es, l_rc);
        } else if (l_rc > 0) {
            log_it(ZYR_LOG_INFO, "TLS session with %s : %u established", s_addr_str(a_es), a_es->remote_port);
            s_connected_unsafe(a_es);
        }
        return;
    }
    if (a_events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
        // The read callback has to consume input with zyr_events_socket_pop_from_buf_in or
        // zyr_events_socket_shrink_buf_in. If the buffer is still full when the next event arrives
        // there is no room to receive into, and level-triggered epoll would keep reporting the
        // same bytes, so the socket is failed.
        if (a_es->buf_in_size >= a_es->buf_in_capacity) {
            log_it(ZYR_LOG_ERROR, "Es 0x%08llX input buffer is full (%u bytes), nobody reads it",
                   (unsigned long long)a_es->uuid, a_es->buf_in_size);
            zyr_events_socket_error_unsafe(a_es, ZYR_NET_EOVERFLOW);
            return;
        }
        // Level-triggered: a TLS session may hold decrypted bytes the descriptor does not show,
        // so a TLS socket reads until the library has nothing more.
        for (;;) {
            size_t l_room = a_es->buf_in_capacity - a_es->buf_in_size;
            // Running out of room inside the loop is not an error yet. The overflow check above
            // applies only if the buffer is still full at the next input event.
            if (!l_room) break;
            ssize_t l_n;
            int l_err = 0;
            if (a_es->tls) {
                l_n = zyr_events_tls_read_unsafe(a_es, a_es->buf_in + a_es->buf_in_size, l_room, &l_err);
            } else {
                l_n = recv(a_es->socket, a_es->buf_in + a_es->buf_in_size, l_room, 0);
                if (l_n < 0) l_err = (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : zyr_net_error_from_errno(errno);
            }
            if (l_n > 0) {
                a_es->buf_in_size += (uint32_t)l_n;
                if (!a_es->callbacks.read_callback) {
                    log_it(ZYR_LOG_ERROR, "Es %d has no read callback, nothing to do. Dump %zd bytes", a_es->socket, l_n);
                    // Without a reader the bytes are discarded and READ is cleared, so that
                    // further input does not keep waking the loop.
                    a_es->buf_in_size = 0;
                    a_es->flags &= ~ZYR_ES_FLAG_READ;
                    zyr_events_socket_poll_update_unsafe(a_es);
                    return;
                }
                a_es->last_time_active = zyr_events_time_now_s();
                zyr_reactor_trace("Received %zd bytes from socket %d", l_n, a_es->socket);
                a_es->callbacks.read_callback(a_es, a_es->callbacks.arg);
                if (!(a_es = zyr_context_find(l_context, l_uuid))) return;
                // The callback may have asked for closing or paused reading, and both take effect
                // at once, before another receive and before any flush in this pass.
                if ((a_es->flags & ZYR_ES_FLAG_CLOSE) || !(a_es->flags & ZYR_ES_FLAG_READ)) return;
                // One receive per event is enough for a plain socket, because epoll reports any
                // remaining bytes again. That also lets the worker's other sockets have their
                // turn.
                if (!a_es->tls) break;
                continue;
            }
            // The peer closed its side. Only the CLOSE flag is set here; the socket is not
            // deleted, and output still buffered is not flushed in this pass.
            if (l_n == 0) {
                log_it(ZYR_LOG_INFO, "Connection to %s : %u closed", s_addr_str(a_es), a_es->remote_port);
                if (!a_es->no_close) a_es->flags |= ZYR_ES_FLAG_CLOSE;
                return;
            }
            if (l_err) {
                log_it(ZYR_LOG_ERROR, "Connection to %s : %u closed with error %d", s_addr_str(a_es), a_es->remote_port, l_err);
                zyr_events_socket_error_unsafe(a_es, l_err);
                return;
            }
            break;  // nothing more for now
        }
    }
    // A TLS write can be held up until the session has read something, so an input event may be
    // what lets buffered TLS output continue. For that reason it is tried even without EPOLLOUT.
    if ((a_events & EPOLLOUT) || (a_es->tls && a_es->buf_out_size)) {
        uint32_t l_before = a_es->buf_out_size;
        if (!s_flush_unsafe(a_es)) return;
        // write_callback reports progress, so it is skipped when the flush sent nothing. The
        // callback may append more data, which is why buf_out_size is tested afresh before the
        // finished callback.
        if (l_before != a_es->buf_out_size && a_es->callbacks.write_callback) {
            a_es->callbacks.write_callback(a_es, a_es->callbacks.arg);
            if (!(a_es = zyr_context_find(l_context, l_uuid))) return;
        }
        if (!a_es->buf_out_size && (a_es->flags & ZYR_ES_FLAG_WRITE) && a_es->callbacks.write_finished_callback)
            a_es->callbacks.write_finished_callback(a_es, a_es->callbacks.arg);
    }
}

// Accepts waiting connections until none is left or 64 attempts are used up. The limit keeps a
// burst of connections from holding the worker; level-triggered epoll reports the rest on the next
// pass.
void s_handle_listening(zyr_events_socket_t *a_es) {
    zyr_context_t *l_context = a_es->context;
    uint64_t l_uuid = a_es->uuid;
    for (int i = 0; i < 64; i++) {
        struct sockaddr_storage l_addr = {};
        socklen_t l_len = sizeof(l_addr);
        int l_new = accept4(a_es->socket, (struct sockaddr *)&l_addr, &l_len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (l_new < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
            // The peer gave up before being accepted. That concerns only this one connection, so
            // the loop goes on to the next.
            if (errno == ECONNABORTED) continue;
            int l_err = zyr_net_error_from_errno(errno);
            log_it(ZYR_LOG_ERROR, "\"accept\" on 0x%08llX : %d failed, error %d", (unsigned long long)a_es->uuid,
                   a_es->socket, l_err);
            zyr_events_socket_error_unsafe(a_es, l_err);
            return;
        }
        if (!a_es->callbacks.accept_callback) {
            log_it(ZYR_LOG_ERROR, "Listening socket 0x%08llX : %d has no accept callback, nothing to do. Dump eet",
                   (unsigned long long)a_es->uuid, a_es->socket);
            close(l_new);
            a_es->flags = ZYR_ES_FLAG_CLOSE;
            return;
        }
        // The new descriptor now belongs to the callback: nothing here closes it later. It is
        // already non-blocking and close-on-exec, and l_addr is valid only during the call.
        a_es->callbacks.accept_callback(a_es, l_new, &l_addr);
        if (!(a_es = zyr_context_find(l_context, l_uuid)) || (a_es->flags & ZYR_ES_FLAG_CLOSE)) return;
    }
}

}  // namespace

// The type value is the index, so the order of the names has to follow the numbering of the
// descriptor types. Values past the end give "UNKNOWN".
const char *zyr_events_socket_type_to_str(uint32_t a_type) {
    static const char *const l_names[] = {"CLIENT", "LOCAL CLIENT", "SERVER", "LOCAL SERVER", "UDP CLIENT", "SSL CLIENT",
                                          "RAW",    "FILE",         "PIPE",   "QUEUE",        "TIMER",      "EVENT"};
    return a_type < sizeof(l_names) / sizeof(l_names[0]) ? l_names[a_type] : "UNKNOWN";
}

// Also sets up the timer module, so timers need no separate call.
int zyr_events_socket_init(void) {
    log_it(ZYR_LOG_NOTICE, "Initialized events socket module");
    zyr_timerfd_init();
    return 0;
}

void zyr_events_socket_deinit(void) {}

// 0 is never a uuid: callers use it for "no socket".
uint64_t zyr_new_es_id(void) { return __atomic_add_fetch(&s_es_id, 1, __ATOMIC_RELAXED); }

// Returns an unbound socket with READ set and its own copy of the callbacks; the caller sets the
// type and binds it. On failure it returns null and leaves a_socket open, still owned by the
// caller.
zyr_events_socket_t *zyr_events_socket_wrap_no_add(int a_socket, zyr_events_socket_callbacks_t *a_callbacks) {
    if (!a_callbacks) {
        log_it(ZYR_LOG_CRITICAL, "Invalid arguments in zyr_events_socket_wrap_no_add");
        return nullptr;
    }
    zyr_events_socket_t *l_es = (zyr_events_socket_t *)calloc(1, sizeof(zyr_events_socket_t));
    if (!l_es) {
        log_it(ZYR_LOG_CRITICAL, "Cannot allocate memory for <zyr_events_socket> context, errno=%d", errno);
        return nullptr;
    }
    l_es->uuid = zyr_new_es_id();
    l_es->socket = a_socket;
    // Both fields start with the same descriptor, and deletion compares them so that it is closed
    // once.
    l_es->fd = a_socket;
    l_es->flags = ZYR_ES_FLAG_READ;
    l_es->callbacks = *a_callbacks;
    // With timer_callback set no buffers are allocated. The write functions test buf_out and
    // refuse such a socket.
    if (!a_callbacks->timer_callback) {
        l_es->buf_in_capacity = l_es->buf_out_capacity = ZYR_EVENTS_SOCKET_BUF_SIZE;
        // The byte beyond the capacity leaves space for a terminating zero, so formatted output
        // can fill the buffer to its full capacity.
        l_es->buf_in = (uint8_t *)calloc(1, ZYR_EVENTS_SOCKET_BUF_SIZE + 1);
        l_es->buf_out = (uint8_t *)calloc(1, ZYR_EVENTS_SOCKET_BUF_SIZE + 1);
        if (!l_es->buf_in || !l_es->buf_out) {
            free(l_es->buf_in);
            free(l_es->buf_out);
            free(l_es);
            log_it(ZYR_LOG_CRITICAL, "Cannot allocate memory for <zyr_events_socket> context, errno=%d", errno);
            return nullptr;
        }
    }
    zyr_reactor_trace("Created blank es %p, uuid 0x%08llX", (void *)l_es, (unsigned long long)l_es->uuid);
    return l_es;
}

// Computes the epoll mask from the socket's state without changing anything. The order of the
// tests matters: CLOSE overrides all, then a pending connect, then a handshake, and only then READ
// and buffered output count. The WRITE flag is not consulted for clients; bytes in buf_out are
// what ask for EPOLLOUT. Epoll reports errors and hang-ups even for a mask of 0.
uint32_t zyr_events_socket_poll_wanted(const zyr_events_socket_t *a_es) {
    switch (a_es->type) {
    // These are watched for input whatever their flags say, so clearing READ does not pause them.
    case ZYR_DESCRIPTOR_TYPE_QUEUE:
    case ZYR_DESCRIPTOR_TYPE_TIMER:
    case ZYR_DESCRIPTOR_TYPE_EVENT: return EPOLLIN;
    case ZYR_DESCRIPTOR_TYPE_SOCKET_LISTENING:
    case ZYR_DESCRIPTOR_TYPE_SOCKET_LOCAL_LISTENING:
        return (a_es->flags & ZYR_ES_FLAG_READ) && !(a_es->flags & ZYR_ES_FLAG_CLOSE) ? (uint32_t)EPOLLIN : 0u;
    default: break;
    }
    if (a_es->flags & ZYR_ES_FLAG_CLOSE) return 0;
    if (a_es->flags & ZYR_ES_FLAG_CONNECTING) return a_es->connect_issued ? (uint32_t)EPOLLOUT : 0u;
    if (a_es->tls && zyr_events_tls_handshaking(a_es))
        return zyr_events_tls_wants_write(a_es) ? (uint32_t)EPOLLOUT : (uint32_t)EPOLLIN;
    uint32_t l_events = 0;
    if (a_es->flags & ZYR_ES_FLAG_READ) l_events |= EPOLLIN;
    if (a_es->buf_out_size || (a_es->tls && zyr_events_tls_wants_write(a_es))) l_events |= EPOLLOUT;
    return l_events;
}

// To be called after any change to flags, buf_out_size or TLS state that may alter the mask. It
// does nothing for an unbound socket. It modifies an existing registration, so the descriptor must
// already be in the epoll set.
void zyr_events_socket_poll_update_unsafe(zyr_events_socket_t *a_es) {
    if (!a_es->context || a_es->fd < 0 || a_es->context->epoll_fd < 0) return;
    uint32_t l_wanted = zyr_events_socket_poll_wanted(a_es);
    // poll_events mirrors what epoll was last told, which saves a system call when nothing
    // changed. It is updated only on success, so after a failure the next call tries again.
    if (l_wanted == a_es->poll_events) return;
    struct epoll_event l_ev = {};
    l_ev.events = l_wanted;
    l_ev.data.u64 = a_es->uuid;
    if (epoll_ctl(a_es->context->epoll_fd, EPOLL_CTL_MOD, a_es->fd, &l_ev) == 0)
        a_es->poll_events = l_wanted;
    else
        log_it(ZYR_LOG_ERROR, "epoll update of es 0x%08llX failed, errno %d", (unsigned long long)a_es->uuid, errno);
}

// Common failure path. The callback runs first, with the socket still intact, and may delete it,
// so callers must return without touching a_es. Otherwise the socket stays allocated with only
// CLOSE set and is no longer polled for data. With no_close set the flags are left alone and the
// callback decides what happens.
void zyr_events_socket_error_unsafe(zyr_events_socket_t *a_es, int a_error) {
    uint64_t l_uuid = a_es->uuid;
    zyr_context_t *l_context = a_es->context;
    if (a_es->callbacks.error_callback) a_es->callbacks.error_callback(a_es, a_error);
    if (l_context && !(a_es = zyr_context_find(l_context, l_uuid))) return;
    if (!a_es->no_close) {
        a_es->flags = ZYR_ES_FLAG_CLOSE;
        if (a_es->context) zyr_events_socket_poll_update_unsafe(a_es);
    }
}

void zyr_events_socket_set_readable_unsafe_ex(zyr_events_socket_t *a_es, bool a_wanted, void *) {
    if (!a_es) return;
    // Closing is final: a socket marked CLOSE cannot be made readable again, even by a callback
    // that does not know about it.
    if (a_es->flags & ZYR_ES_FLAG_CLOSE) {
        zyr_reactor_trace("Attempt to %sset read flag on closed socket %p, dump it", a_wanted ? "" : "un", (void *)a_es);
        return;
    }
    if (a_wanted) {
        // TLS connections are not affected by this list: they are plain client sockets with
        // tls_host set, not the SSL client type.
        if (a_es->type == ZYR_DESCRIPTOR_TYPE_SOCKET_UDP || a_es->type == ZYR_DESCRIPTOR_TYPE_FILE ||
            a_es->type == ZYR_DESCRIPTOR_TYPE_PIPE || a_es->type == ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT_SSL ||
            a_es->type == ZYR_DESCRIPTOR_TYPE_RAW) {
            log_it(ZYR_LOG_ERROR, "Unsupported es %p type: %d, dump it", (void *)a_es, a_es->type);
            a_es->flags &= ~ZYR_ES_FLAG_READ;
            zyr_events_socket_error_unsafe(a_es, ZYR_NET_ABORTED);
            return;
        }
        a_es->flags |= ZYR_ES_FLAG_READ;
    } else
        a_es->flags &= ~ZYR_ES_FLAG_READ;
    zyr_events_socket_poll_update_unsafe(a_es);
}

// Besides setting the flag, this starts the work: the connect if one is pending, otherwise an
// immediate flush. Either can fail and run the error callback, so a_es may be gone on return.
void zyr_events_socket_set_writable_unsafe_ex(zyr_events_socket_t *a_es, bool a_wanted, size_t, void *) {
    if (!a_es) return;
    if (a_es->flags & ZYR_ES_FLAG_CLOSE) {
        zyr_reactor_trace("Attempt to %sset write flag on closed socket %p, dump it", a_wanted ? "" : "un", (void *)a_es);
        return;
    }
    if (!a_wanted) {
        a_es->flags &= ~ZYR_ES_FLAG_WRITE;
        zyr_events_socket_poll_update_unsafe(a_es);
        return;
    }
    a_es->flags |= ZYR_ES_FLAG_WRITE;
    switch (a_es->type) {
    case ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT:
    case ZYR_DESCRIPTOR_TYPE_SOCKET_LOCAL_CLIENT:
        // An unbound socket only remembers the flag, since there is no epoll set yet to report the
        // outcome.
        if (!a_es->context) return;  // issued once the socket is bound
        if (a_es->flags & ZYR_ES_FLAG_CONNECTING)
            s_connect_unsafe(a_es);
        else if (!a_es->tls || !zyr_events_tls_handshaking(a_es))
            s_flush_unsafe(a_es);
        return;
    default:
        log_it(ZYR_LOG_ERROR, "Unsupported es %p type %d, dump it", (void *)a_es, a_es->type);
        a_es->flags &= ~ZYR_ES_FLAG_WRITE;
        zyr_events_socket_error_unsafe(a_es, ZYR_NET_ABORTED);
        return;
    }
}

// Makes room for a_size more bytes in buf_out, growing or shrinking it. On false the old buffer
// and its contents are unchanged. Any earlier pointer into buf_out is invalid after a true return,
// as realloc may move it.
static bool s_ensure_out_room(zyr_events_socket_t *a_es, size_t a_size) {
    size_t l_need = (size_t)a_es->buf_out_size + a_size;
    if (l_need > a_es->buf_out_capacity) {
        // Adding the larger of the request and the limit is always enough, because buf_out_size
        // never exceeds the old capacity. It also means that many small writes cause few
        // reallocations.
        size_t l_new = (size_t)a_es->buf_out_capacity + std::max(a_size, (size_t)ZYR_EVENTS_SOCKET_BUF_LIMIT);
        if (l_new > UINT32_MAX - 1) {
            log_it(ZYR_LOG_ERROR, "Integer overflow in buffer size calculation");
            return false;
        }
        uint8_t *l_buf = (uint8_t *)realloc(a_es->buf_out, l_new + 1);
        if (!l_buf) {
            log_it(ZYR_LOG_ERROR, "Can't increase capacity: OOM!");
            return false;
        }
        if (g_debug_reactor)
            log_it(ZYR_LOG_MSG, "[!] Socket %llu: increase capacity to %zu, actual size: %u", (unsigned long long)a_es->uuid,
                   l_new, a_es->buf_out_size);
        a_es->buf_out = l_buf;
        a_es->buf_out_capacity = (uint32_t)l_new;
    } else if (a_es->buf_out_capacity > ZYR_EVENTS_SOCKET_BUF_LIMIT && l_need <= ZYR_EVENTS_SOCKET_BUF_SIZE) {
        uint8_t *l_buf = (uint8_t *)realloc(a_es->buf_out, ZYR_EVENTS_SOCKET_BUF_LIMIT + 1);
        if (l_buf) {
            if (g_debug_reactor)
                log_it(ZYR_LOG_MSG, "[!] Socket %llu: decrease capacity to %u, actual size: %u",
                       (unsigned long long)a_es->uuid, ZYR_EVENTS_SOCKET_BUF_LIMIT, a_es->buf_out_size);
            a_es->buf_out = l_buf;
            a_es->buf_out_capacity = ZYR_EVENTS_SOCKET_BUF_LIMIT;
        }
    }
    return true;
}

// Returns the number of bytes accepted into the buffer, not the number sent: all of a_size or 0,
// never a part. Queues are passed on to zyr_events_socket_queue_data_send.
size_t zyr_events_socket_write_unsafe(zyr_events_socket_t *a_es, const void *a_data, size_t a_size) {
    if (!a_es) {
        log_it(ZYR_LOG_ERROR, "Attempt to write into NULL esocket!");
        return 0;
    }
    if (a_es->flags & ZYR_ES_FLAG_CLOSE) {
        if (g_debug_reactor) log_it(ZYR_LOG_NOTICE, "Trying to write into closing socket %llu", (unsigned long long)a_es->uuid);
        return 0;
    }
    if (a_es->type == ZYR_DESCRIPTOR_TYPE_QUEUE) return zyr_events_socket_queue_data_send(a_es, a_data, a_size);
    if (!a_es->buf_out || !a_size || !a_data) return 0;
    if (!s_ensure_out_room(a_es, a_size)) return 0;
    memcpy(a_es->buf_out + a_es->buf_out_size, a_data, a_size);
    a_es->buf_out_size += (uint32_t)a_size;
    zyr_reactor_trace("Write %zu bytes to \"%s\" 0x%08llX, total size: %u", a_size,
                      zyr_events_socket_type_to_str(a_es->type), (unsigned long long)a_es->uuid, a_es->buf_out_size);
    // May flush at once and, on failure, let the error callback delete the socket. That is why the
    // trace comes before it and a_es is not used afterwards.
    zyr_events_socket_set_writable_unsafe_ex(a_es, true, 0, nullptr);
    return a_size;
}

// Formats straight into buf_out in two passes, the first only measuring. It returns the length
// without the terminator, or -1.
int zyr_events_socket_write_f_unsafe(zyr_events_socket_t *a_es, const char *a_format, ...) {
    if (!a_es || !a_es->buf_out || !a_format) {
        zyr_log_sanity();
        return -1;
    }
    if (a_es->flags & ZYR_ES_FLAG_CLOSE) {
        if (g_debug_reactor) log_it(ZYR_LOG_NOTICE, "Trying to write into closing socket %llu", (unsigned long long)a_es->uuid);
        return -1;
    }
    va_list l_ap;
    va_start(l_ap, a_format);
    int l_len = vsnprintf(nullptr, 0, a_format, l_ap);
    va_end(l_ap);
    if (l_len < 0) {
        log_it(ZYR_LOG_ERROR, "Can't determine formatted data size for '%s'", a_format);
        return -1;
    }
    // One byte more than the text, because vsnprintf also writes a terminating zero. For "ab7"
    // l_len is 3, 4 bytes are reserved and the size grows by 3, so the next write overwrites the
    // zero.
    if (!s_ensure_out_room(a_es, (size_t)l_len + 1)) return -1;
    // The measuring pass used up the argument list, so it has to be started again.
    va_start(l_ap, a_format);
    int l_len2 = vsnprintf((char *)a_es->buf_out + a_es->buf_out_size, (size_t)l_len + 1, a_format, l_ap);
    va_end(l_ap);
    if (l_len2 != l_len) {
        log_it(ZYR_LOG_ERROR, "Formatted data size mismatch: expected %d, got %d", l_len, l_len2);
        return -1;
    }
    a_es->buf_out_size += (uint32_t)l_len;
    zyr_events_socket_set_writable_unsafe_ex(a_es, true, 0, nullptr);
    return l_len;
}

// Copies out at most a_size bytes and removes them from the buffer. With 10 bytes buffered and
// a_size 4 it returns 4 and leaves 6. An empty buffer counts as a misuse and gives 0.
size_t zyr_events_socket_pop_from_buf_in(zyr_events_socket_t *a_es, void *a_data, size_t a_size) {
    if (!a_es || !a_data || !a_es->buf_in || !a_es->buf_in_size) {
        zyr_log_sanity();
        return 0;
    }
    size_t l_n = std::min(a_size, (size_t)a_es->buf_in_size);
    memcpy(a_data, a_es->buf_in, l_n);
    zyr_events_socket_shrink_buf_in(a_es, l_n);
    return l_n;
}

// Drops bytes from the front and moves the rest down, so unread input always starts at buf_in. A
// count beyond the buffered size just empties the buffer.
void zyr_events_socket_shrink_buf_in(zyr_events_socket_t *a_es, size_t a_count) {
    if (!a_es || !a_count || !a_es->buf_in) return;
    if (a_count >= a_es->buf_in_size) {
        a_es->buf_in_size = 0;
        return;
    }
    memmove(a_es->buf_in, a_es->buf_in + a_count, a_es->buf_in_size - a_count);
    a_es->buf_in_size -= (uint32_t)a_count;
}

// May be called from any thread while the queue exists. With a_size above 0 the data is copied;
// with 0 the pointer itself is queued and must stay valid until the worker handles it. Failure
// returns 0, and a queued pointer returns sizeof(void *) so that the two can be told apart.
size_t zyr_events_socket_queue_data_send(zyr_events_socket_t *a_queue, const void *a_data, size_t a_size) {
    if (!a_queue || !a_queue->queue) {
        zyr_log_sanity();
        return 0;
    }
    queue_item *l_item = (queue_item *)malloc(sizeof(queue_item));
    if (!l_item) {
        zyr_log_alloc_error();
        return 0;
    }
    l_item->size = a_size;
    if (a_size) {
        l_item->data = malloc(a_size);
        if (!l_item->data) {
            free(l_item);
            zyr_log_alloc_error();
            return 0;
        }
        memcpy(l_item->data, a_data, a_size);
        zyr_reactor_trace("Enqueue %zu bytes into 0x%08llX", a_size, (unsigned long long)a_queue->uuid);
    } else {
        l_item->data = (void *)a_data;
        zyr_reactor_trace("Enqueue ptr %p into 0x%08llX", a_data, (unsigned long long)a_queue->uuid);
    }
    // A failed exchange stores the current head in l_old, so each retry links to the newest item.
    // The release order makes the item's contents visible to the worker that takes the list with
    // acquire. Once the item is pushed, the worker may free it at any moment, so l_item is not
    // used again.
    queue_item **l_head = s_queue_head(a_queue);
    queue_item *l_old = __atomic_load_n(l_head, __ATOMIC_RELAXED);
    do {
        l_item->next = l_old;
    } while (!__atomic_compare_exchange_n(l_head, &l_old, l_item, true, __ATOMIC_RELEASE, __ATOMIC_RELAXED));
    // Only the producer that found the list empty writes to the eventfd; later ones rely on that
    // wake-up. EAGAIN means the counter is at its maximum, so the worker has a wake-up pending
    // anyway.
    if (!l_old) {
        uint64_t l_one = 1;
        if (write(a_queue->fd, &l_one, sizeof(l_one)) < 0 && errno != EAGAIN)
            log_it(ZYR_LOG_ERROR, "Enqueue into es 0x%08llX failed, errno %d", (unsigned long long)a_queue->uuid, errno);
    }
    return a_size ? a_size : sizeof(void *);
}

// Empties the queue oldest first. With a callback set, each item is still handed to it; without
// one, only the copies made by this module are freed, and a bare pointer is left alone.
void zyr_events_socket_queue_free_items(zyr_events_socket_t *a_queue) {
    if (!a_queue->queue) return;
    queue_item *l_list = __atomic_exchange_n(s_queue_head(a_queue), (queue_item *)nullptr, __ATOMIC_ACQUIRE);
    queue_item *l_rev = nullptr;
    while (l_list) {
        queue_item *l_next = l_list->next;
        l_list->next = l_rev;
        l_rev = l_list;
        l_list = l_next;
    }
    while (l_rev) {
        queue_item *l_next = l_rev->next;
        if (a_queue->callbacks.queue_ptr_callback)
            a_queue->callbacks.queue_ptr_callback(a_queue, l_rev->data);
        else if (l_rev->size)
            free(l_rev->data);
        free(l_rev);
        l_rev = l_next;
    }
}

// Handles one wake-up. The callback takes over the data pointer: only the list node is freed here,
// so copied data must be freed by the callback.
int zyr_events_socket_queue_proc_input_unsafe(zyr_events_socket_t *a_queue) {
    uint64_t l_val;
    // The counter has to be reset before the list is taken. In the opposite order, a push landing
    // between the two steps would have its wake-up consumed while its item stayed in the list
    // unnoticed.
    if (read(a_queue->fd, &l_val, sizeof(l_val)) < 0 && errno != EAGAIN)
        log_it(ZYR_LOG_ERROR, "Queue 0x%08llX wake-up read failed, errno %d", (unsigned long long)a_queue->uuid, errno);
    if (!a_queue->callbacks.queue_ptr_callback) {
        log_it(ZYR_LOG_ERROR, "Queue socket %llu accepted data but callback is NULL ", (unsigned long long)a_queue->uuid);
        zyr_events_socket_queue_free_items(a_queue);
        return -2;
    }
    if (!(a_queue->flags & ZYR_ES_FLAG_QUEUE_PTR)) return 0;
    queue_item *l_list = __atomic_exchange_n(s_queue_head(a_queue), (queue_item *)nullptr, __ATOMIC_ACQUIRE);
    if (!l_list) {
        // A push may wake us after an earlier pass already took its item.
        zyr_reactor_trace("Queue 0x%08llX is empty", (unsigned long long)a_queue->uuid);
        return -3;
    }
    queue_item *l_rev = nullptr;
    unsigned l_count = 0;
    // Pushing builds the list newest first, so it is reversed before running. After pushes A, B, C
    // it reads C, B, A, and the loop below runs A, B, C. Items pushed meanwhile go to a new list
    // with its own wake-up.
    while (l_list) {
        queue_item *l_next = l_list->next;
        l_list->next = l_rev;
        l_rev = l_list;
        l_list = l_next;
        l_count++;
    }
    while (l_rev) {
        queue_item *l_next = l_rev->next;
        a_queue->callbacks.queue_ptr_callback(a_queue, l_rev->data);
        free(l_rev);
        l_rev = l_next;
    }
    zyr_reactor_trace("Dequeued %u items from 0x%08llX", l_count, (unsigned long long)a_queue->uuid);
    return 0;
}

int zyr_events_socket_event_signal(zyr_events_socket_t *a_es, uint64_t a_value) {
    if (!a_es || a_es->fd < 0) {
        zyr_log_sanity();
        return -1;
    }
    // Adding 0 to an eventfd counter wakes nobody, so a signal always adds at least 1.
    if (!a_value) a_value = 1;
    if (write(a_es->fd, &a_value, sizeof(a_value)) < 0) return zyr_net_error_from_errno(errno);
    return 0;
}

// Reading resets the counter, so several signals sent before the worker gets here lead to one
// callback. It is given 1 whatever the sum was.
void zyr_events_socket_event_proc_input_unsafe(zyr_events_socket_t *a_es, uint32_t) {
    uint64_t l_val;
    if (read(a_es->fd, &l_val, sizeof(l_val)) < 0) return;
    if (a_es->callbacks.event_callback)
        a_es->callbacks.event_callback(a_es, 1);
    else
        log_it(ZYR_LOG_ERROR, "Event socket %llu accepted data but callback is NULL ", (unsigned long long)a_es->uuid);
}

// Entry point from the loop, on the worker's thread. The socket may be deleted by a callback
// during the call, so nothing after the dispatch touches it.
void zyr_events_socket_handle_unsafe(zyr_events_socket_t *a_es, uint32_t a_events) {
    switch (a_es->type) {
    case ZYR_DESCRIPTOR_TYPE_QUEUE:
        zyr_events_socket_queue_proc_input_unsafe(a_es);
        return;
    case ZYR_DESCRIPTOR_TYPE_EVENT:
        zyr_events_socket_event_proc_input_unsafe(a_es, a_events);
        return;
    case ZYR_DESCRIPTOR_TYPE_TIMER: {
        uint64_t l_val;
        // The read clears the expiry count. Several expiries that built up since the last pass
        // produce one callback.
        if (read(a_es->fd, &l_val, sizeof(l_val)) < 0) return;  // re-armed meanwhile
        if (a_es->callbacks.timer_callback)
            a_es->callbacks.timer_callback(a_es);
        else {
            log_it(ZYR_LOG_ERROR, "Es %p has no timer callback, nothing to do. Dump eet", (void *)a_es);
            a_es->flags |= ZYR_ES_FLAG_CLOSE;
        }
        return;
    }
    case ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT:
        s_handle_client(a_es, a_events);
        return;
    case ZYR_DESCRIPTOR_TYPE_SOCKET_LISTENING:
        s_handle_listening(a_es);
        return;
    case ZYR_DESCRIPTOR_TYPE_SOCKET_LOCAL_CLIENT:
    case ZYR_DESCRIPTOR_TYPE_SOCKET_LOCAL_LISTENING:
    case ZYR_DESCRIPTOR_TYPE_SOCKET_UDP:
    case ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT_SSL:
    case ZYR_DESCRIPTOR_TYPE_FILE:
    case ZYR_DESCRIPTOR_TYPE_PIPE:
    case ZYR_DESCRIPTOR_TYPE_RAW:
        // Not processed on this platform; stop watching so the loop does not spin.
        a_es->flags &= ~(ZYR_ES_FLAG_READ | ZYR_ES_FLAG_WRITE);
        // Buffered output alone would still ask for EPOLLOUT, so it has to be discarded for the
        // poll mask to become 0.
        a_es->buf_out_size = 0;
        zyr_events_socket_poll_update_unsafe(a_es);
        return;
    default:
        log_it(ZYR_LOG_ERROR, "Es %p has unknown type %d. Dump eet", (void *)a_es, a_es->type);
        a_es->flags = ZYR_ES_FLAG_CLOSE;
        return;
    }
}

// Full deletion, on the worker's thread: unregister, run the delete callback, then release
// everything. With a_keep_owner the _inheritor object survives and its owner must free it.
void zyr_events_socket_remove_and_delete_unsafe(zyr_events_socket_t *a_es, bool a_keep_owner) {
    if (!a_es) {
        zyr_log_sanity();
        return;
    }
    zyr_reactor_trace("Remove es %p [%d] \"%s\" uuid 0x%08llX", (void *)a_es, a_es->socket,
                      zyr_events_socket_type_to_str(a_es->type), (unsigned long long)a_es->uuid);
    // Out of the table first: whatever the delete callback does, this socket is already gone
    // for lookups and cannot be deleted twice.
    if (a_es->context) zyr_context_remove(a_es);
    a_es->flags |= ZYR_ES_FLAG_CLOSE | (a_keep_owner ? ZYR_ES_FLAG_KEEP_INHERITOR : 0);
    if (a_es->callbacks.delete_callback) {
        zyr_events_socket_callback_t l_cb = a_es->callbacks.delete_callback;
        // Cleared before the call, so a callback that deletes the socket again does not run itself
        // a second time.
        a_es->callbacks.delete_callback = nullptr;
        l_cb(a_es, a_es->callbacks.arg);
    }
    zyr_reactor_trace("\"%s\" on es 0x%08llX completed immediately", "Delete", (unsigned long long)a_es->uuid);
    // The flag is read after the callback, which can therefore still set KEEP_INHERITOR to hold on
    // to the object.
    zyr_events_socket_delete_unsafe(a_es, a_es->flags & ZYR_ES_FLAG_KEEP_INHERITOR);
}

// Releases the socket without running the delete callback. Use
// zyr_events_socket_remove_and_delete_unsafe where the owner expects to be told.
void zyr_events_socket_delete_unsafe(zyr_events_socket_t *a_es, bool a_keep_owner) {
    if (!a_es) {
        zyr_log_sanity();
        return;
    }
    zyr_reactor_trace("Deleting esocket 0x%08llX type %s", (unsigned long long)a_es->uuid,
                      zyr_events_socket_type_to_str(a_es->type));
    if (a_es->context) zyr_context_remove(a_es);
    zyr_events_tls_free(a_es);
    if (a_es->type == ZYR_DESCRIPTOR_TYPE_QUEUE) {
        zyr_events_socket_callbacks_t l_saved = a_es->callbacks;
        a_es->callbacks.queue_ptr_callback = nullptr;  // entries left are released, not run
        zyr_events_socket_queue_free_items(a_es);
        a_es->callbacks = l_saved;
        free(a_es->queue);
    }
    if (a_es->type == ZYR_DESCRIPTOR_TYPE_TIMER && a_es->_inheritor) {
        zyr_timerfd_t *l_timer = (zyr_timerfd_t *)a_es->_inheritor;
        // The timer object may outlive the socket when the owner is kept, so its references to the
        // socket and the descriptor are cut here.
        l_timer->events_socket = nullptr;
        // When tfd is the same descriptor as fd, it is left to the close further down; closing it
        // twice could hit a descriptor another thread has just opened.
        if (l_timer->tfd >= 0 && l_timer->tfd != a_es->fd) close(l_timer->tfd);
        l_timer->tfd = -1;
    }
    if (a_es->socket >= 0) {
        // shutdown ends the connection even if another descriptor still refers to it, which close
        // alone would not do.
        shutdown(a_es->socket, SHUT_RDWR);
        close(a_es->socket);
    }
    if (a_es->fd >= 0 && a_es->fd != a_es->socket) close(a_es->fd);
    a_es->socket = a_es->fd = -1;
    free(a_es->_pvt);
    if (!a_keep_owner) free(a_es->_inheritor);
    free(a_es->buf_in);
    free(a_es->buf_out);
    free(a_es->tls_host);
    zyr_reactor_trace("Release es %p \"%s\" uuid 0x%08llX", (void *)a_es, zyr_events_socket_type_to_str(a_es->type),
                      (unsigned long long)a_es->uuid);
    free(a_es);
}

// Callable from any thread. It only schedules the deletion: the socket still exists on return and
// may run callbacks until the worker reaches the message.
void zyr_events_socket_remove_and_delete_mt(zyr_worker_t *a_worker, uint64_t a_uuid) {
    if (!a_worker) {
        zyr_log_sanity();
        return;
    }
    set_flag_msg *l_msg = (set_flag_msg *)malloc(sizeof(set_flag_msg));
    if (!l_msg) {
        zyr_log_alloc_error();
        return;
    }
    *l_msg = {a_uuid, ZYR_ES_FLAG_CLOSE, 1};
    // Once posted, the message belongs to the port: s_es_set_flag frees it after running, or free
    // drops it if the worker stops first. Only a failed post leaves it to be freed here.
    int l_rc = zyr_events_port_post(a_worker, s_es_set_flag, free, l_msg);
    if (l_rc) {
        log_it(ZYR_LOG_ERROR, "Can't schedule deletion of %llu in context #%u, error %d", (unsigned long long)a_uuid,
               a_worker->context ? a_worker->context->id : 0, l_rc);
        free(l_msg);
    }
}

// Returns the length of the first address found, such as 16 for IPv4 or 28 for IPv6 on Linux, or a
// negative value. The output is zeroed first, so a failed lookup leaves an empty address and
// family 0. Without a_numeric_only it may query DNS and block the calling thread.
int zyr_net_resolve_host(const char *a_host, const char *a_service, bool a_numeric_only,
                         struct sockaddr_storage *a_addr_out, int *a_family) {
    if (!a_addr_out) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Required storage is not provided");
        return -1;
    }
    memset(a_addr_out, 0, sizeof(*a_addr_out));
    if (a_family) *a_family = 0;
    struct addrinfo l_hints = {};
    l_hints.ai_family = AF_UNSPEC;
    l_hints.ai_socktype = SOCK_STREAM;
    if (a_host)
        l_hints.ai_flags = a_numeric_only ? AI_NUMERICHOST : (AI_CANONNAME | AI_ADDRCONFIG | AI_V4MAPPED);
    else
        l_hints.ai_flags = a_numeric_only ? (AI_NUMERICHOST | AI_PASSIVE) : (AI_CANONNAME | AI_ADDRCONFIG | AI_V4MAPPED | AI_PASSIVE);
    if (a_service) l_hints.ai_flags |= AI_NUMERICSERV;
    struct addrinfo *l_res = nullptr;
    int l_rc = getaddrinfo(a_host, a_service, &l_hints, &l_res);
    if (l_rc || !l_res) {
        log_it(ZYR_LOG_ERROR, "getaddrinfo() failed, error %d: \"%s\"", l_rc, gai_strerror(l_rc));
        if (l_res) freeaddrinfo(l_res);
        return -2;
    }
    int l_len = (int)l_res->ai_addrlen;
    memcpy(a_addr_out, l_res->ai_addr, l_res->ai_addrlen);
    if (a_family) *a_family = l_res->ai_family;
    freeaddrinfo(l_res);
    return l_len;
}

int zyr_net_parse_config_address(const char *a_src, char *a_host_out, uint16_t *a_port_out,
                                 struct sockaddr_storage *a_addr_out, int *a_family) {
    if (!a_src || (!a_host_out && !a_port_out)) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Required args are not provided");
        return -1;
    }
    const char *l_bracket = strchr(a_src, ']');
    const char *l_last_colon = strrchr(a_src, ':');
    const char *l_first_colon = strchr(a_src, ':');
    const char *l_host = a_src;
    size_t l_host_len;
    uint16_t l_port = 0;
    bool l_has_port = false;
    if (*a_src == '[') {
        int l_colons = 0;
        for (const char *p = a_src; *p; p++) l_colons += *p == ':';
        // Brackets require a port. In "[::1]" the last colon lies before the bracket, so it is
        // rejected; "[::1]:8079" gives "::1" and 8079.
        if (l_colons < 2 || !l_bracket || !l_last_colon || l_last_colon < l_bracket) return -1;
        l_host = a_src + 1;
        l_host_len = (size_t)(l_bracket - l_host);
        l_has_port = true;
    } else if (l_bracket) {
        return -2;
    } else if (l_first_colon && l_first_colon == l_last_colon) {
        l_host_len = (size_t)(l_first_colon - a_src);
        l_has_port = true;
    } else {
        l_host_len = strlen(a_src);  // a host alone, or a bare IPv6 address
    }
    if (l_has_port) l_port = (uint16_t)strtoul(l_last_colon + 1, nullptr, 10);
    // Catches inputs such as ":80", whose host part is empty, and keeps the copy below within
    // l_host_buf.
    if (l_host_len == 0 || l_host_len > 256) {
        log_it(ZYR_LOG_ERROR, "Can't parse config string \"%s\", invalid address size %d", a_src, (int)l_host_len);
        return -3;
    }
    char l_host_buf[257];
    memcpy(l_host_buf, l_host, l_host_len);
    l_host_buf[l_host_len] = '\0';
    if (a_host_out) memcpy(a_host_out, l_host_buf, l_host_len + 1);
    if (a_port_out) *a_port_out = l_port;
    if (!a_addr_out) return (int)l_host_len;
    char l_service[8];
    snprintf(l_service, sizeof(l_service), "%u", l_port);
    // Only numeric addresses are resolved here, so a host name fails with -2 when a_addr_out is
    // given. Without a_port_out no service is passed and the port in the address stays 0.
    return zyr_net_resolve_host(l_host_buf, a_port_out ? l_service : nullptr, true, a_addr_out, a_family);
}
