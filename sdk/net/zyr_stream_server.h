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
 * for a group at most every 10 s; answered key exchanges are a count, one line a minute). Each
 * table is shared by address group (an IPv4 /16, an IPv6 /32), then by source within the group
 * (an IPv4 address, an IPv6 /64), under a total of strangers' places
 * (zyr_stream_server_bounds.h): past a group's share or the total, a newcomer takes the place of
 * an entry of the source holding the most in the group holding the most, so a crowd pays for
 * each newcomer and a peer that holds fewer places than the crowd's members keeps its own. No
 * entry goes that is owed a step of the node's (a request come whole and waiting for its
 * answer, a stream asked for and not yet opened in its time), nor a proven link (one that
 * carried useful work or answered what the node asked, zyr_stream_server_node_useful) that one
 * of several criteria protects;
 * of the rest the unproven go first, the youngest first (of unfinished handshakes, those that
 * sent nothing, then the one that waited longest). When none may go the newcomer is refused: a
 * connection with a 503 and "Retry-After: 1". A connection closed for a newcomer is closed on
 * its worker once, if it is still there. Addresses the node keeps
 * (zyr_stream_server_keep_address: the peers of its own configuration) have places of their own
 * past the strangers' total that no stranger takes.
 * - Connections that are not yet a stream: ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE per source,
 *   ZYR_STREAM_SERVER_HALF_OPEN_PER_GROUP per group, ZYR_STREAM_SERVER_HALF_OPEN_TOTAL in all
 *   (and ZYR_STREAM_SERVER_HALF_OPEN_KEPT kept), ZYR_STREAM_SERVER_HALF_OPEN_QUIET_RESERVE of a
 *   group's share and of the total left to sources that made at most 16 connections in 10 s.
 *   The accept reads (without taking) what a would-be victim's socket holds that its worker has
 *   not read yet: a request whole there is owed its answer too, and a victim with bytes there
 *   goes for no newcomer (past 8 such in one accept the newcomer is refused). A connection
 *   closed for a newcomer is told a 503 with "Retry-After: 1" and the body
 *   ZYR_STREAM_SERVER_CLOSED_FOR_NEWCOMER first.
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
 *   oldest, else the crowd's youngest goes, never one that asked for its stream (held until the
 *   stream opens or its time is up). A session unused for ZYR_STREAM_SERVER_SESSION_TTL_MS
 *   is unknown from then on. A stream request from another address than its handshake's is
 *   refused (403) and leaves the session as it was.
 * - Streams: ZYR_STREAM_SERVER_STREAMS_PER_SOURCE per source, _PER_GROUP per group, _TOTAL in
 *   all (_KEPT kept), each counted from its stream request until its session is freed (the
 *   stream closed, or not opened within ZYR_STREAM_SERVER_STREAM_OPEN_MS); a source past its
 *   share gets "ERROR" enciphered (a refusal to the client), else the crowd's youngest unproven
 *   stream is closed for the newcomer (see above).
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
#include "sdk/net/zyr_stream_server_places.h"

#ifdef __cplusplus
extern "C" {
#endif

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
/* The port the a_index-th listener is bound to, 0 when there is none. */
uint16_t zyr_stream_server_port(size_t a_index);

#ifdef __cplusplus
}
#endif
