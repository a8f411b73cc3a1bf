/*
 * Streams: the long-lived enciphered packet connection between two nodes, or between a client
 * and a node, over one event socket.
 *
 * The byte stream carries packets, each a fixed 37-byte packed little-endian header (the 8-byte
 * signature A0 95 96 A9 9E 5C FB FA, payload size, timestamp, type, source and destination node
 * addresses) followed by the payload enciphered with the session key. DATA packets carry one
 * channel packet (zyr_stream_ch.h); FRAGMENT packets carry pieces of a larger one. The packets
 * carry no MAC of their own: integrity rests on the cipher of the session key alone, and a peer
 * that flips payload bits is only caught by the channel header checks. The format is what the
 * node speaks, so it stays as it is.
 *
 * Invariants: a packet's plaintext is at most ZYR_STREAM_PKT_SIZE_MAX bytes; the reader refuses
 * a payload size above ZYR_STREAM_PKT_PAYLOAD_LIMIT by skipping the header only, and a
 * reassembly never grows beyond the whole size a fragment announces (itself bounded by the
 * payload limit), so memory per stream stays bounded whatever a peer sends. A reassembly's
 * buffer grows with the bytes that arrive (doubling, at most to that whole size): what a piece
 * announces holds no memory until its bytes come. Across streams, the output held for peers
 * (queued copies and unsent bytes) stays within ZYR_STREAM_OUT_TOTAL_LIMIT (the stream whose
 * peer has read nothing for the longest while it held bytes is closed first: its socket sent
 * nothing since) and unfinished reassemblies within ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT:
 * each stream holding one has a share of it (the bound over the streams holding reassemblies)
 * that it loses only once idle for ZYR_STREAM_REASSEMBLY_IDLE_MS; past the bound idle ones go
 * first (those below ZYR_STREAM_REASSEMBLY_REAL_RATE, then the most bytes for the longest), then
 * those over their share (of streams that sent packets nobody handles first, then those dropped
 * before in their run, then the most over). A stream's age counts from the first piece of its
 * current run of unfinished reassemblies: beginning again keeps it.
 *
 * A packet callback may delete its stream: on a reactor worker the socket is then closed once the
 * read handler returns; a stream driven without a reactor must not be deleted from its callbacks.
 *
 * Threads: a stream is read and written only on the worker that owns its socket (_unsafe). The
 * process-wide list and the table of authorized streams (one primary stream per node address)
 * are guarded by one read-write lock; the session table by its own mutex; what streams hold for
 * their peers by an output lock (taken after the streams lock) and the reassemblies' account by
 * a lock of its own.
 */
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_STREAM_PKT_HDR_SIZE 37
#define ZYR_STREAM_PKT_SIZE_MAX 16384u          // plaintext of one packet
#define ZYR_STREAM_PKT_PAYLOAD_LIMIT 0x400000u  // larger announced payloads are refused
#define ZYR_STREAM_PKT_BUF_SIZE 16485u          // header plus the largest enciphered payload
#define ZYR_STREAM_FRAGMENT_HDR_SIZE 12
#define ZYR_STREAM_SERVICE_PAYLOAD_SIZE 9
#define ZYR_STREAM_KEEPALIVE_MS 3000
#define ZYR_STREAM_SESSION_ID_MOD 0x7FFFu
#define ZYR_STREAM_ERR_LOCK_RECURSION (-666)
// Output a stream may hold for its peer (copies queued to its worker and bytes written but not
// yet sent): a peer that reads slower than this node writes (or not at all) loses the link
// rather than holding the node's memory. It holds a whole window of the chain synchronisation
// (17 atoms of the largest size, about 22 MB) with room.
#define ZYR_STREAM_OUT_LIMIT 0x2000000u
// Output all streams together may hold: past it the stream whose peer has read nothing for the
// longest is closed, so many peers that each stay under their own bound and never read cannot
// take the node's memory together, nor push out a peer that reads.
#define ZYR_STREAM_OUT_TOTAL_LIMIT 0x4000000u
// Copies up to this size are taken while links closed for the node's bound still hold bytes;
// larger ones wait (zyr_stream_out_reserve_by_addr answers -5).
#define ZYR_STREAM_OUT_SMALL_COPY 0x10000u
// Unfinished reassemblies of fragmented packets all streams together may hold (each at most
// ZYR_STREAM_PKT_PAYLOAD_LIMIT). Each link holding one has a share of it (the bound divided by
// the links holding reassemblies) that only a reassembly idle for
// ZYR_STREAM_REASSEMBLY_IDLE_MS loses; past the bound idle ones go first, then those over their
// share: of links that sent packets nobody handles, then of links dropped before in their run,
// then the one most over its share.
#define ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT 0x4000000u
#define ZYR_STREAM_REASSEMBLY_IDLE_MS 3000u
// Of idle reassemblies, bytes a second at which one counts as receiving (held over age, and
// received over the last ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS): one meeting only one of the two
// goes after those meeting neither, one meeting both after those.
#define ZYR_STREAM_REASSEMBLY_REAL_RATE 0x40000u
#define ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS 1000u
// A stream's run of unfinished reassemblies ends with a delivered packet, or when it has sent no
// piece for this long.
#define ZYR_STREAM_REASSEMBLY_RUN_GAP_MS 1000u
// Malformed input of one stream is logged at most once in this time.
#define ZYR_STREAM_MALFORMED_LOG_MS 1000u

