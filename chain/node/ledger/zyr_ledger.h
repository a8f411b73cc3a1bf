/*
 * A network's ledger: the node's in-memory record of the transactions the network
 * accepted, with the spender of every output, balances per address and token, and the
 * time-locked outputs waiting for the chain's time. One ledger per network, created by the
 * network (zyr_ledger_create) and freed with it; the wallet carries this code and never
 * creates a ledger.
 *
 * Threads: any thread may call any function. Each table has its own read-write lock,
 * taken in the order txs, balances, with the locked-output lock before the balance lock;
 * no lock is held while another subsystem is called except the balance update inside the
 * time-lock walk. Returned datums, records and tickers are borrowed from the ledger and
 * stay valid while their transaction stays in it.
 *
 * Built so far: the object and its tables, the transaction record, lookups and the
 * iterator, conditional chains, balances, blockchain time and time locks, block reward
 * records and transaction events (tokens: zyr_ledger_token.h; emissions:
 * zyr_ledger_emission.h). Records are put in by the record layer (zyr_ledger_pvt.h) that
 * the cache load and transaction adding use; the cache load and the threshold sweep come
 * later. While a ledger's allowed event keys are empty every key may sign events, so a
 * network must set its event keys.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_ledger_private zyr_ledger_private_t;

struct zyr_ledger {
    zyr_chain_net_t *net; /* first: leads back to the network */
    zyr_ledger_private_t *priv;
};

/* Creation flags (other bits are ignored). */
#define ZYR_LEDGER_CHECK_EMISSIONS 0x0001
#define ZYR_LEDGER_CACHE_ENABLED 0x0200
#define ZYR_LEDGER_MAPPED 0x0400
#define ZYR_LEDGER_THRESHOLD_ENABLED 0x0800

/* Period of the held-back transaction sweep, milliseconds. */
#define ZYR_LEDGER_THRESHOLD_PERIOD_MS 900000u

/* ---- transaction record ---- */

/* The stored part of a record: 60 bytes, then one 32-byte spender hash per output;
 * little-endian; byte for byte the cache form. */
typedef struct __attribute__((packed)) zyr_ledger_tx_cache {
    uint64_t created_time; /* seconds, from the transaction's header */
    uint32_t out_count;    /* out_old, out_ext, out, out_std and out_cond items */
    uint32_t spent_count;  /* non-blank spender hashes */
    char main_ticker[10];
    uint8_t reserved1[6];
    uint8_t multichannel;  /* 1: an out_ext/out_std output carries another ticker */
    uint64_t spent_time;   /* the last spender's creation time; 0 while any output is unspent */
    uint8_t reserved2[7];
    uint64_t service_tag;
    uint32_t action;
    zyr_hash_fast_t spender_hashes[]; /* out_count entries; blank while unspent */
} zyr_ledger_tx_cache_t;

#define ZYR_LEDGER_TX_CACHE_HEAD_SIZE 60

/* One accepted transaction, a heap block sized once for its outputs, owned by the ledger. */
typedef struct zyr_ledger_tx_item {
    zyr_hash_fast_t tx_hash;
    zyr_chain_datum_tx_t *tx; /* owned copy, or the chain's datum with ZYR_LEDGER_MAPPED */
    uint64_t added_time;      /* wall clock, nanoseconds */
    void *link;               /* the table's position of the record (private) */
    zyr_ledger_tx_cache_t cache; /* last: its spender hashes follow */
} zyr_ledger_tx_item_t;

/* ---- object ---- */

/* Reads the module's switches; 0. Called once before any ledger is created. */
int zyr_ledger_init(void);
/* New ledger of the network (the network keeps it in net->ledger), or NULL when memory runs
 * out or net is NULL. */
zyr_ledger_t *zyr_ledger_create(zyr_chain_net_t *net, uint16_t flags);
/* Frees the ledger and every record it still holds; NULL is ignored. */
void zyr_ledger_handle_free(zyr_ledger_t *ledger);

/* ---- lookups (borrowed answers) ---- */

/* The stored datum, or NULL (also for a NULL or blank hash); with unspent_only a fully
 * spent transaction is not found. item_out (may be NULL) receives the record. */
zyr_chain_datum_tx_t *zyr_ledger_tx_find_datum_by_hash(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash,
                                                       zyr_ledger_tx_item_t **item_out, bool unspent_only);
/* The record's main ticker, or NULL. */
const char *zyr_ledger_tx_get_token_ticker_by_hash(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash);
/* Whether that output counts as used: true for an unknown transaction, for a record without
 * outputs and for an index at or past the record's output count (spender_out untouched
 * then); otherwise whether it has a spender, copied to spender_out (may be NULL). */
