/*
 * The chain record: one ordered store of atoms of a network, driven by a chain type that
 * installs its callbacks and a consensus. Chains are kept in a process-wide registry keyed
 * by (network id, chain id), created from their configuration files, loaded from their
 * cell files and deleted with their network. Only the node side runs chains; the wallet
 * uses the chain-kind names.
 *
 * Locks: the registry has its own read-write lock; a chain's notifier lists change under
 * its object lock, its cells under its cell lock. load_progress is atomic (written by the
 * loading thread, read by the notification sender). Holders (zyr_chain_find_and_hold) are
 * counted under one lock of all chains; a delete waits there until its chain has none.
 */
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"
#include "chain/common/zyr_chain_datum.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain zyr_chain_t;
typedef struct zyr_chain_cell zyr_chain_cell_t;
typedef struct zyr_pkey zyr_pkey_t;

/* Verdicts of the verify and add callbacks; loaders treat ACCEPT and FORK as success. */
typedef enum zyr_chain_atom_verdict {
    ATOM_ACCEPT = 0,
    ATOM_PASS = 1,
    ATOM_REJECT = 2,
    ATOM_THRESHOLD = 3,
    ATOM_FORK = 4
} zyr_chain_atom_verdict_t;

/* Chain kinds: which datums a chain accepts. */
typedef enum zyr_chain_type {
    CHAIN_TYPE_INVALID = -1,
    CHAIN_TYPE_FIRST = 0,
    CHAIN_TYPE_TOKEN = 1,
    CHAIN_TYPE_EMISSION = 2,
    CHAIN_TYPE_TX = 3,
    CHAIN_TYPE_CA = 4,
    CHAIN_TYPE_SIGNER = 5,
    CHAIN_TYPE_DECREE = 7,
    CHAIN_TYPE_ANCHOR = 8,
} zyr_chain_type_t;

/* Atom iterator handed out by a chain type; a cleared cursor has every field after cell_id zero. */
typedef struct zyr_chain_atom_iter {
    zyr_chain_t *chain;
    uint64_t cell_id;
    void *cur_item;            /* chain type's entry (a block cache entry for blocks) */
    void *cur;                 /* the current atom */
    uint64_t cur_size;
    zyr_hash_fast_t *cur_hash; /* points into the entry */
    uint64_t cur_num;
    void *reserved;
} zyr_chain_atom_iter_t;

#define ZYR_CHAIN_ITER_OP_LAST 1

/* Datum iterator handed out by a chain type. */
typedef struct zyr_chain_datum_iter {
    zyr_chain_t *chain;
    zyr_chain_datum_t *cur;
    size_t cur_size;
    zyr_hash_fast_t *cur_hash;
    zyr_hash_fast_t *cur_atom_hash;
    uint32_t action;
    uint64_t uid;
    int ret_code;
    const char *token_ticker;  /* NULL when none */
    void *cur_item;
} zyr_chain_datum_iter_t;

typedef zyr_chain_atom_verdict_t (*zyr_chain_callback_atom_add_t)(zyr_chain_t *chain, void *atom, size_t atom_size,
                                                                  const zyr_hash_fast_t *atom_hash, bool new_atom);
typedef zyr_chain_atom_verdict_t (*zyr_chain_callback_atom_verify_t)(zyr_chain_t *chain, void *atom, size_t atom_size,
                                                                     const zyr_hash_fast_t *atom_hash);

