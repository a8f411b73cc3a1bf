/*
 * What the rest of the node reads of the TESSAL consensus. The consensus itself (sessions,
 * rounds, messages) is not built yet: this holds only each network's minimum validators count,
 * which a chain's consensus configuration sets. Absent (the wallet's case): 0.
 *
 * Thread-safe (own lock).
 */
#pragma once

#include <stdint.h>

#include "chain/common/zyr_chain.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The minimum validators count of the network's consensus; 0 when none is set. */
uint16_t zyr_chain_tessal_get_min_validators_count(uint64_t net_id);
/* Sets it for the chain's network. */
void zyr_chain_tessal_set_min_validators_count(const zyr_chain_t *chain, uint16_t count);

#ifdef __cplusplus
}
#endif
