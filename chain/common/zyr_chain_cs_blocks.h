/*
 * The blocks chain type: the blocks object hung on a chain, verification of offered
 * blocks, the add path that places accepted blocks in the main chain or a fork branch and
 * switches the main chain to a fork branch that becomes longer than it (or as long, with the
 * lower hash of its first block after their common block: every node decides a tie alike),
 * iterators, counters,
 * purge and delete and the JSON dump of a block. Node-side: the wallet never drives it. The
 * node command "block" stands in the node's commands (chain/node/cli/zyr_chain_node_cli_block.h).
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
 * callback slots; reads "static_genesis_block" and "hard_accept_list" of section "blocks" of the
 * chain's configuration ("fork_search_depth" is no longer read: an offered block's previous
 * block is looked up in the whole main chain). 0, or -1. */
int zyr_chain_cs_blocks_init(zyr_chain_t *chain, zyr_config_t *config);
/* Registers the type under the name "blocks" and, with a node configuration (g_config), sets the
 * process flags from it: seed mode ("general" "seed_mode") and verbose logging ("blocks"
 * "debug_more"), both off by default. */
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
/* Blocks taken since the chain was made or purged, into the main chain or a fork branch (a
 * branch that grows towards a switch raises it while the main chain's count stays). */
uint64_t zyr_chain_cs_blocks_taken_count(zyr_chain_cs_blocks_t *blocks);
/* Number of fork branches. */
size_t zyr_chain_cs_blocks_fork_count(zyr_chain_cs_blocks_t *blocks);

/* A switch of the main chain to a longer fork branch (or one that won a tie), told to whoever follows the chain's
 * datums: dropped, the old main chain's entries after the fork point (oldest first; they stay
 * as a fork branch), and taken, the branch's entries that joined the main chain (oldest first;
 * the last is the block whose addition made the branch win, whose datums the adder hands on
 * as for any block that joins the main chain). Called on the adding thread once the chain's
 * locks are released, for blocks from the network or the consensus (blocks read from the cells
 * go to the load notice below). The entries are borrowed for the call. */
typedef void (*zyr_chain_cs_blocks_switch_notify_t)(zyr_chain_t *chain, zyr_chain_block_cache_t *const *dropped,
                                                    size_t dropped_count, zyr_chain_block_cache_t *const *taken,
                                                    size_t taken_count);
/* Sets the one process-wide switch notice (NULL: none). */
void zyr_chain_cs_blocks_set_switch_notify(zyr_chain_cs_blocks_switch_notify_t notify);
/* What the load of the cells changes in the main chain, told block by block to whoever follows
 * the chain's datums as it loads, so that the next block read is judged by what the blocks
 * before it did (a delegation a block carries counts for the blocks after it): taken, the
 * entries that joined the main chain (one read block, or a branch that won, oldest first, the
 * read block last); dropped, the entries it left (a switch's old main chain after the fork point,
 * or the last block taken out again when the one read after it does not follow it). Same form
 * and borrowing as the switch notice, on the loading thread, with the chain's locks released. */
typedef zyr_chain_cs_blocks_switch_notify_t zyr_chain_cs_blocks_load_notify_t;
/* Sets the one process-wide load notice (NULL: none). */
void zyr_chain_cs_blocks_set_load_notify(zyr_chain_cs_blocks_load_notify_t notify);
/* True while this thread checks a block of the chain read from its cells (a load or a purge's
 * reload), not one from the network or the consensus: what the consensus's block check may ask. */
bool zyr_chain_cs_blocks_reading_cells(const zyr_chain_t *chain);
/* While the chain's block verificator runs on this thread: the number the block would have in
 * its chain (its branch's for a fork: the fork point's number plus its place in the branch);
 * false when none is being judged or its place is not known. */
bool zyr_chain_cs_blocks_verifying_number(const zyr_chain_t *chain, uint64_t *number);

/* JSON object of one block (owned by the caller). */
struct json_object *zyr_chain_cs_blocks_atom_dump_json(struct json_object **reply, zyr_chain_t *chain,
                                                      const void *block, size_t size, const char *hash_out_type,
                                                      int version);

#ifdef __cplusplus
}
#endif