typedef struct zyr_chain_callbacks {
    void (*callback_delete)(zyr_chain_t *chain);
    void (*callback_purge)(zyr_chain_t *chain);
    zyr_chain_callback_atom_add_t callback_atom_add;
    void *(*callback_threshold_process)(zyr_chain_t *chain, void *unused);
    zyr_chain_callback_atom_verify_t callback_atom_verify;
    size_t (*callback_add_datums)(zyr_chain_t *chain, zyr_chain_datum_t **datums, size_t count);
    void *(*callback_atom_find_by_hash)(zyr_chain_atom_iter_t *iter, const zyr_hash_fast_t *hash, size_t *out_size);
    zyr_chain_datum_t *(*callback_datum_find_by_hash)(zyr_chain_t *chain, const zyr_hash_fast_t *datum_hash,
                                                      zyr_hash_fast_t *out_atom_hash, int *out_ret_code);
    zyr_chain_atom_iter_t *(*callback_atom_iter_create)(zyr_chain_t *chain, uint64_t cell_id,
                                                        const zyr_hash_fast_t *hash_from);
    void *(*callback_atom_iter_get)(zyr_chain_atom_iter_t *iter, int operation, size_t *out_size);
    void (*callback_atom_iter_delete)(zyr_chain_atom_iter_t *iter);
    uint64_t (*callback_count_tx)(zyr_chain_t *chain);
    uint64_t (*callback_count_atom)(zyr_chain_t *chain);
    uint256_t (*callback_calc_reward)(zyr_chain_t *chain, const zyr_hash_fast_t *block_hash, const zyr_pkey_t *pkey);
    void (*callback_load)(zyr_chain_t *chain);
    zyr_chain_datum_iter_t *(*callback_datum_iter_create)(zyr_chain_t *chain);
    zyr_chain_datum_t *(*callback_datum_iter_get_first)(zyr_chain_datum_iter_t *iter);
    zyr_chain_datum_t *(*callback_datum_iter_get_last)(zyr_chain_datum_iter_t *iter);
    zyr_chain_datum_t *(*callback_datum_iter_get_next)(zyr_chain_datum_iter_t *iter);
    zyr_chain_datum_t *(*callback_datum_iter_get_prev)(zyr_chain_datum_iter_t *iter);
    void (*callback_datum_iter_delete)(zyr_chain_datum_iter_t *iter);
    /* Filled by chain types, called by nobody in this program. */
    size_t (*callback_atom_get_hdr_static_size)(void);
    uint64_t (*callback_atom_get_timestamp)(const void *atom);
    void *(*callback_atom_iter_get_by_num)(zyr_chain_atom_iter_t *iter, uint64_t number);
    struct json_object *(*callback_atom_dump_json)(struct json_object **reply, zyr_chain_t *chain, const void *atom,
                                                   size_t atom_size, const char *hash_out_type, int version);
    uint64_t (*callback_count_tx_decrease)(zyr_chain_t *chain);
    /* Loading a cell: the atom after the one with last_hash was refused. When last_hash is the
     * main branch's last atom and next does not name it as the atom it follows, the last atom is
     * taken out of the chain again (either of the two may hold the damage) and true returned;
     * false leaves the chain as it is. Optional. */
    bool (*callback_atom_drop_last)(zyr_chain_t *chain, const zyr_hash_fast_t *last_hash, const void *next,
                                    size_t next_size);
} zyr_chain_callbacks_t;

typedef void (*zyr_chain_callback_notify_t)(void *context, zyr_chain_t *chain, uint64_t cell_id,
                                            const zyr_hash_fast_t *atom_hash, void *atom, size_t atom_size,
                                            void *arg);
/* The chain's time moved to `time` (seconds): forward, or back with reverse. */
typedef void (*zyr_chain_callback_timer_t)(zyr_chain_t *chain, uint64_t time, void *arg, bool reverse);
/* An atom of the cell was confirmed; atom_time is its creation time (seconds). */
typedef void (*zyr_chain_callback_confirmed_t)(void *arg, zyr_chain_t *chain, uint64_t cell_id,
                                               const zyr_hash_fast_t *atom_hash, void *atom, size_t atom_size,
                                               uint64_t atom_time);

typedef struct zyr_chain_cs_entry zyr_chain_cs_entry_t;

struct zyr_chain {
    pthread_rwlock_t rwlock;
    uint64_t id;
    uint64_t net_id;
    uint16_t load_priority;
    char *name;
    char *net_name;
    bool is_mapped;
    int load_progress; /* 0..100, accessed atomically */
    zyr_chain_cell_t *cells;
    uint16_t datum_types_count;
    zyr_chain_type_t *datum_types;
    uint16_t default_datum_types_count;
    zyr_chain_type_t *default_datum_types;
    uint16_t autoproc_datum_types_count;
    uint16_t *autoproc_datum_types;
    uint64_t atom_num_last;
    uint16_t authorized_nodes_count;
    uint64_t *authorized_nodes_addrs;
    zyr_chain_t *next;
    pthread_rwlock_t cell_rwlock;
    zyr_chain_callbacks_t cb;
    struct zyr_chain_notifier *atom_notifiers;
    struct zyr_chain_notifier *atom_notifiers_extra[2];
    struct zyr_chain_notifier *timer_notifiers;
    struct zyr_chain_notifier *confirmed_notifiers;
    zyr_config_t *config;
    /* private part */
    const zyr_chain_cs_entry_t *cs;
    char *storage_path;
    bool cs_started;
    bool cells_rewritten;
    void *_inheritor; /* chain type's data */
    uint32_t holders; /* users that found it with zyr_chain_find_and_hold; under the holders' lock */
    bool deleting;    /* its delete has begun; read and written atomically */
};