typedef enum zyr_stream_pkt_type {
    ZYR_STREAM_PKT_DATA = 0x00,
    ZYR_STREAM_PKT_FRAGMENT = 0x01,
    ZYR_STREAM_PKT_KEEPALIVE = 0x11,
    ZYR_STREAM_PKT_ALIVE = 0x12,
    ZYR_STREAM_PKT_SERVICE = 0xFF,
} zyr_stream_pkt_type_t;

// Exported under prefixed link names, like every symbol of the SDK.
extern const uint8_t c_zyr_stream_sig[8] __asm__("zyr_stream_sig");
extern zyr_stream_node_addr_t g_node_addr __asm__("g_zyr_node_addr");

typedef struct __attribute__((packed)) zyr_stream_pkt_hdr {
    uint8_t sig[8];
    uint32_t size;       // payload size after encryption
    uint64_t timestamp;  // sender's clock, seconds (0 in keepalives)
    uint8_t type;
    uint64_t src_addr;
    uint64_t dst_addr;
} zyr_stream_pkt_hdr_t;

typedef struct __attribute__((packed)) zyr_stream_pkt {
    zyr_stream_pkt_hdr_t hdr;
    uint8_t data[];
} zyr_stream_pkt_t;

typedef struct __attribute__((packed)) zyr_stream_fragment_pkt {
    uint32_t size;       // data bytes in this fragment
    uint32_t mem_shift;  // position of the data in the whole channel packet
    uint32_t full_size;  // size of the whole channel packet
    uint8_t data[];
} zyr_stream_fragment_pkt_t;

typedef struct zyr_stream_session zyr_stream_session_t;
typedef void (*zyr_stream_session_callback_t)(zyr_stream_session_t *a_session, void *a_arg);

struct zyr_stream_session {
    bool create_empty;
    uint32_t id;
    int32_t media_id;
    zyr_enc_key_t *key;  // owned: deleted with the session
    pthread_mutex_t mutex;
    int32_t opened;
    uint64_t time_created;
    char active_channel[16];
    void *_inheritor;  // owned: freed with the session
    zyr_stream_session_callback_t callback_delete;
    // The access list of the peer's key, one byte a network (owned, freed with the session), as
    // the node's access-list callback answered at the peer's handshake; NULL when none.
    uint8_t *acl;
    size_t acl_count;
    // When its stream last read a whole packet from the peer (sdk/core's monotonic clock, ms;
    // 0 before the first), written by the stream's worker and read by others with atomics.
    uint64_t last_in_ms;
};

