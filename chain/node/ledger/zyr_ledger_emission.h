/*
 * Emissions of a network's ledger: the check of an emission datum before a node accepts it,
 * adding a checked emission to its token (lowering the token's current supply), and the
 * query for a token's first emission. Node-side; the wallet carries it and never creates a
 * ledger. Any thread; locks in the ledger's order (tokens, then a token's emissions).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>

#include "chain/node/ledger/zyr_ledger.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Would the ledger accept the emission datum (the payload after the generic datum header,
 * datum_hash the datum's hash)? A code of zyr_ledger_codes.h: 0 (also through the hard
 * accept list), 1 for a missing argument, 46 for a legacy emission (version 2 and below).
 * Reads only; changes nothing. */
int zyr_ledger_token_emission_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                        const zyr_hash_fast_t *datum_hash);
/* Checks the emission (legacy versions admitted) and adds it to its token: the token's current
 * supply goes down by the value and the cache record is written. 0 added; 3 a duplicate
 * ("Duplicate token emission datum of ..."); 45 the supply refuses it; 6 memory; else the
 * check's refusal. */
int zyr_ledger_token_emission_add(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                  const zyr_hash_fast_t *datum_hash);
/* true with the hash of the token's earliest emission copied to hash_out; false for a missing
 * argument, an unknown ticker or a token without emissions (hash_out untouched). */
bool zyr_ledger_token_get_first_emission_hash(zyr_ledger_t *ledger, const char *ticker, zyr_hash_fast_t *hash_out);

#ifdef __cplusplus
}
#endif
