/*
 * The listener's own (not part of the SDK's interface): its sessions, a handshake each, by key
 * id, until the stream request's stream is opened or the session's time is up.
 *
 * Invariants: each session holds one place in the sessions' places (shared by address group,
 * zyr_stream_server_bounds.h) and, once it asked for a stream, one stream id that names it.
 * A session past ZYR_STREAM_SERVER_SESSION_TTL_MS unused, or past
 * ZYR_STREAM_SERVER_STREAM_OPEN_MS from its stream request, is unknown from then on. All of it
 * is under the listener state's mutex (zyr_stream_server_state_get()->mtx); a session's free
 * closes its unopened stream session, whose delete callback takes the streams' own lock only.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_server_conn.h"

// A handshake's session; after the stream request, also the stream waiting for its connection
// (stream_id non-zero).
struct zyr_stream_server_session {
    zyr_stream_server_origin origin;
    zyr_enc_key_t *key = nullptr;  // the session key
    uint64_t used_ms = 0;
    zyr_stream_node_addr_t peer = {};  // from the client's node key; 0 when it showed none
    uint8_t *acl = nullptr;            // the access-list callback's answer
    size_t acl_count = 0;
    uint32_t stream_id = 0;
    uint64_t stream_ms = 0;                          // when the stream was asked for
    zyr_stream_session_t *stream_session = nullptr;  // bound, holds the stream key
    std::string channels;
    uint64_t place = 0;  // its place among the sessions
};

// Frees what the session owns (its key, its access list, its unopened stream session); the
// session may be out of the table already. Without the mutex for a session out of the table.
void zyr_stream_server_session_free(zyr_stream_server_session &a_s);

// Under the mutex: the session of the key id, or NULL (one past its time is dropped here).
zyr_stream_server_session *zyr_stream_server_session_find_unsafe(const std::string &a_key_id, uint64_t a_now_ms);
// Under the mutex: the session that asked for the stream id, or NULL; *a_key_id gets its key id.
zyr_stream_server_session *zyr_stream_server_session_of_stream_unsafe(uint32_t a_stream_id, uint64_t a_now_ms,
                                                                      std::string *a_key_id);
// Under the mutex: adds the session under its key id (the table owns it from here, also when it
// answers false: then it was freed). Sessions past their time go first; then, past a share, the
// place of the crowd's youngest session, or of the source's own oldest, never one that asked for
// its stream (it is held until the stream opens or its time is up): else it is refused.
bool zyr_stream_server_session_add_unsafe(const std::string &a_key_id, zyr_stream_server_session &&a_s, uint64_t a_now_ms);
// Under the mutex: the session was used now.
void zyr_stream_server_session_touch_unsafe(zyr_stream_server_session *a_s, uint64_t a_now_ms);
// Under the mutex: the session asked for the stream a_s->stream_id (its place is held from then).
void zyr_stream_server_session_stream_unsafe(const std::string &a_key_id, zyr_stream_server_session *a_s);
// Under the mutex: drops the sessions past their time.
void zyr_stream_server_sessions_expire_unsafe(uint64_t a_now_ms);
// Under the mutex: drops the session and frees it; nothing when there is none.
void zyr_stream_server_session_erase_unsafe(const std::string &a_key_id);
// Under the mutex: takes every session out of the table (the server stops); the caller frees
// them without the mutex.
void zyr_stream_server_sessions_take_all_unsafe(std::vector<zyr_stream_server_session> *a_out);
