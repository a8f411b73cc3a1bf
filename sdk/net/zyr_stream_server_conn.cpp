// The listener's state and its connections' answers (see zyr_stream_server_conn.h).
#include "sdk/net/zyr_stream_server_conn.h"

#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"

// Keeps the listener's shared state and limits what peers can cost it before their connections
// become streams: refusals are logged at a bounded rate, and connection attempts are counted per
// source. Answers take two paths. A handler on the socket's own worker writes through the
// reactor's output buffer, while a connection closed for a newcomer gets a fixed 503 sent straight
// to its descriptor. The mutex is not recursive, so functions ending in _unsafe expect it held,
// and those that lock it themselves must be called without it. The text helpers at the end report
// failure as an empty string.
#define LOG_TAG "zyr_stream_server"

// Built on the first call, which C++ makes safe between threads, so no start-up order matters.
zyr_stream_server_state &zyr_stream_server_state_get(void) {
    static zyr_stream_server_state s_state;
    return s_state;
}

uint64_t zyr_stream_server_now_ms(void) { return zyr_clock_mono_ms(); }

// A request that begins while the server is not running stays uncounted. The flag remembers this,
// because running may change before the destructor: decrementing without a matching increment
// would wrap in_flight from 0 to its maximum.
zyr_stream_server_in_flight::zyr_stream_server_in_flight() {
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    std::lock_guard<std::mutex> l(l_st.mtx);
    if (l_st.running) {
        l_st.in_flight++;
        counted = true;
    }
}

zyr_stream_server_in_flight::~zyr_stream_server_in_flight() {
    if (!counted) return;
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    std::lock_guard<std::mutex> l(l_st.mtx);
    // Only the handler that brings the count to 0 wakes the waiters.
    if (!--l_st.in_flight) l_st.idle_cv.notify_all();
}

void zyr_stream_server_log_refusal(const char *a_what, const zyr_stream_server_origin &a_origin) {
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    const uint64_t l_now = zyr_stream_server_now_ms();
    uint64_t l_held = 0;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        auto &l_map = l_st.refusals_by_group;
        // The sweep runs only when the map is full and this group has no entry. Entries with held
        // refusals survive it, as erasing them would lose a count not yet told.
        if (l_map.size() >= c_refusal_groups_max && !l_map.count(a_origin.group)) {
            // Groups at rest for an interval are forgotten first; past that, one entry for all.
            for (auto it = l_map.begin(); it != l_map.end();)
                it = !it->second.held && l_now - it->second.logged_ms >= c_refusal_log_ms ? l_map.erase(it) : std::next(it);
        }
        // With 4096 groups and none at rest, a new group shares the "*" entry, so the map stops at
        // 4097 entries.
        const std::string &l_key =
            l_map.size() < c_refusal_groups_max || l_map.count(a_origin.group) ? a_origin.group : std::string("*");
        zyr_stream_server_state::refusals &l_g = l_map[l_key];
        // A clock reading before the stored time also starts a new interval; otherwise the
        // unsigned difference would be huge or the budget stay spent.
        if (l_now - l_st.refusal_lines_ms >= c_refusal_log_ms || l_now < l_st.refusal_lines_ms) {
            l_st.refusal_lines_ms = l_now;
            l_st.refusal_lines = 0;
        }
        // Either limit holds the line back. If 16 lines are already out in this interval, a 17th
        // group gets held = 1 and keeps logged_ms at 0, so its first refusal in a later interval
        // with budget left can be logged at once and tells of that one.
        if ((l_g.logged_ms && l_now - l_g.logged_ms < c_refusal_log_ms && l_now >= l_g.logged_ms) ||
            l_st.refusal_lines >= c_refusal_lines_max) {
            l_g.held++;
            return;
        }
        l_st.refusal_lines++;
        // 0 means "no line yet", so a clock at 0 is stored as 1.
        l_g.logged_ms = l_now ? l_now : 1;
        l_held = l_g.held;
        l_g.held = 0;
    }
    // The line is written after the mutex is released, so logging does not hold up other threads.
    if (l_held)
        log_it(ZYR_LOG_WARNING, "Refused %s from %s (%llu more refusals of its group %s since its last line)", a_what,
               a_origin.address.c_str(), (unsigned long long)l_held, a_origin.group.c_str());
    else
        log_it(ZYR_LOG_WARNING, "Refused %s from %s", a_what, a_origin.address.c_str());
}

