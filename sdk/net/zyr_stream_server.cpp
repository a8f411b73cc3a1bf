/*
 * The accepting side of a node's links (see zyr_stream_server.h): the listeners, the accept
 * loop and each connection's reading until it is answered or becomes a stream. The handshake,
 * the stream request and the tables' shares are in files of their own:
 *   zyr_stream_server_bounds     shares by address group, the key exchanges' rates
 *   zyr_stream_server_conn       the listener's state, connections not yet a stream, answers
 *   zyr_stream_server_sessions   the handshakes' sessions by key id
 *   zyr_stream_server_handshake  POST /enc_init/
 *   zyr_stream_server_stream     POST /stream_ctl/ and GET /stream/
 * Each includes only those above it in that list (and the request reader,
 * zyr_stream_server_internal.h), and the bounds and kept places of the interface from
 * zyr_stream_server_places.h, never zyr_stream_server.h, which includes that header.
 */
#include "sdk/net/zyr_stream_server.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_stream_server_handshake.h"
#include "sdk/net/zyr_stream_server_sessions.h"
#include "sdk/net/zyr_stream_server_stream.h"

#define LOG_TAG "zyr_stream_server"

namespace {

struct listener {
    zyr_worker_t *worker;
    uint64_t uuid;
    uint16_t port;
};

std::vector<listener> s_listeners;  // under the state's mutex

zyr_stream_server_state &s_st() { return zyr_stream_server_state_get(); }

void *s_uuid_arg(uint64_t a_uuid) { return (void *)(uintptr_t)a_uuid; }

std::atomic<zyr_stream_server_read_hook_t> s_read_hook{nullptr};

void s_conn_read(zyr_events_socket_t *a_es, void *) {
    zyr_stream_server_in_flight l_counted;
    if (!l_counted.counted) {  // the server stops: the connection goes with it
        a_es->flags |= ZYR_ES_FLAG_CLOSE;
        return;
    }
    zyr_stream_server_request l_req;
    const char *l_why = nullptr;
    int l_read = 1;
    {
        std::lock_guard<std::mutex> l(s_st().mtx);
        auto it = s_st().conns.find(a_es->uuid);
        if (it != s_st().conns.end() && it->second.evicted) {
            // Closed for a newcomer before its close came: what it sent is answered, to try again.
            if (a_es->buf_in_size && !a_es->buf_out_size) zyr_stream_server_tell_busy(a_es->socket, true);
            a_es->flags |= ZYR_ES_FLAG_CLOSE;
            return;
        }
        if (it == s_st().conns.end() || it->second.answered) return;
        if (a_es->buf_in_size) {  // its request began, and its socket holds only the rest from now
            s_st().conn_places.started(a_es->uuid);
            it->second.taken = true;
        }
        // Read while the accept waits: once its worker took a whole request (or one the reader
        // refuses) the node owes it its answer, and no newcomer takes its place from then on.
        l_read = zyr_stream_server_request_read((const char *)a_es->buf_in, a_es->buf_in_size, &l_req, &l_why);
        if (l_read != 1) s_st().conn_places.owe(a_es->uuid, true);
    }
    if (zyr_stream_server_read_hook_t l_hook = s_read_hook.load())
        l_hook(a_es->uuid, (const char *)a_es->buf_in, a_es->buf_in_size);
    if (l_read == 1) return;  // the rest comes
    if (l_read) return zyr_stream_server_refuse(a_es, l_read, l_why);
    const size_t l_head = l_req.head_size, l_body_size = l_req.body.size();

    const std::string l_enc_init = std::string("enc_init/") + zyr_client_get_enc_init_segment();
    std::string l_path = l_req.target.substr(0, l_req.target.find('?'));
    std::string l_query = l_path.size() < l_req.target.size() ? l_req.target.substr(l_path.size() + 1) : "";
    if (l_path == l_enc_init) {
        if (l_req.method != "POST") return zyr_stream_server_refuse(a_es, 405, "a key exchange not posted");
        return zyr_stream_server_enc_init(a_es, l_req, l_query);
    }
    if (l_path.rfind("stream_ctl/", 0) == 0) {
        if (l_req.method != "POST") return zyr_stream_server_refuse(a_es, 405, "a stream request not posted");
        return zyr_stream_server_stream_ctl(a_es, l_req, l_req.target.substr(11));
    }
    if (l_path.rfind("stream/", 0) == 0) {
        if (l_req.method != "GET" || l_body_size)
            return zyr_stream_server_refuse(a_es, 405, "a stream connection not by GET");
        return zyr_stream_server_stream_open(a_es, l_query, l_head);
    }
    zyr_stream_server_refuse(a_es, 404, "a request of an unknown path");
}

void s_conn_write_finished(zyr_events_socket_t *a_es, void *) {
    bool l_answered = false;
    {
        std::lock_guard<std::mutex> l(s_st().mtx);
        auto it = s_st().conns.find(a_es->uuid);
        l_answered = it != s_st().conns.end() && it->second.answered;
    }
    if (l_answered) a_es->flags |= ZYR_ES_FLAG_CLOSE;  // deleted once the handler returns
}

void s_conn_delete(zyr_events_socket_t *a_es, void *) {
    std::lock_guard<std::mutex> l(s_st().mtx);
    zyr_stream_server_conn_release_unsafe(a_es->uuid);
}

// Every ZYR_STREAM_SERVER_TICK_MS while the connection is half-open: past its time it closes.
bool s_conn_tick(void *a_arg) {
    uint64_t l_uuid = (uint64_t)(uintptr_t)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, l_uuid) : nullptr;
    if (!l_es) return false;
    zyr_stream_server_origin l_origin;
    {
        std::lock_guard<std::mutex> l(s_st().mtx);
        auto it = s_st().conns.find(l_uuid);
        if (it == s_st().conns.end()) return false;  // a stream now, or gone
        if (zyr_stream_server_now_ms() - it->second.since_ms < ZYR_STREAM_SERVER_HANDSHAKE_MS) return true;
        l_origin = it->second.origin;
    }
    zyr_stream_server_log_refusal("a connection past its handshake time", l_origin);
    zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    return false;
}

