// The blocks chain state shared by the cache lookups, the chain callbacks and the node
// command "block" (chain/node/cli/zyr_chain_node_cli_block.cpp). Internal to those.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chain/common/zyr_chain_cs_blocks.h"

namespace zyr_blocks {

struct hash_key {
    size_t operator()(const zyr_hash_fast_t &h) const
    {
        size_t v;
        std::memcpy(&v, h.raw, sizeof(v));
        return v;
    }
};
struct hash_eq {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const
    {
        return !std::memcmp(a.raw, b.raw, sizeof(a.raw));
    }
};

using hash_map_t = std::unordered_map<zyr_hash_fast_t, zyr_chain_block_cache_t *, hash_key, hash_eq>;

struct fork_branch {
    std::vector<zyr_chain_block_cache_t *> entries; // in order; the last is the tip
    hash_map_t by_hash;
};

} // namespace zyr_blocks

struct zyr_chain_cs_blocks_state {
    std::vector<zyr_chain_block_cache_t *> blocks; // main chain, oldest first; index = number
    zyr_blocks::hash_map_t by_hash;
    std::atomic<uint64_t> blocks_count{0};
    std::vector<zyr_blocks::fork_branch *> forks;
    pthread_rwlock_t fork_lock;
    std::vector<zyr_chain_block_datum_index_t *> datum_order;
    std::unordered_map<zyr_hash_fast_t, zyr_chain_block_datum_index_t *, zyr_blocks::hash_key, zyr_blocks::hash_eq>
        datum_index;
    pthread_rwlock_t datum_lock;
    std::atomic<uint64_t> tx_count{0};
    // Blocks taken since the chain was made or purged, into the main chain or a fork branch.
    std::atomic<uint64_t> taken_count{0};
    zyr_hash_fast_t static_genesis_hash{};
    pthread_rwlock_t main_lock;
    std::unordered_set<zyr_hash_fast_t, zyr_blocks::hash_key, zyr_blocks::hash_eq> hard_accept;
    std::vector<void *> owned_blocks; // block bytes the chain keeps on the heap
    // Held by an addition from its verification to the end of a switch's notice, so that one
    // switch's removals and additions reach the ledger before another addition changes the chain.
    std::recursive_mutex add_mutex;
};
