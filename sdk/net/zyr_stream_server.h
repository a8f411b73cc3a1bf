/*
 * The accepting side of a node's links: a TCP listener that answers what the encrypted client
 * (zyr_client.h) sends, and hands the connection that asks for the stream to the stream layer
 * as a downlink from the client's node.
 *
 * One connection carries one request, answered and then closed, except the last, which stays as
 * the stream. The requests, in the order a client makes them:
 * - POST /enc_init/<segment>?enc_type=..,pkey_exchange_type=..,pkey_exchange_size=..,
 *   block_key_size=..,protocol_version=..,sign_count=.. with the Base64 of the client's Kyber-512
 *   public key followed by sign_count signature records over it (the client's authorisation
 *   key, then its node key "node-addr"; every record must verify). The answer is a JSON object:
 *   "encrypt_id" (the session key id, Base64), "encrypt_msg" (Bob's answer, Base64), "node_sign"
 *   (the answer signed with the node's key, Base64) and "zyr_protocol_version". Both sides then
 *   hold the session key (the shared secret seeded with the key id). The segment is the
 *   client's (zyr_client_get_enc_init_segment). The access-list callback, when one is set,
 *   gets the hash of the first record's key, and its answer stays with the stream's session.
 * - POST /stream_ctl/<sub-URL>?<query> with the header "KeyID: <id>": the sub-URL enciphered
 *   with the session key (URL-safe Base64, or standard) names the channels. The answer,
 *   enciphered, is "<stream id> <stream key text> <protocol version> <key type> 0". Only a client
 *   whose handshake carried a node key (the last record) gets a stream: a link is to a node.
 * - GET /stream/<anything>?session_id=<stream id>: from the source address of the stream's
 *   handshake only, once, within ZYR_STREAM_SERVER_STREAM_OPEN_MS of its stream request (from
 *   another address: 403, and the stream stays for its own peer). Answered "HTTP/1.1 200 OK" and
 *   a blank line once the stream is made (500 when it cannot be); from there the connection is
 *   the stream (bytes sent after the request are its first), enciphered with the stream key,
 *   with a channel for each registered id the request named (each once).
 *
 * Bounds (every refusal closes the connection; refusals are counted by address group, a line
 * for a group at most every 10 s). Each table is shared by address group (an IPv4 /16, an IPv6
 * /32), then by source within the group (an IPv4 address, an IPv6 /64), under a total of
 * strangers' places (zyr_stream_server_bounds.h): past a group's share or the total, a newcomer
 * takes the place of an entry of the source holding the most in the group holding the most (one
 * not in use before one in use, then the one idle longest, each packet of its peer refreshing
 * it, then the youngest), so a crowd pays for each newcomer, a peer that holds fewer places than
 * the crowd's members keeps its own, and a live link is not taken for an idle one. A
 * connection closed for a newcomer is closed on its worker once, if it is still there. Addresses the node
 * keeps (zyr_stream_server_keep_address: the peers of its own configuration) have places of
 * their own past the strangers' total that no stranger takes.
 * - Connections that are not yet a stream: ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE per source,
 *   ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP per group, ZYR_STREAM_SERVER_HALF_OPEN_TOTAL in all
 *   (and ZYR_STREAM_SERVER_HALF_OPEN_KEPT kept); a source past its share is closed at accept,
 *   else the crowd's oldest is closed for it.
 * - Each such connection has ZYR_STREAM_SERVER_HANDSHAKE_MS (the monotonic clock of
 *   sdk/core/zyr_clock.h, checked every ZYR_STREAM_SERVER_TICK_MS) from its accept to its
 *   answer; then it is closed.
 * - A request is at most ZYR_STREAM_SERVER_REQUEST_MAX bytes, header block and body; more, a
 *   malformed request line, header block or Content-Length, an unknown path, a wrong method, bad
 *   Base64, a key that does not verify, an unknown key id or stream id: an HTTP error answer
 *   (or none) and the close. An answer is a few kilobytes, written once: a connection holds
 *   no more unsent bytes than that; a stream's output is bounded by the stream layer.
 * - Key exchanges (each costs a signature): ZYR_STREAM_SERVER_KEX_PER_SOURCE a second per
 *   source, ZYR_STREAM_SERVER_KEX_PER_GROUP per group and ZYR_STREAM_SERVER_KEX_TOTAL in all,
 *   each bucket holding ZYR_STREAM_SERVER_KEX_BURST_S seconds of its rate; a source's first two
 *   tries in each ZYR_STREAM_SERVER_KEX_QUIET_MS pass a spent group or total on
 *   ZYR_STREAM_SERVER_KEX_NEWCOMERS a second in all, ZYR_STREAM_SERVER_KEX_NEWCOMERS_PER_GROUP of
 *   them for one group (the newcomers' rate split among the groups that spent it lately and
 *   one more). Past them: 503 with "Retry-After: 1", judged before the records are verified. A
 *   body answered once is refused (403) for ten minutes from any source, before any rate. A
 *   handshake whose node record names a node kept (zyr_stream_server_keep_node) or one whose
 *   stream this listener opened passes a spent rate on a rate of its own once its records
 *   verify.
 * - Sessions (a handshake not yet a stream): ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE per source,
 *   _PER_GROUP per group, _TOTAL in all (_KEPT kept); a source past its share loses its own
 *   oldest, else the crowd's oldest goes. A session unused for ZYR_STREAM_SERVER_SESSION_TTL_MS
 *   is unknown from then on. A stream request from another address than its handshake's is
 *   refused (403) and leaves the session as it was.
 * - Streams: ZYR_STREAM_SERVER_STREAMS_PER_SOURCE per source, _PER_GROUP per group, _TOTAL in
 *   all (_KEPT kept), each counted from its stream request until its session is freed (the
 *   stream closed, or not opened within ZYR_STREAM_SERVER_STREAM_OPEN_MS); a source past its
 *   share gets "ERROR" enciphered (a refusal to the client), else the crowd's oldest stream is
 *   closed (or its stream request dropped) for the newcomer.
 *
 * Threads: start and stop on one thread (the node's start-up, not a reactor worker); the
 * listeners and connections run on the reactor's workers; the tables are behind one mutex. The
 * stop waits for the requests in hand (one may be in the access-list callback); once it returns
 * the server runs no callback and does not use the signing key. A stop after the reactor ended
 * only drops what is left (its workers took the listeners and connections with them).
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE 8u
#define ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP 64u
#define ZYR_STREAM_SERVER_HALF_OPEN_TOTAL 256u
#define ZYR_STREAM_SERVER_HALF_OPEN_KEPT 64u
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
/* Sets the process-wide access-list callback (NULL: none); a later call replaces it. */
void zyr_enc_http_set_acl_callback(zyr_enc_http_acl_callback_t a_callback);

