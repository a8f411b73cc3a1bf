/*
 * The stream layer's own (not part of the SDK's interface): a stream's rules of time. The
 * keep-alive: a stream on a worker has a timer of ZYR_STREAM_KEEPALIVE_MS; a tick after which
 * nothing went out or came in sends a KEEPALIVE packet, the peer answers ALIVE, and a KEEPALIVE
 * that comes in is answered and puts the timer back to its start. (The pace of the
 * malformed-input log is the stream's own: zyr_stream_log_malformed in zyr_stream.h.)
 *
 * Threads: all on the worker that owns the stream's socket.
 */
#pragma once

#include <stdint.h>

#include "sdk/net/zyr_stream.h"

// The stream's timer on that worker (none without a worker, or when it has one).
void zyr_stream_keepalive_start(zyr_stream_t *a_stream, zyr_worker_t *a_worker);
void zyr_stream_keepalive_stop(zyr_stream_t *a_stream);
// A KEEPALIVE or ALIVE packet came in on the stream (it may be deleted on return when the
// answer's write closes it).
void zyr_stream_keepalive_in_unsafe(zyr_stream_t *a_stream, uint8_t a_type);
