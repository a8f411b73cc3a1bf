/*
 * The stake registry: per network, the delegated validator keys with their locked value,
 * effective weight, node and activity, the minimum stake value and the maximum share of the
 * total weight one key may carry.
 *
 * Contexts: one per network, made by zyr_chain_net_srv_stake_net_add. zyr_chain_net_register
 * makes it for every registered network from the network file's "stake" section
 * ("delegate_allowed_min", an amount text, default 0; "delegate_percent_max", a fraction
 * text, "0.5" is 50 %, default 0 = no cap) and zyr_chain_net_unregister removes it. Every
 * other operation treats a network without a context as a failure (sanity warning).
 *
 * Weights: every delegation and invalidation and every new maximum share ends with the
 * weight cap pass, which recomputes each key's effective value from the locked values so no
 * key carries more than the share (raised to an equal share of all keys) of the total, within
 * the tolerance "weight_limit_delta" of section "stake" of the node configuration (mivanto,
 * default 10^12).
 *
 * Ownership: items returned by zyr_chain_net_srv_stake_check_pkey_hash, keys returned by
 * zyr_chain_net_srv_stake_get_pkey_by_hash and the pkey pointers inside the copies of
 * zyr_chain_net_srv_stake_get_validators belong to the registry and are invalid once their
 * item is invalidated, purged or given a new key. The copies and the list (and the index
 * array) belong to the caller: zyr_list_free_full(list, NULL), free(indexes).
 *
 * Threads: each call holds the registry's own lock for its duration; a caller that keeps a
 * borrowed item or key across calls serialises those calls itself.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_net zyr_chain_net_t;
typedef struct zyr_pkey zyr_pkey_t;

/* One delegated validator key. */
typedef struct zyr_chain_net_srv_stake_item {
    bool is_active;                   /* takes part in consensus */
    zyr_chain_net_t *net;             /* the network of the delegation (borrowed) */
    uint256_t locked_value;           /* mivanto locked by the delegation */
    uint256_t effective_value;        /* consensus weight: locked_value unless the cap cut it */
    zyr_chain_addr_t signing_addr;    /* the key; its hash field is the key hash */
    zyr_hash_fast_t tx_hash;          /* the stake transaction; blank without one */
    zyr_stream_node_addr_t node_addr; /* the node that signs with the key */
    zyr_chain_addr_t sovereign_addr;  /* from the stake transaction; blank when none */
    uint256_t sovereign_tax;          /* 18-decimal fraction, at most 1.0 */
    zyr_pkey_t *pkey;                 /* full public key or NULL; owned by the registry's item */
} zyr_chain_net_srv_stake_item_t;

/* ---- contexts ---- */

/* Adds the context of a network. 0; 1 when it exists already (kept unchanged); -1 out of
 * memory. */
int zyr_chain_net_srv_stake_net_add(uint64_t net_id, uint256_t allowed_min, uint256_t percent_max);
/* The context from the network's file, section "stake" (see above; a NULL config gives the
 * defaults). Result as zyr_chain_net_srv_stake_net_add; -2 for NULL. */
int zyr_chain_net_srv_stake_net_add_from_config(const zyr_chain_net_t *net);
/* Removes the context and everything in it. */
void zyr_chain_net_srv_stake_net_remove(uint64_t net_id);
/* True when the network has a context. */
bool zyr_chain_net_srv_stake_net_exists(uint64_t net_id);

/* ---- keys ---- */

/* Delegates the key (a delegated one is replaced in place, active again). tx_hash blank: a
 * key without a stake transaction. With a stake transaction the sovereign address and tax
 * are read from its delegation output in the network's ledger. pkey is copied. */
void zyr_chain_net_srv_stake_key_delegate(zyr_chain_net_t *net, const zyr_chain_addr_t *signing_addr,
                                          const zyr_hash_fast_t *tx_hash, uint256_t value,
                                          const zyr_stream_node_addr_t *node_addr, const zyr_pkey_t *pkey);
void zyr_chain_net_srv_stake_key_invalidate(const zyr_chain_addr_t *signing_addr);
/* The chain time (seconds) of the block whose datums this thread is applying, read by the
 * revocations they enact (0: none, a revocation then holds from the wall clock's now); returns
 * the value before. */