/* Kind name ("custom" for kinds without one). */
const char *zyr_chain_type_to_str(int kind);
/* Kind of an exact (case-sensitive) name, or -1. */
int zyr_chain_type_from_str(const char *name);
/* Datum type id of a kind, 0 when none. */
uint16_t zyr_chain_type_to_datum_type(int kind);

/* New chain registered under (net_id, chain_id); NULL when the pair exists or memory runs out.
 * The chain is owned by the registry until zyr_chain_delete. */
zyr_chain_t *zyr_chain_create(const char *net_name, const char *chain_name, uint64_t net_id, uint64_t chain_id);
/* Unregisters (warns when not registered) and frees the chain, once its holders have let it go
 * (a bounded wait: a chain still held then is left allocated, with an error logged). Not to be
 * called on a thread a holder needs to let the chain go. */
void zyr_chain_delete(zyr_chain_t *chain);
/* Registered chain (borrowed) or NULL. */
zyr_chain_t *zyr_chain_find_by_id(uint64_t net_id, uint64_t chain_id);
/* Registered chain, held until zyr_chain_unhold: its delete waits for it. NULL when none (or its
 * delete has begun). For a user that keeps the chain beyond the call that found it (a queued
 * callback, a synchronisation exchange). */
zyr_chain_t *zyr_chain_find_and_hold(uint64_t net_id, uint64_t chain_id);
void zyr_chain_unhold(zyr_chain_t *chain);
/* The chain's delete has begun: a holder ends what it does with the chain and lets it go. */
bool zyr_chain_deleting(const zyr_chain_t *chain);
/* Chain created from a configuration file (the chain keeps and closes the configuration), or
 * NULL (the configuration then stays the caller's). */
zyr_chain_t *zyr_chain_load_from_cfg(const char *net_name, uint64_t net_id, zyr_config_t *config);
/* Sum of the cell load codes (0 when all loaded); -2 missing chain; -3 folder cannot be opened. */
int zyr_chain_load_all(zyr_chain_t *chain);

void zyr_chain_add_callback_notify(zyr_chain_t *chain, zyr_chain_callback_notify_t callback, void *context, void *arg);
void zyr_chain_atom_confirmed_notify_add(zyr_chain_t *chain, zyr_chain_callback_confirmed_t callback, void *arg,
                                         uint64_t confirmations);
/* 0; -1 missing chain or callback; -2 memory. */
int zyr_chain_add_callback_timer(zyr_chain_t *chain, zyr_chain_callback_timer_t callback, void *arg);
/* Called by the chain's type when its time moves: runs every timer callback in the order they
 * were added, on the caller's thread. */
void zyr_chain_timer_notify(zyr_chain_t *chain, uint64_t time, bool reverse);
/* Called when an atom joins the chain: runs every new-atom notifier (zyr_chain_add_callback_notify)
 * in the order they were added, on the caller's thread. */
void zyr_chain_atom_notify(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *atom_hash, void *atom,
                           size_t atom_size);
/* Called by the chain's type when an atom is confirmed: runs every confirmation notifier. */
void zyr_chain_atom_confirmed_notify(zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *atom_hash,
                                     void *atom, size_t atom_size, uint64_t atom_time);

/* Atom from any cell (borrowed from the chain type), or NULL. */
void *zyr_chain_get_atom_by_hash(zyr_chain_t *chain, const zyr_hash_fast_t *atom_hash, size_t *out_size);
/* Hash (zero when none) and number of the cell's last atom; false when no iterator. */
bool zyr_chain_get_atom_last_hash_num(zyr_chain_t *chain, uint64_t cell_id, zyr_hash_fast_t *out_hash,
                                      uint64_t *out_number);
/* Name of the chain's consensus (borrowed), or NULL. */
const char *zyr_chain_get_cs_type(zyr_chain_t *chain);

/* Progress notifications go through this sender (the node's notification server);
 * without one they are only logged. The text is a JSON object; borrowed for the call. */
typedef void (*zyr_chain_notify_sender_t)(const char *json_text);
void zyr_chain_set_notify_sender(zyr_chain_notify_sender_t sender);
/* Sends one progress notification; returns true (a timer keeps running). */
bool zyr_chain_download_notify_callback(zyr_chain_t *chain);

#ifdef __cplusplus
}
#endif
