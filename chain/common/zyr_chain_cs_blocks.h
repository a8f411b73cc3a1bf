/*
 * The blocks chain type: the blocks object hung on a chain, verification of offered
 * blocks, the add path that places accepted blocks in the main chain or a fork branch,
 * iterators, counters, purge and delete, the JSON dump of a block and the node command
 * "block". Node-side: the wallet never drives it.
 *
 * Locks of the state: main (main chain and its indexes), fork (fork branches) and datum
 * (datum index), taken one at a time in that order. Counters are atomic.
 */
#pragma once

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block_cache.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_cs_blocks_state zyr_chain_cs_blocks_state_t;

struct zyr_chain_cs_blocks {
    zyr_chain_t *chain;
    zyr_chain_block_t *block_new; /* block being formed by the node command */
    size_t block_new_size;
    void (*callback_cs_delete)(zyr_chain_cs_blocks_t *blocks);
    int (*callback_block_verify)(zyr_chain_cs_blocks_t *blocks, const zyr_chain_block_t *block,
                                 const zyr_hash_fast_t *block_hash, size_t block_size);
    zyr_chain_cs_blocks_state_t *state;
    void *_inheritor; /* consensus data, freed on delete */
    const zyr_chain_block_ledger_t *ledger; /* borrowed; NULL: nothing spent, nothing taken */
};

/* The blocks object of a blocks chain (borrowed), or NULL. */
zyr_chain_cs_blocks_t *zyr_chain_cs_blocks_get(zyr_chain_t *chain);
/* Chain-type constructor: hangs a blocks object and its state on the chain and fills the
 * callback slots; reads "static_genesis_block", "hard_accept_list" and "fork_search_depth"
 * (default 10) of section "blocks" of the chain's configuration. 0, or -1. */
int zyr_chain_cs_blocks_init(zyr_chain_t *chain, zyr_config_t *config);
/* Registers the type under the name "blocks". */
void zyr_chain_cs_blocks_type_register(void);
/* Process flags read from the node configuration ("general:seed_mode", "blocks:debug_more"). */
void zyr_chain_cs_blocks_set_flags(bool seed_mode, bool debug_more);

uint64_t zyr_chain_cs_blocks_count(zyr_chain_t *chain);
/* The newest main-chain entry (borrowed), or NULL. */
zyr_chain_block_cache_t *zyr_chain_cs_blocks_last(zyr_chain_cs_blocks_t *blocks);
/* Calls visit for every main-chain entry, oldest first (newest first when backward), under
 * the main lock for reading, until it returns false. */
void zyr_chain_cs_blocks_walk(zyr_chain_cs_blocks_t *blocks, bool backward,
                              bool (*visit)(zyr_chain_block_cache_t *entry, void *arg), void *arg);
/* Number of fork branches. */
size_t zyr_chain_cs_blocks_fork_count(zyr_chain_cs_blocks_t *blocks);

/* JSON object of one block (owned by the caller). */
struct json_object *zyr_chain_cs_blocks_atom_dump_json(struct json_object **reply, zyr_chain_t *chain,
                                                      const void *block, size_t size, const char *hash_out_type,
                                                      int version);

/* The node command "block": argv[0] is "block"; replies go into the reply array. 0, or an
 * error code. The command and its resolvers are node-side: defined in
 * chain/node/cli/zyr_chain_node_cli_block.cpp (library zyr_chain_node), bound to its word by the
 * node's table of command words. By default the command asks the node's network registry and
 * mempool itself; the setters below replace one answer (a test's own), NULL restores it. */
int zyr_chain_cs_blocks_cli(int argc, char **argv, struct json_object *reply, int version);
/* How the command finds a chain: returns the chain and the network name (borrowed) for
 * "-net" and an optional "-chain" (NULL: default chain for transactions), or NULL. */
typedef zyr_chain_t *(*zyr_chain_cli_net_chain_resolver_t)(const char *net_name, const char *chain_name);
void zyr_chain_cs_blocks_cli_set_net_resolver(zyr_chain_cli_net_chain_resolver_t resolver);
/* How "reward show" reads the chain's network reward in force at the newest block: true with
 * the reward, false when the chain's network has no reward list (then the subcommand answers
 * that it is not available). */
typedef bool (*zyr_chain_cli_net_reward_resolver_t)(const zyr_chain_t *chain, uint256_t *reward);
void zyr_chain_cs_blocks_cli_set_reward_resolver(zyr_chain_cli_net_reward_resolver_t resolver);
/* How "reward set" hands its decree datum to the chain's network: placed in the mempool of the
 * network's default decree chain, a new text of its hash (caller frees), else NULL (logged). */
typedef char *(*zyr_chain_cli_net_decree_placer_t)(const zyr_chain_t *chain, const zyr_chain_datum_t *datum);
void zyr_chain_cs_blocks_cli_set_decree_placer(zyr_chain_cli_net_decree_placer_t placer);
extern const char *const zyr_chain_cs_blocks_cli_help;

#ifdef __cplusplus
}
#endif