bool zyr_ledger_tx_hash_is_used_out_item(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash, int out_idx,
                                         zyr_hash_fast_t *spender_out);
/* A stored record's place, taken once so that its outputs can be checked later without a
 * lookup by hash. It is used only while no record has left the ledger since it was taken (the
 * ledger's generation then changes and the lookup by hash is made instead); the blank
 * reference (all zero) is never used. Borrowed: the holder never frees or writes the record. */
typedef struct zyr_ledger_tx_ref {
    const zyr_ledger_tx_item_t *item;
    uint64_t generation;
} zyr_ledger_tx_ref_t;
/* The reference of the stored transaction; blank when it is not stored (or hash is NULL). */
zyr_ledger_tx_ref_t zyr_ledger_tx_ref_get(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash);
/* The same answer for count outputs at once: used[i] for (hashes[i], out_idx[i]), a NULL or
 * blank hash counting as used, all read under one hold of the table's lock. refs (may be
 * NULL, as may each entry) saves the lookup of a record whose reference is current and names
 * that hash. Quicker than one call per output on a large table; nothing is written when
 * hashes, out_idx or used is NULL or count is 0. */
void zyr_ledger_tx_hashes_are_used_out_items(zyr_ledger_t *ledger, size_t count, const zyr_hash_fast_t *const *hashes,
                                             const zyr_ledger_tx_ref_t *const *refs, const int *out_idx, bool *used);
/* Records whose arrival time t (nanoseconds) lies in [from, to]; 0 means no bound. */
uint64_t zyr_ledger_count_from_to(zyr_ledger_t *ledger, uint64_t from, uint64_t to);

/* One walk over a network's stored transactions in table order, owned by its creator. */
typedef struct zyr_ledger_datum_iter {
    zyr_chain_net_t *net;
    zyr_chain_datum_tx_t *cur; /* borrowed; NULL before the start and after the end */
    zyr_hash_fast_t cur_hash;
    int is_unspent;            /* 1 while the current transaction has an unspent output */
    int ret_code;
    zyr_ledger_tx_item_t *cur_item;
} zyr_ledger_datum_iter_t;

zyr_ledger_datum_iter_t *zyr_ledger_datum_iter_create(zyr_chain_net_t *net);
zyr_chain_datum_tx_t *zyr_ledger_datum_iter_get_first(zyr_ledger_datum_iter_t *iter);
zyr_chain_datum_tx_t *zyr_ledger_datum_iter_get_next(zyr_ledger_datum_iter_t *iter);
void zyr_ledger_datum_iter_delete(zyr_ledger_datum_iter_t *iter);

/* ---- conditional chains (blank hash: none) ---- */

/* The newest transaction of the chain of conditional outputs of the subtype that runs
 * through tx_hash; with strict, blank when the chain leaves the subtype. */
zyr_hash_fast_t zyr_ledger_get_final_chain_tx_hash(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_subtype_t subtype,
                                                   const zyr_hash_fast_t *tx_hash, bool strict);
/* The transaction that opened the chain tx belongs to (blank: tx opens it, or it leads
 * nowhere). For srv_dex, out_cond_out (may be NULL) receives tx's own order output. */
zyr_hash_fast_t zyr_ledger_get_first_chain_tx_hash_ex(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx,
                                                      zyr_chain_tx_out_cond_subtype_t subtype,
                                                      zyr_chain_tx_out_cond_t **out_cond_out);
zyr_hash_fast_t zyr_ledger_get_first_chain_tx_hash(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx,
                                                   zyr_chain_tx_out_cond_subtype_t subtype);

/* ---- balances ---- */

/* Adds value to (undo: subtracts it from) the address's balance in the ticker. 0; -1 memory;
 * -2 undo of a balance that does not exist; -3 a missing argument. A sum never wraps: it
 * stops at the maximum, a difference at 0, with an error line naming the balance. */
int zyr_ledger_pvt_balance_update_for_addr(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, const char *ticker,
                                           uint256_t value, bool undo);
/* The address's balance in the ticker; zero when there is no record. */
uint256_t zyr_ledger_calc_balance(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, const char *ticker);
/* With an address, the tickers it has balance records in; with NULL, every declared token's
 * ticker. tickers_out (may be NULL) receives a new array of new strings (the caller frees
 * both; NULL when there are none), count_out (may be NULL) its length. */
void zyr_ledger_addr_get_token_ticker_all(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, char ***tickers_out,
                                          size_t *count_out);

/* ---- blockchain time and time-locked outputs ---- */

