/*
 * TESSAL, the block consensus of a blocks chain: validators drawn by stake weight agree round by
 * round on one block. This header is what the rest of the node reads and changes of it: the
 * consensus getters and setters keyed by network id or chain, validator cluster membership, the
 * consensus timer and the consensus message format of channel 'E'. Validators and their weights
 * come from the network's stake registry (zyr_chain_net_srv_stake_pos_delegate.h).
 *
 * The wallet starts no session: with no session every getter answers zero, false or NULL.
 *
 * Sessions: one per chain whose consensus is "tessal", made by the creation step after the
 * chain's network is loaded, listed in the network's own session registry (a read-write lock
 * and a list in creation order, reached through the network record). Every function keyed by a
 * network id uses the first session of that network. Each session runs on one processing thread;
 * its setters queue their work there.
 *
 * Configuration (section "tessal" of a chain file), read when the consensus object is made:
 *   "poa_mode"                 bool, default false
 *   "min_validators_count"     u16,  default 3 (0 is accepted: every validator is drawn)
 *   "auth_certs_prefix", "auth_certs_count": PoA certificates "<prefix>.<n>", n from 0
 *   "validators_addrs"         node addresses of the PoA validators, in certificate order
 *   "emergency_validators"     signing addresses allowed in emergency mode
 *   "new_round_delay"          seconds, default 10, 0 to 3600
 *   "round_start_sync_timeout" seconds, default 10, 1 to 3600
 *   "round_attempts_max"       count,   default 4,  1 to 255
 *   "round_attempt_timeout"    seconds, default 10, 1 to 3600
 *   "debug", "trace"           bool, default false
 * A value outside its range is brought into it with a warning. The creation step also reads
 * "fee_addr", "collecting_level", "set_collect_fee" (default "10.0"), "blocks-sign-cert",
 * "penalty_clear_on_start" and "emergency_mode".
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Channel 'E': every consensus message travels as one packet whose type is the message type. */
#define ZYR_CHAIN_TESSAL_CH_ID 'E'

/* Protocol versions spoken: 9 current, 8 legacy (START_SYNC carries the legacy sync hash). */
#define ZYR_CHAIN_TESSAL_PROTOCOL_VERSION 9
#define ZYR_CHAIN_TESSAL_PROTOCOL_VERSION_LEGACY 8

/* Round timing defaults and ranges (seconds or counts). */
#define ZYR_CHAIN_TESSAL_DEFAULT_NEW_ROUND_DELAY 10
#define ZYR_CHAIN_TESSAL_DEFAULT_START_SYNC_TIMEOUT 10
#define ZYR_CHAIN_TESSAL_DEFAULT_ATTEMPTS_MAX 4
#define ZYR_CHAIN_TESSAL_DEFAULT_ATTEMPT_TIMEOUT 10
#define ZYR_CHAIN_TESSAL_DEFAULT_MIN_VALIDATORS 3
#define ZYR_CHAIN_TESSAL_TIMING_MAX 3600

/* Message types (also the packet types of channel 'E'). */
enum {
    ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT = 0x04,
    ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE = 0x08,
    ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT = 0x12,
    ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN = 0x16,
    ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE = 0x20,
    ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR = 0x22,
    ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST = 0x24,
    ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT = 0x28,
    ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC = 0x32,
};

/* The 100-byte message header, little-endian, packed; data and a signature record follow. The
 * signature covers the header (with sign_size 0) and the data. */
typedef struct __attribute__((packed)) zyr_chain_tessal_message_hdr {
    uint16_t version;
    uint8_t type;
    uint8_t attempt_num;
    uint64_t round_id;
    uint64_t sign_size;
    uint64_t message_size;
    uint64_t ts_created;
    uint64_t net_id;
    uint64_t chain_id;
    uint64_t reserved;
    uint64_t recv_addr;
    zyr_hash_fast_t candidate_hash;
} zyr_chain_tessal_message_hdr_t;

#define ZYR_CHAIN_TESSAL_MSG_HDR_SIZE 100

/* The printed name of a message type ("SUBMIT" ...), "UNKNOWN" for any other value. Static. */
const char *zyr_chain_tessal_msg_type_to_str(uint8_t type);

/* ---- module ---- */

/* Registers the consensus "tessal" (its chains are blocks chains) and channel 'E'. Call once at
 * start-up after zyr_chain_cs_blocks_type_register. 0. */
