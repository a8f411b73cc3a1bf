/*
 * Gossip channel ('G'): a message is kept by the issuer under its 32-byte payload hash and only
 * the hash is announced to the members of a stream cluster; the payload belongs to another
 * channel whose registered callback consumes it on arrival.
 *
 * Receiving: an announced hash this node lacks is asked for (REQUEST) from the announcing
 * neighbour, which answers with the whole message (DATA). A received message is checked (layout,
 * version, a cluster this node knows, a sender that is a member of it), kept with this node's
 * address appended to its trace, announced onwards to the members not on the trace, and its payload
 * handed to the payload channel's callback with the neighbour's address as the sender.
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

// A kept message is forgotten this long after it was issued or received, and the table never
// holds more than ZYR_GOSSIP_MSGS_MAX messages (the oldest go first), since peers fill it.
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

extern int g_zyr_gossip_debug __asm__("g_zyr_gossip_debug");

void zyr_gossip_msg_issue(zyr_cluster_t *a_cluster, char a_ch_id, const void *a_payload, size_t a_payload_size,
                          const void *a_payload_hash);
// 0 added, -1 a callback is already set for that channel, -2 out of memory.
int zyr_stream_ch_gossip_callback_add(char a_ch_id, zyr_gossip_callback_t a_callback);

// Registers the 'G' stream channel and reads the debug switch ("gossip", "debug_more"). 0.
int zyr_stream_ch_gossip_init(void);

// A copy (free()) of the message kept under the hash, or NULL; *a_size gets its size.
zyr_gossip_msg_t *zyr_gossip_msg_find(const void *a_hash, size_t *a_size);
// The callback registered for a payload channel, or NULL.
zyr_gossip_callback_t zyr_gossip_callback_find(char a_ch_id);

#ifdef __cplusplus
}
#endif
