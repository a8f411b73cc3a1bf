/*
 * Stream channel 'N': per-network control messages between linked nodes. Keep-alive probes
 * (PING, PONG), the announcement that a link serves a network (ANNOUNCE, ANNOUNCE_ACK), the
 * validator readiness check (a 1024-byte challenge answered with the readiness record, signed
 * with the node's TESSAL key) and errors. Messages for an absent, refused or offline network are
 * answered with an ERROR and go no further; every accepted one is then passed to the record's
 * notify callback.
 *
 * A readiness request is answered at most once per peer in ZYR_CHAIN_NET_READY_PEER_PAUSE_S
 * seconds (the node signs whatever 1024 bytes it is sent); the probe of the automatic updater
 * runs at most once a minute and its answer is reused.
 *
 * Threads: everything runs on the worker that owns the stream.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/sync/zyr_stream_ch_chain_net_pkt.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_stream_ch_chain_net zyr_stream_ch_chain_net_t;
typedef void (*zyr_stream_ch_chain_net_callback_t)(zyr_stream_ch_chain_net_t *net_ch, uint8_t type,
                                                   const zyr_stream_ch_chain_net_pkt_t *pkt, size_t data_size,
                                                   void *arg);

/* The channel's private record (ch->_inheritor). */
struct zyr_stream_ch_chain_net {
    zyr_stream_ch_chain_net_callback_t notify_callback;
    zyr_stream_ch_t *ch;
    void *notify_arg;
};

/* The validator readiness record: 39 bytes, then sign_size bytes of signature record. */
typedef struct __attribute__((packed)) zyr_chain_net_validator_ready {
    char version[32];
    uint8_t flags;
    uint32_t sign_size;
    uint8_t reserved[2];
    uint8_t sign[];
} zyr_chain_net_validator_ready_t;

#define ZYR_CHAIN_NET_VALIDATOR_READY_HEAD_SIZE 39
#define ZYR_CHAIN_NET_VALIDATOR_CHALLENGE_SIZE 1024
#define ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_PROC 0x01
#define ZYR_CHAIN_NET_VALIDATOR_FLAG_ORDER 0x02
#define ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_ONLINE 0x04
#define ZYR_CHAIN_NET_VALIDATOR_FLAG_AUTO_UPDATE 0x08
#define ZYR_CHAIN_NET_VALIDATOR_FLAG_SIGNED 0x40
#define ZYR_CHAIN_NET_VALIDATOR_FLAG_HAS_KEY 0x80
#define ZYR_CHAIN_NET_READY_PEER_PAUSE_S 10
#define ZYR_CHAIN_NET_UPDATER_PROBE_CACHE_S 60
#define ZYR_CHAIN_NET_NODE_VERSION "4.7-70"

/* Logs "Chain network channel initialized" and registers channel 'N'. 0. */
int zyr_stream_ch_chain_net_init(void);

/* The channel's record callbacks and packet handler, for channels made outside a stream
 * (tests, fuzzing). The handler's result passes the packet on to the channel's notifiers. */
void zyr_stream_ch_chain_net_channel_new(zyr_stream_ch_t *ch);
void zyr_stream_ch_chain_net_channel_delete(zyr_stream_ch_t *ch);
bool zyr_stream_ch_chain_net_packet_in(zyr_stream_ch_t *ch, zyr_stream_ch_pkt_t *pkt);

/* The newest open channel 'N' of a stream to that node, or NULL; borrowed, valid while the
 * stream lives. */
zyr_stream_ch_t *zyr_stream_ch_chain_net_find_by_addr(uint64_t node_addr);

/* ---- seams ---- */

/* Runs a shell command and gives its wait status as system() does; -1 when it could not run.
 * The default runs it through /bin/sh on Linux and answers -1 elsewhere. */
typedef int (*zyr_chain_net_cmd_runner_t)(const char *command);
void zyr_stream_ch_chain_net_set_cmd_runner(zyr_chain_net_cmd_runner_t runner);  /* NULL: the default */
/* The session's access list (one byte per network position) or NULL for none; the default
 * knows of none. */
typedef const uint8_t *(*zyr_chain_net_acl_of_t)(zyr_stream_ch_t *ch, size_t *count);
void zyr_stream_ch_chain_net_set_acl_source(zyr_chain_net_acl_of_t source);
/* Every packet the channel writes goes to the hook instead of the stream when one is set. */
typedef size_t (*zyr_stream_ch_chain_net_send_hook_t)(zyr_stream_ch_t *ch, uint8_t type, const void *data,
                                                      size_t size);
void zyr_stream_ch_chain_net_set_send_hook(zyr_stream_ch_chain_net_send_hook_t hook);
/* Forgets the per-peer pauses and the cached probe answer. */
void zyr_stream_ch_chain_net_reset_limits(void);

#ifdef __cplusplus
}
#endif