typedef struct zyr_stream_ch zyr_stream_ch_t;

// The stream layer's record of one reactor worker: the channels on that worker by uuid, read
// under the lock by other threads and changed only on the worker.
typedef struct zyr_stream_worker {
    zyr_worker_t *worker;  // may be NULL for streams driven without a reactor
    pthread_rwlock_t channels_rwlock;
    void *channels;  // uuid -> zyr_stream_ch_t
} zyr_stream_worker_t;

typedef struct zyr_stream {
    zyr_stream_node_addr_t node;
    bool authorized;
    bool primary;
    zyr_stream_session_t *session;
    zyr_events_socket_t *esocket;
    uint64_t esocket_uuid;
    zyr_stream_worker_t *stream_worker;
    zyr_timerfd_t *keepalive_timer;
    uint64_t *keepalive_uuid;  // the timer's argument
    bool is_active;
    bool is_client_to_uplink;
    uint8_t *buf_fragments, *pkt_buf_in;
    size_t buf_fragments_size_total, buf_fragments_size_filled;  // the buffer's size, the bytes in it
    size_t buf_fragments_full;  // the whole size the reassembly's first piece announced
    zyr_stream_ch_t **channel;
    size_t channel_count;
    uint64_t seq_id;                     // next outgoing channel-packet number
    uint64_t client_last_seq_id_packet;  // last incoming channel-packet number
    bool closing;                        // its socket is being closed: nothing more goes out
    uint64_t malformed_log_ms;           // when malformed input of this stream was last logged
    uint32_t malformed_held;             // malformed packets not logged since then
    // What the stream holds for its peer, under the stream layer's output lock: copies queued to
    // its worker (their wire size) and its socket's unsent bytes as last seen on the worker.
    // Once released (closed for holding too much, or going) it takes nothing more.
    uint64_t out_queued, out_unsent;
    bool out_released;
    uint64_t out_read_ms;  // its peer last read (its socket sent some, or it held nothing)
    uint64_t frag_id;  // its unfinished reassembly's entry in the node's account, 0 for none
    uint64_t frag_since_ms, frag_last_ms;  // the first and the last piece of its current run
    uint32_t frag_drops;  // reassemblies of its current run dropped for the node's bound
    bool unheard;         // it sent a packet on a channel nobody handles
} zyr_stream_t;

typedef struct zyr_stream_info {
    zyr_stream_node_addr_t node_addr;
    char *remote_addr_str;  // owned by the array
    uint16_t remote_port;
    char *channels;  // owned by the array
    uint64_t total_packets_sent;
    bool is_uplink;
} zyr_stream_info_t;

// Stream worker of a reactor worker, made on first use and kept for the process. NULL worker:
// NULL. zyr_stream_worker_new makes a free-standing one (a_worker may be NULL), which the
// caller deletes with zyr_stream_worker_delete once its channels are gone.
zyr_stream_worker_t *zyr_stream_worker_get(zyr_worker_t *a_worker);
zyr_stream_worker_t *zyr_stream_worker_new(zyr_worker_t *a_worker);
void zyr_stream_worker_delete(zyr_stream_worker_t *a_stream_worker);

// New client stream on a socket (the caller sets the socket's owner). Owned by the caller until
// zyr_stream_delete_unsafe.
zyr_stream_t *zyr_stream_new_es_client(zyr_events_socket_t *a_es, const zyr_stream_node_addr_t *a_addr,
                                       bool a_authorized);
// New stream of a UDP socket; the socket's owner becomes the stream; added to the list.
zyr_stream_t *stream_new_udp(zyr_events_socket_t *a_es) __asm__("zyr_stream_new_udp");
// The stream behind a socket, or NULL (borrowed).
zyr_stream_t *zyr_stream_get_from_es(zyr_events_socket_t *a_es);
// Lets another module name the stream behind the sockets it owns (one resolver per owner kind:
// the encrypted client registers its own).
typedef zyr_stream_t *(*zyr_stream_es_resolver_t)(zyr_events_socket_t *a_es);
void zyr_stream_set_client_resolver(zyr_stream_es_resolver_t a_resolver);

