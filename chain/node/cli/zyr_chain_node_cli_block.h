/*
 * The node command "block" over a blocks chain (chain/common/zyr_chain_cs_blocks.h): create,
 * list, dump and verify blocks, the forks, the rewards. The word and its help stand in the
 * node's table of command words (zyr_chain_node_cli_commands.cpp).
 */
#pragma once

#include "chain/common/zyr_chain.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The node command "block": argv[0] is "block"; replies go into the reply array. 0, or an
 * error code. By default the command asks the node's network registry and mempool itself; the
 * setters below replace one answer (a test's own), NULL restores it. */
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
