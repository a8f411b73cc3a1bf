/*
 * What the validator consensus tells the network it runs in (an added block, a mempool to
 * process), through a record the network layer installs when a network is registered
 * (zyr_chain_net_register), so the consensus need not include the network's own headers.
 * Until then every call does nothing, as the network's answers do while no network is
 * registered. *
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
} zyr_chain_net_hooks_t;

/* Installs the record (NULL: none). */
void zyr_chain_net_hooks_set(const zyr_chain_net_hooks_t *hooks);
/* The installed record, or one whose every field is NULL. Never NULL. */
const zyr_chain_net_hooks_t *zyr_chain_net_hooks_get(void);

#ifdef __cplusplus
}
#endif
