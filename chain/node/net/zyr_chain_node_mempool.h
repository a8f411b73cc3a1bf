/*
 * Node mempool processing: moves the datums waiting in a chain's mempool group into the
 * chain. Each datum is checked against its key and verified for the chain
 * (zyr_chain_net_verify.h); a valid one is handed to the chain, one that may become valid
 * later stays, the rest are deleted with the verification code as the deletion's value.
 * Transactions on a "tessal" chain must pay at least the consensus minimum fee; fee-less ones
 * pass only when the network's authorities signed them.
 *
 * Runs on the caller's thread: synchronous reads and queued deletions of the global database.
 */
#pragma once

#include <stdbool.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum.h"

#ifdef __cplusplus
extern "C" {
#endif

/* True when the datum must leave the mempool (*code_out, optional, gets the verification
 * code); false when it stays or was handed to the chain. hash_text is the record key. */
bool zyr_chain_node_mempool_process(zyr_chain_t *chain, zyr_chain_datum_t *datum, const char *hash_text,
                                    int *code_out);
/* Whether a peer's record of the chain's mempool group may be stored and passed on: false for a
 * transaction datum under a key that is not its hash or whose bytes are no transaction, and for a
 * datum of a kind the chain takes by itself that it refuses now for a reason no later datum mends
 * (the verification's codes but those of a datum that may wait for what the node lacks yet, a
 * first signature that does not verify, a fee below the consensus minimum on a "tessal" chain;
 * *code_out, optional, gets the refusing code, 0 for the others). Records that are no datum and
 * kinds the chain does not take by itself are the mempool pass's (true). The value is read only
 * (a signature check restores the size field it zeroes meanwhile). */
bool zyr_chain_node_mempool_peer_record_keep(zyr_chain_t *chain, const void *value, size_t value_len,
                                             const char *hash_text, int *code_out);
/* Processes every record of the chain's mempool group whose type the chain takes
 * automatically. Without force, only when the network's mempool_autoproc is set. */
void zyr_chain_node_mempool_process_all(zyr_chain_t *chain, bool force);
/* Drops this node's table of the chain's waiting datums (when they started waiting, the share
 * each counts in, the chain's log budget): for a chain about to be deleted. */
void zyr_chain_node_mempool_forget(const zyr_chain_t *chain);

#ifdef __cplusplus
}
#endif