uint64_t zyr_chain_net_srv_stake_apply_time_set(uint64_t ts);
/* A decree's revocation: the key is invalidated, and remembered as a validator's until the time
 * of the block that enacts it (see above; the later of two revocations). Enacted by a block, it
 * also holds against an approval read after it from an older block (the key not delegated then
 * stays revoked): the chains load and synchronise one after the other. */
void zyr_chain_net_srv_stake_key_revoke(const zyr_chain_addr_t *signing_addr);
/* The place of the block whose datums this thread is applying (set beside the time above;
 * placed false: none): its chain's id and its number in that chain. A revocation it enacts
 * takes effect there. */
void zyr_chain_net_srv_stake_apply_place_set(bool placed, uint64_t chain_id, uint64_t number);
/* A block of the chain joined its main chain: where a revocation enacted in another chain of the
 * network takes effect in this one (its first block joined after the revocation's time). */
void zyr_chain_net_srv_stake_block_joined(uint64_t net_id, uint64_t chain_id, uint64_t number, uint64_t ts);
/* True when the key was revoked by decree and a block at that place (chain id, number; placed
 * false: not known) and time was made before the revocation took effect: in the revocation's
 * chain a block up to the enacting one, in another chain one before its first block joined
 * after the revocation (while none has, one of that time or earlier). Alike for a block read
 * from the cells, taken from a peer or moved by a fork switch. A revocation made outside a
 * block, or a block of no known place, is judged by time for the node's own stored blocks
 * (loading) only. */
bool zyr_chain_net_srv_stake_key_valid_at(const zyr_chain_addr_t *signing_addr, bool placed, uint64_t chain_id,
                                          uint64_t number, uint64_t ts, bool loading);
/* Where a delegated key's node joins (and an invalidated one's leaves) the consensus clusters of
 * its network: the validator consensus installs its own when it starts (zyr_chain_cs_tessal_init);
 * with none nobody is told. Called after the registry's lock is released. */
typedef bool (*zyr_chain_net_srv_stake_clusters_t)(uint64_t net_id, const zyr_stream_node_addr_t *node_addr);
void zyr_chain_net_srv_stake_set_validator_clusters(zyr_chain_net_srv_stake_clusters_t add,
                                                    zyr_chain_net_srv_stake_clusters_t remove);
/* 1 delegated and active, -1 delegated and inactive, 0 not delegated or error. */
int zyr_chain_net_srv_stake_key_delegated(const zyr_chain_addr_t *signing_addr);
/* Before a delegation is approved: 0 free, -100 missing argument, -101 the key is delegated
 * (active or not), -102 the node signs with another key, -103 blank key or node, -104 no
 * context. */
int zyr_chain_net_srv_stake_verify_key_and_node(const zyr_chain_addr_t *signing_addr,
                                                const zyr_stream_node_addr_t *node_addr);
/* Sets the active flag of the key, or of every key when its hash is blank: 0; -1 missing
 * address, -2 key not found, -3 no context. Weights are not recalculated. */
int zyr_chain_net_srv_stake_mark_validator_active(const zyr_chain_addr_t *signing_addr, bool on);
/* Fills in or replaces the full public key of a delegated key (matched by its hash). */
void zyr_chain_net_srv_stake_pkey_update(zyr_chain_net_t *net, const zyr_pkey_t *pkey);

/* ---- lookups ---- */

/* The registry's item of that key hash (borrowed), or NULL. */
zyr_chain_net_srv_stake_item_t *zyr_chain_net_srv_stake_check_pkey_hash(uint64_t net_id, const zyr_hash_fast_t *pkey_hash);
/* Whether the key hash is delegated in the network (active or not); false, without a warning,
 * when the network has no context. For intake doors that run for every packet of any peer. */
bool zyr_chain_net_srv_stake_key_hash_known(uint64_t net_id, const zyr_hash_fast_t *pkey_hash);
/* Whether a delegated key (active or not) of the network names node_addr as the node that signs
 * with it; *keys_out, when given, receives the number of the network's delegated keys (0 without
 * a context, which gives false without a warning). */
bool zyr_chain_net_srv_stake_node_delegated(uint64_t net_id, uint64_t node_addr, size_t *keys_out);
/* The item's public key (borrowed, may be NULL), or NULL. */
zyr_pkey_t *zyr_chain_net_srv_stake_get_pkey_by_hash(uint64_t net_id, const zyr_hash_fast_t *pkey_hash);
/* The sovereign tax and address of the key's stake: true when the key is delegated (tax and
 * address as stored, possibly zero and blank); false otherwise (outputs untouched). */
