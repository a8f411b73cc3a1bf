/*
 * The least of a network that the chain formats ask for: its id, name, native ticker and
 * fee address, and a few ledger services behind callbacks. The node side (network
 * registry and ledgers) fills these records; the wallet registers none, so lookups find
 * nothing and the callers take their "no network" paths.
 *
 * Registered records are borrowed: a record and everything it points to must outlive its
 * registration. The registry has its own lock; callbacks run on the caller's thread and
 * must be thread-safe themselves.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_datum_tx.h"
#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_pkey.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A token as the ledger keeps it, as far as arbitrage checks read it. */
typedef struct zyr_chain_token_entry {
    char ticker[10];
    zyr_pkey_t **auth_pkeys; /* owner keys */
    size_t auth_pkeys_count;
    size_t auth_signs_valid; /* owner signatures required */
    uint32_t flags;          /* includes the UTXO flags (0x10: arbitrage disabled) */
} zyr_chain_token_entry_t;

/* Sources of a network's transactions. */
typedef enum zyr_chain_net_tx_source {
    ZYR_CHAIN_NET_TX_SOURCE_LEDGER = 0,         /* every ledger transaction, in ledger order */
    ZYR_CHAIN_NET_TX_SOURCE_LEDGER_UNSPENT = 1, /* those the ledger marks unspent */
    ZYR_CHAIN_NET_TX_SOURCE_CHAINS = 2,         /* transaction datums of every chain, first to last */
} zyr_chain_net_tx_source_t;

/* Called per transaction (borrowed for the call) with its hash; return false to stop. */
typedef bool (*zyr_chain_net_tx_visit_t)(const zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash,
                                         void *user_data);

typedef struct zyr_chain_net_view {
    uint64_t id;
    const char *name;
    const char *native_ticker; /* the fee token */
    zyr_chain_addr_t fee_addr; /* blank when none is configured */
    uint256_t validator_fee_min; /* least validator fee a transaction may carry, when the
                                  * callback below is NULL */
    void *ledger;              /* handed back to every callback */

    /* Each callback may be NULL, which reads as "nothing found". */
    /* Main ticker of a transaction the ledger holds (borrowed), or NULL. */
    const char *(*tx_get_token_ticker_by_hash)(void *ledger, const zyr_hash_fast_t *tx_hash);
    /* A transaction the ledger holds (borrowed), or NULL. */
    zyr_chain_datum_tx_t *(*tx_find_by_hash)(void *ledger, const zyr_hash_fast_t *tx_hash);
    /* New list of new zyr_chain_tx_spendable_out_t records (caller frees both) of unspent
     * outputs of the address in the ticker whose values sum to at least `value_needed`;
     * the sum through value_found. NULL when they do not reach it. */
    zyr_list_t *(*outs_unspent_by_addr)(void *ledger, const char *ticker, const zyr_chain_addr_t *addr,
                                        uint256_t value_needed, uint256_t *value_found);
    /* The token entry of a ticker (borrowed), or NULL. */
    const zyr_chain_token_entry_t *(*token_find)(void *ledger, const char *ticker);
    /* The network's least validator fee now (its validator fee statistics); false when it
     * cannot be computed, which reads as 0. */
    bool (*validator_fee_min_get)(void *ledger, uint256_t *fee_min);
    /* Visits the transactions of a source in order. */
    void (*tx_for_each)(void *ledger, zyr_chain_net_tx_source_t source, zyr_chain_net_tx_visit_t visit,
                        void *user_data);
} zyr_chain_net_view_t;

/* Registers a network (replacing one of the same id). 0; -1 for NULL. */
int zyr_chain_net_view_register(const zyr_chain_net_view_t *net);
/* Removes the record of that id, if any. */
void zyr_chain_net_view_unregister(uint64_t net_id);
/* The record of that id (borrowed), or NULL. */
const zyr_chain_net_view_t *zyr_chain_net_view_by_id(uint64_t net_id);

#ifdef __cplusplus
}
#endif
