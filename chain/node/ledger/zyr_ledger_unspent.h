/*
 * Unspent outputs of an address in the ledger: the walk transaction builders use to find
 * outputs covering an amount, and services use to find their conditional outputs.
 * Node-side; any thread (the walk holds the transaction table's read lock).
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One found output: the transaction, the output's index, its value (68 bytes, packed; the
 * same layout as zyr_chain_tx_spendable_out_t). */
typedef zyr_chain_tx_spendable_out_t zyr_ledger_unspent_out_t;

/* Every conditional subtype except fee outputs. */
#define ZYR_LEDGER_COND_SUBTYPE_ALL 0xFF

/* New list of new zyr_ledger_unspent_out_t records in walk order (the caller frees both), or
 * NULL: nothing found, a refused argument (NULL ledger, zero value_need, conditional mode
 * without an address or with subtype 0), or value_need not reached ("Limit not reached";
 * value_transfer_out still receives the sum found). ticker, addr, value_need and
 * value_transfer_out may be NULL. */
zyr_list_t *zyr_ledger_get_list_tx_outs_unspent_by_addr(zyr_ledger_t *ledger, const char *ticker,
                                                        const zyr_chain_addr_t *addr, const uint256_t *value_need,
                                                        uint256_t *value_transfer_out, bool cond_only,
                                                        uint8_t cond_subtype, bool mempool_check, bool skip_blocklist);
/* Conditional outputs of the subtype the address owns, blocklist consulted. */
zyr_list_t *zyr_ledger_get_list_tx_cond_outs(zyr_ledger_t *ledger, uint8_t cond_subtype, const char *ticker,
                                             const zyr_chain_addr_t *addr);

#ifdef __cplusplus
}
#endif