void s_conn_new(zyr_events_socket_t *a_es, void *) {
    bool l_evicted = false;
    {
        std::lock_guard<std::mutex> l(s_st().mtx);
        auto it = s_st().conns.find(a_es->uuid);
        l_evicted = it != s_st().conns.end() && it->second.evicted;
    }
    // Closed for a newcomer before its worker took it (the close found nothing there): now,
    // told to try again.
    if (l_evicted) {
        zyr_stream_server_tell_busy(a_es->socket, true);
        return zyr_events_socket_remove_and_delete_unsafe(a_es, false);
    }
    if (!zyr_timerfd_start_on_worker(a_es->worker, ZYR_STREAM_SERVER_TICK_MS, s_conn_tick, s_uuid_arg(a_es->uuid))) {
        log_it(ZYR_LOG_ERROR, "Can't run the handshake timer of a connection, closing it");
        zyr_events_socket_remove_and_delete_unsafe(a_es, false);
    }
}

void s_accept(zyr_events_socket_t *, int a_fd, struct sockaddr_storage *a_remote) {
    const zyr_stream_server_origin l_origin = zyr_stream_server_origin_of(a_remote);
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.new_callback = s_conn_new;
    l_cb.read_callback = s_conn_read;
    l_cb.write_finished_callback = s_conn_write_finished;
    l_cb.delete_callback = s_conn_delete;
    zyr_events_socket_t *l_es = nullptr;
    const char *l_refusal = nullptr;
    zyr_worker_t *l_worker = zyr_events_worker_get_auto();
    std::pair<zyr_worker_t *, uint64_t> l_closed = {nullptr, 0};  // the crowd's connection closed for it
    {
        zyr_stream_server_state &l_st = s_st();
        std::lock_guard<std::mutex> l(l_st.mtx);
        uint64_t l_victim = 0;
        const uint64_t l_now = zyr_stream_server_now_ms();
        const bool l_quiet = l_st.running && zyr_stream_server_conn_quiet_unsafe(l_origin, l_now);
        std::unordered_set<uint64_t> l_spared;
        auto l_verdict = l_st.running && l_worker ? l_st.conn_places.judge(l_origin, false, &l_victim, l_quiet)
                                                   : zyr_stream_server_places::REFUSE;
        // The accept runs ahead of the workers: a would-be victim may have its request waiting
        // in its socket. One with bytes there goes for no newcomer: what came is read
        // (not taken) while its worker took none, once each time more came: whole (or one the
        // reader refuses), it is owed its answer; else it is spared this time, as one whose
        // worker took the first bytes is (the rest waits for it). Then the judge is asked again;
        // past c_spared_max such the newcomer is refused: the workers are behind.
        while (l_verdict == zyr_stream_server_places::EVICT) {
            auto it = l_st.conns.find(l_victim);
            int l_waiting = 0;
            if (it == l_st.conns.end() || it->second.fd < 0 || ioctl(it->second.fd, FIONREAD, &l_waiting) != 0 ||
                l_waiting <= 0)
                break;  // nothing waits in it: it may go
            if (l_spared.size() >= c_spared_max) {
                l_verdict = zyr_stream_server_places::REFUSE;
                break;
            }
            if (!it->second.taken && (size_t)l_waiting > it->second.peeked) {
                it->second.peeked = (size_t)l_waiting;
                thread_local std::vector<char> l_peek(ZYR_STREAM_SERVER_REQUEST_MAX);
                const ssize_t l_got = recv(it->second.fd, l_peek.data(), l_peek.size(), MSG_PEEK | MSG_DONTWAIT);
                if (l_got > 0) {
                    l_st.conn_places.started(l_victim);
                    zyr_stream_server_request l_req;
                    const char *l_why = nullptr;
                    if (zyr_stream_server_request_read(l_peek.data(), (size_t)l_got, &l_req, &l_why) != 1)
                        l_st.conn_places.owe(l_victim, true);
                }
            }
            l_spared.insert(l_victim);
            l_verdict = l_st.conn_places.judge(l_origin, false, &l_victim, l_quiet, &l_spared);
        }
        if (!l_st.running || !l_worker) {
            l_refusal = "a connection while stopping";
        } else if (l_verdict == zyr_stream_server_places::REFUSE) {
            l_refusal = l_st.conn_places.of_source(l_origin.source) >= ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE
                            ? "a connection past the source's bound of unfinished handshakes"
                            : "a connection past the node's bound of unfinished handshakes";
        } else {
            if (l_verdict == zyr_stream_server_places::EVICT) {
                // Out of the places now; it leaves the connections when its socket goes.
                l_st.conn_places.remove(l_victim);
                auto it = l_st.conns.find(l_victim);
                if (it != l_st.conns.end()) {
                    it->second.evicted = true;
                    l_closed = {it->second.worker, l_victim};
                }
            }
            if ((l_es = zyr_events_socket_wrap_no_add(a_fd, &l_cb))) {
                zyr_stream_server_conn &l_c = l_st.conns[l_es->uuid];
                l_c = {l_worker, l_origin, l_now, a_fd, 0, false, false, false};
                l_st.conn_places.add(l_es->uuid, l_origin, l_c.since_ms);
            }
        }
    }
    if (l_closed.first) {
        zyr_stream_server_close_mt(l_closed.first, l_closed.second, true);
        zyr_stream_server_log_refusal("a connection closed for a newcomer of a source holding fewer", l_origin);
    }
    if (!l_es) {
        // Told as a refusal to try again (what the newcomer sent, if anything, is not read).
        if (l_refusal && l_worker) zyr_stream_server_tell_busy(a_fd, false);
        close(a_fd);
        if (l_refusal) zyr_stream_server_log_refusal(l_refusal, l_origin);
        else zyr_log_alloc_error();
        return;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT;
    l_es->addr_storage = *a_remote;
    snprintf(l_es->remote_addr_str, sizeof(l_es->remote_addr_str), "%s", l_origin.address.c_str());
    l_es->remote_port = ntohs(a_remote->ss_family == AF_INET6 ? ((struct sockaddr_in6 *)a_remote)->sin6_port
                                                              : ((struct sockaddr_in *)a_remote)->sin_port);
    // A worker that ends takes the socket, and frees it with its delete callback; one that
    // cannot take it leaves it here, to be freed the same way.
    if (zyr_worker_add_events_socket(l_worker, l_es) != 0) {
        s_conn_delete(l_es, nullptr);
        zyr_events_socket_delete_unsafe(l_es, false);
    }
}

// ---- the listeners ----

struct close_wait {
    std::mutex mtx;
    std::condition_variable cv;
    size_t left = 0;
    std::vector<uint64_t> uuids;
};

void s_listener_close_on_worker(void *a_arg) {
    close_wait *l_wait = (close_wait *)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    std::vector<uint64_t> l_uuids;
    {
        std::lock_guard<std::mutex> l(l_wait->mtx);
        l_uuids = l_wait->uuids;
    }
    for (uint64_t l_uuid : l_uuids)
        if (zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, l_uuid) : nullptr)
            zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    std::lock_guard<std::mutex> l(l_wait->mtx);
    l_wait->left--;
    l_wait->cv.notify_all();
}

