/*
 * The stream layer's own (not part of the SDK's interface): what every part of the stream reads
 * about it beside its record (zyr_stream.h), kept on the stream's lowest floor so that the parts
 * (accounting, sessions, reassembly, keep-alive, channels) and the packet loop above them all
 * read it from below: the debug switches and the socket whose input this thread is reading.
 *
 * Threads: the switches are set before streams run and read anywhere; the socket being read is
 * the calling thread's own.
 */
#pragma once

#include <stdbool.h>

#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream.h"

// The stream layer's debug switch (zyr_stream_set_debug's first).
bool zyr_stream_get_debug(void);

// The socket whose input this thread's stream layer is reading now (NULL outside a read): a
// callback that deletes its stream or closes it meanwhile must not free the socket under the
// reader's feet, so the socket is only marked for the reactor to close.
zyr_events_socket_t *zyr_stream_reading_es(void);
// Makes a_es the socket being read on this thread and answers the one it replaces (the read of
// an outer stream), which the reader puts back when it is done.
zyr_events_socket_t *zyr_stream_reading_es_swap(zyr_events_socket_t *a_es);
