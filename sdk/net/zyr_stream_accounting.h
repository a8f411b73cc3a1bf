/*
 * The stream layer's own (not part of the SDK's interface): the links a node has and what they
 * hold for their peers.
 *
 * The list holds every stream that is on a worker; the table of authorized streams holds one
 * primary stream per node address, and the listener installed by zyr_stream_set_primary_listener
 * (the link manager's) hears when a node's primary stream comes, is replaced by another
 * authorized stream of that node, or goes. A packet's write counts what it adds against the
 * bounds here (zyr_stream_pkt_write_unsafe), and the stream's close stops its output here
 * (zyr_stream_close_unsafe). What a stream holds
 * for its peer (copies queued to its worker and its socket's unsent bytes) is counted per
 * stream and over all streams: a stream past ZYR_STREAM_OUT_LIMIT is closed, and past
 * ZYR_STREAM_OUT_TOTAL_LIMIT the stream whose peer has read nothing for the longest while it
 * held bytes goes first. Those times read the monotonic clock of sdk/core/zyr_clock.h.
 *
 * Threads: the list and the table are guarded by one read-write lock; the counts by an output
 * lock, taken after it. A stream closed for a bound is closed on its own worker.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>

#include "sdk/net/zyr_stream.h"

// The stream leaves the list (and the table, where another authorized stream of its node takes
// its place); a stream not in the list is left as it is.
void zyr_stream_list_remove(zyr_stream_t *a_stream);
// Calls a_visit for every stream of the list, in order, under the list's read lock (a_visit must
// not take it); false, with nothing called, when the lock cannot be taken.
bool zyr_stream_list_walk(void (*a_visit)(zyr_stream_t *a_stream, void *a_arg), void *a_arg);

// On the stream's worker: room for a_wire bytes it writes now, against its own bound and the
// node's. Streams that must go for it are closed (this one at once); false when this one may
// not write (closed for it, or released before).
bool zyr_stream_out_admit_unsafe(zyr_stream_t *a_stream, size_t a_wire);
// The stream takes nothing more: what it holds leaves the node's count (it is closing).
void zyr_stream_out_stop(zyr_stream_t *a_stream);
// The stream is being deleted: it takes nothing more and its bytes go with it (copies still
// queued for it are dropped when their turn comes).
void zyr_stream_out_forget(zyr_stream_t *a_stream);