bool zyr_chain_net_srv_stake_get_sovereign(uint64_t net_id, const zyr_hash_fast_t *pkey_hash, uint256_t *sovereign_tax,
                                           zyr_chain_addr_t *sovereign_addr);
/* New list of flat copies of the items in delegation order (only the active ones when asked),
 * or NULL (no context, no items, no memory). indexes_out (optional) receives a new array of
 * 64-entry blocks: position 0 stays 0, positions 1, 2, ... hold the numbers of the inactive
 * items (numbered from 0 over all items). */
zyr_list_t *zyr_chain_net_srv_stake_get_validators(uint64_t net_id, bool only_active, uint16_t **indexes_out);
/* Number of keys, and (optional) how many of them are inactive; 0 without a context. */
uint64_t zyr_chain_net_srv_stake_get_total_keys(uint64_t net_id, uint64_t *inactive_out);
/* Sum of the effective values; locked_sum (optional) has the locked values added to it. Sums
 * wrap at 2^256. */
uint256_t zyr_chain_net_srv_stake_get_total_weight(uint64_t net_id, uint256_t *locked_sum);

/* ---- network settings ---- */

/* Stores the minimum; keys without a stake transaction take it as their values (no weight
 * pass). */
void zyr_chain_net_srv_stake_set_allowed_min_value(uint64_t net_id, uint256_t value);
uint256_t zyr_chain_net_srv_stake_get_allowed_min_value(uint64_t net_id);
/* Stores the maximum share (18-decimal fraction; 0 = no cap) and recalculates the weights. */
void zyr_chain_net_srv_stake_set_percent_max(uint64_t net_id, uint256_t fraction);
uint256_t zyr_chain_net_srv_stake_get_percent_max(uint64_t net_id);
/* Empties the network's tables (and erases its cached delegation group); the context with
 * its minimum and maximum share stays. */
void zyr_chain_net_srv_stake_purge(zyr_chain_net_t *net);

/* ---- stake orders ----
 * Each signs with the key, saves the order and gives its key text (new, the caller frees):
 * "0x" and 64 upper-case hexadecimal digits, or the Base58 text of the same hash when
 * hash_out_type is "base58"; NULL when composing, signing or saving fails. Price unit
 * "pieces" (34), one unit, never expiring. */
typedef struct zyr_enc_key zyr_enc_key_t;
/* A fee order (uid 0x13, sell, this node, native ticker) in the service group "%s.service.orders". */
char *zyr_chain_net_srv_stake_fee_order_create(zyr_chain_net_t *net, uint256_t value, zyr_enc_key_t *key,
                                               const char *hash_out_type);
/* A validator order (uid 0x14, sell, the given node, delegated ticker, price = value_min) with
 * the 64-byte extension {tax (percent, 18 decimals), value_max} in the common group "%s.orders". */
char *zyr_chain_net_srv_stake_validator_order_create(zyr_chain_net_t *net, uint256_t value_min, uint256_t value_max,
                                                     uint256_t tax, zyr_enc_key_t *key, const char *hash_out_type,
                                                     zyr_stream_node_addr_t node_addr);
/* A staker order (uid 0x14, buy, this node, delegated ticker, the conditional transaction's
 * hash) in the common group "%s.orders". */
char *zyr_chain_net_srv_stake_staker_order_create(zyr_chain_net_t *net, uint256_t value, const zyr_hash_fast_t *tx_hash,
                                                  zyr_enc_key_t *key, const char *hash_out_type);
/* The delegated ticker of the network: "m" and its native ticker, into out (at least 11
 * bytes); false when the network or its ticker is missing or too long. */
bool zyr_chain_net_srv_stake_delegated_ticker(const zyr_chain_net_t *net, char *out, size_t out_size);

/* ---- remote validator check ----
 * One node asks the node named in a stake transaction whether it is ready to validate and
 * proves it holds the delegated key: 1024 random bytes go out in a chain-net packet 0x30 on
 * channel 'N'; the answer (packet 0x31) must carry them signed by the key whose hash is the
 * stake's signing address. */

/* The validator-ready reply: a 39-byte head (version text, flags, u32 signature size, two
 * reserved bytes), then the signature record. */
