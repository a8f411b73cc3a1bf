/*
 * The ledger's local cache: its tables mirrored into groups of the node's global database
 * ("local.ledger-cache.<network>.<word>"), read back when a cache-enabled ledger is created
 * (tokens, emissions, stake locks, transactions, then balances), the final ordering once the
 * chains have loaded, and the emptying of a ledger. Node-side; any thread.
 */
#pragma once

#include <stdbool.h>

#include "chain/node/ledger/zyr_ledger.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sorts the transaction table by creation time (the chains have loaded). */
void zyr_ledger_load_end(zyr_ledger_t *ledger);
/* Empties the transactions, balances, tokens with their emissions, stake locks and held-back
 * transactions; unless preserve_db also erases the six cache groups. NULL: a warning. */
void zyr_ledger_purge(zyr_ledger_t *ledger, bool preserve_db);

#ifdef __cplusplus
}
#endif