// Uses a fixed window per source, opened by its first try, not a sliding one. New sources are
// admitted only while both the total and their group have room; sources already counted skip those
// limits.
bool zyr_stream_server_conn_quiet_unsafe(const zyr_stream_server_origin &a_origin, uint64_t a_now_ms) {
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    auto &l_map = l_st.conn_tries;
    auto it = l_map.find(a_origin.source);
    if (it == l_map.end()) {
        if (l_map.size() >= c_conn_tries_max ||
            l_st.conn_tries_by_group[a_origin.group] >= c_conn_tries_per_group) {
            // Windows that ended say nothing: they go (at most once a window's worth of tries).
            for (auto c = l_map.begin(); c != l_map.end();) {
                if (a_now_ms - c->second.window_ms < c_quiet_window_ms && a_now_ms >= c->second.window_ms) {
                    ++c;
                    continue;
                }
                // The group's count must fall with each entry erased, and the group goes at 0, or
                // it would seem full for good.
                auto g = l_st.conn_tries_by_group.find(c->second.group);
                if (g != l_st.conn_tries_by_group.end() && !--g->second) l_st.conn_tries_by_group.erase(g);
                c = l_map.erase(c);
            }
        }
        // Tested again because the sweep may have freed nothing. A source turned away here is not
        // recorded.
        if (l_map.size() >= c_conn_tries_max || l_st.conn_tries_by_group[a_origin.group] >= c_conn_tries_per_group)
            return false;
        it = l_map.emplace(a_origin.source, zyr_stream_server_state::tries{a_now_ms, 0, a_origin.group}).first;
        l_st.conn_tries_by_group[a_origin.group]++;
    }
    // A window opened at 1000 ms covers tries up to 10999; one at 11000 starts afresh. A clock
    // that went back restarts it too.
    if (a_now_ms - it->second.window_ms >= c_quiet_window_ms || a_now_ms < it->second.window_ms) {
        it->second.window_ms = a_now_ms;
        it->second.count = 0;
    }
    // This try is included: the 16th in a window is still quiet, the 17th is not.
    return ++it->second.count <= c_quiet_conns;
}

// Returns a copy, so the caller can use it after the lock is gone, even if the connection closes
// meanwhile.
zyr_stream_server_origin zyr_stream_server_conn_origin(uint64_t a_uuid) {
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    std::lock_guard<std::mutex> l(l_st.mtx);
    auto it = l_st.conns.find(a_uuid);
    return it == l_st.conns.end() ? zyr_stream_server_origin() : it->second.origin;
}

void zyr_stream_server_conn_release_unsafe(uint64_t a_uuid) {
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    l_st.conn_places.remove(a_uuid);  // none when it was closed for a newcomer
    l_st.conns.erase(a_uuid);
}

namespace {

// Carries the uuid rather than a socket pointer, since the socket may be deleted before the
// callback runs.
struct close_arg {
    uint64_t uuid;
    bool busy;
};

void s_close_if_there(void *a_arg) {
    const close_arg l_arg = *(const close_arg *)a_arg;
    free(a_arg);
    zyr_worker_t *l_worker = zyr_worker_get_current();
    if (zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, l_arg.uuid) : nullptr) {
        // With output still buffered, a direct send would land in the middle of an earlier answer.
        // It must also come before the removal below, while the socket still exists.
        if (l_arg.busy && !l_es->buf_out_size) zyr_stream_server_tell_busy(l_es->socket, true);
        zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    }
}

}  // namespace

void zyr_stream_server_close_mt(zyr_worker_t *a_worker, uint64_t a_uuid, bool a_busy) {
    close_arg *l_arg = (close_arg *)malloc(sizeof(close_arg));
    if (!l_arg) {
        zyr_log_alloc_error();
        return;
    }
    *l_arg = {a_uuid, a_busy};
    zyr_worker_exec_callback_on_free(a_worker, s_close_if_there, l_arg, free);
}

void zyr_stream_server_tell_busy(int a_fd, bool a_closed) {
    static const char c_busy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 1\r\nConnection: close\r\n\r\n";
    // Content-Length is computed from the body text itself, so changing that text keeps the header
    // right.
    static const std::string c_closed = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: " +
                                        std::to_string(strlen(ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER)) +
                                        "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" +
                                        ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER;
    if (a_fd < 0) return;
    const char *l_text = a_closed ? c_closed.c_str() : c_busy;
    (void)send(a_fd, l_text, strlen(l_text), MSG_DONTWAIT | MSG_NOSIGNAL);
    char l_drop[4096];
    // Closing a TCP socket with unread input can reset it and lose the answer. The bound stops a
    // fast sender from keeping this thread here.
    for (size_t l_read = 0; l_read < ZYR_STREAM_SERVER_REQUEST_MAX;) {
        const ssize_t l_n = recv(a_fd, l_drop, sizeof(l_drop), MSG_DONTWAIT);
        // Ends on the peer's close (0), and on an error or nothing waiting (-1).
        if (l_n <= 0) break;
        l_read += (size_t)l_n;
    }
}

