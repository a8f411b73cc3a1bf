/*
 * The stream layer's own (not part of the SDK's interface): a stream's rules of time. The
 * keep-alive: a stream on a worker has a timer of ZYR_STREAM_KEEPALIVE_MS; a tick after which
 * nothing went out or came in sends a KEEPALIVE packet, the peer answers ALIVE, and a KEEPALIVE
 * that comes in is answered and puts the timer back to its start. Malformed input of a stream
 * is logged at most once a ZYR_STREAM_MALFORMED_LOG_MS (the monotonic clock of
 * sdk/core/zyr_clock.h): a peer that sends garbage cannot make the log grow faster than its own
 * traffic; the next line says how many were held back.
 *
 * Threads: all on the worker that owns the stream's socket.
 */
#pragma once

#include <stdint.h>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_record.h"

// The stream's timer on that worker (none without a worker, or when it has one).
void zyr_stream_keepalive_start(zyr_stream_t *a_stream, zyr_worker_t *a_worker);
void zyr_stream_keepalive_stop(zyr_stream_t *a_stream);
// A KEEPALIVE or ALIVE packet came in on the stream (it may be deleted on return when the
// answer's write closes it).
void zyr_stream_keepalive_in_unsafe(zyr_stream_t *a_stream, uint8_t a_type);

// Logs a line about malformed input of the stream, or counts it when one was logged less than
// ZYR_STREAM_MALFORMED_LOG_MS ago.
__attribute__((format(printf, 3, 4))) void zyr_stream_log_malformed(zyr_stream_t *a_stream, zyr_log_level a_level,
                                                                   const char *a_format, ...);
