/*
 * The listener's own (not part of the SDK's interface): its state, shared by the accept loop,
 * the handshake and the stream request, and the connections not yet a stream with their
 * answers.
 *
 * Invariants: conns holds each accepted connection from its accept until it closes or becomes
 * a stream; conn_places holds a place for each of them that has not been closed for a
 * newcomer (one closed so is out of the places at once and goes from conns when its socket
 * does). Everything here is under the state's mutex, except where a function says otherwise.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream_server_places.h"
#include "sdk/net/zyr_stream_server_bounds.h"

// A connection that is not a stream yet.
struct zyr_stream_server_conn {
    zyr_worker_t *worker = nullptr;
    zyr_stream_server_origin origin;
    uint64_t since_ms = 0;
    int fd = -1;            // its socket, read for bytes its worker has not taken yet
    size_t peeked = 0;      // of them, what the accept read so (while its worker took none)
    bool taken = false;     // its worker took bytes of its request: what its socket holds is the rest
    bool answered = false;  // its answer is written: it closes once that is sent
    bool evicted = false;   // closed for a newcomer: out of the places, closes on its worker
};

struct zyr_stream_server_state {
    std::mutex mtx;
    bool running = false;
    zyr_enc_key_t *sign_key = nullptr;
    zyr_enc_http_acl_callback_t acl_callback = nullptr;
    std::unordered_map<uint64_t, zyr_stream_server_conn> conns;  // by socket uuid
    zyr_stream_server_places conn_places{{ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE, ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP,
                                          ZYR_STREAM_SERVER_HALF_OPEN_TOTAL, ZYR_STREAM_SERVER_HALF_OPEN_KEPT, true,
                                          ZYR_STREAM_SERVER_HALF_OPEN_QUIET_RESERVE}};
    // Connections each source made lately, by source (each group holding at most
    // c_conn_tries_per_group of them): a source of few is quiet (zyr_stream_server_share).
    struct tries {
        uint64_t window_ms = 0;
        uint32_t count = 0;
        std::string group;
    };
    std::unordered_map<std::string, tries> conn_tries;
    std::unordered_map<std::string, size_t> conn_tries_by_group;
    zyr_stream_server_rate kex_rate{{(double)ZYR_STREAM_SERVER_KEX_PER_SOURCE, (double)ZYR_STREAM_SERVER_KEX_PER_GROUP,
                                     (double)ZYR_STREAM_SERVER_KEX_TOTAL, (double)ZYR_STREAM_SERVER_KEX_NEWCOMERS,
                                     (double)ZYR_STREAM_SERVER_KEX_BURST_S, ZYR_STREAM_SERVER_KEX_QUIET_MS,
                                     (double)ZYR_STREAM_SERVER_KEX_NEWCOMERS_PER_GROUP}};
    // Requests being handled that began while the server ran: the stop waits until none is
    // left, so that once it returns no request is in the node's access-list callback or signs
    // with the node's key.
    size_t in_flight = 0;
    std::condition_variable idle_cv;
    struct refusals {
        uint64_t logged_ms = 0;  // its last line (0: none yet)
        uint64_t held = 0;       // refusals since, not told
    };
    std::unordered_map<std::string, refusals> refusals_by_group;
    // Key exchanges answered since the last count's line, and their groups.
    uint64_t kex_done = 0, kex_summary_ms = 0;
    std::unordered_set<std::string> kex_groups;
    uint64_t refusal_lines_ms = 0;  // the interval of the lines in all
    uint32_t refusal_lines = 0;
};

// The one listener's state (the process runs one).
zyr_stream_server_state &zyr_stream_server_state_get(void);
uint64_t zyr_stream_server_now_ms(void);

// Counts one request handler for its scope, when the server runs (takes the mutex).
struct zyr_stream_server_in_flight {
    bool counted = false;
    zyr_stream_server_in_flight();
    ~zyr_stream_server_in_flight();
    zyr_stream_server_in_flight(const zyr_stream_server_in_flight &) = delete;
    zyr_stream_server_in_flight &operator=(const zyr_stream_server_in_flight &) = delete;
};

// A refusal of a peer's doing, counted by the peer's address group: a group's first refusal of
// each ZYR_STREAM_SERVER_REFUSAL_LOG_MS is one line, with the count of its refusals not told
// since; at most c_refusal_lines_max such lines in one such interval for all groups (the rest
// are counted and told with their group's next line). Takes the mutex.
void zyr_stream_server_log_refusal(const char *a_what, const zyr_stream_server_origin &a_origin);
constexpr uint64_t c_refusal_log_ms = 10000;
constexpr uint32_t c_refusal_lines_max = 16;
constexpr size_t c_refusal_groups_max = 4096;  // counts past it go to one entry for all others
// Answered key exchanges are counted, one line with the count each c_kex_summary_ms (at the
// first exchange after it), not a line each: a crowd's accepted work is not a flood of lines.
constexpr uint64_t c_kex_summary_ms = 60000;
constexpr size_t c_kex_summary_groups_max = 4096;
// Counts a connection of the origin at a_now_ms: true while its source made at most
// c_quiet_conns in its window of c_quiet_window_ms (a source its group has no room to count is
// not quiet). Under the mutex.
bool zyr_stream_server_conn_quiet_unsafe(const zyr_stream_server_origin &a_origin, uint64_t a_now_ms);
constexpr uint32_t c_quiet_conns = 16;
constexpr uint64_t c_quiet_window_ms = 10000;
constexpr size_t c_conn_tries_per_group = 1024, c_conn_tries_max = 8192;
// Would-be victims of one accept found with bytes not yet read, spared: past that many the
// newcomer is refused (the workers are behind, and a victim's request may be among them).
constexpr size_t c_spared_max = 8;
// The origin of a connection not yet a stream; an empty one when it is none (takes the mutex).
zyr_stream_server_origin zyr_stream_server_conn_origin(uint64_t a_uuid);
// The connection is no longer half-open (closed, or a stream): its place is given back.
void zyr_stream_server_conn_release_unsafe(uint64_t a_uuid);

// A test's look at a connection's bytes once its worker has taken them (and judged whether the
// node owes them an answer), before it serves them, on the worker without the mutex; nullptr:
// none.
using zyr_stream_server_read_hook_t = void (*)(uint64_t a_uuid, const char *a_data, size_t a_size);
void zyr_stream_server_set_read_hook(zyr_stream_server_read_hook_t a_hook);
// The worker that accepts on the server's first listener; nullptr when it listens on none.
zyr_worker_t *zyr_stream_server_listener_worker(void);

// Closes a connection of the listener's (closed for a newcomer, or at the stop) on its worker,
// if it is still there: one its peer or its time closed first is no error. From any thread.
// a_busy (closed for a newcomer): it is told to try again first (zyr_stream_server_tell_busy).
void zyr_stream_server_close_mt(zyr_worker_t *a_worker, uint64_t a_uuid, bool a_busy = false);
// Writes "503 Service Unavailable" with "Retry-After: 1" on a socket that has had no answer and
// holds nothing unsent, without waiting, and reads (drops) what it holds of its peer's (at most
// ZYR_STREAM_SERVER_REQUEST_MAX bytes), so that the close that follows ends it after the answer
// rather than resetting it. a_closed: a connection closed for a newcomer (its body says so); else
// a newcomer refused (no body). Any thread, without the mutex; the caller closes the socket.
void zyr_stream_server_tell_busy(int a_fd, bool a_closed);

// Writes the answer and closes the connection once it is sent; from the socket's own handler,
// without the mutex.
void zyr_stream_server_answer(zyr_events_socket_t *a_es, int a_status, const std::string &a_body);
void zyr_stream_server_refuse(zyr_events_socket_t *a_es, int a_status, const char *a_what);

// Texts of the handshake and the stream request.
std::string zyr_stream_server_random_text(size_t a_len);  // letters and digits; "" without random bytes
std::string zyr_stream_server_b64(const void *a_data, size_t a_size);
std::string zyr_stream_server_unb64(const std::string &a_text, zyr_enc_data_type_t a_kind);  // "" when not Base64
std::string zyr_stream_server_encipher(zyr_enc_key_t *a_key, const std::string &a_plain);
// "" for a ciphertext shorter than the cipher's shortest (one byte enciphered): refused here, so
// that a peer's short ciphertext is not a line of the cipher's at each attempt.
std::string zyr_stream_server_decipher(zyr_enc_key_t *a_key, const std::string &a_cipher);
