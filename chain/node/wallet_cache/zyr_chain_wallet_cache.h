/*
 * The node's wallet cache: per local wallet address, the transactions that pay to or spend
 * from it and its unspent outputs, filled by one loader thread per address that walks the
 * network's transaction chains, and asked by transaction builders for outputs to spend.
 *
 * One read-write lock guards the whole cache; loaders take it for writing one item at a time,
 * so a reader may see a transaction partly recorded. Entries live for the process. Recorded
 * transactions and output items are referenced inside the chains' storage, which must outlive
 * the cache. A query answers -101 when the cache cannot answer for the address (the caller
 * then asks the ledger), -100 for bad arguments, 0 otherwise.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zyr_chain_wallet_cache_type {
    ZYR_CHAIN_WALLET_CACHE_TYPE_DISABLED = 0,
    ZYR_CHAIN_WALLET_CACHE_TYPE_LOCAL = 1, /* local wallets only: an unknown address is -101 */
    ZYR_CHAIN_WALLET_CACHE_TYPE_ALL = 2,   /* an unknown address owns nothing */
} zyr_chain_wallet_cache_type_t;

/* Schedules a loader for every local wallet address of the network not yet loaded or being
 * loaded. 0, or -1 for network id 0. */
int zyr_chain_wallet_cache_load_for_net(uint64_t net_id);
/* Loader threads still running. */
int zyr_chain_wallet_cache_loading_count(void);

/* Records what the transaction means for the address (its outputs to it, its inputs spending
 * from it); a transaction the ledger refused (ret_code not 0) is listed but moves no unspent
 * output. tx and its items are referenced, not copied. main_ticker may be NULL. */
void zyr_chain_wallet_cache_tx_add(zyr_chain_t *chain, const zyr_chain_addr_t *addr, const zyr_chain_datum_tx_t *tx,
                                   const zyr_hash_fast_t *tx_hash, const zyr_hash_fast_t *atom_hash, int ret_code,
                                   const char *main_ticker, uint64_t srv_uid, uint32_t action);

/* A transaction of an atom that joined the chain: recorded for every address whose cache is
 * loaded (a cache still loading reads the chain itself). tx stays in the chain's storage. */
void zyr_chain_wallet_cache_tx_follow(zyr_chain_t *chain, const zyr_chain_datum_tx_t *tx,
                                      const zyr_hash_fast_t *tx_hash, const zyr_hash_fast_t *atom_hash, int ret_code,
                                      const char *main_ticker);

/* Every usable unspent output of the address in the ticker: *outs_list gets a new list of new
 * zyr_chain_tx_spendable_out_t (caller frees both), *value_out (may be NULL) their total;
 * -1 and no list when the total exceeds 2^256 - 1. */
int zyr_chain_wallet_cache_tx_find_outs_mempool_check(uint64_t net_id, const char *token_ticker,
                                                      const zyr_chain_addr_t *addr, zyr_list_t **outs_list,
                                                      uint256_t *value_out, bool mempool_check,
                                                      bool ignore_blocklist);
/* Usable outputs in cache order until their total reaches value_need; 0 with an empty list and
 * a zero *value_transfer when the address does not hold enough; -1 and no list when the
 * running total exceeds 2^256 - 1. */
int zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(uint64_t net_id, const char *token_ticker,
                                                               const zyr_chain_addr_t *addr, zyr_list_t **outs_list,
                                                               uint256_t value_need, uint256_t *value_transfer,
                                                               bool mempool_check, bool ignore_blocklist);
/* Outputs of the address for value_need: the cache first, the network's ledger when the cache
 * cannot answer. New list (caller frees) or NULL when there is not enough. */
zyr_list_t *zyr_chain_wallet_cache_select_outs(uint64_t net_id, const char *token_ticker,
                                               const zyr_chain_addr_t *addr, uint256_t value_need,
                                               uint256_t *value_transfer);

#ifdef __cplusplus
}
#endif
