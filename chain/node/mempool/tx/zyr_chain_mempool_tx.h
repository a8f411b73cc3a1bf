/*
 * Node-side transaction builders: each composes one kind of transaction from a signing key and
 * the node's own chain state (ledger, network fee), signs it, wraps it as a transaction datum
 * and puts it into the mempool. Each returns the new hash text the mempool store returns
 * (caller frees), or NULL on failure; the transaction and all lists are freed on every path.
 *
 * Inputs come from the wallet cache, or from the ledger when the cache cannot answer; nothing
 * reserves them, so two builders at once may pick the same outputs. No state of their own.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_enc_key.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pays a service: a srv_pay conditional output in the network's native token. */
char *zyr_chain_mempool_tx_create_cond(uint64_t net_id, zyr_enc_key_t *key_from, const zyr_hash_fast_t *pkey_cond_hash,
                                       const char *token_ticker, uint256_t value, uint256_t value_per_unit_max,
                                       uint32_t unit, uint64_t srv_uid, uint256_t fee, const void *cond,
                                       size_t cond_size, const char *hash_out_type);
/* Adds value to the newest conditional output of the srv_pay chain through tx_cond_hash. */
char *zyr_chain_mempool_tx_cond_refill(uint64_t net_id, zyr_enc_key_t *key_from, const zyr_hash_fast_t *tx_cond_hash,
                                       uint256_t value, uint256_t fee, const char *hash_out_type);
/* An event item (with optional data: both given or both absent) signed by the payer and by the
 * service, stored in `chain` after the ledger's acceptance check. */
char *zyr_chain_mempool_tx_create_event(zyr_chain_t *chain, zyr_enc_key_t *key_from, zyr_enc_key_t *key_service,
                                        uint64_t srv_uid, const char *group_name, uint16_t event_type,
                                        const void *event_data, size_t event_data_size, uint256_t fee,
                                        const char *hash_out_type);
/* The event builder with group "SERVICE_DECREE" and event type 0x8000. */
char *zyr_chain_mempool_tx_create_service_decree(zyr_chain_t *chain, zyr_enc_key_t *key_from,
                                                 zyr_enc_key_t *key_service, uint64_t srv_uid, const void *decree_data,
                                                 size_t decree_data_size, uint256_t fee, const char *hash_out_type);

/* Collects the unspent fee outputs of blocks whose first signature is the key's. */
char *zyr_chain_mempool_tx_coll_fee_create(zyr_chain_cs_blocks_t *blocks, zyr_enc_key_t *key_from,
                                           const zyr_chain_addr_t *addr_to, zyr_list_t *block_hashes, uint256_t fee,
                                           const char *hash_out_type);
/* Collects the rewards the key earned as a signer of the blocks. */
char *zyr_chain_mempool_tx_reward_create(zyr_chain_cs_blocks_t *blocks, zyr_enc_key_t *key_from,
                                         const zyr_chain_addr_t *addr_to, zyr_list_t *block_hashes, uint256_t fee,
                                         const char *hash_out_type);

/* floor((value * coin_fraction mod 2^256) / 10^18): the coin product of the DEX arithmetic
 * (_MULT_256_COIN, chain/node/base/zyr_coin_math.h); overflow_out (may be NULL) is set when the
 * full product reaches 2^256. */
uint256_t zyr_chain_mult_256_coin(uint256_t value, uint256_t coin_fraction, bool *overflow_out);

#ifdef __cplusplus
}
#endif
