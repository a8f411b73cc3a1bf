/*
 * What the validator consensus and the sync channel tell the network they run in (an added
 * block, a mempool to process, a peer's atom count), through a record the network layer
 * installs when a network is registered (zyr_chain_net_register), so neither need include the
 * network's own headers. Until then every call does nothing (or answers false), as the
 * network's answers do while no network is registered.
 *
 * The record is process-wide, installed whole by one atomic store, and must outlive the
 * process's use of it (the network layer's is static).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_net_hooks {
    /* A chain took a new atom (its hash): the network's ledger takes the block's datums. */
    void (*atom_added)(zyr_chain_t *chain, const void *atom, size_t atom_size, const zyr_hash_fast_t *hash);
    /* Processes the chain's mempool (force: also when the network does not process it itself). */
    void (*mempool_process_all)(zyr_chain_t *chain, bool force);
    /* A peer (its node address) reported the chain's atom count: the network's count of it
     * rises to that when the peer is the one the chain is being synchronised with now. False
     * (nothing changed) for any other peer or time. */
    bool (*atom_count_raise)(zyr_chain_t *chain, uint64_t from, uint64_t count);
    /* The network of that id is ONLINE (its state, however it got there). */
    bool (*net_online)(uint64_t net_id);
    /* A peer (its node address) showed a head of the chain that this node does not hold: the
     * network's synchronisation asks that peer next, when it is one of the network's links. */
    void (*peer_ahead)(zyr_chain_t *chain, uint64_t from);
} zyr_chain_net_hooks_t;

/* Installs the record (NULL: none). */
void zyr_chain_net_hooks_set(const zyr_chain_net_hooks_t *hooks);
/* The installed record, or one whose every field is NULL. Never NULL. */
const zyr_chain_net_hooks_t *zyr_chain_net_hooks_get(void);

#ifdef __cplusplus
}
#endif
