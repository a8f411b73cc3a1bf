/*
 * Stream channel 'C': chain synchronisation between nodes. A requester asks with CHAIN_REQ
 * from the last atom it holds; the responder answers SYNCED_CHAIN (up to date), CHAIN_MISS (the
 * chains part) or CHAIN_SUMMARY followed by CHAIN packets through a window of unacknowledged
 * atoms, each acknowledged by CHAIN_ACK, and SYNCED_CHAIN on the last acknowledgement. A stalled
 * exchange ends with the error "SYNCHRONIZATION_TIMEOUT".
 *
 * Atom numbers on the wire count from 1 (the first atom is 1, the last is the atom count); the
 * chain's own iterator numbers from 0 and is converted at this boundary.
 *
 * Threads: the dispatcher, the timer and going idle run on the stream's worker; the sending step,
 * the release of an exchange (in place when it cannot be queued) and the atom intake on a
 * processing thread. The legacy (version 1) exchange of older peers (hash lists, then pushes of
 * what the other side lacks, for a chain or for the records of a network's cluster) is answered
 * when a peer asks; the node never starts one.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_ch_pkt.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_ch zyr_chain_ch_t;

/* Registers channel 'C' with the stream layer and its gossip callback, and reads the section
 * "chain" of the node configuration. 0. */
int zyr_chain_ch_init(void);
/* Overrides the configuration (tests): seconds without activity, window, packets per run. */
void zyr_chain_ch_set_limits(uint32_t sync_timeout_s, uint32_t ack_window, int16_t pack_size);
/* The seconds without activity after which an exchange ends ("sync_timeout"). */
uint32_t zyr_chain_ch_get_sync_timeout(void);
/* The acknowledgement window: atoms a responder sends beyond the last acknowledged one. */
uint32_t zyr_chain_ch_get_ack_window(void);

/* Sends a version 2 ERROR with the code's text on the channel and takes it idle; the channel's
 * worker only. Without a chain channel record nothing is sent (a warning). */
void zyr_stream_ch_write_error_unsafe(zyr_stream_ch_t *ch, uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                                      int error);

/* A CHAIN_REQ went to the peer for the network: for that one exchange its CHAIN packets are
 * taken also when it is not one of the network's nodes (a validator that asked a peer for a
 * block it lacks): for the "sync_timeout" after the request, and once its CHAIN_SUMMARY came,
 * the atoms that summary announced, each within the "sync_timeout" of the one before; its
 * SYNCED_CHAIN, CHAIN_MISS or ERROR ends the exchange. A new request begins a new exchange.
 * Any thread. */
void zyr_chain_ch_note_request(uint64_t addr, uint64_t net_id);

/* True while a link to the node can carry this channel's packets (with a send hook set: always). */
bool zyr_chain_ch_link_up(uint64_t addr);

/* ---- seams for tests and the fuzz target ---- */

/* Every packet this channel sends goes to the hook instead of the stream when one is set:
 * the destination node address, the type and the whole chain packet. */
typedef int (*zyr_chain_ch_send_hook_t)(uint64_t addr, uint8_t type, const void *pkt, size_t size);
void zyr_chain_ch_set_send_hook(zyr_chain_ch_send_hook_t hook);
/* When set, every piece of work the channel would queue on a processing thread (a sending
 * step, the release of an exchange, an intake) is first put to the hook: false refuses it, as
 * a queue that cannot take it would. */
typedef bool (*zyr_chain_ch_post_hook_t)(void);
void zyr_chain_ch_set_post_hook(zyr_chain_ch_post_hook_t hook);
/* Sends a version 2 chain packet by node address from any thread (through the hook when set):
 * 0 when sent or queued. With a non-zero atom_num_plus1 the header carries that atom number - 1. */
int zyr_chain_ch_send_by_addr(uint64_t addr, uint8_t type, uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                              const void *data, size_t size, uint64_t atom_num_plus1);
/* The channel's record callbacks, for channels made outside a stream (tests, fuzzing). */
void zyr_chain_ch_channel_new(zyr_stream_ch_t *ch);
void zyr_chain_ch_channel_delete(zyr_stream_ch_t *ch);
/* The dispatcher: the stream layer's packet-in result (true passes the packet on). */
bool zyr_chain_ch_packet_in(zyr_stream_ch_t *ch, zyr_stream_ch_pkt_t *pkt);
/* True while the channel runs a responder exchange. */
bool zyr_chain_ch_busy(zyr_stream_ch_t *ch);
/* Runs the sync timer's check once (as the 1-second timer does). */
void zyr_chain_ch_timer_tick(zyr_stream_ch_t *ch);
/* Detail logs of the legacy exchange (the section "chain", key "debug_legacy"). */
void zyr_chain_ch_set_debug_legacy(bool on);
/* The state of the channel's legacy exchange (0 to 10), or -1 without one. */
int zyr_chain_ch_legacy_state(zyr_stream_ch_t *ch);
/* Resumes a paused legacy exchange, as the socket does once its output is written. */
void zyr_chain_ch_legacy_io_complete(zyr_stream_ch_t *ch);

#ifdef __cplusplus
}
#endif