int zyr_stream_add_to_list(zyr_stream_t *a_stream);  // 0, -1, or ZYR_STREAM_ERR_LOCK_RECURSION
// Who hears when a node's primary stream comes, is replaced by another authorized stream of that
// node, or goes: the link manager installs its own when it starts and takes it away when it
// stops (NULL: nobody). Each is called under the list's lock, from any thread, and only queues
// its work.
typedef struct zyr_stream_primary_listener {
    void (*added)(zyr_stream_node_addr_t a_node, bool a_uplink);
    void (*replaced)(zyr_stream_node_addr_t a_node, bool a_uplink);
    void (*gone)(zyr_stream_node_addr_t a_node);
} zyr_stream_primary_listener_t;
void zyr_stream_set_primary_listener(const zyr_stream_primary_listener_t *a_listener);
void zyr_stream_delete_unsafe(zyr_stream_t *a_stream);

size_t zyr_stream_data_proc_read(zyr_stream_t *a_stream);
size_t zyr_stream_pkt_write_unsafe(zyr_stream_t *a_stream, uint8_t a_type, const void *a_data, size_t a_size);
size_t zyr_stream_pkt_read_unsafe(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt, void *a_out, size_t a_out_size);

uint64_t zyr_stream_find_by_addr(zyr_stream_node_addr_t a_addr, zyr_worker_t **a_worker_out);
// One (uuid, worker) pair per authorized stream of the address: a list of
// zyr_stream_addr_item_t, owned by the caller (zyr_list_free_full).
typedef struct zyr_stream_addr_item {
    uint64_t uuid;
    zyr_worker_t *worker;
} zyr_stream_addr_item_t;
zyr_list_t *zyr_stream_find_all_by_addr(const zyr_stream_node_addr_t *a_addr);
// Link information of every stream in the list (a cluster filter is not available here: a
// non-NULL cluster gives NULL). Owned by the caller: zyr_stream_delete_links_info.
zyr_stream_info_t *zyr_stream_get_links_info(void *a_cluster, size_t *a_count);
void zyr_stream_delete_links_info(zyr_stream_info_t *a_info, size_t a_count);

zyr_stream_node_addr_t zyr_stream_node_addr_from_sign(const zyr_sign_t *a_sign);
// The node address a public-key hash stands for (what zyr_stream_node_addr_from_sign gives for a
// signature made with that key).
zyr_stream_node_addr_t zyr_stream_node_addr_from_pkey_hash(const zyr_hash_fast_t *a_hash);
bool zyr_stream_get_dump_packet_headers(void);
void zyr_stream_set_debug(bool a_debug, bool a_dump_packet_headers);

zyr_stream_session_t *zyr_stream_session_pure_new(void);
zyr_stream_session_t *zyr_stream_session_id_mt(uint32_t a_id);
zyr_stream_session_t *zyr_stream_session_id_unsafe(uint32_t a_id);
void zyr_stream_session_lock(void);
void zyr_stream_session_unlock(void);
int zyr_stream_session_open(zyr_stream_session_t *a_session);
int zyr_stream_session_close_mt(uint32_t a_id);
// A fresh session of the table that belongs to the stream it is attached to from the start:
// a SERVICE packet of another stream cannot open it. NULL when out of memory.
zyr_stream_session_t *zyr_stream_session_new_bound(void);
// ---- output held for links ----
// Wire bytes a channel packet of a_data_size data bytes takes at most (stream and fragment
// headers, cipher room).
size_t zyr_stream_out_wire_size(size_t a_data_size);
// Takes room for a copy of a_wire bytes queued toward the primary stream of the address, from
// any thread. 0 with the stream's socket uuid and worker out; -1 no such stream; -4 the stream
// would pass its own bound, or the node's while its peer has read nothing for the longest (it is
// closed, one warning); another stream whose peer has read nothing for longer is closed to make
// room; -5 a copy larger than ZYR_STREAM_OUT_SMALL_COPY must wait: links closed for the node's
// bound have not freed what they held yet (nothing is closed for it). The worker that takes
// the copy gives the room back with zyr_stream_out_release_unsafe.
int zyr_stream_out_reserve_by_addr(zyr_stream_node_addr_t a_addr, size_t a_wire, uint64_t *a_uuid_out,
                                   zyr_worker_t **a_worker_out);
