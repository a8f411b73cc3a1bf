/*
 * The least of a ledger that the chain formats call: transactions kept by their hash and
 * found again (a vote's JSON names the answer of the poll it votes in). The node-side
 * ledger builds on this record; the wallet never fills one.
 *
 * A ledger owns copies of the transactions added to it. Lookups take a read lock, adds a
 * write lock; a transaction returned by a lookup stays valid until the ledger is deleted.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_datum_tx.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_ledger zyr_ledger_t;

/* New empty ledger of a network (the name is copied); NULL when memory runs out. */
zyr_ledger_t *zyr_ledger_create(const char *net_name);
void zyr_ledger_delete(zyr_ledger_t *ledger);
/* Keeps a copy of the transaction under its hash. 0; -1 for a missing argument or a
 * transaction already kept; -2 when memory runs out. */
int zyr_ledger_tx_index_add(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx);
/* The transaction kept under the hash (borrowed), or NULL (also for a missing or all-zero
 * hash). item_out and flag are unused here and may be NULL and 0. */
zyr_chain_datum_tx_t *zyr_ledger_tx_find_datum_by_hash(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash,
                                                       void *item_out, int flag);

#ifdef __cplusplus
}
#endif
