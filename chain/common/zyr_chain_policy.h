/*
 * Numbered network policies ("CN-<n>"): activations (at once, from a time or from a block
 * number of a chain) and deactivations, per network. Called from a network's start, purge
 * and decree processing; the tables carry no lock.
 *
 * An activation record is referenced by the table, not copied: it must outlive its entry.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/core/zyr_config.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_POLICY_FLAG_ACTIVATE 0x1ULL

typedef struct __attribute__((packed)) zyr_chain_policy {
    uint16_t version;
    uint64_t flags;
    uint64_t data_size;
    uint8_t data[];
} zyr_chain_policy_t;

typedef struct __attribute__((packed)) zyr_chain_policy_activate {
    uint32_t num;
    uint64_t ts_start;
    uint64_t block_start;
    uint64_t chain_id;
} zyr_chain_policy_activate_t;

typedef struct __attribute__((packed)) zyr_chain_policy_deactivate {
    uint32_t count;
    uint32_t nums[];
} zyr_chain_policy_deactivate_t;

/* 0; -1 net id 0; -2 already registered; -3 or -4 no memory. */
int zyr_chain_policy_net_add(uint64_t net_id, zyr_config_t *config);
/* 0; -1 missing policy or empty data; -3 network not registered; -4 number already active; -5 no memory. */
int zyr_chain_policy_apply(zyr_chain_policy_t *policy, uint64_t net_id);
/* True with the start time when the number is active for the network. */
bool zyr_chain_policy_get_ts_start(uint64_t net_id, uint32_t num, uint64_t *out_ts);
/* The highest number known active (0 for an unknown network). */
uint32_t zyr_chain_policy_get_last_num(uint64_t net_id);
void zyr_chain_policy_net_purge(uint64_t net_id);
void zyr_chain_policy_net_remove(uint64_t net_id);

#ifdef __cplusplus
}
#endif