// The same for a stream the caller keeps alive (the channel table's read lock of a channel on it).
int zyr_stream_out_reserve(zyr_stream_t *a_stream, size_t a_wire);
// On the stream's worker: a queued copy was taken (a_stream NULL: its stream is gone).
void zyr_stream_out_release_unsafe(zyr_stream_t *a_stream, size_t a_wire);
// On the stream's worker: its socket sent (or took) output; the held count follows.
void zyr_stream_out_update_unsafe(zyr_stream_t *a_stream);
// What the primary stream of the address holds (SIZE_MAX when there is none or it is closing).
size_t zyr_stream_out_held_by_addr(zyr_stream_node_addr_t a_addr);
// What all streams hold together, and what their unfinished reassemblies hold.
size_t zyr_stream_out_held_total(void);
size_t zyr_stream_reassembly_total(void);

// Closes the stream's socket from anywhere on its worker, also from inside one of its own
// callbacks: the stream sends nothing more, and the socket (with the stream) goes once the
// worker is back in its loop.
void zyr_stream_close_unsafe(zyr_stream_t *a_stream);

// ---- for the stream's parts: the bottom of the stream, which calls none of them by name ----
// The stream layer's debug switch (zyr_stream_set_debug's first).
bool zyr_stream_get_debug(void);
// The socket whose input this thread's stream layer is reading now (NULL outside a read): a
// callback that deletes its stream or closes it meanwhile must not free the socket under the
// reader's feet, so the socket is only marked for the reactor to close.
zyr_events_socket_t *zyr_stream_reading_es(void);
// Makes a_es the socket being read on this thread and answers the one it replaces (the read of
// an outer stream), which the reader puts back when it is done.
zyr_events_socket_t *zyr_stream_reading_es_swap(zyr_events_socket_t *a_es);
// Logs a line about malformed input of the stream, or counts it when one was logged less than
// ZYR_STREAM_MALFORMED_LOG_MS ago (sdk/core's monotonic clock): a peer that sends garbage cannot
// make the log grow faster than its own traffic; the next line says how many were held back.
__attribute__((format(printf, 3, 4))) void zyr_stream_log_malformed(zyr_stream_t *a_stream, zyr_log_level a_level,
                                                                   const char *a_format, ...);
// What the parts above the packet loop do with what it reads, as a layered network stack's
// lower layer hands its input up: the stream's life (zyr_stream_life.cpp) installs its own
// before it makes the first stream, and the loop calls nothing above it but these, on the
// stream's worker. read_begin: a read of the stream's input begins (its socket may have sent
// since). packet_in: one whole packet, its header and hdr.size payload bytes in the socket's
// buffer (it may delete or close the stream). end: the stream is being deleted, before its
// socket goes: its parts let it go.
typedef struct zyr_stream_parts {
    void (*read_begin)(zyr_stream_t *a_stream);
    void (*packet_in)(zyr_stream_t *a_stream, zyr_stream_pkt_t *a_pkt);
    void (*end)(zyr_stream_t *a_stream);
} zyr_stream_parts_t;
void zyr_stream_set_parts(const zyr_stream_parts_t *a_parts);

#ifdef __cplusplus
}
#endif