typedef struct zyr_ledger_locked_out {
    zyr_chain_addr_t addr;
    uint256_t value;
    char ticker[10];
    uint64_t unlock_time; /* seconds */
    struct zyr_ledger_locked_out *next;
} zyr_ledger_locked_out_t;

/* The time of the network's transaction chain as last reported, seconds. */
uint64_t zyr_ledger_get_blockchain_time(zyr_ledger_t *ledger);
/* New list (through next) of copies of the address's not yet credited locked outputs in
 * unlock order, or NULL; the caller frees every copy. */
zyr_ledger_locked_out_t *zyr_ledger_get_locked_values(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr);

/* ---- block rewards ---- */

/* One reward a stored transaction took: block hash, then the first signer's key hash. */
typedef struct zyr_ledger_reward_item {
    uint8_t reward_key[64];
    zyr_hash_fast_t spender_tx_hash;
} zyr_ledger_reward_item_t;

/* Whether the reward of the block for that signer key hash has been taken; false for a NULL
 * argument. */
bool zyr_ledger_is_used_reward(zyr_ledger_t *ledger, const zyr_hash_fast_t *block_hash,
                               const zyr_hash_fast_t *sign_pkey_hash);

/* ---- transaction events ---- */

/* Service uid of the DEX service; event type of a service decree. */
#define ZYR_LEDGER_EVENT_TYPE_SERVICE_DECREE 0x8000
/* TSD type of a transaction's event data. */
#define ZYR_LEDGER_EVENT_DATA_TSD_TYPE 0x1000

/* One recorded event (owned by the ledger). */
typedef struct zyr_ledger_event_item {
    uint64_t srv_uid;
    uint64_t timestamp;
    zyr_hash_fast_t tx_hash;   /* key */
    zyr_hash_fast_t pkey_hash; /* the event signer (second signature) */
    char *group_name;          /* owned, zero-terminated */
    uint16_t event_type;
    void *event_data;          /* owned, or NULL */
    uint64_t event_data_size;
} zyr_ledger_event_item_t;

/* Allowed event keys. While the list is empty every key may sign events, so a network must
 * set its keys. add: 0; -1 NULL, already present or memory. check: 1 empty list, 0 listed,
 * -1 not listed. rm: 0; -1 NULL or not listed. */
int zyr_ledger_event_pkey_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *pkey_hash);
int zyr_ledger_event_pkey_check(zyr_ledger_t *ledger, const zyr_hash_fast_t *pkey_hash);
int zyr_ledger_event_pkey_rm(zyr_ledger_t *ledger, const zyr_hash_fast_t *pkey_hash);

/* A service's decision on a decree event (type 0x8000): 0 accepts. data is NULL (size 0)
 * without an event-data record; apply is the verification's add flag. */
typedef int (*zyr_ledger_srv_decree_callback_t)(zyr_ledger_t *ledger, bool apply, const void *data, size_t data_size);
/* A service's verification of any other event: 0 accepts. */
typedef int (*zyr_ledger_event_verify_callback_t)(zyr_ledger_t *ledger, const char *group_name, uint16_t event_type,
                                                  const void *data, size_t data_size, const zyr_hash_fast_t *tx_hash);
/* A subscriber: op 'a' for an added event, 'd' for a removed one. The event is borrowed for
 * the call. Called without ledger locks, on the thread that changes the ledger. */
typedef void (*zyr_ledger_event_notify_t)(void *arg, zyr_ledger_t *ledger, zyr_chain_tx_event_t *event,
                                          const zyr_hash_fast_t *tx_hash, char op);

/* One callback per service uid and table: 0; -1 a NULL argument or a service that has one
 * (the warning "Service callback for decree already exists for srv %llu", or "... for event
 * verify ..."); -2 memory. */
int zyr_ledger_srv_callback_decree_add(zyr_ledger_t *ledger, uint64_t srv_uid, zyr_ledger_srv_decree_callback_t callback);
int zyr_ledger_event_verificator_add(zyr_ledger_t *ledger, uint64_t srv_uid, zyr_ledger_event_verify_callback_t callback);
/* Subscribes to every added and removed event, in subscription order: 0; -1 NULL; -2 memory. */
int zyr_ledger_event_notify_add(zyr_ledger_t *ledger, zyr_ledger_event_notify_t callback, void *arg);
/* A new copy of the event recorded for the transaction (freed with
 * zyr_chain_datum_tx_event_delete), or NULL. */
zyr_chain_tx_event_t *zyr_ledger_event_find(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash);

#ifdef __cplusplus
}
#endif
