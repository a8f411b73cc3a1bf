/*
 * Applying checked transactions to a network's ledger and taking them out again, the
 * listeners told of both, and the held-back transactions waiting for what they spend.
 * Node-side: the wallet carries this code and never starts it. Any thread may call any
 * function; no ledger lock is held while a listener or a service callback runs.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/ledger/zyr_ledger.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What an addition found, for the caller (owned by the caller). */
typedef struct zyr_ledger_tx_index_data {
    char token_ticker[10];
    int32_t action;
    uint64_t service_tag;
    void *notify_data; /* not touched; handed to the transaction listeners */
} zyr_ledger_tx_index_data_t;

/* Opcodes of the listeners. */
#define ZYR_LEDGER_NOTIFY_ADDED 'a'
#define ZYR_LEDGER_NOTIFY_REMOVED 'd'

/* Held-back transactions: at most this many; dropped this long after their arrival. */
#define ZYR_LEDGER_THRESHOLD_MAX 10000u
#define ZYR_LEDGER_THRESHOLD_HOLD_NS 7200000000000ull

/* Checks and applies the transaction (tx and tx_hash are the caller's; the ledger copies the
 * datum unless it is mapped). 0 applied; -1 tx missing or memory (nothing changed); 1
 * tx_hash missing; otherwise the check's code (15 and 24 may have held it back).
 * from_threshold is set only by the retry of held-back transactions. */
int zyr_ledger_tx_add(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash,
                      bool from_threshold, zyr_ledger_tx_index_data_t *index_data);
/* Takes an applied transaction out and undoes it. 0; -1 memory (nothing changed); 1 a
 * missing argument; 23 an output of it is spent; otherwise the check's code (39: unknown). */
int zyr_ledger_tx_remove(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash);

/* A transaction listener: the stored datum (borrowed for the call), its hash, the opcode and
 * the adder's notify_data (NULL on removal). */
typedef void (*zyr_ledger_tx_notify_t)(void *arg, zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                       const zyr_hash_fast_t *tx_hash, char opcode, void *notify_data);
/* A listener of transactions paying to another network. */
typedef void (*zyr_ledger_cross_net_notify_t)(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                              const zyr_hash_fast_t *tx_hash, void *arg, char opcode);
/* Registration, in call order: 0; -1 a NULL argument; -2 memory. Removal takes the first
 * entry of that callback and argument: 0; -1 none. */
int zyr_ledger_tx_add_notify(zyr_ledger_t *ledger, zyr_ledger_tx_notify_t callback, void *arg);
int zyr_ledger_tx_add_notify_remove(zyr_ledger_t *ledger, zyr_ledger_tx_notify_t callback, void *arg);
int zyr_ledger_cross_net_tx_notify_add(zyr_ledger_t *ledger, zyr_ledger_cross_net_notify_t callback, void *arg);
int zyr_ledger_cross_net_tx_notify_remove(zyr_ledger_t *ledger, zyr_ledger_cross_net_notify_t callback, void *arg);

/* The shared-funds hold recorder: called, process-wide, for every added transaction that is no
 * refill or taking of shared funds (no TSD 0x14 or 0x15), with its network's name; its answer
 * is not used. Installed when a network is registered; NULL: none. */
typedef int (*zyr_ledger_hold_notify_t)(const zyr_chain_datum_tx_t *tx, const char *net_name);
void zyr_ledger_hold_notify_set(zyr_ledger_hold_notify_t callback);

/* Number of held-back transactions; whether one of that hash is held. */
size_t zyr_ledger_threshold_count(zyr_ledger_t *ledger);
bool zyr_ledger_threshold_has(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash);

#ifdef __cplusplus
}
#endif
