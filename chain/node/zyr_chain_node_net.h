/*
 * What node-side chain code asks of a running node beyond the network record of
 * chain/common's view (name, native ticker, ledger, fee): the network's chains in order,
 * whether it is still loading, and the ledger's and the stake list's answers. The node
 * installs one record per network at start-up; the wallet installs none, so every lookup
 * finds nothing and the callers take their "no network" or "ask the ledger" paths.
 *
 * A registered record and everything it points to must outlive its registration. The
 * registry has its own lock; the callbacks run on the caller's thread and must be thread-safe.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_view.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_node_net {
    uint64_t id;
    zyr_chain_t **chains; /* the network's chains, in the network's order (borrowed) */
    size_t chains_count;
    bool loading;         /* the network is still loading its chains */

    /* Each callback may be NULL, which reads as "no", "nothing" or 0. `ledger` is the view's. */
    /* The token's UTXO blocklist blocks that output. */
    bool (*utxo_is_blocked)(void *ledger, const char *ticker, const zyr_hash_fast_t *tx_hash, uint32_t out_idx);
    /* The ledger's blockchain time, seconds. */
    uint64_t (*blockchain_time)(void *ledger);
    /* That output of a ledger transaction is spent; the spender's hash to spender_out (may be NULL). */
    bool (*tx_out_is_used)(void *ledger, const zyr_hash_fast_t *tx_hash, int out_idx, zyr_hash_fast_t *spender_out);
    /* Newest transaction of the conditional chain of that subtype through tx_hash (with
     * unspent_only, the newest whose output is unspent); blank when none. */
    zyr_hash_fast_t (*final_chain_tx_hash)(void *ledger, int cond_subtype, const zyr_hash_fast_t *tx_hash,
                                           bool unspent_only);
    /* The token's description text (borrowed), or NULL. */
    const char *(*token_description)(void *ledger, const char *ticker);
    /* The ledger would accept the transaction: 0, else its refusal code. */
    int (*tx_add_check)(void *ledger, zyr_chain_datum_tx_t *tx, size_t tx_size, const zyr_hash_fast_t *tx_hash);
    /* The validator stake signed by that key hash: its sovereign tax (coin fraction, 1.0 =
     * 10^18) and sovereign address; false when there is no such stake. */
    bool (*stake_by_pkey_hash)(uint64_t net_id, const zyr_hash_fast_t *pkey_hash, uint256_t *sovereign_tax,
                               zyr_chain_addr_t *sovereign_addr);
} zyr_chain_node_net_t;

/* Registers a record (replacing one of the same id). 0; -1 for NULL. */
int zyr_chain_node_net_register(const zyr_chain_node_net_t *net);
void zyr_chain_node_net_unregister(uint64_t net_id);
/* The record of that id (borrowed), or NULL. */
const zyr_chain_node_net_t *zyr_chain_node_net_by_id(uint64_t net_id);

/* The registered record whose view (chain/common's network record) has that name, or NULL. */
const zyr_chain_node_net_t *zyr_chain_node_net_by_name(const char *name);
/* The network's chain of that name (borrowed), or NULL. */
zyr_chain_t *zyr_chain_node_net_chain_by_name(uint64_t net_id, const char *name);

struct json_object;
/* Reads -net and -chain from argv[*arg_index..argc) (argv[argc] NULL) and finds the network and
 * the chain (without -chain, the network's default chain of default_kind). 0, or the code of
 * the error added to the reply: 3 -net missing, 4 network or chain not found. */
int zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(struct json_object *reply, int *arg_index, int argc,
                                                           char **argv, zyr_chain_t **chain_out,
                                                           const zyr_chain_net_view_t **net_out, int default_kind);

/* The network's first chain whose datum kinds include `kind` (CHAIN_TYPE_TX ...); with
 * default_only, among the chain's default kinds. Borrowed, or NULL. */
zyr_chain_t *zyr_chain_node_net_chain_by_kind(uint64_t net_id, int kind, bool default_only);
/* "<network>.chain-<chain>.mempool" for the chain (new text, caller frees), or NULL when the
 * chain or its network record is missing. */
char *zyr_chain_mempool_group_new(const zyr_chain_t *chain);

#ifdef __cplusplus
}
#endif