namespace {

// A status not listed gets the 500 text, so a new one needs its own case.
const char *s_status_text(int a_status) {
    switch (a_status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

}  // namespace

void zyr_stream_server_answer(zyr_events_socket_t *a_es, int a_status, const std::string &a_body) {
    std::string l_msg = "HTTP/1.1 " + std::to_string(a_status) + " " + s_status_text(a_status) +
                        "\r\nContent-Type: text/text\r\nContent-Length: " + std::to_string(a_body.size()) +
                        (a_status == 503 ? "\r\nRetry-After: 1" : "") + "\r\nConnection: close\r\n\r\n" + a_body;
    {
        // The lock is confined to this block, so it is free again before the socket calls.
        zyr_stream_server_state &l_st = zyr_stream_server_state_get();
        std::lock_guard<std::mutex> l(l_st.mtx);
        auto it = l_st.conns.find(a_es->uuid);
        if (it != l_st.conns.end()) it->second.answered = true;
    }
    // No more of the request is read once its answer is decided.
    zyr_events_socket_set_readable_unsafe_ex(a_es, false, nullptr);
    // Called from the socket's own handler: the reactor deletes it once the handler returns.
    if (zyr_events_socket_write_unsafe(a_es, l_msg.data(), l_msg.size()) != l_msg.size() || !a_es->buf_out_size)
        a_es->flags |= ZYR_ES_FLAG_CLOSE;
}

// The origin lookup, the log and the answer each take and release the mutex in turn, so the caller
// must not hold it.
void zyr_stream_server_refuse(zyr_events_socket_t *a_es, int a_status, const char *a_what) {
    zyr_stream_server_log_refusal(a_what, zyr_stream_server_conn_origin(a_es->uuid));
    zyr_stream_server_answer(a_es, a_status, "");
}

std::string zyr_stream_server_random_text(size_t a_len) {
    static const char c_chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string l_out(a_len, 'a');
    std::vector<uint8_t> l_raw(a_len);
    if (randombytes(l_raw.data(), (uint32_t)a_len) != 0) return "";
    // The last element of c_chars is its terminating zero, hence the -1: 62 characters, and a byte
    // of 63 gives index 1, 'b'.
    for (size_t i = 0; i < a_len; i++) l_out[i] = c_chars[l_raw[i] % (sizeof(c_chars) - 1)];
    return l_out;
}

// Like the helpers below, it allocates the largest size the result may need, then shrinks the
// string to the count the codec returns.
std::string zyr_stream_server_b64(const void *a_data, size_t a_size) {
    std::string l_out(ZYR_ENC_BASE64_ENCODE_SIZE(a_size) + 1, '\0');
    l_out.resize(zyr_enc_base64_encode(a_data, a_size, l_out.data(), ZYR_ENC_DATA_BASE64));
    return l_out;
}

std::string zyr_stream_server_unb64(const std::string &a_text, zyr_enc_data_type_t a_kind) {
    std::string l_out(ZYR_ENC_BASE64_DECODE_SIZE(a_text.size()) + 3, '\0');
    l_out.resize(zyr_enc_base64_decode(a_text.data(), a_text.size(), l_out.data(), a_kind));
    return l_out;
}

std::string zyr_stream_server_encipher(zyr_enc_key_t *a_key, const std::string &a_plain) {
    std::string l_out(zyr_enc_code_out_size(a_key, a_plain.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    l_out.resize(zyr_enc_code(a_key, a_plain.data(), a_plain.size(), l_out.data(), l_out.size(), ZYR_ENC_DATA_RAW));
    return l_out;
}

std::string zyr_stream_server_decipher(zyr_enc_key_t *a_key, const std::string &a_cipher) {
    // The minimum is what this key's cipher type makes of one plain byte. Callers see the same
    // empty string for a refusal here and for a decode that yields no bytes.
    if (a_cipher.empty() || a_cipher.size() < zyr_enc_key_get_enc_size(a_key->type, 1)) return "";
    std::string l_out(zyr_enc_decode_out_size(a_key, a_cipher.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    l_out.resize(zyr_enc_decode(a_key, a_cipher.data(), a_cipher.size(), l_out.data(), l_out.size(), ZYR_ENC_DATA_RAW));
    return l_out;
}
