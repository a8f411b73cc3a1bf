/*
 * The listener's bounds and the places it keeps (part of the listener's interface, which
 * zyr_stream_server.h includes; see there what each bound holds): what the listener's own
 * units below its header read (its state and answers, the shares by address group and the
 * rates, the request reader) without including the header of the listener they stand under.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE 8u
#define ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP 64u
#define ZYR_STREAM_SERVER_HALF_OPEN_TOTAL 256u
#define ZYR_STREAM_SERVER_HALF_OPEN_KEPT 64u
#define ZYR_STREAM_SERVER_HALF_OPEN_QUIET_RESERVE 8u
/* The body of the 503 a connection closed for a newcomer is told before it closes (one that had
 * not finished its request); a newcomer refused at the door gets its 503 with no body. */
#define ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER "closed for a newcomer"
#define ZYR_STREAM_SERVER_HANDSHAKE_MS 10000u
#define ZYR_STREAM_SERVER_TICK_MS 250u
#define ZYR_STREAM_SERVER_REQUEST_MAX 0x10000u
#define ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE 16u
#define ZYR_STREAM_SERVER_SESSIONS_PER_GROUP 256u
#define ZYR_STREAM_SERVER_SESSIONS_TOTAL 1024u
#define ZYR_STREAM_SERVER_SESSIONS_KEPT 256u
#define ZYR_STREAM_SERVER_SESSION_TTL_MS 60000u
#define ZYR_STREAM_SERVER_STREAM_OPEN_MS 10000u
#define ZYR_STREAM_SERVER_STREAMS_PER_SOURCE 16u
#define ZYR_STREAM_SERVER_STREAMS_PER_GROUP 128u
#define ZYR_STREAM_SERVER_STREAMS_TOTAL 512u
#define ZYR_STREAM_SERVER_STREAMS_KEPT 128u
#define ZYR_STREAM_SERVER_KEX_PER_SOURCE 8u
#define ZYR_STREAM_SERVER_KEX_PER_GROUP 32u
#define ZYR_STREAM_SERVER_KEX_TOTAL 128u
#define ZYR_STREAM_SERVER_KEX_NEWCOMERS 32u
#define ZYR_STREAM_SERVER_KEX_NEWCOMERS_PER_GROUP 8u
#define ZYR_STREAM_SERVER_KEX_BURST_S 2u
#define ZYR_STREAM_SERVER_KEX_QUIET_MS 10000u
#define ZYR_STREAM_SERVER_PROTOCOL_VERSION 26

/* The access-list callback: for the 32-byte hash of a client's key (NULL when the client showed
 * none), a malloc'ed array of one byte per network (1 allowed), or NULL for no list; *a_count
 * gets the array's length. The server frees it with the session. */
typedef uint8_t *(*zyr_enc_http_acl_callback_t)(const zyr_hash_fast_t *a_key_hash, size_t *a_count);
/* Names a peer host the node keeps places for: the peers of its own configuration. An IPv4 or
 * IPv6 text is kept as it stands, for the process; a name by the addresses it resolves to now
 * (its first 16), and no others: each answer replaces the last one's addresses. A name is asked
 * on a thread of its own at most once a minute, and the call never waits for the resolver: it
 * answers from the last answer. Its connections, sessions and streams take places past the
 * strangers' totals that no stranger's newcomer takes, and its key exchanges are bound only by
 * a rate of that address's own. At most 1024 addresses and 1024 names. 0 kept (a name: an
 * address of it is new since the last call); 1 kept already; -1 neither an address nor a name
 * that resolves now; -2 the list is full; -3 a name not answered yet. */
int zyr_stream_server_keep_address(const char *a_host);
/* Names a node address (a peer of the node's own configuration) the node keeps places for,
 * from whatever address it dials: a handshake whose node record names it and verifies takes
 * kept places for its session and stream, and its key exchanges pass a spent rate on a rate of
 * their own (per node address, ZYR_STREAM_SERVER_KEX_PER_SOURCE a second). Kept for the process
 * (at most 1024); 0 is no address and is ignored. */
void zyr_stream_server_keep_node(uint64_t a_node_addr);
/* The link of that node address carried useful work now (a block or a record the node took, an
 * answer it asked for): its streams of this listener are proven from then, and newcomers take
 * their places last (zyr_stream_server_bounds.h). From any thread; nothing for a node with no
 * stream here. */
void zyr_stream_server_node_useful(uint64_t a_node_addr);

#ifdef __cplusplus
}
#endif