/* Starts a listener on each of a_addrs ("host:port", "[v6 host]:port"; port 0 takes a free one)
 * on the reactor's workers. a_sign_key signs the handshake answers; the caller keeps it until
 * zyr_stream_server_stop has returned. 0; -1 a bad argument or the server runs already; -2 an
 * address that does not parse or cannot be bound (nothing is left listening); -3 the reactor
 * does not run. */
int zyr_stream_server_start(const char *const *a_addrs, size_t a_count, zyr_enc_key_t *a_sign_key);
/* Waits for the requests in hand, closes the listeners (waits for their workers to let them go)
 * and the connections not yet a stream, and drops the sessions. Streams made stay (and keep
 * their places in the streams' bound). Nothing when it does not run. */
void zyr_stream_server_stop(void);
/* Names a peer host the node keeps places for: the peers of its own configuration. An IPv4 or
 * IPv6 text is kept as it stands; a name by each address it resolves to at the call (the call
 * may wait for the resolver; a name is resolved at most once a minute, the call answering in
 * between as its last resolution did). Its connections, sessions and streams take places past the
 * strangers' totals that no stranger's newcomer takes, and its key exchanges are bound only by
 * a rate of that address's own. Kept for the process (at most 1024 addresses). 0 kept (a name:
 * some address of it is new); 1 kept already; -1 neither an address nor a name that resolves;
 * -2 the list is full. */
int zyr_stream_server_keep_address(const char *a_host);
/* Names a node address (a peer of the node's own configuration) the node keeps places for,
 * from whatever address it dials: a handshake whose node record names it and verifies takes
 * kept places for its session and stream, and its key exchanges pass a spent rate on a rate of
 * their own (per node address, ZYR_STREAM_SERVER_KEX_PER_SOURCE a second). Kept for the process
 * (at most 1024); 0 is no address and is ignored. */
void zyr_stream_server_keep_node(uint64_t a_node_addr);
/* The port the a_index-th listener is bound to, 0 when there is none. */
uint16_t zyr_stream_server_port(size_t a_index);

#ifdef __cplusplus
}
#endif