// Closes the listeners on their workers and waits for it (a worker that stopped has closed them).
void s_listeners_close(const std::vector<listener> &a_listeners) {
    close_wait l_wait;
    std::vector<zyr_worker_t *> l_workers;
    for (const listener &l_l : a_listeners) {
        l_wait.uuids.push_back(l_l.uuid);
        if (std::find(l_workers.begin(), l_workers.end(), l_l.worker) == l_workers.end()) l_workers.push_back(l_l.worker);
    }
    for (zyr_worker_t *l_worker : l_workers) {
        if (zyr_worker_loop_ended(l_worker)) continue;
        {
            std::lock_guard<std::mutex> l(l_wait.mtx);
            l_wait.left++;
        }
        zyr_worker_exec_callback_on(l_worker, s_listener_close_on_worker, &l_wait);
    }
    std::unique_lock<std::mutex> l(l_wait.mtx);
    // A worker that ends before it ran the callback drops it: the wait is bounded.
    if (!l_wait.cv.wait_for(l, std::chrono::seconds(10), [&] { return l_wait.left == 0; }))
        log_it(ZYR_LOG_ERROR, "The listeners' workers did not let them go in time");
    // The callbacks that still run hold l_wait: wait for them whatever the time.
    l_wait.cv.wait(l, [&] { return l_wait.left == 0; });
}

