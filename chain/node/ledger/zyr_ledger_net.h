// A network's ledger questions, on the ledger floor: each is answered by the network record's
// own override when it has one (a node's own answer, a test double), else by its ledger; a
// NULL network or one without a ledger answers blank, false or 0. The services, the mempool
// builders and the commands ask these rather than the ledger so that the overrides hold.
#pragma once

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

zyr_hash_fast_t zyr_chain_net_final_chain_tx_hash(const zyr_chain_net_t *net, int cond_subtype,
                                                  const zyr_hash_fast_t *tx_hash, bool unspent_only);
bool zyr_chain_net_tx_out_is_used(const zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash, int out_idx,
                                  zyr_hash_fast_t *spender_out);
uint64_t zyr_chain_net_blockchain_time(const zyr_chain_net_t *net);
/* The token's description (borrowed from the ledger, valid for its life), or NULL. */
const char *zyr_chain_net_token_description(const zyr_chain_net_t *net, const char *ticker);
/* The token's UTXO blocklist blocks that output at the ledger's blockchain time. */
bool zyr_chain_net_utxo_is_blocked(const zyr_chain_net_t *net, const char *ticker, const zyr_hash_fast_t *tx_hash,
                                   uint32_t out_idx);
/* The ledger's acceptance check of a transaction (zyr_ledger_tx_add_check): 0 when it would be
 * accepted, else its refusal code; ZYR_LEDGER_CHECK_BAD_ARGS for a NULL network or one without
 * a ledger nor a check of its own (nothing to accept it against). */
int zyr_chain_net_tx_add_check(const zyr_chain_net_t *net, zyr_chain_datum_tx_t *tx, size_t tx_size,
                               const zyr_hash_fast_t *tx_hash);

#ifdef __cplusplus
}
#endif
