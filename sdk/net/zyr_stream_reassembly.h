/*
 * The stream layer's own (not part of the SDK's interface): the reassembly of a stream's
 * fragmented channel packets and the node-wide account of the unfinished ones.
 *
 * A stream reassembles one channel packet at a time from the FRAGMENT pieces it reads (their
 * deciphered payloads: the 12-byte fragment header and the data). The first piece names the
 * whole size (at most ZYR_STREAM_PKT_PAYLOAD_LIMIT); each later one continues at the end of what
 * came, under the same whole size; a piece out of place ends the reassembly. The buffer grows
 * with the bytes that arrive (doubling from 64 KiB, at most to the whole size): what a piece
 * announces holds no memory until its bytes come.
 *
 * Every buffer is counted in one account of all streams, bounded by
 * ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT. A buffer that would take the account past the bound drops
 * reassemblies in the order of their standing (set out in zyr_stream_reassembly.cpp):
 * never one within its share that received bytes in the last ZYR_STREAM_REASSEMBLY_IDLE_MS;
 * idle ones first, then those over their share. Ages, rates and idle times read the monotonic
 * clock of sdk/core/zyr_clock.h.
 *
 * Threads: a stream's reassembly is changed only on the worker that owns its socket (a stream
 * driven without a reactor: by its one caller); the account has a lock of its own. A
 * reassembly of another worker dropped for the bound leaves the account at once, and that
 * worker frees its buffer.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/net/zyr_stream.h"

// What became of a piece.
enum {
    ZYR_STREAM_REASSEMBLY_DROPPED = -1,  // malformed, out of place or no room: the reassembly ended
    ZYR_STREAM_REASSEMBLY_TAKEN = 0,     // more is to come
    ZYR_STREAM_REASSEMBLY_WHOLE = 1,     // it completed the channel packet
};

// On the stream's worker: one deciphered FRAGMENT payload of a_size bytes (NULL or shorter than
// the fragment header: dropped). With ZYR_STREAM_REASSEMBLY_WHOLE the whole channel packet is in
// *a_whole (*a_whole_size bytes, owned by the caller) and the stream's run of reassemblies has
// ended; otherwise *a_whole is NULL.
int zyr_stream_reassembly_piece(zyr_stream_t *a_stream, const uint8_t *a_piece, size_t a_size, uint8_t **a_whole,
                                size_t *a_whole_size);
// On the stream's worker: ends its reassembly, which leaves the account and frees its buffer
// (its run and age go on until a packet is delivered).
void zyr_stream_reassembly_reset(zyr_stream_t *a_stream);