int s_listen(const char *a_addr, listener *a_out) {
    char l_host[257] = "";
    uint16_t l_port = 0;
    struct sockaddr_storage l_addr = {};
    int l_family = 0;
    if (!a_addr || zyr_net_parse_config_address(a_addr, l_host, &l_port, &l_addr, &l_family) < 0) {
        log_it(ZYR_LOG_ERROR, "Listening address \"%s\" does not parse", a_addr ? a_addr : "(null)");
        return -2;
    }
    int l_fd = socket(l_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int l_one = 1;
    socklen_t l_len = l_family == AF_INET6 ? sizeof(struct sockaddr_in6) : sizeof(struct sockaddr_in);
    if (l_fd < 0 || setsockopt(l_fd, SOL_SOCKET, SO_REUSEADDR, &l_one, sizeof(l_one)) != 0 ||
        bind(l_fd, (struct sockaddr *)&l_addr, l_len) != 0 || listen(l_fd, SOMAXCONN) != 0) {
        log_it(ZYR_LOG_ERROR, "Can't listen on %s: errno %d", a_addr, errno);
        if (l_fd >= 0) close(l_fd);
        return -2;
    }
    l_len = sizeof(l_addr);
    getsockname(l_fd, (struct sockaddr *)&l_addr, &l_len);
    a_out->port = ntohs(l_addr.ss_family == AF_INET6 ? ((struct sockaddr_in6 *)&l_addr)->sin6_port
                                                     : ((struct sockaddr_in *)&l_addr)->sin_port);
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.accept_callback = s_accept;
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(l_fd, &l_cb);
    if (!l_es) {
        close(l_fd);
        return -2;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_LISTENING;
    l_es->no_close = true;  // a failed accept (out of descriptors) does not end listening
    a_out->worker = zyr_events_worker_get_auto();
    a_out->uuid = l_es->uuid;
    if (!a_out->worker || zyr_worker_add_events_socket(a_out->worker, l_es) != 0) {
        zyr_events_socket_delete_unsafe(l_es, false);  // closes the descriptor
        return -3;
    }
    log_it(ZYR_LOG_NOTICE, "Listening for links on %s port %u", l_host, a_out->port);
    return 0;
}

}  // namespace

void zyr_stream_server_set_read_hook(zyr_stream_server_read_hook_t a_hook) { s_read_hook = a_hook; }

zyr_worker_t *zyr_stream_server_listener_worker(void) {
    std::lock_guard<std::mutex> l(s_st().mtx);
    return s_listeners.empty() ? nullptr : s_listeners.front().worker;
}

extern "C" void zyr_enc_http_set_acl_callback(zyr_enc_http_acl_callback_t a_callback) {
    std::lock_guard<std::mutex> l(s_st().mtx);
    s_st().acl_callback = a_callback;
}

extern "C" int zyr_stream_server_start(const char *const *a_addrs, size_t a_count, zyr_enc_key_t *a_sign_key) {
    if (!a_addrs || !a_count || !a_sign_key) return -1;
    {
        std::lock_guard<std::mutex> l(s_st().mtx);
        if (s_st().running) return -1;
    }
    if (!zyr_events_thread_get_count()) return -3;
    std::vector<listener> l_made;
    for (size_t i = 0; i < a_count; i++) {
        listener l_l = {};
        int l_rc = s_listen(a_addrs[i], &l_l);
        if (l_rc) {
            s_listeners_close(l_made);
            return l_rc;
        }
        l_made.push_back(l_l);
    }
    std::lock_guard<std::mutex> l(s_st().mtx);
    s_listeners = l_made;
    s_st().sign_key = a_sign_key;
    s_st().running = true;
    return 0;
}

extern "C" void zyr_stream_server_stop(void) {
    std::vector<listener> l_listeners;
    std::vector<std::pair<zyr_worker_t *, uint64_t>> l_conns;
    std::vector<zyr_stream_server_session> l_sessions;
    zyr_stream_server_state &l_st = s_st();
    {
        std::unique_lock<std::mutex> l(l_st.mtx);
        if (!l_st.running) return;
        l_st.running = false;
        // The requests in hand run to their end (one in the access-list callback, too): no new
        // one starts, and from the return of the stop none runs.
        l_st.idle_cv.wait(l, [&] { return l_st.in_flight == 0; });
        l_listeners.swap(s_listeners);
        for (auto &it : l_st.conns) l_conns.emplace_back(it.second.worker, it.first);
        zyr_stream_server_sessions_take_all_unsafe(&l_sessions);
        l_st.kex_rate.clear();
    }
    s_listeners_close(l_listeners);
    for (auto &[worker, uuid] : l_conns)
        if (!zyr_worker_loop_ended(worker)) zyr_stream_server_close_mt(worker, uuid);
    for (auto &l_s : l_sessions) zyr_stream_server_session_free(l_s);
    std::lock_guard<std::mutex> l(l_st.mtx);
    l_st.sign_key = nullptr;
}

extern "C" uint16_t zyr_stream_server_port(size_t a_index) {
    std::lock_guard<std::mutex> l(s_st().mtx);
    return a_index < s_listeners.size() ? s_listeners[a_index].port : 0;
}