int zyr_chain_cs_tessal_init(void);
/* The blocks layer's consensus constructor of "tessal" (registered by the call above). */
int zyr_chain_cs_tessal_new(zyr_chain_t *chain, zyr_config_t *config);
/* The creation step of the chain's session, called once the chain's network is loaded. 0; -1
 * certificate not found; -2 certificate without private key; -3 no "blocks-sign-cert"; -4 no
 * stake order of this validator; -5 role below master or not allowed in emergency mode; -6 key
 * not delegated; -7 key not in the PoA list; -8, -9 memory; -10 not a "tessal" chain or its
 * network is not registered. From -1 on the session stays registered, without timers. */
int zyr_chain_cs_tessal_created(zyr_chain_t *chain, zyr_config_t *config);

/* Frees the network's session registry; the network registry calls it when the network is
 * unregistered (the sessions stay with their chains, unlisted). */
struct zyr_chain_net;
void zyr_chain_tessal_registry_free(struct zyr_chain_net *net);

/* ---- getters (network id: the first session of the network) ---- */

uint256_t zyr_chain_tessal_get_fee(uint64_t net_id);
uint256_t zyr_chain_tessal_get_collecting_level(zyr_chain_t *chain);
/* Borrowed from the certificate registry, or NULL. */
zyr_enc_key_t *zyr_chain_tessal_get_sign_key(zyr_chain_t *chain);
/* Borrowed from the session's configuration, or NULL. */
zyr_pkey_t *zyr_chain_tessal_get_sign_pkey(uint64_t net_id);
bool zyr_chain_tessal_get_autocollect_status(uint64_t net_id);
/* A block another node made was taken into the chain (channel 'C'): the chain's new-block
 * notifiers run from its session's queue, as for a block a round added. False when the chain
 * has no running session (the caller runs them itself). */
bool zyr_chain_tessal_block_taken(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *hash);
/* The autocollect tables of the chain's network: "local.<net>.fees" and "local.<net>.rewards". */
typedef struct zyr_chain_block_cache zyr_chain_block_cache_t;
/* Erases both tables (a renew starts them again): 0, or the first erase's error. */
int zyr_chain_tessal_autocollect_erase(zyr_chain_t *chain);
/* Queues the block for collection by key to addr: kind 1 its fees, 2 its reward. The key and
 * the address are kept (one record per network, key and address) while writes are pending. */
void zyr_chain_tessal_autocollect_queue(zyr_chain_t *chain, const zyr_chain_block_cache_t *entry, zyr_enc_key_t *key,
                                        const zyr_chain_addr_t *addr, int kind);
/* The session's, else that of the network's first "tessal" chain; 0 when neither. */
uint16_t zyr_chain_tessal_get_min_validators_count(uint64_t net_id);
bool zyr_chain_tessal_started(uint64_t net_id);

/* ---- setters: at once without a session, else on the session's processing thread ---- */

void zyr_chain_tessal_change_debug_mode(zyr_chain_t *chain, bool debug);
/* 0 (applied or queued); -1 no chain or not "tessal"; -2 no consensus object; or the handing
 * codes: -3 stopping, -4 memory, -5 callback refused, -6 queue refused. 0 resets to the
 * configured count after delegating the PoA validators again. */
[[nodiscard]] int zyr_chain_tessal_set_min_validators_count(zyr_chain_t *chain, uint16_t count);
[[nodiscard]] int zyr_chain_tessal_set_signs_struct_check(zyr_chain_t *chain, bool check);
/* -1 no chain or not "tessal"; -2 no key hash; -3 no consensus object; otherwise the result:
 * add twice -2, remove an absent one -3, memory -4 (0 when queued to a running session). */
[[nodiscard]] int zyr_chain_tessal_set_emergency_validator(zyr_chain_t *chain, bool add, uint32_t sign_type,
                                                           const zyr_hash_fast_t *pkey_hash);
/* -1 no chain or no blocks layer; -2 no consensus object. */
[[nodiscard]] int zyr_chain_tessal_set_empty_block_every_times(zyr_chain_t *chain, uint16_t times);

/* ---- validator clusters and the timer ---- */

bool zyr_chain_tessal_add_validator_to_clusters(uint64_t net_id, const zyr_stream_node_addr_t *node_addr);
bool zyr_chain_tessal_remove_validator_from_clusters(uint64_t net_id, const zyr_stream_node_addr_t *node_addr);
void zyr_chain_tessal_start_timer(uint64_t net_id);
void zyr_chain_tessal_stop_timer(uint64_t net_id);
/* Stops the timers of every session and waits (at most one and a half of their periods) until
 * no tick of theirs is scheduled: the node's stop calls it while its processing threads still
 * run, so that no tick and its records are left behind them. */
void zyr_chain_tessal_timers_end(void);

#ifdef __cplusplus
}
#endif
