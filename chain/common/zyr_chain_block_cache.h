/*
 * Block cache: every accepted block of a blocks chain kept with the values readers need
 * (hash, number, datums with their hashes, meta values, signature count), indexed by hash
 * and by number; and the datum index leading from a datum hash to its block. The indexes
 * belong to the blocks chain state (zyr_chain_cs_blocks.h) and are read under its locks;
 * entries are returned after the lock is released and live until the chain is purged.
 *
 * Datum hashes are the hashes under which the ledger and the mempool know a datum:
 * SHA3-256 of its payload (of its 15-byte header when the payload is empty).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_math_types.h"
#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_datum.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_block_cache {
    zyr_hash_fast_t block_hash; /* first: a pointer to the entry is a pointer to its hash */
    char block_hash_str[67];    /* "0x" and 64 upper-case hex digits */
    size_t block_size;
    uint64_t block_number;
    uint64_t ts_created;
    size_t datum_count;
    zyr_chain_datum_t **datum;
    zyr_hash_fast_t *datum_hash;
    zyr_hash_fast_t prev_hash;
    zyr_hash_fast_t anchor_hash;
    zyr_hash_fast_t merkle_root;
    zyr_hash_fast_t *links_hash;
    size_t links_hash_count;
    uint64_t nonce;
    uint64_t nonce2;
    bool is_genesis;
    bool is_blockgen;
    uint16_t sign_count;
    zyr_chain_block_t *block;
    struct zyr_chain_block_cache *prev, *next; /* main-chain order */
} zyr_chain_block_cache_t;

typedef struct zyr_chain_block_datum_index {
    zyr_hash_fast_t datum_hash;
    int ret_code;
    zyr_chain_block_cache_t *block_cache;
    size_t datum_index;
    char token_ticker[10]; /* "0" when none */
    uint64_t service_uid;
    uint32_t action;
    size_t order; /* position in insertion order */
} zyr_chain_block_datum_index_t;

/* What the cache asks of a ledger: spent outputs and taken rewards. */
typedef struct zyr_chain_block_ledger {
    void *ledger;
    /* True when the output is spent or the transaction unknown. */
    bool (*tx_out_is_used)(void *ledger, const zyr_hash_fast_t *tx_hash, int out_idx);
    /* True when the reward of the block for the signer key hash is taken. */
    bool (*reward_is_used)(void *ledger, const zyr_hash_fast_t *block_hash, const zyr_hash_fast_t *pkey_hash);
} zyr_chain_block_ledger_t;

typedef struct zyr_chain_cs_blocks zyr_chain_cs_blocks_t;

/* New entry (owned by the caller, freed with zyr_chain_block_cache_delete) over a block
 * that stays the caller's; NULL when the block cannot be read or memory runs out. */
zyr_chain_block_cache_t *zyr_chain_block_cache_new(const zyr_hash_fast_t *block_hash, zyr_chain_block_t *block,
                                                   size_t block_size, uint64_t block_number);
void zyr_chain_block_cache_delete(zyr_chain_block_cache_t *entry);
/* Main-chain entries (borrowed) by hash or number, or NULL. */
zyr_chain_block_cache_t *zyr_chain_block_cache_get_by_hash(zyr_chain_cs_blocks_t *blocks,
                                                           const zyr_hash_fast_t *block_hash);
zyr_chain_block_cache_t *zyr_chain_block_cache_get_by_number(zyr_chain_cs_blocks_t *blocks, uint64_t number);
/* New list of new zyr_chain_tx_spendable_out_t records (caller frees both) for the unspent
 * fee outputs of the block's transactions, their total in out_value; NULL when none, and
 * when their total exceeds 2^256 - 1. */
zyr_list_t *zyr_chain_block_get_list_tx_cond_outs_with_val(const zyr_chain_block_ledger_t *ledger,
                                                           const zyr_chain_block_cache_t *entry, uint256_t *out_value);
/* Public key (new heap record, caller frees) of a signer of the chain's blocks whose key
 * hash is pkey_hash, or NULL. */
zyr_pkey_t *zyr_chain_cs_blocks_get_pkey_by_hash(zyr_chain_t *chain, const zyr_hash_fast_t *pkey_hash);
/* Comparators of JSON block objects by their integer "timestamp" (json-c array sort). */
int zyr_block_list_sort_by_date(const void *a, const void *b);
int zyr_block_list_sort_by_date_back(const void *a, const void *b);
/* Datum hash rule of the cache (payload, or header when the payload is empty). */
void zyr_chain_block_cache_datum_hash(const zyr_chain_datum_t *datum, zyr_hash_fast_t *out);

#ifdef __cplusplus
}
#endif
