/*
 * Gossip channel ('G'): a message is kept by the issuer under its 32-byte payload hash and only
 * the hash is announced to the members of a stream cluster; the payload belongs to another
 * channel whose registered callback consumes it on arrival.
 *
 * Receiving: an announced hash this node lacks is asked for (REQUEST) from the announcing
 * neighbour, one neighbour at a time, which answers with the whole message (DATA). Only a DATA
 * this node asked that neighbour for is read. It is checked (layout, version, a cluster this node
 * knows, a sender that is a member of it, the payload against the message hash by the payload
 * channel's check) and handed, with this node's address appended to its trace, to the payload
 * channel's receiver; the channel keeps it (zyr_gossip_msg_keep) once it has accepted the
 * payload, and only then is it announced onwards to the members not on the trace. A channel
 * registered with a bare callback gets the payload, but its messages are neither kept nor passed on
 * (their hash cannot be checked).
 *
 * A REQUEST is answered only for a kept message announced to that peer (a member of its cluster
 * off its trace), once per peer, within an answer budget per peer and over all peers. The table
 * is bounded in bytes over all holders (the neighbour that brought a message, or this node), and
 * a full table makes room for a holder within its even share from the holder keeping the most,
 * oldest first.
 *
 * The table of recent messages sits under one read-write lock; issuing looks up and inserts
 * under the same write lock, so two threads issuing one hash announce it once.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/net/zyr_cluster.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_GOSSIP_CH_ID 'G'
#define ZYR_GOSSIP_VERSION 1
#define ZYR_GOSSIP_HASH_SIZE 32

// Packet types on channel 'G': an announced hash, a request for the message of a hash, and the
// whole message in answer.
enum { ZYR_GOSSIP_PKT_HASH = 0, ZYR_GOSSIP_PKT_REQUEST = 1, ZYR_GOSSIP_PKT_DATA = 2 };

// A kept message is forgotten this long after it was issued or received (its bytes five minutes
// after it, once no peer it was announced to can still ask for them: its hash alone stays, so
// that it is known if it comes again), and the table never holds more than ZYR_GOSSIP_MSGS_MAX
// messages (the oldest go first) nor more than its bound in bytes, since peers fill it.
#define ZYR_GOSSIP_MSG_TTL_S 3600
#define ZYR_GOSSIP_MSGS_MAX 65536

typedef struct __attribute__((packed)) zyr_gossip_msg {
    uint8_t version;
    uint8_t payload_channel;
    uint16_t padding;
    uint32_t tracepath_size;  // bytes of trace, a multiple of 8
    uint64_t payload_size;
    zyr_guuid_t cluster_guuid;
    uint8_t message_hash[ZYR_GOSSIP_HASH_SIZE];
    uint8_t trace_n_payload[];  // node addresses (issuer first), then the payload
} zyr_gossip_msg_t;

typedef void (*zyr_gossip_callback_t)(const void *a_payload, size_t a_payload_size, zyr_stream_node_addr_t a_sender);
// True when the payload is the one the 32-byte message hash names.
typedef bool (*zyr_gossip_hash_check_t)(const void *a_payload, size_t a_payload_size, const uint8_t *a_hash);
// Gets a checked message (borrowed for the call; this node's address last on its trace), the
// neighbour that brought it and the address group of the link it came over
// (zyr_stream_link_group, borrowed for the call).
typedef void (*zyr_gossip_receiver_t)(const zyr_gossip_msg_t *a_msg, size_t a_size, zyr_stream_node_addr_t a_sender,
                                      const char *a_link_group);

extern int g_zyr_gossip_debug __asm__("g_zyr_gossip_debug");

void zyr_gossip_msg_issue(zyr_cluster_t *a_cluster, char a_ch_id, const void *a_payload, size_t a_payload_size,
                          const void *a_payload_hash);
// 0 added, -1 a callback is already set for that channel, -2 out of memory.
int zyr_stream_ch_gossip_callback_add(char a_ch_id, zyr_gossip_callback_t a_callback);

// A channel whose payloads are checked against their hash and kept once accepted: 0 added, -1 a
// callback is already set for that channel (or a NULL argument), -2 out of memory.
int zyr_stream_ch_gossip_receiver_add(char a_ch_id, zyr_gossip_hash_check_t a_check, zyr_gossip_receiver_t a_receiver);
// Keeps a message its channel accepted (as a receiver got it) under the neighbour that brought
// it, and announces it to the members of its cluster off its trace: 1 kept and announced, 0
// kept already, -1 refused (malformed, the neighbour no member, or past its share of a full table).
int zyr_gossip_msg_keep(const zyr_gossip_msg_t *a_msg, size_t a_size, zyr_stream_node_addr_t a_sender);
// Bytes of the kept messages.
size_t zyr_gossip_table_bytes(void);
// Entries held for the REQUESTs this node awaits (for tests).
size_t zyr_gossip_requests_open_internal(void);

// Registers the 'G' stream channel and reads the debug switch ("gossip", "debug_more"). 0.
int zyr_stream_ch_gossip_init(void);

// A copy (free()) of the message kept under the hash, or NULL; *a_size gets its size.
zyr_gossip_msg_t *zyr_gossip_msg_find(const void *a_hash, size_t *a_size);
// The bare callback registered for a payload channel, or NULL.
zyr_gossip_callback_t zyr_gossip_callback_find(char a_ch_id);
// The receiver registered for a payload channel, or NULL.
zyr_gossip_receiver_t zyr_gossip_receiver_find(char a_ch_id);

#ifdef __cplusplus
}
#endif
