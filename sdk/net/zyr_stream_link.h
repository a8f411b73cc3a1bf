/*
 * A stream over a descriptor that is already connected to another node: one end of a socket
 * pair a parent process created and handed to this one, or a connection made by other means.
 * There is no handshake: the caller names the node at the other end and gives the session key
 * both ends agree on; the stream is authorized at once, so zyr_stream_find_by_addr and
 * zyr_stream_ch_pkt_send_by_addr reach it by the peer's address, and the link manager hears of
 * it as of any other stream.
 *
 * The stream lives on the given reactor worker. When the other end closes the descriptor (its
 * process ended) or the socket fails, the stream is deleted and leaves the table of authorized
 * streams, which is how this node notices the link's loss. A stream made here sends no
 * keepalives, so an idle link is closed by the reactor's connection time-out like any client.
 * A peer that leaves more than ZYR_STREAM_OUT_LIMIT bytes unread loses the link (a warning),
 * and so does the link holding the most when all links together pass ZYR_STREAM_OUT_TOTAL_LIMIT.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the stream on a_fd (which the stream owns from here, also on failure), with a channel
 * for every registered channel id in a_channels (may be NULL or ""), and hands it to the worker.
 * a_key becomes the stream's session key (owned by it from here, also on failure). The stream is
 * in the table once the worker has taken the socket; *a_uuid_out (may be NULL) gets its events
 * socket uuid. The descriptor is made non-blocking. 0; -1 a bad argument (negative descriptor,
 * zero address, NULL worker or key) or a descriptor that cannot be made non-blocking;
 * -2 out of memory; -3 the worker does not run. */
int zyr_stream_link_fd(zyr_worker_t *a_worker, int a_fd, zyr_stream_node_addr_t a_peer, zyr_enc_key_t *a_key,
                       const char *a_channels, uint64_t *a_uuid_out);

/* On the socket's worker: makes the stream of a connection a node accepted and whose handshake
 * is done (a_es is on its worker, its input may already hold the first packets), from the node
 * a_peer, with a_session (owned by the stream from here on success) and a channel for every
 * registered channel id in a_channels. The socket's callbacks become the link's; the stream is
 * authorized, a downlink, keeps itself alive (ZYR_STREAM_KEEPALIVE_MS) and is in the table on
 * return. 0; -1 a bad argument; -2 out of memory (the caller still owns the session). */
int zyr_stream_link_es_unsafe(zyr_events_socket_t *a_es, zyr_stream_node_addr_t a_peer,
                              zyr_stream_session_t *a_session, const char *a_channels);

#ifdef __cplusplus
}
#endif