#define ZYR_STAKE_VALIDATOR_READY_HEAD_SIZE 39
#define ZYR_STAKE_VALIDATOR_CHALLENGE_SIZE 1024
#define ZYR_STAKE_VALIDATOR_FLAG_AUTO_PROC 0x01
#define ZYR_STAKE_VALIDATOR_FLAG_ORDER 0x02
#define ZYR_STAKE_VALIDATOR_FLAG_AUTO_ONLINE 0x04
#define ZYR_STAKE_VALIDATOR_FLAG_AUTO_UPDATE 0x08
#define ZYR_STAKE_VALIDATOR_FLAG_DATA_SIGNED 0x40
#define ZYR_STAKE_VALIDATOR_FLAG_FOUND_CERT 0x80

typedef struct __attribute__((packed)) zyr_validator_check_result {
    char version[32];    /* the remote node's version text as sent (not necessarily terminated) */
    uint8_t flags;
    uint32_t sign_size;
    uint8_t sign_correct; /* the signature passed every test */
    uint8_t overall;      /* sign_correct and flags AUTO_PROC, ORDER, DATA_SIGNED, FOUND_CERT all set */
} zyr_validator_check_result_t;

/* Judges one reply of `size` bytes (read no further) to that challenge for the key hash and
 * fills result (the head fields as far as the reply holds them). A reply shorter than its
 * head plus its signature size, or whose signature record's sizes point beyond that, has
 * sign_correct 0. Returns overall (1 or 0). */
int zyr_chain_net_srv_stake_validator_reply_check(const void *reply, size_t size, const void *challenge,
                                                   size_t challenge_size, const zyr_hash_fast_t *key_hash,
                                                   zyr_validator_check_result_t *result);

typedef struct zyr_stream_ch zyr_stream_ch_t;
/* The exchange on a connected stream's channel 'N': writes the request (from any thread) and
 * waits up to time_response_ms for the reply handed in by
 * zyr_chain_net_srv_stake_chain_net_packet_in. 1 ready and correctly signed; 0 not ready, not
 * correctly signed, or no reply in time (result then untouched); -10 nothing written. */
int zyr_chain_net_srv_stake_check_validator_on_channel(zyr_stream_ch_t *ch, uint64_t net_id,
                                                       const zyr_hash_fast_t *key_hash,
                                                       zyr_validator_check_result_t *result, int time_response_ms);
/* What the 'N' channel's packet handler hands over: a chain-net packet (12-byte head and its
 * payload) of that type as received on ch. True when a check waiting on ch took it as its
 * reply (type 0x31, head and payload sizes within size). */
bool zyr_chain_net_srv_stake_chain_net_packet_in(zyr_stream_ch_t *ch, uint8_t type, const void *data, size_t size);
/* The whole check for the stake transaction: its node's information record from the node
 * list group, a node client to it, then the exchange above. Results as above, and -4 no
 * delegation output, -6 no node record, -7 a record of the wrong size, -8 no connection,
 * -9 not connected within time_connect_ms, -11 the transaction is not in the ledger. */
int zyr_chain_net_srv_stake_check_validator(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                            zyr_validator_check_result_t *result, int time_connect_ms,
                                            int time_response_ms);

/* ---- stake transactions ----
 * Signed with the wallet key, in memory (the caller frees with zyr_chain_datum_tx_delete), or
 * NULL; neither touches a mempool or the registry. The stake is paid in the delegated ticker,
 * fees in the native one; change goes to the key's address. Inputs come from the wallet cache,
 * else the ledger. */
typedef struct zyr_chain_datum_tx zyr_chain_datum_tx_t;
/* A delegation: [IN_COND of prev_tx's stake output | delegated INs], native fee INs, the
 * stake OUT_COND (uid 0x13), [delegated change], [network fee], [FEE], [native fee change],
 * SIG. With prev_tx nothing of the value is taken from the wallet. */
zyr_chain_datum_tx_t *zyr_chain_net_srv_stake_tx_create(zyr_chain_net_t *net, zyr_enc_key_t *key, uint256_t value,
                                                        uint256_t fee, const zyr_chain_addr_t *signing_addr,
                                                        uint64_t node_addr, const zyr_chain_addr_t *sovereign_addr,
                                                        uint256_t sovereign_tax, const zyr_chain_datum_tx_t *prev_tx,
                                                        const zyr_pkey_t *pkey);
