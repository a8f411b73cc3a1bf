/*
 * The stream layer's own (not part of the SDK's interface): the session table, behind the
 * session functions of zyr_stream.h.
 *
 * The table holds every session made with zyr_stream_session_pure_new or
 * zyr_stream_session_new_bound under its id (from 1, below ZYR_STREAM_SESSION_ID_MOD, unique in
 * the table while the session is in it; when no id is free the new session is not made, NULL). A SERVICE packet opens a session of the table for the
 * stream that has none: only a free session (pure_new, not opened yet), never a bound one, which
 * is opened from the start and so belongs to the stream it is attached to. A session leaves the
 * table once, and is freed with what it owns (its key, its inheritor, its delete callback
 * called first): zyr_stream_session_close_mt by id, or zyr_stream_session_close_own when its
 * stream goes.
 *
 * Threads: the table has its own mutex (zyr_stream_session_lock), which the _mt functions take;
 * a session's opening takes the session's own.
 */
#pragma once

#include "sdk/net/zyr_stream.h"

// A stream's own session when the stream goes: it leaves the table only when the table holds
// that very session under its id (not one of another stream that has the same id, as a client's
// session numbered by its server may), and is freed either way.
void zyr_stream_session_close_own(zyr_stream_session_t *a_session);

// The table's lock for a scope (zyr_stream_session_lock and zyr_stream_session_unlock): a
// SERVICE packet finds and opens its session under it.
struct zyr_stream_session_table_lock {
    zyr_stream_session_table_lock() { zyr_stream_session_lock(); }
    ~zyr_stream_session_table_lock() { zyr_stream_session_unlock(); }
    zyr_stream_session_table_lock(const zyr_stream_session_table_lock &) = delete;
    zyr_stream_session_table_lock &operator=(const zyr_stream_session_table_lock &) = delete;
};