/* A new locked value for the stake of tx_hash: IN_COND, native fee INs, [delegated INs for an
 * increase], the old stake output with the new value, [delegated change], [network fee],
 * [FEE], [native fee change], SIG. */
zyr_chain_datum_tx_t *zyr_chain_net_srv_stake_tx_update(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                                        uint256_t new_value, uint256_t fee, zyr_enc_key_t *key);
/* The owner's return of a stake: IN_COND of tx_hash's unspent stake output, native fee INs, the
 * stake value back to the owner (the signer of the transaction that opened the stake: the one
 * its IN_COND consumes, else the stake itself) in the stake's ticker, [network fee], [FEE],
 * [native fee change], SIG. NULL (logged) when the key is not the owner's. */
zyr_chain_datum_tx_t *zyr_chain_net_srv_stake_tx_invalidate(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                                            uint256_t fee, zyr_enc_key_t *key);

/* ---- stake decrees ---- */
typedef struct zyr_cert zyr_cert_t;
typedef struct zyr_chain_datum_decree zyr_chain_datum_decree_t;
/* The signed approve decree (new, the caller frees) of an unspent stake transaction paid in
 * the delegated ticker whose key and node are free, or NULL (logged). TSD: hash, stake value,
 * signing address, [stored public key], node address. */
zyr_chain_datum_decree_t *zyr_chain_net_srv_stake_decree_approve(zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash,
                                                                 zyr_cert_t *cert);
/* A common decree of that subtype over the TSD records (data_size bytes), for the network's
 * anchor chain, signed with the certificate: new (the caller frees) or NULL (logged). */
zyr_chain_datum_decree_t *zyr_chain_net_srv_stake_decree_compose(zyr_chain_net_t *net, uint16_t subtype,
                                                                 const void *data, size_t data_size, zyr_cert_t *cert);
/* Places the decree in the mempool of the network's decree chain: the datum's hash text
 * ("0x" form; new, the caller frees) or NULL. */
char *zyr_chain_net_srv_stake_decree_put(const zyr_chain_datum_decree_t *decree, zyr_chain_net_t *net);

/* ---- block rewards report ----
 * The reward-collecting transactions (with in_reward items) of the chain, walked from its
 * last datum backwards (head: from its first forwards), created in [date_from, date_to) (0: no
 * bound), paged by offset and limit (0: none; the offset counts reward transactions before
 * the node filter), only those signed by the key delegated for `node` when it is given. A new
 * JSON array: the paging object, [{"validator_addr"}], per transaction {"tx_hash"} then, unless
 * brief, per collected block {"block_hash"} and [{"pkey_hash", "reward_value",
 * "reward_coins"}] and the calculated sum, then what it paid out; last the total of the paid
 * values. Version 1 gives the spaced keys. A block not in the chain's block cache, or without
 * a signature, is skipped. NULL after an error added to reply. */
typedef struct zyr_chain zyr_chain_t;
struct json_object *zyr_chain_net_srv_stake_reward_all(struct json_object *reply, const zyr_stream_node_addr_t *node,
                                                       zyr_chain_t *chain, zyr_chain_net_t *net, uint64_t date_from,
                                                       uint64_t date_to, size_t limit, size_t offset, bool brief,
                                                       bool head, int version);

/* Gates the two debug warnings of the key and node check. */
void zyr_chain_net_srv_stake_set_debug(bool on);

/* Checks of spent conditional outputs (zyr_ledger_cond_check_callback_t), registered with the
 * ledger by the node's start. A delegated stake (subtype 3): its delegator, or a transaction that
 * keeps at least its value in a delegation to a signing address (a staker's offer taken). A
 * stake lock (subtypes 6 and 8): its holder, once the chain's time has reached the unlock time.
 * A fee output (subtype 4): a transaction whose first signer is a PoA key of the network or a
 * delegated key. 0 accepts; negative refuses. */
typedef struct zyr_ledger zyr_ledger_t;
typedef struct zyr_chain_tx_out_cond zyr_chain_tx_out_cond_t;
int zyr_chain_net_srv_stake_delegate_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                                 zyr_chain_datum_tx_t *tx, bool owner, bool for_apply);
int zyr_chain_net_srv_stake_lock_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                             zyr_chain_datum_tx_t *tx, bool owner, bool for_apply);
int zyr_chain_net_srv_fee_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond, zyr_chain_datum_tx_t *tx,
                                      bool owner, bool for_apply);

#ifdef __cplusplus
}
#endif
